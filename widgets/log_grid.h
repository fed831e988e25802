// The colour console: a read-only one-column grid that shows every message as one "$"-coded line per row,
// white on black, newest at the bottom, at most a fixed number of rows (1000 by default). The grid is also
// a line sink, so whoever owns it hands it finished lines through OutputLine. GUI thread only.
#pragma once

#include <cstddef>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/grid.h>

#include "core/line_sink.h"
#include "core/ptr_array.h"
#include "widgets/grid_kit.h"

// One console row. Every member is owned by the row (C heap / new).
struct LogRow {
    char* text;            // the line as it was handed over, "$" codes included
    wxColour* background;  // the row's background
    wxColour* textColour;  // the row's text colour
};

// A new row with copies of the text and both colours; null when the text is null or out of memory (then
// nothing is left allocated). Free it with LogRow_Free and then delete.
LogRow* LogRow_New(const char* text, const wxColour& background, const wxColour& textColour);
// Frees the text and the colours of a row (not the row itself) and nulls them; a null row is ignored.
void LogRow_Free(LogRow* row);

// Any holder of text lines: a pointer list of C-heap strings that the list owns. The console can be
// filled from one in a single step (C_LogTable::LoadLines).
class C_LineStore {
public:
    C_LineStore(int maxLines, int growStep); // maxLines -1 or 0: unlimited
    ~C_LineStore();
    C_LineStore(const C_LineStore&) = delete;
    C_LineStore& operator=(const C_LineStore&) = delete;

    int GetLineCount() const;
    int GetMaxLines() const;             // the list's maximum count
    int GetGrowStep() const;             // the list's grow step
    const char* GetLine(int index) const; // null outside the range

    C_PtrList lines; // the lines (char*, C heap), owned and freed with the store
};

// The console's table: one column, one LogRow per row (null for a row without a record), the oldest rows
// dropped beyond the row limit. Rows are appended and deleted only; inserting is refused. Every cell is
// non-empty and takes no value (the console is read-only), as in the base table; its cell font is the
// console font.
class C_LogTable : public C_GridTable {
public:
    enum { DEFAULT_MAX_ROWS = 1000, FONT_POINTS = 8 };

    C_LogTable();
    ~C_LogTable() override;

    // --- wxGridTableBase ---
    int GetNumberRows() override;
    int GetNumberCols() override;                        // 1
    wxString GetValue(int row, int col) override;        // the row's text; "" for an invalid row or no record
    // Refused: writes "**** NOT IMPLEMENT: InsertRows(pos, n)" to the console, time-stamped, and answers false.
    bool InsertRows(size_t pos, size_t numRows) override;
    // Appends rows without records, dropping the oldest rows first when the limit would be passed. True when
    // all were added; the view hears of the rows that were.
    bool AppendRows(size_t numRows) override;
    // Deletes up to numRows rows from pos. False for an invalid pos, or when fewer rows than asked remained.
    bool DeleteRows(size_t pos, size_t numRows) override;

    // --- rows ---
    bool IsValidRow(int row) const;
    bool DeleteAllRows();
    // Replaces the row's record by one with the text and the default colours; false for an invalid row or
    // when no record could be made (the row then has none).
    bool SetRowText(int row, const char* text);
    bool AppendLine(const char* text);          // the result of appending the row
    int AppendLines(int n, const char* text);   // how many of the n lines were appended
    // A limit below 1 is ignored; otherwise the oldest rows beyond it are dropped at once.
    void SetMaxRows(int limit);
    // Replaces every row by the store's lines; the row limit becomes the store's maximum (1000 when it has
    // none). False, with no rows left, when out of memory before any row was made.
    bool LoadLines(const C_LineStore& store);

    // --- colours and font ---
    wxColour GetRowBackground(int row) const;   // black for an invalid row or no record
    wxColour GetRowTextColour(int row) const;   // white for an invalid row or no record
    void SetRowBackground(int row, const wxColour& colour); // only for a valid row with a record
    void SetRowTextColour(int row, const wxColour& colour);
    // Sets the cell font and raises the font-changed flag, so that the rows are fitted to it at the next
    // draw (SetCellFont alone leaves the row height as it is).
    void SetFont(const wxFont& font);

    LogRow* GetRow(int row) const;              // null for an invalid row or no record

    wxColour m_defaultBackground; // black
    wxColour m_defaultTextColour; // white
    bool m_fontChanged;           // raised by SetFont; the renderer clears it after fitting the row height
    int m_maxRows;                // the row limit
    int m_rowCount;               // always the number of entries of m_rows
    PtrArray m_rows;              // LogRow* per row, null for a row without a record

private:
    static void FreeRow(void* row);
};

// Draws each console cell with the "$" markup, in the table's font; fits the grid's default row height to
// that font at the first draw after the font changed.
class C_MarkupRenderer : public wxGridCellRenderer {
public:
    explicit C_MarkupRenderer(C_LogTable* table); // the table is not owned
    ~C_MarkupRenderer() override;

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    // The widest "\n"-separated piece of the value by the height of the last one, codes measured as text;
    // 0 x 0 for an empty value.
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override; // a new renderer on the same table

    C_LogTable* m_table;
};

// The console view: a callback grid without labels, black cells, the grid's cursor frame drawn and no
// row selected when a cell is. Lines handed to OutputLine become rows; with auto-scroll on the newest
// row gets the grid cursor and is scrolled into view. Writing through the line-sink members puts the
// console's coloured time prefix before a message. The base's callbacks and user data are null until
// the owner sets them.
class C_LogGrid : public C_CallbackGrid, public C_LineSink {
public:
    C_LogGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    ~C_LogGrid() override;

    void OutputLine(const char* text) override;

    int GetRowCount();
    void ShowRow(int row);   // cursor to the row and the row into view; nothing for an invalid row
    void ShowLastRow();
    bool LoadLines(const C_LineStore& store); // the table's LoadLines in one batch, then the last row shown
    // Writes the table of colour codes and of attribute codes, each with samples, to the console.
    void PrintColorLegend();

    // Column 0 takes the new width less the vertical scroll bar (never below 0) and the grid's windows
    // are fitted to the new size; the event stops here.
    void OnSize(wxSizeEvent& event) override;

    bool m_autoScroll;                   // show the newest row after each line; on from construction
    C_LogTable* m_logTable;              // owned by the grid
    C_MarkupRenderer* m_renderer;        // held by the grid's type registry
};

// A console view with a row limit of its own.
class C_LimitedLogGrid : public C_LogGrid {
public:
    C_LimitedLogGrid(wxWindow* parent, int maxRows);
    ~C_LimitedLogGrid() override;

    void SetMaxRows(int limit); // the table's SetMaxRows
};
