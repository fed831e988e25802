// Which nodes the pages show and under what names: the major-entries filter over the show list, display
// names and aliases, item paths and "names.txt".
#include "page_fixture.h"

namespace {

const char kShowList[] =
    "/SIP  Voice Protocol\n"
    "/SIP/SIP_PROXY  Proxy Server\n"
    "/SIP/SIP_PORT\n"      // visible first, hidden below: the hidden entry wins
    "#/SIP/SIP_PORT\n"
    "#/LAN/IP\n"           // hidden first, visible below
    "/LAN/IP\n"
    "/LAN\n"
    "/TONE\n"
    "/TONE/HIGH\n"         // a listed member of a group whose master is not listed
    "/TONE/OTHER\n"
    "/MISC/X\n";           // listed below an unlisted directory

class PageNamesTest : public PageTest {
protected:
    void ApplyFilter()
    {
        Page_SetNodeHidden(g_cliRoot, 0);
        Page_ApplyMajorFilter(g_cliRoot);
        Page_ApplyMajorFilter(g_cliRoot);
    }
};

struct HiddenRow {
    const char* path;
    uint32_t hidden;
    const char* why;
};

} // namespace

TEST_F(PageNamesTest, ShowListFilterHidesUnlistedAndHiddenEntriesWithTheirSubtreesAndGroups)
{
    BuildFixtureTree();
    WriteShowList(kShowList);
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
        EXPECT_EQ(row.hidden != 0, HiddenOf(Node(row.path))) << row.path << ": " << row.why;
    }
    EXPECT_FALSE(HiddenOf(g_cliRoot));

    // The filter only applies while major entries alone are shown, and only with a show list.
    auto expectNoneHidden = [&](const char* why) {
        ApplyFilter();
        for (const HiddenRow& row : rows)
            EXPECT_EQ(0u, HiddenOf(Node(row.path))) << row.path << " (" << why << ")";
    };
    m_frame->m_view.majorOnly = false;
    expectNoneHidden("all entries shown");
    m_frame->m_view.majorOnly = true;
    ShowList_Free();
    expectNoneHidden("no show list");
}

TEST_F(PageNamesTest, DisplayNamesComeFromTheShowListWhileAliasesAreShown)
{
    BuildFixtureTree();
    WriteShowList(kShowList);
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
        m_frame->m_view.aliasNames = true;
        EXPECT_STREQ(row.display, Page_GetDisplayName(node)) << row.path;
        EXPECT_STREQ(row.alias, Page_LookupAliasName(node)) << row.path;
        m_frame->m_view.aliasNames = false;
        EXPECT_STREQ(cli_node_name(node), Page_GetDisplayName(node)) << row.path;
    }
    // Without a show list the tree names stand, aliases on or not.
    ShowList_Free();
    m_frame->m_view.aliasNames = true;
    EXPECT_STREQ("SIP_EXTRA", Page_GetDisplayName(Node("/SIP/SIP_EXTRA")));
    EXPECT_STREQ("", Page_LookupAliasName(Node("/SIP/SIP_EXTRA")));
}

// With all entries shown and aliases on, the pages of nodes the show list does not name carry their
// tree names on their tabs and rows, never empty labels.
TEST_F(PageNamesTest, AllEntriesViewNamesUnlistedNodesByTheirTreeNames)
{
    BuildFixtureTree();
    WriteShowList(kShowList);
    m_frame->m_view.majorOnly = false;
    m_frame->m_view.aliasNames = true;
    m_frame->BuildPages();
    std::vector<std::string> tabs;
    for (size_t i = 0; i < m_frame->m_notebook->GetPageCount(); i++)
        tabs.push_back(Text_FromWx(m_frame->m_notebook->GetPageText(i)));
    EXPECT_EQ((std::vector<std::string>{ "Voice Protocol", "LAN", "TONE", "MISC" }), tabs);
}

TEST_F(PageNamesTest, NamesFileListsEveryItemPathIndentedByDepth)
{
    BuildFixtureTree();
    cli_new_key_leaf(Dir(Node("/SIP"), "SUB"), "DEEP", KEY_Dns);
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

TEST_F(PageNamesTest, ItemPathOfADeepTreeKeepsItsLowerPart)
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

TEST_F(PageNamesTest, ShowListDumpMarksHiddenEntries)
{
    WriteShowList("/SIP  Voice\n#/LAN\n");
    ConsoleCapture console;
    ShowList_Dump();
    std::string text = console.Joined();
    EXPECT_NE(std::string::npos, text.find("$Y$rShow(2)\n"));
    EXPECT_NE(std::string::npos, text.find("# $i  1$< [$y/SIP$<] [$yVoice$<] \n"));
    EXPECT_NE(std::string::npos, text.find("# $i  2$< [$y/LAN$<] [$y$<] $R\n"));
}
