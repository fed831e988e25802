// The transfer grid: the renderer's colours per transfer state (pixels inside the cell), rows beyond
// the entries, fields drawn as plain text; the grid's titles, widths, row selection and swallowed clicks.
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/dc.h>
#include <wx/frame.h>

#include "support/gui/gui_harness.h"
#include "support/scratch_dir.h"
#include "widgets/tftp_log_grid.h"

namespace {

const wxColour kEntryBackground(223, 234, 249);
const wxColour kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0), kWhite(255, 255, 255);
const wxRect kCell(0, 0, 140, 20);

double Distance(const wxColour& a, const wxColour& b)
{
    double r = a.Red() - b.Red(), g = a.Green() - b.Green(), bl = a.Blue() - b.Blue();
    return std::sqrt(r * r + g * g + bl * bl);
}

// The ink of a cell: of the pixels inside the rectangle, the one farthest from the background. Glyph
// stems are drawn in the full text colour; their antialiased edges lie between the two colours.
wxColour InkOf(const wxImage& image, const wxRect& rect, const wxColour& background)
{
    wxColour ink = background;
    for (int y = rect.y; y < rect.GetBottom(); y++)
        for (int x = rect.x; x < rect.GetRight(); x++) {
            wxColour c = Gui_PixelAt(image, x, y);
            if (Distance(c, background) > Distance(ink, background))
                ink = c;
        }
    return ink;
}

// The nearest of red, blue and black, by name; "none" when no pixel is near any of them.
std::string NameOf(const wxColour& c)
{
    const struct {
        const char* name;
        wxColour colour;
    } names[] = { { "red", kRed }, { "blue", kBlue }, { "black", kBlack } };
    for (const auto& n : names)
        if (Distance(c, n.colour) < 80)
            return n.name;
    return "none";
}

C_TftpLogEntry* MakeEntry(const char* event, const char* size, const char* result, const char* message)
{
    C_TftpLogEntry* e = new C_TftpLogEntry();
    e->PID = "100";
    e->Event = event;
    e->Date = "260305";
    e->Time = "08:00:01";
    e->FileName = "a.profile";
    e->Size = size;
    e->Result = result;
    e->Message = message;
    return e;
}

class TftpLogGridTest : public GuiTest {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("grid"), wxDefaultPosition, wxSize(900, 400));
        grid = new C_TftpLogGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(880, 380));
    }

    // Draws one cell of the table's renderer into a fresh image; black around it, so white is drawn.
    wxImage DrawCell(C_TftpLogTable& table, int row, int col, bool selected = false)
    {
        C_TftpLogRenderer renderer(&table);
        wxGridCellAttrPtr attr(new wxGridCellAttr());
        return Gui_RenderToImage(
            kCell.width + 10, kCell.height + 10,
            [&](wxDC& dc) { renderer.Draw(*grid, *attr, dc, kCell, row, col, selected); }, kBlack);
    }

    wxFrame* frame = nullptr;
    C_TftpLogGrid* grid = nullptr;
};

