/*
 * Builds the main window's notebook pages from the command tree and ties each tree node to the
 * controls made for it. BuildPages makes one C_VantrelPage per child of g_cliRoot. LayoutPage and
 * LayoutNode then walk each subtree, placing a check row per node and, to its right, a value
 * editor: a grid for a group master, a text field, or a value check box. Running x, y and the
 * maximum extents are passed by reference through the walk. Each node's checkBox and editor fields
 * point at its controls until ClearPages drops them. After a build, the snapshot records every
 * control's value and the report lists ticked nodes that the filter hides.
 */
#include "app/pages.h"

#include "app/bound_controls.h"
#include "app/main_frame.h"
#include "config/show_filter.h"
#include "config/app_settings.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_ids.h"
#include "core/line_sink.h"
#include "core/ptr_array.h"
#include "core/wx_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>

// Only ShadeGridRow changes this, and it carries over between columns and grids. Starting at 1,
// row 0 flips it to 0, so rows 0–19 stay plain; row 20 flips it to 1, so rows 20–39 are grey. A
// column of 40 filled rows ends at 1, so the next column starts plain again.
uint8_t g_gridShadePhase = 1;

namespace {

// Reset only when a report starts at g_cliRoot; a report started lower in the tree continues the
// previous numbering.
int g_hiddenReportCount = 0; // lines of the current "selected but hidden" report

// Indexed by row % 4 in the trunk tone table, so rows 0, 4, 8… are labelled "Dial Tone", and those
// are also the rows ShadeGridRow greys.
const char* const kToneNames[4] = { "Dial Tone", "Congestion Tone", "Busy Tone", "Ring-Back Tone" };
const wxColour kShadeGrey(200, 200, 200);

enum {
    TONE_ROW_LABEL_WIDTH = 100,
    LONG_DISTANCE_ROW_LABEL_WIDTH = 50,
    LONG_DISTANCE_BLOCK = 20, // rows of one long-distance block
    // Caps the run of W letters, so a member of width 2000 is measured as 1023 W.
    EDITOR_RUN_MAX = 1023     // letters of the W run of Page_GetEditorWidth
};

ConfigTreeNode* ChildAt(ConfigTreeNode* node, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i));
}

ConfigTreeNode* MemberAt(ConfigTreeNode* master, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&master->groupMembers, i));
}

// A directory that carries a handler does not count here, so LayoutNode gives it an editor instead
// of laying out its children.
bool IsDirectory(ConfigTreeNode* node)
{
    return cli_node_kind(node) == CLI_KIND_DIR && node->handler == nullptr;
}

bool IsValueNode(ConfigTreeNode* node)
{
    return cli_node_has_value(node);
}

// A member of an option group that is not its master: it shares the master's box and grid.
bool IsNonMasterMember(ConfigTreeNode* node)
{
    return node->groupMaster != nullptr && node->groupMaster != node;
}

bool IsMaster(ConfigTreeNode* node)
{
    // A master's groupMaster points to itself; a node outside any group has a null groupMaster and
    // is neither master nor member.
    return node->groupMaster == node;
}

// Row label width of the grids' own numbering: five characters and two pixels.
int RowLabelWidth(wxWindow* grid)
{
    // For example, a character width of 7 gives 5 * 7 + 2 = 37 pixels.
    return 5 * grid->GetCharWidth() + 2;
}

int Metric(wxSystemMetric metric, wxWindow* window)
{
    // wxSystemSettings::GetMetric answers -1 for a metric it cannot give, so the value is clamped
    // to 0 before being added to a grid size.
    return std::max(0, wxSystemSettings::GetMetric(metric, window));
}

// The names of the node from the top-level node down, joined by a coloured "/"; the names themselves
// are shown as they are.
std::string MarkedPath(ConfigTreeNode* node)
{
    PtrArray names;
    PtrArray_Init(&names, -1, 10);
    cli_node_path_list(node, &names);
    std::string path;
    for (int i = 0; i < PtrArray_Count(&names); i++) {
        if (i > 0)
            path += "$y/$<";
        path += Console_Literal(static_cast<const char*>(PtrArray_Get(&names, i)));
    }
    PtrArray_Destroy(&names, false);
    return path;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Page

wxBEGIN_EVENT_TABLE(C_VantrelPage, wxScrolledWindow)
    EVT_LEFT_UP(C_VantrelPage::OnMouseUp)
    EVT_RIGHT_UP(C_VantrelPage::OnMouseUp)
wxEND_EVENT_TABLE()

C_VantrelPage::C_VantrelPage(wxNotebook* notebook, ConfigTreeNode* top)
    : wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL, "panel"),
      m_top(top)
{
    // Every control of the page is created on this panel; the page's horizontal sizer stretches it
    // to fill the scrolled window.
    m_inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_inner->SetAutoLayout(true);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_inner, 1, wxEXPAND, 0);
    SetSizer(sizer);
    SetAutoLayout(true);
}

