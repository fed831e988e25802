/*
 * Tests the show-list loader and the application settings store by writing files by relative name,
 * running the loader or settings code on them, and comparing what comes back. ShowList_Load fills
 * the global g_showList, which the fixture tests read through the PtrArray accessors and TearDown
 * frees. An AppCfg must be loaded before Save writes anything, while the AppCfgText functions are
 * checked directly on strings. Loads and saves that could block or act on the whole process run in
 * a child with a deadline, and ToolkitVoices counts any wxWidgets log record or assertion raised
 * meanwhile, so silence can be asserted.
 */
#include "config/app_settings.h"

#include "support/child_deadline.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/log.h>

namespace {

class ShowListTest : public ScratchDirTest {
protected:
    // The global list is freed before the base teardown, so no test sees entries left behind by
    // another.
    void TearDown() override
    {
        ShowList_Free();
        ScratchDirTest::TearDown();
    }

    // Casts the i-th slot of g_showList; i must be below PtrArray_Count, which the callers assert
    // before they index.
    const ShowListEntry* Entry(int i) { return static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i)); }
};

TEST_F(ShowListTest, LinesGiveKeysAliasesAndVisibility)
{
    // The rows below give the parse rule: leading blanks are dropped, the key runs to the first
    // space or tab, the alias is the rest without its outer blanks, and lines with nothing but
    // blanks give no entry. Only a "#" in the first column would hide an entry, so every row here
    // is visible.
    ASSERT_TRUE(WriteWholeFile("show.txt",
                               "/SIP/ACCOUNT  My  Accounts  \n"        // inner blanks of the alias kept
                               "\n"                                    // empty line: no entry
                               "   \t  \n"                             // blanks only: no entry
                               " #/NET\n"                              // "#" after a blank is part of the key
                               "/WAN \xC3\x9C" "bersicht WAN\n"        // UTF-8 is text, not blanks
                               "/VOIP\t\xE7\xB6\xB2\xE8\xB7\xAF\xE9\x9B\xBB\xE8\xA9\xB1\n"
                               "/\xC3\x9C" "ber\xA0x\n"                // so is any byte from 128 up
                               "/QOS\x0BX \x01\n"                      // other control characters too
                               "/NAT\r\n"                              // CR LF
                               "/DNS  Name\rservers\r"                 // CR alone ends a line
                               "/LAST\tLast  "));                      // no line end at the end
    ShowList_Load();
    struct Row {
        const char* key;
        const char* alias;
        int visible;
    } rows[] = {
        { "/SIP/ACCOUNT", "My  Accounts", 1 },
        { "#/NET", "", 1 },
        { "/WAN", "\xC3\x9C" "bersicht WAN", 1 },
        { "/VOIP", "\xE7\xB6\xB2\xE8\xB7\xAF\xE9\x9B\xBB\xE8\xA9\xB1", 1 },
        { "/\xC3\x9C" "ber\xA0x", "", 1 },
        { "/QOS\x0BX", "\x01", 1 },
        { "/NAT", "", 1 },
        { "/DNS", "Name", 1 },
        { "servers", "", 1 },
        { "/LAST", "Last", 1 },
    };
    // Comparing n with the count first catches an extra or a missing entry before the loop calls
    // Entry(i).
    const int n = sizeof rows / sizeof rows[0];
    ASSERT_EQ(n, PtrArray_Count(&g_showList));
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(rows[i].key, Entry(i)->key) << i;
        EXPECT_STREQ(rows[i].alias, Entry(i)->value) << i;
        EXPECT_EQ(rows[i].visible, Entry(i)->visible) << i;
    }
}

