// What the editor's small dialogs share. Their controls keep the size they were made with and have two of
// their edges tied by layout constraints to edges of a sibling or of the dialog (its client area); the
// dialog's automatic layout must be on for the constraints to act. Also a labelled directory row with
// its "Browse" button, a pair of buttons at the bottom right, and the directory chooser behind "Browse".
#pragma once

#include <wx/layout.h>
#include <wx/string.h>

class wxButton;
class wxTextCtrl;
class wxWindow;

// Ties the window's `xEdge` (wxLeft or wxRight) to `xRefEdge` of `xRef` moved by `dx` pixels, and its top
// to `yRefEdge` of `yRef` moved by `dy` pixels; offsets are positive to the right and downwards. The
// window owns its new constraints. False, with nothing changed, for a null window or reference.
bool Dlg_Pin(wxWindow* window, wxEdge xEdge, wxWindow* xRef, wxEdge xRefEdge, int dx, wxWindow* yRef,
             wxEdge yRefEdge, int dy);

struct DlgDirRow {
    wxTextCtrl* field; // 300 wide, 5 below the label
    wxButton* browse;  // "Browse", 60 x 18, 10 right of the field, level with its top
};

// Makes, in this order, the label (a message label 100 wide at (20, 20)), the field holding `text` and
// its "Browse" button with id `browseId`.
DlgDirRow Dlg_AddDirRow(wxWindow* dialog, const wxString& label, const wxString& text, int browseId);

struct DlgButtonPair {
    wxButton* right; // made first: 10 from the right edge, 40 above the bottom of the client area
    wxButton* left;  // 10 left of the other, level with it
};

// Two buttons of the default size at the bottom right, the right one made first.
DlgButtonPair Dlg_AddButtonPair(wxWindow* dialog, int rightId, const wxString& rightLabel, int leftId,
                                const wxString& leftLabel);

// The directory chooser "Select Directory", starting in `startDir` (the stored setting, not what the
// field holds now); a confirmed choice replaces the field's text, a cancelled one changes nothing.
void Dlg_BrowseDir(wxWindow* parent, const wxString& startDir, wxTextCtrl* field);