C_VantrelPage::~C_VantrelPage() = default;

void C_VantrelPage::OnMouseUp(wxMouseEvent& event)
{
    (void)event; // not passed on
    // The first child in creation order is the inner panel made by the constructor.
    wxWindowList& children = GetChildren();
    if (!children.empty())
        children.front()->SetFocus();
}

// Both the position and its start begin at the page margin.
LayoutCursor::LayoutCursor() : x(PAGE_MARGIN), y(PAGE_MARGIN), x0(PAGE_MARGIN), y0(PAGE_MARGIN)
{
}

void LayoutCursor::NextRow(wxWindow* window)
{
    // A window at y 5 with height 20 puts the next row at 5 + 20 + 3 = 28.
    y = window->GetPosition().y + window->GetSize().GetHeight() + PAGE_ROW_GAP;
}

// ---------------------------------------------------------------------------------------------------
// Building and clearing the pages

void C_VantrelFrame::BuildPages()
{
    // UseStringValues is a process-wide setting of wxGridCellBoolEditor, so it is made once on the
    // first build.
    static bool s_boolStrings = false;
    if (!s_boolStrings) {
        // The grids' check cells hold the store's own texts of a boolean.
        wxGridCellBoolEditor::UseStringValues("1", "0");
        s_boolStrings = true;
    }
    // Without a tree or a notebook nothing is built, and m_pagesBusy is left untouched.
    if (g_cliRoot == nullptr || m_notebook == nullptr)
        return;
    // While the pages are made, the grids' cursors move and the notebook changes pages; none of that
    // is the operator's doing, and a status line update would redraw the half-built window.
    m_pagesBusy = true;
    // Control ids restart at PAGE_FIRST_CONTROL_ID on every build.
    m_nextControlId = PAGE_FIRST_CONTROL_ID;
    Page_DumpNames(PAGE_NAMES_FILE);
    Page_SetNodeHidden(g_cliRoot, 0);
    Page_ApplyMajorFilter(g_cliRoot, m_majorOnly);
    Page_ApplyMajorFilter(g_cliRoot, m_majorOnly);
    if (GetStatusBar() != nullptr)
        SetStatusText(wxEmptyString, 0);

    // Counts only the pages that went into the notebook; hidden top nodes are not counted.
    int added = 0;
    for (int i = 0; i < PtrArray_Count(&g_cliRoot->children); i++) {
        ConfigTreeNode* top = ChildAt(g_cliRoot, i);
        if (top == nullptr)
            continue;
        C_VantrelPage* page = new C_VantrelPage(m_notebook, top);
        // A hidden top node still gets its page and its controls laid out. It is kept in
        // g_hiddenPages so that ClearPages can destroy it, because DeleteAllPages never sees it.
        if (top->hidden != 0) {
            // Kept for its controls only: never a page of the notebook, never shown.
            page->Hide();
            PtrArray_Add(&g_hiddenPages, page);
        } else {
            m_notebook->AddPage(page, Text_ToWx(Page_GetDisplayName(top, g_showAliasNames)), false);
            added++;
        }
        LayoutPage(top, page);
    }
    // With at least two pages, selecting page 1 and then page 0 leaves the first page in view. The
    // page-change events this raises are ignored by OnPageChanged while m_pagesBusy is set.
    if (added >= 2) {
        m_notebook->SetSelection(1);
        m_notebook->SetSelection(0);
    }
    // Runs after every page is laid out, so each item records the value its control shows after
    // the build.
    Page_SnapshotValues(g_cliRoot);
    Page_ReportSelectedButHidden(g_cliRoot);
    // The keyboard starts at the top row of the page in view, whose text is the page's title.
    C_VantrelPage* shown = dynamic_cast<C_VantrelPage*>(m_notebook->GetCurrentPage());
    // The top node's box is null when LayoutNode skipped the node because no item under it is
    // checked and unchecked items are not shown.
    if (shown != nullptr && shown->m_top != nullptr && shown->m_top->checkBox != nullptr)
        shown->m_top->checkBox->SetFocus();
    // The busy flag is cleared first, then the title of the page in view is written once.
    m_pagesBusy = false;
    ShowPageTitle();
}

