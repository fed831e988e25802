// Option handlers: the registry, the generic handler, every member's answers and refusals, the helpers.
#include "config/cli_handlers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "config/cli_builtin_tree.h"
#include "config/cli_msg.h"
#include "config/cli_value.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "support/recording_sink.h"
#include "support/scratch_dir.h"

#include "cli_fixture.h"

namespace {

// The CLI layer with the built-in tree over a store whose every key holds its table default.
class HandlerTest : public ::testing::Test {
protected:
    // Builds the plain built-in tree, then a store file in the scratch directory with one
    // definition per key of the built-in table, using the key's name, type, element size and
    // count. The layout is written after all definitions and before any value, then every key is
    // reset, so each test starts from table defaults. g_cliError is cleared so no earlier id shows
    // in the first refusal.
    void SetUp() override
    {
        cli_init();
        cli_build_option_tree(0, 0);
        ASSERT_EQ(0, IniFile_Create(&m_store, m_dir.file("handlers._ini_").c_str(), "Gateway", 1, 0, g_keyCount));
        for (int k = 0; k < g_keyCount; ++k) {
            const KeyInfoRow& row = g_keyTable[k];
            ASSERT_EQ(0, IniFile_DefineKey(&m_store, k, row.name, row.type, row.elemSize, row.count));
        }
        IniFile_WriteLayout(&m_store);
        for (int k = 0; k < g_keyCount; ++k) {
            Profile_ResetKey(&m_store, k, -1);
        }
        g_cliStore = &m_store;
        g_cliError = 0;
    }
    // The argv globals are cleared because some tests point g_cliArgv at local arrays that are
    // gone once the test returns; the line counts are reset as in the built-in tree tests.
    void TearDown() override
    {
        g_cliStore = nullptr;
        g_cliArgv = nullptr;
        g_cliArgc = 0;
        IniFile_Close(&m_store);
        cli_set_line_counts(0, 0, 0);
        cli_exit();
    }

    // EXPECT rather than ASSERT: an absent path records a failure naming it and returns null.
    ConfigTreeNode* Node(const char* path)
    {
        ConfigTreeNode* n = FindOption(path);
        EXPECT_NE(nullptr, n) << path;
        return n;
    }
    // g_cliResult is primed with "stale" so a handler that writes nothing shows through; answer
    // and result are joined, so a GET answering 1 with "7" reads "1:7".
    static std::string Op(ConfigTreeNode* n, uint32_t op, int32_t index = 0, const char* value = nullptr)
    {
        strcpy(g_cliResult, "stale");
        uint32_t answer = n->handler(op, n, index, const_cast<char*>(value));
        return std::to_string(answer) + ":" + g_cliResult;
    }
    static std::string Get(ConfigTreeNode* n, int32_t index = 0) { return Op(n, CLI_OP_GET, index); }
    // "1:<shown text>" when stored, "0:<error id>" when refused.
    static std::string Set(ConfigTreeNode* n, int32_t index, const char* value)
    {
        // The error id is cleared first so the id shown belongs to this call; "0:0" means a
        // refusal that set no id.
        g_cliError = 0;
        strcpy(g_cliResult, "stale");
        uint32_t answer = n->handler(CLI_OP_SET, n, index, const_cast<char*>(value));
        if (answer == 1) {
            return std::string("1:") + g_cliResult;
        }
        return std::to_string(answer) + ":" + std::to_string(g_cliError);
    }
    // These read the store directly, past the handlers, so a test can check what a handler
    // actually wrote.
    int32_t Int(int32_t key, int32_t index = 0) { return Profile_GetInt(&m_store, key, index); }
    int32_t Bool(int32_t key, int32_t index = 0) { return Profile_GetBool(&m_store, key, index); }
    std::string Text(int32_t key, int32_t index = 0) { return cli_key_text(key, index); }

    ScratchDir m_dir{0};
    IniFile m_store{};
};

// The form Set gives for a refusal with this error id.
std::string Err(int32_t id)
{
    return "0:" + std::to_string(id);
}

// ---------------------------------------------------------------------------------------------------
// Registry and helpers

TEST(HandlerRegistryTest, SlotsAreFixedAndLookedUp)
{
    // 51 slots; the sample rows pin some positions, and every slot must map back to its own index,
    // which a handler filling two slots could not do for both.
    ASSERT_EQ(51, g_cliHandlerCount);
    const struct {
        int32_t slot;
        OptionHandler handler;
    } rows[] = {{0, cli_opt_ip_type}, {9, cli_opt_packet_time}, {14, cli_opt_iad_time}, {15, cli_opt_stub_a},
                {18, cli_opt_stub_d}, {19, cli_opt_restore_confirm}, {27, cli_opt_virtual_server},
                {34, cli_opt_security_group}, {37, cli_opt_long_control_0}, {42, cli_opt_long_control_5},
                {43, cli_opt_long_exception_0}, {48, cli_opt_long_exception_5}, {49, cli_opt_caller_filter},
                {50, cli_opt_country_code}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.handler, g_cliHandlers[r.slot]) << r.slot;
    }
    for (int32_t slot = 0; slot < g_cliHandlerCount; ++slot) {
        EXPECT_EQ(slot, cli_handler_index(g_cliHandlers[slot]));
    }
    // Handlers outside the registry, and null, all give -1.
    EXPECT_EQ(-1, cli_handler_index(cli_opt_generic));
    EXPECT_EQ(-1, cli_handler_index(cli_opt_line_info));
    EXPECT_EQ(-1, cli_handler_index(nullptr));
}

TEST(HandlerRegistryTest, PlaceholdersAnswer2001ToEverything)
{
    // The placeholders get a null node and no value; every operation answers 2001, and GET also
    // empties the result.
    for (OptionHandler h : {cli_opt_stub_a, cli_opt_stub_b, cli_opt_stub_c, cli_opt_stub_d}) {
        for (uint32_t op : {CLI_OP_GET, CLI_OP_SET, CLI_OP_DEFAULT, CLI_OP_RESTORE, CLI_OP_DESCRIBE, CLI_OP_INFO,
                            CLI_OP_IS_SELECTED, CLI_OP_SELECT}) {
            strcpy(g_cliResult, "stale");
            EXPECT_EQ(2001u, h(op, nullptr, 0, nullptr));
            if (op == CLI_OP_GET) {
                EXPECT_STREQ("", g_cliResult);
            }
        }
    }
}

