/*
 * Modal dialog that asks where to save: either a profile named by a MAC-format text under a chosen
 * directory, or the fixed template file. Run stores the caller's path pointer, shows the dialog
 * modally, and returns the outcome that a handler set through Finish. Closing the window or
 * answering NO ends with an empty path. OnYes checks the directory and the name; when the profile
 * file already exists, it asks before overwriting and first moves the file to a backup. Any failed
 * check leaves the dialog open.
 */
#include "app/save_profile_dialog.h"

#include <string>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "app/dialog_kit.h"
#include "config/app_settings.h"
#include "core/file_io.h"
#include "core/text.h"
#include "core/wx_text.h"
#include "widgets/gui_util.h"

enum {
    SAVE_DLG_WIDTH = 400,
    SAVE_DLG_HEIGHT = 250,
    SAVE_DLG_NAME_MAX = 12, // a hardware address as hexadecimal digits
};

wxBEGIN_EVENT_TABLE(C_VantrelSaveDialog, wxDialog)
    EVT_CLOSE(C_VantrelSaveDialog::OnCloseWindow)
    EVT_BUTTON(SAVE_DLG_BROWSE_ID, C_VantrelSaveDialog::OnBrowse)
    EVT_BUTTON(SAVE_DLG_YES_ID, C_VantrelSaveDialog::OnYes)
    EVT_BUTTON(SAVE_DLG_NO_ID, C_VantrelSaveDialog::OnNo)
wxEND_EVENT_TABLE()

C_VantrelSaveDialog::C_VantrelSaveDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text_ToWx("Save Profile"), wxDefaultPosition,
               wxSize(SAVE_DLG_WIDTH, SAVE_DLG_HEIGHT), wxDEFAULT_DIALOG_STYLE, Text_ToWx("dialog")),
      m_result(SAVE_DLG_CLOSED), m_outPath(nullptr)
{
    // The directory field starts at the configured profile directory.
    DlgDirRow row = Dlg_AddDirRow(this, Text_ToWx("Save Directory"), Text_ToWx(g_appCfg.GetString(APPCFG_PROFILE_DIR)),
                                  SAVE_DLG_BROWSE_ID);
    m_dirText = row.field;
    m_browseButton = row.browse;

    m_profileRadio = new wxRadioButton(this, wxID_ANY, Text_ToWx("Profile"), wxDefaultPosition,
                                       wxDefaultSize, 0);
    // Profile is preselected, so YES saves a profile unless Template is chosen.
    m_profileRadio->SetValue(true);
    Dlg_Pin(m_profileRadio, wxLeft, m_dirText, wxLeft, 0, m_dirText, wxBottom, 20);

    m_nameText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1), 0);
    m_nameText->SetMaxLength(SAVE_DLG_NAME_MAX);
    Dlg_Pin(m_nameText, wxLeft, m_profileRadio, wxRight, 30, m_profileRadio, wxTop, 0);

    m_templateRadio = new wxRadioButton(this, wxID_ANY, Text_ToWx("Template"), wxDefaultPosition,
                                        wxDefaultSize, 0);
    Dlg_Pin(m_templateRadio, wxLeft, m_profileRadio, wxLeft, 0, m_profileRadio, wxBottom, 20);

    m_spareText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1), 0);
    m_spareText->Hide();
    Dlg_Pin(m_spareText, wxLeft, m_nameText, wxLeft, 0, m_templateRadio, wxTop, 0);

    DlgButtonPair buttons = Dlg_AddButtonPair(this, SAVE_DLG_NO_ID, Text_ToWx("NO"), SAVE_DLG_YES_ID,
                                              Text_ToWx("YES"));
    m_noButton = buttons.right;
    m_yesButton = buttons.left;

    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
}

C_VantrelSaveDialog::~C_VantrelSaveDialog()
{
}

SaveDlgOutcome C_VantrelSaveDialog::Run(wxString* outPath)
{
    // Reset on every run, so a reused dialog does not return the previous outcome.
    m_result = SAVE_DLG_CLOSED;
    m_outPath = outPath;
    ShowModal(); // the handlers decide the outcome, not the modal loop's code
    return m_result;
}