// Writes "display name: description" of the page in view to status field 0, or an empty text when
// there is no page.
void C_VantrelFrame::ShowPageTitle()
{
    if (GetStatusBar() == nullptr || m_notebook == nullptr)
        return;
    C_VantrelPage* page = dynamic_cast<C_VantrelPage*>(m_notebook->GetCurrentPage());
    std::string title;
    if (page != nullptr && page->m_top != nullptr)
        title = std::string(Page_GetDisplayName(page->m_top, g_showAliasNames)) + ": " + cli_node_description(page->m_top);
    SetStatusText(Text_ToWx(title), 0);
}

void C_VantrelFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    // Skipped so that the notebook's own handling of the page change still runs.
    event.Skip();
    // Page events from other book controls that reach the frame do not change the title.
    if (!m_pagesBusy && event.GetEventObject() == m_notebook)
        ShowPageTitle();
}

// DeleteAllPages destroys the notebook pages with their controls. The node pointers are then
// cleared so that no node points at a destroyed control. Hidden pages were never in the notebook
// and are destroyed here one by one.
void C_VantrelFrame::ClearPages()
{
    m_pagesBusy = true;
    if (m_notebook != nullptr)
        m_notebook->DeleteAllPages();
    if (g_cliRoot != nullptr)
        Page_ClearNodeControls(g_cliRoot);
    for (int i = 0; i < PtrArray_Count(&g_hiddenPages); i++) {
        wxWindow* page = static_cast<wxWindow*>(PtrArray_Get(&g_hiddenPages, i));
        if (page != nullptr)
            page->Destroy();
    }
    PtrArray_Clear(&g_hiddenPages, false);
    m_pagesBusy = false;
}

int C_VantrelFrame::NextControlId()
{
    int id = m_nextControlId;
    // A negative id or INT_MAX restarts the sequence: when INT_MAX is handed out, the next id is
    // 50000 again.
    m_nextControlId = (id < 0 || id == INT_MAX) ? PAGE_FIRST_CONTROL_ID : id + 1;
    return id;
}

// ---------------------------------------------------------------------------------------------------
// Layout

void C_VantrelFrame::LayoutPage(ConfigTreeNode* top, C_VantrelPage* page)
{
    int x = PAGE_MARGIN;
    int y = PAGE_MARGIN;
    int maxWidth = 0;
    int maxHeight = 0;
    m_charWidth = page->GetCharWidth();
    m_charHeight = page->GetCharHeight();
    // The whole subtree is laid out on the page's inner panel, and the furthest right and bottom
    // edges of the shown controls are collected.
    LayoutNode(top, page, x, y, maxWidth, maxHeight, true);
    // 50 pixels of slack are added before converting to scroll units. A maxWidth of 730 gives (730
    // + 50) / 20 = 39 units, that is 780 pixels.
    page->SetScrollbars(PAGE_SCROLL_UNIT, PAGE_SCROLL_UNIT, (maxWidth + 50) / PAGE_SCROLL_UNIT,
                        (maxHeight + 50) / PAGE_SCROLL_UNIT, 0, 0);
    page->m_inner->SetSize(maxWidth, maxHeight);
    page->Refresh();
    page->m_inner->Refresh();
}

