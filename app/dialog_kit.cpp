/*
 * Builds the editor's small dialogs from controls placed by layout constraints. Dlg_Pin ties a
 * control's left or right edge and its top to edges of a reference window while keeping the
 * control's size. Dlg_AddDirRow and Dlg_AddButtonPair create their controls in an order where each
 * is pinned to the dialog or to one made just before it. Dlg_BrowseDir runs the directory chooser
 * for a row's field.
 */
#include "app/dialog_kit.h"

#include <new>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "widgets/gui_chooser.h"
#include "widgets/gui_util.h"

// Pixel distances and sizes shared by every dialog made here.
enum {
    DLG_MARGIN = 20,        // the label's distance from the client area's left and top
    DLG_LABEL_WIDTH = 100,
    DLG_FIELD_WIDTH = 300,
    DLG_BROWSE_WIDTH = 60,
    DLG_BROWSE_HEIGHT = 18,
    DLG_BUTTON_GAP = 10,    // between the buttons, and from the right edge
    DLG_BUTTON_RISE = 40,   // the buttons' top above the client area's bottom
};

bool Dlg_Pin(wxWindow* window, wxEdge xEdge, wxWindow* xRef, wxEdge xRefEdge, int dx, wxWindow* yRef,
             wxEdge yRefEdge, int dy)
{
    if (window == nullptr || xRef == nullptr || yRef == nullptr)
        return false;
    // Non-throwing allocation, so a failed allocation answers false and the window keeps its old
    // constraints.
    wxLayoutConstraints* constraints = new (std::nothrow) wxLayoutConstraints();
    if (constraints == nullptr)
        return false;
    // The toolkit adds a margin to a left or top edge and takes it from a right edge.
    if (xEdge == wxRight)
        constraints->right.SameAs(xRef, xRefEdge, -dx);
    else
        constraints->left.SameAs(xRef, xRefEdge, dx);
    constraints->top.SameAs(yRef, yRefEdge, dy);
    // AsIs keeps the width and height the control was created with.
    constraints->width.AsIs();
    constraints->height.AsIs();
    window->SetConstraints(constraints);
    return true;
}

DlgDirRow Dlg_AddDirRow(wxWindow* dialog, const wxString& label, const wxString& text, int browseId)
{
    wxStaticText* title = Gui_CreateMessageLabel(dialog, label, DLG_LABEL_WIDTH, 0);
    // The label sits at (20, 20) in the client area; the field below goes 5 under its bottom,
    // sharing its left edge.
    Dlg_Pin(title, wxLeft, dialog, wxLeft, DLG_MARGIN, dialog, wxTop, DLG_MARGIN);
    DlgDirRow row;
    row.field = new wxTextCtrl(dialog, wxID_ANY, text, wxDefaultPosition, wxSize(DLG_FIELD_WIDTH, -1), 0);
    Dlg_Pin(row.field, wxLeft, title, wxLeft, 0, title, wxBottom, 5);
    row.browse = new wxButton(dialog, browseId, Text_ToWx("Browse"), wxDefaultPosition,
                              wxSize(DLG_BROWSE_WIDTH, DLG_BROWSE_HEIGHT), 0);
    Dlg_Pin(row.browse, wxLeft, row.field, wxRight, DLG_BUTTON_GAP, row.field, wxTop, 0);
    return row;
}

DlgButtonPair Dlg_AddButtonPair(wxWindow* dialog, int rightId, const wxString& rightLabel, int leftId,
                                const wxString& leftLabel)
{
    DlgButtonPair pair;
    pair.right = new wxButton(dialog, rightId, rightLabel, wxDefaultPosition, wxDefaultSize, 0);
    // With xEdge wxRight, Dlg_Pin negates dx: -(-10) becomes a margin of 10 taken from the
    // dialog's right edge. A dy of -40 puts the top 40 above the bottom.
    Dlg_Pin(pair.right, wxRight, dialog, wxRight, -DLG_BUTTON_GAP, dialog, wxBottom, -DLG_BUTTON_RISE);
    pair.left = new wxButton(dialog, leftId, leftLabel, wxDefaultPosition, wxDefaultSize, 0);
    // The left button's right edge is 10 left of the right button's left edge, so the right button
    // must exist first.
    Dlg_Pin(pair.left, wxRight, pair.right, wxLeft, -DLG_BUTTON_GAP, pair.right, wxTop, 0);
    return pair;
}

void Dlg_BrowseDir(wxWindow* parent, const wxString& startDir, wxTextCtrl* field)
{
    GuiChooserAnswer answer = Gui_ChooseDir(parent, Text_ToWx("Select Directory"), Text_FromWx(startDir), 0);
    // A cancelled choice or a null field leaves the text as it was.
    if (answer.ok && field != nullptr)
        field->SetValue(Text_ToWx(answer.path));
}