TEST(HandlerHelpersTest, CodecTableAndPacketTime)
{
    const struct {
        const char* name;
        int32_t bytes, ms;
    } codecs[] = {{"G.711 u-law 64kbps", 80, 10}, {"G.723.1 6.3kbps", 24, 30}, {"G.726 32kbps", 40, 10},
                  {"G.729A 8kbps", 10, 10}, {"G.711 a-law 64kbps", 80, 10}};
    // The codec table and the name list must agree entry by entry with the expected names, frame
    // sizes and frame times.
    for (int i = 0; i < CLI_CODEC_COUNT; ++i) {
        EXPECT_STREQ(codecs[i].name, g_cliCodecTable[i].name);
        EXPECT_STREQ(codecs[i].name, g_cliCodecNames[i]);
        EXPECT_EQ(codecs[i].bytes, g_cliCodecTable[i].bytesPerFrame);
        EXPECT_EQ(codecs[i].ms, g_cliCodecTable[i].msPerFrame);
    }
    const struct {
        int32_t codec, in, frames;
    } toFrames[] = {
        {1, 45, 1},  // G.723.1 takes 30..90 ms in 30 ms frames
        {1, 100, 2}, // outside: 60 ms
        {1, 29, 2},
        {0, 15, 2},  // the others take 20..90 ms in 10 ms frames; outside: 20 ms
        {0, 90, 9},
        {3, 91, 2},
        {7, 40, 0},  // no such codec
    };
    // Traced: codec 1 with 45 ms lies within 30..90 and gives 1 frame of 30 ms; 100 ms lies
    // outside and falls back to 60 ms, 2 frames; codec 0 with 15 ms falls back to 20 ms, 2 frames
    // of 10 ms; codec 7 does not exist and gives 0.
    for (const auto& r : toFrames) {
        EXPECT_EQ(r.frames, cli_packet_ms_to_frames(r.codec, r.in)) << r.codec << " " << r.in;
    }
    const struct {
        int32_t codec, frames, ms;
    } toMs[] = {
        {1, 1, 30}, {1, 3, 90}, {1, 4, 240}, // G.723.1 takes 1..3 frames; others count double
        {0, 2, 20}, {0, 9, 90}, {0, 1, 20},  {4, 10, 200}, {-1, 2, 0},
    };
    // Traced: codec 1 takes 30 ms per frame, so 1 frame is 30 and 3 frames 90; codec 0 shows 2
    // frames as 20 ms; codec -1 does not exist and gives 0.
    for (const auto& r : toMs) {
        EXPECT_EQ(r.ms, cli_packet_frames_to_ms(r.codec, r.frames)) << r.codec << " " << r.frames;
    }
}

TEST(HandlerHelpersTest, SameNetworkAndIndexMaps)
{
    const struct {
        const char *a, *maskA, *b, *maskB;
        int answer;
    } rows[] = {
        {"192.168.1.5", "255.255.255.0", "192.168.1.9", "255.255.255.0", 1},
        {"192.168.1.5", "255.255.0.0", "192.168.2.9", "255.255.255.0", 2}, // only under a's wider mask
        {"10.0.0.1", "255.0.0.0", "11.0.0.1", "255.0.0.0", 0},
        {"bogus", "255.255.255.255", "255.255.255.255", "255.255.255.255", 1}, // no address: all ones
        {"", "", "192.168.8.254", "255.255.255.0", 0},
    };
    // The answer is 1 when the addresses share a network, 2 when only a's wider mask joins them
    // and 0 otherwise; an unreadable address counts as all ones.
    for (const auto& r : rows) {
        EXPECT_EQ(r.answer, cli_ip_same_net(r.a, r.maskA, r.b, r.maskB)) << r.a << " " << r.b;
    }
    const int32_t a[] = {0, 4, 1, 3, 2, 2};
    const int32_t b[] = {0, 2, 2, 3, 1, 2};
    // Both index maps are pinned for inputs 0 to 5; -1 lies outside and both give 2.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a[i], cli_index_map_a(i));
        EXPECT_EQ(b[i], cli_index_map_b(i));
    }
    EXPECT_EQ(2, cli_index_map_a(-1));
    EXPECT_EQ(2, cli_index_map_b(-1));
}

// ---------------------------------------------------------------------------------------------------
// Generic handler

TEST_F(HandlerTest, GenericHandlerKeepsValuesInTheNode)
{
    // An INT node with message id 10036, default 7, two elements and range 1..60; the generic
    // handler keeps these values in the node itself.
    ConfigTreeNode* n = cli_new_int_node(g_cliRoot, "NUMBER", cli_opt_generic, 10036, 7, 2, 1, 1, 60);
    EXPECT_EQ("1:7", Get(n, 1));
    EXPECT_EQ("1:60", Set(n, 1, "60"));
    // 61 lies outside the range and "6x" is no number, so two different ids; a number too large
    // for the integer and an index past the count both give the range id.
    EXPECT_EQ(Err(10036), Set(n, 1, "61"));
    EXPECT_EQ(Err(10238), Set(n, 1, "6x"));
    EXPECT_EQ(Err(10036), Set(n, 1, "99999999999"));
    EXPECT_EQ(Err(10036), Set(n, 2, "5"));
    EXPECT_EQ("1:60", Set(n, 1, nullptr)); // no value changes nothing
    // A negative index answers 0 and leaves the result empty.
    EXPECT_EQ("0:", Get(n, -1));
    EXPECT_EQ("1:7", Op(n, CLI_OP_DEFAULT));
    EXPECT_EQ("1:7", Op(n, CLI_OP_RESTORE, 1));
    EXPECT_EQ("1:Type(INT) Count(2) Range(1 | 60)", Op(n, CLI_OP_INFO));
    EXPECT_EQ("1:Parameter Out Of Range", Op(n, CLI_OP_DESCRIBE));
    EXPECT_EQ("1:", Op(n, CLI_OP_IS_SELECTED));

    ConfigTreeNode* s = cli_new_string_node(g_cliRoot, "NAME", cli_opt_generic, -1, "abc", 5, 1);
    // Element size 5 leaves room for 4 characters and the terminator.
    EXPECT_EQ("1:abcd", Set(s, 0, "abcdefgh")); // cut to size - 1
    EXPECT_EQ("1:abc", Op(s, CLI_OP_RESTORE));
    EXPECT_EQ("1:Type(STR) Count(1)", Op(s, CLI_OP_INFO));

    ConfigTreeNode* b = cli_new_bool_node(g_cliRoot, "FLAG", cli_opt_generic, -1, 1, 1);
    // For a BOOL node any nonzero number stores 1, the empty string stores 0, and a word is
    // refused.
    EXPECT_EQ("1:1", Set(b, 0, "5"));
    EXPECT_EQ("1:0", Set(b, 0, ""));
    EXPECT_EQ(Err(10238), Set(b, 0, "yes"));

    // A status node answers the same fixed text to GET and SET.
    ConfigTreeNode* status = cli_new_status_node(g_cliRoot, "STATE", cli_opt_generic, 10116);
    EXPECT_EQ("1:<STATUS>", Get(status));
    EXPECT_EQ("1:<STATUS>", Set(status, 0, "1"));
    EXPECT_EQ("1:Status Not Available", Op(status, CLI_OP_DESCRIBE));
}

// ---------------------------------------------------------------------------------------------------
// One-value members

