// Template pack sections: exact bytes of the records, a round trip of the built-in tree and a factory
// store, and crafted damaged bodies that the reader refuses without leaving anything installed.
#include "config/template_pack.h"

#include "config/cli_builtin_tree.h"
#include "config/cli_handlers.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "config/pack_image.h"
#include "config/profile_access.h"
#include "core/file_io.h"
#include "support/recording_sink.h"
#include "support/le_bytes.h"
#include "support/template_craft.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

Bytes Written()
{
    return Bytes(g_tplBuf.data, g_tplBuf.data + ByteBuf_Length(&g_tplBuf));
}

// The CLI layer started and stopped around every test; a template's tables never outlive one.
class TemplatePackTest : public ::testing::Test {
protected:
    void SetUp() override { cli_init(); }
    void TearDown() override
    {
        ByteBuf_Free(&g_tplBuf);
        g_cliStore = nullptr;
        tpl_reset_to_builtin();
        cli_exit();
    }
};

// A small key table: an INT with a range, a STR of 3 elements of 4 bytes, a BOOL.
struct SmallKeys {
    KeyInfoRow rows[3];
    SmallKeys()
    {
        memset(rows, 0, sizeof rows);
        rows[0] = KeyInfoRow{1, "Level", 0, 2, KEYTYPE_INT, 4, 14, 0, "", 5, 1, 0, 10, 283, 3, 0, 0, 0};
        rows[1] = KeyInfoRow{3, "Code", 1, 2, KEYTYPE_STR, 4, 75, 4, "ab", 0, 0, 0, 0, -1, 3, 0, 0, 0};
        rows[2] = KeyInfoRow{1, "On", 2, 2, KEYTYPE_BOOL, 4, 40, 4, "", 1, 0, 0, 0, -1, 9, 0, 0, 0};
    }
};

TEST_F(TemplatePackTest, NodeRecordsAreWrittenExactlyAndStatusNodesAreLeftOut)
{
    cli_free_node(g_cliRoot); // a tree of our own in place of the empty root
    ConfigTreeNode* root = cli_new_dir(nullptr, "/", nullptr, 10023, -1);
    g_cliRoot = g_cliCurrentDir = root;
    cli_new_string_node(root, "S", g_cliHandlers[1], 403, "(N/A)", 15, 1);
    cli_new_status_node(root, "X", nullptr, 7);
    cli_new_int_node(root, "P", g_cliHandlers[9], 10137, 20, 5, 1, 10, 90);

    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_node(root, 0));
    Le expect;
    // root: name, key -1, message, no handler, INT, count 1, size 4, default 0, no range, 1 field, 2 children
    expect.str("/").u32(0xffffffff).u32(10023).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1).u32(2);
    // STR handler node in slot 1 with its default text
    expect.str("S").u32(0xffffffff).u32(403).u32(1).u32(2).u32(1).u32(15).u32(1).str("(N/A)").u32(1).u32(0);
    // INT handler node in slot 9 with a range
    expect.str("P").u32(0xffffffff).u32(10137).u32(9).u32(1).u32(5).u32(4).u32(20).u32(1).u32(10).u32(90);
    expect.u32(1).u32(0);
    EXPECT_EQ(expect.b, Written());
}

TEST_F(TemplatePackTest, GroupLinksListMastersInPreOrderAndEndWithTheMark)
{
    cli_free_node(g_cliRoot); // a tree of our own in place of the empty root
    ConfigTreeNode* root = cli_new_dir(nullptr, "/", nullptr, 10023, -1);
    g_cliRoot = g_cliCurrentDir = root;
    ConfigTreeNode* a = cli_new_dir(root, "A", nullptr, 1, -1);
    ConfigTreeNode* a1 = cli_new_int_node(a, "A1", g_cliHandlers[9], 1, 0, 2, 0, 0, 0);
    ConfigTreeNode* a2 = cli_new_int_node(a, "A2", g_cliHandlers[9], 1, 0, 2, 0, 0, 0);
    ConfigTreeNode* b = cli_new_bool_node(root, "B", g_cliHandlers[3], 1, 1, 3);
    cli_group_begin(a1);
    cli_group_add(a1, a2);
    cli_group_begin(b); // a one-member group: n = 1 and its own id

    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_tree());
    Bytes all = Written();
    Le groups;
    groups.u32(2).u32(2).u32(3).u32(1).u32(4).u32(0xffffffff);
    ASSERT_GE(all.size(), groups.b.size());
    EXPECT_EQ(groups.b, Bytes(all.end() - groups.b.size(), all.end()));

    // Without groups the end mark follows the last node record directly.
    ByteBuf_Free(&g_tplBuf);
    cli_free_node(root);
    g_cliRoot = g_cliCurrentDir = cli_new_dir(nullptr, "/", nullptr, 10023, -1);
    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_tree());
    Le bare;
    bare.str("TREE").str("/").u32(0xffffffff).u32(10023).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0);
    bare.u32(1).u32(0).u32(0xffffffff);
    EXPECT_EQ(bare.b, Written());
}

