#include "widgets/grid_kit.h"

#include "support/gui/gui_harness.h"

#include <functional>
#include <vector>
#include <wx/frame.h>
#include <wx/grid.h>

namespace {

// A table whose row count the test sets; every other answer is the base's.
class CountTable : public C_GridTable {
public:
    CountTable(int rows, int cols) : rows(rows), cols(cols) {}
    int GetNumberRows() override { return rows; }
    int GetNumberCols() override { return cols; }
    int rows;
    int cols;
};

class GridKitTest : public GuiTest {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "grid kit"); }

    // A grid on a new table of rows x 3, which the grid owns.
    C_CallbackGrid* MakeGrid(int rows, CountTable** table = nullptr)
    {
        C_CallbackGrid* grid = new C_CallbackGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        CountTable* t = new CountTable(rows, 3);
        grid->SetTable(t, true);
        if (table != nullptr)
            *table = t;
        return grid;
    }

    static std::vector<int> SelectedRows(wxGrid* grid)
    {
        wxArrayInt rows = grid->GetSelectedRows();
        return std::vector<int>(rows.begin(), rows.end());
    }

    // A left button press on the cell's centre, handled by the grid's own mouse handling.
    static void PressCell(wxGrid* grid, int row, int col)
    {
        wxPoint at = grid->CellToRect(row, col).GetPosition() + wxPoint(3, 3);
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(at);
        press.m_leftDown = true;
        press.SetEventObject(grid->GetGridWindow());
        grid->GetGridWindow()->GetEventHandler()->ProcessEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(at);
        release.SetEventObject(grid->GetGridWindow());
        grid->GetGridWindow()->GetEventHandler()->ProcessEvent(release);
    }

    wxFrame* frame = nullptr;
};

TEST_F(GridKitTest, CellsShowTheirCoordinatesAndTakeNoValue)
{
    CountTable* table = nullptr;
    C_CallbackGrid* grid = MakeGrid(3, &table);
    EXPECT_EQ("(0, 1)", grid->GetCellValue(0, 1));
    EXPECT_EQ("(2, 0)", table->GetValue(2, 0));
    EXPECT_FALSE(table->IsEmptyCell(1, 1));
    grid->SetCellValue(1, 2, "typed");
    EXPECT_EQ("(1, 2)", grid->GetCellValue(1, 2));
    EXPECT_FALSE(table->IsMarked(0));
    EXPECT_EQ(10, table->GetCellFont().GetPointSize());
}

TEST_F(GridKitTest, RowNoticesBringAFiveRowViewToATwoRowTable)
{
    CountTable* table = nullptr;
    C_CallbackGrid* grid = MakeGrid(5, &table);
    ASSERT_EQ(5, grid->GetNumberRows());
    table->rows = 2; // the table shrank behind the grid's back; the notices follow
    struct Step {
        const char* notice;
        std::function<bool()> send;
        int viewRows; // what the grid shows afterwards
    } steps[] = {
        { "delete 1 at 4", [&] { return table->NotifyRowsDeleted(4, 1); }, 4 },
        { "delete all", [&] { return table->NotifyAllRowsDeleted(); }, 0 }, // the view's 4, not the table's 2
        { "delete all again", [&] { return table->NotifyAllRowsDeleted(); }, 0 }, // nothing sent, still true
        { "append 1", [&] { return table->NotifyRowsAppended(1); }, 1 },
        { "insert 1 at 0", [&] { return table->NotifyRowsInserted(0, 1); }, 2 },
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.send()) << s.notice;
        EXPECT_EQ(s.viewRows, grid->GetNumberRows()) << s.notice;
    }

    // A table not attached to a grid has no one to notify.
    CountTable loose(4, 2);
    EXPECT_FALSE(loose.NotifyRowsInserted(0, 1));
    EXPECT_FALSE(loose.NotifyRowsAppended(1));
    EXPECT_FALSE(loose.NotifyRowsDeleted(0, 1));
    EXPECT_FALSE(loose.NotifyAllRowsDeleted());
}

