/*
 * Holds the colour console's rows and draws them. Each row is a LogRow with its own copies of the
 * text and colours, kept by C_LogTable in a pointer array whose entry count m_rowCount mirrors.
 * Appending past m_maxRows first deletes the oldest rows. A line handed to C_LogGrid::OutputLine
 * goes through AppendLine: AppendRows adds an empty entry and tells the view, then SetRowText
 * gives that entry a record. C_MarkupRenderer paints each cell from its record and refits the row
 * height at the first draw after SetFont raised m_fontChanged.
 */
#include "widgets/log_grid.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "core/text.h"
#include "core/wx_text.h"
#include "widgets/gui_util.h"
#include "widgets/markup.h"

// The console's coloured time prefix: black background, bright green numbers, white colons, then the
// rest of the line on the background it had before.
static const char CONSOLE_TIME_FORMAT[] = "$B$i%02d$<$w:$<$i%02d$<$w:$<$i%02d$< $[";
// CONSOLE_LINE_BUFFER sizes the sink's line buffer, ROW_GROW_STEP is the row array's grow step,
// TEXT_DX and TEXT_DY are the text offsets inside a cell, and ROW_PADDING pixels are added to the
// measured line height.
enum { CONSOLE_LINE_BUFFER = 1024, ROW_GROW_STEP = 10, TEXT_DX = 2, TEXT_DY = 2, ROW_PADDING = 4 };
// Measured to fit the row height: Chinese and Latin letters, so both ascent and descent count.
static const char ROW_HEIGHT_SAMPLE[] = "這是ABC";

// ---------------------------------------------------------------------------------------------------
// Rows

LogRow* LogRow_New(const char* text, const wxColour& background, const wxColour& textColour)
{
    if (text == nullptr)
        return nullptr;
    // Starting with null members lets LogRow_Free run on a row that is only partly built.
    LogRow* row = new (std::nothrow) LogRow{ nullptr, nullptr, nullptr };
    if (row == nullptr)
        return nullptr;
    row->text = Str_Dup(text);
    row->background = new (std::nothrow) wxColour(background);
    row->textColour = new (std::nothrow) wxColour(textColour);
    // Any failed allocation undoes the others, so a caller never gets a row with a null member.
    if (row->text == nullptr || row->background == nullptr || row->textColour == nullptr) {
        LogRow_Free(row);
        delete row;
        return nullptr;
    }
    return row;
}

