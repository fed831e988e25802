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

// A value the option refuses is not stored, and not dropped unseen either: the field keeps the text in
// the error colours, the status line gives the reason, and the console names the option, the text and
// the value the option keeps. The field still counts as modified.
TEST_F(ReadBackTest, ARefusedValueIsMarkedExplainedAndReported)
{
    OpenDefault();
    const struct {
        const char* path;
        const char* typed;
        const char* reason;
    } cases[] = {
        { "/NET/WAN/LISTEN_PORT", "6x", "Parameter must contains only digits" },      // not a number
        { "/NET/WAN/RTP_PORT", "999999999", "Parameter Out Of Range (1 - 65535)" },   // outside the range
        { "/NET/WAN/STATIC/IP", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
          "longer than 15 bytes" }, // nine characters fit the field, their 18 bytes not the key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string stored = Value(c.path);
        C_VantrelTextCtrl* field = Text(c.path);
        ASSERT_NE(nullptr, field);
        field->SetValue(Text_ToWx(c.typed));
        console->ClearLines();
        m_frame->UpdateDataFromControls();

        EXPECT_EQ(stored, Value(c.path));
        EXPECT_EQ(c.typed, Text_FromWx(field->GetValue()));
        EXPECT_TRUE(field->IsRefused());
        EXPECT_EQ(Item_RefusedTextColour(), field->GetForegroundColour());
        EXPECT_EQ(Item_RefusedBackgroundColour(), field->GetBackgroundColour());
        std::string said =
            std::string(c.path) + " [" + c.typed + "] refused: " + c.reason + "; it keeps [" + stored + "]";
        EXPECT_EQ(said, Text_FromWx(m_frame->GetStatusBar()->GetStatusText(0)));
        EXPECT_EQ(1, m_frame->m_refusals);
        ASSERT_EQ(1u, console->lines.size());
        EXPECT_EQ(std::string("$r") + c.path + "$< [" + c.typed + "] refused: " + c.reason + "; it keeps [$y" + stored +
                      "$<]",
                  Bare(console->lines[0]));
        EXPECT_TRUE(Modified());

        // Focus on the field later shows the reason again.
        m_frame->SetStatusText("", 0);
        field->SetFocus();
        EXPECT_EQ(said, Text_FromWx(m_frame->GetStatusBar()->GetStatusText(0)));

        // Any change takes the mark away; a value the option takes is stored without a word.
        field->SetValue(Text_ToWx(stored));
        EXPECT_FALSE(field->IsRefused());
        EXPECT_NE(Item_RefusedTextColour(), field->GetForegroundColour());
        console->ClearLines();
        m_frame->UpdateDataFromControls();
        EXPECT_EQ(0, m_frame->m_refusals);
        EXPECT_TRUE(console->lines.empty());
    }
}

