#include "widgets/tftp_log_grid.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "core/wx_text.h"

// Column widths in pixels, in column order.
static const int k_columnWidths[TFTPLOG_COLUMNS] = { 50, 60, 80, 80, 120, 120, 120, 80, 200 };

static const wxColour k_entryBackground(223, 234, 249); // light blue behind every row with an entry

// ---------------------------------------------------------------------------------------------
// Column titles

wxString g_tftpLogColumnTitles[TFTPLOG_COLUMNS];

void InitTftpLogColumnTitles()
{
    static const char* const titles[TFTPLOG_COLUMNS] = { "PID", "Event", "Date", "Time", "IP",
                                                         "FileName", "Size", "Result", "Message" };
    for (int c = 0; c < TFTPLOG_COLUMNS; c++)
        g_tftpLogColumnTitles[c] = wxASCII_STR(titles[c]);
}

namespace {
// Defined after the titles, so it runs after they are constructed.
struct ColumnTitlesInit {
    ColumnTitlesInit() { InitTftpLogColumnTitles(); }
} s_columnTitlesInit;
} // namespace

const std::string& TftpLog_EntryField(const C_TftpLogEntry& entry, int column)
{
    static const std::string none;
    switch (column) {
    case 0: return entry.PID;
    case 1: return entry.Event;
    case 2: return entry.Date;
    case 3: return entry.Time;
    case 4: return entry.IP;
    case 5: return entry.FileName;
    case 6: return entry.Size;
    case 7: return entry.Result;
    case 8: return entry.Message;
    default: return none;
    }
}

// ---------------------------------------------------------------------------------------------
// Table

C_TftpLogTable::C_TftpLogTable() {}

C_TftpLogTable::~C_TftpLogTable() {}

void C_TftpLogTable::SetLogData(C_TftpLogData* data)
{
    m_data.reset(data);
}

C_TftpLogEntry* C_TftpLogTable::GetEntry(int row) const
{
    return m_data ? m_data->entries.GetEntry(row) : nullptr;
}

int C_TftpLogTable::GetNumberRows()
{
    return m_data ? m_data->entries.Count() : 0;
}

int C_TftpLogTable::GetNumberCols()
{
    return TFTPLOG_COLUMNS;
}

wxString C_TftpLogTable::GetColLabelValue(int col)
{
    return col >= 0 && col < TFTPLOG_COLUMNS ? g_tftpLogColumnTitles[col] : wxString();
}

bool C_TftpLogTable::IsMarked(int index)
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Renderer

C_TftpLogRenderer::C_TftpLogRenderer(C_TftpLogTable* table)
    : m_table(table), m_textFont(wxFontInfo(8).Family(wxFONTFAMILY_DEFAULT))
{
}

C_TftpLogRenderer::~C_TftpLogRenderer() {}

static bool IsOneOf(const std::string& text, const char* a, const char* b)
{
    return text == a || text == b;
}

// The text colour of an entry's row: red for a failure, a size of "-1" or an upper-case WARN; blue
// for a READ or WRITE still without result; black for the rest.
static wxColour TextColourOf(const C_TftpLogEntry& entry)
{
    if (IsOneOf(entry.Result, "ERROR", "error") || IsOneOf(entry.Result, "FAIL", "fail") ||
        entry.Size == "-1" || entry.Event == "WARN")
        return *wxRED;
    if (entry.Result.empty() && (IsOneOf(entry.Event, "READ", "read") || IsOneOf(entry.Event, "WRITE", "write")))
        return *wxBLUE;
    return *wxBLACK;
}

void C_TftpLogRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                             bool isSelected)
{
    if (m_table == nullptr)
        return;
    dc.SetFont(m_table->GetCellFont());
    const C_TftpLogEntry* entry = m_table->GetEntry(row);
    if (entry == nullptr) {
        // A row the grid still shows after its entry went: white and empty.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(*wxWHITE, 1));
        dc.DrawRectangle(rect);
        return;
    }
    const wxColour text = TextColourOf(*entry);
    // Filled without an outline, so that the fill covers the cell to its last pixel and no further.
    dc.SetBrush(wxBrush(k_entryBackground, wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(text, 1));
    dc.SetFont(m_textFont);

    // Fields are the daemon's text, much of it chosen by its clients: drawn as plain text, never as
    // markup, and kept inside the cell. A glyph is at least one pixel wide, so no more characters than
    // the cell has pixels can show.
    const wxString field = Text_ToWx(TftpLog_EntryField(*entry, col));
    size_t room = rect.width > 0 ? static_cast<size_t>(rect.width) : 0;
    {
        wxDCClipper clip(dc, rect);
        dc.SetTextForeground(text);
        dc.DrawText(field.length() > room ? field.Left(room) : field, rect.x + 2, rect.y + 2);
    }

    if (isSelected) {
        dc.SetBrush(wxBrush(k_entryBackground, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(text, 1));
        dc.SetLogicalFunction(wxINVERT);
        dc.DrawRectangle(rect);
        dc.SetLogicalFunction(wxCOPY);
    }
}

wxSize C_TftpLogRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col)
{
    return wxSize(60, 50);
}

wxGridCellRenderer* C_TftpLogRenderer::Clone() const
{
    return new C_TftpLogRenderer(m_table);
}

// ---------------------------------------------------------------------------------------------
// Grid

// No entries of its own: every event goes to the callback grid's table, whose handlers reach the
// overrides below through their virtual slots.
wxBEGIN_EVENT_TABLE(C_TftpLogGrid, C_CallbackGrid)
wxEND_EVENT_TABLE()

C_TftpLogGrid::C_TftpLogGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : C_CallbackGrid(parent, id, pos, size), m_table(nullptr), m_renderer(nullptr)
{
}

C_TftpLogGrid::~C_TftpLogGrid() {}

bool C_TftpLogGrid::Setup(const std::string& directory)
{
    if (m_table != nullptr)
        return false;
    C_TftpLogTable* table = new C_TftpLogTable();
    table->SetLogData(new C_TftpLogData(directory));
    // Today's log; a missing file is reported by the window through the missing flag.
    table->GetLogData()->Load();
    SetTable(table, true, wxGridSelectCells);
    m_table = table;

    m_renderer = new C_TftpLogRenderer(table);
    SetFont(table->GetCellFont());
    RegisterDataType(wxGRID_VALUE_STRING, m_renderer, nullptr);

    for (int c = 0; c < TFTPLOG_COLUMNS; c++)
        SetColSize(c, k_columnWidths[c]);
    EnableDragColSize(true);
    SetSelectionMode(wxGridSelectRows);
    AdjustScrollbars();
    return true;
}

void C_TftpLogGrid::OnLabelLeftClick(wxGridEvent& event) {}

void C_TftpLogGrid::OnCellLeftDClick(wxGridEvent& event) {}
