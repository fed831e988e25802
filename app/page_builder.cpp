/*
 * Builds the notebook's pages from the command tree and keeps, per tree node, the selection box,
 * value editor and hidden flag that later walks look up. Build restarts the control numbers and
 * sets the hidden marks, then makes a page per top-level node and lays it out through LayoutNode,
 * BuildCheckRow and BuildEditorForNode, which all move one shared LayoutCursor down the page. An
 * option group gets one grid on its master's row, and the other members reach the master's box and
 * grid through the node map. Only after every page exists are the controls snapshotted and the
 * ticked but hidden options reported. The document pointer is set only while Build runs.
 */
#include "app/page_builder.h"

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

namespace {

// Reset only when Page_ReportSelectedButHidden starts at the root, so a report started lower in
// the tree carries on the earlier numbering; its first entry also prints the heading.
int g_hiddenReportCount = 0; // lines of the current "selected but hidden" report

// Indexed by row modulo 4, so the tone table's labels repeat every four rows: row 5 reads the
// second name.
const char* const kToneNames[4] = { "Dial Tone", "Congestion Tone", "Busy Tone", "Ring-Back Tone" };
// Shared by both shading rules of ShadeGridRow.
const wxColour kShadeGrey(200, 200, 200);

enum {
    TONE_ROW_LABEL_WIDTH = 100,
    LONG_DISTANCE_ROW_LABEL_WIDTH = 50,
    LONG_DISTANCE_BLOCK = 20, // rows of one long-distance block
    // Caps the W run so a huge field width cannot build an enormous measuring string: a width of
    // 5000 measures 1023 letters.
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

bool IsDirectory(ConfigTreeNode* node)
{
    // A directory with a handler is not treated as a directory here, so LayoutNode gives it an
    // editor; HasCheckedItem applies the same test.
    return cli_node_kind(node) == CLI_KIND_DIR && node->handler == nullptr;
}

bool IsValueNode(ConfigTreeNode* node)
{
    return cli_node_has_value(node);
}

// A member of an option group that is not its master: it shares the master's box and grid.
bool IsNonMasterMember(ConfigTreeNode* node)
{
    // A node outside any group has a null master, and a master points to itself, so both answer
    // false.
    return node->groupMaster != nullptr && node->groupMaster != node;
}

bool IsMaster(ConfigTreeNode* node)
{
    return node->groupMaster == node;
}

// Row label width of the grids' own numbering: five characters and two pixels.
int RowLabelWidth(wxWindow* grid)
{
    // With a 7-pixel character this gives 37 pixels.
    return 5 * grid->GetCharWidth() + 2;
}

int Metric(wxSystemMetric metric, wxWindow* window)
{
    // A metric the platform cannot report comes back negative and is counted as zero, so size sums
    // never shrink.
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
        // The separator goes before every name but the first, so a three-level path has two
        // separators.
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
    // The inner panel is the parent of all the page's controls; LayoutPage later sets its size to
    // the laid-out extent, which gives the scrolled window its scroll area.
    m_inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_inner->SetAutoLayout(true);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 with wxEXPAND lets the panel fill the page when the page is larger than the
    // content.
    sizer->Add(m_inner, 1, wxEXPAND, 0);
    SetSizer(sizer);
    SetAutoLayout(true);
}

C_VantrelPage::~C_VantrelPage() = default;

void C_VantrelPage::OnMouseUp(wxMouseEvent& event)
{
    (void)event; // not passed on
    // The first child is the inner panel, made first in the constructor; the event is not skipped,
    // so no other handler sees the release.
    wxWindowList& children = GetChildren();
    if (!children.empty())
        children.front()->SetFocus();
}

LayoutCursor::LayoutCursor() : y(PAGE_MARGIN), maxWidth(0), maxHeight(0)
{
}

void LayoutCursor::NextRow(wxWindow* window, int x)
{
    wxSize size = window->GetSize();
    // Example: a 20-pixel-high window at y 5 and x 25, 100 wide, moves y to 28 and raises maxWidth
    // to 125 and maxHeight to 28.
    y += size.GetHeight() + PAGE_ROW_GAP;
    maxWidth = std::max(maxWidth, x + size.GetWidth());
    maxHeight = std::max(maxHeight, y);
}

// ---------------------------------------------------------------------------------------------------
// Building and clearing the pages

C_PageBuilder::C_PageBuilder(C_VantrelFrame* owner)
    : m_nextControlId(PAGE_FIRST_CONTROL_ID), m_charWidth(0), m_charHeight(0), m_shadePhase(1), m_owner(owner),
      m_doc(nullptr), m_view{ false, true, true }
{
}

void C_PageBuilder::Build(wxNotebook* notebook, const PackDocument& doc, const PageViewState& view,
                          const wxFont& font)
{
    // UseStringValues affects every boolean grid editor in the process, so it is set once and the
    // flag survives rebuilds.
    static bool s_boolStrings = false;
    if (!s_boolStrings) {
        // The grids' check cells hold the store's own texts of a boolean.
        wxGridCellBoolEditor::UseStringValues("1", "0");
        s_boolStrings = true;
    }
    // Returns before anything is stored, so a skipped build leaves m_doc null.
    if (g_cliRoot == nullptr || notebook == nullptr)
        return;
    // HasCheckedItem and BuildCheckRow read the document through this pointer; it is cleared again
    // at the end of the build.
    m_doc = &doc;
    m_view = view;
    m_font = font;
    // Each build numbers its controls from 50000 again, in layout order.
    m_nextControlId = PAGE_FIRST_CONTROL_ID;
    Page_DumpNames(PAGE_NAMES_FILE);
    // The hidden marks that IsHidden reads during layout are written here through this builder,
    // before any page is made.
    Page_SetNodeHidden(*this, g_cliRoot, 0);
    Page_ApplyMajorFilter(*this, g_cliRoot, m_view.majorOnly);
    Page_ApplyMajorFilter(*this, g_cliRoot, m_view.majorOnly);

    int added = 0;
    for (int i = 0; i < PtrArray_Count(&g_cliRoot->children); i++) {
        ConfigTreeNode* top = ChildAt(g_cliRoot, i);
        if (top == nullptr)
            continue;
        // Every top-level node gets a page, hidden or not, so the controls of hidden options exist
        // for the snapshot and the report.
        C_VantrelPage* page = new C_VantrelPage(notebook, top);
        if (IsHidden(top)) {
            // Kept for its controls only: never a page of the notebook, never shown.
            page->Hide();
            // A hidden page is not in the notebook, so DeleteAllPages will not free it; Clear
            // destroys it through this list.
            m_hiddenPages.push_back(page);
        } else {
            notebook->AddPage(page, Text_ToWx(Page_GetDisplayName(top, m_view.aliasNames)), false);
            added++;
        }
        LayoutPage(top, page);
    }
    // The flip between the first two pages ends on the first page; it is skipped with fewer than
    // two pages, where index 1 does not exist.
    if (added >= 2) {
        notebook->SetSelection(1);
        notebook->SetSelection(0);
    }
    // Runs after every page is laid out, so each node's controls are in the map when the walk
    // looks them up.
    Page_SnapshotValues(*this, g_cliRoot);
    Page_ReportSelectedButHidden(*this, g_cliRoot);
    // The keyboard starts at the top row of the page in view, whose text is the page's title.
    C_VantrelPage* shown = dynamic_cast<C_VantrelPage*>(notebook->GetCurrentPage());
    if (shown != nullptr && shown->m_top != nullptr && CheckBoxOf(shown->m_top) != nullptr)
        CheckBoxOf(shown->m_top)->SetFocus();
    m_doc = nullptr;
}

void C_PageBuilder::Clear(wxNotebook* notebook)
{
    // DeleteAllPages destroys the shown pages and, with them, their controls.
    if (notebook != nullptr)
        notebook->DeleteAllPages();
    // The map holds only pointers to controls destroyed above, so clearing it frees nothing else.
    m_nodes.clear();
    for (wxWindow* page : m_hiddenPages)
        page->Destroy();
    m_hiddenPages.clear();
}

C_VantrelCheckBox* C_PageBuilder::CheckBoxOf(const ConfigTreeNode* node) const
{
    // Lookups never insert, so asking about an unknown node answers null or false without growing
    // the map.
    auto found = m_nodes.find(node);
    return found != m_nodes.end() ? found->second.checkBox : nullptr;
}

wxWindow* C_PageBuilder::EditorOf(const ConfigTreeNode* node) const
{
    auto found = m_nodes.find(node);
    return found != m_nodes.end() ? found->second.editor : nullptr;
}

bool C_PageBuilder::IsHidden(const ConfigTreeNode* node) const
{
    auto found = m_nodes.find(node);
    return found != m_nodes.end() && found->second.hidden;
}

void C_PageBuilder::SetCheckBox(const ConfigTreeNode* node, C_VantrelCheckBox* box)
{
    // operator[] creates a default entry on first use, so setting one field leaves the other two
    // null or false; a null node is ignored.
    if (node != nullptr)
        m_nodes[node].checkBox = box;
}

void C_PageBuilder::SetEditor(const ConfigTreeNode* node, wxWindow* editor)
{
    if (node != nullptr)
        m_nodes[node].editor = editor;
}

void C_PageBuilder::SetHidden(const ConfigTreeNode* node, bool hidden)
{
    if (node != nullptr)
        m_nodes[node].hidden = hidden;
}

int C_PageBuilder::NextControlId()
{
    int id = m_nextControlId;
    // The number after INT_MAX, or after any negative one, is 50000, so the counter never
    // overflows; a build then hands out INT_MAX once before restarting.
    m_nextControlId = (id < 0 || id == INT_MAX) ? PAGE_FIRST_CONTROL_ID : id + 1;
    return id;
}

// ---------------------------------------------------------------------------------------------------
// Layout

void C_PageBuilder::LayoutPage(ConfigTreeNode* top, C_VantrelPage* page)
{
    // The cursor restarts at the margin for each page, and character metrics are read from the
    // page being laid out.
    m_cursor = LayoutCursor();
    m_charWidth = page->GetCharWidth();
    m_charHeight = page->GetCharHeight();
    LayoutNode(top, page, PAGE_MARGIN, true);
    int width = m_cursor.maxWidth;
    int height = m_cursor.maxHeight;
    // Fifty pixels of slack are added before converting to 20-pixel units: a 430-pixel-wide extent
    // gives 24 units.
    page->SetScrollbars(PAGE_SCROLL_UNIT, PAGE_SCROLL_UNIT, (width + 50) / PAGE_SCROLL_UNIT,
                        (height + 50) / PAGE_SCROLL_UNIT, 0, 0);
    page->m_inner->SetSize(width, height);
    page->Refresh();
    page->m_inner->Refresh();
}

void C_PageBuilder::LayoutNode(ConfigTreeNode* node, C_VantrelPage* page, int x, bool isTop)
{
    if (node == nullptr)
        return;
    // The row of the node's own box, kept so the editor can be placed beside it after the cursor
    // has moved below.
    int rowY = m_cursor.y;
    bool member = IsNonMasterMember(node);
    if (!m_view.uncheckedItems) {
        // A member follows its master, which decides for the whole group.
        if (!HasCheckedItem(member ? node->groupMaster : node))
            return;
    }
    if (member)
        SetCheckBox(node, CheckBoxOf(node->groupMaster));
    else
        BuildCheckRow(node, page->m_inner, x, isTop);

    if (IsDirectory(node)) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            LayoutNode(ChildAt(node, i), page, x + PAGE_INDENT, false);
        return;
    }
    // A status node has only its box, and a member's column already sits in its master's grid.
    if (cli_node_kind(node) == CLI_KIND_STATUS || member)
        return;
    // A node that already has an editor gets no second one.
    if (EditorOf(node) == nullptr) {
        // The editor stands beside the box, on the box's row.
        int below = m_cursor.y;
        m_cursor.y = rowY;
        BuildEditorForNode(node, page->m_inner, x);
        // The cursor ends at the lower of the box's and the editor's bottoms: a 20-pixel box at y
        // 5 leaves 28, a 100-pixel grid on the same row leaves 108, so 108 is kept.
        m_cursor.y = std::max(below, m_cursor.y);
    }
}

bool C_PageBuilder::HasCheckedItem(ConfigTreeNode* node)
{
    if (node == nullptr)
        return false;
    // A leaf or handler node answers from the document; a plain directory is true when any
    // descendant is selected, and false when it is empty.
    if (cli_node_kind(node) != CLI_KIND_DIR || node->handler != nullptr)
        return PackDocument_NodeSelected(m_doc, node);
    for (int i = 0; i < PtrArray_Count(&node->children); i++) {
        if (HasCheckedItem(ChildAt(node, i)))
            return true;
    }
    return false;
}

C_VantrelCheckBox* C_PageBuilder::BuildCheckRow(ConfigTreeNode* node, wxWindow* parent, int x, bool isTop)
{
    int id = NextControlId();
    std::string name = isTop ? cli_node_description(node) : Page_GetDisplayName(node, m_view.aliasNames);
    // A key with several values gets no name, so its label is only the spaces and any suffix
    // below.
    if (cli_node_kind(node) == CLI_KIND_KEY && cli_node_key_count(node) > 1)
        name.clear(); // its values are named by the grid's column label

    std::string label = "     " + name;
    wxColour colour(0, 0, 0);
    // A top-level node's box is labelled and coloured as the page's select-all, any other node
    // with children as a group select-all.
    if (node->parent == g_cliRoot) {
        label += " ( Page Select All )";
        colour = wxColour(0, 0, 255);
    } else if (PtrArray_Count(&node->children) > 0) {
        label += " ( Group Select All )";
        colour = wxColour(2, 16, 136);
    }

    C_VantrelCheckBox* box = new C_VantrelCheckBox(m_owner, node, parent, id, Text_ToWx(label), wxPoint(x, m_cursor.y),
                                                   wxDefaultSize, false);
    box->SetForegroundColour(colour);
    if (m_font.IsOk())
        box->SetFont(m_font);
    SetCheckBox(node, box);

    // The box and its item's flag both start from the document's selection of this node.
    bool state = PackDocument_NodeSelected(m_doc, node);
    box->SetValue(state);
    box->m_item.m_boolValue = state ? 1 : 0;

    // OnSelectAll reads the node back from the client data, and binding the static handler needs
    // no handler object.
    box->SetClientData(node);
    box->Bind(wxEVT_CHECKBOX, &C_PageBuilder::OnSelectAll);

    const char* description = cli_node_description(node);
    box->m_item.m_tooltip = description;
    box->SetToolTip(Text_ToWx(description));
    // Boxes whose node has one of these two descriptions are shown on a red background.
    if (strcmp(description, "Unknown message") == 0 || strcmp(description, "???") == 0)
        box->SetBackgroundColour(*wxRED);

    // A hidden box does not move the cursor, so hidden rows take no vertical space.
    if (IsHidden(node))
        box->Hide();
    else
        m_cursor.NextRow(box, x);
    return box;
}

void C_PageBuilder::BuildEditorForNode(ConfigTreeNode* node, wxWindow* parent, int x)
{
    int editorX = x;
    C_VantrelCheckBox* box = CheckBoxOf(node);
    // Without a box the editor starts at x; with one it starts three pixels right of the box.
    if (box != nullptr)
        editorX = box->GetPosition().x + box->GetSize().GetWidth() + PAGE_ROW_GAP;
    wxPoint position(editorX, m_cursor.y);
    int width = cli_node_width(node);
    int id = NextControlId();

    wxWindow* editor;
    if (IsMaster(node)) {
        int members = PtrArray_Count(&node->groupMembers);
        int rows = std::max(0, cli_node_count(node));
        // Example: a width of 10 with an 8-pixel character starts the grid 180 pixels wide; a
        // negative width gives 120. The height allows at least one row.
        wxSize initial((width < 0 ? 20 : width * m_charWidth) + 100, (m_charHeight + 4) * std::max(rows, 1));
        C_VantrelGrid* grid = new C_VantrelGrid(m_owner, node, parent, id, position, initial);
        grid->SetLabelFont(grid->GetDefaultCellFont());
        int rowLabelWidth = RowLabelWidth(grid);
        // Taken before the default is changed below, so filled cells keep the grid's own colour
        // while empty ones take the parent's background.
        wxColour cellColour = grid->GetDefaultCellBackgroundColour();
        // At least one column is made even for a master with no members.
        grid->CreateGrid(0, std::max(members, 1), wxGrid::wxGridSelectCells);
        grid->SetDefaultCellBackgroundColour(parent->GetBackgroundColour());
        grid->SetColLabelSize(grid->GetDefaultRowSize());
        grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetRowLabelSize(rowLabelWidth);
        grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        for (int i = 0; i < members; i++) {
            ConfigTreeNode* member = MemberAt(node, i);
            if (member == nullptr)
                continue;
            grid->SetColLabelValue(i, Text_ToWx(Page_GetDisplayName(member, m_view.aliasNames)));
            grid->SetColSize(i, Page_GetEditorWidth(grid, member));
            // Each member maps to the master's grid, so EditorOf answers the grid for any column's
            // node.
            SetEditor(member, grid);
        }
        // Rows are appended after the columns exist and before their labels are set.
        if (rows > 0)
            grid->AppendRows(rows);
        SetGridRowLabels(node, grid);
        for (int i = 0; i < members; i++) {
            ConfigTreeNode* member = MemberAt(node, i);
            if (member == nullptr)
                continue;
            int kind = cli_node_edit_kind(member);
            if (kind == 1)
                grid->SetColFormatNumber(i);
            else if (kind == 2)
                grid->SetColFormatBool(i);
            // A member with fewer instances than the master leaves the rest of its column empty.
            int filled = std::min(rows, std::max(0, cli_node_count(member)));
            for (int r = 0; r < filled; r++) {
                grid->SetCellValue(r, i, Text_ToWx(cli_node_text(member, r)));
                grid->SetCellBackgroundColour(r, i, cellColour);
                // Called after the plain background is set, so the grey shading overrides it.
                ShadeGridRow(member, grid, r, i);
                if (kind == 1)
                    grid->SetCellEditor(r, i, new wxGridCellNumberEditor());
                else if (kind == 2)
                    grid->SetCellEditor(r, i, new wxGridCellBoolEditor());
                else if (cli_node_width(member) > 0) // no more characters than the member holds
                    grid->SetCellEditor(r, i, new wxGridCellTextEditor(static_cast<size_t>(cli_node_width(member))));
            }
        }
        // The final size is the column widths plus the row label width and a vertical scroll bar,
        // and the row heights plus the column label, which was sized to one default row, and a
        // horizontal scroll bar.
        int gridWidth = Metric(wxSYS_VSCROLL_X, grid) + rowLabelWidth;
        for (int i = 0; i < grid->GetNumberCols(); i++)
            gridWidth += grid->GetColSize(i);
        int gridHeight = Metric(wxSYS_HSCROLL_Y, grid) + grid->GetDefaultRowSize();
        for (int r = 0; r < grid->GetNumberRows(); r++)
            gridHeight += grid->GetRowSize(r);
        grid->SetSize(gridWidth, gridHeight);
        grid->EnableEditing(true);
        SetEditor(node, grid);
        grid->NudgeCursor();
        editor = grid;
    } else if (width > 0) {
        std::string value = cli_node_text(node, 0); // copied: the answer buffer is shared
        editor = new C_VantrelTextCtrl(m_owner, node, parent, id, Text_ToWx(value), position,
                                       wxSize(width * m_charWidth + 3, PAGE_TEXT_HEIGHT));
    } else {
        // The last argument distinguishes this value box from a selection box, which BuildCheckRow
        // makes with false.
        editor = new C_VantrelCheckBox(m_owner, node, parent, id, wxEmptyString, position, wxDefaultSize, true);
        if (m_font.IsOk())
            editor->SetFont(m_font);
    }

    // As with the box, a hidden editor does not move the cursor.
    if (IsHidden(node))
        editor->Hide();
    else
        m_cursor.NextRow(editor, editorX);
}

// ---------------------------------------------------------------------------------------------------
// Grid rows

void C_PageBuilder::SetGridRowLabels(ConfigTreeNode* master, wxGrid* grid)
{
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

void C_PageBuilder::ShadeGridRow(ConfigTreeNode* member, wxGrid* grid, int row, int column)
{
    int key = member->keyIndex;
    // The tone keys' range shades rows 0, 4, 8 and so on of each filled cell.
    if (key >= KEY_TrunkCptLowFrequency && key <= KEY_TrunkCptTOff2) {
        if (row % 4 == 0)
            grid->SetCellBackgroundColour(row, column, kShadeGrey);
    } else if (key == KEY_LongDistanceControl || key == KEY_LongDistanceException) {
        if (row % LONG_DISTANCE_BLOCK == 0)
            m_shadePhase = m_shadePhase != 0 ? 0 : 1;
        if (m_shadePhase != 0)
            grid->SetCellBackgroundColour(row, column, kShadeGrey);
    }
}

int Page_GetEditorWidth(wxWindow* window, ConfigTreeNode* member)
{
    int width = cli_node_width(member);
    // A negative width measures three letters.
    int letters = width < 0 ? 3 : std::min(width, static_cast<int>(EDITOR_RUN_MAX));
    int nameWidth = window->GetTextExtent(Text_ToWx(cli_node_name(member))).GetWidth();
    // The column is as wide as the wider of the member's name and the W run: a width of 8 measures
    // eight Ws.
    int runWidth = window->GetTextExtent(wxString(static_cast<size_t>(letters), 'W')).GetWidth();
    return std::max(nameWidth, runWidth) + 5;
}

// ---------------------------------------------------------------------------------------------------
// Selection boxes

void C_PageBuilder::OnSelectAll(wxCommandEvent& event)
{
    C_VantrelCheckBox* box = dynamic_cast<C_VantrelCheckBox*>(event.GetEventObject());
    ConfigTreeNode* node = box != nullptr ? static_cast<ConfigTreeNode*>(box->GetClientData()) : nullptr;
    // A box without a node in its client data, or without an owner, is ignored; the event is not
    // passed on.
    if (node == nullptr || box->m_item.m_owner == nullptr)
        return;
    Page_SetSubtreeChecked(box->m_item.m_owner->m_pages, node, event.IsChecked());
}

void Page_SetSubtreeChecked(const C_PageBuilder& pages, ConfigTreeNode* node, bool state)
{
    if (node == nullptr)
        return;
    C_VantrelCheckBox* box = pages.CheckBoxOf(node);
    // SetValue raises no checkbox event, so setting the boxes here does not call OnSelectAll
    // again; boxes already in the state are left alone.
    if (box != nullptr && box->GetValue() != state)
        box->SetValue(state);
    // Every directory kind is descended into, handler nodes included, unlike the layout's
    // directory test.
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_SetSubtreeChecked(pages, ChildAt(node, i), state);
    }
}

// ---------------------------------------------------------------------------------------------------
// Snapshot and report

bool Page_ForEachBound(const C_PageBuilder& pages, ConfigTreeNode* node, const BoundVisit& visit)
{
    if (node == nullptr)
        return true;
    if (IsValueNode(node)) {
        // A non-master member's box is its master's box, seen through a share object that lives
        // only for this visit and comes with no editor.
        C_VantrelCheckBox* shared = IsNonMasterMember(node) ? pages.CheckBoxOf(node) : nullptr;
        if (shared != nullptr) {
            C_SharedSelection share(shared, node);
            if (!visit(node, &share, nullptr))
                return false;
        } else {
            C_BoundEditor* box = Bound_Of(pages.CheckBoxOf(node));
            // A member's editor is the master's grid, so it is passed only at the master and each
            // grid is visited once.
            C_BoundEditor* editor = IsNonMasterMember(node) ? nullptr : Bound_Of(pages.EditorOf(node));
            // A node with neither control is not visited; a false answer returns at once and stops
            // the walk at every level above.
            if ((box != nullptr || editor != nullptr) && !visit(node, box, editor))
                return false;
        }
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++) {
            if (!Page_ForEachBound(pages, ChildAt(node, i), visit))
                return false;
        }
    }
    return true;
}

