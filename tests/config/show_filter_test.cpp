// Which nodes the pages show and under what names: the major-entries filter over the show list, display
// names and aliases, item paths and "names.txt".
#include "config/show_filter.h"

#include "cli_fixture.h"
#include "config/app_settings.h"
#include "core/ptr_array.h"
#include "support/recording_sink.h"
#include "support/scratch_dir.h"
#include "support/tree_fixture.h"

#include <set>
#include <string>

namespace {

class ShowFilterTest : public CliFixture {
protected:
    void SetUp() override
    {
        m_dir = new ScratchDir();
        CliFixture::SetUp();
        ShowList_Free();
    }
    void TearDown() override
    {
        ShowList_Free();
        CliFixture::TearDown();
        delete m_dir;
    }

    void ApplyFilter()
    {
        Page_SetNodeHidden(m_marks, g_cliRoot, 0);
        Page_ApplyMajorFilter(m_marks, g_cliRoot, m_majorOnly);
        Page_ApplyMajorFilter(m_marks, g_cliRoot, m_majorOnly);
    }

    uint32_t Hidden(const char* path) const { return m_marks.IsHidden(Node(path)) ? 1 : 0; }

    // Replaces the tree by the fixture tree:
    //   SIP (dir)          SIP_PROXY, SIP_PORT, SIP_EXTRA
    //   LAN (dir)          IP
    //   TONE (dir)         LOW (master), HIGH (its group member), OTHER
    //   MISC (dir)         X
    void BuildFixtureTree()
    {
        ClearTree();
        ConfigTreeNode* sip = Dir(g_cliRoot, "SIP");
        KeyLeaf(sip, "SIP_PROXY", TK_NAME);
        KeyLeaf(sip, "SIP_PORT", TK_TIMEOUT);
        KeyLeaf(sip, "SIP_EXTRA", TK_ENABLE);
        KeyLeaf(Dir(g_cliRoot, "LAN"), "IP", TK_NAME);
        ConfigTreeNode* tone = Dir(g_cliRoot, "TONE");
        ConfigTreeNode* low = cli_group_begin(KeyLeaf(tone, "LOW", TK_TIMEOUT));
        ASSERT_EQ(1, cli_group_add(low, KeyLeaf(tone, "HIGH", TK_ENABLE)));
        KeyLeaf(tone, "OTHER", TK_NAME);
        KeyLeaf(Dir(g_cliRoot, "MISC"), "X", TK_NAME);
        cli_number_nodes();
    }

    static void WriteShowList(const std::string& text)
    {
        ASSERT_TRUE(WriteWholeFile(APP_SHOW_LIST_FILE, text));
        ShowList_Load();
    }

    ScratchDir* m_dir = nullptr;
    bool m_majorOnly = true; // the view switch the filter is given
    // The hidden marks, kept apart from the tree as the editor's pages keep them.
    class Marks : public ShowHiddenMarks {
    public:
        bool IsHidden(const ConfigTreeNode* node) const override { return hidden.count(node) != 0; }
        void SetHidden(const ConfigTreeNode* node, bool flag) override
        {
            if (flag)
                hidden.insert(node);
            else
                hidden.erase(node);
        }
        std::set<const ConfigTreeNode*> hidden;
    } m_marks;
};

struct HiddenRow {
    const char* path;
    uint32_t hidden;
    const char* why;
};

} // namespace

TEST_F(ShowFilterTest, ShowListFilterHidesUnlistedAndHiddenEntriesWithTheirSubtreesAndGroups)
{
    BuildFixtureTree();
    WriteShowList(kFixtureShowList);
    ApplyFilter();
    const HiddenRow rows[] = {
        { "/SIP", 0, "listed" },
        { "/SIP/SIP_PROXY", 0, "listed with an alias" },
        { "/SIP/SIP_PORT", 1, "a \"#\" entry below a visible one" },
        { "/SIP/SIP_EXTRA", 1, "not listed" },
        { "/LAN", 1, "listed, but every child is hidden" },
        { "/LAN/IP", 1, "a \"#\" entry above a visible one" },
        { "/TONE", 0, "listed, one child shown" },
        { "/TONE/LOW", 1, "a group master not listed" },
        { "/TONE/HIGH", 1, "listed, but a member of a hidden group" },
        { "/TONE/OTHER", 0, "listed" },
        { "/MISC", 1, "not listed" },
        { "/MISC/X", 1, "listed below a hidden directory" },
    };
    for (const HiddenRow& row : rows) {
        ASSERT_NE(nullptr, Node(row.path)) << row.path;
        EXPECT_EQ(row.hidden, Hidden(row.path)) << row.path << ": " << row.why;
    }
    EXPECT_FALSE(m_marks.IsHidden(g_cliRoot));

    // The filter only applies while major entries alone are shown, and only with a show list.
    auto expectNoneHidden = [&](const char* why) {
        ApplyFilter();
        for (const HiddenRow& row : rows)
            EXPECT_EQ(0u, Hidden(row.path)) << row.path << " (" << why << ")";
    };
    m_majorOnly = false;
    expectNoneHidden("all entries shown");
    m_majorOnly = true;
    ShowList_Free();
    expectNoneHidden("no show list");
}

