// The built-in command tree: its shape in every mode, sample nodes of every kind, groups and help texts.
#include "config/cli_builtin_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "config/cli_handlers.h"
#include "config/cli_msg.h"
#include "config/cli_value.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "support/recording_sink.h"
#include "support/scratch_dir.h"

#include "cli_fixture.h"

namespace {

// Children are held as untyped pointers in a PtrArray, so each entry is cast back to a tree node;
// callers keep i between 0 and ChildCount(node) - 1.
ConfigTreeNode* ChildAt(ConfigTreeNode* node, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i));
}

int ChildCount(ConfigTreeNode* node)
{
    return PtrArray_Count(&node->children);
}

// Names come out in the order the children sit in the array, so the tests that compare whole
// vectors also pin the order in which the builder added them.
std::vector<std::string> ChildNames(ConfigTreeNode* node)
{
    std::vector<std::string> names;
    for (int i = 0; i < ChildCount(node); ++i) {
        names.push_back(cli_node_name(ChildAt(node, i)));
    }
    return names;
}

// Tallies of one walk: every node adds to nodes and to at most one kind counter, and the root adds
// to nodes only, so in the plain tree 66 + 220 + 43 + 0 + 1 gives the 330 nodes.
struct Census {
    int nodes = 0, dirs = 0, keys = 0, handlers = 0, status = 0;
    std::vector<std::string> emptyDirs; // directories without children, by option path
};

// Pre-order walk. The kind is tested in a fixed order, so a key or status node is never counted as
// a handler and a node with a handler never as a directory; only what is left, apart from the
// root, counts as a directory. The path is the space-separated option path that FindOption takes.
void Walk(ConfigTreeNode* node, const std::string& path, Census* c)
{
    ++c->nodes;
    int kind = cli_node_kind(node);
    if (kind == CLI_KIND_KEY) {
        ++c->keys;
    } else if (kind == CLI_KIND_STATUS) {
        ++c->status;
    } else if (node->handler) {
        ++c->handlers;
    } else if (node != g_cliRoot) {
        ++c->dirs;
        if (ChildCount(node) == 0) {
            c->emptyDirs.push_back(path);
        }
    }
    for (int i = 0; i < ChildCount(node); ++i) {
        ConfigTreeNode* child = ChildAt(node, i);
        // Children of the root get their bare name, deeper nodes the parent's path plus a space,
        // as in "NET WAN".
        Walk(child, path.empty() ? cli_node_name(child) : path + " " + cli_node_name(child), c);
    }
}

// Walks from g_cliRoot, so it reflects whatever tree the last cli_build_option_tree call left.
Census Count()
{
    Census c;
    Walk(g_cliRoot, "", &c);
    return c;
}

// QUILLMERE_TEST_DATA, when set, names the data directory; otherwise the relative "tests/data" is
// taken against the working directory of the test run.
std::string DataPath(const char* name)
{
    const char* dir = getenv("QUILLMERE_TEST_DATA");
    return std::string(dir != nullptr ? dir : "tests/data") + "/" + name;
}

// Linear search by exact name over the key table. A miss records a non-fatal failure and returns
// 0, so the caller goes on with the first key's figures and the line it builds then differs from
// the built tree.
int32_t KeyByName(const std::string& name)
{
    for (int k = 0; k < g_keyCount; ++k) {
        if (name == g_keyTable[k].name) {
            return k;
        }
    }
    ADD_FAILURE() << "no key " << name;
    return 0;
}

// Splits at ", " outside brackets and parentheses.
std::vector<std::string> SplitTop(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    // Depth counts open brackets and parentheses, so a child such as "X [slot 1 STR, size 15,
    // count 1]" stays whole; for "A, B [x, y], C" the pieces are "A", "B [x, y]" and "C".
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[' || c == '(') {
            ++depth;
        } else if (c == ']' || c == ')') {
            --depth;
        }
        // The extra ++i together with continue skips the space after the comma, so neither
        // separator character reaches the next piece.
        if (depth == 0 && text.compare(i, 2, ", ") == 0) {
            out.push_back(cur);
            cur.clear();
            ++i;
            continue;
        }
        cur += c;
    }
    // The last piece is pushed even when empty, so empty text gives one empty string rather than
    // none.
    out.push_back(cur);
    return out;
}

