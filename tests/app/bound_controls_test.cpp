// The bound controls: creation by class name, value box states, the grid's texts and status lines,
// clicks and focus showing the status text, and cell reads outside the grid.
#include "page_fixture.h"

#include <wx/statusbr.h>

namespace {

const char* g_handlerText = ""; // what the fixture handler node answers for its value

// Only a get is answered, with g_handlerText as the result; any other operation returns 0 and sets
// nothing, and the node, index and value pointer go unused.
uint32_t FixedTextHandler(uint32_t op, ConfigTreeNode* node, int32_t index, void* value)
{
    if (op != CLI_OP_GET)
        return 0;
    cli_result_set(g_handlerText);
    return 1;
}

class BoundControlsTest : public PageTest {
protected:
    // The base SetUp runs first so that m_frame exists before the tree is built and the panel is
    // made as its child.
    void SetUp() override
    {
        PageTest::SetUp();
        BuildFixtureTree();
        m_panel = new wxPanel(m_frame);
    }
    // Field 0 of the frame's status bar is where clicks, focus and column selection put their
    // text.
    wxString Status() { return m_frame->GetStatusBar()->GetStatusText(0); }

    wxPanel* m_panel = nullptr;
};

} // namespace

TEST_F(BoundControlsTest, ClassesAreCreatableByNameWithTheirBases)
{
    const struct {
        const char* name;
        const char* base;
        int kind;
    } rows[] = {
        { "C_VantrelTextCtrl", "wxTextCtrl", ITEM_TEXT },
        { "C_VantrelSpinCtrl", "wxSpinCtrl", ITEM_SPIN },
        { "C_VantrelCheckBox", "wxCheckBox", ITEM_CHECK },
        { "C_VantrelGrid", "wxGrid", ITEM_GRID },
    };
    // Each row's class is looked up by name in the toolkit's class registry, its first base is
    // checked, and an object is made through the default constructor, which leaves owner and node
    // null and the tooltip empty.
    for (const auto& row : rows) {
        const wxClassInfo* info = wxClassInfo::FindClass(row.name);
        ASSERT_NE(nullptr, info) << row.name;
        EXPECT_STREQ(row.base, wxString(info->GetBaseClassName1()).utf8_str().data()) << row.name;
        wxObject* object = info->CreateObject();
        ASSERT_NE(nullptr, object) << row.name;
        C_VantrelItem* item = nullptr;
        // The casts pick whichever bound control the object is, to reach its C_VantrelItem.
        if (auto* text = dynamic_cast<C_VantrelTextCtrl*>(object))
            item = &text->m_item;
        else if (auto* spin = dynamic_cast<C_VantrelSpinCtrl*>(object))
            item = &spin->m_item;
        else if (auto* box = dynamic_cast<C_VantrelCheckBox*>(object))
            item = &box->m_item;
        else if (auto* grid = dynamic_cast<C_VantrelGrid*>(object)) {
            item = &grid->m_item;
            grid->Create(m_panel, wxID_ANY); // the toolkit's grid must be made before it is deleted
        }
        ASSERT_NE(nullptr, item) << row.name;
        EXPECT_EQ(row.kind, item->m_kind) << row.name;
        EXPECT_EQ(nullptr, item->m_owner) << row.name;
        EXPECT_EQ(nullptr, item->m_node) << row.name;
        EXPECT_EQ("", item->m_tooltip) << row.name;
        delete object;
    }
}

TEST_F(BoundControlsTest, ValueBoxIsTickedByANonZeroNumber)
{
    // The box reads its starting value through FixedTextHandler, so the g_handlerText set for each
    // row decides whether it is ticked.
    ConfigTreeNode* node = cli_new_dir(Node("/SIP"), "VALUE", FixedTextHandler, -1, -1);
    const struct {
        const char* text;
        bool ticked;
    } rows[] = { { "0", false }, { "abc", false }, { "1", true }, { "7", true }, { " -2x", true } };
    for (const auto& row : rows) {
        g_handlerText = row.text;
        C_VantrelCheckBox* box =
            new C_VantrelCheckBox(m_frame, node, m_panel, 50000, "", wxDefaultPosition, wxDefaultSize, true);
        EXPECT_EQ(row.ticked, box->GetValue()) << row.text;
        EXPECT_EQ(row.ticked ? 1 : 0, box->m_item.m_boolValue) << row.text;
        EXPECT_EQ(1, box->m_isValueBox);
        EXPECT_EQ(box, EditorOf(node));
        EXPECT_FALSE(box->IsModified());
        // Creating the box does not mark it modified; only the flip afterwards does.
        box->SetValue(!row.ticked);
        EXPECT_TRUE(box->IsModified()) << row.text;
        box->Destroy();
    }
    // Put back so that tests run later see the handler answer "".
    g_handlerText = "";
}