// A "#" line hides its key and every key below it by whole path components, wherever they appear
// in the file. For example, "#/SIP" hides "/SIP/ACCOUNT" (earlier) and "/SIP/PROXY" (later), but
// not "/SIPX", because the character after "/SIP" there is not "/".
TEST_F(ShowListTest, HiddenEntryHidesWholePathComponentsInAnyOrder)
{
    ASSERT_TRUE(WriteWholeFile("show.txt", "/SIP/ACCOUNT\n"
                                           "/SIPX\n"
                                           "/NET\n"
                                           "#/SIP Hidden\n"
                                           "/SIP/PROXY Proxy\n"
                                           "/CALLER_FILTER\n"
                                           "#/CALL\n"
                                           "/CALL/X/Y\n"
                                           "/DOS/ENABLE_ON_LAN\n"
                                           "#/DOS/ENABLE\n"
                                           "/DOS/ENABLE\n"
                                           "/LAN\n"
                                           "#/LAN/\n"
                                           "/LAN/IP\n"
                                           "#/\xC3\x9C" "ber\n"
                                           "/\xC3\x9C" "bersicht\n"));
    ShowList_Load();
    struct Row {
        const char* key;
        int visible;
        const char* why;
    } rows[] = {
        { "/SIP/ACCOUNT", 0, "below a hidden directory, listed before it" },
        { "/SIPX", 1, "only begins with the hidden key's text" },
        { "/NET", 1, "not below anything hidden" },
        { "/SIP", 0, "hidden itself" },
        { "/SIP/PROXY", 0, "below a hidden directory, listed after it" },
        { "/CALLER_FILTER", 1, "a sibling whose name begins with the hidden one's" },
        { "/CALL", 0, "hidden itself" },
        { "/CALL/X/Y", 0, "two levels below" },
        { "/DOS/ENABLE_ON_LAN", 1, "a sibling, listed before the hidden entry" },
        { "/DOS/ENABLE", 0, "hidden itself" },
        { "/DOS/ENABLE", 0, "the same key listed again" },
        { "/LAN", 1, "a hidden key ending in \"/\" covers only what is below" },
        { "/LAN/", 0, "hidden itself" },
        { "/LAN/IP", 0, "below a hidden key ending in \"/\"" },
        { "/\xC3\x9C" "ber", 0, "hidden itself" },
        { "/\xC3\x9C" "bersicht", 1, "a sibling, in UTF-8" },
    };
    const int n = sizeof rows / sizeof rows[0];
    ASSERT_EQ(n, PtrArray_Count(&g_showList));
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(rows[i].key, Entry(i)->key) << i;
        EXPECT_EQ(rows[i].visible, Entry(i)->visible) << rows[i].key << ": " << rows[i].why;
    }
    // The alias of a hiding line is kept like any other alias; Entry(3) is the "#/SIP Hidden"
    // line.
    EXPECT_STREQ("Hidden", Entry(3)->value);
    // The lookup by key finds the first entry of a key.
    EXPECT_EQ(Entry(9), ShowList_Find("/DOS/ENABLE"));
    // Lookup matches whole keys: "/DOS" only begins other keys and is not a key itself.
    EXPECT_EQ(nullptr, ShowList_Find("/DOS"));
    ShowList_Free();
    // Once the list is freed, lookups find nothing instead of reaching a released entry.
    EXPECT_EQ(nullptr, ShowList_Find("/NET"));
}

// A long show list of hidden directories with siblings whose names begin alike is read whole and
// right. The load once took minutes at 160,000 lines; bench/show_list_bench.py keeps its cost per line
// flat up to there. The load runs in a child with a deadline far above its cost (under a second in the
// sanitizer build), so that a stalled load fails instead of holding up the suite.
TEST_F(ShowListTest, ALongListLoadsWithoutStalling)
{
    std::string text;
    // Each round adds a hidden "/Dn" and a visible sibling "/Dn_ON/X". For example, "#/D1" does
    // not hide "/D10_ON/X", since "0" follows "/D1", so 20000 rounds give 40000 entries with
    // exactly 20000 visible.
    for (int i = 0; i < 20000; i++) {
        text += "#/D" + std::to_string(i) + "\n";
        text += "/D" + std::to_string(i) + "_ON/X alias\n";
    }
    ASSERT_TRUE(WriteWholeFile("show.txt", text));
    // The child's lambda returns 0 only when both counts match, and the test expects a status of
    // 0.
    int status = RunInChildWithin(60, [] {
        ShowList_Load();
        int visible = 0;
        for (int i = 0; i < PtrArray_Count(&g_showList); i++)
            visible += static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i))->visible;
        // Summing visible counts the visible entries, because every entry here carries 0 or 1.
        return PtrArray_Count(&g_showList) == 40000 && visible == 20000 ? 0 : 1;
    });
    EXPECT_EQ(0, status);
}