// A line of the gateway's listing as the plain tree shows it once the device has lines of every class:
// no mode marks, no port notes, the children of grouped mode left out, and the rows and defaults that
// the listing takes from a key replaced by the key's figures.
std::string PlainFormOfListing(const std::string& line)
{
    // A mark is a brace pair holding only the letters P, G, R and commas, such as "{G}" or
    // "{P,R}"; it is removed from the head and from every kept child.
    static const std::regex marks("\\{[PGR,]+\\}");
    static const std::regex rowsOfKey("rows count of `(\\w+)`");
    static const std::regex defaultOfKey("default = the default of `(\\w+)`");
    // Everything before the first ": " is the directory part, everything after it the
    // comma-separated child list.
    size_t colon = line.find(": ");
    std::string head = std::regex_replace(line.substr(0, colon), marks, "");
    std::string kids;
    for (const std::string& child : SplitTop(line.substr(colon + 2))) {
        // A child whose marks start with G belongs to grouped mode only and is dropped before any
        // rewriting.
        if (child.find("{G}") != std::string::npos || child.find("{G,") != std::string::npos) {
            continue;
        }
        std::string c = std::regex_replace(child, marks, "");
        // Port notes come in two spellings: a separate " (lines)" is removed, and a trailing ",
        // lines)" inside an existing parenthesis just closes it, so "(m 5, lines)" becomes "(m
        // 5)".
        c = std::regex_replace(c, std::regex(" \\(lines\\)"), "");
        c = std::regex_replace(c, std::regex(", lines\\)"), ")");
        std::smatch m;
        // "rows count of `Name`" becomes "rows N", with N the count of that key in g_keyTable, the
        // figure the built node takes from the key.
        if (std::regex_search(c, m, rowsOfKey)) {
            c = m.prefix().str() + "rows " + std::to_string(g_keyTable[KeyByName(m[1])].count) + m.suffix().str();
        }
        if (std::regex_search(c, m, defaultOfKey)) {
            // A default taken from a key is written as 0 or 1 because the built node holds it as a
            // boolean: any nonzero defaultInt of the key reads as 1.
            int32_t def = g_keyTable[KeyByName(m[1])].defaultInt != 0 ? 1 : 0;
            c = m.prefix().str() + "default " + std::to_string(def) + m.suffix().str();
        }
        // Kept children are joined again with ", ", the separator ListingLine uses, so the two
        // lines compare as plain strings.
        kids += (kids.empty() ? "" : ", ") + c;
    }
    return head + ": " + kids;
}

// The listing line of one directory of the built tree.
std::string ListingLine(ConfigTreeNode* dir, const std::string& path)
{
    // The root is written as the literal text the listing uses for it, every other directory by
    // its option path, each followed by its own message id.
    std::string line = "- " + (dir == g_cliRoot ? std::string("the root \"/\"") : path) + " (m " +
                       std::to_string(dir->msgId) + "): ";
    for (int i = 0; i < ChildCount(dir); ++i) {
        ConfigTreeNode* c = ChildAt(dir, i);
        std::string text = cli_node_name(c);
        // Key leaves name their key and show a message id only when they have one of their own, a
        // msgId of 0 or more.
        if (cli_node_kind(c) == CLI_KIND_KEY) {
            text += std::string(" = `") + g_keyTable[c->keyIndex].name + "`";
            if (c->msgId >= 0) {
                text += " (m " + std::to_string(c->msgId) + ")";
            }
        } else if (!c->handler) {
            text += "/";
        } else {
            // Handler nodes are identified by registry slot; the line-info handler has no slot, so
            // it is named instead of appearing as "slot -1".
            std::string shape = c->handler == cli_opt_line_info ? "`cli_opt_line_info`"
                                                               : "slot " + std::to_string(cli_handler_index(c->handler));
            std::string count = std::to_string(c->count);
            // The value type decides which figures follow; any type other than STR, INT and BOOL
            // is shown as a table with its rows and fields per row.
            switch (c->valueType) {
            case KEYTYPE_STR:
                shape += " STR, size " + std::to_string(c->elemSize) + ", count " + count + ", default " +
                        (c->defaultText[0] ? "\"" + std::string(c->defaultText) + "\"" : std::string("empty"));
                break;
            case KEYTYPE_INT:
                shape += " INT, count " + count + ", default " + std::to_string(c->defaultInt);
                if (c->hasRange) {
                    shape += ", range " + std::to_string(c->min) + ".." + std::to_string(c->max);
                }
                break;
            case KEYTYPE_BOOL:
                shape += " BOOL, count " + count + ", default " + std::to_string(c->defaultInt);
                break;
            default:
                shape += " table, rows " + count + ", " + std::to_string(c->fieldsPerRow) +
                        (c->fieldsPerRow == 1 ? " field" : " fields");
                break;
            }
            text += " [" + shape + "] (m " + std::to_string(c->msgId) + ")";
        }
        line += (i > 0 ? ", " : "") + text;
    }
    return line;
}

