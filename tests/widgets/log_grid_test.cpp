// The colour console: the row limit and its notices to the view, the refusals, the rows' colours, the
// renderer's pixels and row height, the size rule, the loader and the colour legend.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "core/text.h"
#include "core/wx_text.h"
#include "support/gui/gui_harness.h"
#include "support/recording_sink.h"
#include "widgets/log_grid.h"

namespace {

class LogGridTest : public GuiTest {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "console", wxDefaultPosition, wxSize(400, 300));
        grid = new C_LogGrid(frame, wxID_ANY);
        grid->SetSize(400, 300);
        table = grid->m_logTable;
    }

    void Lines(int from, int to)
    {
        char line[32];
        for (int i = from; i <= to; i++) {
            snprintf(line, sizeof line, "line %d", i);
            grid->OutputLine(line);
        }
    }

    // Runs the events and then paints what is pending at once, so that no test waits for the display.
    void Settle()
    {
        Gui_ProcessEvents();
        frame->Update();
        grid->GetGridWindow()->Update();
        Gui_ProcessEvents();
    }

    std::string Text(int row) { return Text_FromWx(table->GetValue(row, 0)); }

    wxFrame* frame = nullptr;
    C_LogGrid* grid = nullptr;
    C_LogTable* table = nullptr;
};

TEST_F(LogGridTest, ThousandAndOneLinesKeepTheNewestThousand)
{
    Lines(1, 1000);
    EXPECT_EQ("line 1", Text(0));
    Lines(1001, 1001);
    EXPECT_EQ(1000, table->GetNumberRows());
    EXPECT_EQ(1000, grid->GetRowCount());
    EXPECT_EQ(1000, grid->GetNumberRows()); // the view heard of the deleted and the appended row
    EXPECT_EQ("line 2", Text(0));
    EXPECT_EQ("line 1001", Text(999));
    EXPECT_EQ(999, grid->GetGridCursorRow());
    EXPECT_EQ(0, grid->GetGridCursorCol());
    EXPECT_TRUE(grid->IsVisible(999, 0, false));
    EXPECT_FALSE(grid->IsVisible(0, 0, false));
}

TEST_F(LogGridTest, LinesAreStoredUnchangedInDefaultColours)
{
    const char* lines[] = {"", "$Rab$<c", "中文 $$ text", "tail$"};
    for (const char* line : lines)
        grid->OutputLine(line);
    for (int row = 0; row < 4; row++) {
        EXPECT_EQ(lines[row], Text(row));
        ASSERT_NE(nullptr, table->GetRow(row));
        EXPECT_EQ(*wxBLACK, table->GetRowBackground(row));
        EXPECT_EQ(*wxWHITE, table->GetRowTextColour(row));
    }
}

TEST_F(LogGridTest, RowLimit)
{
    struct Case {
        int lines;          // lines written before the limit changes
        int limit;
        int rowsAfter;
        const char* first;  // row 0 afterwards
        int limitAfter;
    } cases[] = {
        {5, 10, 5, "line 1", 10},       // below the new limit: nothing goes
        {15, 10, 10, "line 6", 10},     // the five oldest go
        {15, 0, 15, "line 1", 1000},    // a limit below 1 is ignored
        {15, -3, 15, "line 1", 1000},
        {3, 1, 1, "line 3", 1},
    };
    for (const Case& c : cases) {
        table->DeleteAllRows();
        table->m_maxRows = C_LogTable::DEFAULT_MAX_ROWS;
        Lines(1, c.lines);
        table->SetMaxRows(c.limit);
        EXPECT_EQ(c.rowsAfter, table->GetNumberRows()) << c.lines << " / " << c.limit;
        EXPECT_EQ(c.rowsAfter, grid->GetNumberRows()) << c.lines << " / " << c.limit;
        EXPECT_EQ(c.first, Text(0)) << c.lines << " / " << c.limit;
        EXPECT_EQ(c.limitAfter, table->m_maxRows) << c.lines << " / " << c.limit;
    }
}

