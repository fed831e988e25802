// Device value helpers: change masks, pending actions, login, WAN settings, hardware values, codecs,
// the change counter and the impedance tables, over a memory store.
#include "config/cli_handlers.h"
#include "config/device_values.h"
#include "config/id_scramble.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "config/template_pack.h"
#include "platform/pf_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A memory store of the current key table with every value zero.
class DeviceValuesTest : public ::testing::Test {
protected:
    // Runs before each test. The builtin table has to be in place before Open, because the default
    // image is built from whatever g_keyTable and g_keyCount hold at that moment.
    void SetUp() override
    {
        ASSERT_TRUE(KeyTable_UseBuiltin());
        Open();
    }
    void TearDown() override
    {
        // Closes the store and then puts the builtin table back, so a test that swapped the table
        // with KeyTable_Set leaves no trace for later tests.
        IniFile_Close(&store);
        KeyTable_UseBuiltin();
    }
    // Can be called again after a table change: it closes the earlier store first and then
    // replaces it with one built from the current table.
    void Open()
    {
        IniFile_Close(&store);
        int32_t size = 0;
        uint8_t* bytes = tpl_make_default_image(&size, g_keyTable, g_keyCount);
        ASSERT_NE(bytes, nullptr);
        // The bytes are copied into image and the buffer is freed. The store is then opened over
        // image.data(), so a test can compare image before and after a call to see whether
        // anything was written.
        image.assign(bytes, bytes + size);
        free(bytes);
        ASSERT_TRUE(IniFile_OpenMemory(&store, image.data(), size));
    }
    // Reads element 0 as unsigned, so a mask with its top bit set (0x80000000) compares equal to
    // the case table's unsigned words.
    uint32_t Word(int key) { return (uint32_t)Profile_GetInt(&store, key, 0); }

    IniFile store{};
    std::vector<uint8_t> image;
};

// Returns the hidden token for name as a std::string and frees the allocated token. A null result
// becomes an empty string, and that empty token then fails any login check.
std::string Hidden(const char* name, int shift)
{
    char* token = IdScramble_Hide(name, shift);
    std::string s = token ? token : "";
    free(token);
    return s;
}

}  // namespace

// Categories 0 to 31 set bit 'category' in the first word. Categories 32 to 62 set bit 'category -
// 31' in the Ext word. For example, 51 gives 1 << 20 and 62 gives 1 << 31. Each mark writes the
// same bits into both pairs.
TEST_F(DeviceValuesTest, MarkSetsTheCategoryBitInBothPairs)
{
    struct Case {
        int category;
        uint32_t word;  // PageChanged / PageChanged2
        uint32_t ext;   // PageChangedExt / PageChanged2Ext
    } cases[] = {
        {31, 0x80000000u, 0},  // the top bit of the first word
        {32, 0, 0x2},          // bit 0 of the Ext word is never used
        {51, 0, 1u << 20},
        {62, 0, 0x80000000u},
        {63, 0, 0},            // no bit: nothing changes
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        // Both pairs are cleared for every case, so bits from the previous case cannot carry over
        // into the next comparison.
        Profile_ClearChangeMask(&store);
        Profile_ClearChangeMask2(&store);
        Profile_MarkCategoryChanged(&store, c.category);
        EXPECT_EQ(Word(KEY_PageChanged), c.word) << c.category;
        EXPECT_EQ(Word(KEY_PageChangedExt), c.ext) << c.category;
        EXPECT_EQ(Word(KEY_PageChanged2), c.word) << c.category;
        EXPECT_EQ(Word(KEY_PageChanged2Ext), c.ext) << c.category;
    }
}