// Appends one line per plain directory in pre-order, descending only into directories without a
// handler, so the vector's order matches the order of the listing file.
void ListingLines(ConfigTreeNode* node, const std::string& path, std::vector<std::string>* out)
{
    out->push_back(ListingLine(node, path));
    for (int i = 0; i < ChildCount(node); ++i) {
        ConfigTreeNode* c = ChildAt(node, i);
        if (cli_node_kind(c) == CLI_KIND_DIR && !c->handler) {
            ListingLines(c, path.empty() ? cli_node_name(c) : path + " " + cli_node_name(c), out);
        }
    }
}

// SetUp only starts the layer; each test chooses its own build. TearDown sets the line counts back
// to zero before cli_exit so a test that gave the device lines does not hand them on to the next
// test.
class BuiltinTreeTest : public ::testing::Test {
protected:
    void SetUp() override { cli_init(); }
    void TearDown() override
    {
        cli_set_line_counts(0, 0, 0);
        cli_exit();
    }
};

TEST_F(BuiltinTreeTest, PlainTreeHasTheGatewaysShape)
{
    // Both arguments 0 build the plain tree: no mode leaves nodes out and tables stay handler
    // nodes.
    cli_build_option_tree(0, 0);
    Census c = Count();
    // 330 nodes: the root plus 66 directories, 220 key leaves and 43 handler nodes, with no status
    // node.
    EXPECT_EQ(330, c.nodes);
    EXPECT_EQ(66, c.dirs);
    EXPECT_EQ(220, c.keys);
    EXPECT_EQ(43, c.handlers);
    EXPECT_EQ(0, c.status);
    // Every leaf that follows the ports is missing while the device has none, so these stay empty.
    EXPECT_EQ((std::vector<std::string>{"TELEPHONE PREFIX_RULES", "TELEPHONE TEL_LINE_SETTINGS", "CALL",
                                        "ADVANCED LINE_SETTINGS", "TRUNK ISDN_PARAMETER"}),
              c.emptyDirs);
    // The user-defined tones follow the ports too, so without lines the whole TONE UDT directory
    // is absent.
    EXPECT_EQ(nullptr, FindOption("TONE UDT"));

    EXPECT_EQ((std::vector<std::string>{
                  "NET", "QORV", "QOS", "NAT_DDNS", "TELEPHONE", "SIP", "CALL", "ADVANCED", "CALLER_FILTER", "CDR",
                  "DIGITMAP", "SNMP", "PHONE_BOOK", "SPEEDDIAL", "LANGUAGE", "TIME", "IPSEC", "ROUTE", "RIP",
                  "PORT_FILTER", "IP_FILTER", "MAC_FILTER", "VIRTUAL_SERVER", "DMZ", "URL_FILTER", "SPECIAL_APP",
                  "DOS", "TRUNK", "TRANSIT_CALL", "LONG_CONTROL", "LONG_EXCEPTION", "TONE", "RTP", "AUTO_PROVISION",
                  "CLI"}),
              ChildNames(g_cliRoot));

    // Pre-order ids.
    EXPECT_EQ(0u, g_cliRoot->id);
    // Ids count up in pre-order: the root is 0, its first child NET 1, NET's first child WAN 2,
    // and WAN's children follow in order.
    EXPECT_EQ(1u, FindOption("NET")->id);
    EXPECT_EQ(2u, FindOption("NET WAN")->id);
    EXPECT_EQ(3u, FindOption("NET WAN CURRENT_IP")->id);
    EXPECT_EQ(4u, FindOption("NET WAN LISTEN_PORT")->id);

    // The plain form keeps a table's remark after the table; the virtual server's remark comes last.
    EXPECT_EQ((std::vector<std::string>{"ENABLE", "PORT_FILTER", "REMARK"}), ChildNames(FindOption("PORT_FILTER")));
    EXPECT_EQ((std::vector<std::string>{"ENABLE", "VIRTUAL_SERVER", "REMARK"}), ChildNames(FindOption("VIRTUAL_SERVER")));
    EXPECT_EQ((std::vector<std::string>{"0_LEVEL", "1_LEVEL", "2_LEVEL", "3_LEVEL", "4_LEVEL", "5_LEVEL"}),
              ChildNames(FindOption("LONG_CONTROL")));
}

