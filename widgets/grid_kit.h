// Grid kit: the program's grid-table base (a cell font, default cell texts and the row notices a table
// sends its grid) and a read-only grid that routes its size and mouse events through virtual handlers
// and optional callbacks and selects a whole row when a cell is selected. The colour console's and the
// transfer-log viewer's tables and grids derive from them.
#pragma once

#include <wx/font.h>
#include <wx/grid.h>

// A grid table whose derived class supplies the row and column counts. Every cell shows its
// coordinates and takes no value unless the derived class says otherwise.
class C_GridTable : public wxGridTableBase {
public:
    C_GridTable(); // cell font: the 10-point fixed-pitch font, not bold
    ~C_GridTable() override;

    bool IsEmptyCell(int row, int col) override;                     // false
    wxString GetValue(int row, int col) override;                    // "(row, col)"
    void SetValue(int row, int col, const wxString& value) override; // ignored
    virtual bool IsMarked(int index);                                // false

    void SetCellFont(const wxFont& font);
    const wxFont& GetCellFont() const;

    // Row notices to the grid showing the table, each answering the grid's result. False when the
    // table is not attached to a grid.
    bool NotifyRowsInserted(int position, int n);
    bool NotifyRowsAppended(int n);
    bool NotifyRowsDeleted(int position, int n);
    // Deletes every row the grid shows (its own count, which may differ from the table's); true with
    // nothing sent when it shows none.
    bool NotifyAllRowsDeleted();

private:
    bool Notify(int message, int first, int second);

    wxFont m_cellFont; // the font the table's cells are drawn in
};

// A callback of C_CallbackGrid: the grid's user data and the event.
typedef void (*GridEventCallback)(void* userData, wxGridEvent& event);

// A read-only grid without grid lines or drag-resizing, row labels 50 pixels wide, column labels 20
// high, white cells and no cursor frame. Its handlers are virtual: a derived class that overrides one
// receives that event instead, and one that does not pass the event on stops the grid's own handling.
// The base handlers call their callback, when set, with the user data and pass the event on.
class C_CallbackGrid : public wxGrid {
public:
    C_CallbackGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~C_CallbackGrid() override;

    void SetShowCursorHighlight(bool show);
    void SetSelectRowOnSelect(bool select);
    // Repaints the whole cell area; RefreshRegion ignores its arguments and does the same.
    void RefreshAll();
    void RefreshRegion(int a, int b, int c);

    // Draws the grid's cursor frame only while the cursor highlight is on.
    void DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr) override;

    virtual void OnSize(wxSizeEvent& event);
    virtual void OnLabelLeftClick(wxGridEvent& event);
    virtual void OnCellRightClick(wxGridEvent& event);
    virtual void OnCellLeftDClick(wxGridEvent& event);
    virtual void OnCellLeftClick(wxGridEvent& event);
    // Also selects the event's whole row while select-row-on-select is on.
    virtual void OnSelectCell(wxGridEvent& event);

    // Written by the owner or a derived class; null until then.
    void* userData;                    // handed to every callback
    GridEventCallback labelLeftClick;
    GridEventCallback cellRightClick;
    GridEventCallback cellLeftDClick;
    GridEventCallback cellLeftClick;
    GridEventCallback selectCell;

protected:
    bool m_showCursorHighlight; // false: the cursor frame is not drawn
    bool m_selectRowOnSelect;   // true: selecting a cell selects its row

private:
    wxDECLARE_EVENT_TABLE();
};