TEST_F(ShowListTest, MissingFileGivesEmptyListAndLongLinesSplit)
{
    // No show.txt has been written yet, so the load finds no file.
    ShowList_Load();
    EXPECT_EQ(0, PtrArray_Count(&g_showList));
    // A line past 1022 characters goes on as a line of its own.
    ASSERT_TRUE(WriteWholeFile("show.txt", std::string(1022, 'a') + "/REST\n"));
    ShowList_Load();
    ASSERT_EQ(2, PtrArray_Count(&g_showList));
    EXPECT_EQ(std::string(1022, 'a'), Entry(0)->key);
    EXPECT_STREQ("/REST", Entry(1)->key);
}

// Only a regular file is read: a FIFO in its place (which would block the start until a writer came)
// or a link to an endless device gives an empty list at once.
TEST_F(ShowListTest, NoRegularFileGivesAnEmptyListWithoutWaiting)
{
    // show.txt becomes a symlink to each target in turn: the FIFO in the current directory, then
    // the endless device.
    ASSERT_EQ(0, mkfifo("fifo", 0600));
    const char* targets[] = { "fifo", "/dev/zero" };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        // Removes the link left by the previous round so that symlink can succeed; in the first
        // round there is nothing to remove.
        remove("show.txt");
        ASSERT_EQ(0, symlink(target, "show.txt"));
        // The child returns the entry count, so a status of 0 means the list stayed empty; a load
        // that blocked on the FIFO would run into the 10-second deadline instead.
        int status = RunInChildWithin(10, [] {
            ShowList_Load();
            return PtrArray_Count(&g_showList);
        });
        EXPECT_EQ(0, status);
    }
}

TEST(ShowListEntryTest, NewEntryRefusesEmptyKeys)
{
    // A null or empty key gives no entry at all.
    EXPECT_EQ(nullptr, ShowList_NewEntry(nullptr, "x", 1));
    EXPECT_EQ(nullptr, ShowList_NewEntry("", "x", 1));
    // A null alias is stored as an empty string, and visible is kept as given.
    ShowListEntry* e = ShowList_NewEntry("/A", nullptr, 0);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("/A", e->key);
    EXPECT_STREQ("", e->value);
    EXPECT_EQ(0, e->visible);
    // The entry is released with a single free, matching how ShowList_NewEntry allocates it.
    free(e);
    EXPECT_FALSE(ShowList_ParseLine(nullptr));
}

// Only groups the settings tests under the scratch-directory fixture; it adds nothing of its own.
class AppCfgTest : public ScratchDirTest {};