// Marking ORs the new bit in. The second pair keeps the 0x4 and 0x8 it already held, so category 1
// (bit 0x2) turns PageChanged2 into 0x6.
TEST_F(DeviceValuesTest, MarkKeepsBitsTheSecondConsumerHasNotTaken)
{
    Profile_SetInt(&store, KEY_PageChanged2, 0, 0x4);       // category 2, not yet taken by the second
    Profile_SetInt(&store, KEY_PageChanged2Ext, 0, 0x8);
    Profile_MarkKeyChanged(&store, KEY_Ip);                  // category 1
    EXPECT_EQ(Word(KEY_PageChanged), 0x2u);
    EXPECT_EQ(Word(KEY_PageChanged2), 0x6u);
    EXPECT_EQ(Word(KEY_PageChanged2Ext), 0x8u);
    // Category 34 is Ext bit 1 << (34 - 31) = 0x8. The second Ext already held it, and the first
    // Ext gains it.
    Profile_MarkPageChanged(&store, g_keyTable[KEY_OutputVolume].page);  // category 34
    EXPECT_EQ(Word(KEY_PageChangedExt) & 0x8u, 0x8u);
    EXPECT_EQ(Word(KEY_PageChanged2Ext) & 0x8u, 0x8u);
    EXPECT_EQ(Word(KEY_PageChanged), 0x2u);
    // A key id equal to g_keyCount lies outside the table, so no category is marked and the first
    // word stays at 0x2.
    Profile_MarkKeyChanged(&store, g_keyCount);              // no such key
    EXPECT_EQ(Word(KEY_PageChanged), 0x2u);
}

TEST_F(DeviceValuesTest, PendingActionsWithoutTheFlagLeaveTheStoreAlone)
{
    Profile_SetInt(&store, KEY_PageChanged, 0, 5);
    Profile_SetInt(&store, KEY_ToSave, 0, 1);
    std::vector<uint8_t> before = image;
    PendingActions actions;
    // The 0x5a fill makes any field the call fails to write show up as nonzero.
    memset(&actions, 0x5a, sizeof actions);
    // SomethingChanged was never set, so the call returns 0 and takes nothing, even with the third
    // argument true. The image bytes stay identical, and the actions come back zeroed.
    EXPECT_EQ(Profile_TakePendingActions(&actions, &store, true), 0);
    EXPECT_EQ(image, before);
    EXPECT_EQ(actions.changeMask, 0u);
    EXPECT_FALSE(PendingActions_AnyCategoryChanged(&actions));
}

// Two takers read separate pairs. The first takes and clears PageChanged/PageChangedExt and
// SomethingChanged. The second reads PageChanged2/PageChanged2Ext, which still hold category 40
// (Ext bit 9).
TEST_F(DeviceValuesTest, PendingActionsAreTakenAndCleared)
{
    Profile_SetSomethingChanged(&store);
    Profile_MarkCategoryChanged(&store, 40);
    Profile_SetInt(&store, KEY_NetworkChanged, 0, 1);
    Profile_SetBool(&store, KEY_ToSave, 0, 1);
    Profile_SetBool(&store, KEY_Restart, 0, 1);
    Profile_SetInt(&store, KEY_SystemMode, 0, 1);

    PendingActions first;
    // With false, this taker leaves ToSave and Restart in the store, so the second taker can still
    // collect them.
    EXPECT_EQ(Profile_TakePendingActions(&first, &store, false), 1);
    EXPECT_TRUE(PendingActions_NetworkChanged(&first));
    EXPECT_FALSE(PendingActions_BasicsChanged(&first));
    EXPECT_TRUE(PendingActions_CategoryChanged(&first, 40));
    EXPECT_FALSE(PendingActions_CategoryChanged(&first, 39));
    EXPECT_EQ(first.saveRequested, 0);  // requests stay for whoever takes them
    EXPECT_EQ(first.systemMode, 1);
    EXPECT_EQ(Word(KEY_PageChangedExt), 0u);
    EXPECT_EQ(Profile_GetInt(&store, KEY_SomethingChanged, 0), 0);
    EXPECT_EQ(Profile_GetInt(&store, KEY_ToSave, 0), 1);

    PendingActions second;
    // With true, the save and restart requests are taken and ToSave is cleared in the store.
    EXPECT_EQ(Profile_TakePendingActions2(&second, &store, true), 1);
    EXPECT_TRUE(PendingActions_CategoryChanged(&second, 40));
    EXPECT_EQ(second.saveRequested, 1);
    EXPECT_EQ(second.restartRequested, 1);
    EXPECT_EQ(Profile_GetInt(&store, KEY_ToSave, 0), 0);
    EXPECT_EQ(Word(KEY_PageChanged2Ext), 0u);
}

