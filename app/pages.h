// The editor's pages: one scrolled page per top-level node of the open template's command tree, on it a
// row per node (its selection box and, for a key leaf or handler node, its value editor: a text field, a
// value box or, for an option group, one grid with a column per member). The page layout itself is done
// by the main window (C_VantrelFrame::BuildPages and its helpers); this header holds the page class and
// the free functions over the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <wx/panel.h>
#include <wx/scrolwin.h>

class C_BoundEditor;
class wxNotebook;
struct ConfigTreeNode;

enum {
    PAGE_FIRST_CONTROL_ID = 50000, // the first control number of every page build
    PAGE_MARGIN = 5,               // left and top margin of a page's rows
    PAGE_ROW_GAP = 3,              // pixels below a row and between a check box and its editor
    PAGE_INDENT = 20,              // indentation of a directory's children
    PAGE_SCROLL_UNIT = 20,         // pixels per scroll unit
    PAGE_TEXT_HEIGHT = 18          // height of a value text field
};

// One notebook page: a scrolled window whose only child, the inner panel, holds every control of the
// page. A mouse button released on the page gives the keyboard focus to the inner panel.
class C_VantrelPage : public wxScrolledWindow {
public:
    C_VantrelPage(wxNotebook* notebook, ConfigTreeNode* top);
    ~C_VantrelPage() override;

    void OnMouseUp(wxMouseEvent& event);

    wxPanel* m_inner;      // parent of every control of the page
    ConfigTreeNode* m_top; // the top-level node laid out on the page; it lives as long as the page

private:
    wxDECLARE_EVENT_TABLE();
};

// A layout position (x, y) with its start (x0, y0), both starting at the page margin. The layout keeps
// the same numbers in local variables; nothing else uses it.
struct LayoutCursor {
    LayoutCursor();
    void NextRow(wxWindow* window); // y := below the window, plus the row gap

    int x;
    int y;
    int x0;
    int y0;
};

// The phase of the 20-row shading of the long-distance tables; 1 at start, never reset.
extern uint8_t g_gridShadePhase;

// Pixel width of a member's grid column: the wider of its tree name and a run of capital W as long as
// its field (11 for INT, 3 for BOOL, the element size for STR and PASS), plus 5.
int Page_GetEditorWidth(wxWindow* window, ConfigTreeNode* member);
// Sets the selection boxes of a subtree to the state (a group's shared box through its master); the
// selection flags follow only at the next read-back.
void Page_SetSubtreeChecked(ConfigTreeNode* node, bool state);
// Forgets the selection box and the editor of every node of a subtree.
void Page_ClearNodeControls(ConfigTreeNode* node);
// What the walk over the bound controls does at one value node: its own selection box (null for a
// member that shares its master's) and its value editor (a group's grid at the master only); either may
// be null. Answers false to end the walk.
typedef std::function<bool(ConfigTreeNode* node, C_BoundEditor* box, C_BoundEditor* editor)> BoundVisit;
// Visits every value node of a subtree in tree order (a handler node before its children); answers
// false when a visit ended the walk.
bool Page_ForEachBound(ConfigTreeNode* node, const BoundVisit& visit);
// Remembers every control's current value in its item and echoes each ticked option to the console as
// "==> " and its names.
void Page_SnapshotValues(ConfigTreeNode* node);
// Lists on the console the ticked options that the major-entries filter hides (nothing when none is);
// the numbering restarts when it starts at the root.
void Page_ReportSelectedButHidden(ConfigTreeNode* node);