TEST_F(LogGridTest, LimitedGridKeepsItsLimit)
{
    C_LimitedLogGrid* limited = new C_LimitedLogGrid(frame, 3);
    for (const char* line : {"a", "b", "c", "d", "e"})
        limited->OutputLine(line);
    ASSERT_EQ(3, limited->GetRowCount());
    EXPECT_EQ("c", Text_FromWx(limited->m_logTable->GetValue(0, 0)));
    EXPECT_EQ(2, limited->GetGridCursorRow());
    limited->SetMaxRows(0);
    EXPECT_EQ(3, limited->m_logTable->m_maxRows);
}

TEST_F(LogGridTest, DeleteRows)
{
    struct Case {
        size_t pos, n;
        bool result;
        std::vector<std::string> left;
    } cases[] = {
        {0, 1, true, {"line 2", "line 3"}},
        {1, 2, true, {"line 1"}},
        {1, 5, false, {"line 1"}},                    // ran past the last row: what was there goes
        {3, 1, false, {"line 1", "line 2", "line 3"}}, // no such row
        {static_cast<size_t>(-1), 1, false, {"line 1", "line 2", "line 3"}},
        {0, 0, true, {"line 1", "line 2", "line 3"}},
    };
    for (const Case& c : cases) {
        table->DeleteAllRows();
        Lines(1, 3);
        EXPECT_EQ(c.result, table->DeleteRows(c.pos, c.n)) << c.pos << "+" << c.n;
        std::vector<std::string> left;
        for (int row = 0; row < table->GetNumberRows(); row++)
            left.push_back(Text(row));
        EXPECT_EQ(c.left, left) << c.pos << "+" << c.n;
        EXPECT_EQ(table->GetNumberRows(), grid->GetNumberRows()) << c.pos << "+" << c.n;
    }
    EXPECT_TRUE(table->DeleteAllRows());
    EXPECT_FALSE(table->DeleteAllRows()); // nothing left to delete
}

TEST_F(LogGridTest, InsertRowsIsRefusedOnTheConsole)
{
    ScopedConsoleTarget console(grid);
    Lines(1, 2);
    EXPECT_FALSE(grid->InsertRows(0, 1)); // through the grid, as any caller would
    EXPECT_FALSE(table->InsertRows(1, 7));
    ASSERT_EQ(4, table->GetNumberRows());
    EXPECT_EQ("line 1", Text(0));
    EXPECT_EQ("line 2", Text(1));
    const std::string messages[] = {"**** NOT IMPLEMENT: InsertRows(0, 1)", "**** NOT IMPLEMENT: InsertRows(1, 7)"};
    for (int i = 0; i < 2; i++) {
        std::string row = Text(2 + i);
        // The console's time prefix, then the message; the sink has cut the "\n".
        EXPECT_EQ(0u, row.find("$B$i")) << row;
        ASSERT_GE(row.size(), messages[i].size() + 4);
        EXPECT_EQ("$[" + messages[i], row.substr(row.size() - messages[i].size() - 2)) << row;
    }
}

TEST_F(LogGridTest, InvalidRowsAndColours)
{
    const wxColour blue(0, 0, 255), red(255, 0, 0);
    Lines(1, 1);
    table->AppendRows(1); // a row without a record
    ASSERT_EQ(2, table->GetNumberRows());
    EXPECT_EQ(nullptr, table->GetRow(1));

    table->SetRowBackground(0, blue);
    table->SetRowTextColour(0, red);
    EXPECT_EQ(blue, table->GetRowBackground(0));
    EXPECT_EQ(red, table->GetRowTextColour(0));
    for (int row : {-1, 1, 2, 1000}) {
        table->SetRowBackground(row, blue); // nothing to set
        table->SetRowTextColour(row, red);
        EXPECT_EQ(*wxBLACK, table->GetRowBackground(row)) << row;
        EXPECT_EQ(*wxWHITE, table->GetRowTextColour(row)) << row;
        EXPECT_EQ("", Text(row)) << row;
        EXPECT_FALSE(table->IsEmptyCell(row, 0)) << row;
    }
    EXPECT_FALSE(table->SetRowText(2, "x"));
    EXPECT_FALSE(table->SetRowText(-1, "x"));
    EXPECT_FALSE(table->SetRowText(1, nullptr)); // the row stays without a record
    EXPECT_TRUE(table->SetRowText(1, "y"));
    EXPECT_EQ("y", Text(1));
    table->SetValue(1, 0, "ignored");
    EXPECT_EQ("y", Text(1));

    grid->ShowRow(0);
    for (int row : {-1, 2})
        grid->ShowRow(row);
    EXPECT_EQ(0, grid->GetGridCursorRow());
    EXPECT_EQ(3, table->AppendLines(3, "z"));
    EXPECT_EQ(5, grid->GetNumberRows());
}