TEST_F(TemplatePackTest, KeyRowsAreWrittenExactly)
{
    SmallKeys keys;
    ASSERT_TRUE(KeyTable_Set(keys.rows, 3));
    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_keys());
    Le expect;
    expect.str("KEYS").u32(3);
    // INT with range: default, has-range, min, max, unit; no default text
    expect.u32(1).str("Level").u32(0).u32(2).u32(1).u32(4).u32(14).u32(6).u32(5).u32(1).u32(0).u32(10).u32(283).u32(3);
    // STR: default text in place of the numbers
    expect.u32(3).str("Code").u32(1).u32(2).u32(2).u32(4).u32(75).u32(4).str("ab").u32(3);
    // BOOL: default integer only
    expect.u32(1).str("On").u32(2).u32(2).u32(3).u32(4).u32(40).u32(4).u32(1).u32(9);
    EXPECT_EQ(expect.b, Written());
}

TEST_F(TemplatePackTest, InisHoldsOnlyTheInstancesThatDifferFromTheDefaults)
{
    SmallKeys keys;
    ASSERT_TRUE(KeyTable_Set(keys.rows, 3));
    int32_t size = 0;
    uint8_t* image = tpl_make_default_image(&size, keys.rows, 3);
    ASSERT_NE(nullptr, image);
    IniFile store;
    IniFile_Reset(&store);
    ASSERT_TRUE(IniFile_OpenMemory(&store, image, size));
    g_cliStore = &store;
    Profile_SetInt(&store, 0, 0, 5);
    Profile_SetString(&store, 1, 0, "ab");
    Profile_SetString(&store, 1, 1, "ab");
    Profile_SetString(&store, 1, 2, "ab");
    Profile_SetBool(&store, 2, 0, 1);

    // Every value at its default: the section is the end mark alone.
    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_inis());
    EXPECT_EQ(Le().str("INIS").u32(0xffffffff).b, Written());
    ByteBuf_Free(&g_tplBuf);

    Profile_SetInt(&store, 0, 0, 7);
    Profile_SetString(&store, 1, 1, "xyz");
    Profile_SetString(&store, 1, 2, "abcd"); // fills the element: no NUL in the store
    Profile_SetBool(&store, 2, 0, 0);
    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    ASSERT_TRUE(tpl_write_inis());
    Le expect;
    expect.str("INIS");
    expect.u32(0).u32(7);                                    // count 1: key id and value only
    expect.u32(1).u32(2).u32(1).str("xyz").u32(2).str("abcd"); // count 3: n, then instance and value
    expect.u32(2).u32(0);
    expect.u32(0xffffffff);
    EXPECT_EQ(expect.b, Written());
    ByteBuf_Free(&g_tplBuf);

    // An INT stored outside its range reads as the default and is not written.
    Profile_SetInt(&store, 0, 0, 11);
    EXPECT_EQ(0, tpl_count_changed(0));

    IniFile_Close(&store);
    free(image);
}

// ---------------------------------------------------------------------------------------------
// A small template body written independently of the writer; each case of the damage table edits
// one part of it.

struct Body {
    Bytes tree, xmsg, cmsg, keys, inis, end, tail;

