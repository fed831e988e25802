// The editor's pages: built from the default template and from fixture trees, with the show list's
// filter, the unchecked-items switch, group grids, the console echo and report, and the select-all boxes.
#include "page_fixture.h"

#include "config/factory_defaults.h"
#include "widgets/markup.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace {

class PagesTest : public PageTest {
protected:
    wxNotebook* Book() { return m_frame->m_notebook; }

    void Tick(const char* path)
    {
        ConfigTreeNode* node = Node(path);
        ASSERT_NE(nullptr, node) << path;
        PackDocument_SetKeyFlag(&m_frame->m_doc, node->keyIndex, 1);
    }

    static bool IsGrey(const wxColour& colour) { return colour == wxColour(200, 200, 200); }

    // Every window below a window, depth first.
    static void Collect(wxWindow* window, std::vector<wxWindow*>& out)
    {
        for (wxWindow* child : window->GetChildren()) {
            out.push_back(child);
            Collect(child, out);
        }
    }
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

int CountOf(const std::vector<std::string>& lines, const std::string& line)
{
    int n = 0;
    for (const std::string& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

// The text that the console draws of a coded line: its pieces, without the codes.
std::string Visible(const std::string& coded)
{
    auto measure = [](const wxString& text, const wxFont&) { return static_cast<int>(text.length()); };
    MarkupLayout layout = Markup_Layout(wxRect(0, 0, 4000, 20), *wxBLACK, *wxWHITE, coded.c_str(), nullptr, 0, 0,
                                        -1, -1, *wxNORMAL_FONT, measure);
    std::string text;
    for (const MarkupOp& op : layout.ops) {
        if (op.kind == MARKUP_OP_PIECE)
            text += op.text;
    }
    return text;
}

} // namespace

TEST_F(PagesTest, DefaultTemplateGivesAPagePerTopLevelNodeAndIdsRestartOnEveryBuild)
{
    g_keepKeyDefs = true; // nothing is recorded outside the scratch directory
    ASSERT_TRUE(PackDocument_WriteDefaultTemplate(&m_frame->m_doc, "default.tpl"));
    KeyDef_FreeList();
    g_keepKeyDefs = false;
    ASSERT_TRUE(PackDocument_LoadFile(&m_frame->m_doc, "default.tpl"));
    g_cliStore = &m_frame->m_doc.store;
    m_frame->m_loaded = true;

    for (int build = 0; build < 3; build++) {
        SCOPED_TRACE(build);
        if (build > 0)
            m_frame->ClearPages();
        remove(PAGE_NAMES_FILE);
        m_frame->BuildPages();
        Gui_ProcessEvents();

        ASSERT_EQ(35u, Book()->GetPageCount());
        EXPECT_EQ(0, Book()->GetSelection());
        EXPECT_TRUE(m_frame->m_pages.HiddenPages().empty());
        ConfigTreeNode* first = static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, 0));
        ASSERT_NE(nullptr, BoxOf(first));
        EXPECT_EQ(PAGE_FIRST_CONTROL_ID, BoxOf(first)->m_item.m_controlId);
        EXPECT_EQ(Text_ToWx(cli_node_name(first)), Book()->GetPageText(0)); // no show list: tree names

        std::string names = ReadWholeFile(PAGE_NAMES_FILE);
        EXPECT_EQ(0u, names.find(std::string("/") + cli_node_name(first) + "\n"));

        // Every control carries a window id the toolkit accepts.
        std::vector<wxWindow*> windows;
        Collect(Book(), windows);
        int controls = 0;
        for (wxWindow* window : windows) {
            EXPECT_LT(window->GetId(), 32767);
            controls += dynamic_cast<C_VantrelCheckBox*>(window) != nullptr ? 1 : 0;
        }
        EXPECT_GT(controls, 35);

        // A password's field hides what it holds; other text fields do not.
        ConfigTreeNode* password = Node("/NET/WAN/PPPOE/PPPOE_PASSWORD");
        ConfigTreeNode* account = Node("/NET/WAN/PPPOE/PPPOE_ACCOUNT");
        ASSERT_TRUE(password != nullptr && EditorOf(password) != nullptr);
        ASSERT_TRUE(account != nullptr && EditorOf(account) != nullptr);
        EXPECT_TRUE(EditorOf(password)->HasFlag(wxTE_PASSWORD));
        EXPECT_FALSE(EditorOf(account)->HasFlag(wxTE_PASSWORD));
    }
    EXPECT_GE(m_frame->m_pages.m_nextControlId, PAGE_FIRST_CONTROL_ID + 35);

