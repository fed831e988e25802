#include "config/app_settings.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ShowListTest : public ScratchDirTest {
protected:
    void TearDown() override
    {
        ShowList_Free();
        ScratchDirTest::TearDown();
    }

    const ShowListEntry* Entry(int i) { return static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i)); }
};

TEST_F(ShowListTest, LinesGiveKeysAliasesAndVisibility)
{
    ASSERT_TRUE(WriteWholeFile("show.txt",
                               "/SIP/ACCOUNT  My  Accounts  \n" // inner blanks of the alias kept
                               "\n"                             // empty line: no entry
                               "   \t  \n"                      // blanks only: no entry
                               " #/NET\n"                       // "#" after a blank is part of the key
                               "/NAT\xA0\x41lias\xB0x\xC0\n"    // bytes from 128 up are blanks at the ends
                               "/QOS\r\n"));
    ShowList_Load();
    struct Row {
        const char* key;
        const char* alias;
        int visible;
    } rows[] = {
        { "/SIP/ACCOUNT", "My  Accounts", 1 },
        { "#/NET", "", 1 },
        { "/NAT", "Alias\xB0x", 1 },
        { "/QOS", "", 1 },
    };
    ASSERT_EQ(4, PtrArray_Count(&g_showList));
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(rows[i].key, Entry(i)->key) << i;
        EXPECT_STREQ(rows[i].alias, Entry(i)->value) << i;
        EXPECT_EQ(rows[i].visible, Entry(i)->visible) << i;
    }
}

TEST_F(ShowListTest, HiddenEntryHidesEveryKeyItPrefixesInAnyOrder)
{
    ASSERT_TRUE(WriteWholeFile("show.txt", "/SIP/ACCOUNT\n/SIPX\n/NET\n#/SIP Hidden\n/SIP/PROXY Proxy\n"));
    ShowList_Load();
    ASSERT_EQ(5, PtrArray_Count(&g_showList));
    int visible[] = { 0, 0, 1, 0, 0 }; // "/SIPX" only begins with "/SIP", and is hidden too
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(visible[i], Entry(i)->visible) << Entry(i)->key;
    EXPECT_STREQ("Hidden", Entry(3)->value);
}

TEST_F(ShowListTest, MissingFileGivesEmptyListAndLongLinesSplit)
{
    ShowList_Load();
    EXPECT_EQ(0, PtrArray_Count(&g_showList));
    // A line past 1022 characters goes on as a line of its own.
    ASSERT_TRUE(WriteWholeFile("show.txt", std::string(1022, 'a') + "/REST\n"));
    ShowList_Load();
    ASSERT_EQ(2, PtrArray_Count(&g_showList));
    EXPECT_EQ(std::string(1022, 'a'), Entry(0)->key);
    EXPECT_STREQ("/REST", Entry(1)->key);
}

TEST(ShowListEntryTest, NewEntryRefusesEmptyKeys)
{
    EXPECT_EQ(nullptr, ShowList_NewEntry(nullptr, "x", 1));
    EXPECT_EQ(nullptr, ShowList_NewEntry("", "x", 1));
    ShowListEntry* e = ShowList_NewEntry("/A", nullptr, 0);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("/A", e->key);
    EXPECT_STREQ("", e->value);
    EXPECT_EQ(0, e->visible);
    free(e);
    EXPECT_FALSE(ShowList_ParseLine(nullptr));
}

// Nothing in this test program runs a start-up: the list of hidden pages takes pages as it is.
TEST(HiddenPagesTest, UsableBeforeAnyStartUp)
{
    EXPECT_EQ(-1, g_hiddenPages.maxCapacity);
    EXPECT_EQ(10, g_hiddenPages.growStep);
    int page = 0;
    ASSERT_EQ(0, PtrArray_Add(&g_hiddenPages, &page));
    EXPECT_EQ(&page, PtrArray_Get(&g_hiddenPages, 0));
    PtrArray_Destroy(&g_hiddenPages, false);
}

class AppCfgTest : public ScratchDirTest {};

TEST_F(AppCfgTest, DefaultsBeforeAndAfterLoadAndFirstSave)
{
    AppCfg cfg;
    EXPECT_EQ("", cfg.GetString(1));
    EXPECT_EQ(0, cfg.GetInt(1));
    EXPECT_FALSE(cfg.GetBool(1));
    cfg.SetString(1, "ignored");
    cfg.Save(); // nothing to write before a load
    struct stat st;
    EXPECT_NE(0, stat("s_app_cfg.ini", &st));

    cfg.Load();
    EXPECT_EQ("./tftp_log", cfg.GetString(0));
    EXPECT_EQ("./profile", cfg.GetString(1));
    EXPECT_EQ("", cfg.GetString(2));
    EXPECT_EQ("", cfg.GetString(-1));
    cfg.Save();
    EXPECT_EQ(0, stat("s_app_cfg.ini", &st));
    std::string text = ReadWholeFile("s_app_cfg.ini");
    EXPECT_NE(std::string::npos, text.find("AppCfgTftpDir=./tftp_log")) << text;
    EXPECT_NE(std::string::npos, text.find("AppCfgProfileDir=./profile")) << text;
}

TEST_F(AppCfgTest, ValuesRoundTripWithoutExpansion)
{
    AppCfg cfg;
    cfg.Load();
    cfg.SetString(0, "$HOME/logs");
    cfg.SetString(1, "/srv/profiles");
    cfg.Save();
    AppCfg again;
    again.Load();
    EXPECT_EQ("$HOME/logs", again.GetString(0));
    EXPECT_EQ("/srv/profiles", again.GetString(1));
}

TEST_F(AppCfgTest, NumbersAndBooleans)
{
    AppCfg cfg;
    cfg.Load();
    struct Case {
        const char* text;
        int number;
        bool flag;
    } cases[] = {
        { "1", 1, true },
        { "01", 1, true },     // leading zero
        { "word", 0, false },  // no digits
        { "12abc", 12, false }, // leading digits only
        { "99999999999", 2147483647, false }, // held at the top of the range
    };
    for (const Case& c : cases) {
        cfg.SetString(0, c.text);
        EXPECT_EQ(c.number, cfg.GetInt(0)) << c.text;
        EXPECT_EQ(c.flag, cfg.GetBool(0)) << c.text;
    }
    cfg.SetInt(0, -5);
    EXPECT_EQ("-5", cfg.GetString(0));
    cfg.SetIntFromString(0, "42x");
    EXPECT_EQ("42", cfg.GetString(0));
    cfg.SetBool(0, true);
    EXPECT_EQ("1", cfg.GetString(0));
    cfg.SetBool(0, false);
    EXPECT_EQ("0", cfg.GetString(0));
}

TEST_F(AppCfgTest, WorkDirsAreMadeOnce)
{
    App_CreateWorkDirs();
    App_CreateWorkDirs();
    struct stat st;
    ASSERT_EQ(0, stat("tftp_log", &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(0, stat("profile", &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

} // namespace
