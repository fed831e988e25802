/*
 * Checks how the command-line layer looks up its message texts and how it writes its error banner.
 * Ids from 10000 up pick a row of a text table, where the row is the id minus 10000. An id past
 * the table's end comes back as "*Msg#" followed by its row number, and lower ids are answered by
 * Msg_Get. The table pointer is global: cli_msg_install swaps in a caller's array and
 * cli_msg_reset puts the built-in one back, so the lookup tests reset before they read. The
 * cli_error tests capture the console to show the opening banner, the time-prefixed message and
 * the closing banner.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/cli_msg.h"
#include "config/messages.h"
#include "support/recording_sink.h"

namespace {

struct MsgCase {
    int32_t id;
    const char* text;
};

TEST(CliMsg, LooksUpRowsOfTheBuiltInTable)
{
    // The row is the id minus 10000. 10279 gives row 279, one past the last row 278, and
    // 2000000000 gives row 1999990000, so both come back as "*Msg#" plus that row.
    const MsgCase cases[] = {
        {10000, ""},                                    // row 0 is the empty text
        {10003, "Ambiguious Command"},                  // the gateway's own spelling stays
        {10023, "Root Directory"},
        {10135, "Language (0:English  1:Tranditional Chinese  2:Simplified Chinese)"}, // double blanks
        {10270, "Pulse Dial Mark/Space Ratio (0:US (61:39 %)  1:UK (66.7:33.3 %))"},    // "%" is text
        {10278, "Filter List (IP, Mask, Web, Telnet)"}, // the last row
        {10279, "*Msg#279"},                            // past the last row: the row number
        {2000000000, "*Msg#1999990000"},
    };
    // Resets first because an installed table would otherwise still answer: the table pointer is
    // shared by every test in the process.
    cli_msg_reset();
    for (const MsgCase& c : cases)
        EXPECT_STREQ(c.text, cli_msg_text(c.id)) << c.id;
}

TEST(CliMsg, NamedIdsCarryTheirTexts)
{
    const MsgCase cases[] = {
        {CLI_MSG_ROOT_DIRECTORY, "Root Directory"},
        {CLI_MSG_TOO_MANY_PARAMETERS, "Too Many Parameters"},
        {CLI_MSG_TOO_FEW_PARAMETERS, "Too Few Parameters"},
        {CLI_MSG_OUT_OF_RANGE, "Parameter Out Of Range"},
        {CLI_MSG_INDEX_NOT_INTEGER, "Index Has To Be Integer"},
        {CLI_MSG_SAME_AS_OTHER_CODE, "parameter is the same as other code"},
        {CLI_MSG_REMOTE_LAN_CONFLICT, "Remote Group conflict with LAN port"},
        {CLI_MSG_LOCAL_REMOTE_CONFLICT, "Local Group conflict with other Remote Group"},
        {CLI_MSG_REMOTE_LOCAL_CONFLICT, "Remote Group conflict with Local Group"},
        {CLI_MSG_PORT_ORDER, "Starting Port should be less than Ending Port"},
        {CLI_MSG_IP_ORDER, "Starting IP should be less than Ending IP"},
        {CLI_MSG_ONLY_DIGITS, "Parameter must contains only digits"},
        {CLI_MSG_ZERO_OR_ONE, "Parameter is either 0 or 1"},
    };
    cli_msg_reset();
    for (const MsgCase& c : cases)
        EXPECT_STREQ(c.text, cli_msg_text(c.id)) << c.id;
}

TEST(CliMsg, IdsBelowTheTableGoToTheGeneralTable)
{
    Lang_SetCurrent(LANG_ENGLISH);
    for (int32_t id : {9999, 403, 14, 0, -1})
        EXPECT_STREQ(Msg_Get(id, -1), cli_msg_text(id)) << id;
    EXPECT_STREQ("Current WAN IP Address", cli_msg_text(403));
}

TEST(CliMsg, InstallsAndResetsATable)
{
    static const char* const rows[] = {"", "First"};
    // A two-row table: 10001 reads row 1, and 10002 asks for row 2, one past the end.
    cli_msg_install(rows, 2);
    EXPECT_STREQ("First", cli_msg_text(10001));
    EXPECT_STREQ("*Msg#2", cli_msg_text(10002));
    EXPECT_EQ(2, g_cliMsgCount);

    cli_msg_install(nullptr, 5); // refused: the installed table stays
    // The installed pointer is the caller's array itself, not a copy of its rows.
    EXPECT_EQ(rows, g_cliMsgTable);

    cli_msg_reset();
    EXPECT_EQ(cli_msg, g_cliMsgTable);
    EXPECT_EQ(CLI_MSG_COUNT, g_cliMsgCount);
    EXPECT_STREQ("Get Information", cli_msg_text(10001));
}

TEST(CliMsg, OnlyLanguageColumnZeroIsAccepted)
{
    // Every column but 0 is turned away, and the setting stays at 0.
    cli_msg_set_language(1);
    EXPECT_EQ(0, g_cliMsgLanguage);
    cli_msg_set_language(-1);
    EXPECT_EQ(0, g_cliMsgLanguage);
    cli_msg_set_language(0);
    EXPECT_EQ(0, g_cliMsgLanguage);
}

TEST(CliError, WritesBannerAndMessageInOrder)
{
    const char* const messages[] = {"x", "x\n"}; // a message's own line end is not doubled
    for (const char* message : messages) {
        ConsoleCapture console(true);
        console.SetTimeFormat(wxString("T "));
        // Both messages give the same three captured entries, and only the message entry carries
        // the time prefix.
        cli_error("%s", message);
        std::vector<std::string> expected = {"******************** ERROR[\n** ", "T x",
                                             "******************** ERROR]\n"};
        EXPECT_EQ(expected, console.lines) << message;
    }
}

TEST(CliError, EmptyMessageStillEndsItsLineBeforeTheBanner)
{
    ConsoleCapture console(true);
    console.SetTimeFormat(wxString("T "));
    cli_error("%s", "");
    std::vector<std::string> expected = {"******************** ERROR[\n** ", "T ",
                                         "******************** ERROR]\n"};
    EXPECT_EQ(expected, console.lines);
}

TEST(CliError, SilentWithoutConsole)
{
    ScopedConsoleTarget none(nullptr);
    cli_error("lost %d", 1); // batch mode: nothing to write to, nothing happens
}

} // namespace
