/*
 * Implements the grid table base and the callback grid. The table answers default cell texts and
 * passes row-count changes to the grid it is attached to, as wxGridTableMessage objects. The
 * grid's event table routes its size, click and select events into virtual handlers. Each click or
 * select handler calls its optional callback with the shared user data, then skips the event so
 * wxGrid still does its own handling. Selecting a cell also selects that cell's row while the row
 * flag is on.
 */
#include "widgets/grid_kit.h"

#include "widgets/gui_util.h"

// ---------------------------------------------------------------------------------------------
// Event table

wxBEGIN_EVENT_TABLE(C_CallbackGrid, wxGrid)
    EVT_SIZE(C_CallbackGrid::OnSize)
    EVT_GRID_CELL_LEFT_CLICK(C_CallbackGrid::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(C_CallbackGrid::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_CLICK(C_CallbackGrid::OnLabelLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(C_CallbackGrid::OnCellRightClick)
    EVT_GRID_SELECT_CELL(C_CallbackGrid::OnSelectCell)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------------------------
// C_GridTable

C_GridTable::C_GridTable() : m_cellFont(Gui_MakeFixedFont(10, false, wxString())) {}

C_GridTable::~C_GridTable() = default;

bool C_GridTable::IsEmptyCell(int, int)
{
    return false;
}

wxString C_GridTable::GetValue(int row, int col)
{
    return wxString::Format("(%d, %d)", row, col);
}

void C_GridTable::SetValue(int, int, const wxString&) {}

bool C_GridTable::IsMarked(int)
{
    return false;
}

void C_GridTable::SetCellFont(const wxFont& font)
{
    m_cellFont = font;
}

const wxFont& C_GridTable::GetCellFont() const
{
    return m_cellFont;
}

bool C_GridTable::Notify(int message, int first, int second)
{
    // A table that has not yet been set on a grid has no view, so every notice then reports false
    // and sends nothing.
    wxGrid* view = GetView();
    if (view == nullptr)
        return false;
    wxGridTableMessage msg(this, message, first, second);
    // The grid's answer is returned unchanged to the caller of each Notify* method.
    return view->ProcessTableMessage(msg);
}

bool C_GridTable::NotifyRowsInserted(int position, int n)
{
    return Notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, position, n);
}

bool C_GridTable::NotifyRowsAppended(int n)
{
    // For an append, wxWidgets reads the count from the first argument; -1 only fills the unused
    // second one.
    return Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, n, -1);
}

bool C_GridTable::NotifyRowsDeleted(int position, int n)
{
    return Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, position, n);
}

bool C_GridTable::NotifyAllRowsDeleted()
{
    wxGrid* view = GetView();
    if (view == nullptr)
        return false;
    // The grid's own count: after the table has changed, only that many rows can be taken away.
    int shown = view->GetNumberRows();
    // A grid that shows no rows needs no deletion, so this counts as success and nothing is sent.
    if (shown < 1)
        return true;
    // For example, if the grid shows 12 rows and the table now holds none, this deletes rows 0 to
    // 11 so that the grid and the table agree again.
    return Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shown);
}

// ---------------------------------------------------------------------------------------------
// C_CallbackGrid

C_CallbackGrid::C_CallbackGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS, "panel"),
      userData(nullptr),
      labelLeftClick(nullptr),
      cellRightClick(nullptr),
      cellLeftDClick(nullptr),
      cellLeftClick(nullptr),
      selectCell(nullptr),
      m_showCursorHighlight(false),
      m_selectRowOnSelect(true)
{
    // These calls set up the read-only look: no lines, no editing, no resizing by dragging, fixed
    // label sizes and white cells.
    EnableGridLines(false);
    EnableEditing(false);
    EnableDragColSize(false);
    EnableDragRowSize(false);
    SetRowLabelSize(50);
    SetColLabelSize(20);
    SetDefaultCellBackgroundColour(*wxWHITE);
}

C_CallbackGrid::~C_CallbackGrid() = default;

void C_CallbackGrid::SetShowCursorHighlight(bool show)
{
    m_showCursorHighlight = show;
}

void C_CallbackGrid::SetSelectRowOnSelect(bool select)
{
    m_selectRowOnSelect = select;
}

void C_CallbackGrid::RefreshAll()
{
    // Passing true erases the background first. Only the cell window is repainted; the label
    // windows are not.
    GetGridWindow()->Refresh(true);
}

void C_CallbackGrid::RefreshRegion(int, int, int)
{
    RefreshAll();
}

void C_CallbackGrid::DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr)
{
    // With the flag off, the cursor frame is never drawn, even though the grid's cursor still
    // moves between cells.
    if (m_showCursorHighlight)
        wxGrid::DrawCellHighlight(dc, attr);
}

void C_CallbackGrid::OnSize(wxSizeEvent& event)
{
    // Recomputes the scroll ranges for the new client size; Skip then lets wxGrid's own size
    // handling run as well.
    AdjustScrollbars();
    event.Skip();
}

// Calls the callback when set and lets the grid go on with its own handling.
static void Forward(GridEventCallback callback, void* userData, wxGridEvent& event)
{
    if (callback != nullptr)
        callback(userData, event);
    // Skip is called whether or not a callback is set, so wxGrid's default handling always runs
    // after the callback.
    event.Skip();
}

void C_CallbackGrid::OnLabelLeftClick(wxGridEvent& event)
{
    Forward(labelLeftClick, userData, event);
}

void C_CallbackGrid::OnCellRightClick(wxGridEvent& event)
{
    Forward(cellRightClick, userData, event);
}

void C_CallbackGrid::OnCellLeftDClick(wxGridEvent& event)
{
    Forward(cellLeftDClick, userData, event);
}

void C_CallbackGrid::OnCellLeftClick(wxGridEvent& event)
{
    Forward(cellLeftClick, userData, event);
}

void C_CallbackGrid::OnSelectCell(wxGridEvent& event)
{
    // The callback runs before the row is selected, so during the callback the previous selection
    // is still in place.
    Forward(selectCell, userData, event);
    // Passing false replaces the current selection rather than adding to it, so only the new row
    // stays selected.
    if (m_selectRowOnSelect)
        SelectRow(event.GetRow(), false);
}