TEST_F(DeviceValuesTest, CodecSlotsOfTheGroups)
{
    struct Case {
        int group, slot, codec, slotOfCodec;
    } cases[] = {
        {0, 4, 1, 2},   // slot 4 is not offered: the default 1; codec 1 sits in slot 2
        {0, 0, 0, 0},
        {0, -1, 1, 2},
        {1, 3, 3, 3},
        {2, 4, 4, 4},
    };
    // Each case sets the group and checks both directions: which codec a slot holds, and which
    // slot a codec sits in.
    for (const Case& c : cases) {
        Profile_SetInt(&store, KEY_CodecGroup, 0, c.group);
        EXPECT_EQ(Codec_OfSlot(&store, c.slot), c.codec) << c.group << "/" << c.slot;
        EXPECT_EQ(Codec_SlotOf(&store, c.codec), c.slotOfCodec) << c.group << "/" << c.codec;
    }
    Profile_SetInt(&store, KEY_CodecGroup, 0, 0);
    EXPECT_EQ(Codec_SlotOf(&store, 3), 2);  // 3 only in the closed slot 4: the default's first slot
    Profile_SetInt(&store, KEY_CodecGroup, 0, 1);
    // The active list is a global built from the store's current group. For group 1 it holds 4
    // codecs, and index 1 is codec 4.
    Codec_BuildActiveList(&store);
    ASSERT_EQ(g_activeCodecCount, 4);
    EXPECT_EQ(g_activeCodecs[1], 4);
    EXPECT_STREQ(Codec_ActiveInfo(1)->name, "G.711 a-law 64kbps");
    EXPECT_STREQ(Codec_ActiveShortName(3), "G.729A");
    // An index equal to the count, or a negative one, gives null rather than reading past the
    // list.
    EXPECT_EQ(Codec_ActiveInfo(4), nullptr);
    EXPECT_EQ(Codec_ActiveShortName(-1), nullptr);

    EXPECT_EQ(Codec_Bandwidth(80, 2, 10, 2), 856);
    EXPECT_EQ(Codec_Bandwidth(24, 1, 30, 1), 208);
    // A zero in the third or the fourth argument yields a bandwidth of 0.
    EXPECT_EQ(Codec_Bandwidth(80, 2, 0, 2), 0);
    EXPECT_EQ(Codec_Bandwidth(80, 2, 10, 0), 0);
}

TEST_F(DeviceValuesTest, NoCodecGroupAnswersNothing)
{
    // Copies the builtin rows so that only CodecGroup's range changes. The Open that follows
    // rebuilds the store from this table, and TearDown restores the builtin one.
    std::vector<KeyInfoRow> rows(g_builtinKeyTable, g_builtinKeyTable + g_builtinKeyCount);
    rows[KEY_CodecGroup].hasRange = 0;  // so that a group id without a row can be stored
    ASSERT_TRUE(KeyTable_Set(rows.data(), (int)rows.size()));
    Open();
    Profile_SetInt(&store, KEY_CodecGroup, 0, 7);
    // Group 7 has no row, so every codec query falls back: null group, codec 0, slot -1 and an
    // empty active list.
    EXPECT_EQ(Codec_FindGroup(&store), nullptr);
    EXPECT_EQ(Codec_OfSlot(&store, 0), 0);
    EXPECT_EQ(Codec_SlotOf(&store, 0), -1);
    Codec_BuildActiveList(&store);
    EXPECT_EQ(g_activeCodecCount, 0);
    EXPECT_EQ(Codec_ActiveInfo(0), nullptr);
}