void LogRow_Free(LogRow* row)
{
    if (row == nullptr)
        return;
    // Nulling the members after freeing makes a second call harmless, since free and delete do
    // nothing on null.
    free(row->text);
    delete row->background;
    delete row->textColour;
    row->text = nullptr;
    row->background = nullptr;
    row->textColour = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Line store

C_LineStore::C_LineStore(int maxLines, int growStep) : lines(maxLines, growStep, true)
{
}

C_LineStore::~C_LineStore() = default;

int C_LineStore::GetLineCount() const
{
    return lines.Count();
}

int C_LineStore::GetMaxLines() const
{
    return lines.GetMaxCount();
}

int C_LineStore::GetGrowStep() const
{
    return lines.GetGrowStep();
}

const char* C_LineStore::GetLine(int index) const
{
    return static_cast<const char*>(lines.Get(index));
}

// ---------------------------------------------------------------------------------------------------
// Table

C_LogTable::C_LogTable()
    : m_defaultBackground(*wxBLACK), m_defaultTextColour(*wxWHITE), m_fontChanged(false),
      m_maxRows(DEFAULT_MAX_ROWS), m_rowCount(0)
{
    // The -1 maximum leaves the array uncapped; the row limit is kept by m_maxRows in AppendRows
    // instead.
    PtrArray_Init(&m_rows, -1, ROW_GROW_STEP);
    // Going through SetFont raises m_fontChanged, so the first draw fits the row height to this
    // font.
    SetFont(Gui_MakeFixedFont(FONT_POINTS, false, wxEmptyString));
}

C_LogTable::~C_LogTable()
{
    PtrArray_DestroyWith(&m_rows, FreeRow);
}

// Shared by the array's destroy, DeleteRows and SetRowText; a null entry passes through
// LogRow_Free and delete without effect.
void C_LogTable::FreeRow(void* row)
{
    LogRow* record = static_cast<LogRow*>(row);
    LogRow_Free(record);
    delete record;
}

int C_LogTable::GetNumberRows()
{
    return PtrArray_Count(&m_rows);
}

int C_LogTable::GetNumberCols()
{
    return 1;
}

wxString C_LogTable::GetValue(int row, int)
{
    LogRow* record = GetRow(row);
    return record != nullptr ? Text_ToWx(record->text) : wxString();
}

bool C_LogTable::InsertRows(size_t pos, size_t numRows)
{
    Console_PrintfTimestamped("**** NOT IMPLEMENT: InsertRows(%d, %d)\n", static_cast<int>(pos),
                              static_cast<int>(numRows));
    return false;
}

bool C_LogTable::AppendRows(size_t numRows)
{
    // Keeps m_rowCount + n from overflowing int; a too-large request is refused before anything
    // changes.
    if (numRows > static_cast<size_t>(INT_MAX - m_rowCount))
        return false;
    int n = static_cast<int>(numRows);
    // The view takes the deletion and the appending as one change: on its own, the deletion shrinks the
    // grid under its scroll position, and the grid then repaints at once, once for every line.
    wxGrid* view = GetView();
    if (view != nullptr)
        view->BeginBatch();
    // Trims first so the new rows fit: with a limit of 1000, 1000 rows and n = 1, one row is
    // deleted at index 0 before the add.
    if (m_rowCount + n > m_maxRows)
        DeleteRows(0, static_cast<size_t>(m_rowCount + n - m_maxRows));
    int added = 0;
    // Entries start null and get their record later from SetRowText; the count is refreshed after
    // each add, and the first failed add ends the loop.
    while (added < n && PtrArray_Add(&m_rows, nullptr) == PTRARRAY_OK) {
        m_rowCount = PtrArray_Count(&m_rows);
        added++;
    }
    if (added > 0)
        NotifyRowsAppended(added);
    if (view != nullptr)
        view->EndBatch();
    return added == n;
}

bool C_LogTable::DeleteRows(size_t pos, size_t numRows)
{
    // pos is checked against INT_MAX before the cast, so a large size_t cannot wrap into a valid
    // index.
    if (pos > static_cast<size_t>(INT_MAX) || !IsValidRow(static_cast<int>(pos)))
        return false;
    int at = static_cast<int>(pos);
    size_t removed = 0;
    // Removes again and again at the same index because later rows shift down; with 5 rows,
    // DeleteRows(3, 5) removes rows 3 and 4 and answers false.
    while (removed < numRows && IsValidRow(at)) {
        void* record = PtrArray_Get(&m_rows, at);
        if (PtrArray_RemoveAt(&m_rows, at) != PTRARRAY_OK)
            break;
        FreeRow(record);
        m_rowCount = PtrArray_Count(&m_rows);
        removed++;
    }
    if (removed > 0)
        NotifyRowsDeleted(at, static_cast<int>(removed));
    return removed == numRows;
}

bool C_LogTable::IsValidRow(int row) const
{
    return row >= 0 && row < m_rowCount;
}

bool C_LogTable::DeleteAllRows()
{
    // On an empty table row 0 is invalid, so this answers false without doing anything.
    return DeleteRows(0, static_cast<size_t>(m_rowCount));
}

LogRow* C_LogTable::GetRow(int row) const
{
    return IsValidRow(row) ? static_cast<LogRow*>(PtrArray_Get(&m_rows, row)) : nullptr;
}

bool C_LogTable::SetRowText(int row, const char* text)
{
    if (!IsValidRow(row))
        return false;
    // The old record is freed first; storing the new pointer even when it is null keeps the entry
    // from pointing at freed memory.
    FreeRow(PtrArray_Get(&m_rows, row));
    LogRow* record = LogRow_New(text, m_defaultBackground, m_defaultTextColour);
    PtrArray_Set(&m_rows, row, record);
    return record != nullptr;
}

bool C_LogTable::AppendLine(const char* text)
{
    bool appended = AppendRows(1);
    // The row is announced to the view before it has a record; if SetRowText fails, the row still
    // counts as appended and the renderer paints it black.
    if (appended)
        SetRowText(GetNumberRows() - 1, text);
    return appended;
}

int C_LogTable::AppendLines(int n, const char* text)
{
    int done = 0;
    for (int i = 0; i < n; i++) {
        if (AppendLine(text))
            done++;
    }
    return done;
}

void C_LogTable::SetMaxRows(int limit)
{
    if (limit < 1)
        return;
    // With 1500 rows and a limit of 1000, the 500 oldest rows are deleted before the new limit is
    // stored.
    if (m_rowCount > limit)
        DeleteRows(0, static_cast<size_t>(m_rowCount - limit));
    m_maxRows = limit;
}

bool C_LogTable::LoadLines(const C_LineStore& store)
{
    // Frees every record and tells the view before the array is set up again with room for the
    // store's lines.
    DeleteAllRows();
    int lines = store.GetLineCount();
    // The array itself stays unlimited: the row limit bounds it, and a capped array would refuse new
    // lines for good once a larger row limit was set.
    int growStep = store.GetGrowStep() > 0 ? store.GetGrowStep() : ROW_GROW_STEP;
    if (PtrArray_InitReserve(&m_rows, -1, growStep, lines, false) != PTRARRAY_OK) {
        PtrArray_Clear(&m_rows, false);
        m_rowCount = 0;
        return false;
    }
    // Rows beyond this limit are not trimmed here; the next AppendRows drops them.
    m_maxRows = store.GetMaxLines() < 1 ? DEFAULT_MAX_ROWS : store.GetMaxLines();
    int made = 0;
    // A line that cannot be copied, a null one included, ends the loop and leaves the remaining
    // lines unloaded.
    while (made < lines) {
        LogRow* record = LogRow_New(store.GetLine(made), m_defaultBackground, m_defaultTextColour);
        if (record == nullptr)
            break;
        PtrArray_Set(&m_rows, made, record);
        made++;
    }
    // Entries past a failed row are dropped, so that every row counted is a row made.
    while (PtrArray_Count(&m_rows) > made)
        PtrArray_RemoveAt(&m_rows, PtrArray_Count(&m_rows) - 1);
    m_rowCount = made;
    if (made > 0)
        NotifyRowsAppended(made);
    return true;
}

wxColour C_LogTable::GetRowBackground(int row) const
{
    LogRow* record = GetRow(row);
    return record != nullptr ? *record->background : *wxBLACK;
}

wxColour C_LogTable::GetRowTextColour(int row) const
{
    LogRow* record = GetRow(row);
    return record != nullptr ? *record->textColour : *wxWHITE;
}

void C_LogTable::SetRowBackground(int row, const wxColour& colour)
{
    LogRow* record = GetRow(row);
    if (record != nullptr)
        *record->background = colour;
}

void C_LogTable::SetRowTextColour(int row, const wxColour& colour)
{
    LogRow* record = GetRow(row);
    if (record != nullptr)
        *record->textColour = colour;
}

void C_LogTable::SetFont(const wxFont& font)
{
    SetCellFont(font);
    m_fontChanged = true;
}

// ---------------------------------------------------------------------------------------------------
// Renderer

C_MarkupRenderer::C_MarkupRenderer(C_LogTable* table) : m_table(table)
{
}

C_MarkupRenderer::~C_MarkupRenderer() = default;

void C_MarkupRenderer::Draw(wxGrid& grid, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int row, int,
                            bool)
{
    const wxFont& font = m_table->GetCellFont();
    dc.SetFont(font);
    if (m_table->m_fontChanged) {
        // The flag goes down before the grid is resized: the repaint that the new height brings finds it
        // down and leaves the height alone.
        m_table->m_fontChanged = false;
        wxCoord width = 0, height = 0, descent = 0, leading = 0;
        // The sample's extent gives the height, descent and leading in the table's font.
        dc.GetTextExtent(Text_ToWx(ROW_HEIGHT_SAMPLE), &width, &height, &descent, &leading, &font);
        // Height 13, descent 3 and leading 0 give 13 + 3 + 0 + 4 = 20 pixels; the true argument
        // resizes the existing rows as well.
        grid.SetDefaultRowSize(height + descent + leading + ROW_PADDING, true);
        grid.Refresh();
    }
    LogRow* record = m_table->GetRow(row);
    if (record == nullptr) {
        // A row without a record is filled solid black, brush and one-pixel pen alike, so no older
        // content shows through.
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.DrawRectangle(rect);
        return;
    }
    // The record's own colours are passed, and the text starts TEXT_DX and TEXT_DY pixels inside
    // the cell.
    Markup_DrawText(dc, rect, *record->background, *record->textColour, record->text, nullptr, TEXT_DX, TEXT_DY,
                    -1, -1);
}

wxSize C_MarkupRenderer::GetBestSize(wxGrid&, wxGridCellAttr& attr, wxDC& dc, int row, int col)
{
    dc.SetFont(attr.GetFont());
    // wxTOKEN_STRTOK skips empty pieces, so repeated line ends add nothing and an empty value
    // yields no piece, hence 0 x 0.
    wxStringTokenizer pieces(m_table->GetValue(row, col), "\n", wxTOKEN_STRTOK);
    wxCoord widest = 0, lastHeight = 0;
    while (pieces.HasMoreTokens()) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(pieces.GetNextToken(), &width, &height);
        if (width > widest)
            widest = width;
        lastHeight = height;
    }
    return wxSize(widest, lastHeight);
}