TEST_F(AppCfgTest, DefaultsBeforeAndAfterLoadAndFirstSave)
{
    AppCfg cfg;
    // Before Load, every getter returns its empty value: "", 0 or false.
    EXPECT_EQ("", cfg.GetString(1));
    EXPECT_EQ(0, cfg.GetInt(1));
    EXPECT_FALSE(cfg.GetBool(1));
    cfg.SetString(1, "ignored");
    cfg.Save(); // nothing to write before a load
    struct stat st;
    // stat fails, so the Save before any Load created no file.
    EXPECT_NE(0, stat("s_app_cfg.ini", &st));

    cfg.Load();
    // Without a file, Load gives the two defaults at indexes 0 and 1; indexes outside them, 2 and
    // -1, read as empty.
    EXPECT_EQ("./tftp_log", cfg.GetString(0));
    EXPECT_EQ("./profile", cfg.GetString(1));
    EXPECT_EQ("", cfg.GetString(2));
    EXPECT_EQ("", cfg.GetString(-1));
    cfg.Save();
    EXPECT_EQ(0, stat("s_app_cfg.ini", &st));
    std::string text = ReadWholeFile("s_app_cfg.ini");
    // The first Save after a load writes both settings under the keys AppCfgTftpDir and
    // AppCfgProfileDir.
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
    // "$HOME" comes back literally, so no variable expansion happens on either save or load.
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
    // SetInt writes the decimal text, sign included.
    cfg.SetInt(0, -5);
    EXPECT_EQ("-5", cfg.GetString(0));
    // SetIntFromString stores only the leading number of its text.
    cfg.SetIntFromString(0, "42x");
    EXPECT_EQ("42", cfg.GetString(0));
    // SetBool stores "1" or "0".
    cfg.SetBool(0, true);
    EXPECT_EQ("1", cfg.GetString(0));
    cfg.SetBool(0, false);
    EXPECT_EQ("0", cfg.GetString(0));
}

// Everything the toolkit would say while a settings file is read or written: log messages and
// assertions. Reading and writing settings must say nothing.
class ToolkitVoices : public wxLog {
public:
    // Installs this object as the active log target and OnAssert as the assert handler, keeping
    // both previous ones. The static counter is reset here because the handler is a plain function
    // with no object.
    ToolkitVoices() : m_old(wxLog::SetActiveTarget(this)), m_oldAssert(wxSetAssertHandler(OnAssert)) { s_asserts = 0; }
    ~ToolkitVoices() override
    {
        // Puts back the previous target and handler, so the toolkit's normal logging resumes after
        // the scope.
        wxLog::SetActiveTarget(m_old);
        wxSetAssertHandler(m_oldAssert);
    }
    // Adds the two sources, so a single log record or a single assertion makes the result
    // non-zero.
    int Heard() const { return m_messages + s_asserts; }

protected:
    // Every record counts, whatever its level.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { m_messages++; }

private:
    static void OnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) { s_asserts++; }
    wxLog* m_old;
    wxAssertHandler_t m_oldAssert;
    int m_messages = 0;
    // Shared by all instances through OnAssert, so one instance's constructor resets the count for
    // any other that is alive.
    static int s_asserts;
};
int ToolkitVoices::s_asserts = 0;