TEST_F(BuiltinTreeTest, BuiltTreeReadsBackAsTheGatewaysListing)
{
    // With lines of every class each leaf that follows the ports exists, so every line of the listing
    // has its directory.
    cli_set_line_counts(1, 1, 1);
    // One line of every class, then the plain build.
    cli_build_option_tree(0, 0);
    std::vector<std::string> built;
    ListingLines(g_cliRoot, "", &built);
    std::istringstream listing(ReadWholeFile(DataPath("cli_tree_listing.txt")));
    std::string line;
    size_t i = 0;
    // Each listing line is reduced to its plain form and compared with the built line at the same
    // index; ASSERT_LT ends the test before indexing past the built lines when the file has more.
    while (std::getline(listing, line)) {
        ASSERT_LT(i, built.size());
        EXPECT_EQ(PlainFormOfListing(line), built[i]) << "directory line " << i + 1;
        ++i;
    }
    // 68 directory lines, and the built tree has exactly as many, so neither side holds an extra
    // directory.
    EXPECT_EQ(68u, i);
    EXPECT_EQ(i, built.size());
}

TEST_F(BuiltinTreeTest, SampleNodesOfEveryKind)
{
    cli_build_option_tree(0, 0);
    const int32_t kNone = -99; // column not checked
    // Each row fixes one node: key, msgId, slot and fields are compared for every row, the other
    // columns only when they are not kNone, and defaultText only when it is not null.
    struct Row {
        const char* path;
        int kind;           // CliNodeKind
        int32_t key;        // keyIndex
        int32_t msgId;
        int32_t slot;       // cli_handler_index of the handler (-1 none or outside the registry)
        int32_t type;       // valueType
        int32_t count;
        int32_t elemSize;
        int32_t defaultInt;
        const char* defaultText;
        int32_t hasRange, min, max;
        int32_t fields;
    } rows[] = {
        // Key leaves: the key's type, size and range; msgId only where the listing gives one.
        {"NET LAN_INTERFACE", CLI_KIND_KEY, KEY_RoutingBridgeType, 10111, -1, kNone, 1, kNone, kNone, nullptr, kNone,
         kNone, kNone, 1},
        {"NET WAN LISTEN_PORT", CLI_KIND_KEY, KEY_ListenPort, -1, -1, KEYTYPE_INT, 1, 4, kNone, nullptr, 1, 1, 65535,
         1},
        {"NET WAN BIG_POND L2TP_MASK", CLI_KIND_KEY, KEY_BpcUserName, -1, -1, kNone, 1, kNone, kNone, nullptr, kNone,
         kNone, kNone, 1},
        {"TELEPHONE ENABLE_BUILT-IN_CALL_HOLD_MUSIC", CLI_KIND_KEY, KEY_UsesHoldMusic, -1, -1, kNone, kNone, kNone,
         kNone, nullptr, kNone, kNone, kNone, 1},
        {"NAT_DDNS NAT NAT_IP_Domain", CLI_KIND_KEY, KEY_NatIp, -1, -1, kNone, kNone, kNone, kNone, nullptr, kNone,
         kNone, kNone, 1},
        {"TIME SERVER", CLI_KIND_KEY, KEY_TimeServer, -1, -1, KEYTYPE_STR, 3, 60, kNone, nullptr, 0, kNone, kNone, 1},
        // Handler nodes: string, integer and boolean values held in the node, and tables.
        {"NET WAN CURRENT_IP", CLI_KIND_DIR, -1, 403, 1, KEYTYPE_STR, 1, 15, kNone, "(N/A)", 0, kNone, kNone, 1},
        {"NET WAN IP_TYPE", CLI_KIND_DIR, -1, 10107, 0, KEYTYPE_INT, 1, 4, 0, nullptr, 1, 0, 3, 1},
        {"NAT_DDNS NAT STUN_ENABLE", CLI_KIND_DIR, -1, 10046, 22, KEYTYPE_BOOL, 1, 4, 0, nullptr, 0, kNone, kNone, 1},
        {"SIP COUNTRY COUNTRY_CODE", CLI_KIND_DIR, -1, 10150, 50, KEYTYPE_INT, 1, 4, 0, nullptr, 0, kNone, kNone, 1},
        {"ADVANCED CODEC PACKET_TIME", CLI_KIND_DIR, -1, 10137, 9, KEYTYPE_INT, 5, 4, 20, nullptr, 0, kNone, kNone,
         1},
        {"ADVANCED FAX FAX_TYPE", CLI_KIND_DIR, -1, 10122, 11, KEYTYPE_INT, 1, 4, 0, nullptr, 1, 0, 1, 1},
        {"TIME IAD_TIME", CLI_KIND_DIR, -1, 10115, 14, KEYTYPE_STR, 1, 19, kNone, "(N/A)", 0, kNone, kNone, 1},
        {"DOS DOS_PROPERTY", CLI_KIND_DIR, -1, 10185, 30, KEYTYPE_BOOL, 12, 4, 0, nullptr, 0, kNone, kNone, 1},
        {"LONG_EXCEPTION 5_LEVEL", CLI_KIND_DIR, -1, 10199, 48, KEYTYPE_STR, 20, 11, kNone, "", 0, kNone, kNone, 1},
        {"CLI RESTORE_CONFIRM", CLI_KIND_DIR, -1, 10035, 19, KEYTYPE_BOOL, 1, 4, 1, nullptr, 0, kNone, kNone, 1},
        {"CLI KEYBOARD_IDLE_TIMEOUT", CLI_KIND_DIR, -1, 10037, 20, KEYTYPE_INT, 1, 4, 10800, nullptr, 0, kNone, kNone,
         1},
        {"QOS LAN_QOS QOS", CLI_KIND_DIR, -1, 10141, 2, KEYTYPE_NONE, g_keyTable[KEY_QosLanPriority].count, 0, kNone,
         nullptr, kNone, kNone, kNone, 4},
        {"SPEEDDIAL SPEEDDIAL", CLI_KIND_DIR, -1, 10143, 13, KEYTYPE_NONE, g_keyTable[KEY_SpeedDialCode].count, 0,
         kNone, nullptr, kNone, kNone, kNone, 2},
        {"TONE RING_BACK_TONE", CLI_KIND_DIR, -1, 10121, 7, KEYTYPE_NONE, 3, 0, kNone, nullptr, kNone, kNone, kNone,
         6},
        {"VIRTUAL_SERVER VIRTUAL_SERVER", CLI_KIND_DIR, -1, 10176, 27, KEYTYPE_NONE, 10, 0, kNone, nullptr, kNone,
         kNone, kNone, 6},
        {"CALLER_FILTER FILTER", CLI_KIND_DIR, -1, 10226, 49, KEYTYPE_NONE, 30, 0, kNone, nullptr, kNone, kNone, kNone,
         3},
        // LINE_INFO's handler is not in the registry.
        {"RTP LINE_INFO", CLI_KIND_DIR, -1, 10261, -1, KEYTYPE_NONE, 1, 0, kNone, nullptr, kNone, kNone, kNone, 1},
        // A directory.
        {"ADVANCED DIAL OUTBAND_DTMF", CLI_KIND_DIR, -1, 10076, -1, kNone, kNone, kNone, kNone, nullptr, kNone, kNone,
         kNone, 1},
    };
    // SCOPED_TRACE adds the path to every failure of the iteration; ASSERT_NE ends the whole test
    // at the first absent node, since the checks after it would dereference null.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        ConfigTreeNode* n = FindOption(r.path);
        ASSERT_NE(nullptr, n);
        EXPECT_EQ(r.kind, cli_node_kind(n));
        EXPECT_EQ(r.key, n->keyIndex);
        EXPECT_EQ(r.msgId, n->msgId);
        EXPECT_EQ(r.slot, cli_handler_index(n->handler));
        EXPECT_EQ(r.fields, n->fieldsPerRow);
        if (r.type != kNone) {
            EXPECT_EQ(r.type, n->valueType);
        }
        if (r.count != kNone) {
            EXPECT_EQ(r.count, n->count);
        }
        if (r.elemSize != kNone) {
            EXPECT_EQ(r.elemSize, n->elemSize);
        }
        if (r.defaultInt != kNone) {
            EXPECT_EQ(r.defaultInt, n->defaultInt);
        }
        if (r.defaultText) {
            EXPECT_STREQ(r.defaultText, n->defaultText);
        }
        if (r.hasRange != kNone) {
            EXPECT_EQ(r.hasRange, n->hasRange);
        }
        if (r.min != kNone) {
            EXPECT_EQ(r.min, n->min);
        }
        if (r.max != kNone) {
            EXPECT_EQ(r.max, n->max);
        }
    }
    // The line-info handler's slot is -1, the same as no handler at all, so its identity is
    // checked here directly.
    EXPECT_EQ(cli_opt_line_info, FindOption("RTP LINE_INFO")->handler);
    EXPECT_EQ(nullptr, FindOption("RTP")->handler);

    // TONE ENABLE takes the tone groups' own default and, like TIME SERVER, is a group of its own.
    ConfigTreeNode* toneEnable = FindOption("TONE ENABLE");
    // TONE ENABLE has one element per tone group, three here, and its default is the key's
    // defaultInt turned into 0 or 1.
    EXPECT_EQ(3, toneEnable->count);
    EXPECT_EQ(g_keyTable[KEY_CptGroupEnabled].defaultInt != 0 ? 1 : 0, toneEnable->defaultInt);
    // A group of its own: the node is its own master and the member list holds just that node.
    for (ConfigTreeNode* n : {toneEnable, FindOption("TIME SERVER")}) {
        EXPECT_EQ(n, n->groupMaster);
        EXPECT_EQ(1, PtrArray_Count(&n->groupMembers));
    }
    // No other node of the plain tree is grouped.
    EXPECT_EQ(nullptr, FindOption("IPSEC ENABLE")->groupMaster);
}