TEST_F(BoundControlsTest, GroupGridShowsTableTextsAndEachColumnsMember)
{
    ConfigTreeNode* low = Node("/TONE/LOW");
    ConfigTreeNode* high = Node("/TONE/HIGH");
    std::string lowText = cli_node_description(low);
    std::string highText = cli_node_description(high);
    // The grid is bound to LOW, yet its tooltip and status cover both LOW and HIGH, the two
    // members of the group, one per column of CreateGrid.
    C_VantrelGrid* grid = new C_VantrelGrid(m_frame, low, m_panel, 50001, wxDefaultPosition, wxSize(200, 200));
    grid->CreateGrid(16, 2);
    EXPECT_EQ(grid, EditorOf(low));
    EXPECT_EQ("LOW: " + lowText + "\nHIGH: " + highText, grid->m_item.m_tooltip);
    EXPECT_EQ(Text_ToWx(grid->m_item.m_tooltip), grid->GetToolTipText());
    EXPECT_EQ("Table: " + lowText + " | " + highText, grid->m_item.m_statusText);

    // A column's status names its member by its tree name, with the key's range.
    m_frame->m_view.aliasNames = true;
    // Alias names are on and HIGH has an alias, yet the column status below still uses the tree
    // name "HIGH".
    WriteShowList("/TONE/HIGH  High Tone\n");
    grid->ShowColumnStatus(1);
    EXPECT_EQ(Text_ToWx("HIGH: " + highText + " (0 - 2000)"), Status());
    grid->ShowColumnStatus(0);
    EXPECT_EQ(Text_ToWx("LOW: " + lowText + " (300 - 2000)"), Status());
    // Columns 2 and -1 lie outside the two-column group, so the status keeps LOW's text from the
    // call before.
    grid->ShowColumnStatus(2); // outside the group: nothing
    grid->ShowColumnStatus(-1);
    EXPECT_EQ(Text_ToWx("LOW: " + lowText + " (300 - 2000)"), Status());

    // Selecting a cell shows its column's member.
    grid->SetGridCursor(3, 1);
    EXPECT_EQ(Text_ToWx("HIGH: " + highText + " (0 - 2000)"), Status());

    grid->SetCellValue(2, 1, "440");
    EXPECT_EQ("440", grid->GetCellValueSafe(2, 1));
    // Row 16 and column 2 are each one past the 16 x 2 grid; these, the negative indices and the
    // far cell all read as "".
    const int outside[][2] = { { -1, 0 }, { 0, -1 }, { 16, 0 }, { 0, 2 }, { 1000, 1000 } };
    for (const auto& cell : outside)
        EXPECT_EQ("", grid->GetCellValueSafe(cell[0], cell[1])) << cell[0] << "," << cell[1];
}

TEST_F(BoundControlsTest, SingleNodeTextsNameTheNodeAndItsRange)
{
    ConfigTreeNode* port = Node("/SIP/SIP_PORT");
    // A ranged node's hint is its description followed by " (min - max)"; SIP_PROXY gets no range
    // suffix, so its hint is the description alone.
    std::string hint = std::string(cli_node_description(port)) + " (1 - 60)";
    EXPECT_EQ(hint, C_VantrelItem::GetHint(port));
    EXPECT_EQ(cli_node_description(Node("/SIP/SIP_PROXY")), C_VantrelItem::GetHint(Node("/SIP/SIP_PROXY")));

    C_VantrelItem item(m_frame, port);
    EXPECT_EQ(hint, item.m_tooltip);
    EXPECT_EQ("SIP_PORT: " + hint, item.m_statusText);
    WriteShowList("/SIP/SIP_PORT  Port\n");
    // A new item made after the show list names SIP_PORT takes the alias "Port" as its prefix; the
    // item made earlier keeps "SIP_PORT".
    EXPECT_EQ("Port: " + hint, C_VantrelItem(m_frame, port).m_statusText);
}

TEST_F(BoundControlsTest, ClickAndFocusShowTheStatusText)
{
    ConfigTreeNode* port = Node("/SIP/SIP_PORT");
    ConfigTreeNode* extra = Node("/SIP/SIP_EXTRA");
    C_VantrelTextCtrl* text =
        new C_VantrelTextCtrl(m_frame, port, m_panel, 50000, "12", wxPoint(0, 0), wxSize(80, 18));
    C_VantrelCheckBox* box =
        new C_VantrelCheckBox(m_frame, extra, m_panel, 50001, "", wxPoint(0, 30), wxDefaultSize, true);
    EXPECT_EQ("12", text->m_item.m_textValue);
    EXPECT_EQ(text, EditorOf(port));
    EXPECT_EQ("text", text->GetName());
    EXPECT_EQ("check", box->GetName());

    // Cleared so that the match after the click proves the click wrote the text.
    m_frame->SetStatusText("", 0);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Text_ToWx(text->m_item.m_statusText), Status());

    // Focus that arrives by Tab comes as a focus event, not through SetFocus.
    wxFocusEvent focus(wxEVT_SET_FOCUS, box->GetId());
    focus.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(focus);
    EXPECT_EQ(Text_ToWx(box->m_item.m_statusText), Status());

    // Cleared again so that the SetFocus path is checked on its own.
    m_frame->SetStatusText("", 0);
    text->SetFocus();
    EXPECT_EQ(Text_ToWx(text->m_item.m_statusText), Status());
}
