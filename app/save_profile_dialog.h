// The Save Profile dialog: asks where a profile is to be saved (a directory and a name that is the
// device's hardware address as 12 hexadecimal digits) or whether the default template is meant instead,
// asks before an existing profile is overwritten and moves that file aside first. It writes nothing else:
// the caller writes the file at the path it hands back. No command of the main window opens it yet.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "app/window_ids.h"

class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxRadioButton;
class wxTextCtrl;

// Outcomes of C_VantrelSaveDialog::Run.
enum SaveDlgOutcome {
    SAVE_DLG_PROFILE = 0,    // a profile: the result string is "<directory>/<name>.profile"
    SAVE_DLG_TEMPLATE = 1,   // the default template: the result string is "default.template"
    SAVE_DLG_NO = -1,        // "NO" pressed; the result string is empty
    SAVE_DLG_CLOSED = -999,  // closed by the close box (also before any button); empty result string
};

#define SAVE_DLG_TEMPLATE_FILE "default.template"
#define SAVE_DLG_PROFILE_EXT ".profile"
#define SAVE_DLG_BACKUP_EXT "bak"

class C_VantrelSaveDialog : public wxDialog {
public:
    // Builds the dialog hidden, 400 x 250, centred on its parent; the directory field starts with the
    // profile directory setting.
    explicit C_VantrelSaveDialog(wxWindow* parent);
    ~C_VantrelSaveDialog() override;

    // Shows the dialog modally and answers the outcome once it is hidden again. The handlers write the
    // result string through `outPath`, so the dialog is shown only through Run. It may be run again: the
    // fields keep their texts.
    SaveDlgOutcome Run(wxString* outPath);

    // Moves an existing file to the same name followed by ".bak" in one rename, replacing an older backup
    // (a regular file only). False when the file could not be moved; it then stays where it was.
    bool BackupFile(wxString path);

    void OnCloseWindow(wxCloseEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

    wxTextCtrl* m_dirText;          // save directory
    wxButton* m_browseButton;       // "Browse"
    wxTextCtrl* m_nameText;         // profile name, at most 12 characters
    wxTextCtrl* m_spareText;        // beside "Template", hidden; nothing reads it
    wxRadioButton* m_profileRadio;  // "Profile"
    wxRadioButton* m_templateRadio; // "Template"
    wxButton* m_yesButton;          // "YES"
    wxButton* m_noButton;           // "NO"
    SaveDlgOutcome m_result;        // the outcome so far; SAVE_DLG_CLOSED at the start of each run
    wxString* m_outPath;            // the caller's result string; null until Run

private:
    void SetOutPath(const wxString& path);
    void Finish(SaveDlgOutcome outcome); // records the outcome and hides the dialog, ending Run's modal loop

    wxDECLARE_EVENT_TABLE();
};