TEST_F(TftpLogGridTest, TextColourFollowsTheTransferState)
{
    struct Case {
        const char* event;
        const char* size;
        const char* result;
        const char* colour;
    } cases[] = {
        { "READ", "10", "", "blue" },   // a transfer still without result
        { "read", "10", "", "blue" },
        { "WRITE", "10", "", "blue" },
        { "write", "10", "", "blue" },
        { "READ", "10", "OK", "black" }, // finished
        { "READ", "10", "ok", "black" },
        { "READ", "10", "FAIL", "red" },
        { "READ", "10", "fail", "red" },
        { "WRITE", "10", "ERROR", "red" },
        { "READ", "10", "error", "red" },
        { "READ", "-1", "", "red" },     // a size of -1 wins over "without result"
        { "READ", "-1", "OK", "red" },
        { "WARN", "", "", "red" },
        { "warn", "", "", "black" },     // only the upper-case WARN is red
        { "", "", "", "black" },         // an unknown event
        { "", "", "OK", "black" },       // a result line without its transfer
    };
    C_TftpLogTable table;
    table.SetLogData(new C_TftpLogData(""));
    for (const Case& c : cases)
        table.GetLogData()->entries.Add(MakeEntry(c.event, c.size, c.result, "MMMMMMMMHHHH"));

    for (int row = 0; row < (int)(sizeof cases / sizeof cases[0]); row++) {
        const Case& c = cases[row];
        SCOPED_TRACE(std::string(c.event) + " size " + c.size + " result " + c.result);
        wxImage image = DrawCell(table, row, 8);
        EXPECT_EQ(c.colour, NameOf(InkOf(image, kCell, kEntryBackground)));
        // The background fills the cell, also right of the text and up to its last pixels.
        for (wxPoint p : { wxPoint(1, 1), wxPoint(kCell.GetRight() - 1, 10), wxPoint(kCell.GetRight(), kCell.GetBottom()) })
            EXPECT_EQ(kEntryBackground, Gui_PixelAt(image, p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(kBlack, Gui_PixelAt(image, kCell.GetRight() + 2, 5)); // nothing drawn outside
    }
}

TEST_F(TftpLogGridTest, EveryColumnShowsItsField)
{
    C_TftpLogTable table;
    table.SetLogData(new C_TftpLogData(""));
    C_TftpLogEntry* e = MakeEntry("READ", "1024", "OK", "done");
    e->IP = "10.0.0.5";
    table.GetLogData()->entries.Add(e);
    const char* fields[TFTPLOG_COLUMNS] = { "100", "READ", "260305", "08:00:01", "10.0.0.5", "a.profile", "1024",
                                            "OK", "done" };
    for (int col = 0; col < TFTPLOG_COLUMNS; col++)
        EXPECT_EQ(fields[col], TftpLog_EntryField(*e, col)) << col;
    EXPECT_TRUE(TftpLog_EntryField(*e, 9).empty());
    EXPECT_TRUE(TftpLog_EntryField(*e, -1).empty());
}

TEST_F(TftpLogGridTest, RowsWithoutEntryAreWhite)
{
    C_TftpLogTable noData;
    C_TftpLogTable table;
    table.SetLogData(new C_TftpLogData(""));
    table.GetLogData()->entries.Add(MakeEntry("READ", "10", "", "MMMM"));
    struct Case {
        C_TftpLogTable* table;
        int row;
    } cases[] = { { &table, 1 }, { &table, 500 }, { &table, -1 }, { &noData, 0 } };
    for (const Case& c : cases) {
        wxImage image = DrawCell(*c.table, c.row, 8, true);
        for (int y = 0; y <= kCell.GetBottom(); y += 3)
            for (int x = 0; x <= kCell.GetRight(); x += 7)
                ASSERT_EQ(kWhite, Gui_PixelAt(image, x, y)) << "row " << c.row << " at " << x << "," << y;
    }
}

// Log fields come from the daemon's clients (file names, messages): they are drawn as plain text in the
// row's colour, whatever "$" codes they hold, and never beyond their cell.
TEST_F(TftpLogGridTest, FieldsAreDrawnAsPlainTextInTheRowColour)
{
    const wxRect head(0, 0, 20, kCell.height), tail(50, 0, kCell.width - 50, kCell.height);
    struct Case {
        const char* result;
        std::string message;
        const char* headInk;
        const char* tailInk;
        const char* why;
    } cases[] = {
        { "OK", "MMMM$rMMMMMMMM", "black", "black", "a colour code does not turn the rest red" },
        { "FAIL", "MMMM$bMMMMMMMM", "red", "red", "nor blue in a failed row" },
        { "OK", "$x$xMMMMMMMMMMMM", "black", "black", "a hiding code hides nothing" },
        { "OK", "MMMM$$MMMMMMMM", "black", "black", "a dollar pair is drawn as it is" },
        { "OK", std::string(70000, 'M'), "black", "black", "a field far wider than its cell" },
    };
    C_TftpLogTable table;
    table.SetLogData(new C_TftpLogData(""));
    for (const Case& c : cases)
        table.GetLogData()->entries.Add(MakeEntry("READ", "10", c.result, c.message.c_str()));
    for (int row = 0; row < (int)(sizeof cases / sizeof cases[0]); row++) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.why);
        wxImage image = DrawCell(table, row, 8);
        EXPECT_EQ(c.headInk, NameOf(InkOf(image, head, kEntryBackground)));
        EXPECT_EQ(c.tailInk, NameOf(InkOf(image, tail, kEntryBackground)));
        for (int y = 0; y < image.GetHeight(); y++)
            ASSERT_EQ(kBlack, Gui_PixelAt(image, kCell.GetRight() + 2, y)) << "drawn outside the cell at y " << y;
    }
}

// Fields hold the log's bytes: a UTF-8 name and the same name in Latin-1 are drawn alike, and neither
// is lost (the implicit toolkit conversion would draw both as nothing in the C locale).
TEST_F(TftpLogGridTest, NonAsciiFieldsAreDrawnAsTheirText)
{
    const char* messages[] = { "\xC3\xA9t\xC3\xA9.bin", "\xE9t\xE9.bin", "" };
    C_TftpLogTable table;
    table.SetLogData(new C_TftpLogData(""));
    for (const char* m : messages)
        table.GetLogData()->entries.Add(MakeEntry("READ", "10", "OK", m));
    auto bytes = [](const wxImage& image) {
        return std::string(reinterpret_cast<const char*>(image.GetData()),
                           static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()) * 3);
    };
    const std::string utf8 = bytes(DrawCell(table, 0, 8));
    EXPECT_EQ(utf8, bytes(DrawCell(table, 1, 8)));
    EXPECT_NE(utf8, bytes(DrawCell(table, 2, 8)));
}