void C_VantrelFrame::LayoutNode(ConfigTreeNode* node, C_VantrelPage* page, int& x, int& y, int& maxWidth,
                                int& maxHeight, bool isTop)
{
    if (node == nullptr)
        return;
    // Keeps the top of this node's row, so that its editor is placed beside the check box rather
    // than below it.
    int rowY = y;
    bool member = IsNonMasterMember(node);
    // With unchecked items hidden, a subtree without a checked item gets no controls at all, not
    // even its check row.
    if (!g_showUncheckedItems) {
        // A member follows its master, which decides for the whole group.
        if (!HasCheckedItem(member ? node->groupMaster : node))
            return;
    }
    // A member gets no row of its own; its checkBox points at the master's box.
    if (member)
        node->checkBox = node->groupMaster->checkBox;
    else
        BuildCheckRow(node, page->m_inner, x, y, maxWidth, maxHeight, isTop);

    if (IsDirectory(node)) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++) {
            // Each child starts from a fresh copy of the indented x, and y is shared, so sibling
            // rows stack downward at the same indent.
            int childX = x + PAGE_INDENT;
            LayoutNode(ChildAt(node, i), page, childX, y, maxWidth, maxHeight, false);
        }
        return;
    }
    // Status nodes and group members get no editor; a member's values appear as its column in the
    // master's grid.
    if (cli_node_kind(node) == CLI_KIND_STATUS || member)
        return;
    if (node->editor == nullptr) {
        // The editor is placed at the row's top. AccumulateExtent moves rowY below the editor, and
        // y keeps the lower of the two bottoms. For example, a box at 5 with height 20 leaves y at
        // 28; a grid 100 high at 5 moves rowY to 108, so y becomes 108.
        BuildEditorForNode(node, page->m_inner, x, rowY, maxWidth, maxHeight);
        y = std::max(y, rowY);
    }
}

// Key nodes answer from the document's flag for their key, status nodes never count, and handler
// nodes ask their handler with CLI_OP_IS_SELECTED (false when there are no flags). Other nodes
// count if any child counts, recursively.
bool C_VantrelFrame::HasCheckedItem(ConfigTreeNode* node)
{
    if (node == nullptr)
        return false;
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        return PackDocument_GetKeyFlag(&m_doc, node->keyIndex) != 0;
    case CLI_KIND_STATUS:
        return false;
    default:
        break;
    }
    if (node->handler != nullptr)
        return m_doc.keyFlags != nullptr && node->handler(CLI_OP_IS_SELECTED, node, 0, m_doc.keyFlags) != 0;
    for (int i = 0; i < PtrArray_Count(&node->children); i++) {
        if (HasCheckedItem(ChildAt(node, i)))
            return true;
    }
    return false;
}

// The right edge is measured from the given x, not from the window's own position; y moves below
// the window plus the row gap.
void C_VantrelFrame::AccumulateExtent(wxWindow* window, int x, int& y, int& maxWidth, int& maxHeight)
{
    wxSize size = window->GetSize();
    int right = x + size.GetWidth();
    y += size.GetHeight() + PAGE_ROW_GAP;
    maxWidth = std::max(maxWidth, right);
    maxHeight = std::max(maxHeight, y);
}

C_VantrelCheckBox* C_VantrelFrame::BuildCheckRow(ConfigTreeNode* node, wxWindow* parent, int& x, int& y,
                                                 int& maxWidth, int& maxHeight, bool isTop)
{
    int id = NextControlId();
    // A top node is labelled with its description, which is also the page title; every other node
    // is labelled with its display name.
    std::string name = isTop ? cli_node_description(node) : Page_GetDisplayName(node, g_showAliasNames);
    if (cli_node_kind(node) == CLI_KIND_KEY && cli_node_key_count(node) > 1)
        name.clear(); // its values are named by the grid's column label

    // The label starts with five spaces. Page boxes get blue "( Page Select All )", and other
    // nodes with children get dark blue "( Group Select All )".
    std::string label = "     " + name;
    wxColour colour(0, 0, 0);
    if (node->parent == g_cliRoot) {
        label += " ( Page Select All )";
        colour = wxColour(0, 0, 255);
    } else if (PtrArray_Count(&node->children) > 0) {
        label += " ( Group Select All )";
        colour = wxColour(2, 16, 136);
    }

    C_VantrelCheckBox* box = new C_VantrelCheckBox(this, node, parent, id, Text_ToWx(label), wxPoint(x, y),
                                                   wxDefaultSize, false);
    box->SetForegroundColour(colour);
    node->checkBox = box;

    bool state = false;
    if (cli_node_kind(node) == CLI_KIND_KEY)
        state = PackDocument_GetKeyFlag(&m_doc, node->keyIndex) != 0;
    else if (node->handler != nullptr && cli_node_kind(node) == CLI_KIND_DIR)
        state = m_doc.keyFlags != nullptr && node->handler(CLI_OP_IS_SELECTED, node, 0, m_doc.keyFlags) != 0;
    box->SetValue(state);
    // The item keeps the state shown at build time; the snapshot later records it again from the
    // box.
    box->m_item.m_boolValue = state ? 1 : 0;

    box->SetClientData(node);
    // Every row box is bound to OnSelectAll, so ticking any row ticks or clears its whole subtree.
    box->Bind(wxEVT_CHECKBOX, &C_VantrelFrame::OnSelectAll, this);

    const char* description = cli_node_description(node);
    box->m_item.m_tooltip = description;
    box->SetToolTip(Text_ToWx(description));
    // Rows whose description is one of these two texts get a red background.
    if (strcmp(description, "Unknown message") == 0 || strcmp(description, "???") == 0)
        box->SetBackgroundColour(*wxRED);

    // A hidden box adds nothing to the extent and leaves y in place, so the next row takes its
    // spot.
    if (node->hidden != 0)
        box->Hide();
    else
        AccumulateExtent(box, x, y, maxWidth, maxHeight);
    return box;
}