TEST_F(LogGridTest, RendererDrawsRowsWithTheMarkup)
{
    table->AppendRows(1); // row 0: no record
    grid->OutputLine("$Rab");
    grid->OutputLine("");
    wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
    auto draw = [&](int row) {
        return Gui_RenderToImage(200, 20, [&](wxDC& dc) {
            grid->m_renderer->Draw(*grid, *attr, dc, wxRect(0, 0, 200, 20), row, 0, false);
        });
    };
    wxImage none = draw(0), red = draw(1), empty = draw(2);
    attr->DecRef();
    for (int x : {0, 1, 100, 199}) {
        EXPECT_EQ(*wxBLACK, Gui_PixelAt(none, x, 10)) << x;
        EXPECT_EQ(*wxBLACK, Gui_PixelAt(empty, x, 10)) << x;
    }
    EXPECT_EQ(wxColour(255, 0, 0), Gui_PixelAt(red, 198, 10)); // the band stays red to the right edge
    EXPECT_EQ(wxColour(255, 0, 0), Gui_PixelAt(red, 100, 1));
}

TEST_F(LogGridTest, RowHeightIsFittedOncePerFontChange)
{
    Lines(1, 2);
    wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
    int expected = 0;
    auto draw = [&]() {
        Gui_RenderToImage(200, 20, [&](wxDC& dc) {
            wxCoord w = 0, h = 0, descent = 0, leading = 0;
            dc.GetTextExtent(Text_ToWx("這是ABC"), &w, &h, &descent, &leading, &table->GetCellFont());
            expected = std::max(h + descent + leading + 4, grid->GetRowMinimalAcceptableHeight());
            grid->m_renderer->Draw(*grid, *attr, dc, wxRect(0, 0, 200, 20), 0, 0, false);
        });
    };
    EXPECT_TRUE(table->m_fontChanged);
    EXPECT_EQ(8, table->GetCellFont().GetPointSize());
    EXPECT_EQ(wxFONTFAMILY_TELETYPE, table->GetCellFont().GetFamily());
    draw();
    EXPECT_FALSE(table->m_fontChanged);
    EXPECT_EQ(expected, grid->GetDefaultRowSize());
    EXPECT_EQ(expected, grid->GetRowSize(1)); // existing rows follow

    grid->SetDefaultRowSize(40, true);
    draw();
    EXPECT_EQ(40, grid->GetDefaultRowSize()); // measured once, not at every draw

    wxFont bigger = table->GetCellFont();
    bigger.SetPointSize(20);
    table->SetFont(bigger);
    draw();
    EXPECT_EQ(expected, grid->GetDefaultRowSize());
    EXPECT_GT(expected, 20);
    attr->DecRef();
}