TEST_F(BuiltinTreeTest, HelpTexts)
{
    cli_build_option_tree(0, 0);
    // Each description is the text of the node's message id.
    EXPECT_STREQ("Root Directory", cli_node_description(g_cliRoot));
    EXPECT_STREQ("WAN Settings", cli_node_description(FindOption("NET WAN")));
    EXPECT_STREQ("Current WAN IP Address", cli_node_description(FindOption("NET WAN CURRENT_IP")));
    EXPECT_STREQ("LAN Interface Mode (0:Router 1:Bridge)", cli_node_description(FindOption("NET LAN_INTERFACE")));
    EXPECT_STREQ("Packet Time ([Index 0:G.711 u-law 1:G.723.1 2:G.726 3:G.729A], ms)",
                 cli_node_description(FindOption("ADVANCED CODEC PACKET_TIME")));
    // A key leaf without its own message shows the key's label.
    EXPECT_STREQ(Msg_Get(g_keyTable[KEY_ListenPort].labelMsg, -1), cli_node_description(FindOption("NET WAN LISTEN_PORT")));
}

TEST_F(BuiltinTreeTest, ModesLeaveOutTheirMarkedNodes)
{
    // Mode 1 drops the nodes marked for it, with their whole subtrees.
    cli_build_option_tree(1, 0);
    EXPECT_EQ(nullptr, FindOption("RTP"));
    EXPECT_EQ(nullptr, FindOption("CLI"));
    EXPECT_NE(nullptr, FindOption("NET WAN CURRENT_IP"));
    EXPECT_EQ(330 - 5, Count().nodes); // RTP, LINE_INFO, CLI and its two options
}