wxGridCellRenderer* C_MarkupRenderer::Clone() const
{
    return new C_MarkupRenderer(m_table);
}

// ---------------------------------------------------------------------------------------------------
// Grid

C_LogGrid::C_LogGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : C_CallbackGrid(parent, id, pos, size), m_autoScroll(true), m_logTable(nullptr), m_renderer(nullptr)
{
    // The sink gets the console's coloured time format and a line buffer of CONSOLE_LINE_BUFFER
    // bytes.
    SetTimeFormat(CONSOLE_TIME_FORMAT);
    AllocBuffer(CONSOLE_LINE_BUFFER);
    SetKeepNewline(false);

    // The base has made the grid read-only, without grid lines or drag-resizing, and routes the size
    // event to OnSize through its event table.
    SetRowLabelSize(0);
    SetColLabelSize(0);
    SetDefaultCellBackgroundColour(*wxBLACK);
    // The newest line carries the cursor frame; a row is never selected.
    SetShowCursorHighlight(true);
    SetSelectRowOnSelect(false);

    // Passing true hands the table to the grid, which deletes it, so the destructor has nothing to
    // free.
    m_logTable = new C_LogTable();
    SetTable(m_logTable, true, wxGridSelectCells);
    // Every cell is of the table's one type, so the renderer registered for it draws them all.
    m_renderer = new C_MarkupRenderer(m_logTable);
    RegisterDataType(wxGRID_VALUE_STRING, m_renderer, nullptr);
}