TEST_F(HandlerTest, WanTypeSetsExactlyOneFlag)
{
    ConfigTreeNode* n = Node("NET WAN IP_TYPE");
    const int32_t flags[] = {KEY_UsesPppoe, KEY_UsesDhcp, KEY_UsesPptp, KEY_UsesL2tp, KEY_UsesBigPondCable};
    // Value v sets only flag v - 1: 4 sets the fourth flag, KEY_UsesL2tp, and clears the rest.
    EXPECT_EQ("1:4", Set(n, 0, "4"));
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(t == 3 ? 1 : 0, Bool(flags[t])) << t;
    }
    EXPECT_EQ("1:4", Get(n));
    EXPECT_STREQ("4", cli_node_text(n, 0)); // what the editor and the batch conversions read
    Profile_SetInt(&m_store, KEY_DnsType, 0, 0);
    // Value 0 clears all five flags and sets KEY_DnsType to 1, though the test had just set it to
    // 0.
    EXPECT_EQ("1:0", Set(n, 0, "0")); // static: no flag, name servers by hand
    for (int32_t key : flags) {
        EXPECT_EQ(0, Bool(key));
    }
    EXPECT_EQ(1, Int(KEY_DnsType));
    EXPECT_EQ("1:1", Set(n, 0, "1"));
    EXPECT_EQ(Err(10238), Set(n, 0, "abc")); // no longer read as static
    EXPECT_EQ("1:1", Get(n));
    EXPECT_EQ("1:0", Op(n, CLI_OP_RESTORE)); // the option's default, static
    EXPECT_EQ("1:0", Get(n));
    EXPECT_EQ("1:Type(INT) Count(1) Range(0 | 3)", Op(n, CLI_OP_INFO));

    // One flag byte per key. IS_SELECTED answers 1 once any of the option's five flag keys is set,
    // SELECT with index 1 sets all of them, and without flag bytes SELECT answers 0.
    std::vector<uint8_t> sel(g_keyCount, 0);
    EXPECT_EQ(0u, n->handler(CLI_OP_IS_SELECTED, n, 0, sel.data()));
    EXPECT_EQ(1u, n->handler(CLI_OP_SELECT, n, 1, sel.data()));
    for (int32_t key : flags) {
        EXPECT_EQ(1, sel[key]);
    }
    EXPECT_EQ(1u, n->handler(CLI_OP_IS_SELECTED, n, 0, sel.data()));
    EXPECT_EQ(0u, n->handler(CLI_OP_SELECT, n, 1, nullptr));
}