TEST_F(LogGridTest, ShownConsoleFitsItsRowsAtTheFirstPaint)
{
    int paints = 0;
    grid->GetGridWindow()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        paints++;
        event.Skip();
    });
    Lines(1, 50);
    frame->Show();
    Gui_WaitFor([&paints] { return paints > 0; }, "the console's first paint");
    ASSERT_GT(paints, 0);
    // The flag is down after the first paint, so the refresh that the new row height asks for leaves the
    // height alone: no paint after it resizes the rows again.
    EXPECT_FALSE(table->m_fontChanged);
    int fitted = grid->GetDefaultRowSize();
    int painted = paints;
    grid->Refresh();
    Gui_WaitFor([&] { return paints > painted; }, "the console painted again");
    Settle();
    EXPECT_EQ(fitted, grid->GetDefaultRowSize());
    // A full console drops a row for every new one; it paints only when the event loop runs, never once
    // per line while lines arrive.
    Lines(51, 1000);
    Settle();
    int before = paints;
    Lines(1001, 1020);
    EXPECT_EQ(before, paints);
    EXPECT_EQ("line 1020", Text(999));

    // The size event stops at the console, yet the cells' window follows every change of size,
    // one of the height alone too.
    for (wxSize size : {wxSize(500, 420), wxSize(500, 200)}) {
        frame->SetSize(size);
        Gui_WaitFor([&] { return frame->GetSize() == size; }, "the window at its new size");
        Settle();
        EXPECT_EQ(grid->GetClientSize(), grid->GetGridWindow()->GetSize()) << size.x << "x" << size.y;
    }
}

TEST_F(LogGridTest, BestSizeIsTheWidestPieceByTheLastHeight)
{
    grid->OutputLine("ab\n\nabcdef\nx");
    grid->OutputLine("");
    wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
    Gui_RenderToImage(10, 10, [&](wxDC& dc) {
        dc.SetFont(attr->GetFont());
        wxSize widest = dc.GetTextExtent("abcdef"), last = dc.GetTextExtent("x");
        EXPECT_EQ(wxSize(widest.x, last.y), grid->m_renderer->GetBestSize(*grid, *attr, dc, 0, 0));
        EXPECT_EQ(wxSize(0, 0), grid->m_renderer->GetBestSize(*grid, *attr, dc, 1, 0));
    });
    attr->DecRef();
    wxGridCellRenderer* clone = grid->m_renderer->Clone();
    EXPECT_EQ(table, static_cast<C_MarkupRenderer*>(clone)->m_table);
    clone->DecRef();
}

TEST_F(LogGridTest, SizeEventGivesTheColumnTheWidthLessTheScrollBar)
{
    int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
    ASSERT_GT(bar, 10);
    struct Case {
        int width, column;
    } cases[] = {
        {300, 300 - bar},
        {10, 0}, // narrower than the scroll bar: no width at all
        {bar, 0},
        {300, 300 - bar}, // and back from no width
    };
    for (const Case& c : cases) {
        wxSizeEvent event(wxSize(c.width, 100), grid->GetId());
        event.SetEventObject(grid);
        EXPECT_TRUE(grid->GetEventHandler()->ProcessEvent(event)) << c.width; // not passed on
        EXPECT_EQ(c.column, grid->GetColSize(0)) << c.width;
    }
}

TEST_F(LogGridTest, LoadLinesReplacesTheRows)
{
    Lines(1, 4);
    C_LineStore store(3, 5);
    for (const char* line : {"one", "$rtwo", "three"})
        store.lines.Add(Str_Dup(line));
    ASSERT_TRUE(grid->LoadLines(store));
    ASSERT_EQ(3, grid->GetNumberRows());
    EXPECT_EQ("one", Text(0));
    EXPECT_EQ("$rtwo", Text(1));
    EXPECT_EQ(2, grid->GetGridCursorRow());
    EXPECT_EQ(3, table->m_maxRows); // the store's maximum

    grid->OutputLine("four"); // the limit drops the oldest
    EXPECT_EQ("$rtwo", Text(0));
    // A larger limit set afterwards is honoured: the rows are not capped at the store's maximum.
    table->SetMaxRows(5);
    Lines(5, 6);
    EXPECT_EQ(5, grid->GetNumberRows());
    EXPECT_EQ("line 6", Text(4));

    C_LineStore unlimited(-1, 10);
    unlimited.lines.Add(Str_Dup("only"));
    ASSERT_TRUE(grid->LoadLines(unlimited));
    EXPECT_EQ(1000, table->m_maxRows);
    EXPECT_EQ(1, grid->GetNumberRows());

    C_LineStore empty(10, 0);
    ASSERT_TRUE(grid->LoadLines(empty));
    EXPECT_EQ(0, grid->GetNumberRows());
    Lines(1, 12); // the store's grow step of 0 does not stop the console growing
    EXPECT_EQ(10, grid->GetNumberRows());
    EXPECT_EQ("line 3", Text(0));
}