C_LogGrid::~C_LogGrid() = default;

void C_LogGrid::OutputLine(const char* text)
{
    // Scrolls only when the row was added and auto-scroll is on.
    if (m_logTable->AppendLine(text) && m_autoScroll)
        ShowRow(GetRowCount() - 1);
}

int C_LogGrid::GetRowCount()
{
    return m_logTable->GetNumberRows();
}

void C_LogGrid::ShowRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    SetGridCursor(row, 0);
    MakeCellVisible(row, 0);
}

void C_LogGrid::ShowLastRow()
{
    ShowRow(GetRowCount() - 1);
}

bool C_LogGrid::LoadLines(const C_LineStore& store)
{
    // The batch holds back repaints while the table is rebuilt, and the last row is shown
    // afterwards even when loading failed; on an empty table ShowRow does nothing.
    BeginBatch();
    bool loaded = m_logTable->LoadLines(store);
    EndBatch();
    ShowLastRow();
    return loaded;
}

// The name padded with blanks to `columns` places, a character outside ASCII taking two places as it
// does in the console's fixed font.
static std::string PadName(const char* name, int columns)
{
    std::string out(name);
    int width = 0;
    // UTF-8 lead bytes count two places and continuation bytes none: two three-byte Chinese
    // characters and 2 ASCII letters make a width of 6, so 2 blanks pad the name to 8.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; p++) {
        if (*p < 0x80)
            width++;
        else if (*p >= 0xC0)
            width += 2;
    }
    if (width < columns)
        out.append(static_cast<size_t>(columns - width), ' ');
    return out;
}