TEST_F(BuiltinTreeTest, GroupedModeBuildsTablesAsGroupsOfKeyLeaves)
{
    // The capture collects what the build prints, so the last check can prove no key table error
    // was reported.
    ConsoleCapture console;
    // Grouped mode: tables become groups of key leaves, and the handler nodes that keep values of
    // their own are not built.
    cli_build_option_tree(0, 1);
    EXPECT_EQ(nullptr, FindOption("NET WAN CURRENT_IP"));
    EXPECT_EQ(nullptr, FindOption("TIME IAD_TIME"));
    EXPECT_EQ(nullptr, FindOption("CLI"));
    EXPECT_NE(nullptr, FindOption("RTP LINE_INFO"));
    // Names keep the spelling seen first: TRANSIT_CALL's LEVEL comes before LONG_CONTROL's Level.
    EXPECT_EQ((std::vector<std::string>{"LEVEL"}), ChildNames(FindOption("LONG_CONTROL")));
    EXPECT_EQ((std::vector<std::string>{"ENABLE", "STARTING_PORT", "ENDING_PORT", "PROTOCOL", "REMARK"}),
              ChildNames(FindOption("PORT_FILTER")));
    EXPECT_EQ("REMARK", ChildNames(FindOption("VIRTUAL_SERVER")).back());

    struct Group {
        const char* master;
        std::vector<std::string> members; // after the master, in order
    } groups[] = {
        {"VIRTUAL_SERVER STARTING_WAN_PORT",
         {"ENDING_WAN_PORT", "PROTOCOL", "LAN_HOST", "STARTING_SVR_PORT", "ENDING_SVR_PORT", "REMARK"}},
        {"PORT_FILTER STARTING_PORT", {"ENDING_PORT", "PROTOCOL", "REMARK"}},
        {"DOS WSF_ENABLE", {"WSF_PS"}},
        {"DOS PIF_ENABLE", {"PIF_PS"}},
        {"DOS DOS_PROPERTY", {}},
        {"LONG_EXCEPTION LEVEL", {}},
        {"TONE LOW_FREQUENCY", {"HIGH_FREQUENCY", "ON1", "OFF1", "ON2", "OFF2"}},
        {"TONE ENABLE", {}},
        {"TIME SERVER", {}},
        {"SPEEDDIAL CODE", {"NUMBER"}},
    };
    // A master's member array holds the master first, so the names after it are read from index 1;
    // every member must point back at the master.
    for (const Group& g : groups) {
        SCOPED_TRACE(g.master);
        ConfigTreeNode* master = FindOption(g.master);
        ASSERT_NE(nullptr, master);
        EXPECT_EQ(master, master->groupMaster);
        std::vector<std::string> members;
        for (int i = 1; i < PtrArray_Count(&master->groupMembers); ++i) {
            ConfigTreeNode* m = static_cast<ConfigTreeNode*>(PtrArray_Get(&master->groupMembers, i));
            EXPECT_EQ(master, m->groupMaster);
            members.push_back(cli_node_name(m));
        }
        EXPECT_EQ(g.members, members);
    }
    // Every group's members have the master's count, so no "Key Table Error" was reported.
    EXPECT_EQ("", console.Joined());
}