// A password never reaches the console or the status line, refused or kept.
TEST_F(ReadBackTest, ARefusedPasswordIsReportedWithoutItsText)
{
    OpenDefault();
    C_VantrelTextCtrl* field = Text("/NET/WAN/PPPOE/PPPOE_PASSWORD");
    ASSERT_NE(nullptr, field);
    field->SetValue(Text_ToWx(std::string(12, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")); // 22 bytes
    m_frame->UpdateDataFromControls();
    ASSERT_EQ(1u, console->lines.size());
    EXPECT_EQ("$r/NET/WAN/PPPOE/PPPOE_PASSWORD$< [********] refused: longer than 20 bytes; it keeps [$y********$<]",
              Bare(console->lines[0]));
    EXPECT_EQ(std::string::npos, Text_FromWx(m_frame->GetStatusBar()->GetStatusText(0)).find("xxx"));
    EXPECT_TRUE(field->IsRefused());
}

// A text field takes no more characters than its key holds, so what it shows is what can be stored.
TEST_F(ReadBackTest, TextFieldsAreLimitedToTheirKeysLength)
{
    OpenDefault();
    const struct {
        const char* path;
        size_t width;
    } cases[] = {
        { "/NET/WAN/STATIC/IP", 15 },            // STR of 15 bytes
        { OPT_PROXY, 60 },                       // STR of 60 bytes
        { "/NET/WAN/PPPOE/PPPOE_PASSWORD", 20 }, // PASS of 20 bytes
        { OPT_PORT, 11 },                        // INT: a sign and ten digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        C_VantrelTextCtrl* field = Text(c.path);
        ASSERT_NE(nullptr, field);
        field->ChangeValue("");
        for (size_t i = 0; i < c.width + 5; i++)
            field->WriteText("7"); // typed one by one: the characters past the width are not taken
        EXPECT_EQ(c.width, field->GetValue().length());
    }
}

// A refused grid cell is reported by its row and shown in the error colour until it is taken. The
// cells of a text column take no more characters than the key holds either.
TEST_F(ReadBackTest, ARefusedGridCellIsReportedByItsRow)
{
    OpenDefault();
    C_VantrelGrid* grid = Grid(OPT_GRID); // TimeServer: STR of 60 bytes, three rows
    ASSERT_NE(nullptr, grid);
    wxGridCellEditor* editor = grid->GetCellEditor(2, 0);
    wxGridCellTextEditor* textEditor = dynamic_cast<wxGridCellTextEditor*>(editor);
    ASSERT_NE(nullptr, textEditor);
    grid->SetGridCursor(2, 0);
    grid->EnableCellEditControl();
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(nullptr, field);
    field->ChangeValue("");
    for (int i = 0; i < 65; i++)
        field->WriteText("w");
    EXPECT_EQ(60u, field->GetValue().length());
    grid->DisableCellEditControl();

    std::string stored = Value(OPT_GRID, 2);
    std::string typed = std::string(58, 'w') + "\xC3\xA9"; // 59 characters, 60 bytes: it fits
    grid->SetCellValue(2, 0, Text_ToWx(typed + "\xC3\xA9"));         // 61 bytes: it does not
    console->ClearLines();
    m_frame->UpdateDataFromControls();
    EXPECT_EQ(stored, Value(OPT_GRID, 2));
    ASSERT_EQ(1u, console->lines.size());
    EXPECT_EQ("$r" OPT_GRID " row 2$< [" + typed + "\xC3\xA9] refused: longer than 60 bytes; it keeps [$y" + stored +
                  "$<]",
              Bare(console->lines[0]));
    EXPECT_EQ(Item_RefusedTextColour(), grid->GetCellTextColour(2, 0));
    EXPECT_NE(Item_RefusedTextColour(), grid->GetCellTextColour(1, 0));

    grid->SetCellValue(2, 0, Text_ToWx(typed));
    console->ClearLines();
    m_frame->UpdateDataFromControls();
    EXPECT_EQ(typed, Value(OPT_GRID, 2));
    EXPECT_TRUE(console->lines.empty());
    EXPECT_NE(Item_RefusedTextColour(), grid->GetCellTextColour(2, 0));
}

// Values the editor shows but the option would not take back as they are (none is touched here) are no
// refusals: an untouched template reads back without a word.
TEST_F(ReadBackTest, AnUntouchedTemplateReadsBackWithoutARefusal)
{
    OpenDefault();
    m_frame->UpdateDataFromControls();
    EXPECT_EQ(0, m_frame->m_refusals);
    EXPECT_TRUE(console->lines.empty());
}

TEST_F(ReadBackTest, ValuesOfEveryEditorKindReachTheStore)
{
    OpenDefault();
    Text(OPT_PORT)->SetValue("5070");
    Text(OPT_PROXY)->SetValue("proxy.example");
    C_VantrelCheckBox* enable = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(OPT_ENABLE)));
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
    ASSERT_EQ(EditorOf(Node(OPT_GRID)), grid);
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
    C_VantrelCheckBox* box = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(OPT_FILTER)));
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
