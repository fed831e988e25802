// The transfer grid of the transfer-log window: one row per transfer entry of the loaded day, nine
// columns, each row coloured by the state of its transfer. The table answers the row count from the
// log data and one renderer draws every cell from the entries as plain text. The grid stays virtual:
// rows are table rows, never windows. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/string.h>

#include "config/tftp_log.h"
#include "widgets/grid_kit.h"

enum { TFTPLOG_COLUMNS = 9 };

// The column titles in column order: "PID", "Event", "Date", "Time", "IP", "FileName", "Size",
// "Result", "Message"; column c shows field c of an entry. Filled before main.
extern wxString g_tftpLogColumnTitles[TFTPLOG_COLUMNS];
// Fills the titles (run once before main; running it again changes nothing).
void InitTftpLogColumnTitles();

// The field of an entry that a column shows, as the log's bytes; the empty string for a column outside
// 0..8. The renderer turns it into the toolkit's text (Text_ToWx) when it draws the cell.
const std::string& TftpLog_EntryField(const C_TftpLogEntry& entry, int column);

// The grid's table: as many rows as the log data has entries, nine columns with their titles. The
// cell texts stay the base table's; the renderer reads the entries directly.
class C_TftpLogTable : public C_GridTable {
public:
    C_TftpLogTable();
    ~C_TftpLogTable() override;

    // Gives the table its log data, which it owns from then on (a previous one is deleted).
    void SetLogData(C_TftpLogData* data);
    C_TftpLogData* GetLogData() const { return m_data.get(); } // null until set

    // The entry a row shows; null without log data or for a row beyond the entries.
    C_TftpLogEntry* GetEntry(int row) const;

    int GetNumberRows() override; // the entries of the log data (0 without)
    int GetNumberCols() override; // 9
    wxString GetColLabelValue(int col) override;
    bool IsMarked(int index) override; // false

private:
    std::unique_ptr<C_TftpLogData> m_data; // the window's log data
};

// Draws every cell of the transfer grid: light blue with the text in red (a failed transfer, a size
// of "-1", a WARN), blue (a READ or WRITE still without result) or black; a row without entry white
// and empty; a selected cell inverted.
class C_TftpLogRenderer : public wxGridCellRenderer {
public:
    explicit C_TftpLogRenderer(C_TftpLogTable* table); // the table is not owned
    ~C_TftpLogRenderer() override;

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override; // 60 x 50
    wxGridCellRenderer* Clone() const override; // a new renderer on the same table

private:
    C_TftpLogTable* m_table; // the table it draws from
    wxFont m_textFont;       // the 8-point font of the cell texts
};

// The transfer grid: a read-only callback grid whose label clicks select nothing and whose double
// clicks do nothing; a click selects the whole row. It has no table until Setup.
class C_TftpLogGrid : public C_CallbackGrid {
public:
    C_TftpLogGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~C_TftpLogGrid() override;

    // The one set-up: a table with new log data for the directory, today's log loaded, the renderer
    // for every cell, the column widths (the user may drag them; rows keep their height) and whole-row
    // selection. False, with nothing changed, when the grid has its table already.
    bool Setup(const std::string& directory);

    C_TftpLogTable* GetLogTable() const { return m_table; }        // null until Setup
    C_TftpLogRenderer* GetLogRenderer() const { return m_renderer; } // null until Setup
    C_TftpLogData* GetLogData() const { return m_table != nullptr ? m_table->GetLogData() : nullptr; }

    // Swallowed: a label click selects nothing, a double click does nothing.
    void OnLabelLeftClick(wxGridEvent& event) override;
    void OnCellLeftDClick(wxGridEvent& event) override;

private:
    C_TftpLogTable* m_table;       // owned by the grid once set
    C_TftpLogRenderer* m_renderer; // held by the grid's data-type registry

    wxDECLARE_EVENT_TABLE();
};
