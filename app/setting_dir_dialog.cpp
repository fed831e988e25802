#include "app/setting_dir_dialog.h"

#include <string>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "app/dialog_kit.h"
#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/line_sink.h"
#include "core/wx_text.h"
#include "widgets/tftp_log_frame.h"

enum {
    DIR_DLG_WIDTH = 420,
    DIR_DLG_HEIGHT = 150,
};

wxBEGIN_EVENT_TABLE(C_VantrelDirDialog, wxDialog)
    EVT_CLOSE(C_VantrelDirDialog::OnCloseWindow)
    EVT_BUTTON(DIR_DLG_TFTP_BROWSE_ID, C_VantrelDirDialog::OnBrowseTftpDir)
    EVT_BUTTON(DIR_DLG_PROFILE_BROWSE_ID, C_VantrelDirDialog::OnBrowseProfileDir)
    EVT_BUTTON(DIR_DLG_OK_ID, C_VantrelDirDialog::OnOk)
    EVT_BUTTON(DIR_DLG_CANCEL_ID, C_VantrelDirDialog::OnCancel)
wxEND_EVENT_TABLE()

C_VantrelDirDialog::C_VantrelDirDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text_ToWx("Setting Directory"), wxDefaultPosition,
               wxSize(DIR_DLG_WIDTH, DIR_DLG_HEIGHT), wxCAPTION | wxSYSTEM_MENU, Text_ToWx("dialog")),
      m_result(DIR_DLG_CLOSED)
{
    // The transfer-log row exists, with its own chooser, but is not offered.
    m_tftpDirText = new wxTextCtrl(this, wxID_ANY, Text_ToWx(g_appCfg.GetString(APPCFG_TFTP_DIR)), wxDefaultPosition,
                                   wxSize(300, -1), 0, wxDefaultValidator, Text_ToWx("text"));
    m_tftpDirText->Hide();
    m_tftpDirBrowse = new wxButton(this, DIR_DLG_TFTP_BROWSE_ID, Text_ToWx("Browse"), wxDefaultPosition,
                                   wxSize(60, 18), 0, wxDefaultValidator, Text_ToWx("button"));
    m_tftpDirBrowse->Hide();

    DlgDirRow row = Dlg_AddDirRow(this, Text_ToWx("Profile Directory"), Text_ToWx(g_appCfg.GetString(APPCFG_PROFILE_DIR)),
                                  DIR_DLG_PROFILE_BROWSE_ID);
    m_profileDirText = row.field;
    m_profileDirBrowse = row.browse;

    DlgButtonPair buttons = Dlg_AddButtonPair(this, DIR_DLG_CANCEL_ID, Text_ToWx("CANCEL"), DIR_DLG_OK_ID,
                                              Text_ToWx("OK"));
    m_cancelButton = buttons.right;
    m_okButton = buttons.left;

    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
}

C_VantrelDirDialog::~C_VantrelDirDialog()
{
}

DirDlgOutcome C_VantrelDirDialog::Run()
{
    m_result = DIR_DLG_CLOSED;
    ShowModal(); // the handlers decide the outcome, not the modal loop's code
    return m_result;
}

void C_VantrelDirDialog::Finish(DirDlgOutcome outcome)
{
    m_result = outcome;
    EndDialog(wxID_OK);
}

void C_VantrelDirDialog::OnCloseWindow(wxCloseEvent&)
{
    Finish(DIR_DLG_CLOSED);
}

void C_VantrelDirDialog::OnBrowseTftpDir(wxCommandEvent&)
{
    Dlg_BrowseDir(this, Text_ToWx(g_appCfg.GetString(APPCFG_TFTP_DIR)), m_tftpDirText);
}

void C_VantrelDirDialog::OnBrowseProfileDir(wxCommandEvent&)
{
    Dlg_BrowseDir(this, Text_ToWx(g_appCfg.GetString(APPCFG_PROFILE_DIR)), m_profileDirText);
}

void C_VantrelDirDialog::OnOk(wxCommandEvent&)
{
    // Settings never loaded have nothing to store into: the fields were empty, and an empty directory
    // must not reach the transfer-log window or the settings file.
    if (g_appCfg.IsLoaded()) {
        g_appCfg.SetString(APPCFG_TFTP_DIR, Text_FromWx(m_tftpDirText->GetValue()));
        g_appCfg.SetString(APPCFG_PROFILE_DIR, Text_FromWx(m_profileDirText->GetValue()));
        // The transfer-log window takes the directory only once it has been opened (before that it has
        // no log data to point elsewhere); there is none without a main window.
        C_TftpLogFrame* log = g_mainFrame != nullptr ? g_mainFrame->m_tftpLog : nullptr;
        if (log != nullptr)
            log->SetLogDir(g_appCfg.GetString(APPCFG_TFTP_DIR));
        std::string why;
        if (!g_appCfg.Save(&why))
            Console_PrintfTimestamped("$rCannot write the settings [%s]: %s$<\n", APP_SETTINGS_FILE, why.c_str());
    }
    Finish(DIR_DLG_ACCEPTED);
}

void C_VantrelDirDialog::OnCancel(wxCommandEvent&)
{
    Finish(DIR_DLG_CANCELLED);
}
