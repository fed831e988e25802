// Message table, languages, country codes, weekdays and duration texts.
#include "config/messages.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "config/factory_defaults.h"
#include "config/key_ids.h"
#include "config/profile_access.h"
#include "support/scratch_dir.h"

namespace {

// Restores the process-wide message state after each test.
class MessagesTest : public ::testing::Test {
protected:
    // Saves the current language so TearDown can restore it; only TEST_F cases get this, so the
    // plain TEST cases below must not leave a table or language changed.
    void SetUp() override { m_language = g_language; }
    void TearDown() override
    {
        // Reinstalls the built-in table before restoring the language, undoing any Msg_SetTable
        // call a test made, even one that failed part way.
        Msg_UseBuiltin();
        g_language = m_language;
    }
    int m_language = 0;
};

// The QUILLMERE_TEST_DATA variable overrides the folder; without it the relative "tests/data"
// depends on the working directory the tests run from.
std::string DataPath(const char* name)
{
    const char* dir = getenv("QUILLMERE_TEST_DATA");
    return std::string(dir != nullptr ? dir : "tests/data") + "/" + name;
}

// The reference list: one "<id>\t<text>" per line, a newline inside a text written as "\n".
std::vector<std::vector<std::string>> ReadTabbedLines(const char* name)
{
    // A failed read is only an EXPECT, so the test goes on with an empty row list and the caller's
    // row-count ASSERT reports the failure.
    bool ok = false;
    std::string all = ReadWholeFile(DataPath(name), &ok);
    EXPECT_TRUE(ok) << name;
    std::vector<std::vector<std::string>> rows;
    size_t pos = 0;
    while (pos < all.size()) {
        // A last line without a newline is still read; a final newline ends the loop with no empty
        // row, but a blank line inside the file becomes a row with one empty field.
        size_t end = all.find('\n', pos);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(pos, end - pos);
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            // When no tab is left, tab is npos, so tab - start wraps to a huge count and substr
            // takes the rest of the line; "5\tabc" gives {"5", "abc"}.
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(fields);
        pos = end + 1;
    }
    return rows;
}

// Only a backslash followed by 'n' becomes a newline; "a\\nb" turns into "a", newline, "b", and
// any other backslash is copied as it stands.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            i++;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(MessagesTest, BuiltinTableMatchesTheReferenceListRowByRow)
{
    auto rows = ReadTabbedLines("messages_en.txt");
    // Both the reference file and the live table must hold exactly MSG_BUILTIN_COUNT rows before
    // any row is compared.
    ASSERT_EQ(rows.size(), (size_t)MSG_BUILTIN_COUNT);
    ASSERT_EQ(g_messageCount, MSG_BUILTIN_COUNT);
    for (int id = 0; id < MSG_BUILTIN_COUNT; id++) {
        ASSERT_EQ(rows[id].size(), 2u);
        // The id column must equal the row index, so the file has to list ids in order from 0 with
        // no gaps.
        ASSERT_EQ(atoi(rows[id][0].c_str()), id);
        EXPECT_EQ(std::string(g_builtinMessages[id].text[LANG_ENGLISH]), Unescape(rows[id][1])) << "id " << id;
        // Both Chinese columns of the built-in table are empty, which is what makes Msg_Get fall
        // back to English for them.
        EXPECT_STREQ(g_builtinMessages[id].text[LANG_TRAD_CHINESE], "") << "id " << id;
        EXPECT_STREQ(g_builtinMessages[id].text[LANG_SIMP_CHINESE], "") << "id " << id;
    }
}

TEST_F(MessagesTest, TrickyRowsAreKeptByteForByte)
{
    struct Case { int id; const char* text; } cases[] = {
        {0, "Unknown message"},
        {37, "Web UI / IVR Language "},                            // trailing blank
        {128, "To Save Current Settings, "},                       // trailing blank after a comma
        {109, "Value of %s [%d] should be between %d and %d"},    // printf row
        {396, "%s [%s] must contains only DTMF or,'%%','?'"},     // "%%" stays two characters
        {457, "Detecting Busy Tone...\nPlease hook-off after the extension ring up, then press [#] before hook-on."},
        {653, "Speed Dial Code(\"?\" = single digit ; \"%\" = wildcard)"}, // inner quotes, lone "%"
        {281, ""}, {550, ""}, {551, ""}, {1024, ""},               // the rows without English text
        {280, "s"}, {565, "hours"}, {138, "Simplified Chinese"},
        {1087, "PSTN (48V)"},                                      // last row
    };
    for (const Case& c : cases) {
        const char* text = g_builtinMessages[c.id].text[LANG_ENGLISH];
        // Lengths are compared first so memcmp never reads past the shorter string, and trailing
        // blanks count toward the match.
        ASSERT_EQ(strlen(text), strlen(c.text)) << "id " << c.id;
        EXPECT_EQ(memcmp(text, c.text, strlen(c.text)), 0) << "id " << c.id;
    }
}

TEST_F(MessagesTest, GetFallsBackToRowZeroAndToEnglish)
{
    // Fixes the current language so the cases that pass -1 or 7 resolve to English.
    g_language = LANG_ENGLISH;
    struct Case { int id; int language; const char* text; } cases[] = {
        {1088, -1, "Unknown message"},  // one past the end
        {-5, 0, "Unknown message"},
        {1087, 0, "PSTN (48V)"},
        {1, 0, "System Settings"},
        {283, 1, "Hz"},                 // no Traditional Chinese text: English
        {283, 2, "Hz"},
        {283, 7, "Hz"},                 // a language outside 0..2 means the current one
        {281, 1, ""},                   // empty in every language
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Msg_Get(c.id, c.language), c.text) << c.id << "/" << c.language;
    // Row 0 is the fallback text but not a valid id; the valid range is 1 to 1087.
    EXPECT_FALSE(Msg_IsValidId(0));
    EXPECT_TRUE(Msg_IsValidId(1));
    EXPECT_TRUE(Msg_IsValidId(1087));
    EXPECT_FALSE(Msg_IsValidId(1088));
}

TEST_F(MessagesTest, InstalledTableReplacesTheBuiltinOneUntilReset)
{
    static const MessageRow rows[] = {
        {{"none", "", ""}},
        {{"one", "yi", ""}},
    };
    // With Traditional Chinese current, id 1 yields "yi"; language 2 has empty text and falls back
    // to "one"; id 2 is past the two rows and answers row 0 of the installed table.
    Msg_SetTable(rows, 2);
    g_language = LANG_TRAD_CHINESE;
    EXPECT_STREQ(Msg_Get(1, -1), "yi");
    EXPECT_STREQ(Msg_Get(1, 2), "one");
    EXPECT_STREQ(Msg_Get(2, 0), "none");
    EXPECT_FALSE(Msg_IsValidId(2));

    // A null table is stored with a count of 0 whatever count is passed, and lookups then answer
    // the built-in row 0.
    Msg_SetTable(nullptr, 5); // an empty table answers the built-in row 0
    EXPECT_EQ(g_messageCount, 0);
    EXPECT_STREQ(Msg_Get(0, 0), "Unknown message");
    EXPECT_FALSE(Msg_IsValidId(1));

    // Restores the full built-in count and texts.
    Msg_UseBuiltin();
    EXPECT_EQ(g_messageCount, MSG_BUILTIN_COUNT);
    EXPECT_STREQ(Msg_Get(1, 0), "System Settings");
}

TEST_F(MessagesTest, LanguageSwitchAndNames)
{
    // Only languages 0 to 2 are accepted; the rejected calls leave the current language at 2.
    EXPECT_TRUE(Lang_SetCurrent(2));
    EXPECT_FALSE(Lang_SetCurrent(3));
    EXPECT_FALSE(Lang_SetCurrent(-1));
    EXPECT_EQ(Lang_GetCurrent(), 2);
    // With language 2 current the other language is 0, and with English current it is
    // g_secondLanguage.
    EXPECT_EQ(Msg_OtherLanguage(), 0);
    ASSERT_TRUE(Lang_SetCurrent(0));
    EXPECT_EQ(Msg_OtherLanguage(), g_secondLanguage);

    // Each language maps to a message id holding its name; an index outside the range, such as 9,
    // maps like language 0.
    EXPECT_EQ(Msg_LanguageMsgId(0), 23);
    EXPECT_EQ(Msg_LanguageMsgId(1), 24);
    EXPECT_EQ(Msg_LanguageMsgId(2), 138);
    EXPECT_EQ(Msg_LanguageMsgId(9), 23);
    EXPECT_STREQ(Msg_LanguageName(2), "Simplified Chinese");
    EXPECT_STREQ(Msg_Bilingual(25), "Language/Language");
}

TEST_F(MessagesTest, WeekdayNames)
{
    // Weekdays run from 0 for Sunday to 6 for Saturday; any other index gives an empty text.
    g_language = LANG_ENGLISH;
    EXPECT_STREQ(Msg_WeekdayName(0), "Su");
    EXPECT_STREQ(Msg_WeekdayName(6), "Sa");
    EXPECT_STREQ(Msg_WeekdayName(7), "");
    EXPECT_STREQ(Msg_WeekdayName(-1), "");
    EXPECT_STREQ(Msg_WeekdayOfDate(2005, 7, 22), "Fr");
    // Year 1 January 1 is a Monday in the proleptic Gregorian calendar.
    EXPECT_STREQ(Msg_WeekdayOfDate(1, 1, 1), "Mo");
}

TEST(MessageDurations, Texts)
{
    // Parts are given as day, hour, min and sec; 61500 ms is 61 s plus 500 ms, shown as "1 min 1.5
    // sec", and 250 ms shows as "0.2 sec", so tenths are cut off, not rounded.
    struct Case { int value; bool ms; const char* text; } cases[] = {
        {0, false, "0 sec"},
        {59, false, "59 sec"},
        {3600, false, "1 hour"},
        {86400 + 3600 + 60 + 1, false, "1 day 1 hour 1 min 1 sec"},
        {2 * 86400 + 120, false, "2 day 2 min"},   // singular words, zero parts left out
        {-30, false, "0 sec"},                     // negative counts as 0
        {250, true, "0.2 sec"},
        {61500, true, "1 min 1.5 sec"},
        {60500, true, "1 min 0.5 sec"},            // no whole seconds after a minute
        {60000, true, "1 min"},
        {0, true, "0 sec"},
        {3000, true, "3 sec"},
    };
    for (const Case& c : cases) {
        char buf[64] = "";
        int len = c.ms ? Msg_FormatDurationMs(buf, sizeof buf, c.value) : Msg_FormatDuration(buf, sizeof buf, c.value);
        EXPECT_STREQ(buf, c.text) << c.value;
        EXPECT_EQ(len, (int)strlen(c.text)) << c.value;
    }
}

TEST(MessageDurations, AppendsAndNeverWritesPastTheBuffer)
{
    // Days are appended directly, later parts after one blank.
    char buf[40] = "Up:";
    // The text is appended after "Up:", and the return value is the whole string's length, 20
    // here, not only the added part.
    EXPECT_EQ(Msg_FormatDuration(buf, sizeof buf, 86400 + 61), (int)strlen("Up:1 day 1 min 1 sec"));
    EXPECT_STREQ(buf, "Up:1 day 1 min 1 sec");
    char buf2[40] = "Up:";
    Msg_FormatDuration(buf2, sizeof buf2, 3661);
    // When the first part is hours rather than days, a blank is put between the prefix and the
    // text.
    EXPECT_STREQ(buf2, "Up: 1 hour 1 min 1 sec");

    // Only 8 of the 12 bytes are offered: the output is cut to 7 characters plus the terminator,
    // the return is 7, and byte 8 keeps its 'x'.
    char small[12];
    memset(small, 'x', sizeof small);
    small[0] = '\0';
    EXPECT_EQ(Msg_FormatDuration(small, 8, 86400 + 3600), 7);
    EXPECT_STREQ(small, "1 day 1");
    EXPECT_EQ(small[8], 'x');

    // 125 s is written as "2 min", and the 5 seconds left over come back through rest.
    int rest = -1;
    char dhm[32] = "";
    EXPECT_EQ(Msg_FormatDayHourMin(dhm, sizeof dhm, 125, &rest), 5);
    EXPECT_STREQ(dhm, "2 min");
    EXPECT_EQ(rest, 5);

    // An empty buffer gets no blank and the call returns 0; a null buffer also returns 0.
    char empty[4] = "";
    EXPECT_EQ(Msg_AppendSpace(empty, sizeof empty), 0);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(Msg_FormatDuration(nullptr, 10, 5), 0);
}

TEST_F(MessagesTest, CountryTableMatchesTheReferenceList)
{
    // Each row holds the index, the dialling code and the English name.
    auto rows = ReadTabbedLines("countries.txt");
    ASSERT_EQ(rows.size(), (size_t)COUNTRY_COUNT);
    g_language = LANG_ENGLISH;
    for (int i = 0; i < COUNTRY_COUNT; i++) {
        ASSERT_EQ(rows[i].size(), 3u);
        ASSERT_EQ(atoi(rows[i][0].c_str()), i);
        EXPECT_EQ(std::string(g_countryCodes[i]), rows[i][1]) << i;
        EXPECT_EQ(std::string(Country_Name(i)), rows[i][2]) << i;
    }
}

TEST(CountryCodes, LookupsAtBothEndsAndOutOfRange)
{
    // Only a whole-text match counts, and the lowest matching index wins; a null code gives -1.
    struct Find { const char* code; int index; } finds[] = {
        {"", 0},       // row 0 holds the empty (custom) code
        {"1", 1},      // the first of the rows sharing code 1
        {"2", 7},      // Canada
        {"886", 89},
        {"981", 102},
        {"999", -1},
        {"88", -1},    // whole text only, no prefix match
        {nullptr, -1},
    };
    for (const Find& f : finds)
        EXPECT_EQ(CountryCode_Find(f.code), f.index) << (f.code ? f.code : "(null)");

    // The output buffer must hold COUNTRY_CODE_SIZE bytes; on a bad index it is cleared to an
    // empty string.
    char out[COUNTRY_CODE_SIZE] = "x";
    EXPECT_TRUE(CountryCode_ByIndex(102, out));
    EXPECT_STREQ(out, "981");
    EXPECT_TRUE(CountryCode_ByIndex(0, out));
    EXPECT_STREQ(out, "");
    strcpy(out, "x");
    EXPECT_FALSE(CountryCode_ByIndex(103, out));
    EXPECT_STREQ(out, "");
    strcpy(out, "x");
    EXPECT_FALSE(CountryCode_ByIndex(-1, out));
    EXPECT_STREQ(out, "");

    EXPECT_TRUE(CountryCode_IsValidIndex(0));
    EXPECT_TRUE(CountryCode_IsValidIndex(102));
    EXPECT_FALSE(CountryCode_IsValidIndex(103));
    EXPECT_FALSE(CountryCode_IsValidIndex(-1));
    EXPECT_STREQ(Country_Name(103), "");
    EXPECT_STREQ(Country_Name(-1), "");
}

TEST(CountryCodes, CodeOfAStore)
{
    // The scratch directory lives for the whole test, so the files Profile_Create writes go into
    // it.
    ScratchDir dir(2); // store creation writes "../../key_def.txt"
    IniFile store = {};
    ASSERT_TRUE(Profile_Create(&store, "temp._ini_"));
    struct Case { int index; const char* custom; int answer; const char* code; } cases[] = {
        {89, "", 1, "886"},
        {1, "55", 1, "1"},
        {0, "55", 1, "55"},    // a custom code comes from CountryCodeStr
        {0, "", 1, ""},
        {103, "55", -1, ""},   // outside the table
        {-1, "55", -1, ""},
    };
    for (const Case& c : cases) {
        // Both keys are rewritten in every case: index 0 takes its code from CountryCodeStr, a
        // listed index ignores that string, and an index outside the table answers -1 with an
        // empty output.
        Profile_SetInt(&store, KEY_CountryCode, 0, c.index);
        Profile_SetString(&store, KEY_CountryCodeStr, 0, c.custom);
        char out[COUNTRY_CODE_SIZE] = "x";
        EXPECT_EQ(CountryCode_OfProfile(&store, out, sizeof out), c.answer) << c.index;
        EXPECT_STREQ(out, c.code) << c.index;
    }
    char out[COUNTRY_CODE_SIZE] = "x";
    // A null store answers -1 and still clears the output.
    EXPECT_EQ(CountryCode_OfProfile(nullptr, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    // The store is closed before the scratch directory is destroyed at the end of scope.
    Profile_Close(&store);
}

} // namespace