void Page_SnapshotValues(const C_PageBuilder& pages, ConfigTreeNode* node)
{
    // The visit always answers true, so the whole subtree is walked.
    Page_ForEachBound(pages, node, [&pages](ConfigTreeNode* at, C_BoundEditor* box, C_BoundEditor* editor) {
        if (box != nullptr) {
            box->Snapshot();
            // Members are skipped so a ticked group is echoed once, through its master.
            if (pages.CheckBoxOf(at)->GetValue() && !IsNonMasterMember(at))
                Console_Printf("$y==>$< %s\n", MarkedPath(at).c_str());
        }
        if (editor != nullptr)
            editor->Snapshot();
        return true;
    });
}

void Page_ReportSelectedButHidden(const C_PageBuilder& pages, ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    // Only a report that starts at the root restarts the numbering and prints the heading afresh.
    if (node == g_cliRoot)
        g_hiddenReportCount = 0;
    C_VantrelCheckBox* box = pages.CheckBoxOf(node);
    // Members share the master's box and are skipped, so each hidden group is listed once.
    if (box != nullptr && box->GetValue() && pages.IsHidden(node) && !IsNonMasterMember(node)) {
        if (g_hiddenReportCount == 0)
            Console_PrintfTimestamped("$Y$rSelected but hidden items:\n");
        g_hiddenReportCount++;
        std::string path = Console_Literal(Page_GetItemPath(node));
        std::string alias = Page_LookupAliasName(node);
        // An alias is shown beside the path only when it is set and differs from the tree name.
        if (!alias.empty() && alias != cli_node_name(node))
            Console_PrintfTimestamped("#$i%3d$< $r%s$< : $a%s$<\n", g_hiddenReportCount, path.c_str(),
                                      Console_Literal(alias.c_str()).c_str());
        else
            Console_PrintfTimestamped("#$i%3d$< $r%s$<\n", g_hiddenReportCount, path.c_str());
    }
    if (cli_node_kind(node) == CLI_KIND_DIR) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_ReportSelectedButHidden(pages, ChildAt(node, i));
    }
}