    m_frame->m_pages.m_nextControlId = INT_MAX;
    EXPECT_EQ(INT_MAX, m_frame->m_pages.NextControlId());
    EXPECT_EQ(PAGE_FIRST_CONTROL_ID, m_frame->m_pages.NextControlId());
    EXPECT_EQ(PAGE_FIRST_CONTROL_ID + 1, m_frame->m_pages.NextControlId());
}

TEST_F(PagesTest, GroupGridsLabelAndShadeTheToneAndLongDistanceTables)
{
    ClearTree();
    ConfigTreeNode* tone = Dir(g_cliRoot, "TONE");
    ConfigTreeNode* low = cli_group_begin(cli_new_key_leaf(tone, "LOW", KEY_TrunkCptLowFrequency));
    for (int key = KEY_TrunkCptHighFrequency; key <= KEY_TrunkCptTOff2; key++) {
        std::string name = "T" + std::to_string(key);
        ASSERT_EQ(1, cli_group_add(low, cli_new_key_leaf(tone, name.c_str(), key)));
    }
    // A template may bring a group whose members differ in count: only the rows that exist are filled.
    ConfigTreeNode* shortMember = cli_new_key_leaf(tone, "SHORT", KEY_Dns);
    PtrArray_Add(&low->groupMembers, shortMember);
    shortMember->groupMaster = low;
    ConfigTreeNode* ld = Dir(g_cliRoot, "LD");
    ConfigTreeNode* control = cli_group_begin(cli_new_key_leaf(ld, "CONTROL", KEY_LongDistanceControl));
    ASSERT_EQ(1, cli_group_add(control, cli_new_key_leaf(ld, "EXCEPTION", KEY_LongDistanceException)));
    cli_number_nodes();
    AllocFlags();

    m_frame->BuildPages();
    Gui_ProcessEvents();
    ASSERT_EQ(2u, Book()->GetPageCount());

    C_VantrelGrid* toneGrid = dynamic_cast<C_VantrelGrid*>(EditorOf(low));
    ASSERT_NE(nullptr, toneGrid);
    ASSERT_EQ(16, toneGrid->GetNumberRows());
    ASSERT_EQ(7, toneGrid->GetNumberCols());
    EXPECT_EQ(100, toneGrid->GetRowLabelSize());
    EXPECT_EQ("     ", BoxOf(low)->GetLabel()); // a key of 16 values is named by its column
    const char* tones[] = { "Dial Tone", "Congestion Tone", "Busy Tone", "Ring-Back Tone" };
    for (int r = 0; r < 16; r++) {
        EXPECT_EQ(tones[r % 4], toneGrid->GetRowLabelValue(r)) << r;
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(r % 4 == 0, IsGrey(toneGrid->GetCellBackgroundColour(r, c))) << r << "," << c;
    }
    for (int i = 0; i < PtrArray_Count(&low->groupMembers); i++) {
        ConfigTreeNode* member = static_cast<ConfigTreeNode*>(PtrArray_Get(&low->groupMembers, i));
        EXPECT_EQ(toneGrid, EditorOf(member)) << i;
        EXPECT_EQ(BoxOf(low), BoxOf(member)) << i;
        EXPECT_EQ(Text_ToWx(cli_node_name(member)), toneGrid->GetColLabelValue(i)) << i;
    }
    wxColour panel = toneGrid->GetParent()->GetBackgroundColour();
    EXPECT_NE(panel, toneGrid->GetCellBackgroundColour(0, 6)); // the one row SHORT has
    for (int r = 1; r < 16; r++) {
        EXPECT_EQ("", toneGrid->GetCellValue(r, 6)) << r;
        EXPECT_EQ(panel, toneGrid->GetCellBackgroundColour(r, 6)) << r;
    }

    C_VantrelGrid* ldGrid = dynamic_cast<C_VantrelGrid*>(EditorOf(control));
    ASSERT_NE(nullptr, ldGrid);
    ASSERT_EQ(120, ldGrid->GetNumberRows());
    EXPECT_EQ(50, ldGrid->GetRowLabelSize());
    const struct {
        int row;
        const char* label;
        bool grey;
    } rows[] = { { 0, "0_0", false }, { 19, "0_19", false }, { 20, "1_0", true }, { 39, "1_19", true },
                 { 40, "2_0", false }, { 60, "3_0", true }, { 99, "4_19", false }, { 119, "5_19", true } };
    for (const auto& row : rows) {
        EXPECT_EQ(row.label, ldGrid->GetRowLabelValue(row.row));
        for (int c = 0; c < 2; c++)
            EXPECT_EQ(row.grey, IsGrey(ldGrid->GetCellBackgroundColour(row.row, c))) << row.row << "," << c;
    }
    EXPECT_EQ(1, m_frame->m_pages.m_shadePhase); // 120 rows per column: back where it started
}