TEST(DeviceTables, CodecInfoMatchesTheCliTable)
{
    // The two tables must agree entry by entry in name, bytes per frame and ms per frame, over all
    // CODEC_INFO_COUNT entries.
    for (int i = 0; i < CODEC_INFO_COUNT; i++) {
        EXPECT_STREQ(g_codecInfo[i].name, g_cliCodecTable[i].name);
        EXPECT_EQ(g_codecInfo[i].bytesPerFrame, g_cliCodecTable[i].bytesPerFrame);
        EXPECT_EQ(g_codecInfo[i].msPerFrame, g_cliCodecTable[i].msPerFrame);
    }
}

TEST(DeviceTables, ImpedanceCodes)
{
    struct Case {
        bool tableA;
        int row;
        int code;
    } cases[] = {
        {true, 0, 0}, {true, 12, 0}, {true, 13, 5}, {true, 34, 19}, {true, 42, 4},
        {true, 43, 0},  // no such row
        {false, 0, 6}, {false, 1, 7}, {false, 2, 8}, {false, 18, 19}, {false, 32, 0},
    };
    // Table A has rows 0 to 42 and table B rows 0 to 31. A row past the end (43 in A, 32 in B)
    // gives code 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.tableA ? Impedance_CodeA(c.row) : Impedance_CodeB(c.row), c.code) << c.tableA << c.row;
    EXPECT_EQ(Impedance_CountA(), 43);
    EXPECT_EQ(Impedance_CountB(), 32);
    EXPECT_EQ(g_impedanceTableA[42].country, 32);
    EXPECT_EQ(g_impedanceTableA[42].descMsg, 986);
    EXPECT_EQ(g_impedanceTableA[34].regionMsg, 979);
    EXPECT_EQ(g_impedanceTableB[2].regionMsg, 984);
    EXPECT_EQ(g_impedanceTableB[2].descMsg, 985);
    // Each entry's row field must equal its position in the table, for every entry of both tables.
    for (int i = 0; i < IMPEDANCE_COUNT_A; i++)
        EXPECT_EQ(g_impedanceTableA[i].row, i);
    for (int i = 0; i < IMPEDANCE_COUNT_B; i++)
        EXPECT_EQ(g_impedanceTableB[i].row, i);
}

