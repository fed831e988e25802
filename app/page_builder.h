// The editor's pages: one scrolled page per top-level node of the open template's command tree, on it a
// row per node (its selection box and, for a key leaf or handler node, its value editor: a text field, a
// value box or, for an option group, one grid with a column per member). The page builder lays them out
// for the view state it is given; the main window owns one and the document it reads.
#pragma once

#include "config/show_filter.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

class C_BoundEditor;
class C_VantrelCheckBox;
class C_VantrelFrame;
class wxCommandEvent;
class wxGrid;
class wxNotebook;
struct ConfigTreeNode;
struct PackDocument;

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

// Where the layout of a page stands: the top of the next row and the extent of what is laid out.
struct LayoutCursor {
    LayoutCursor(); // the first row at the page margin, nothing laid out
    // The window at x was laid out on the row at y: y := below it plus the row gap; the extent grows to
    // the window's right and the new y.
    void NextRow(wxWindow* window, int x);

    int y;         // top of the next row
    int maxWidth;  // right edge of the widest window so far
    int maxHeight; // the lowest y so far
};

// The view switches the pages are built for.
struct PageViewState {
    bool majorOnly;      // only the entries the show list names; on in the editor's window
    bool aliasNames;     // show-list aliases instead of tree names; on at start
    bool uncheckedItems; // rows of nodes without a selected key too; on at start
};

// Builds the pages of the open tree on the owner's notebook. Control numbers, character metrics and the
// shading phase belong to it; the view state and the font are given to each build.
class C_PageBuilder : public ShowHiddenMarks {
public:
    explicit C_PageBuilder(C_VantrelFrame* owner);

    // Builds a page per top-level node of the open tree on the empty notebook (pages of nodes that the
    // major-entries filter hides stay out of it, hidden), after rewriting "names.txt" and applying the
    // filter; then remembers the controls' values, echoes the ticked options and lists the hidden ones.
    // The keyboard focus goes to the top row of the page in view. Nothing without a tree or notebook.
    void Build(wxNotebook* notebook, const PackDocument& doc, const PageViewState& view, const wxFont& font);
    // Deletes every page with its controls and forgets every node's controls.
    void Clear(wxNotebook* notebook);
    // The next control number (50000, 50001, ... in layout order); back to 50000 instead of overflowing.
    int NextControlId();
    // Every selection box's click: the node's subtree of boxes follows the new state. A box without a
    // node is ignored.
    static void OnSelectAll(wxCommandEvent& event);

    // What the pages keep per node, from a build to the next clear; null or false for a node they
    // know nothing of. A member of an option group shares its master's box and grid.
    C_VantrelCheckBox* CheckBoxOf(const ConfigTreeNode* node) const; // its selection box
    wxWindow* EditorOf(const ConfigTreeNode* node) const;           // its value control
    bool IsHidden(const ConfigTreeNode* node) const override;       // the show list hides it
    void SetCheckBox(const ConfigTreeNode* node, C_VantrelCheckBox* box);
    void SetEditor(const ConfigTreeNode* node, wxWindow* editor);
    void SetHidden(const ConfigTreeNode* node, bool hidden) override;
    // The pages of hidden top-level nodes: made for their controls, never shown, destroyed by Clear.
    const std::vector<wxWindow*>& HiddenPages() const { return m_hiddenPages; }

    int m_nextControlId;  // next number for controls made at run time
    int m_charWidth;      // character width of the page being laid out
    int m_charHeight;     // character height of the page being laid out
    uint8_t m_shadePhase; // phase of the 20-row shading of the long-distance tables; 1 at start, kept
                          // from one table to the next and one build to the next

private:
    // Lays out one top-level node on its page and sets the page's scroll bars.
    void LayoutPage(ConfigTreeNode* top, C_VantrelPage* page);
    // Lays out a node (its row and editor) at x and a directory's children indented below it; the
    // cursor moves below them. Skipped with its subtree while unchecked items are not shown and none is
    // ticked.
    void LayoutNode(ConfigTreeNode* node, C_VantrelPage* page, int x, bool isTop);
    // The node's selection box at x on the cursor's row, ticked as its keys are selected; the cursor
    // moves below it.
    C_VantrelCheckBox* BuildCheckRow(ConfigTreeNode* node, wxWindow* parent, int x, bool isTop);
    // The node's value editor beside its selection box on the cursor's row; the cursor moves below it.
    void BuildEditorForNode(ConfigTreeNode* node, wxWindow* parent, int x);
    // The node or a node below it is selected in the document.
    bool HasCheckedItem(ConfigTreeNode* node);
    // Row labels of the tone table (tone names) and the long-distance tables ("block_row").
    static void SetGridRowLabels(ConfigTreeNode* master, wxGrid* grid);
    // Grey background of a tone table's first row of every four and of every other 20 rows of the
    // long-distance tables.
    void ShadeGridRow(ConfigTreeNode* member, wxGrid* grid, int row, int column);

    C_VantrelFrame* m_owner;    // the window whose status line the controls use
    const PackDocument* m_doc;  // the document of the build under way; null between builds
    PageViewState m_view;       // the view state of the build under way
    wxFont m_font;              // the window's font, for the check boxes
    LayoutCursor m_cursor;      // the layout of the page under way

    // A node's controls and hidden flag.
    struct NodeState {
        C_VantrelCheckBox* checkBox = nullptr;
        wxWindow* editor = nullptr;
        bool hidden = false;
    };
    // Keyed by node: the pages are cleared before any open or close frees the tree, and Clear forgets
    // every node, so no key outlives its node.
    std::unordered_map<const ConfigTreeNode*, NodeState> m_nodes;
    std::vector<wxWindow*> m_hiddenPages;
};

// Pixel width of a member's grid column: the wider of its tree name and a run of capital W as long as
// its field (11 for INT, 3 for BOOL, the element size for STR and PASS), plus 5.
int Page_GetEditorWidth(wxWindow* window, ConfigTreeNode* member);
// Sets the selection boxes of a subtree to the state (a group's shared box through its master); the
// selection flags follow only at the next read-back.
void Page_SetSubtreeChecked(const C_PageBuilder& pages, ConfigTreeNode* node, bool state);
// What the walk over the bound controls does at one value node: its selection box (a member's share of
// its master's) and its value editor (a group's grid at the master only); either may be null. Answers
// false to end the walk.
typedef std::function<bool(ConfigTreeNode* node, C_BoundEditor* box, C_BoundEditor* editor)> BoundVisit;
// Visits every value node of a subtree in tree order (a handler node before its children); answers
// false when a visit ended the walk.
bool Page_ForEachBound(const C_PageBuilder& pages, ConfigTreeNode* node, const BoundVisit& visit);
// Remembers every control's current value in its item and echoes each ticked option to the console as
// "==> " and its names.
void Page_SnapshotValues(const C_PageBuilder& pages, ConfigTreeNode* node);
// Lists on the console the ticked options that the major-entries filter hides (nothing when none is);
// the numbering restarts when it starts at the root.
void Page_ReportSelectedButHidden(const C_PageBuilder& pages, ConfigTreeNode* node);