TEST_F(PagesTest, UncheckedItemsSwitchLeavesOutUnselectedRowsAndGroups)
{
    BuildFixtureTree();
    Tick("/TONE/OTHER");
    m_frame->m_view.uncheckedItems = false;
    m_frame->BuildPages();
    Gui_ProcessEvents();

    EXPECT_EQ(4u, Book()->GetPageCount()); // pages stay; their rows do not
    const struct {
        const char* path;
        bool row;
    } rows[] = { { "/SIP", false }, { "/SIP/SIP_PROXY", false }, { "/LAN", false }, { "/TONE", true },
                 { "/TONE/LOW", false }, { "/TONE/HIGH", false }, { "/TONE/OTHER", true } };
    for (const auto& row : rows) {
        ConfigTreeNode* node = Node(row.path);
        EXPECT_EQ(row.row, BoxOf(node) != nullptr) << row.path;
        EXPECT_EQ(row.row && node->keyIndex >= 0, EditorOf(node) != nullptr) << row.path;
    }
    ASSERT_NE(nullptr, BoxOf(Node("/TONE/OTHER")));
    EXPECT_TRUE(BoxOf(Node("/TONE/OTHER"))->GetValue());

    m_frame->ClearPages();
    m_frame->m_view.uncheckedItems = true;
    m_frame->BuildPages();
    for (const auto& row : rows)
        EXPECT_NE(nullptr, BoxOf(Node(row.path))) << row.path;
    EXPECT_NE(nullptr, EditorOf(Node("/TONE/HIGH")));
}