// Returns the entry names sorted, "." and ".." included, so before-and-after listings compare
// equal whatever order readdir uses. A directory that cannot be opened gives an empty list.
std::vector<std::string> DirEntries(const char* dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir)) {
        while (dirent* e = readdir(d))
            names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AppCfgTextTest, ReadsTheTopLevelValueAsFarAsTheTextIsSound)
{
    // text is a std::string, so a case can hold an embedded NUL; that case is built with an
    // explicit length of 19.
    struct Case {
        std::string text;
        bool found;
        std::string value;
        const char* why;
    } cases[] = {
        { "AppCfgTftpDir=/a\n", true, "/a", "plain" },
        { "=x\nAppCfgTftpDir=/a\n", true, "/a", "an empty key is a damaged line, skipped" },
        { "[broken\nAppCfgTftpDir=/a\n", true, "/a", "a \"[\" without \"]\" is damaged and starts no group" },
        { "AppCfgTftpDir=/a\nAppCfgTftpDir=/b\n", true, "/b", "a key given twice: the last line counts" },
        { "foo\nAppCfgTftpDir=/a\n", true, "/a", "a line without \"=\"" },
        { "[g]\nAppCfgTftpDir=/a\n", false, "", "a key inside a group is not a setting" },
        { "AppCfgTftpDir=/a\n[g]\nAppCfgTftpDir=/b\n", true, "/a", "the top level ends at the first group" },
        { "  AppCfgTftpDir \t=  /a b \n", true, "/a b ", "blanks around the key and after \"=\"; trailing ones stay" },
        { "AppCfgTftpDir=\"  /a\"\n", true, "  /a", "quotes keep leading blanks" },
        { "AppCfgTftpDir=a\\tb\\\\c\\nd\\q\n", true, "a\tb\\c\nd", "escapes; an unknown one stands for nothing" },
        { "AppCfgTftpDir=a\"b\n", true, "a\"b", "a quote inside an unquoted value" },
        { "AppCfgTftpDir=x\\", true, "x", "a backslash at the very end; no line end" },
        { "; AppCfgTftpDir=/c\n# AppCfgTftpDir=/d\nAppCfgTftpDir=/a\n", true, "/a", "comments" },
        { "x\rAppCfgTftpDir=/a\rAppCfgProfileDir=/p\r", true, "/a", "CR line ends" },
        { "\xEF\xBB\xBF" "AppCfgTftpDir=/a\r\n", true, "/a", "a UTF-8 byte-order mark" },
        { "AppCfgTftpDir=\xC3\x9C\n", true, "\xC3\x9C", "UTF-8 kept as bytes" },
        { std::string("AppCfgTftpDir=/a\0b\n", 19), true, std::string("/a\0b", 4), "a NUL" },
        { "AppCfg\\TftpDir=/a\n", true, "/a", "a backslash in a key takes the next character" },
        { "", false, "", "empty" },
    };
    for (const Case& c : cases) {
        std::string value;
        // found is always checked, but the value only when the key was found.
        EXPECT_EQ(c.found, AppCfgText_Read(c.text, "AppCfgTftpDir", &value)) << c.why;
        if (c.found) {
            EXPECT_EQ(c.value, value) << c.why;
        }
    }
}

// The cases show the update rules. The last top-level line of the key is rewritten, or a new line
// is added after the last top-level entry, before the first group. An unchanged value leaves the
// text byte for byte. A value with a leading blank or quote is quoted, with backslash, quote, tab,
// CR and LF escaped inside the quotes.
TEST(AppCfgTextTest, UpdateRewritesOnlyTheLineThatCounts)
{
    struct Case {
        std::string before;
        const char* value;
        std::string after;
        const char* why;
    } cases[] = {
        { "", "/a", "AppCfgTftpDir=/a\n", "an empty text" },
        { "AppCfgProfileDir=/p\n", "/a", "AppCfgProfileDir=/p\nAppCfgTftpDir=/a\n", "added behind the last entry" },
        { "AppCfgTftpDir = /a\r\n", "/a", "AppCfgTftpDir = /a\r\n", "the same value: the text stays as it was" },
        { "x=1\n; note\nAppCfgTftpDir=/a\nAppCfgTftpDir=/b\n[g]\nk=v\n", "/c",
          "x=1\n; note\nAppCfgTftpDir=/a\nAppCfgTftpDir=/c\n[g]\nk=v\n", "the last line of the key is the one" },
        { "# head\n[g]\nAppCfgTftpDir=/g\n", "/a", "# head\nAppCfgTftpDir=/a\n[g]\nAppCfgTftpDir=/g\n",
          "added before the first group" },
        { "=x\n[broken\nfoo\n", "/a", "=x\n[broken\nfoo\nAppCfgTftpDir=/a\n", "damaged lines are kept" },
        { "\xEF\xBB\xBF" "AppCfgTftpDir=/b", "/a", "\xEF\xBB\xBF" "AppCfgTftpDir=/a\n", "the byte-order mark stays" },
        { "", " a\"b\\c\td\re\nf", "AppCfgTftpDir=\" a\\\"b\\\\c\\td\\re\\nf\"\n", "quoted and escaped" },
        { "", "\"q", "AppCfgTftpDir=\"\\\"q\"\n", "a leading quote is quoted" },
        { "", "a\"b ", "AppCfgTftpDir=a\"b \n", "an inner quote and a trailing blank as they are" },
    };
    for (const Case& c : cases) {
        std::string after = AppCfgText_Update(c.before, "AppCfgTftpDir", c.value);
        EXPECT_EQ(c.after, after) << c.why;
        std::string back;
        // Reading each result back checks that AppCfgText_Update and AppCfgText_Read agree on
        // quoting and escapes.
        EXPECT_TRUE(AppCfgText_Read(after, "AppCfgTftpDir", &back)) << c.why;
        EXPECT_EQ(std::string(c.value), back) << c.why;
    }
}

