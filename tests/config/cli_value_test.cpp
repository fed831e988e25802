/*
 * Checks how configuration values move as text. Key values live in the fixture's store.
 * cli_set_key_text checks a text against the key's type and range, then either stores it or
 * records the refusing message id in g_cliError, and cli_key_text reads the value back. Tree nodes
 * reach either their key or their handler; the handler is called with an operation code and
 * answers through the shared result buffer, as EchoHandler does. The rest covers the size-limited
 * result and line buffers, cli_atoi, start and exit of the whole layer, argument checks for index
 * and field counts, caret placement and the yes/no prompt read from console input.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "config/cli_msg.h"
#include "config/messages.h"
#include "config/profile_access.h"
#include "platform/pf_sys.h"
#include "support/recording_sink.h"

namespace {

// A handler that answers "<op>:<index>" and records what it was given.
std::vector<std::string> g_calls;
// What EchoHandler returns; setting it to 0 plays a handler that gives no answer.
uint32_t g_answer = 1;

uint32_t EchoHandler(uint32_t op, ConfigTreeNode*, int32_t index, void* value)
{
    std::string call = std::to_string(op) + ":" + std::to_string(index);
    if (op == CLI_OP_SET)
        call += "=" + std::string(static_cast<const char*>(value));
    g_calls.push_back(call);
    // The handler's text goes through the result buffer, so a node text call returns exactly the
    // recorded call.
    cli_result_set(call.c_str());
    return g_answer;
}

class CliValue : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        // The handler's records are globals, so every test starts with no calls recorded and with
        // a handler that answers.
        g_calls.clear();
        g_answer = 1;
    }
    // Copied into a std::string so that EXPECT_EQ compares contents, not pointers.
    std::string Text(int32_t key, int32_t instance) { return cli_key_text(key, instance); }
};

struct SetCase {
    const char* text;
    int result;
    int32_t error;   // g_cliError after a refusal (0: set before the call, so unchanged)
    const char* now; // the stored text afterwards
};

void CheckSets(int32_t key, const std::vector<SetCase>& cases)
{
    for (const SetCase& c : cases) {
        // Cleared before each call, so an expected 0 proves that the call set no error.
        g_cliError = 0;
        EXPECT_EQ(c.result, cli_set_key_text(key, 0, c.text)) << "'" << c.text << "'";
        EXPECT_EQ(c.error, g_cliError) << "'" << c.text << "'";
        EXPECT_STREQ(c.now, cli_key_text(key, 0)) << "'" << c.text << "'";
    }
}

TEST_F(CliValue, IntegerKeyChecksDigitsAndRange)
{
    // TK_TIMEOUT's range is 1 to 60. Once "60" is stored, each refused text leaves 60 in place.
    CheckSets(TK_TIMEOUT, {
        {"60", 1, 0, "60"},                  // the upper bound
        {"61", 0, CLI_MSG_OUT_OF_RANGE, "60"},
        {"6x", 0, CLI_MSG_ONLY_DIGITS, "60"},
        {"", 0, CLI_MSG_ONLY_DIGITS, "60"},
        {" 5", 0, CLI_MSG_ONLY_DIGITS, "60"}, // no blanks
        {"+5", 0, CLI_MSG_ONLY_DIGITS, "60"},
        {"-", 0, CLI_MSG_ONLY_DIGITS, "60"},
        {"-0", 0, CLI_MSG_OUT_OF_RANGE, "60"}, // an integer, then below the range
        {"1", 1, 0, "1"},
        {"4294967297", 0, CLI_MSG_OUT_OF_RANGE, "1"}, // past 32 bits, not wrapped to 1
    });
    // TK_CODES has no range, so only the 32-bit limits refuse a value: 2147483648 is one past
    // INT32_MAX. "-0" is stored as "0", the number written back as text.
    CheckSets(TK_CODES, {
        {"-2147483648", 1, 0, "-2147483648"}, // no range: the whole 32-bit range
        {"2147483647", 1, 0, "2147483647"},
        {"2147483648", 0, CLI_MSG_OUT_OF_RANGE, "2147483647"},
        {"-0", 1, 0, "0"},
    });
}

TEST_F(CliValue, BoolKeyTakesZeroOrOne)
{
    // The checks run in order: digits first, then the 32-bit limit, then 0 or 1. So "yes" gets the
    // digits message, 99999999999 gets the range message and "2" gets the zero-or-one message.
    CheckSets(TK_ENABLE, {
        {"", 1, 0, "0"}, // the empty text counts as 0
        {"1", 1, 0, "1"},
        {"2", 0, CLI_MSG_ZERO_OR_ONE, "1"},
        {"-1", 0, CLI_MSG_ZERO_OR_ONE, "1"},
        {"yes", 0, CLI_MSG_ONLY_DIGITS, "1"},
        {"99999999999", 0, CLI_MSG_OUT_OF_RANGE, "1"},
        {"0", 1, 0, "0"},
    });
}

TEST_F(CliValue, TextKeysAreCutToTheElementSize)
{
    // Text keys skip the digit checks, so blanks and the empty text are stored as given.
    CheckSets(TK_NAME, {
        {"abcdefghijklmno", 1, 0, "abcdefghij"}, // 15 characters into 10 bytes
        {"", 1, 0, ""},
        {"x y", 1, 0, "x y"},
    });
    CheckSets(TK_SECRET, {{"pw", 1, 0, "pw"}});
}

TEST_F(CliValue, RefusesAnIndexOutsideTheKeyAndRawKeys)
{
    ASSERT_EQ(1, cli_set_key_text(TK_CODES, 4, "11"));
    // TK_CODES has instances 0 to 4. Indexes below or past that range set the range message and
    // leave element 0 and element 4 as they were.
    for (int32_t index : {-1, 5, 1000}) {
        g_cliError = 0;
        EXPECT_EQ(0, cli_set_key_text(TK_CODES, index, "99")) << index;
        EXPECT_EQ(CLI_MSG_OUT_OF_RANGE, g_cliError) << index;
    }
    EXPECT_EQ("7", Text(TK_CODES, 0)); // element 0 untouched
    EXPECT_EQ("11", Text(TK_CODES, 4));

    // Raw keys and a null text are refused too.
    EXPECT_EQ(0, cli_set_key_text(TK_BLOB, 0, "5"));
    EXPECT_EQ(0, cli_set_key_text(TK_COUNT, 0, "5"));
    EXPECT_EQ(0, cli_set_key_text(TK_CODES, 0, nullptr));
}

TEST_F(CliValue, WithoutStoreTextsAreEmptyAndWritesFail)
{
    ASSERT_EQ(1, cli_set_key_text(TK_NAME, 0, "kept"));
    // With no store, reads give the empty text and writes fail. A restore leaves the stored value
    // alone, as the reinstated store shows.
    g_cliStore = nullptr;
    EXPECT_STREQ("", cli_key_text(TK_NAME, 0));
    EXPECT_EQ(0, cli_set_key_text(TK_NAME, 0, "lost"));
    cli_key_restore(TK_NAME, 0);
    g_cliStore = &store;
    EXPECT_EQ("kept", Text(TK_NAME, 0));
}

TEST_F(CliValue, KeyDefaultsAndInfo)
{
    // Defaults come back as text, and TK_COUNT gives the empty text. The info text adds Range(min
    // | max) only for a key that has a range.
    EXPECT_STREQ("30", cli_key_default_text(TK_TIMEOUT));
    EXPECT_STREQ("1", cli_key_default_text(TK_ENABLE));
    EXPECT_STREQ("gw", cli_key_default_text(TK_NAME));
    EXPECT_STREQ("", cli_key_default_text(TK_COUNT));
    EXPECT_STREQ("Type(INT) Count(1) Range(1 | 60)", cli_key_info_text(TK_TIMEOUT));
    EXPECT_STREQ("Type(STR) Count(1)", cli_key_info_text(TK_NAME));
    EXPECT_STREQ("Type(INT) Count(5)", cli_key_info_text(TK_CODES));

    cli_set_key_text(TK_CODES, 2, "9");
    cli_set_key_text(TK_CODES, 3, "9");
    cli_key_restore(TK_CODES, 2);
    cli_key_restore(TK_CODES, -1); // one instance only: a negative one restores nothing
    // Only instance 2 went back to the default 7; instance 3 keeps 9.
    EXPECT_EQ("7", Text(TK_CODES, 2));
    EXPECT_EQ("9", Text(TK_CODES, 3));
}

TEST_F(CliValue, NodeTextForms)
{
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "DIR", nullptr, 10008, -1);
    ConfigTreeNode* leaf = KeyLeaf(dir, "TIMEOUT", TK_TIMEOUT);
    ConfigTreeNode* codes = KeyLeaf(dir, "CODES", TK_CODES);
    ConfigTreeNode* status = cli_new_status_node(dir, "STATUS", EchoHandler, 10116);
    ConfigTreeNode* handler = cli_new_int_node(g_cliRoot, "H", EchoHandler, -1, 0, 4, 0, 0, 0);
    handler->instanceBase = 10;
    cli_set_key_text(TK_CODES, 3, "12");

    // A directory's text, default and info are all its type and child count. The 3 children are
    // TIMEOUT, CODES and STATUS, because H sits under the root.
    EXPECT_STREQ("Type[DIR] Child(3)", cli_node_text(dir, 0));
    EXPECT_STREQ("Type[DIR] Child(3)", cli_node_default_text(dir));
    EXPECT_STREQ("Type[DIR] Child(3)", cli_node_info_text(dir));
    EXPECT_STREQ("30", cli_node_first_text(leaf));
    EXPECT_STREQ("12", cli_node_text(codes, 3));
    EXPECT_STREQ("30", cli_node_default_text(leaf));
    EXPECT_STREQ("Type(INT) Count(1) Range(1 | 60)", cli_node_info_text(leaf));
    EXPECT_STREQ("Type(INT) Count(5)", cli_node_info_text(codes));
    EXPECT_STREQ("<STATUS>", cli_node_text(status, 0));
    EXPECT_STREQ("<STATUS>", cli_node_default_text(status));
    EXPECT_STREQ("<STATUS>", cli_node_info_text(status));
    EXPECT_TRUE(g_calls.empty()); // a status node's handler is not asked for values

    // The recorded operations are 1 for text, 4 for default, 64 for info, 2 for a set and 8 for
    // restore. The instance base 10 is added to the index for text and set (2 becomes 12, 1
    // becomes 11), but default and info pass 0.
    EXPECT_STREQ("1:12", cli_node_text(handler, 2)); // the instance base is added
    EXPECT_STREQ("4:0", cli_node_default_text(handler));
    EXPECT_STREQ("64:0", cli_node_info_text(handler));
    EXPECT_EQ(1, cli_node_set_text(handler, 1, "v"));
    EXPECT_EQ("2:11=v", g_calls.back());
    g_answer = 0;
    EXPECT_STREQ("", cli_node_text(handler, 0)); // no answer: empty, not the handler's leftovers
    EXPECT_EQ(0, cli_node_set_text(handler, 0, "v"));

    // Directories and status nodes accept a set with 1, and a null node gives 0.
    EXPECT_EQ(1, cli_node_set_text(dir, 0, "x"));
    EXPECT_EQ(1, cli_node_set_text(status, 0, "x"));
    EXPECT_EQ(0, cli_node_set_text(nullptr, 0, "x"));
    EXPECT_STREQ("", cli_node_text(nullptr, 0));
}

TEST_F(CliValue, NodeSetGoesThroughTheKeyChecks)
{
    ConfigTreeNode* leaf = KeyLeaf(g_cliRoot, "TIMEOUT", TK_TIMEOUT);
    EXPECT_EQ(1, cli_node_set_text(leaf, 0, "45"));
    // Node writes go through the key checks: "0" is below 1, so it is refused and the stored 45
    // stays.
    EXPECT_EQ(0, cli_node_set_text(leaf, 0, "0"));
    EXPECT_EQ(CLI_MSG_OUT_OF_RANGE, g_cliError);
    EXPECT_STREQ("45", cli_node_text(leaf, 0));
}

TEST_F(CliValue, RestoreTextRestoresOneOrEveryInstance)
{
    ConfigTreeNode* codes = KeyLeaf(g_cliRoot, "CODES", TK_CODES);
    for (int32_t i = 0; i < 5; i++)
        cli_set_key_text(TK_CODES, i, std::to_string(100 + i).c_str());

    // Index 2 restores only that instance and returns the default text. Index -1 then restores all
    // five.
    EXPECT_STREQ("7", cli_node_restore_text(codes, 2));
    EXPECT_EQ("101", Text(TK_CODES, 1));
    EXPECT_STREQ("7", cli_node_restore_text(codes, -1));
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ("7", Text(TK_CODES, i)) << i;

    ConfigTreeNode* handler = cli_new_int_node(g_cliRoot, "H", EchoHandler, -1, 0, 3, 0, 0, 0);
    EXPECT_STREQ("8:0", cli_node_restore_text(handler, -1));
    // For a handler node, -1 asks for instances 0, 1 and 2, then once more for 0, and "8:0" is the
    // text returned.
    EXPECT_EQ((std::vector<std::string>{"8:0", "8:1", "8:2", "8:0"}), g_calls);

    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "D", nullptr, -1, -1);
    // A directory returns its type text, and a null node returns the empty text.
    EXPECT_STREQ("Type[DIR] Child(0)", cli_node_restore_text(dir, -1));
    EXPECT_STREQ("", cli_node_restore_text(nullptr, 0));
}

TEST_F(CliValue, ResultBuffersStayWithinTheirSize)
{
    std::string longText(250, 'a');
    // The result buffer holds at most 200 characters. A 250-character text is cut to 200, and
    // appends and formatted results stop at the same length.
    EXPECT_EQ(std::string(200, 'a'), cli_result_set(longText.c_str()));
    cli_result_set("abc");
    cli_result_append("def");
    EXPECT_STREQ("abcdef", g_cliResult);
    cli_result_append(longText.c_str());
    EXPECT_EQ(200u, strlen(g_cliResult));
    EXPECT_EQ(std::string(200, 'x'), cli_result_printf("%s", std::string(300, 'x').c_str()));
    cli_result_set("12");
    EXPECT_STREQ("[12]", cli_result_printf("[%s]", g_cliResult)); // may format its own text

    cli_line_begin("a");
    cli_line_append(",b");
    EXPECT_STREQ("a,b", g_cliLine);
    // The print buffer keeps at most 1023 characters of a 1100-character text.
    EXPECT_EQ(std::string(1023, 'p'), cli_print_buf_set(std::string(1100, 'p').c_str()));
    EXPECT_STREQ("7 x", cli_print_buf_printf("%d %s", 7, "x"));

    struct Case {
        const char* start;
        const char* text;
        int32_t size;
        const char* result;
    } cases[] = {
        {"ab", "cd", 10, "abcd"},
        {"ab", "cdef", 5, "abcd"}, // as much as fits with the NUL
        {"abcd", "x", 5, "abcd"},  // already full
        {"ab", nullptr, 10, "ab"},
        {"ab", "cd", 0, "ab"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        strcpy(buffer, c.start);
        // The size counts the whole buffer including its NUL. "ab" plus "cdef" with size 5 keeps 4
        // characters, and size 0 adds nothing.
        cli_strlcat(buffer, c.text, c.size);
        EXPECT_STREQ(c.result, buffer) << c.start << "+" << (c.text ? c.text : "null");
    }
}

TEST_F(CliValue, AtoiReadsLeadingDigits)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42}, {"  -17x", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {nullptr, 0}, {"- 5", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, // held at the ends, never wrapped
    };
    // Leading blanks and one sign are read, then digits up to the first other byte. A blank after
    // the sign gives 0, and values past 32 bits stop at INT32_MAX or INT32_MIN.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, cli_atoi(c.text)) << (c.text ? c.text : "null");
}

TEST_F(CliValue, InitAndExitStates)
{
    // Set up by the fixture's cli_init.
    EXPECT_NE(nullptr, g_cliRoot);
    EXPECT_EQ(g_cliRoot, g_cliCurrentDir);
    EXPECT_STREQ("/", cli_node_name(g_cliRoot));
    EXPECT_EQ(CLI_MSG_ROOT_DIRECTORY, g_cliRoot->msgId);
    EXPECT_EQ(0, g_cliRoot->children.count);
    EXPECT_EQ(1, g_cliRestoreConfirm);
    EXPECT_EQ(1800, g_cliKeyboardIdleTimeout);
    EXPECT_EQ(1, g_cliInteractive);
    EXPECT_EQ(1u, g_cliNetHandle);
    EXPECT_EQ(LANG_ENGLISH, Lang_GetCurrent());
    EXPECT_EQ(0, g_cliFxsLines);

    // What a loaded template leaves behind, installed as the current tables.
    char** cliTexts = static_cast<char**>(calloc(3, sizeof(char*)));
    cliTexts[0] = g_tplEmptyText;
    cliTexts[1] = strdup("Own text");
    g_tplCliMsgTable = cliTexts;
    g_tplCliMsgCount = 3;
    cli_msg_install(cliTexts, 3);
    MessageRow* msgRows = static_cast<MessageRow*>(calloc(2, sizeof(MessageRow)));
    msgRows[0] = {{g_tplEmptyText, g_tplEmptyText, g_tplEmptyText}};
    char* shared = strdup("Row one");
    msgRows[1] = {{shared, shared, g_tplEmptyText}};
    g_tplMsgTable = msgRows;
    g_tplMsgCount = 2;
    Msg_SetTable(msgRows, 2);
    PtrArray_Add(&g_tplStrings, strdup("node name"));
    EXPECT_STREQ("Own text", cli_msg_text(10001));
    cli_new_dir(g_cliRoot, "NET", nullptr, -1, -1);
    g_cliError = 5;
    g_cliArgc = 3;

    IniFile* keptStore = g_cliStore;
    // Exit drops the tree, the name pool and the template tables, reinstalls the built-in message
    // and key tables, and clears the net handle.
    cli_exit();
    EXPECT_EQ(nullptr, g_cliRoot);
    EXPECT_EQ(nullptr, g_cliCurrentDir);
    EXPECT_EQ(0, g_cliNamePool.count);
    EXPECT_EQ(nullptr, g_tplCliMsgTable);
    EXPECT_EQ(nullptr, g_tplMsgTable);
    EXPECT_EQ(cli_msg, g_cliMsgTable); // built-in tables back in place
    EXPECT_EQ(g_builtinMessages, g_messages);
    EXPECT_EQ(g_builtinKeyTable, g_keyTable);
    EXPECT_EQ(0u, g_cliNetHandle);
    EXPECT_STREQ("Get Information", cli_msg_text(10001));

    // A new start zeroes the state, keeps the store and starts with an empty pool.
    EXPECT_EQ(1, cli_init());
    EXPECT_EQ(keptStore, g_cliStore);
    EXPECT_EQ(0, g_cliError);
    EXPECT_EQ(0, g_cliArgc);
    EXPECT_EQ(1, g_cliNamePool.count); // "/"
    EXPECT_EQ(0, g_cliRoot->children.count);
    KeyTable_Set(rows.data(), static_cast<int>(rows.size())); // for the fixture's tear-down
}

TEST_F(CliValue, FreeTablesLeavesNoTree)
{
    cli_new_dir(g_cliRoot, "NET", nullptr, -1, -1);
    cli_free_tables();
    EXPECT_EQ(nullptr, g_cliRoot);
    EXPECT_EQ(nullptr, g_cliCurrentDir);
    EXPECT_NE(0, g_cliNamePool.count); // names live until cli_exit
}

TEST_F(CliValue, ArgumentCountAndIndex)
{
    char set[] = "set", idx[] = "2", bad[] = "x2", a[] = "a", b[] = "b", big[] = "7";
    char* argv[] = {set, idx, a, b};
    g_cliArgv = argv;
    // The command word sits at index 0, so arguments are read from index 1. With argc 2, one
    // argument, "2", is left.
    g_cliArgIndex = 1;

    g_cliArgc = 2; // one argument left
    // Asking for 2 to 3 arguments with one left fails as too few and records the one left. Asking
    // for none fails as too many.
    EXPECT_EQ(0, cli_check_arg_count(2, 3));
    EXPECT_EQ(CLI_MSG_TOO_FEW_PARAMETERS, g_cliError);
    EXPECT_EQ(1, g_cliArgsLeft);
    EXPECT_EQ(0, cli_check_arg_count(0, 0));
    EXPECT_EQ(CLI_MSG_TOO_MANY_PARAMETERS, g_cliError);
    EXPECT_TRUE(cli_next_arg_is_int());

    ConfigTreeNode* row = cli_new_table_node(g_cliRoot, "ROW", EchoHandler, -1, 5);
    // Two fields per row on a five-row table.
    cli_node_set_fields(row, 2);
    struct Case {
        int32_t argc;
        char* second;
        int32_t mode, limit;
        int result;
        int32_t error, index, firstValue;
    } cases[] = {
        {2, idx, 1, 5, 1, 0, 2, 2},           // mode 1 with its index
        {1, idx, 1, 5, 1, 0, 0, 1},           // mode 1 without one
        {2, idx, 1, 2, 0, CLI_MSG_OUT_OF_RANGE, 0, 0},
        {2, bad, 1, 5, 0, CLI_MSG_INDEX_NOT_INTEGER, 0, 0},
        {2, idx, 0, 5, 0, CLI_MSG_TOO_MANY_PARAMETERS, 0, 0},
        {4, idx, 2, 5, 1, 0, 2, 2},           // index and two fields
        {3, idx, 2, 5, 1, 0, 0, 1},           // two fields, no index
        {2, idx, 2, 5, 0, CLI_MSG_TOO_FEW_PARAMETERS, 0, 0},
        {4, big, 2, 5, 0, CLI_MSG_OUT_OF_RANGE, 0, 0},
    };
    // Mode 1 takes an optional index, mode 2 takes an optional index before two field values, and
    // mode 0 takes nothing. An index must be an integer below the limit, so 2 with limit 2 and 7
    // with limit 5 are refused. Without an index, the index is 0 and values start at argument 1;
    // with one, values start at argument 2.
    for (const Case& c : cases) {
        argv[1] = c.second;
        g_cliArgc = c.argc;
        g_cliError = 0;
        g_cliFirstValueArg = 0;
        EXPECT_EQ(c.result, cli_parse_index_arg(row, c.mode, c.limit)) << c.argc << " " << c.mode;
        EXPECT_EQ(c.error, g_cliError) << c.argc << " " << c.mode;
        EXPECT_EQ(c.index, g_cliIndexArg) << c.argc << " " << c.mode;
        EXPECT_EQ(c.firstValue, g_cliFirstValueArg) << c.argc << " " << c.mode;
    }
    argv[1] = idx;
    g_cliArgc = 4;
    ASSERT_EQ(1, cli_parse_index_arg(row, 2, 5));
    // The value argument then points at "a", the first field after the index.
    EXPECT_EQ(a, g_cliValueArg);
}

TEST_F(CliValue, CaretUnderTheMiddleOfAnArgument)
{
    char set[] = "set", value[] = "abcd";
    char* argv[] = {set, value};
    ConsoleCapture console;
    g_cliArgv = argv;
    g_cliArgc = 2;
    // Column 6: the 4 columns of "set " plus half of the 4 letters of "abcd".
    cli_print_caret(1);        // "set " then half of "abcd"
    cli_print_caret(9);        // clamped to the last argument
    // The prompt "> " takes 2 columns and half of "set" is 1, giving column 3.
    cli_print_prompt_caret(0); // after the prompt "> "
    // A negative index and an empty argument list both put the caret at column 0.
    cli_print_caret(-1);
    g_cliArgc = 0;
    cli_print_caret(1);
    std::vector<std::string> expected = {"      ^\n", "      ^\n", "   ^\n", "^\n", "^\n"};
    EXPECT_EQ(expected, console.lines);
}

TEST_F(CliValue, ConfirmReadsTheAnswerKey)
{
    struct Case {
        const char* keys;
        int answer;
        const char* said;
    } cases[] = {
        {"qy", 1, "Yes\n"}, // other keys are ignored
        {"\r", 1, "Yes\n"},
        {"N", 0, "No!\n"},
        {"\x1b", 0, "No!\n"},
        {"", 0, "No!\n"}, // end of input counts as No
    };
    for (const Case& c : cases) {
        int fds[2];
        // A pipe feeds the keys to console input, and closing its write end makes end of input
        // follow them.
        ASSERT_EQ(0, pipe(fds));
        ASSERT_EQ(static_cast<ssize_t>(strlen(c.keys)), write(fds[1], c.keys, strlen(c.keys)));
        close(fds[1]);
        Pf_ConsoleSetInput(fds[0]);
        ConsoleCapture console;
        console.SetTimeFormat(wxString(""));
        EXPECT_EQ(c.answer, cli_confirm("Sure %s?", "x")) << c.keys;
        // Each prompt captures the question, an empty entry, then the answer word.
        EXPECT_EQ((std::vector<std::string>{"Sure x?", "", c.said}), console.lines) << c.keys;
        // Console input is detached so that it no longer refers to the pipe once the pipe is
        // closed.
        Pf_ConsoleSetInput(-1);
        close(fds[0]);
    }
    g_cliInteractive = 0;
    EXPECT_EQ(0, cli_confirm("Sure?")); // nothing is read
}

} // namespace
