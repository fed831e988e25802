// The Setting Directory dialog: the operator sets the profile directory (and, in a row kept hidden, the
// transfer-log directory). OK stores both settings, hands the transfer-log directory to the transfer-log
// window (which takes it only once it has been opened), and saves the settings file at once. Only
// C_VantrelFrame::ShowSettingDirectory runs it, and no command reaches that.
#pragma once

#include <wx/dialog.h>

#include "app/window_ids.h"

class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxTextCtrl;

// Outcomes of C_VantrelDirDialog::Run.
enum DirDlgOutcome {
    DIR_DLG_ACCEPTED,  // "OK": the settings were stored and saved (when they had been loaded)
    DIR_DLG_CANCELLED, // "CANCEL": nothing stored
    DIR_DLG_CLOSED,    // the close box, or no button yet: nothing stored
};

class C_VantrelDirDialog : public wxDialog {
public:
    // Builds the dialog hidden, 420 x 150, centred, with the settings as stored (empty fields while the
    // settings are not loaded).
    explicit C_VantrelDirDialog(wxWindow* parent);
    ~C_VantrelDirDialog() override;

    // Shows the dialog modally and answers how it was left once it is hidden again. It may be run again:
    // the fields keep their texts.
    DirDlgOutcome Run();

    void OnCloseWindow(wxCloseEvent& event);
    void OnBrowseTftpDir(wxCommandEvent& event);
    void OnBrowseProfileDir(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* m_tftpDirText;     // transfer-log directory (hidden)
    wxButton* m_tftpDirBrowse;     // its "Browse" (hidden)
    wxTextCtrl* m_profileDirText;  // profile directory
    wxButton* m_profileDirBrowse;  // its "Browse"
    wxButton* m_okButton;          // "OK"
    wxButton* m_cancelButton;      // "CANCEL"
    DirDlgOutcome m_result;        // the outcome so far; DIR_DLG_CLOSED at the start of each run

private:
    void Finish(DirDlgOutcome outcome); // records the outcome and hides the dialog, ending Run's modal loop

    wxDECLARE_EVENT_TABLE();
};