// A damaged settings file is read as far as it is sound and written back with both settings, keeping
// its other lines, all without a toolkit message or assertion.
TEST_F(AppCfgTest, DamagedFilesAreReadAndWrittenSilently)
{
    // Save appends the settings the file lacks after its last line, first ending a last line that
    // has no newline, as with "\xff\xfe".
    struct Case {
        const char* before;
        const char* tftp;
        const char* after;
    } cases[] = {
        { "=x\n", "./tftp_log", "=x\nAppCfgTftpDir=./tftp_log\nAppCfgProfileDir=./profile\n" },
        { "[broken\nAppCfgTftpDir=/a\n", "/a", "[broken\nAppCfgTftpDir=/a\nAppCfgProfileDir=./profile\n" },
        { "AppCfgTftpDir=/a\nAppCfgTftpDir=/b\n", "/b", "AppCfgTftpDir=/a\nAppCfgTftpDir=/b\nAppCfgProfileDir=./profile\n" },
        { "[a\n=b\nfoo\n[[[\n\xff\xfe", "./tftp_log",
          "[a\n=b\nfoo\n[[[\n\xff\xfe\nAppCfgTftpDir=./tftp_log\nAppCfgProfileDir=./profile\n" },
        // A value that is no UTF-8 keeps its bytes and its line.
        { "AppCfgTftpDir=/l\xE9gacy\n", "/l\xE9gacy", "AppCfgTftpDir=/l\xE9gacy\nAppCfgProfileDir=./profile\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, c.before));
        // Created before Load, so anything logged or asserted during both Load and Save is
        // counted.
        ToolkitVoices voices;
        AppCfg cfg;
        cfg.Load();
        EXPECT_EQ(c.tftp, cfg.GetString(APPCFG_TFTP_DIR));
        std::string why;
        // Save reports success and, when given a string, fills it with the reason for a failure.
        EXPECT_TRUE(cfg.Save(&why)) << why;
        EXPECT_EQ(c.after, ReadWholeFile(APP_SETTINGS_FILE));
        EXPECT_EQ(0, voices.Heard());
    }
}

// Values of any text read back as written (the file's escapes are undone), bytes that are no UTF-8
// among them.
TEST_F(AppCfgTest, AnyValueReadsBackAsWritten)
{
    // Some values look like a group, a key or a comment; they read back only if Save encodes them
    // so that reading does not take them as file structure.
    const char* values[] = { "", " lead", "trail ", "\"quoted\"", "a\\b", "tab\there", "two\nlines", "cr\rhere",
                             "$HOME/%TEMP%", "\xC3\x9C" "bersicht", "\xE9t\xE9", "[g]", "=x", "; not a comment" };
    for (const char* value : values) {
        AppCfg cfg;
        cfg.Load();
        cfg.SetString(APPCFG_PROFILE_DIR, value);
        ASSERT_TRUE(cfg.Save());
        AppCfg again;
        again.Load();
        EXPECT_EQ(value, again.GetString(APPCFG_PROFILE_DIR)) << value;
        // Writing one setting leaves the other at its default.
        EXPECT_EQ("./tftp_log", again.GetString(APPCFG_TFTP_DIR)) << value;
    }
}

// A settings file that cannot be written is left as it is, answered with the reason, and no temporary
// file stays behind; one that is no regular file is neither read nor written, so a FIFO holds nothing up.
TEST_F(AppCfgTest, AFileThatCannotBeWrittenIsLeftAloneWithTheReason)
{
    // With its 17-byte prefix the file is APPCFG_FILE_MAX + 18 bytes. Load still gives the default
    // rather than "/a", so an oversized file is not read at all.
    const std::string big(APPCFG_FILE_MAX + 1, 'x');
    struct Case {
        const char* why;
        // Builds the obstacle in place of the settings file; the result of the call is not
        // checked.
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        { "a directory", [] { mkdir(APP_SETTINGS_FILE, 0700); }, "not a regular file" },
        { "a FIFO", [] { mkfifo(APP_SETTINGS_FILE, 0600); }, "not a regular file" },
        { "a link to a device", [] { symlink("/dev/zero", APP_SETTINGS_FILE); }, "not a regular file" },
        { "larger than any settings file", [&big] { WriteWholeFile(APP_SETTINGS_FILE, "AppCfgTftpDir=/a\n" + big); },
          "too large" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.make();
        // A snapshot of the directory, compared after the child has run, to show that no temporary
        // file remains.
        const std::vector<std::string> before = DirEntries(".");
        // Runs in a child because opening a FIFO could block. The codes are: 10 when the load did
        // not give the default, 11 when Save succeeded, 12 when the toolkit spoke, 1 and 2 for the
        // two expected reasons, and 13 for any other reason.
        int status = RunInChildWithin(10, [] {
            ToolkitVoices voices;
            AppCfg cfg;
            cfg.Load();
            if (cfg.GetString(APPCFG_TFTP_DIR) != "./tftp_log")
                return 10;
            std::string why;
            if (cfg.Save(&why))
                return 11;
            return voices.Heard() != 0 ? 12 : why == "not a regular file" ? 1 : why == "too large" ? 2 : 13;
        });
        EXPECT_EQ(std::string(c.reason) == "too large" ? 2 : 1, status);
        EXPECT_EQ(before, DirEntries("."));
        // rm -rf removes whatever the case made, a directory included, before the next case.
        std::string cmd = std::string("rm -rf ") + APP_SETTINGS_FILE;
        ASSERT_EQ(0, system(cmd.c_str()));
    }
}

// A write that fails part way (here a file-size limit, in a child) answers the system's reason, keeps
// the old file and leaves no temporary file.
TEST_F(AppCfgTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, "AppCfgTftpDir=/old\n"));
    const std::vector<std::string> before = DirEntries(".");
    int status = RunInChildWithin(10, [] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        // Limits files to 8 bytes, soft and hard, while the existing 19-byte file is left
        // untouched; any rewrite with the longer value must pass the limit.
        rlimit small = { 8, 8 };
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 10;
        AppCfg cfg;
        cfg.Load();
        cfg.SetString(APPCFG_TFTP_DIR, "/a/new/and/longer/directory");
        std::string why;
        // The expected reason is the system's text for EFBIG, passed through unchanged.
        return !cfg.Save(&why) && why == strerror(EFBIG) ? 0 : 11;
    });
    EXPECT_EQ(0, status);
    // Read by the parent after the child has ended, so this is the file as the failed save left
    // it.
    EXPECT_EQ("AppCfgTftpDir=/old\n", ReadWholeFile(APP_SETTINGS_FILE));
    EXPECT_EQ(before, DirEntries("."));
}

TEST_F(AppCfgTest, WorkDirsAreMadeOnce)
{
    // The second call meets directories that already exist; afterwards both paths must be
    // directories.
    App_CreateWorkDirs();
    App_CreateWorkDirs();
    struct stat st;
    ASSERT_EQ(0, stat("tftp_log", &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(0, stat("profile", &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

} // namespace