TEST_F(PagesTest, CheckRowsCarryLabelsColoursAndTheRedBoxOfAnUnknownDescription)
{
    BuildFixtureTree();
    m_frame->BuildPages();
    Gui_ProcessEvents();

    // Fixture directories have no help text: "Unknown message".
    C_VantrelCheckBox* top = BoxOf(Node("/SIP"));
    EXPECT_EQ("     Unknown message ( Page Select All )", top->GetLabel());
    EXPECT_EQ(*wxRED, top->GetBackgroundColour());
    EXPECT_EQ(wxColour(0, 0, 255), top->GetForegroundColour());
    EXPECT_EQ("Unknown message", top->GetToolTipText());

    C_VantrelCheckBox* leaf = BoxOf(Node("/SIP/SIP_PORT"));
    EXPECT_EQ("     SIP_PORT", leaf->GetLabel());
    EXPECT_NE(*wxRED, leaf->GetBackgroundColour());
    EXPECT_EQ(Text_ToWx(cli_node_description(Node("/SIP/SIP_PORT"))), leaf->GetToolTipText());
    EXPECT_EQ(0, leaf->m_isValueBox);

    // The editors: a text field for INT and STR, a value box for BOOL, beside the row's box.
    EXPECT_NE(nullptr, dynamic_cast<C_VantrelTextCtrl*>(EditorOf(Node("/SIP/SIP_PORT"))));
    EXPECT_NE(nullptr, dynamic_cast<C_VantrelTextCtrl*>(EditorOf(Node("/SIP/SIP_PROXY"))));
    C_VantrelCheckBox* value = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node("/SIP/SIP_EXTRA")));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(1, value->m_isValueBox);
    wxWindow* portEditor = EditorOf(Node("/SIP/SIP_PORT"));
    EXPECT_EQ(leaf->GetPosition().x + leaf->GetSize().x + PAGE_ROW_GAP, portEditor->GetPosition().x);
    EXPECT_EQ(leaf->GetPosition().y, portEditor->GetPosition().y);
    EXPECT_EQ(top->GetPosition().x + PAGE_INDENT, leaf->GetPosition().x);
}

TEST_F(PagesTest, HiddenNodesKeepHiddenControlsAndTheirSelectionsAreReported)
{
    BuildFixtureTree();
    WriteShowList("/SIP\n"
                  "/SIP/SIP_PROXY\n"
                  "#/SIP/SIP_PORT\n"
                  "#/SIP/SIP_EXTRA  Extra Line\n"
                  "/TONE\n"
                  "/TONE/OTHER\n");
    const char* ticked[] = { "/SIP/SIP_PROXY", "/SIP/SIP_PORT", "/SIP/SIP_EXTRA", "/TONE/LOW", "/TONE/HIGH",
                             "/MISC/X" };
    for (const char* path : ticked)
        Tick(path);

    ConsoleCapture console;
    m_frame->BuildPages();
    Gui_ProcessEvents();

    ASSERT_EQ(2u, Book()->GetPageCount());
    EXPECT_EQ("SIP", Book()->GetPageText(0));
    EXPECT_EQ("TONE", Book()->GetPageText(1));
    ASSERT_EQ(2u, m_frame->m_pages.HiddenPages().size()); // LAN and MISC
    for (int i = 0; i < 2; i++) {
        wxWindow* page = m_frame->m_pages.HiddenPages()[i];
        EXPECT_EQ(Book(), page->GetParent());
        EXPECT_FALSE(page->IsShown());
        EXPECT_EQ(wxNOT_FOUND, Book()->FindPage(page));
    }
    ConfigTreeNode* port = Node("/SIP/SIP_PORT");
    ASSERT_NE(nullptr, BoxOf(port));
    EXPECT_FALSE(BoxOf(port)->IsShown());
    EXPECT_FALSE(EditorOf(port)->IsShown());
    EXPECT_TRUE(BoxOf(Node("/SIP/SIP_PROXY"))->IsShown());
    EXPECT_NE(nullptr, BoxOf(Node("/MISC/X")));

    const std::vector<std::string>& lines = console.lines;
    EXPECT_TRUE(Contains(lines, "$y==>$< SIP$y/$<SIP_PROXY\n"));
    EXPECT_TRUE(Contains(lines, "$y==>$< TONE$y/$<LOW\n"));
    EXPECT_FALSE(Contains(lines, "$y==>$< TONE$y/$<HIGH\n")); // a group is echoed by its master
    EXPECT_EQ(1, CountOf(lines, "$Y$rSelected but hidden items:\n"));
    EXPECT_TRUE(Contains(lines, "#$i  1$< $r/SIP/SIP_PORT$<\n"));
    EXPECT_TRUE(Contains(lines, "#$i  2$< $r/SIP/SIP_EXTRA$< : $aExtra Line$<\n"));
    EXPECT_TRUE(Contains(lines, "#$i  3$< $r/TONE/LOW$<\n"));
    EXPECT_TRUE(Contains(lines, "#$i  4$< $r/MISC/X$<\n"));
    EXPECT_EQ(0, CountOf(lines, "#$i  5$< $r/TONE/HIGH$<\n"));

    // Nothing selected and hidden: not even the header; the numbering starts again.
    m_frame->ClearPages();
    EXPECT_TRUE(m_frame->m_pages.HiddenPages().empty());
    EXPECT_EQ(nullptr, BoxOf(port));
    EXPECT_EQ(nullptr, EditorOf(port));
    AllocFlags();
    console.ClearLines();
    m_frame->BuildPages();
    EXPECT_EQ(0, CountOf(console.lines, "$Y$rSelected but hidden items:\n"));
}

