#include "app/setting_dir_dialog.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialog_layout.h"
#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/wx_text.h"
#include "widgets/gui_chooser.h"
#include "widgets/gui_util.h"
#include "widgets/tftp_log_frame.h"

enum {
    DIR_DLG_WIDTH = 420,
    DIR_DLG_HEIGHT = 150,
};

wxBEGIN_EVENT_TABLE(C_VantrelDirDialog, wxDialog)
    EVT_BUTTON(DIR_DLG_TFTP_BROWSE_ID, C_VantrelDirDialog::OnBrowseTftpDir)
    EVT_BUTTON(DIR_DLG_PROFILE_BROWSE_ID, C_VantrelDirDialog::OnBrowseProfileDir)
    EVT_BUTTON(DIR_DLG_OK_ID, C_VantrelDirDialog::OnOk)
    EVT_BUTTON(DIR_DLG_CANCEL_ID, C_VantrelDirDialog::OnCancel)
wxEND_EVENT_TABLE()

C_VantrelDirDialog::C_VantrelDirDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text_ToWx("Setting Directory"), wxDefaultPosition,
               wxSize(DIR_DLG_WIDTH, DIR_DLG_HEIGHT), wxCAPTION | wxSYSTEM_MENU, Text_ToWx("dialog"))
{
    // The transfer-log row exists, with its own chooser, but is not offered.
    m_tftpDirText = new wxTextCtrl(this, wxID_ANY, g_appCfg.GetString(APPCFG_TFTP_DIR), wxDefaultPosition,
                                   wxSize(300, -1), 0, wxDefaultValidator, Text_ToWx("text"));
    m_tftpDirText->Hide();
    m_tftpDirBrowse = new wxButton(this, DIR_DLG_TFTP_BROWSE_ID, Text_ToWx("Browse"), wxDefaultPosition,
                                   wxSize(60, 18), 0, wxDefaultValidator, Text_ToWx("button"));
    m_tftpDirBrowse->Hide();

    wxStaticText* label = Gui_CreateMessageLabel(this, Text_ToWx("Profile Directory"), 100, 0);
    Dlg_Pin(label, wxLeft, this, wxLeft, 20, this, wxTop, 20);

    m_profileDirText = new wxTextCtrl(this, wxID_ANY, g_appCfg.GetString(APPCFG_PROFILE_DIR),
                                      wxDefaultPosition, wxSize(300, -1), 0);
    Dlg_Pin(m_profileDirText, wxLeft, label, wxLeft, 0, label, wxBottom, 5);

    m_profileDirBrowse = new wxButton(this, DIR_DLG_PROFILE_BROWSE_ID, Text_ToWx("Browse"), wxDefaultPosition,
                                      wxSize(60, 18), 0);
    Dlg_Pin(m_profileDirBrowse, wxLeft, m_profileDirText, wxRight, 10, m_profileDirText, wxTop, 0);

    m_cancelButton = new wxButton(this, DIR_DLG_CANCEL_ID, Text_ToWx("CANCEL"), wxDefaultPosition,
                                  wxDefaultSize, 0);
    Dlg_Pin(m_cancelButton, wxRight, this, wxRight, -10, this, wxBottom, -40);

    m_okButton = new wxButton(this, DIR_DLG_OK_ID, Text_ToWx("OK"), wxDefaultPosition, wxDefaultSize, 0);
    Dlg_Pin(m_okButton, wxRight, m_cancelButton, wxLeft, -10, m_cancelButton, wxTop, 0);

    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
    ShowModal();
}

C_VantrelDirDialog::~C_VantrelDirDialog()
{
}

void C_VantrelDirDialog::Browse(int setting, wxTextCtrl* field)
{
    GuiChooserAnswer answer = Gui_ChooseDir(this, Text_ToWx("Select Directory"), g_appCfg.GetString(setting), 0);
    if (answer.ok)
        field->SetValue(answer.path);
}

void C_VantrelDirDialog::OnBrowseTftpDir(wxCommandEvent&)
{
    Browse(APPCFG_TFTP_DIR, m_tftpDirText);
}

void C_VantrelDirDialog::OnBrowseProfileDir(wxCommandEvent&)
{
    Browse(APPCFG_PROFILE_DIR, m_profileDirText);
}

void C_VantrelDirDialog::OnOk(wxCommandEvent&)
{
    // Settings never loaded have nothing to store into: the fields were empty, and an empty directory
    // must not reach the transfer-log window or the settings file.
    if (g_appCfg.IsLoaded()) {
        g_appCfg.SetString(APPCFG_TFTP_DIR, m_tftpDirText->GetValue());
        g_appCfg.SetString(APPCFG_PROFILE_DIR, m_profileDirText->GetValue());
        C_TftpLogFrame* log = g_mainFrame != nullptr ? g_mainFrame->m_tftpLog : nullptr;
        if (log != nullptr && log->IsOpened())
            log->SetLogDir(g_appCfg.GetString(APPCFG_TFTP_DIR));
        g_appCfg.Save();
    }
    Close(false);
}

void C_VantrelDirDialog::OnCancel(wxCommandEvent&)
{
    Close(false);
}