TEST_F(ShowFilterTest, DisplayNamesComeFromTheShowListWhileAliasesAreShown)
{
    BuildFixtureTree();
    WriteShowList(kFixtureShowList);
    struct Row {
        const char* path;
        const char* display; // aliases shown
        const char* alias;   // the show list's alias
    } rows[] = {
        { "/SIP", "Voice Protocol", "Voice Protocol" },
        { "/SIP/SIP_PROXY", "Proxy Server", "Proxy Server" },
        { "/SIP/SIP_PORT", "SIP_PORT", "SIP_PORT" }, // listed without an alias: its name
        { "/SIP/SIP_EXTRA", "SIP_EXTRA", "" },       // not listed (seen with all entries): its name
        { "/MISC", "MISC", "" },                     // a top-level node not listed: its name on the tab
    };
    for (const Row& row : rows) {
        ConfigTreeNode* node = Node(row.path);
        EXPECT_STREQ(row.display, Page_GetDisplayName(node, true)) << row.path;
        EXPECT_STREQ(row.alias, Page_LookupAliasName(node)) << row.path;
        EXPECT_STREQ(cli_node_name(node), Page_GetDisplayName(node, false)) << row.path;
    }
    // Without a show list the tree names stand, aliases on or not.
    ShowList_Free();
    EXPECT_STREQ("SIP_EXTRA", Page_GetDisplayName(Node("/SIP/SIP_EXTRA"), true));
    EXPECT_STREQ("", Page_LookupAliasName(Node("/SIP/SIP_EXTRA")));
}

TEST_F(ShowFilterTest, NamesFileListsEveryItemPathIndentedByDepth)
{
    BuildFixtureTree();
    KeyLeaf(Dir(Node("/SIP"), "SUB"), "DEEP", TK_NAME);
    WriteShowList("#/SIP\n"); // hidden nodes are listed too
    Page_DumpNames(PAGE_NAMES_FILE);
    EXPECT_EQ("/SIP\n"
              "    /SIP/SIP_PROXY\n"
              "    /SIP/SIP_PORT\n"
              "    /SIP/SIP_EXTRA\n"
              "    /SIP/SUB\n"
              "        /SIP/SUB/DEEP\n"
              "/LAN\n"
              "    /LAN/IP\n"
              "/TONE\n"
              "    /TONE/LOW\n"
              "    /TONE/HIGH\n"
              "    /TONE/OTHER\n"
              "/MISC\n"
              "    /MISC/X\n",
              ReadWholeFile(PAGE_NAMES_FILE));

    // A file that cannot be opened is skipped.
    Page_DumpNames("no-such-dir/names.txt");
}

TEST_F(ShowFilterTest, ItemPathOfADeepTreeKeepsItsLowerPart)
{
    ClearTree();
    EXPECT_STREQ("", Page_GetItemPath(g_cliRoot));
    ConfigTreeNode* node = g_cliRoot;
    std::string full;
    for (int level = 0; level < 11; level++) {
        std::string name(100, static_cast<char>('a' + level));
        node = Dir(node, name.c_str());
        full += "/" + name;
        if (level == 0) {
            EXPECT_EQ(full, Page_GetItemPath(node));
        }
    }
    ASSERT_EQ(1111u, full.size());
    EXPECT_EQ(full.substr(full.size() - PAGE_ITEM_PATH_MAX), Page_GetItemPath(node));
}

TEST_F(ShowFilterTest, ShowListDumpMarksHiddenEntries)
{
    WriteShowList("/SIP  Voice\n#/LAN\n");
    ConsoleCapture console;
    ShowList_Dump();
    std::string text = console.Joined();
    EXPECT_NE(std::string::npos, text.find("$Y$rShow(2)\n"));
    EXPECT_NE(std::string::npos, text.find("# $i  1$< [$y/SIP$<] [$yVoice$<] \n"));
    EXPECT_NE(std::string::npos, text.find("# $i  2$< [$y/LAN$<] [$y$<] $R\n"));
}