void C_VantrelFrame::BuildEditorForNode(ConfigTreeNode* node, wxWindow* parent, int& x, int& y,
                                        int& maxWidth, int& maxHeight)
{
    // The editor sits right of the node's check box plus the row gap, or at x when the node has no
    // box.
    int editorX = x;
    C_VantrelCheckBox* box = node->checkBox;
    if (box != nullptr)
        editorX = box->GetPosition().x + box->GetSize().GetWidth() + PAGE_ROW_GAP;
    wxPoint position(editorX, y);
    int width = cli_node_width(node);
    int id = NextControlId();

    wxWindow* editor;
    if (IsMaster(node)) {
        int members = PtrArray_Count(&node->groupMembers);
        int rows = std::max(0, cli_node_count(node));
        // A temporary size, replaced later by the computed one. A width of -1 gives 20 + 100 = 120
        // pixels wide; width 8 with 7-pixel characters gives 156. The height is (character height
        // + 4) times the rows, with at least one row.
        wxSize initial((width < 0 ? 20 : width * m_charWidth) + 100, (m_charHeight + 4) * std::max(rows, 1));
        C_VantrelGrid* grid = new C_VantrelGrid(this, node, parent, id, position, initial);
        grid->SetLabelFont(grid->GetDefaultCellFont());
        int rowLabelWidth = RowLabelWidth(grid);
        wxColour cellColour = grid->GetDefaultCellBackgroundColour();
        // At least one column is created even when the master has no members.
        grid->CreateGrid(0, std::max(members, 1), wxGrid::wxGridSelectCells);
        // Empty cells take the parent's background; filled cells get the saved cell colour back
        // below.
        grid->SetDefaultCellBackgroundColour(parent->GetBackgroundColour());
        grid->SetColLabelSize(grid->GetDefaultRowSize());
        grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetRowLabelSize(rowLabelWidth);
        grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        for (int i = 0; i < members; i++) {
            ConfigTreeNode* member = MemberAt(node, i);
            if (member == nullptr)
                continue;
            grid->SetColLabelValue(i, Text_ToWx(Page_GetDisplayName(member, g_showAliasNames)));
            grid->SetColSize(i, Page_GetEditorWidth(grid, member));
            member->editor = grid;
        }
        // The row count comes from the master's count; a negative or zero count leaves the grid
        // with no rows.
        if (rows > 0)
            grid->AppendRows(rows);
        SetGridRowLabels(node, grid);
        for (int i = 0; i < members; i++) {
            ConfigTreeNode* member = MemberAt(node, i);
            if (member == nullptr)
                continue;
            int kind = cli_node_edit_kind(member);
            // Edit kind 1 gets number formatting and a number editor per cell, kind 2 a bool
            // format and a bool editor, and any other kind a text editor.
            if (kind == 1)
                grid->SetColFormatNumber(i);
            else if (kind == 2)
                grid->SetColFormatBool(i);
            // A member with fewer instances than the master leaves the rest of its column empty.
            int filled = std::min(rows, std::max(0, cli_node_count(member)));
            for (int r = 0; r < filled; r++) {
                grid->SetCellValue(r, i, Text_ToWx(cli_node_text(member, r)));
                grid->SetCellBackgroundColour(r, i, cellColour);
                // Runs after the cell colour is set, so grey shading wins over the normal colour.
                ShadeGridRow(member, grid, r, i);
                if (kind == 1)
                    grid->SetCellEditor(r, i, new wxGridCellNumberEditor());
                else if (kind == 2)
                    grid->SetCellEditor(r, i, new wxGridCellBoolEditor());
                else if (cli_node_width(member) > 0) // no more characters than the member holds
                    grid->SetCellEditor(r, i, new wxGridCellTextEditor(static_cast<size_t>(cli_node_width(member))));
            }
        }
        // Width is the vertical scroll bar, the row labels and every column. Height is the
        // horizontal scroll bar, the column label row (sized to the default row size) and every
        // row.
        int gridWidth = Metric(wxSYS_VSCROLL_X, grid) + rowLabelWidth;
        for (int i = 0; i < grid->GetNumberCols(); i++)
            gridWidth += grid->GetColSize(i);
        int gridHeight = Metric(wxSYS_HSCROLL_Y, grid) + grid->GetDefaultRowSize();
        for (int r = 0; r < grid->GetNumberRows(); r++)
            gridHeight += grid->GetRowSize(r);
        grid->SetSize(gridWidth, gridHeight);
        grid->EnableEditing(true);
        node->editor = grid;
        grid->NudgeCursor();
        editor = grid;
    } else if (width > 0) {
        std::string value = cli_node_text(node, 0); // copied: the answer buffer is shared
        editor = new C_VantrelTextCtrl(this, node, parent, id, Text_ToWx(value), position,
                                       wxSize(width * m_charWidth + 3, PAGE_TEXT_HEIGHT));
    } else {
        editor = new C_VantrelCheckBox(this, node, parent, id, wxEmptyString, position, wxDefaultSize, true);
    }

    // A hidden editor is not counted, so the row's bottom stays at the check box.
    if (node->hidden != 0)
        editor->Hide();
    else
        AccumulateExtent(editor, editorX, y, maxWidth, maxHeight);
}