void C_LogGrid::PrintColorLegend()
{
    static const char SAMPLE[] = "SeeingIsBelieving!";
    static const char* const COMMAND_LINES[] = {
        "\n===== $y命令總表$<\n",
        "$$+ 使字變$y$+粗體$-$<，$$$y- 還原\n",
        "$$_ 使字加$y$_底線$|$<，$$$y| 還原\n",
        "$$/ 使字變$y$/斜體$-$<，$$$y\\ 還原\n",
        "$$[ $Y$r ABC $U$i ABC $$[ $[ABC $B$w將$y底色$<還原為$i前一設定值$<\n",
        "$$< $Y$r ABC $U$i ABC $$< $<ABC $B$w將$y字色$<還原為$i前一設定值$<\n",
        "$$] $Y$r ABC $U$i ABC $$] $]ABC $B$w將$y底色$<設為$i該列顯示時的預設底色$<\n",
        "$$> $Y$r ABC $U$i ABC $$> $>ABC $B$w使$y字色$<設為$i該列顯示時的預設字色$<\n",
    };
    const int sampleLength = static_cast<int>(strlen(SAMPLE));

    // The batch makes the many lines repaint once; ShowLastRow at the end lands on the legend's
    // last line.
    BeginBatch();
    WriteTimestamped("===== $y顏色總表$<\n");
    for (int i = 0; i < g_markupColorCount; i++) {
        const MarkupColorRow& colour = g_markupColors[i];
        std::string name = PadName(colour.name, 8);
        char head[256];
        // The head shows the colour's number, its upper and lower code letters and the padded name
        // with samples of the colour; snprintf cuts anything beyond 255 bytes.
        snprintf(head, sizeof head, "$i%2d$< $$$y%c$< %s $%c    $[  $$$y%c$< $%c%s$<  $%c    $[ $%c", i + 1,
                 colour.upper, name.c_str(), colour.upper, colour.lower, colour.lower, name.c_str(), colour.upper,
                 colour.upper);
        std::string line(head);
        // Then comes the sample text, each letter in the next colour's lower code, so every line
        // shows all the colours.
        for (int k = 0; k < g_markupColorCount; k++) {
            line += '$';
            line += g_markupColors[k].lower;
            if (k < sampleLength)
                line += SAMPLE[k];
        }
        line += "$[ $";
        line += colour.upper;
        line += "    $[\n";
        OutputLine(line.c_str());
    }
    for (const char* text : COMMAND_LINES)
        OutputLine(text);
    EndBatch();
    ShowLastRow();
}

void C_LogGrid::OnSize(wxSizeEvent& event)
{
    // A new width of 800 with a 15-pixel scroll bar metric gives column 0 a width of 785.
    int width = event.GetSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    if (width < 0)
        width = 0;
    if (GetNumberCols() > 0)
        SetColSize(0, width);
    // The grid's own size handler is not reached, and the column alone moves nothing when only the
    // height changed: the grid's windows are fitted to the new size here.
    CalcWindowSizes();
}

// ---------------------------------------------------------------------------------------------------
// Limited grid

C_LimitedLogGrid::C_LimitedLogGrid(wxWindow* parent, int maxRows) : C_LogGrid(parent, wxID_ANY)
{
    // Calls this class's SetMaxRows, which trims the table; a limit below 1 leaves the default of
    // 1000.
    SetMaxRows(maxRows);
}

C_LimitedLogGrid::~C_LimitedLogGrid() = default;

void C_LimitedLogGrid::SetMaxRows(int limit)
{
    m_logTable->SetMaxRows(limit);
}
