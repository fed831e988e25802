/*
 * Checks the configuration tree of the command-line layer: nodes built under g_cliRoot by typed
 * constructors, child lookup by case-insensitive exact name or prefix, and the pool that keeps one
 * record per case-folded name. It also checks pre-order numbering and paths, per-kind node
 * queries, line-dependent visible counts of keys and the tree dump. Each test runs between
 * CliFixture's set-up and tear-down, which give it a root with no children; the pool test calls
 * them itself to show that a restart empties the pool. Lookups and path listings write into the
 * fixture's out array, and Names and Texts turn it into strings so a whole list compares at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "config/cli_msg.h"
#include "config/messages.h"
#include "support/recording_sink.h"

namespace {

// Returns the node names in array order, so one comparison checks both which nodes were found and
// their order.
std::vector<std::string> Names(const PtrArray& nodes)
{
    std::vector<std::string> names;
    for (int i = 0; i < nodes.count; i++)
        names.push_back(cli_node_name(static_cast<ConfigTreeNode*>(nodes.items[i])));
    return names;
}

std::vector<std::string> Texts(const PtrArray& texts)
{
    std::vector<std::string> out;
    for (int i = 0; i < texts.count; i++)
        out.push_back(static_cast<const char*>(texts.items[i]));
    return out;
}

// A handler that accepts everything, so the constructors get a handler with no behaviour of its
// own.
uint32_t AnswerOne(uint32_t, ConfigTreeNode*, int32_t, void*)
{
    return 1;
}

class CliTree : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        // out collects the nodes or texts that a call reports, and each test starts with it empty.
        PtrArray_Init(&out, -1, 10);
    }
    void TearDown() override
    {
        PtrArray_Destroy(&out, false);
        CliFixture::TearDown();
    }
    PtrArray out;
};

TEST_F(CliTree, FindsChildrenByExactNameOrPrefix)
{
    for (const char* name : {"NET", "IPSEC", "IP_FILTER", "SIP"})
        cli_new_dir(g_cliRoot, name, nullptr, 10008, -1);
    struct Case {
        const char* typed;
        int result;
        std::vector<std::string> found;
    } cases[] = {
        {"ipsec", 1, {"IPSEC"}},                     // exact, any case
        {"IpSeC", 1, {"IPSEC"}},
        {"ip", 0, {"IPSEC", "IP_FILTER"}},           // candidates in child order
        {"ipsecx", 0, {}},                           // longer than every name
        {"", 0, {"NET", "IPSEC", "IP_FILTER", "SIP"}}, // the empty name is a prefix of all
        {"x", 0, {}},
    };
    for (const Case& c : cases) {
        PtrArray_Add(&out, g_cliRoot); // cleared by the lookup
        // In these cases 1 comes only with a single exact match. Otherwise the result is 0 with
        // every prefix candidate: "ip" gives 0 with IPSEC and IP_FILTER, and a name that no child
        // starts with gives 0 and an empty list.
        EXPECT_EQ(c.result, cli_find_child(g_cliRoot, c.typed, &out)) << c.typed;
        EXPECT_EQ(c.found, Names(out)) << c.typed;
    }
}

TEST_F(CliTree, ExactMatchWinsOverEarlierPrefixCandidates)
{
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "D", nullptr, -1, -1);
    cli_new_node(dir, "PORTX");
    cli_new_node(dir, "PORT_RANGE");
    cli_new_node(dir, "port");
    // PORTX and PORT_RANGE come first and both start with PORT. Yet "port" equals PORT once case
    // is ignored, so the lookup answers 1 with that node alone.
    EXPECT_EQ(1, cli_find_child(dir, "PORT", &out));
    EXPECT_EQ(std::vector<std::string>{"port"}, Names(out));
    // The directory tracks its longest child name, which is PORT_RANGE at 10 letters.
    EXPECT_EQ(10, dir->maxChildNameLen);
}

TEST_F(CliTree, PrefixMatchRules)
{
    // Unlike the child lookup, this compares raw bytes. It gives 1 when the second text equals the
    // first, -1 when the second is a shorter prefix of the first (the empty text included), and 0
    // when it is longer or differs.
    EXPECT_EQ(1, cli_prefix_match("ABC", 3, "ABC", 3));
    EXPECT_EQ(-1, cli_prefix_match("ABC", 3, "AB", 2));
    EXPECT_EQ(-1, cli_prefix_match("ABC", 3, "", 0));
    EXPECT_EQ(0, cli_prefix_match("ABC", 3, "ABCD", 4));
    EXPECT_EQ(0, cli_prefix_match("ABC", 3, "abc", 3)); // bytes compare exactly
}

TEST_F(CliTree, InternsNamesWithTheirFirstSpelling)
{
    InternedName* first = cli_intern_name("Enable");
    ASSERT_NE(nullptr, first);
    // A second spelling that differs only in case returns the first record unchanged, with the
    // text and length of "Enable". cli_find_name looks up without adding, so "Enabled" is not
    // found.
    EXPECT_EQ(first, cli_intern_name("ENABLE"));
    EXPECT_STREQ("Enable", first->text);
    EXPECT_EQ(6, first->length);
    EXPECT_EQ(first, cli_find_name("eNaBlE"));
    EXPECT_EQ(nullptr, cli_find_name("Enabled"));

    ConfigTreeNode* a = cli_new_node(g_cliRoot, "ENABLE");
    ConfigTreeNode* b = cli_new_node(g_cliRoot, "enable");
    // Nodes hold the shared record, so a node created as "enable" prints as "Enable".
    EXPECT_EQ(first, a->name);
    EXPECT_EQ(first, b->name);
    EXPECT_STREQ("Enable", cli_node_name(b));

    // The first case proves the folding. Compared byte for byte, "abc" sorts after "ABD", but
    // folded it sorts before it at the third letter.
    EXPECT_LT(cli_name_cmp("abc", "ABD"), 0);
    EXPECT_EQ(0, cli_name_cmp("Ip_Filter", "IP_FILTER"));
    EXPECT_GT(cli_name_cmp("b", "A"), 0);
}

// The pool answers through an index that grows as names come: each name keeps the record of its first
// spelling however many come after it, case folds for ASCII letters only, and a restart of the CLI
// layer starts an empty pool.
TEST_F(CliTree, ThePoolKeepsFirstSpellingsAcrossGrowthAndRestarts)
{
    const int kMany = 20000; // enough to grow the index many times over
    // Counted from the current size, because the pool already holds the root's name.
    int before = g_cliNamePool.count;
    std::vector<InternedName*> records;
    for (int i = 0; i < kMany; i++)
        records.push_back(cli_intern_name(("Name_" + std::to_string(i) + "_x").c_str()));
    EXPECT_EQ(before + kMany, g_cliNamePool.count);
    // Uppercase respellings must map back to the original record and text, and add nothing, even
    // after the index has grown.
    for (int i = 0; i < kMany; i++) {
        InternedName* again = cli_intern_name(("NAME_" + std::to_string(i) + "_X").c_str());
        ASSERT_EQ(records[(size_t)i], again) << i;
        ASSERT_EQ("Name_" + std::to_string(i) + "_x", again->text);
    }
    EXPECT_EQ(before + kMany, g_cliNamePool.count);

    struct Case {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"Enable", "eNABLE", true},      // ASCII letters fold
        {"Port_2", "PORT_2", true},      // digits and "_" stay as they are
        {"\xC3\x89", "\xC3\xA9", false}, // E and e with an acute accent in UTF-8: no folding past ASCII
        {"AB", "ABC", false},            // one a prefix of the other
        {"A@", "A`", false},             // "@" and "`" sit 32 below "A" and "a", and are not letters
    };
    for (const Case& c : cases) {
        InternedName* a = cli_intern_name(c.first);
        InternedName* b = cli_intern_name(c.second);
        EXPECT_EQ(c.same, a == b) << c.first << " " << c.second;
        // The text stays that of the first call, whether or not the second call matched it.
        EXPECT_STREQ(c.first, a->text);
        EXPECT_EQ(a, cli_find_name(c.first));
        EXPECT_EQ(b, cli_find_name(c.second));
    }

    // Records the pool's owner appends itself are found too, the first of a text in pool order when
    // two spell it alike.
    for (const char* text : {"Direct", "DIRECT"}) {
        InternedName* rec = static_cast<InternedName*>(malloc(sizeof(InternedName)));
        rec->text = strdup(text);
        // The length is set by hand to the six letters, as interning "Enable" gave 6 above.
        rec->length = 6;
        ASSERT_EQ(PTRARRAY_OK, PtrArray_Add(&g_cliNamePool, rec));
    }
    InternedName* direct = cli_find_name("direct");
    ASSERT_NE(nullptr, direct);
    EXPECT_STREQ("Direct", direct->text);
    // Interning finds the hand-appended record as well and returns that same record.
    EXPECT_EQ(direct, cli_intern_name("DiReCt"));
    // Records appended outside interning leave the earlier names findable.
    EXPECT_EQ(records[0], cli_find_name("name_0_x"));

    // A restart frees the pool; the same names are new records again, with their new spelling.
    CliFixture::TearDown();
    CliFixture::SetUp();
    EXPECT_EQ(nullptr, cli_find_name("name_0_x"));
    InternedName* fresh = cli_intern_name("NAME_0_X");
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("NAME_0_X", fresh->text);
    EXPECT_EQ(fresh, cli_find_name("Name_0_x"));
}

TEST_F(CliTree, NumbersInPreOrderAndGivesPaths)
{
    ConfigTreeNode* a = cli_new_dir(g_cliRoot, "A", nullptr, -1, -1);
    ConfigTreeNode* a1 = cli_new_node(a, "A1");
    ConfigTreeNode* b = cli_new_dir(g_cliRoot, "B", nullptr, -1, -1);
    cli_number_nodes();
    // Numbering is pre-order from 0: the root, then A, then A's child A1, then B. The counter ends
    // at 4, the number of nodes numbered.
    EXPECT_EQ(0u, g_cliRoot->id);
    EXPECT_EQ(1u, a->id);
    EXPECT_EQ(2u, a1->id);
    EXPECT_EQ(3u, b->id);
    EXPECT_EQ(4u, g_cliNodeCounter);

    // The path runs from just below the root down to the node, so the root's own path is empty.
    cli_node_path_list(a1, &out);
    EXPECT_EQ((std::vector<std::string>{"A", "A1"}), Texts(out));
    cli_node_path_list(g_cliRoot, &out);
    EXPECT_TRUE(Texts(out).empty());

    ConsoleCapture console;
    cli_print_path(g_cliRoot);
    cli_print_path(a1);
    // The root prints as "/", and other nodes print as their path names joined by a space.
    EXPECT_EQ((std::vector<std::string>{"/", "A A1"}), console.lines);
}

TEST_F(CliTree, ConstructorsSetTheirFields)
{
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "D", nullptr, -1, -1);

    // Each of these fails: a table of count 0, a string node of element size 0 or of count 0, an
    // integer node of count 0, and a node without a name.
    EXPECT_EQ(nullptr, cli_new_table_node(dir, "T0", AnswerOne, 10141, 0));
    EXPECT_EQ(nullptr, cli_new_string_node(dir, "S0", AnswerOne, 403, "x", 0, 1));
    EXPECT_EQ(nullptr, cli_new_string_node(dir, "S1", AnswerOne, 403, "x", 4, 0));
    EXPECT_EQ(nullptr, cli_new_int_node(dir, "I0", AnswerOne, -1, 1, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, cli_new_node(dir, nullptr));
    EXPECT_EQ(0, dir->children.count); // failed constructors add nothing
    EXPECT_EQ(0, dir->maxChildNameLen);

    ConfigTreeNode* plain = cli_new_node(dir, "PLAIN");
    // A plain node has no key and no message, and holds one 4-byte integer with one field per row.
    EXPECT_EQ(-1, plain->keyIndex);
    EXPECT_EQ(-1, plain->msgId);
    EXPECT_EQ(KEYTYPE_INT, plain->valueType);
    EXPECT_EQ(1, plain->count);
    EXPECT_EQ(4, plain->elemSize);
    EXPECT_EQ(1, plain->fieldsPerRow);
    EXPECT_EQ(dir, plain->parent);

    ConfigTreeNode* table = cli_new_table_node(dir, "TABLE", AnswerOne, 10141, 3);
    // A table node has a row count but no value type and no value storage.
    EXPECT_EQ(KEYTYPE_NONE, table->valueType);
    EXPECT_EQ(3, table->count);
    EXPECT_EQ(0, table->elemSize);
    EXPECT_EQ(nullptr, table->values);

    static const char kDefault[] = "abcdef";
    ConfigTreeNode* str = cli_new_string_node(dir, "STRING_NODE", AnswerOne, 403, kDefault, 4, 2);
    EXPECT_EQ(KEYTYPE_STR, str->valueType);
    EXPECT_EQ(kDefault, str->defaultText); // pointed at, not copied
    const uint8_t strValues[] = {'a', 'b', 'c', 0, 'a', 'b', 'c', 0}; // cut to size - 1
    // Two elements of 4 bytes each: every element gets the first 3 characters of the default plus
    // a NUL.
    EXPECT_EQ(0, memcmp(strValues, str->values, sizeof strValues));

    ConfigTreeNode* num = cli_new_int_node(dir, "N", AnswerOne, -1, -2, 2, 1, -5, 5);
    int32_t values[2];
    memcpy(values, num->values, sizeof values);
    // Every instance starts at the default, -2, and the range -5 to 5 is marked as set.
    EXPECT_EQ(-2, values[0]);
    EXPECT_EQ(-2, values[1]);
    EXPECT_EQ(1, num->hasRange);
    EXPECT_EQ(-5, num->min);
    EXPECT_EQ(5, num->max);

    ConfigTreeNode* flag = cli_new_bool_node(dir, "F", AnswerOne, -1, 5, 1);
    EXPECT_EQ(KEYTYPE_BOOL, flag->valueType);
    // The default 1 is kept, and the bool node carries no range.
    EXPECT_EQ(1, flag->defaultInt);
    EXPECT_EQ(0, flag->hasRange);

    ConfigTreeNode* status = cli_new_status_node(dir, "ST", nullptr, 10116);
    // Status nodes are flagged even when they have no handler.
    EXPECT_EQ(1u, status->isStatus);

    EXPECT_EQ(6, dir->children.count);
    // Six constructors succeeded, and the longest name among them sets the width.
    EXPECT_EQ(11, dir->maxChildNameLen); // "STRING_NODE"
}

TEST_F(CliTree, FreeingANodeTakesItOutOfItsParent)
{
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "D", nullptr, -1, -1);
    cli_new_node(dir, "A");
    ConfigTreeNode* b = cli_new_int_node(dir, "B", AnswerOne, -1, 0, 3, 0, 0, 0);
    cli_new_node(b, "B1");
    // Freeing a node that has a child of its own leaves only A in the parent, still at index 0.
    cli_free_node(b);
    ASSERT_EQ(1, dir->children.count);
    EXPECT_STREQ("A", cli_node_name(static_cast<ConfigTreeNode*>(dir->children.items[0])));
}

TEST_F(CliTree, GroupsLinkOnlyMembersOfTheMastersCount)
{
    ConfigTreeNode* master = cli_new_int_node(g_cliRoot, "MASTER", AnswerOne, -1, 0, 5, 0, 0, 0);
    ConfigTreeNode* same = cli_new_int_node(g_cliRoot, "SAME", AnswerOne, -1, 0, 5, 0, 0, 0);
    ConfigTreeNode* fewer = cli_new_int_node(g_cliRoot, "FEWER", AnswerOne, -1, 0, 4, 0, 0, 0);
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "DIR", nullptr, -1, -1);

    // Starting a group makes the node its own master.
    EXPECT_EQ(master, cli_group_begin(master));
    EXPECT_EQ(master, master->groupMaster);

    ConsoleCapture console(true);
    console.SetTimeFormat(wxString("T "));
    // A member with an equal count joins silently. A count mismatch is refused with an error
    // report, while a directory or nullptr is refused without one.
    EXPECT_EQ(1, cli_group_add(master, same));
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(0, cli_group_add(master, fewer));
    EXPECT_EQ(0, cli_group_add(master, dir)); // a directory holds no value: silently skipped
    EXPECT_EQ(0, cli_group_add(master, nullptr));

    EXPECT_EQ(master, same->groupMaster);
    EXPECT_EQ(nullptr, fewer->groupMaster);
    EXPECT_EQ(nullptr, dir->groupMaster);
    // The member list begins with the master itself, followed by each accepted member in order.
    EXPECT_EQ((std::vector<std::string>{"MASTER", "SAME"}), Names(master->groupMembers));
    // Only the mismatch is reported, naming both nodes with their counts, 4 and 5.
    std::vector<std::string> report = {"******************** ERROR[\n** ",
                                       "T Key Table Error: FEWER(4) != MASTER(5)",
                                       "******************** ERROR]\n"};
    EXPECT_EQ(report, console.lines);
}

TEST_F(CliTree, NodeQueriesByKind)
{
    ConfigTreeNode* dir = cli_new_dir(g_cliRoot, "NET", nullptr, 10008, -1);
    ConfigTreeNode* timeout = KeyLeaf(dir, "TIMEOUT", TK_TIMEOUT);           // label of the key
    ConfigTreeNode* enable = KeyLeaf(dir, "ENABLE", TK_ENABLE, 10092);      // its own message
    ConfigTreeNode* name = KeyLeaf(dir, "NAME", TK_NAME);
    ConfigTreeNode* strNode = cli_new_string_node(dir, "CURRENT_IP", AnswerOne, 403, "(N/A)", 30, 1);
    ConfigTreeNode* table = cli_new_table_node(dir, "QOS", AnswerOne, 10141, 4);
    ConfigTreeNode* flag = cli_new_bool_node(dir, "FLAG", AnswerOne, 10045, 0, 1);
    ConfigTreeNode* status = cli_new_status_node(dir, "INFO", AnswerOne, 10116);
    ConfigTreeNode* keyStatus = cli_new_node(dir, "OLD");
    keyStatus->keyIndex = 10000; // a key index from 10000 on marks a status node

    struct Case {
        ConfigTreeNode* node;
        int kind, editKind;
        int32_t width;
        bool hasValue, isBool;
        int32_t keyCount;
        const char* description;
    } cases[] = {
        {dir, CLI_KIND_DIR, 1, 11, false, false, 0, "Network Settings"},
        {timeout, CLI_KIND_KEY, 1, 11, true, false, 1, "Dial Wait Timeout"},
        {enable, CLI_KIND_KEY, 2, -1, true, true, 1, "Enable Digit Map"},
        {name, CLI_KIND_KEY, 0, 10, true, false, 1, "Name"},
        {strNode, CLI_KIND_DIR, 0, 30, true, false, 0, "Current WAN IP Address"},
        {table, CLI_KIND_DIR, 0, 0, true, false, 0,
         "QoS (Priority, Flow Control, Incoming Rate, Outgoing Rate)"},
        {flag, CLI_KIND_DIR, 2, -1, true, false, 0, "NAT Public IP"},
        {status, CLI_KIND_STATUS, 0, 11, false, false, 0, "Status Not Available"},
        {keyStatus, CLI_KIND_STATUS, 0, 11, false, false, 0, "Unknown message"},
        {nullptr, CLI_KIND_DIR, 0, 0, false, false, 0, ""},
    };
    // The three KeyLeaf leaves report the key kind and one key. The string, table and bool nodes
    // report the directory kind and no key, and only the key-backed bool counts as a bool.
    // Directories and status nodes hold no value. The string node's width is its element size, 30,
    // and a bool's width is -1. A null node answers with the directory kind, zeros and an empty
    // description.
    for (const Case& c : cases) {
        const char* label = cli_node_name(c.node);
        EXPECT_EQ(c.kind, cli_node_kind(c.node)) << label;
        EXPECT_EQ(c.editKind, cli_node_edit_kind(c.node)) << label;
        EXPECT_EQ(c.width, cli_node_width(c.node)) << label;
        EXPECT_EQ(c.hasValue, cli_node_has_value(c.node)) << label;
        EXPECT_EQ(c.isBool, cli_node_is_bool(c.node)) << label;
        EXPECT_EQ(c.keyCount, cli_node_key_count(c.node)) << label;
        EXPECT_STREQ(c.description, cli_node_description(c.node)) << label;
    }
    // A null node still gets a printable name and a count of 0, and a table's count is its row
    // count.
    EXPECT_STREQ("???", cli_node_name(nullptr));
    EXPECT_EQ(0, cli_node_count(nullptr));
    EXPECT_EQ(4, cli_node_count(table));
}

TEST_F(CliTree, VisibleCountFollowsTheLineCounts)
{
    struct Case {
        int32_t key, fxs, fxo, other;
        int32_t count, first;
    } cases[] = {
        {TK_CODES, 2, 3, 1, 5, 0},       // no port mask: every instance
        {-1, 2, 3, 1, 1, 0},             // a key outside the table
        {TK_COUNT, 2, 3, 1, 1, 0},
        {TK_LINE_PORT, 0, 0, 0, 0, 0},   // the program's case: no lines, nothing shown
        {TK_LINE_PORT, 2, 3, 1, 5, 0},   // FXS + FXO lines, from instance 0
        {TK_THIRD, 2, 3, 1, 1, 5},       // third-type lines come after FXS and FXO
        {TK_THIRD, 2, 3, 0, 0, 0},
        {TK_WIDE, 2, 3, 1, 4, 0},        // 64 elements: 2 per line
        {TK_WHOLE, 0, 0, 1, 4, 0},       // whole count once a line of its classes exists
        {TK_WHOLE, 9, 0, 0, 0, 0},       // FXS lines are not its class
        {TK_FXO_FLAG, 0, 1, 0, 1, 0},    // one element: the first class bit decides
        {TK_FXO_FLAG, 0, 0, 1, 0, 0},    // FXO decides before the third class
    };
    for (const Case& c : cases) {
        cli_set_line_counts(c.fxs, c.fxo, c.other);
        // The sentinel shows that the first instance is written on every call, and is 0 where
        // nothing else applies.
        int32_t first = -7;
        // For TK_LINE_PORT the count is FXS plus FXO lines, 2 + 3 = 5. TK_THIRD starts after those
        // five and shows one instance per third-type line.
        EXPECT_EQ(c.count, cli_key_visible_count(c.key, &first))
            << c.key << " " << c.fxs << "/" << c.fxo << "/" << c.other;
        EXPECT_EQ(c.first, first) << c.key;
    }
    // Line counts are global, so they are set back to zero and later tests start with no lines.
    cli_set_line_counts(0, 0, 0);
}

TEST_F(CliTree, DumpWritesOneLinePerNode)
{
    ConfigTreeNode* net = cli_new_dir(g_cliRoot, "NET", nullptr, 10008, -1);
    cli_new_dir(net, "WAN", nullptr, 10009, -1);
    cli_new_dir(g_cliRoot, "QOS", nullptr, 10042, -1);

    ConsoleCapture console(true);
    console.SetTimeFormat(wxString("T "));
    // A null start dumps from the root, and the second argument 1 adds each node's message in
    // parentheses. Nodes indent by two spaces per level, and only the header and footer carry the
    // time prefix.
    EXPECT_EQ(4, cli_dump_tree(nullptr, 1));
    std::vector<std::string> expected = {
        "T ========== Dir Tree Of [/]",
        "/ (Root Directory)\n",
        "  NET (Network Settings)\n",
        "    WAN (WAN Settings)\n",
        "  QOS (QoS Settings)\n",
        "T ========== Totally 4 Nodes",
    };
    EXPECT_EQ(expected, console.lines);

    console.ClearLines();
    // Starting at NET counts only its subtree, NET and WAN, and with 0 no messages are printed.
    EXPECT_EQ(2, cli_dump_tree(net, 0));
    expected = {"T ========== Dir Tree Of [NET]", "NET\n", "  WAN\n", "T ========== Totally 2 Nodes"};
    EXPECT_EQ(expected, console.lines);
}

} // namespace
