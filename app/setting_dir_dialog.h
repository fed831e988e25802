// The Setting Directory dialog: the operator sets the profile directory (and, in a row kept hidden, the
// transfer-log directory). OK stores both settings, hands the transfer-log directory to the transfer-log
// window when it has been opened, and saves the settings file at once. No command opens it yet.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxTextCtrl;

enum {
    DIR_DLG_TFTP_BROWSE_ID = 32,
    DIR_DLG_PROFILE_BROWSE_ID = 33,
    DIR_DLG_OK_ID = 34,
    DIR_DLG_CANCEL_ID = 35,
};

class C_VantrelDirDialog : public wxDialog {
public:
    // Builds the dialog with the settings as stored (empty fields while the settings are not loaded), runs
    // it modally and returns once it is closed: the object is done with when the constructor returns.
    explicit C_VantrelDirDialog(wxWindow* parent);
    ~C_VantrelDirDialog() override;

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

private:
    wxDECLARE_EVENT_TABLE();
};