TEST_F(LogGridTest, ColourLegend)
{
    grid->PrintColorLegend();
    ASSERT_EQ(29, grid->GetRowCount());
    EXPECT_EQ(28, grid->GetGridCursorRow());
    std::string title = Text(0);
    EXPECT_EQ(0u, title.find("$B$i")); // time-stamped through the console's own sink
    EXPECT_EQ(" $[===== $y顏色總表$<", title.substr(title.size() - strlen(" $[===== $y顏色總表$<")));

    // Every colour row ends with the same samples: each colour's text letter before one character of
    // "SeeingIsBelieving!"; the last two colours have no character left.
    const std::string samples = "$aS$be$de$fi$gn$eg$iI$ls$mB$ne$ol$pi$re$sv$ti$un$wg$y!$z$x";
    const char upper[] = "ABDFGEILMNOPRSTUWYZX";
    for (int i = 0; i < 20; i++) {
        std::string row = Text(1 + i);
        std::string tail = samples + "$[ $" + upper[i] + "    $[\n";
        ASSERT_GE(row.size(), tail.size()) << i;
        EXPECT_EQ(tail, row.substr(row.size() - tail.size())) << i;
        char head[64];
        snprintf(head, sizeof head, "$i%2d$< $$$y%c$< ", i + 1, upper[i]);
        EXPECT_EQ(0u, row.find(head)) << row;
    }
    // A name of three Chinese characters is padded to eight places as two places each.
    EXPECT_EQ("$i 1$< $$$yA$< 水藍色   $A    $[  $$$ya$< $a水藍色  $<  $A    $[ $A" + samples + "$[ $A    $[\n",
              Text(1));
    EXPECT_EQ("\n===== $y命令總表$<\n", Text(21));
    EXPECT_EQ("$$/ 使字變$y$/斜體$-$<，$$$y\\ 還原\n", Text(24));
    EXPECT_EQ("$$> $Y$r ABC $U$i ABC $$> $>ABC $B$w使$y字色$<設為$i該列顯示時的預設字色$<\n", Text(28));
}

// The console is no list to pick from: the newest line takes the cursor, and neither that nor moving the
// cursor selects a row.
TEST_F(LogGridTest, TheCursorSelectsNoRow)
{
    Lines(1, 3);
    EXPECT_EQ(2, grid->GetGridCursorRow());
    EXPECT_FALSE(grid->IsSelection());
    grid->SetGridCursor(0, 0);
    EXPECT_EQ(0, grid->GetGridCursorRow());
    EXPECT_FALSE(grid->IsSelection());
}

// A subclass that takes the select-cell event through its override.
class WatchingGrid : public C_LogGrid {
public:
    explicit WatchingGrid(wxWindow* parent) : C_LogGrid(parent, wxID_ANY) {}
    void OnSelectCell(wxGridEvent& event) override
    {
        rows.push_back(event.GetRow());
        C_LogGrid::OnSelectCell(event);
    }
    std::vector<int> rows;
};

TEST_F(LogGridTest, SelectCellReachesCallbackAndOverride)
{
    static std::vector<int> seen;
    seen.clear();
    WatchingGrid* watching = new WatchingGrid(frame);
    watching->selectCell = [](void*, wxGridEvent& event) { seen.push_back(event.GetRow()); };
    watching->OutputLine("a");
    watching->OutputLine("b");
    ASSERT_FALSE(watching->rows.empty());
    EXPECT_EQ(1, watching->rows.back());
    EXPECT_EQ(watching->rows, seen); // the callback saw every event the override saw
}

} // namespace