    Body()
    {
        // root with one key leaf of key 0
        tree = Le().str("TREE")
                   .str("/").u32(0xffffffff).u32(10023).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1).u32(1)
                   .str("K").u32(0).u32(0xffffffff).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1).u32(0)
                   .u32(1).u32(1) // a one-member group: K
                   .u32(0xffffffff)
                   .b;
        xmsg = Le().str("XMSG").u32(2).u32(1).u32(0).str("m0").str("m1").b;
        cmsg = Le().str("CMSG").u32(1).u32(1).u32(0).str("c0").b;
        keys = Le().str("KEYS").u32(2)
                   .u32(1).str("Level").u32(0).u32(0).u32(1).u32(4).u32(1).u32(6).u32(5).u32(0).u32(3)
                   .u32(2).str("Name").u32(1).u32(0).u32(2).u32(6).u32(1).u32(6).str("dflt").u32(3)
                   .b;
        inis = Le().str("INIS").u32(0).u32(7).u32(1).u32(1).u32(1).str("zz").u32(0xffffffff).b;
        end = Le().str("END").b;
    }
    Bytes All() const
    {
        Bytes all;
        for (const Bytes* p : {&tree, &xmsg, &cmsg, &keys, &inis, &end, &tail})
            all.insert(all.end(), p->begin(), p->end());
        return all;
    }
};

// Offsets into Body::tree: the tag (5 bytes) and the root's name (2) come first; the root record has
// ten numbers, its child count last; the leaf K follows with its name (2) and its numbers.
const size_t kRootChildren = 5 + 2 + 9 * 4;
const size_t kLeafKey = kRootChildren + 4 + 2;
const size_t kLeafElemSize = kLeafKey + 5 * 4;

bool Parse(const Bytes& body, uint8_t** image, int32_t* size)
{
    return tpl_parse(body.data(), (int32_t)body.size(), image, size);
}

TEST_F(TemplatePackTest, ASmallBodyInstallsTreeTablesAndValues)
{
    Body body;
    body.tail = Le().str("UPDATE_LIST").b;
    body.tail.push_back(1);
    body.tail.push_back(0);
    body.tail.push_back(1);
    uint8_t* image = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(Parse(body.All(), &image, &size));
    ASSERT_NE(nullptr, g_cliRoot);
    ASSERT_EQ(1, PtrArray_Count(&g_cliRoot->children));
    ConfigTreeNode* k = (ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, 0);
    EXPECT_STREQ("K", cli_node_name(k));
    EXPECT_EQ(0, k->keyIndex);
    EXPECT_EQ(k, k->groupMaster);
    EXPECT_EQ(2, g_keyCount);
    EXPECT_STREQ("Name", g_keyTable[1].name);
    EXPECT_STREQ("m1", Msg_Get(1, 0));
    EXPECT_STREQ("c0", cli_msg_text(10000));
    ASSERT_EQ(3, g_tplUpdateListLen);
    EXPECT_EQ(0, memcmp(g_tplUpdateList, "\1\0\1", 3));

    IniFile store;
    IniFile_Reset(&store);
    ASSERT_TRUE(IniFile_OpenMemory(&store, image, size));
    EXPECT_EQ(7, Profile_GetInt(&store, 0, 0));
    char text[8];
    Profile_GetString(&store, 1, 0, text);
    EXPECT_STREQ("dflt", text);
    Profile_GetString(&store, 1, 1, text);
    EXPECT_STREQ("zz", text);
    IniFile_Close(&store);
    free(image);

    // Parsing again without an update list leaves none behind.
    body.tail.clear();
    ASSERT_TRUE(Parse(body.All(), &image, &size));
    EXPECT_EQ(0, g_tplUpdateListLen);
    free(image);
}

// A node chain of the given depth under the root.
Bytes DeepTree(int depth)
{
    Le t;
    t.str("TREE");
    for (int i = 0; i <= depth; i++)
        t.str("D").u32(0xffffffff).u32(1).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1).u32(i < depth ? 1 : 0);
    t.u32(0xffffffff);
    return t.b;
}