TEST_F(HandlerTest, CurrentAddressIsNotAvailableWithoutAnInterface)
{
    ConfigTreeNode* n = Node("NET WAN CURRENT_IP");
    // An interface name the system does not have gives "(N/A)"; SET shows the same text and leaves
    // the interface key as it was.
    cli_set_key_text(KEY_WanIfName, 0, "nosuchif9");
    EXPECT_EQ("1:(N/A)", Get(n));
    EXPECT_EQ("1:(N/A)", Set(n, 0, "1.2.3.4"));
    EXPECT_EQ("nosuchif9", Text(KEY_WanIfName));
    EXPECT_EQ("1:(N/A)", Op(n, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Current WAN IP Address", Op(n, CLI_OP_DESCRIBE));
}

TEST_F(HandlerTest, ToneGroupZeroStaysOn)
{
    ConfigTreeNode* n = Node("TONE ENABLE");
    EXPECT_EQ("1:1", Get(n, 0));
    // Group 0 refuses to be turned off; group 2 takes 0, and RESTORE brings back 1.
    EXPECT_EQ(Err(10036), Set(n, 0, "0"));
    EXPECT_EQ("1:1", Set(n, 0, "1")); // what it holds already
    EXPECT_EQ("1:0", Set(n, 2, "0"));
    EXPECT_EQ(0, Bool(KEY_CptGroupEnabled, 2));
    EXPECT_EQ("1:1", Op(n, CLI_OP_RESTORE, 2));
    EXPECT_EQ(1, Bool(KEY_CptGroupEnabled, 2));
    // Index 3 is past the three groups: GET still answers 1 but with the out-of-range text, and
    // SET refuses.
    EXPECT_EQ("1:Parameter Out Of Range", Get(n, 3));
    EXPECT_EQ(Err(10036), Set(n, 3, "1"));
    EXPECT_EQ("1:1", Op(n, CLI_OP_DEFAULT));
}

TEST_F(HandlerTest, ToneTablesHoldSixFieldsPerGroup)
{
    ConfigTreeNode* busy = Node("TONE BUSY_TONE");
    // A row is six numbers in one string.
    EXPECT_EQ("1:480 620 500 500 0 0", Set(busy, 1, "480 620 500 500 0 0"));
    // Busy is kind 2: row 1 is instance 6.
    EXPECT_EQ(480, Int(KEY_TrunkCptLowFrequency, 6));
    EXPECT_EQ(500, Int(KEY_TrunkCptTOff1, 6));
    EXPECT_EQ("1:480 620 500 500 0 0", Get(busy, 1));
    // Too few and too many fields have ids of their own, and a row with a bad field writes
    // nothing.
    EXPECT_EQ(Err(10032), Set(busy, 1, "1"));
    EXPECT_EQ(Err(10031), Set(busy, 1, "1 2 3 4 5 6 7"));
    EXPECT_EQ(Err(10238), Set(busy, 1, "480 x 500 500 0 0"));
    EXPECT_EQ("1:480 620 500 500 0 0", Get(busy, 1)); // nothing of a refused row was written
    // Row 4 is past the table's three rows: GET shows nothing and SET refuses.
    EXPECT_EQ("1:", Get(busy, 4));
    EXPECT_EQ(Err(10036), Set(busy, 4, "1 2 3 4 5 6"));
    EXPECT_EQ("1:300 300 50 0 0 0", Op(busy, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Count(3) Range(300-2000Hz, 0-2000Hz, 50-10000ms, 0-10000ms, 0-10000ms, 0-10000ms)",
              Op(busy, CLI_OP_INFO));
    EXPECT_EQ("1:Busy Tone (Low Frequency, High Frequency, On1, Off1, On2, Off2)", Op(busy, CLI_OP_DESCRIBE));
}

TEST_F(HandlerTest, PacketTimePerCodec)
{
    ConfigTreeNode* n = Node("ADVANCED CODEC PACKET_TIME");
    Profile_SetInt(&m_store, KEY_CodecGroup, 0, 2); // leaves out codec 4
    // Row 1 is G.723.1: 45 ms is shown as 30 and stored as 1 frame, 100 ms falls back to 60,
    // stored as 2 frames.
    EXPECT_EQ("1:30", Set(n, 1, "45"));
    EXPECT_EQ(1, Int(KEY_FrameCount, 1));
    EXPECT_EQ("1:60", Set(n, 1, "100"));
    EXPECT_EQ(2, Int(KEY_FrameCount, 1));
    EXPECT_EQ("1:20", Set(n, 0, "15"));
    EXPECT_EQ("1:40", Set(n, 3, "40"));
    EXPECT_EQ(Err(10238), Set(n, 3, "forty"));
    // The codec that the group leaves out neither shows nor takes a time.
    EXPECT_EQ("1:", Set(n, 4, "90"));
    EXPECT_EQ(2, Int(KEY_FrameCount, 4));
    EXPECT_EQ("1:", Get(n, 4));
    Profile_SetInt(&m_store, KEY_CodecGroup, 0, 1); // leaves out G.723.1
    EXPECT_EQ("1:", Get(n, 1));
    EXPECT_EQ("1:20", Get(n, 4)); // untouched: still 2 frames
    EXPECT_EQ("1:20", Op(n, CLI_OP_RESTORE, 3));
    // Index 5 is past the five codecs.
    EXPECT_EQ(Err(10036), Set(n, 5, "20"));
    EXPECT_EQ("1:20", Op(n, CLI_OP_DEFAULT));
}

TEST_F(HandlerTest, CodecAndComfortNoiseSkipWhatTheGroupLeavesOut)
{
    // Neither option is in the built-in tree; templates may carry them.
    ConfigTreeNode* codec = cli_new_int_node(g_cliRoot, "PREFERRED", cli_opt_codec, 10130, 1, 1, 0, 0, 0);
    Profile_SetInt(&m_store, KEY_CodecGroup, 0, 0); // leaves out G.729A
    // With G.729A left out, asking for 3 stores and shows 1.
    EXPECT_EQ("1:1", Set(codec, 0, "3"));
    EXPECT_EQ(1, Int(KEY_Codec));
    EXPECT_EQ("1:4", Set(codec, 0, "4"));
    EXPECT_EQ(Err(10238), Set(codec, 0, "g729"));
    EXPECT_EQ("1:1", Op(codec, CLI_OP_RESTORE));
    EXPECT_EQ("1:Preferred Codec Type (0:G.711 u-law 1:G.723.1 2:G.726 3:G.729A 4:G.711 a-law)",
              Op(codec, CLI_OP_DESCRIBE));
    // Selecting the codec option sets the flag of KEY_Codec.
    std::vector<uint8_t> sel(g_keyCount, 0);
    EXPECT_EQ(1u, codec->handler(CLI_OP_SELECT, codec, 1, sel.data()));
    EXPECT_EQ(1, sel[KEY_Codec]);

    // A BOOL node over five codecs with default 1.
    ConfigTreeNode* noise = cli_new_bool_node(g_cliRoot, "CNG", cli_opt_comfort_noise, 10139, 1, 5);
    EXPECT_EQ("1:0", Get(noise, 2)); // G.726 has none, whatever is stored
    EXPECT_EQ("1:0", Set(noise, 2, "1"));
    // 0 is written through for an included codec; restoring row 0 brings back 1.
    EXPECT_EQ("1:0", Set(noise, 0, "0"));
    EXPECT_EQ(0, Bool(KEY_CodecComfortNoise, 0));
    EXPECT_EQ(Err(10036), Set(noise, 5, "1"));
    EXPECT_EQ("1:1", Op(noise, CLI_OP_RESTORE, 0));
    EXPECT_EQ("1:Type(BOOL) Count(5)", Op(noise, CLI_OP_INFO));
    EXPECT_EQ("1:1", Op(noise, CLI_OP_DEFAULT));
}

TEST_F(HandlerTest, NatAndStunExcludeEachOther)
{
    ConfigTreeNode* nat = Node("NAT_DDNS NAT NAT_ENABLE");
    ConfigTreeNode* stun = Node("NAT_DDNS NAT STUN_ENABLE");
    // Switching either one on switches the other off; switching NAT off leaves STUN as it is.
    EXPECT_EQ("1:1", Set(stun, 0, "1"));
    EXPECT_EQ("1:0", Set(nat, 0, "0")); // off leaves STUN alone
    EXPECT_EQ(1, Bool(KEY_UsesStun));
    EXPECT_EQ("1:1", Set(nat, 0, "1"));
    EXPECT_EQ(0, Bool(KEY_UsesStun));
    EXPECT_EQ("1:1", Set(stun, 0, "1"));
    EXPECT_EQ(0, Bool(KEY_UsesNat));
    EXPECT_EQ(Err(10238), Set(nat, 0, "on"));
    EXPECT_EQ("1:0", Op(stun, CLI_OP_RESTORE));
    EXPECT_EQ("1:Type(BOOL) Count(1)", Op(nat, CLI_OP_INFO));
    std::vector<uint8_t> sel(g_keyCount, 0);
    // With only STUN's flag set, only the STUN option reads as selected: each option checks its
    // own key.
    sel[KEY_UsesStun] = 1;
    EXPECT_EQ(0u, nat->handler(CLI_OP_IS_SELECTED, nat, 0, sel.data()));
    EXPECT_EQ(1u, stun->handler(CLI_OP_IS_SELECTED, stun, 0, sel.data()));
}

TEST_F(HandlerTest, FaxTypeAndCliSettings)
{
    ConfigTreeNode* fax = Node("ADVANCED FAX FAX_TYPE");
    EXPECT_EQ("1:1", Get(fax));
    EXPECT_EQ("1:0", Set(fax, 0, "0"));
    EXPECT_EQ(0, Int(KEY_UsesT38));
    // The empty string is refused for the fax type, where a BOOL node would read it as 0.
    EXPECT_EQ(Err(10238), Set(fax, 0, ""));

    // RESTORE_CONFIRM and KEYBOARD_IDLE_TIMEOUT keep their values in g_cliRestoreConfirm and
    // g_cliKeyboardIdleTimeout, not in the store.
    ConfigTreeNode* confirm = Node("CLI RESTORE_CONFIRM");
    EXPECT_EQ("1:1", Get(confirm));
    EXPECT_EQ(Err(10238), Set(confirm, 0, "x")); // no longer stores 0
    EXPECT_EQ(1, g_cliRestoreConfirm);
    EXPECT_EQ("1:0", Set(confirm, 0, "0"));
    EXPECT_EQ("1:1", Op(confirm, CLI_OP_RESTORE));
    EXPECT_EQ(1, g_cliRestoreConfirm);

    ConfigTreeNode* idle = Node("CLI KEYBOARD_IDLE_TIMEOUT");
    EXPECT_EQ("1:1800", Get(idle));
    EXPECT_EQ("1:600", Set(idle, 0, "600"));
    EXPECT_EQ(600, g_cliKeyboardIdleTimeout);
    // DEFAULT reports the option's default, 10800, not the 1800 held at the start.
    EXPECT_EQ("1:10800", Op(idle, CLI_OP_DEFAULT));
}

TEST_F(HandlerTest, CountryCodeByCallingCode)
{
    ConfigTreeNode* n = Node("SIP COUNTRY COUNTRY_CODE");
    // The default country index shows no calling code.
    EXPECT_EQ("1:", Get(n));
    // Calling code 886 stores country index 89.
    EXPECT_EQ("1:886", Set(n, 0, "886"));
    EXPECT_EQ(89, Int(KEY_CountryCode));
    EXPECT_EQ("1:1", Set(n, 0, "1")); // the first country with that code
    EXPECT_EQ(1, Int(KEY_CountryCode));
    EXPECT_EQ("1:999", Set(n, 0, "999")); // not in the table: kept as text beside country 0
    EXPECT_EQ(0, Int(KEY_CountryCode));
    EXPECT_EQ("999", Text(KEY_CountryCodeStr));
    // Index 103 has no calling code to show.
    Profile_SetInt(&m_store, KEY_CountryCode, 0, 103);
    EXPECT_EQ("1:", Get(n));
    EXPECT_EQ("1:", Op(n, CLI_OP_DEFAULT));
    // RESTORE puts back index 0 and clears the text.
    EXPECT_EQ("1:", Op(n, CLI_OP_RESTORE));
    EXPECT_EQ(0, Int(KEY_CountryCode));
    EXPECT_EQ("", Text(KEY_CountryCodeStr));
    EXPECT_EQ("1:Count(1) DIGITS", Op(n, CLI_OP_INFO));
    // Selected when the text key's flag is set; SELECT with index 0 clears both flags.
    std::vector<uint8_t> sel(g_keyCount, 0);
    sel[KEY_CountryCodeStr] = 1;
    EXPECT_EQ(1u, n->handler(CLI_OP_IS_SELECTED, n, 0, sel.data()));
    EXPECT_EQ(1u, n->handler(CLI_OP_SELECT, n, 0, sel.data()));
    EXPECT_EQ(0, sel[KEY_CountryCode] + sel[KEY_CountryCodeStr]);
}

TEST_F(HandlerTest, DosPropertyUsesTheKeysOwnTest)
{
    ConfigTreeNode* n = Node("DOS DOS_PROPERTY");
    // Row 11 is the last of 12; 2 is refused by the key's own test with 10239, not by a range.
    EXPECT_EQ("1:1", Set(n, 11, "1"));
    EXPECT_EQ(Err(10239), Set(n, 11, "2"));
    EXPECT_EQ(Err(10036), Set(n, 12, "1"));
    EXPECT_EQ("1:", Get(n, 12));
    EXPECT_EQ("1:0", Op(n, CLI_OP_RESTORE, 11));
    EXPECT_EQ("1:Count(12) BOOL", Op(n, CLI_OP_INFO));
}

TEST_F(HandlerTest, GatewayTimeFollowsZoneAndOffset)
{
    ConfigTreeNode* n = Node("TIME IAD_TIME");
    // The answer 1 followed by a date and time as YYYY/MM/DD hh:mm:ss.
    std::regex form("1:[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    Profile_SetInt(&m_store, KEY_TimeZone, 0, 0);
    Profile_SetInt(&m_store, KEY_NtpOffsetSec, 0, 0);
    std::string plain = Get(n);
    // A zone of 24 * 60 shifts by a whole day, so the first 12 characters, "1:" and the date,
    // differ from the plain reading.
    Profile_SetInt(&m_store, KEY_TimeZone, 0, 24 * 60); // a whole day: the date moves, the time stays
    // SET ignores the value and answers with the time, as GET does.
    std::string later = Set(n, 0, "ignored");
    EXPECT_TRUE(std::regex_match(plain, form)) << plain;
    EXPECT_TRUE(std::regex_match(later, form)) << later;
    EXPECT_NE(plain.substr(0, 12), later.substr(0, 12));
    EXPECT_EQ("1:", Op(n, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Current Time", Op(n, CLI_OP_DESCRIBE));
}

// ---------------------------------------------------------------------------------------------------
// Table members

TEST_F(HandlerTest, VirtualServerRowsAreWholeOrNothing)
{
    ConfigTreeNode* n = Node("VIRTUAL_SERVER VIRTUAL_SERVER");
    // An empty row shows five zeros and an empty address after the last space.
    const char* before = "1:0 0 0 0 0 ";
    EXPECT_EQ(before, Get(n, 3));
    const struct {
        const char* value;
        std::string answer;
    } refused[] = {
        {"80 79 8080 8080 1 192.168.8.10", Err(10219)},    // WAN ports out of order
        {"80 80 8081 8080 1 192.168.8.10", Err(10219)},    // server ports out of order
        {"80 8x 8080 8080 1 192.168.8.10", Err(10238)},    // a port that is no number
        {"80 80 8080 8080 3 192.168.8.10", Err(10036)},    // protocol outside its key's range
        {"80 80 8080 70000 1 192.168.8.10", Err(10036)},   // port outside its key's range
        {"80 80 8080 8080 1", Err(10032)},                 // too few fields
        {"1", Err(10032)},                                 // the editor's check-box text
        {"", Err(10032)},
        {"80 80 8080 8080 1 192.168.8.10 x", Err(10031)},  // too many
    };
    // After every refusal the row still reads as before: nothing of a refused row is written.
    for (const auto& r : refused) {
        EXPECT_EQ(r.answer, Set(n, 3, r.value)) << r.value;
        EXPECT_EQ(before, Get(n, 3)) << r.value;
    }
    // Extra spaces around and between the fields are accepted and dropped.
    EXPECT_EQ("1:80 81 8080 8081 1 192.168.8.10", Set(n, 3, "  80 81   8080 8081 1 192.168.8.10 "));
    EXPECT_EQ(81, Int(KEY_PortfwRmax, 3));
    // Rows 10 and -1 lie outside the ten rows.
    EXPECT_EQ("1:", Get(n, 10));
    EXPECT_EQ(Err(10036), Set(n, 10, "80 81 8080 8081 1 192.168.8.10"));
    EXPECT_EQ(Err(10036), Set(n, -1, "80 81 8080 8081 1 192.168.8.10"));
    EXPECT_EQ("1:0 0 0 0 0 ", Op(n, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Count(10) WAN Port1, WAN Port2, Server Port Start, Server Port End, Protocol 0:Both 1:TCP "
              "2:UDP, Host IP",
              Op(n, CLI_OP_INFO));
    EXPECT_EQ("1:0 0 0 0 0 ", Op(n, CLI_OP_RESTORE, 3));
    std::vector<uint8_t> sel(g_keyCount, 0);
    EXPECT_EQ(0u, n->handler(CLI_OP_IS_SELECTED, n, 0, sel.data())); // selected by its row keys
    // Without flag bytes SELECT answers 0.
    EXPECT_EQ(0u, n->handler(CLI_OP_SELECT, n, 0, nullptr));

    // An interactive command line hands the fields over as separate arguments.
    char a0[] = "3", a1[] = "100", a2[] = "200", a3[] = "100", a4[] = "200", a5[] = "2", a6[] = "10.0.0.1";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6};
    g_cliArgv = argv;
    g_cliArgc = 7;
    // With g_cliFirstValueArg 1, argv[0] is skipped and the six fields are argv[1] to argv[6]; the
    // value string is ignored.
    g_cliFirstValueArg = 1;
    EXPECT_EQ("1:100 200 100 200 2 10.0.0.1", Set(n, 3, "ignored"));
    // An argument more than the row holds refuses the row rather than being dropped.
    char a7[] = "x";
    char* longer[] = {a0, a1, a2, a3, a4, a5, a6, a7};
    g_cliArgv = longer;
    g_cliArgc = 8;
    // With argv[0] skipped, the eight arguments give seven fields, and row 4 must still read empty
    // afterwards.
    EXPECT_EQ(Err(10031), Set(n, 4, "ignored"));
    EXPECT_EQ(before, Get(n, 4));
}

TEST_F(HandlerTest, FloodRangesDependOnTheRow)
{
    ConfigTreeNode* whole = Node("DOS WHOLE_FLOOD");
    ConfigTreeNode* perSource = Node("DOS PER_SOURCE_IP");
    EXPECT_EQ("1:1 10", Set(whole, 2, "1 10")); // UDP has no bounds
    // Row 0 refuses "1 10" and "1 501" but takes "0 500", so its bounds differ from row 2's.
    EXPECT_EQ(Err(10036), Set(whole, 0, "1 10"));
    EXPECT_EQ(Err(10036), Set(whole, 0, "1 501"));
    EXPECT_EQ("1:0 500", Set(whole, 0, "0 500"));
    EXPECT_EQ(Err(10238), Set(whole, 2, "1 ten"));
    EXPECT_EQ(Err(10036), Set(perSource, 3, "1 301"));
    EXPECT_EQ("1:1 30", Set(perSource, 3, "1 30"));
    EXPECT_EQ("1:1 5", Set(perSource, 2, "1 5"));
    EXPECT_EQ("1:Count(4) INT, INT", Op(whole, CLI_OP_INFO));

    char a0[] = "1", a1[] = "20";
    char* argv[] = {a0, a1};
    g_cliArgv = argv;
    g_cliArgc = 2;
    // First value argument 0 with a null value makes the handler read the fields from argv; on
    // refusal it moves g_cliArgIndex to the failing argument, index 1 here.
    g_cliFirstValueArg = 0;
    g_cliArgIndex = 0;
    EXPECT_EQ(Err(10036), Set(whole, 1, nullptr));
    EXPECT_EQ(1, g_cliArgIndex); // the caret goes under the packets-per-second argument
}

TEST_F(HandlerTest, PinPrivilegeAndPortFilter)
{
    ConfigTreeNode* pin = Node("TRANSIT_CALL PIN");
    // The third field runs 0..5, so 6 is refused.
    EXPECT_EQ("1:1234 1 5", Set(pin, 9, "1234 1 5"));
    EXPECT_EQ(Err(10036), Set(pin, 9, "1234 1 6"));
    EXPECT_EQ("1:Count(10) DIGITS, BOOL, INT (0-5)", Op(pin, CLI_OP_INFO));

    ConfigTreeNode* ports = Node("PORT_FILTER PORT_FILTER");
    EXPECT_EQ("1:80 90 1", Set(ports, 0, "0080 90 1")); // ports stored as numbers
    // A start above the end is refused with 10219; equal ends are taken.
    EXPECT_EQ(Err(10219), Set(ports, 0, "91 90 1"));
    EXPECT_EQ("1:80 80 2", Set(ports, 0, "80 80 2"));
    EXPECT_EQ("1:Count(10) Poet, Port, Protocol 0:Both 1:TCP 2:UDP", Op(ports, CLI_OP_INFO));
}

TEST_F(HandlerTest, UrlFilterSourceRange)
{
    ConfigTreeNode* n = Node("URL_FILTER SOURCE_IP");
    // A start address above the end is refused with 10221.
    EXPECT_EQ(Err(10221), Set(n, 0, "10.0.0.2 9.0.0.3"));
    EXPECT_EQ("1:192.168.8.10 192.168.8.10", Set(n, 0, "192.168.8.10 192.168.8.10"));
    EXPECT_EQ("1:9.0.0.3 10.0.0.2", Set(n, 7, "9.0.0.3 10.0.0.2")); // compared as numbers, not as text
    // Characters after an address are dropped.
    EXPECT_EQ("1:192.168.100.100 192.168.100.101", Set(n, 1, "192.168.100.100xx 192.168.100.101"));
    EXPECT_EQ(Err(10036), Set(n, 8, "1.1.1.1 1.1.1.2"));
    EXPECT_EQ("1:Count(8) IP IP", Op(n, CLI_OP_INFO));
}

TEST_F(HandlerTest, ParenthesisedRowsReadBackWhatTheyShow)
{
    ConfigTreeNode* map = Node("DIGITMAP DIGITMAP");
    // The prefix given without parentheses is shown inside them.
    EXPECT_EQ("1:1 (002) 12 2", Set(map, 49, "1 002 12 2"));
    EXPECT_EQ("1:1 (002) 12 2", Get(map, 49));
    EXPECT_EQ("1:0 (09) 5 1", Set(map, 49, "0 (09) 5 1")); // the shown form is accepted as input
    EXPECT_EQ("09", Text(KEY_DialingPlanPrefix, 49));
    // Row 50 shows nothing though the node counts 60 elements: the table holds 50 rows.
    EXPECT_EQ("1:", Get(map, 50));
    EXPECT_EQ("1:0  10 0", Op(map, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Count(60) Range(0-1, STRING, 0=Disable 1-40, 0:Auto 1:VoIP 2:PSTN)", Op(map, CLI_OP_INFO));

    ConfigTreeNode* speed = Node("SPEEDDIAL SPEEDDIAL");
    // An empty speed-dial row shows two empty parenthesised fields; a field in parentheses may
    // hold a space.
    EXPECT_EQ("1:() ()", Get(speed, 99));
    EXPECT_EQ("1:(12) (0912 345)", Set(speed, 99, "(12) (0912 345)"));
    EXPECT_EQ("1:(12) ()", Set(speed, 99, "12 ()"));
    EXPECT_EQ("1:() ()", Op(speed, CLI_OP_DEFAULT));
    EXPECT_EQ("1:Count(100) (STRING, STRING)", Op(speed, CLI_OP_INFO));

    ConfigTreeNode* book = Node("PHONE_BOOK PHONE_BOOK");
    EXPECT_EQ("1:(gw) (100) (10.1.1.1) (5060)", Set(book, 0, "gw 100 10.1.1.1 5060"));
    // A port that is no number refuses the row.
    EXPECT_EQ(Err(10238), Set(book, 0, "gw 100 10.1.1.1 port"));
}

TEST_F(HandlerTest, DdnsRowsKeepTheirPassword)
{
    ConfigTreeNode* n = Node("NAT_DDNS DDNS SERVER_SETTINGS");
    // The password is stored with the other fields and read back in the row.
    EXPECT_EQ("1:members.example.net host.example.net me s3cret 1",
              Set(n, 1, "members.example.net host.example.net me s3cret 1"));
    EXPECT_EQ("s3cret", Text(KEY_DdnsPassword, 1));
    // 2 is refused by the key's own test for the last field.
    EXPECT_EQ(Err(10239), Set(n, 1, "a b c d 2"));
    // Row 5 is past the five rows.
    EXPECT_EQ("1:", Get(n, 5));
    EXPECT_EQ("1:Count(5) [Index 0:DDNS 1:DynDNS 2:3322 3:TZO 4:PeanutHull]", Op(n, CLI_OP_INFO));
}

TEST_F(HandlerTest, SmallTables)
{
    const struct {
        const char* path;
        int32_t row;
        const char* value;
        const char* info;
    } rows[] = {
        {"QOS LAN_QOS QOS", 0, "1 1 128 256",
         "Count(1) Range(0:Low 1:High, 0-1, 0:Full 128-256-512-1024-2048-4096-8192-16384-32768 kb, 0:Full "
         "128-256-512-1024-2048-4096-8192-16384-32768 kb"},
        {"IP_FILTER IP_FILTER", 9, "10.0.0.9 2", "Count(10) IP, Protocol 0:Both 1:TCP 2:UDP"},
        {"ROUTE ROUTE", 4, "10.0.0.0 255.0.0.0 192.168.8.1 1", "Count(5) IP IP IP INT"},
        {"CALLER_FILTER FILTER", 29, "1 10.0.0.0 255.0.0.0", "Count(30) BOOL, IP, IP"},
    };
    // Each sample row is stored and read back as written; a single field is too few for any of
    // them.
    for (const auto& r : rows) {
        ConfigTreeNode* n = Node(r.path);
        EXPECT_EQ(std::string("1:") + r.value, Set(n, r.row, r.value)) << r.path;
        EXPECT_EQ(std::string("1:") + r.value, Get(n, r.row)) << r.path;
        EXPECT_EQ(Err(10032), Set(n, r.row, "1")) << r.path;
        EXPECT_EQ(std::string("1:") + r.info, Op(n, CLI_OP_INFO)) << r.path;
    }
    // Tables that the built-in tree does not carry, on nodes of their own.
    ConfigTreeNode* btc = cli_new_table_node(g_cliRoot, "BTC", cli_opt_busy_tone_cadence, 10203, 1);
    EXPECT_EQ("1:400 400 400 400 1", Set(btc, 0, "400 400 400 400 1"));
    EXPECT_EQ(Err(10036), Set(btc, 1, "400 400 400 400 1"));
    EXPECT_EQ("1:Count(1) INT INT INT INT BOOL", Op(btc, CLI_OP_INFO));
    ConfigTreeNode* udt = cli_new_table_node(g_cliRoot, "UDT", cli_opt_user_tone, 10205, 4);
    EXPECT_EQ("1:1 400 450", Set(udt, 3, "1 400 450"));
    EXPECT_EQ(Err(10036), Set(udt, 3, "1 200 450")); // below its key's range
    EXPECT_EQ("1:Count(4) BOOL INT INT", Op(udt, CLI_OP_INFO));
}

TEST_F(HandlerTest, SecurityGroupsMustNotOverlap)
{
    // Eight rows, then five fields per row set separately.
    ConfigTreeNode* n = cli_new_table_node(g_cliRoot, "SEC", cli_opt_security_group, 10213, 8);
    cli_node_set_fields(n, 5);
    // The LAN is 192.168.8.254/24 by default.
    EXPECT_EQ(Err(10214), Set(n, 0, "10.1.0.0 255.255.0.0 192.168.8.0 255.255.255.0 gw.example.net"));
    EXPECT_EQ("1:10.1.0.0 255.255.0.0 10.2.0.0 255.255.0.0 gw.example.net",
              Set(n, 0, "10.1.0.0 255.255.0.0 10.2.0.0 255.255.0.0 gw.example.net"));
    // Tunnel 0 only counts once it is enabled.
    const char* overlapsRemote0 = "10.2.5.0 255.255.255.0 10.3.0.0 255.255.0.0 gw2";
    EXPECT_EQ(std::string("1:") + overlapsRemote0, Set(n, 1, overlapsRemote0));
    Profile_SetBool(&m_store, KEY_IpsecTunnelEnable, 0, 1);
    // Once tunnel 0 is enabled the same row is refused with 10215.
    EXPECT_EQ(Err(10215), Set(n, 1, overlapsRemote0));
    EXPECT_EQ(Err(10216), Set(n, 1, "10.4.0.0 255.255.0.0 10.1.7.0 255.255.255.0 gw2"));
    const char* apart = "10.4.0.0 255.255.0.0 10.5.0.0 255.255.0.0 gw2";
    EXPECT_EQ(std::string("1:") + apart, Set(n, 1, apart));
    EXPECT_EQ("1:Count(8) IP IP IP IP IP", Op(n, CLI_OP_INFO));
}

// A table is selected by the flags of its row keys, as any other option by its keys: selected when any of
// them is set, selecting sets or clears all of them, and nothing is done without the flag bytes.
TEST_F(HandlerTest, TablesSelectByTheirRowKeys)
{
    const struct {
        OptionHandler handler;
        std::vector<int32_t> keys;
    } tables[] = {
        {cli_opt_lan_qos, {KEY_QosLanPriority, KEY_QosLanFlowControl, KEY_QosLanIncomingRate, KEY_QosLanOutgoingRate}},
        // The four tone tables are rows of the same six keys: they are selected together.
        {cli_opt_dial_tone, {KEY_TrunkCptLowFrequency, KEY_TrunkCptHighFrequency, KEY_TrunkCptTOn1,
                             KEY_TrunkCptTOff1, KEY_TrunkCptTOn2, KEY_TrunkCptTOff2}},
        {cli_opt_ring_back_tone, {KEY_TrunkCptLowFrequency, KEY_TrunkCptTOff2}},
        {cli_opt_digitmap, {KEY_DialingPlanEnable, KEY_DialingPlanPrefix, KEY_DialingPlanLength,
                            KEY_DialingPlanInterface}},
        {cli_opt_speeddial, {KEY_SpeedDialCode, KEY_SpeedDialAlias}},
        // The DDNS rows hold the password too.
        {cli_opt_ddns_group, {KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect}},
        {cli_opt_phone_book, {KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort}},
        {cli_opt_port_filter, {KEY_PortfilterRmin, KEY_PortfilterRmax, KEY_PortfilterProtocol}},
        {cli_opt_ip_filter, {KEY_Ipfilter, KEY_IpfilterProtocol}},
        {cli_opt_virtual_server, {KEY_PortfwRmin, KEY_PortfwRmax, KEY_PfSvrPortStarting, KEY_PfSvrPortEnding,
                                  KEY_PortfwProtocol, KEY_PortfwIp}},
        {cli_opt_whole_flood, {KEY_WholeSystemFlood, KEY_WholeSystemFloodPs}},
        {cli_opt_per_source_ip, {KEY_PerSourceIpFlood, KEY_PerSourceIpFloodPs}},
        {cli_opt_pin, {KEY_PinCode, KEY_PinEnabled, KEY_PinOutboundLevel}},
        {cli_opt_busy_tone_cadence, {KEY_BtcOn1, KEY_BtcOff1, KEY_BtcOn2, KEY_BtcOff2, KEY_BtcAutoLearn}},
        {cli_opt_user_tone, {KEY_UdtGroupEnabled, KEY_TrunkUdtLowFrequency, KEY_TrunkUdtHighFrequency}},
        {cli_opt_security_group, {KEY_IpsecLocalGroup, KEY_IpsecLocalGroupMask, KEY_IpsecRemoteGroup,
                                  KEY_IpsecRemoteGroupMask, KEY_IpsecRemoteGateway}},
        {cli_opt_route, {KEY_SrRoute, KEY_SrRouteMask, KEY_SrNextHopIp, KEY_SrInterface}},
        {cli_opt_source_ip, {KEY_UfStartingIp, KEY_UfEndingIp}},
        // The six levels of a long-distance list are one key.
        {cli_opt_long_control_0, {KEY_LongDistanceControl}},
        {cli_opt_long_control_5, {KEY_LongDistanceControl}},
        {cli_opt_long_exception_3, {KEY_LongDistanceException}},
        {cli_opt_caller_filter, {KEY_AclRuleEnable, KEY_AclRuleIp, KEY_AclRuleMask}},
    };
    // Each handler gets a null node, as selection works on the flag bytes alone. SELECT with index
    // 1 sets every row key and with index 0 clears them, leaving the vector all zero; one set key
    // is enough; without flag bytes both operations answer 0.
    for (const auto& t : tables) {
        SCOPED_TRACE(cli_handler_index(t.handler));
        std::vector<uint8_t> sel(g_keyCount, 0);
        EXPECT_EQ(0u, t.handler(CLI_OP_IS_SELECTED, nullptr, 0, sel.data()));
        EXPECT_EQ(1u, t.handler(CLI_OP_SELECT, nullptr, 1, sel.data()));
        for (int32_t key : t.keys) {
            EXPECT_EQ(1, sel[key]) << g_keyTable[key].name;
        }
        EXPECT_EQ(1u, t.handler(CLI_OP_IS_SELECTED, nullptr, 0, sel.data()));
        EXPECT_EQ(1u, t.handler(CLI_OP_SELECT, nullptr, 0, sel.data()));
        EXPECT_EQ(std::vector<uint8_t>(g_keyCount, 0), sel);
        sel[t.keys.back()] = 1; // one of its keys is enough
        EXPECT_EQ(1u, t.handler(CLI_OP_IS_SELECTED, nullptr, 0, sel.data()));
        EXPECT_EQ(0u, t.handler(CLI_OP_IS_SELECTED, nullptr, 0, nullptr));
        EXPECT_EQ(0u, t.handler(CLI_OP_SELECT, nullptr, 1, nullptr));
    }
    // The options whose value is computed or belongs to the command line store nothing: they are
    // always selected and no selection touches a flag.
    for (const char* path : {"NET WAN CURRENT_IP", "TIME IAD_TIME", "CLI RESTORE_CONFIRM", "CLI KEYBOARD_IDLE_TIMEOUT"}) {
        SCOPED_TRACE(path);
        ConfigTreeNode* n = Node(path);
        std::vector<uint8_t> sel(g_keyCount, 0);
        EXPECT_EQ(1u, n->handler(CLI_OP_IS_SELECTED, n, 0, sel.data()));
        EXPECT_EQ(1u, n->handler(CLI_OP_SELECT, n, 1, sel.data()));
        EXPECT_EQ(std::vector<uint8_t>(g_keyCount, 0), sel);
    }
}

// The rows of a handler node that its table holds: a node may count more rows than the table has.
TEST_F(HandlerTest, RowsHeldStopWhereTheTableEnds)
{
    const struct {
        ConfigTreeNode* node;
        int32_t rows;
    } cases[] = {
        {Node("DIGITMAP DIGITMAP"), 50},            // the node counts the 60 elements of its key
        {Node("VIRTUAL_SERVER VIRTUAL_SERVER"), 10},
        {Node("PHONE_BOOK PHONE_BOOK"), 100},
        {Node("TONE DIAL_TONE"), 3},                // fewer rows than the keys hold: the node's count
        {Node("LONG_EXCEPTION 4_LEVEL"), 20},
        {Node("ADVANCED CODEC PACKET_TIME"), 5},    // one instance per codec
        {Node("SIP OUTBOUND_PROXY PORT"), 1},       // a key leaf: its count
        {Node("NET WAN IP_TYPE"), 1},
        {cli_new_table_node(g_cliRoot, "ROUTES", cli_opt_route, -1, 9), 5},
        {cli_new_string_node(g_cliRoot, "CODES", cli_opt_long_control_1, -1, "", 11, 25), 20},
        {nullptr, 0},
    };
    // Null gives 0; the ROUTES node asks for 9 rows and gets 5, the CODES node asks for 25 and
    // gets 20.
    for (const auto& c : cases) {
        EXPECT_EQ(c.rows, cli_handler_rows(c.node)) << cli_node_name(c.node);
    }
}

TEST_F(HandlerTest, LongDistanceCodesAreUniqueAcrossLevels)
{
    ConfigTreeNode* level0 = Node("LONG_CONTROL 0_LEVEL");
    ConfigTreeNode* level5 = Node("LONG_CONTROL 5_LEVEL");
    ConfigTreeNode* exception2 = Node("LONG_EXCEPTION 2_LEVEL");
    EXPECT_EQ("1:", Get(level5, 19));
    // Level 5 row 19 is instance 119 of KEY_LongDistanceControl: level times 20 plus row.
    EXPECT_EQ("1:002", Set(level5, 19, "002"));
    EXPECT_EQ("002", Text(KEY_LongDistanceControl, 119));
    // The same code on another level of the control list is refused, while the longer "0021"
    // counts as a different code.
    EXPECT_EQ(Err(10200), Set(level0, 0, "002"));
    EXPECT_EQ("1:0021", Set(level0, 0, "0021"));
    EXPECT_EQ("1:002", Set(exception2, 0, "002")); // a list of its own
    EXPECT_EQ("1:0123456789", Set(level0, 1, "0123456789012")); // cut to 10 characters
    EXPECT_EQ("0123456789", Text(KEY_LongDistanceControl, 1));
    // Empty codes are free slots: the all-empty list can be written back.
    EXPECT_EQ("1:", Set(level0, 2, ""));
    EXPECT_EQ("1:", Set(level0, 3, ""));
    // Row 20 is past the 20 rows.
    EXPECT_EQ(Err(10036), Set(level0, 20, "9"));
    EXPECT_EQ("1:", Get(level0, 20));
    EXPECT_EQ("1:", Op(level5, CLI_OP_RESTORE, 19));
    EXPECT_EQ("1:Count(20) DIGITS", Op(level0, CLI_OP_INFO));
}

TEST_F(HandlerTest, WithoutAStoreNothingIsWritten)
{
    // Without a store every SET refuses with no id, while GET still shows the option's default.
    g_cliStore = nullptr;
    EXPECT_EQ("0:0", Set(Node("NET WAN IP_TYPE"), 0, "1"));
    EXPECT_EQ("0:0", Set(Node("VIRTUAL_SERVER VIRTUAL_SERVER"), 0, "1 2 3 4 1 10.0.0.1"));
    EXPECT_EQ("0:0", Set(Node("LONG_CONTROL 0_LEVEL"), 0, "1"));
    EXPECT_EQ("1:2", Get(Node("NET WAN IP_TYPE"))); // defaults: DHCP
}

TEST_F(HandlerTest, LineInfoPrintsEveryLine)
{
    ConfigTreeNode* n = Node("RTP LINE_INFO");
    // LINE_INFO prints to the console and leaves the result empty.
    ConsoleCapture console;
    EXPECT_EQ("1:", Get(n));
    // Without lines nothing is printed.
    EXPECT_EQ("", console.Joined());
    // One line of the first class, so one block is printed, closed by 74 dashes.
    cli_set_line_counts(1, 0, 0);
    // Sub type 3 is shown as the name of entry 3 of the codec table.
    Profile_SetInt(&m_store, KEY_TalkInfoSubType, 0, 3);
    Profile_SetInt(&m_store, KEY_TalkInfoOutCount, 0, 12);
    cli_set_key_text(KEY_TalkInfoDropIp, 0, "10.0.0.7");
    EXPECT_EQ("1:", Get(n));
    EXPECT_EQ("Line 1 [G.729A 8kbps]\nPacket Sent[12]\tPacket Received[0]\tPacket Lost[0]\n"
              "The last packet's source IP[10.0.0.7]\tThe last packet's source Port[0]\n" +
                  std::string(74, '-') + "\n",
              console.Joined());
    // INFO answers 1 with an empty result.
    EXPECT_EQ("1:", Op(n, CLI_OP_INFO));
}

} // namespace