TEST_F(BuiltinTreeTest, PortLeavesAppearOnceTheDeviceHasLines)
{
    // Two lines each of the first two classes and one of the third, then a grouped build.
    cli_set_line_counts(2, 2, 1);
    cli_build_option_tree(0, 1);
    // The user-defined tones follow the FXO and third-type lines; the line settings group forms from
    // whichever of its leaves exist.
    EXPECT_NE(nullptr, FindOption("TONE UDT ENABLE"));
    ConfigTreeNode* lineSettings = FindOption("TELEPHONE TEL_LINE_SETTINGS");
    ASSERT_NE(nullptr, lineSettings);
    ASSERT_GT(ChildCount(lineSettings), 0);
    // Whatever leaf comes first in TEL_LINE_SETTINGS must head the group formed there.
    ConfigTreeNode* master = ChildAt(lineSettings, 0);
    EXPECT_EQ(master, master->groupMaster);
    // The port leaves add nodes, so the count now exceeds 330.
    EXPECT_GT(Count().nodes, 330);
}

TEST_F(BuiltinTreeTest, KeyLeafFollowsItsKey)
{
    // No tree is built in this test, so the root starts without children; 10056 is the message id
    // given to the new leaf.
    ConfigTreeNode* leaf = cli_new_key_leaf_msg(g_cliRoot, "SERVER", KEY_TimeServer, 10056);
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ(KEY_TimeServer, leaf->keyIndex);
    EXPECT_EQ(10056, leaf->msgId);
    // The leaf takes the key's count, and the instance base is 0 for a key that does not follow
    // the ports.
    EXPECT_EQ(g_keyTable[KEY_TimeServer].count, leaf->count);
    EXPECT_EQ(0, leaf->instanceBase);
    // g_keyCount is one past the last key, so the index is refused and no child is added.
    EXPECT_EQ(nullptr, cli_new_key_leaf(g_cliRoot, "BAD", g_keyCount));
    // A key that follows the ports shows no instance without lines, and gets no leaf.
    EXPECT_EQ(nullptr, cli_new_key_leaf(g_cliRoot, "HUNT", KEY_Hunt));
    // Only the first call added a node; each refusal left the root unchanged.
    EXPECT_EQ(1, ChildCount(g_cliRoot));
}

} // namespace