// ---------------------------------------------------------------------------------------------------
// Grid rows

void C_VantrelFrame::SetGridRowLabels(ConfigTreeNode* master, wxGrid* grid)
{
    // Only the tone and long-distance tables get their own row labels; other grids keep their
    // numbering.
    switch (master->keyIndex) {
    case KEY_TrunkCptLowFrequency:
        grid->SetRowLabelSize(TONE_ROW_LABEL_WIDTH);
        for (int r = 0; r < grid->GetNumberRows(); r++)
            grid->SetRowLabelValue(r, kToneNames[r % 4]);
        break;
    case KEY_LongDistanceControl:
    case KEY_LongDistanceException:
        grid->SetRowLabelSize(LONG_DISTANCE_ROW_LABEL_WIDTH);
        for (int r = 0; r < grid->GetNumberRows(); r++)
            grid->SetRowLabelValue(r, wxString::Format("%d_%d", r / LONG_DISTANCE_BLOCK, r % LONG_DISTANCE_BLOCK));
        break;
    default:
        break;
    }
}

void C_VantrelFrame::ShadeGridRow(ConfigTreeNode* member, wxGrid* grid, int row, int column)
{
    int key = member->keyIndex;
    // Every key from the low-frequency tone through TOff2 shades rows 0, 4, 8…, the same rows that
    // carry the "Dial Tone" label.
    if (key >= KEY_TrunkCptLowFrequency && key <= KEY_TrunkCptTOff2) {
        if (row % 4 == 0)
            grid->SetCellBackgroundColour(row, column, kShadeGrey);
    } else if (key == KEY_LongDistanceControl || key == KEY_LongDistanceException) {
        // The phase flips at rows 0, 20, 40…, so whole 20-row blocks alternate between plain and
        // grey.
        if (row % LONG_DISTANCE_BLOCK == 0)
            g_gridShadePhase = g_gridShadePhase != 0 ? 0 : 1;
        if (g_gridShadePhase != 0)
            grid->SetCellBackgroundColour(row, column, kShadeGrey);
    }
}

int Page_GetEditorWidth(wxWindow* window, ConfigTreeNode* member)
{
    int width = cli_node_width(member);
    // An unknown width of -1 is measured as "WWW".
    int letters = width < 0 ? 3 : std::min(width, static_cast<int>(EDITOR_RUN_MAX));
    int nameWidth = window->GetTextExtent(Text_ToWx(cli_node_name(member))).GetWidth();
    int runWidth = window->GetTextExtent(wxString(static_cast<size_t>(letters), 'W')).GetWidth();
    // The wider of the name and the W run, plus 5 pixels; a name wider than its field therefore
    // widens the column.
    return std::max(nameWidth, runWidth) + 5;
}