TEST_F(TemplatePackTest, DamagedBodiesAreRefusedAndTheBuiltInTablesStayCurrent)
{
    struct Case {
        const char* quirk;
        std::function<void(Body&)> damage;
    } cases[] = {
        {"nodes nested deeper than 64 levels", [](Body& b) { b.tree = DeepTree(65); }},
        {"a child count the remaining bytes cannot hold", [](Body& b) { b.tree[kRootChildren + 3] = 0x7f; }},
        {"an INT node with 2-byte elements", [](Body& b) { b.tree[kLeafElemSize] = 2; }},
        {"node values whose size overflows",
         [](Body& b) {
             b.tree = Le().str("TREE").str("/").u32(0xffffffff).u32(1).u32(9).u32(1).u32(0x40000000).u32(4)
                          .u32(0).u32(0).u32(1).u32(0).u32(0xffffffff).b;
         }},
        {"a group naming a node that does not exist", [](Body& b) { b.tree[b.tree.size() - 8] = 9; }},
        {"a key leaf outside the key table", [](Body& b) { b.tree[kLeafKey] = 2; }},
        {"a message row count the bytes cannot hold", [](Body& b) { b.xmsg[5 + 2] = 0xff; }},
        {"two language records for column 0",
         [](Body& b) { b.xmsg = Le().str("XMSG").u32(1).u32(2).u32(0).str("a").u32(0).str("b").b; }},
        {"a language column 3", [](Body& b) { b.xmsg = Le().str("XMSG").u32(1).u32(1).u32(3).str("a").b; }},
        {"two CLI language records",
         [](Body& b) { b.cmsg = Le().str("CMSG").u32(1).u32(2).u32(0).str("a").str("b").b; }},
        {"a key count the bytes cannot hold", [](Body& b) { b.keys[5 + 2] = 0x10; }},
        {"a key row whose id is not its index", [](Body& b) { b.keys[5 + 4 + 4 + 6] = 1; }},
        {"an INIS key id past the table", [](Body& b) { b.inis[5] = 2; }},
        {"an INIS instance count above the key's count", [](Body& b) { b.inis[5 + 8 + 4] = 3; }},
        {"an INIS instance outside the key's count", [](Body& b) { b.inis[5 + 8 + 8] = 3; }},
        {"no END tag", [](Body& b) { b.end.clear(); }},
        {"an empty tag", [](Body& b) { b.end = Le().str("").b; }},
        {"a tag of 100 characters", [](Body& b) { b.end = Le().str(std::string(100, 'E')).b; }},
        {"the sections out of order", [](Body& b) { std::swap(b.xmsg, b.cmsg); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        Body body;
        c.damage(body);
        uint8_t* image = (uint8_t*)1;
        int32_t size = 5;
        EXPECT_FALSE(Parse(body.All(), &image, &size));
        EXPECT_EQ(nullptr, image);
        EXPECT_EQ(nullptr, g_cliRoot);
        EXPECT_EQ(g_builtinKeyTable, g_keyTable);
        EXPECT_EQ(MSG_BUILTIN_COUNT, g_messageCount);
        EXPECT_EQ(CLI_MSG_COUNT, g_cliMsgCount);
    }
}

// The small body with INT handler nodes "H" beside K of the given instance counts, and the key "Name"
// of nameCount x nameSize bytes. What it declares: the root 213 (its lines' room, no path), K 215 (a
// path of "K " and the room), each H 219 per instance (4 bytes of value, "H " and the room), and the
// key table's value area, 4 for "Level" and nameCount x nameSize for "Name".
Body Declaring(const std::vector<int32_t>& instances, uint32_t nameCount = 2, uint32_t nameSize = 6)
{
    Body body;
    Le tree;
    tree.str("TREE").str("/").u32(0xffffffff).u32(10023).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1)
        .u32((uint32_t)instances.size() + 1);
    tree.str("K").u32(0).u32(0xffffffff).u32(0xffffffff).u32(1).u32(1).u32(4).u32(0).u32(0).u32(1).u32(0);
    for (int32_t n : instances)
        tree.str("H").u32(0xffffffff).u32(1).u32(9).u32(1).u32((uint32_t)n).u32(4).u32(0).u32(0).u32(1).u32(0);
    body.tree = tree.u32(1).u32(1).u32(0xffffffff).b;
    body.keys = Le().str("KEYS").u32(2)
                    .u32(1).str("Level").u32(0).u32(0).u32(1).u32(4).u32(1).u32(6).u32(5).u32(0).u32(3)
                    .u32(nameCount).str("Name").u32(1).u32(0).u32(2).u32(nameSize).u32(1).u32(6).str("dflt").u32(3)
                    .b;
    return body;
}

// An UPDATE_LIST of n flag bytes: a longer body may declare more values.
Bytes LongTail(size_t n)
{
    Bytes tail = Le().str("UPDATE_LIST").b;
    tail.resize(tail.size() + n, 0);
    return tail;
}

TEST_F(TemplatePackTest, DeclaredValuesAreBoundedByTheBodySize)
{
    const int32_t MiB = 1024 * 1024;
    // Without a tail the bodies below are a few hundred bytes: they may declare the floor of 1 MiB.
    // 213 + 215 + 4 + 2 x 224 + 4784 x 219 is exactly 1 MiB.
    struct Case {
        const char* quirk;
        Body body;
        bool accepted;
    } cases[] = {
        {"nodes, lines and value area exactly at the floor", Declaring({4784}, 2, 224), true},
        {"two bytes past it (one more in each instance of Name)", Declaring({4784}, 2, 225), false},
        {"one node of 2 MiB of values, below the limit of a single node", Declaring({MiB / 2}), false},
        {"sixteen nodes, each small, together past it", Declaring(std::vector<int32_t>(16, 300)), false},
        {"a key of 2 MiB in the key table", Declaring({}, 2, MiB), false},
        {"nodes and keys each within it, together past it", Declaring({2400}, 2, MiB / 4), false},
        {"5,000 instances (1.1 MB) in a short body", Declaring({5000}), false},
        {"the same in a body of 20 KB, which may declare 64 x as much",
         [] {
             Body b = Declaring({5000});
             b.tail = LongTail(20000);
             return b;
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        uint8_t* image = nullptr;
        int32_t size = 0;
        EXPECT_EQ(c.accepted, Parse(c.body.All(), &image, &size));
        free(image);
        if (!c.accepted) {
            EXPECT_EQ(nullptr, g_cliRoot);
            EXPECT_EQ(g_builtinKeyTable, g_keyTable);
        }
    }
    // The allowance: 64 bytes per body byte between the floor and the largest template file.
    EXPECT_EQ(MiB, tpl_value_budget(100));
    EXPECT_EQ(64 * 20000, tpl_value_budget(20000));
    EXPECT_EQ(64 * MiB, tpl_value_budget(2 * MiB));
    EXPECT_EQ(64 * MiB, tpl_value_budget(0x7fffffff));
}

// A small body whose tree is the root with the given records below it (the root's child count is
// given with them); the key table is Body's.
Body WithTree(uint32_t rootChildren, const Bytes& records)
{
    Body body;
    body.tree = craft::Tree(Le().raw(craft::Dir("/", rootChildren)).raw(records).b);
    return body;
}

// n directories of the given name, each the only child of the one before, with leaves leaf records
// under the last.
Bytes Chain(int n, const std::string& name, int leaves)
{
    Le r;
    for (int i = 0; i < n; i++)
        r.raw(craft::Dir(name, i + 1 < n ? 1 : (uint32_t)leaves));
    for (int i = 0; i < leaves; i++)
        r.raw(craft::Leaf("L"));
    return r.b;
}

// Every instance a node declares counts, whatever holds its values: the CLI text writes a line per
// instance and the key list a line per node, each with the node's whole path, so a few bytes of
// template must not stand for a line per instance unpaid, nor for a long path on every line.
TEST_F(TemplatePackTest, EveryDeclaredInstanceIsChargedItsLongestLine)
{
    using namespace craft;
    const std::string longName(250, 'D');
    struct Case {
        const char* quirk;
        Body body;
        bool accepted;
    } cases[] = {
        {"a table of 16,777,216 rows whose handler holds the values",
         WithTree(1, Node("T", kNone, 9, kTable, 16777216, 0, 0)), false},
        {"a key leaf of 100,000 instances whose key has one", WithTree(1, Leaf("K", 100000)), false},
        {"a password node of 100,000 instances, which holds no values",
         WithTree(1, Node("P", kNone, 9, kPass, 100000, 8, 0)), false},
        {"a directory (no key, no handler) declaring 16,777,216 instances",
         WithTree(1, Node("D", kNone, kNone, kTable, 16777216, 0, 0)), false},
        {"200 leaves below 60 levels of 250-byte names (a path of 15 KB each)", WithTree(1, Chain(60, longName, 200)),
         false},
        {"the same leaves below 60 levels of 1-byte names", WithTree(1, Chain(60, "D", 200)), true},
        {"a table of 4,000 rows", WithTree(1, Node("T", kNone, 9, kTable, 4000, 0, 0)), true},
        {"a key leaf of 4,000 instances", WithTree(1, Leaf("K", 4000)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        uint8_t* image = nullptr;
        int32_t size = 0;
        EXPECT_EQ(c.accepted, Parse(c.body.All(), &image, &size));
        free(image);
        EXPECT_EQ(c.accepted, g_cliRoot != nullptr);
    }
}

// Node names are written as they are, one option per line and blank-separated: a name may hold no
// byte that would end a line or a word, and is at most 255 bytes long.
TEST_F(TemplatePackTest, NodeNamesThatWouldSplitALineOrAWordAreRefused)
{
    struct Case {
        const char* quirk;
        std::string name;
        bool accepted;
    } cases[] = {
        {"a name as the built-in tree has them", "PPPOE_PASSWORD", true},
        {"255 bytes", std::string(255, 'N'), true},
        {"the lowest and highest printable ASCII", "!~", true},
        {"UTF-8 text, bytes from 0x80 up", "\xE5\x90\x8D\xC3\xA9", true},
        {"256 bytes", std::string(256, 'N'), false},
        {"a line end that forges a second CLI line", "PORT\nNET WAN PPPOE PPPOE_PASSWORD forged", false},
        {"a carriage return", "PORT\r", false},
        {"a blank, which splits the name into two", "PPPOE PASSWORD", false},
        {"a tab", "A\tB", false},
        {"another control byte", "A\x01", false},
        {"DEL (127)", "A\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        Body body = WithTree(1, craft::Leaf(c.name));
        uint8_t* image = nullptr;
        int32_t size = 0;
        EXPECT_EQ(c.accepted, Parse(body.All(), &image, &size));
        free(image);
        if (c.accepted) {
            ASSERT_NE(nullptr, g_cliRoot);
            EXPECT_EQ(c.name, cli_node_name((ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, 0)));
        } else {
            EXPECT_EQ(nullptr, g_cliRoot);
        }
    }
    // The root's name is held to the same rule, though no path shows it.
    Body body;
    body.tree = craft::Tree(Le().raw(craft::Dir("/\n", 1)).raw(craft::Leaf("K")).b);
    uint8_t* image = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(Parse(body.All(), &image, &size));
}

// Group links name nodes by their pre-order id, looked up through an index of the whole tree: the
// root (id 0) and the last node can be named, members keep the order of the links, and an id one past
// the last node names none.
TEST_F(TemplatePackTest, GroupLinksFindTheirNodesByIdInALargeTree)
{
    const uint32_t kLeaves = 3000; // ids 1..3000 below the root
    Le records;
    records.raw(craft::Dir("/", kLeaves));
    for (uint32_t i = 0; i < kLeaves; i++)
        records.raw(craft::Node("H" + std::to_string(i), craft::kNone, 9, craft::kInt, 1, 4, 0));
    Le links;
    links.u32(kLeaves).u32(kLeaves); // the last node is the master, the others follow from the end
    for (uint32_t id = kLeaves - 1; id >= 1; id--)
        links.u32(id);
    links.u32(2).u32(0).u32(1); // a second group: the root, with the first leaf moved into it
    Body body;
    body.tree = Le().str("TREE").raw(records.b).raw(links.b).u32(0xffffffff).b;
    uint8_t* image = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(Parse(body.All(), &image, &size));
    free(image);
    ConfigTreeNode* last = (ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, (int)kLeaves - 1);
    ASSERT_EQ((int)kLeaves, PtrArray_Count(&last->groupMembers));
    EXPECT_EQ(last, PtrArray_Get(&last->groupMembers, 0));
    for (uint32_t i = 1; i < kLeaves; i++) {
        ConfigTreeNode* member = (ConfigTreeNode*)PtrArray_Get(&last->groupMembers, (int)i);
        ASSERT_EQ("H" + std::to_string(kLeaves - 1 - i), cli_node_name(member)) << i;
    }
    ConfigTreeNode* first = (ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, 0);
    EXPECT_EQ(g_cliRoot, first->groupMaster);
    EXPECT_EQ(g_cliRoot, g_cliRoot->groupMaster);

    body.tree = Le().str("TREE").raw(records.b).u32(1).u32(kLeaves + 1).u32(0xffffffff).b;
    EXPECT_FALSE(Parse(body.All(), &image, &size));
}

TEST_F(TemplatePackTest, EveryTruncationOfAValidBodyIsRefused)
{
    Bytes all = Body().All();
    uint8_t* image = nullptr;
    int32_t size = 0;
    for (size_t n = 0; n < all.size(); n++) {
        Bytes cut(all.begin(), all.begin() + n);
        ASSERT_FALSE(Parse(cut, &image, &size)) << "length " << n;
    }
    ASSERT_TRUE(Parse(all, &image, &size));
    free(image);
}

// ---------------------------------------------------------------------------------------------
// The built-in tree and a factory store through the writer and the reader.

// One line per node in pre-order with every field the pack carries and the node's group.
std::string Describe(ConfigTreeNode* node)
{
    // The type data that the record carries: range for INT, default for INT and BOOL, text for STR/PASS.
    bool isInt = node->valueType == KEYTYPE_INT;
    bool hasInt = isInt || node->valueType == KEYTYPE_BOOL;
    bool hasText = node->valueType == KEYTYPE_STR || node->valueType == KEYTYPE_PASS;
    char line[400];
    snprintf(line, sizeof line, "%s|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%s\n", cli_node_name(node),
             node->keyIndex, node->msgId, node->handler ? cli_handler_index(node->handler) : -99, node->valueType,
             node->count, node->elemSize, hasInt ? node->defaultInt : 0, isInt ? node->hasRange : 0,
             isInt && node->hasRange ? node->min : 0, isInt && node->hasRange ? node->max : 0,
             hasText && node->defaultText ? node->defaultText : "(null)", node->fieldsPerRow,
             node->groupMaster ? cli_node_name(node->groupMaster) : "-");
    std::string s = line;
    for (int i = 0; i < PtrArray_Count(&node->children); i++)
        s += Describe((ConfigTreeNode*)PtrArray_Get(&node->children, i));
    return s;
}

class TemplateRoundTripTest : public TemplatePackTest {
protected:
    void SetUp() override
    {
        TemplatePackTest::SetUp();
        IniFile_Reset(&factory);
    }
    void TearDown() override
    {
        IniFile_Close(&factory);
        TemplatePackTest::TearDown();
    }
    // The built-in tree over a store of factory defaults, which the writer then writes.
    bool UseBuiltInTreeAndFactoryStore()
    {
        cli_build_option_tree(0, 0);
        if (!Profile_Create(&factory, "factory._ini_"))
            return false;
        g_cliStore = &factory;
        return true;
    }

    ScratchDir dir{3}; // store creation writes its key-definition file two levels up
    IniFile factory;
};

TEST_F(TemplateRoundTripTest, BuiltInTreeAndFactoryStoreComeBack)
{
    ASSERT_TRUE(UseBuiltInTreeAndFactoryStore());
    std::string before = Describe(g_cliRoot);

    ConsoleCapture console;
    ASSERT_TRUE(tpl_save("rt.template"));
    // LINE_INFO's handler has no slot: one line, and the node is written without a handler.
    EXPECT_EQ("****** Handler[LINE_INFO] INDEX NOT FOUND\n", console.Joined());

    int size = 0;
    uint8_t* pack = (uint8_t*)File_Load("rt.template", &size);
    ASSERT_NE(nullptr, pack);
    ASSERT_TRUE(Pack_Verify(pack, &size, true));
    EXPECT_EQ(g_keyCount, pack[14] | (pack[15] << 8));
    g_cliStore = nullptr;
    uint8_t* image = nullptr;
    int32_t imageSize = 0;
    ASSERT_TRUE(tpl_parse(pack + 18, size - 18, &image, &imageSize));
    free(pack);

    std::string lineInfo = "LINE_INFO|-1|10261|";
    std::string expect = before;
    size_t at = expect.find(lineInfo);
    ASSERT_NE(std::string::npos, at);
    expect.replace(at + lineInfo.size(), 2, "-99"); // the handler was not in the registry
    EXPECT_EQ(expect, Describe(g_cliRoot));
    ASSERT_EQ(g_builtinKeyCount, g_keyCount);
    EXPECT_NE(g_builtinKeyTable, g_keyTable);

    IniFile loaded;
    IniFile_Reset(&loaded);
    ASSERT_TRUE(IniFile_OpenMemory(&loaded, image, imageSize));
    std::vector<char> a(200), b(200);
    for (int key = 0; key < g_keyCount; key++) {
        EXPECT_STREQ(g_builtinKeyTable[key].name, g_keyTable[key].name);
        for (int i = 0; i < g_keyTable[key].count; i++) {
            switch (g_keyTable[key].type) {
            case KEYTYPE_INT:
                ASSERT_EQ(Profile_GetInt(&factory, key, i), Profile_GetInt(&loaded, key, i)) << key;
                break;
            case KEYTYPE_BOOL:
                ASSERT_EQ(Profile_GetBool(&factory, key, i) != 0, Profile_GetBool(&loaded, key, i) != 0) << key;
                break;
            default:
                Profile_GetString(&factory, key, i, a.data());
                Profile_GetString(&loaded, key, i, b.data());
                ASSERT_STREQ(a.data(), b.data()) << key;
            }
        }
    }
    IniFile_Close(&loaded);
    free(image);
}

TEST_F(TemplateRoundTripTest, TwoSavesInOneRunBothVerify)
{
    ASSERT_TRUE(UseBuiltInTreeAndFactoryStore());
    const uint8_t flags[3] = {1, 0, 1};
    ASSERT_TRUE(tpl_save("a.template"));
    ASSERT_TRUE(tpl_save_with_update_list("b.template", flags, 3));
    for (const char* name : {"a.template", "b.template"}) {
        int size = 0;
        uint8_t* pack = (uint8_t*)File_Load(name, &size);
        ASSERT_NE(nullptr, pack);
        EXPECT_TRUE(Pack_Verify(pack, &size, true)) << name;
        free(pack);
    }
}

// The writer refuses a tree that the reader would refuse, so that every template it writes opens
// again: it writes nothing, and an older file keeps what it held. Its allowance is taken on the body
// it writes, the flag bytes after it included, as the reader's is.
TEST_F(TemplateRoundTripTest, TheWriterWritesNothingTheReaderWouldRefuse)
{
    ASSERT_TRUE(UseBuiltInTreeAndFactoryStore());
    const std::vector<uint8_t> none, flags(400000, 0);
    auto chain = [](int levels) {
        ConfigTreeNode* top = cli_new_dir(g_cliRoot, "C", nullptr, -1, -1);
        for (ConfigTreeNode* n = top; --levels > 0;)
            n = cli_new_dir(n, "C", nullptr, -1, -1);
        return top;
    };
    struct Case {
        const char* quirk;
        std::function<ConfigTreeNode*()> add; // adds to the built-in tree; answers what to take away
        const std::vector<uint8_t>& flags;
        bool written;
    } cases[] = {
        {"a name with a line end",
         [] { return cli_new_dir(g_cliRoot, "PORT\nNET WAN PPPOE PPPOE_PASSWORD forged", nullptr, -1, -1); }, none,
         false},
        {"a blank in a name below a built-in directory",
         [] { return cli_new_dir(cli_node_child(g_cliRoot, "SIP"), "A B", nullptr, -1, -1); }, none, false},
        {"a name of 256 bytes", [] { return cli_new_dir(g_cliRoot, std::string(256, 'N').c_str(), nullptr, -1, -1); },
         none, false},
        {"65 levels below the root", [&] { return chain(65); }, none, false},
        {"a table of 100,000 rows, beyond what a body of 92 KB may declare",
         [] { return cli_new_table_node(g_cliRoot, "T", g_cliHandlers[9], -1, 100000); }, none, false},
        {"the same table with 400,000 flag bytes after the body",
         [] { return cli_new_table_node(g_cliRoot, "T", g_cliHandlers[9], -1, 100000); }, flags, true},
        {"a name of 255 bytes", [] { return cli_new_dir(g_cliRoot, std::string(255, 'N').c_str(), nullptr, -1, -1); },
         none, true},
        {"64 levels below the root", [&] { return chain(64); }, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        ASSERT_TRUE(WriteWholeFile("w.template", "older"));
        ConfigTreeNode* added = c.add();
        ASSERT_NE(nullptr, added);
        bool saved = c.flags.empty() ? tpl_save("w.template")
                                     : tpl_save_with_update_list("w.template", c.flags.data(), (int32_t)c.flags.size());
        cli_free_node(added);
        EXPECT_EQ(c.written, saved);
        if (!c.written) {
            EXPECT_EQ("older", ReadWholeFile("w.template"));
            continue;
        }
        // What was written opens again; then the built-in tree and tables are put back.
        int size = 0;
        uint8_t* pack = (uint8_t*)File_Load("w.template", &size);
        ASSERT_NE(nullptr, pack);
        ASSERT_TRUE(Pack_Verify(pack, &size, true));
        uint8_t* image = nullptr;
        int32_t imageSize = 0;
        EXPECT_TRUE(tpl_parse(pack + 18, size - 18, &image, &imageSize));
        free(pack);
        free(image);
        tpl_reset_to_builtin();
        g_cliRoot = g_cliCurrentDir = cli_new_dir(nullptr, "/", nullptr, 10023, -1);
        cli_build_option_tree(0, 0);
    }
}

TEST_F(TemplatePackTest, TheWriterRefusesWithoutTreeOrStore)
{
    g_cliStore = nullptr;
    EXPECT_FALSE(tpl_build());
    cli_free_tables();
    EXPECT_FALSE(tpl_save("never.template"));
}

} // namespace