TEST_F(GridKitTest, SettingTheCursorSelectsItsRowOnlyWithTheSwitchOn)
{
    C_CallbackGrid* grid = MakeGrid(5);
    grid->SetGridCursor(2, 1);
    EXPECT_EQ(std::vector<int>{ 2 }, SelectedRows(grid));
    grid->SetGridCursor(3, 2); // a new cell replaces the selection
    EXPECT_EQ(std::vector<int>{ 3 }, SelectedRows(grid));

    PressCell(grid, 4, 1); // a click is passed on: the cursor moves and selects its row
    EXPECT_EQ(4, grid->GetGridCursorRow());
    EXPECT_EQ(std::vector<int>{ 4 }, SelectedRows(grid));

    grid->ClearSelection();
    grid->SetSelectRowOnSelect(false);
    grid->SetGridCursor(1, 0);
    EXPECT_TRUE(SelectedRows(grid).empty());
    EXPECT_EQ(1, grid->GetGridCursorRow());
}

// What the callbacks saw.
struct Seen {
    std::vector<wxEventType> types;
    std::vector<void*> userData;
    std::vector<int> rows;
};

void Record(void* userData, wxGridEvent& event)
{
    Seen* seen = static_cast<Seen*>(userData);
    seen->types.push_back(event.GetEventType());
    seen->userData.push_back(userData);
    seen->rows.push_back(event.GetRow());
}

wxGridEvent GridEvent(wxGrid* grid, wxEventType type, int row)
{
    return wxGridEvent(grid->GetId(), type, grid, row, 1);
}

TEST_F(GridKitTest, CallbacksReceiveTheUserDataAndTheirEvent)
{
    C_CallbackGrid* grid = MakeGrid(5);
    Seen seen;
    grid->userData = &seen;
    grid->labelLeftClick = Record;
    grid->cellRightClick = Record;
    grid->cellLeftDClick = Record;
    grid->cellLeftClick = Record;
    grid->selectCell = Record;

    const wxEventType types[] = { wxEVT_GRID_LABEL_LEFT_CLICK, wxEVT_GRID_CELL_RIGHT_CLICK,
                                  wxEVT_GRID_CELL_LEFT_DCLICK, wxEVT_GRID_CELL_LEFT_CLICK, wxEVT_GRID_SELECT_CELL };
    for (int i = 0; i < 5; i++) {
        wxGridEvent event = GridEvent(grid, types[i], i);
        grid->ProcessWindowEvent(event);
    }
    EXPECT_EQ(std::vector<wxEventType>(types, types + 5), seen.types);
    EXPECT_EQ(std::vector<void*>(5, &seen), seen.userData);
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4 }), seen.rows);
    EXPECT_EQ(std::vector<int>{ 4 }, SelectedRows(grid)); // the select-cell event selected its row
}

// A grid that takes the cell left click for itself and does not pass it on.
class ClickTakingGrid : public C_CallbackGrid {
public:
    explicit ClickTakingGrid(wxWindow* parent) : C_CallbackGrid(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 200)) {}
    void OnCellLeftClick(wxGridEvent& event) override { rows.push_back(event.GetRow()); }
    std::vector<int> rows;
};

TEST_F(GridKitTest, SubclassOverrideReceivesItsEventInstead)
{
    ClickTakingGrid* grid = new ClickTakingGrid(frame);
    grid->SetTable(new CountTable(4, 2), true);
    Seen seen;
    grid->userData = &seen;
    grid->cellLeftClick = Record;
    grid->cellRightClick = Record;

    wxGridEvent click = GridEvent(grid, wxEVT_GRID_CELL_LEFT_CLICK, 3);
    EXPECT_TRUE(grid->ProcessWindowEvent(click)); // taken, not skipped
    wxGridEvent right = GridEvent(grid, wxEVT_GRID_CELL_RIGHT_CLICK, 2);
    grid->ProcessWindowEvent(right);

    grid->SetGridCursor(0, 0);
    PressCell(grid, 2, 1); // the grid's own handling stops with the override: the cursor stays
    EXPECT_EQ(0, grid->GetGridCursorRow());

    EXPECT_EQ((std::vector<int>{ 3, 2 }), grid->rows);
    EXPECT_EQ(std::vector<wxEventType>{ wxEVT_GRID_CELL_RIGHT_CLICK }, seen.types); // the base handler ran
}

} // namespace