TEST_F(TftpLogGridTest, SetupGivesTitlesWidthsAndWholeRowSelection)
{
    ScratchDir dir;
    ASSERT_TRUE(grid->Setup(dir.path()));
    EXPECT_FALSE(grid->Setup(dir.path())); // the set-up is done once
    ASSERT_NE(nullptr, grid->GetLogData());
    EXPECT_TRUE(grid->GetLogData()->missing); // no log for today in an empty directory
    EXPECT_EQ(0, grid->GetNumberRows());
    ASSERT_EQ(TFTPLOG_COLUMNS, grid->GetNumberCols());
    const char* titles[TFTPLOG_COLUMNS] = { "PID", "Event", "Date", "Time", "IP", "FileName", "Size", "Result",
                                            "Message" };
    const int widths[TFTPLOG_COLUMNS] = { 50, 60, 80, 80, 120, 120, 120, 80, 200 };
    for (int c = 0; c < TFTPLOG_COLUMNS; c++) {
        EXPECT_EQ(wxASCII_STR(titles[c]), grid->GetColLabelValue(c)) << c;
        EXPECT_EQ(widths[c], grid->GetColSize(c)) << c;
    }
    EXPECT_TRUE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ(wxGrid::wxGridSelectRows, grid->GetSelectionMode());
    wxGridCellRenderer* renderer = grid->GetDefaultRendererForType(wxGRID_VALUE_STRING); // a new reference
    EXPECT_EQ(grid->GetLogRenderer(), renderer);
    renderer->DecRef();
}

// A grid set up on an empty directory, then given three entries the way the window does it.
class TftpLogGridRowsTest : public TftpLogGridTest {
protected:
    void SetUp() override
    {
        TftpLogGridTest::SetUp();
        ASSERT_TRUE(grid->Setup(dir.path()));
        for (int i = 0; i < 3; i++)
            grid->GetLogData()->entries.Add(MakeEntry("READ", "10", "OK", "x"));
        grid->GetLogTable()->NotifyRowsAppended(3);
        grid->ClearSelection();
        ASSERT_EQ(3, grid->GetNumberRows());
    }

    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (int r : grid->GetSelectedRows())
            rows.push_back(r);
        return rows;
    }

    ScratchDir dir;
};

TEST_F(TftpLogGridRowsTest, SelectingACellSelectsItsRow)
{
    grid->SetGridCursor(1, 4);
    EXPECT_EQ(std::vector<int>{ 1 }, SelectedRows());
    for (int c = 0; c < TFTPLOG_COLUMNS; c++)
        EXPECT_TRUE(grid->IsInSelection(1, c)) << c;
    EXPECT_FALSE(grid->IsInSelection(0, 4));
}

TEST_F(TftpLogGridRowsTest, LabelClicksSelectNothing)
{
    // A press on the label of row 2 goes through the grid's own mouse handling.
    wxWindow* labels = grid->GetGridRowLabelWindow();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(labels);
    wxRect cell = grid->CellToRect(2, 0);
    press.SetPosition(wxPoint(10, cell.y + cell.height / 2));
    press.m_leftDown = true;
    labels->GetEventHandler()->ProcessEvent(press);
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(labels);
    release.SetPosition(press.GetPosition());
    labels->GetEventHandler()->ProcessEvent(release);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_FALSE(grid->IsInSelection(2, 0));
}

// The two swallowed events never reach their callbacks; the others pass through to theirs.
std::vector<std::string> g_calls;

void Record(void* userData, wxGridEvent& event)
{
    g_calls.push_back(static_cast<const char*>(userData) + std::string(" ") + std::to_string(event.GetRow()));
}

TEST_F(TftpLogGridRowsTest, DoubleClicksAndLabelClicksNeverReachTheirCallbacks)
{
    static const char tag[] = "grid";
    grid->userData = const_cast<char*>(tag);
    grid->labelLeftClick = Record;
    grid->cellLeftDClick = Record;
    grid->cellLeftClick = Record;
    grid->cellRightClick = Record;
    struct Case {
        wxEventType type;
        bool reaches;
    } cases[] = {
        { wxEVT_GRID_LABEL_LEFT_CLICK, false },
        { wxEVT_GRID_CELL_LEFT_DCLICK, false },
        { wxEVT_GRID_CELL_LEFT_CLICK, true },
        { wxEVT_GRID_CELL_RIGHT_CLICK, true },
    };
    for (const Case& c : cases) {
        g_calls.clear();
        wxGridEvent event(grid->GetId(), c.type, grid, 2, 1);
        grid->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(c.reaches ? std::vector<std::string>{ "grid 2" } : std::vector<std::string>{}, g_calls) << c.type;
    }
}

} // namespace
