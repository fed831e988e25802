// The read-back of the pages into the open template and the modified check, on the default template.
#include "round_trip_fixture.h"

#include <wx/notebook.h>

namespace {

class ReadBackTest : public RoundTripTest {};

} // namespace

TEST_F(ReadBackTest, ATickedBoxSurvivesAViewSwitch)
{
    OpenDefault();
    ASSERT_EQ(0, Flag(OPT_PORT));
    Box(OPT_PORT)->SetValue(true);
    EXPECT_TRUE(Modified());
    ASSERT_TRUE(m_frame->ToggleAliasNames());
    EXPECT_EQ(1, Flag(OPT_PORT));
    EXPECT_TRUE(Box(OPT_PORT)->GetValue()); // a new box of the rebuilt pages
    EXPECT_FALSE(Modified());
    m_frame->ToggleAliasNames();
}

TEST_F(ReadBackTest, ARefusedTextStaysInItsFieldWithoutAMessageAndCountsAsModified)
{
    OpenDefault();
    std::string stored = Value(OPT_PORT);
    Text(OPT_PORT)->SetValue("6x");
    m_frame->UpdateDataFromControls();
    EXPECT_EQ(stored, Value(OPT_PORT));
    EXPECT_TRUE(console->lines.empty());
    EXPECT_EQ("6x", Text(OPT_PORT)->GetValue());
    EXPECT_TRUE(Modified());
}

TEST_F(ReadBackTest, ValuesOfEveryEditorKindReachTheStore)
{
    OpenDefault();
    Text(OPT_PORT)->SetValue("5070");
    Text(OPT_PROXY)->SetValue("proxy.example");
    C_VantrelCheckBox* enable = dynamic_cast<C_VantrelCheckBox*>(Node(OPT_ENABLE)->editor);
    ASSERT_NE(nullptr, enable);
    enable->SetValue(!enable->GetValue());
    bool enabled = enable->GetValue();
    EXPECT_TRUE(Modified());
    m_frame->UpdateDataFromControls();
    EXPECT_EQ("5070", Value(OPT_PORT));
    EXPECT_EQ("proxy.example", Value(OPT_PROXY));
    EXPECT_EQ(enabled ? "1" : "0", Value(OPT_ENABLE));
    EXPECT_FALSE(Modified());
}

TEST_F(ReadBackTest, AnOpenCellEditorIsCommittedAndStored)
{
    OpenDefault();
    C_VantrelGrid* grid = Grid(OPT_GRID);
    ASSERT_NE(nullptr, grid);
    grid->SetGridCursor(0, 0);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid->GetCellEditor(0, 0);
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(nullptr, field);
    field->SetValue("time.example");
    m_frame->UpdateDataFromControls();
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ("time.example", Value(OPT_GRID, 0));
}

TEST_F(ReadBackTest, TheLastCellOfAGroupGridCounts)
{
    OpenDefault();
    C_VantrelGrid* grid = Grid(OPT_GRID);
    ASSERT_NE(nullptr, grid);
    int row = grid->GetNumberRows() - 1;
    int column = grid->GetNumberCols() - 1;
    ASSERT_EQ(Node(OPT_GRID)->editor, grid);
    grid->SetCellValue(row, column, "last.example");
    EXPECT_TRUE(Modified());
    m_frame->UpdateDataFromControls();
    EXPECT_EQ("last.example", Value(OPT_GRID, row));
    EXPECT_FALSE(Modified());
}

TEST_F(ReadBackTest, AHiddenNodeIsReadBackButNotCounted)
{
    WriteShowList("/SIP\n/SIP/OUTBOUND_PROXY\n/SIP/OUTBOUND_PROXY/PORT\n#/SIP/OUTBOUND_PROXY/IP\n");
    OpenDefault();
    ASSERT_FALSE(Text(OPT_PROXY)->IsShown());
    ASSERT_TRUE(Text(OPT_PORT)->IsShown());
    Text(OPT_PROXY)->SetValue("10.9.8.7");
    EXPECT_FALSE(Modified());
    m_frame->UpdateDataFromControls();
    EXPECT_EQ("10.9.8.7", Value(OPT_PROXY));
    Text(OPT_PORT)->SetValue("5071"); // a shown field does count
    EXPECT_TRUE(Modified());
}

// A table's value box stands for no value: it never rewrites row 0 and never counts as a change.
TEST_F(ReadBackTest, ATableValueBoxChangesNoRow)
{
    OpenDefault();
    C_VantrelCheckBox* box = dynamic_cast<C_VantrelCheckBox*>(Node(OPT_FILTER)->editor);
    ASSERT_NE(nullptr, box);
    std::string row0 = Value(OPT_FILTER, 0);
    box->SetValue(!box->GetValue());
    EXPECT_FALSE(Modified());
    m_frame->UpdateDataFromControls();
    EXPECT_EQ(row0, Value(OPT_FILTER, 0));
}

// Uncheck All clears the selection only: edits not yet read back are read back first, not dropped.
TEST_F(ReadBackTest, UncheckAllKeepsEditsNotYetReadBack)
{
    OpenDefault();
    Box(OPT_PROXY)->SetValue(true);
    m_frame->UpdateDataFromControls();
    ASSERT_EQ(1, Flag(OPT_PROXY));
    Text(OPT_PROXY)->SetValue("kept.example");
    EXPECT_FALSE(m_frame->UncheckAll());
    EXPECT_EQ("kept.example", Value(OPT_PROXY));
    EXPECT_EQ(0, FlagCount());
    EXPECT_EQ("kept.example", Text(OPT_PROXY)->GetValue());
    EXPECT_FALSE(Box(OPT_PROXY)->GetValue());
    EXPECT_FALSE(Modified());
}

// The gateway's time and address are computed at every read: what the fields show of them is no edit,
// so an untouched template closes without a question however long it was open.
TEST_F(ReadBackTest, AnUntouchedTemplateClosesWithoutAQuestion)
{
    OpenDefault();
    ModalScript script;   // any box fails the test
    ScriptedChooser chooser; // so does any chooser
    Text(OPT_IAD_TIME)->SetValue("2001/02/03 04:05:06");
    Text(OPT_CURRENT_IP)->SetValue("192.0.2.1");
    EXPECT_TRUE(m_frame->QueryCloseTemplate());
    EXPECT_FALSE(m_frame->m_loaded);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_TRUE(chooser.requests.empty());
}