void C_VantrelSaveDialog::SetOutPath(const wxString& path)
{
    // A null path pointer is allowed; only the outcome is kept then.
    if (m_outPath != nullptr)
        *m_outPath = path;
}

void C_VantrelSaveDialog::Finish(SaveDlgOutcome outcome)
{
    m_result = outcome;
    // The dialog always ends with wxID_OK; the real answer is in m_result.
    EndDialog(wxID_OK);
}

bool C_VantrelSaveDialog::BackupFile(wxString path)
{
    std::string source = Text_FromWx(path);
    // The backup name is the full path plus a dot and the backup extension.
    std::string backup = source + "." SAVE_DLG_BACKUP_EXT;
    // One rename: an older backup is replaced only once the new one is in place, so a failure never
    // leaves the operator without a backup or without the file.
    return File_Move(backup.c_str(), source.c_str(), true);
}

void C_VantrelSaveDialog::OnCloseWindow(wxCloseEvent&)
{
    // Closing the window counts as no choice and clears any path set by an earlier YES attempt.
    SetOutPath(wxString());
    Finish(SAVE_DLG_CLOSED);
}

void C_VantrelSaveDialog::OnBrowse(wxCommandEvent&)
{
    // Browsing starts at the configured directory, and the choice is written into the directory
    // field.
    Dlg_BrowseDir(this, Text_ToWx(g_appCfg.GetString(APPCFG_PROFILE_DIR)), m_dirText);
}

void C_VantrelSaveDialog::OnYes(wxCommandEvent&)
{
    // Cleared first, so a YES that fails a check leaves an empty path.
    SetOutPath(wxString());
    wxString dir = m_dirText->GetValue();
    // The template choice skips the directory and name checks; its path is always the fixed
    // template file.
    if (!m_profileRadio->GetValue()) {
        SetOutPath(Text_ToWx(SAVE_DLG_TEMPLATE_FILE));
        Finish(SAVE_DLG_TEMPLATE);
        return;
    }
    if (!wxDirExists(dir)) {
        Gui_WarnBox("Warning", "[%s] not exist", Str_ShowName(Text_FromWx(dir).c_str()).c_str());
        return;
    }
    wxString name = m_nameText->GetValue();
    // An empty name ends the handler without a warning.
    if (name.empty())
        return;
    std::string nameBytes = Text_FromWx(name);
    if (!Str_IsMacText(nameBytes.c_str())) {
        Gui_WarnBox("Warning", "[%s] must be MAC format", Str_ShowName(nameBytes.c_str()).c_str());
        return;
    }
    // The directory "/p" and the name "001122334455" give "/p/001122334455" followed by the
    // profile extension.
    wxString path = Util_JoinPath(dir, name) + Text_ToWx(SAVE_DLG_PROFILE_EXT);
    // Outcome and path are set before the overwrite question. If the operator declines and then
    // closes the dialog or answers NO, those handlers reset both.
    m_result = SAVE_DLG_PROFILE;
    SetOutPath(path);
    std::string pathBytes = Text_FromWx(path);
    if (File_Exists(pathBytes.c_str())) {
        // Declined, or the backup failed: the dialog stays open, so nothing is overwritten.
        if (!Gui_ConfirmBox("Save Profile", "%s already exists.\nDo you want to overwrite it?",
                            Str_ShowName(pathBytes.c_str()).c_str()))
            return;
        if (!BackupFile(path)) {
            Gui_WarnBox("Warning", "[%s] backup failed", Str_ShowName(pathBytes.c_str()).c_str());
            return;
        }
    }
    // Reached for a new file, or for an existing one only after consent and a successful backup.
    Finish(SAVE_DLG_PROFILE);
}

void C_VantrelSaveDialog::OnNo(wxCommandEvent&)
{
    SetOutPath(wxString());
    Finish(SAVE_DLG_NO);
}