// Node names come with the template and aliases with the show list: the console shows them as they
// are, a "$" in them never read as a colour code.
TEST_F(PagesTest, EchoAndReportShowNamesWithDollarsAsTheyAre)
{
    ClearTree();
    ConfigTreeNode* dir = Dir(g_cliRoot, "A$rB");
    cli_new_key_leaf(dir, "X$[", KEY_Ip);
    cli_new_key_leaf(dir, "Y", KEY_Mask);
    cli_number_nodes();
    AllocFlags();
    WriteShowList("/A$rB\n/A$rB/X$[\n#/A$rB/Y  Cost $5\n");
    Tick("/A$rB/X$[");
    Tick("/A$rB/Y");

    ConsoleCapture console;
    m_frame->BuildPages();

    const std::vector<std::string>& lines = console.lines;
    EXPECT_TRUE(Contains(lines, "$y==>$< A$$rB$y/$<X$$[\n"));
    EXPECT_EQ("==> A$rB/X$[", Visible("$y==>$< A$$rB$y/$<X$$[\n"));
    EXPECT_TRUE(Contains(lines, "#$i  1$< $r/A$$rB/Y$< : $aCost $$5$<\n"));
    EXPECT_EQ("#  1 /A$rB/Y : Cost $5", Visible("#$i  1$< $r/A$$rB/Y$< : $aCost $$5$<\n"));
}

TEST_F(PagesTest, SelectAllTicksTheSubtreesBoxesAndLeavesTheFlagsAlone)
{
    BuildFixtureTree();
    m_frame->BuildPages();
    Gui_ProcessEvents();

    Click(BoxOf(Node("/TONE")), true);
    const char* inside[] = { "/TONE", "/TONE/LOW", "/TONE/HIGH", "/TONE/OTHER" };
    for (const char* path : inside)
        EXPECT_TRUE(BoxOf(Node(path))->GetValue()) << path;
    EXPECT_FALSE(BoxOf(Node("/SIP/SIP_PROXY"))->GetValue());
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&m_frame->m_doc, KEY_Gateway)); // only the read-back sets flags
    EXPECT_TRUE(BoxOf(Node("/TONE/OTHER"))->IsModified());

    Click(BoxOf(Node("/TONE/LOW")), false); // a group's shared box
    EXPECT_FALSE(BoxOf(Node("/TONE/HIGH"))->GetValue());
    EXPECT_TRUE(BoxOf(Node("/TONE/OTHER"))->GetValue());

    // A box that carries no node, and an event without a box, change nothing.
    C_VantrelCheckBox* stray = new C_VantrelCheckBox(m_frame, nullptr, BoxOf(Node("/SIP"))->GetParent(), 1,
                                                     "", wxDefaultPosition, wxDefaultSize, false);
    stray->Bind(wxEVT_CHECKBOX, &C_PageBuilder::OnSelectAll);
    Click(stray, true);
    wxCommandEvent bare(wxEVT_CHECKBOX);
    bare.SetInt(0);
    C_PageBuilder::OnSelectAll(bare);
    EXPECT_TRUE(BoxOf(Node("/TONE/OTHER"))->GetValue());
}