TEST_F(DeviceValuesTest, HardwareValues)
{
    // Pairs of stored flash setting and milliseconds, written to element 5. Settings 3, 4 and 6
    // give 900, 40 and 100. The others listed, including -1 and 9, give 200.
    const int32_t flash[][2] = {{0, 200}, {3, 900}, {4, 40}, {6, 100}, {7, 200}, {9, 200}, {-1, 200}};
    for (const auto& f : flash) {
        Profile_SetInt(&store, KEY_FxsFlashTime, 5, f[0]);
        EXPECT_EQ(Profile_GetFlashTimeMs(&store, 5), f[1]) << f[0];
    }
    // A volume of -2 comes back as hardware value 0, and a gain of 10 as 12.
    Profile_SetInt(&store, KEY_OutputVolume, 2, -2);
    Profile_SetInt(&store, KEY_InputGain, 2, 10);
    EXPECT_EQ(Profile_GetOutputVolumeHw(&store, 2), 0);
    EXPECT_EQ(Profile_GetInputGainHw(&store, 2), 12);
    int32_t a = 0, b = 0;
    // Detect level 1 yields the pair 40 and 50.
    Profile_SetInt(&store, KEY_DtmfDetectLevel, 0, 1);
    Profile_GetDtmfDetectLevels(&store, &a, &b);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(Profile_BitOfIndex(4), 16u);
    EXPECT_EQ(Profile_BitOfIndex(5), 1u);

    // Eleven bytes hold the longest text these calls return, plus its terminator.
    char text[11];
    EXPECT_TRUE(Profile_SetLongControl(&store, 5, 19, "0912"));
    EXPECT_TRUE(Profile_GetLongControl(&store, 5, 19, text));
    EXPECT_STREQ(text, "0912");
    strcpy(text, "junk");
    // A failed read still writes the buffer and leaves it empty, so the old "junk" is gone.
    EXPECT_FALSE(Profile_GetLongControl(&store, 6, 0, text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(Profile_SetLongException(&store, 0, 20, "1"));
    // The last argument lands in element 3 of TalkInfoDropPort.
    EXPECT_TRUE(Profile_SetTalkInfo(&store, 3, 1, 2, "10.0.0.9", 5004, 7, 8, 9, "10.0.0.8", 5006));
    EXPECT_EQ(Profile_GetInt(&store, KEY_TalkInfoDropPort, 3), 5006);
}

TEST_F(DeviceValuesTest, VersionTextAndDeviceId)
{
    Profile_SetVersion(&store, 1, 2, 3, 2047);
    // Read as unsigned, since the packed word has its top bit set.
    EXPECT_EQ(Word(KEY_Version), 0x818283FFu);
    char text[VERSION_TEXT_SIZE];
    EXPECT_STREQ(Profile_GetVersionText(&store, text), "1.2.3.2047");
    char id[40];
    EXPECT_STREQ(Device_IdText(&store, id, sizeof id), "1.2.3.2047-0-0");
    // With a 6-byte buffer the text is cut to "1.2.3", which is 5 characters plus the terminator.
    EXPECT_STREQ(Device_IdText(&store, id, 6), "1.2.3");
    EXPECT_EQ(Device_PortModel(&store), 2);
    EXPECT_FALSE(Device_RejectText("x"));
}

// A token is the hidden user, then '&', then the hidden password, both hidden with the stored
// PasswordSeed (37). A login must be active for any token to pass.
TEST_F(DeviceValuesTest, CheckLogin)
{
    Profile_SetString(&store, KEY_User, 0, "admin");
    Profile_SetString(&store, KEY_Password, 0, "pw_1");
    Profile_SetInt(&store, KEY_PasswordSeed, 0, 37);
    std::string user = Hidden("admin", 37);
    std::string pass = Hidden("pw_1", 37);
    std::string good = user + "&" + pass;
    // Forty-six characters hide into 51, which is one too many for a part, so that case is
    // refused.
    std::string longName(46, 'a');  // hides into a 51-character part
    struct Case {
        std::string token;
        bool ok;
        const char* why;
    } cases[] = {
        {good, true, "both parts read back"},
        {user, false, "no password part"},
        {user + "&", false, "empty password part"},
        {Hidden("admin", 38) + "&" + Hidden("pw_1", 38), false, "another shift"},
        {user + "&" + Hidden("pw_2", 37), false, "another password"},
        {Hidden(longName.c_str(), 37) + "&" + pass, false, "a part of 51 characters"},
        {user + " &" + pass, false, "a blank in a part"},
    };
    // CheckLogin only accepts tokens while a login is recorded, so this comes before the loop.
    Profile_Login(&store, "10.1.1.1");
    for (const Case& c : cases) {
        std::string copy = c.token;
        EXPECT_EQ(Profile_CheckLogin(&store, copy.c_str()), c.ok) << c.why;
        // The check must leave the caller's token text unchanged.
        EXPECT_EQ(copy, c.token);
    }
    Profile_ClearLogin(&store);
    EXPECT_FALSE(Profile_CheckLogin(&store, good.c_str()));  // nobody is logged in
}

TEST_F(DeviceValuesTest, SessionExpiresOnTheClock)
{
    // The fake clock replaces the platform time until Pf_FakeClockStop, and login time is taken
    // from it.
    Pf_FakeClockStart(5000, 1700000000);
    Profile_SetInt(&store, KEY_SessionTime, 0, 100);
    // Login returns the clock value (5000) and stores it as the login time, together with the
    // client address.
    EXPECT_EQ(Profile_Login(&store, "192.168.1.7"), 5000u);
    EXPECT_EQ(Profile_GetLoginTime(&store), 5000);
    char ip[51];
    Profile_GetString(&store, KEY_LoginIp, 0, ip);
    EXPECT_STREQ(ip, "192.168.1.7");
    // A SessionTime of 100 reaches the logout time after 100000 clock units. Being exactly at that
    // point is not yet expired.
    Pf_FakeClockAdvance(100000);
    EXPECT_FALSE(Profile_SessionExpired(&store));  // exactly at the logout time
    Pf_FakeClockAdvance(1000);
    EXPECT_TRUE(Profile_SessionExpired(&store));
    // Extending restarts the session from the current clock value.
    Profile_ExtendSession(&store);
    EXPECT_FALSE(Profile_SessionExpired(&store));
    Pf_FakeClockStop();
}

TEST_F(DeviceValuesTest, NetSettingsLoadFillsEachFieldByName)
{
    Profile_SetBool(&store, KEY_UsesDhcp, 0, 1);
    Profile_SetString(&store, KEY_Ip, 0, "10.0.0.5");
    Profile_SetString(&store, KEY_Mask, 0, "255.255.0.0");
    Profile_SetString(&store, KEY_Gateway, 0, "10.0.0.1");
    Profile_SetString(&store, KEY_PppoeUser, 0, std::string(40, 'u').c_str());
    Profile_SetInt(&store, KEY_ListenPort, 0, 5070);
    NetSettings a;
    NetSettings_Load(&store, &a);
    EXPECT_EQ(a.usesDhcp, 1);
    EXPECT_STREQ(a.address, "10.0.0.5");
    EXPECT_STREQ(a.mask, "255.255.0.0");
    EXPECT_STREQ(a.gateway, "10.0.0.1");
    // Forty stored characters come back cut to the 30 the pppoeUser field holds.
    EXPECT_EQ(std::string(a.pppoeUser), std::string(30, 'u'));  // cut to its field
    EXPECT_EQ(a.listenPort, 5070);

    NetSettings b;
    NetSettings_Copy(&b, &a);
    // listenPort is left out of the comparison, so changing it alone does not count as a
    // difference.
    b.listenPort = 1;
    EXPECT_FALSE(NetSettings_Differ(&a, &b));
    strcpy(b.mask, "255.0.0.0");
    EXPECT_TRUE(NetSettings_Differ(&a, &b));
    NetSettings_Clear(&b);
    EXPECT_STREQ(b.address, "");
    EXPECT_EQ(b.usesPppoe, 0);
}

TEST_F(DeviceValuesTest, ChangeCounterCountsOnlyWatchedDifferences)
{
    // The counter is global, so it is reset before counting.
    ChangeCount_Reset();
    Profile_SetString(&store, KEY_Ip, 0, "192.168.100.200");  // fills the 15-byte element
    EXPECT_FALSE(ChangeCount_CheckString(&store, KEY_Ip, 0, "192.168.100.200"));
    // The candidate is compared as a write would store it. Cut to the 15-byte element, it equals
    // the stored text.
    EXPECT_FALSE(ChangeCount_CheckString(&store, KEY_Ip, 0, "192.168.100.2001"));  // a write keeps 15
    EXPECT_TRUE(ChangeCount_CheckString(&store, KEY_Ip, 0, "192.168.100.20"));
    EXPECT_FALSE(ChangeCount_CheckBool(&store, KEY_SilenceSuppression, 0, 0));
    // Any nonzero value counts as true, so 5 against the stored 0 is a change.
    EXPECT_TRUE(ChangeCount_CheckBool(&store, KEY_SilenceSuppression, 0, 5));
    EXPECT_FALSE(ChangeCount_CheckInt(&store, KEY_PageChanged, 0, 9));  // page 4 is not watched
    EXPECT_FALSE(Profile_IsWatchedKey(-1));
    // Only the string check at 357 and the bool check at 359 counted.
    EXPECT_EQ(ChangeCount_Get(), 2);
    char ip[16];
    Profile_GetString(&store, KEY_Ip, 0, ip);
    // The checks only compare: the stored address is untouched.
    EXPECT_STREQ(ip, "192.168.100.200");  // nothing written
}