// ---------------------------------------------------------------------------------------------------
// Selection boxes

void C_VantrelFrame::OnSelectAll(wxCommandEvent& event)
{
    C_VantrelCheckBox* box = dynamic_cast<C_VantrelCheckBox*>(event.GetEventObject());
    // The node comes from the client data set by BuildCheckRow; events from anything else are
    // ignored.
    ConfigTreeNode* node = box != nullptr ? static_cast<ConfigTreeNode*>(box->GetClientData()) : nullptr;
    if (node == nullptr)
        return;
    Page_SetSubtreeChecked(node, event.IsChecked());
}

void Page_SetSubtreeChecked(ConfigTreeNode* node, bool state)
{
    if (node == nullptr)
        return;
    C_VantrelCheckBox* box = node->checkBox;
    // wxCheckBox::SetValue raises no checkbox event, so this does not call OnSelectAll again.
    // Members share the master's box, so after the first set the comparison skips them.
    if (box != nullptr && box->GetValue() != state)
        box->SetValue(state);
    // Descends every directory kind, including those with a handler, which IsDirectory would
    // exclude.
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_SetSubtreeChecked(ChildAt(node, i), state);
    }
}

void Page_ClearNodeControls(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    node->checkBox = nullptr;
    node->editor = nullptr;
    // Descends every child regardless of kind, so no node in the subtree keeps a pointer to a
    // destroyed control.
    for (int i = 0; i < PtrArray_Count(&node->children); i++)
        Page_ClearNodeControls(ChildAt(node, i));
}

// ---------------------------------------------------------------------------------------------------
// Snapshot and report

void Page_SnapshotValues(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    // Only value nodes record anything, but the walk still descends into every directory below.
    if (IsValueNode(node)) {
        C_VantrelCheckBox* box = node->checkBox;
        if (box != nullptr) {
            box->m_item.m_boolValue = box->GetValue() ? 1 : 0;
            // Non-master members share the master's box, so a ticked group is echoed once, under
            // the master's path.
            if (box->GetValue() && !IsNonMasterMember(node))
                Console_Printf("$y==>$< %s\n", MarkedPath(node).c_str());
        }
        if (IsMaster(node)) {
            C_VantrelGrid* grid = dynamic_cast<C_VantrelGrid*>(node->editor);
            if (grid != nullptr)
                grid->NudgeCursor();
        } else if (node->groupMaster == nullptr && node->editor != nullptr) {
            if (C_VantrelTextCtrl* text = dynamic_cast<C_VantrelTextCtrl*>(node->editor))
                text->m_item.m_textValue = Text_FromWx(text->GetValue());
            else if (C_VantrelSpinCtrl* spin = dynamic_cast<C_VantrelSpinCtrl*>(node->editor))
                spin->m_item.m_intValue = spin->GetValue();
            else if (C_VantrelCheckBox* value = dynamic_cast<C_VantrelCheckBox*>(node->editor))
                value->m_item.m_boolValue = value->GetValue() ? 1 : 0;
        }
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_SnapshotValues(ChildAt(node, i));
    }
}

void Page_ReportSelectedButHidden(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    if (node == g_cliRoot)
        g_hiddenReportCount = 0;
    C_VantrelCheckBox* box = node->checkBox;
    // A non-master member would repeat its master's shared box, so only the master is listed.
    if (box != nullptr && box->GetValue() && node->hidden != 0 && !IsNonMasterMember(node)) {
        // The heading is printed before the first entry only, so nothing is printed when no ticked
        // node is hidden.
        if (g_hiddenReportCount == 0)
            Console_PrintfTimestamped("$Y$rSelected but hidden items:\n");
        g_hiddenReportCount++;
        std::string path = Console_Literal(Page_GetItemPath(node));
        std::string alias = Page_LookupAliasName(node);
        // The alias is added only when it is non-empty and differs from the tree name.
        if (!alias.empty() && alias != cli_node_name(node))
            Console_PrintfTimestamped("#$i%3d$< $r%s$< : $a%s$<\n", g_hiddenReportCount, path.c_str(),
                                      Console_Literal(alias.c_str()).c_str());
        else
            Console_PrintfTimestamped("#$i%3d$< $r%s$<\n", g_hiddenReportCount, path.c_str());
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_ReportSelectedButHidden(ChildAt(node, i));
    }
}
