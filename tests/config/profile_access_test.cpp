// Profile access layer: defaults as the fallback of reads, port layout, row helpers, key values.
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "platform/pf_netif.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A fresh memory store of the current key table, every value zero.
class ProfileTest : public ScratchDirTest {
protected:
    // Every test starts from the built-in key table and a fresh memory store whose values are all
    // zero. The table has to be installed first, because OpenStore defines its keys from
    // g_keyTable and g_keyCount.
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        ASSERT_TRUE(KeyTable_UseBuiltin());
        OpenStore();
    }
    void TearDown() override
    {
        IniFile_Close(&store);
        // Puts the built-in table back, so a two-row table installed with KeyTable_Set in one test
        // cannot reach the next test.
        KeyTable_UseBuiltin();
        ScratchDirTest::TearDown();
    }
    // Makes a store for the current table, with the element sizes the table gives unless a
    // size is forced for one key.
    void OpenStore(int forcedKey = -1, int forcedSize = 0)
    {
        // Closing first lets a test call OpenStore again. The earlier store is closed before the
        // image it was opened over is reassigned below.
        IniFile_Close(&store);
        IniFile file{};
        ASSERT_EQ(IniFile_Create(&file, "store.ini", "Gateway", 1, 0, g_keyCount), INI_OK);
        for (int i = 0; i < g_keyCount; i++) {
            const KeyInfoRow& r = g_keyTable[i];
            // The default of -1 matches no index, so every key takes the table's elemSize. A
            // forced size gives one key a store element that differs from the table's, as with key
            // 0 at 10 and at 2 bytes.
            int size = i == forcedKey ? forcedSize : r.elemSize;
            ASSERT_EQ(IniFile_DefineKey(&file, i, r.name, r.type, size, r.count), INI_OK);
        }
        // The layout is written and the file closed before it is read back, so the copied bytes
        // hold the whole store.
        ASSERT_EQ(IniFile_WriteLayout(&file), INI_OK);
        ASSERT_TRUE(IniFile_Close(&file));
        std::string bytes = ReadWholeFile("store.ini");
        image.assign(bytes.begin(), bytes.end());
        // The store is opened over the member image, which keeps those bytes until the next
        // OpenStore closes this store.
        ASSERT_TRUE(IniFile_OpenMemory(&store, image.data(), (int64_t)image.size()));
    }
    // Reads the value as stored, without the Profile_ defaults. The -12345 start shows when GetInt
    // failed without writing, and the EXPECT records that failure.
    int32_t Raw(int key, int index)
    {
        int32_t v = -12345;
        EXPECT_TRUE(IniFile_GetInt(&store, key, index, &v));
        return v;
    }

    IniFile store{};
    std::vector<uint8_t> image;
};

TEST_F(ProfileTest, PortLayouts)
{
    // The cases fit this rule: ports are capped at 32, FXS take theirs first, FXO the rest, and
    // the third type what remains. For example, 20/20/5 gives 20 FXS, 12 FXO and no third type,
    // and 20/10/5 leaves 2 ports for the third type.
    struct Case {
        int fxs, fxo, third;       // requested
        int total, sFxs, sFxo;     // stored
        // LineType 0 marks FXS, 1 FXO and 2 the third type. An empty vector checks no element.
        std::vector<int> lineTypes; // LineType from element 0
    } cases[] = {
        {40, 5, 5, 32, 32, 0, std::vector<int>(32, 0)},  // FXS alone fill the device
        {20, 20, 5, 32, 20, 12, {0, 0, 0}},               // FXO cut, no third type
        {20, 10, 5, 32, 20, 10, {}},                      // third type cut to 2 ports
        {-3, 2, 1, 3, 0, 2, {1, 1, 2}},                   // negative counts are 0
        {0, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fxs << "/" << c.fxo << "/" << c.third);
        // Each case gets a new store, so values written by the previous case cannot satisfy this
        // one.
        OpenStore();
        Profile_SetPortLayout(&store, c.fxs, c.fxo, c.third);
        EXPECT_EQ(Raw(KEY_ExtensionCount, 0), c.total);
        EXPECT_EQ(Raw(KEY_FxsLineCount, 0), c.sFxs);
        EXPECT_EQ(Raw(KEY_FxoLineCount, 0), c.sFxo);
        for (size_t i = 0; i < c.lineTypes.size(); i++)
            EXPECT_EQ(Raw(KEY_LineType, (int)i), c.lineTypes[i]) << i;
        // The -1 starts show an output that the call left unwritten.
        int fxs = -1, fxo = -1, third = -1;
        EXPECT_EQ(Profile_GetPortLayout(&store, &fxs, &fxo, &third), c.total);
        EXPECT_EQ(fxs, c.sFxs);
        EXPECT_EQ(fxo, c.sFxo);
        // The third count is expected to equal the total minus the FXS and FXO counts.
        EXPECT_EQ(third, c.total - c.sFxs - c.sFxo);
    }
    OpenStore();
    Profile_SetPortLayout(&store, 20, 10, 5);
    // With 20/10/5, ports 20 to 29 are FXO and ports 30 and 31 carry the third type.
    EXPECT_EQ(Raw(KEY_LineType, 29), 1);
    EXPECT_EQ(Raw(KEY_LineType, 30), 2);
    EXPECT_EQ(Raw(KEY_LineType, 31), 2);
    // Elements behind the last port keep their value.
    IniFile_SetInt(&store, KEY_LineType, 5, 7);
    // A 1/1/1 layout rewrites LineType elements 0 to 2 only, so the 7 placed in element 5
    // survives.
    Profile_SetPortLayout(&store, 1, 1, 1);
    EXPECT_EQ(Raw(KEY_LineType, 5), 7);
    EXPECT_EQ(Profile_GetExtensionCount(&store), 3);
    EXPECT_EQ(Profile_GetFxsCount(&store), 1);
    EXPECT_EQ(Profile_GetFxoCount(&store), 1);
    EXPECT_EQ(Profile_GetLineType(&store, 2), 2);
}

TEST_F(ProfileTest, IntegerReadsFallBackToTheDefault)
{
    IniFile_SetInt(&store, KEY_ExtensionCount, 0, 40);
    // Profile_GetInt falls back to the table default when the stored value is out of range. Here
    // 40 lies outside 0..32, so the default 4 comes back.
    EXPECT_EQ(Profile_GetInt(&store, KEY_ExtensionCount, 0), 4);  // outside 0..32
    IniFile_SetInt(&store, KEY_ExtensionCount, 0, 0);
    EXPECT_EQ(Profile_GetInt(&store, KEY_ExtensionCount, 0), 0);
    EXPECT_EQ(Profile_GetInt(&store, KEY_Codec, 0), 0);             // no range: as stored
    EXPECT_EQ(Profile_GetInt(&store, KEY_SysLogServerPort, 0), 514); // 0 lies outside its range
    EXPECT_EQ(Profile_GetInt(&store, KEY_Ip, 0), 0);                 // a STR key: its (zero) default
    // KeyValue_Init turns 699 into key -1, and a read of it gives 0.
    EXPECT_EQ(Profile_GetInt(&store, 699, 0), 0);
    // BOOL reads are neither range-tested nor normalised.
    IniFile_SetInt(&store, KEY_UsesDhcp, 0, 5);
    EXPECT_EQ(Profile_GetBool(&store, KEY_UsesDhcp, 0), 5);
    // An IniFile that was never opened answers every read with the table default.
    IniFile closed{};
    EXPECT_EQ(Profile_GetInt(&closed, KEY_ListenPort, 0), 5060);
    EXPECT_EQ(Profile_GetBool(&closed, KEY_UsesDhcp, 0), 1);
}

TEST_F(ProfileTest, TextReads)
{
    char out[16];
    IniFile closed{};
    Profile_GetString(&closed, KEY_Mask, 0, out);
    EXPECT_STREQ(out, "255.255.255.0");
    EXPECT_FALSE(Profile_GetStringRaw(&closed, KEY_Mask, 0, out));
    // Only a closed store falls back to the default text. An open store returns what it holds,
    // even when that is empty.
    Profile_GetString(&store, KEY_Mask, 0, out);  // a new store holds the empty text
    EXPECT_STREQ(out, "");
    Profile_SetString(&store, KEY_Mask, 0, "255.255.0.0");
    EXPECT_TRUE(Profile_GetStringRaw(&store, KEY_Mask, 0, out));
    Profile_GetString(&store, KEY_Mask, 0, out);
    EXPECT_STREQ(out, "255.255.0.0");
    // Reading an INT key, or key -1, as text gives the empty text and no number.
    Profile_GetString(&store, KEY_ListenPort, 0, out);  // an INT key: the empty default text
    EXPECT_STREQ(out, "");
    Profile_GetString(&store, -1, 0, out);
    EXPECT_STREQ(out, "");
}

// A table whose text key is 4 bytes wide, its default longer than that.
struct NarrowTable {
    KeyInfoRow rows[2];
    NarrowTable()
    {
        memset(rows, 0, sizeof(rows));
        // In this row the 4 is the element size that text reads are cut to.
        rows[0] = KeyInfoRow{1, "Name", 0, 0, KEYTYPE_STR, 4, -1, 0, "abcdefgh", 0, 0, 0, 0, -1, 0, 0, 0, 0};
        rows[1] = KeyInfoRow{1, "Number", 1, 0, KEYTYPE_INT, 0, -1, 0, "", 9, 1, 0, 10, -1, 0, 0, 0, 0};
    }
};

TEST_F(ProfileTest, TextReadsKeepToTheTablesElementSize)
{
    NarrowTable t;
    // The table installed here is the one OpenStore follows below. TearDown restores the built-in
    // one.
    ASSERT_TRUE(KeyTable_Set(t.rows, 2));
    char* out = (char*)malloc(5);  // exactly the table's element size + 1
    IniFile closed{};
    Profile_GetString(&closed, 0, 0, out);
    EXPECT_STREQ(out, "abcd");  // the default cut to the element size

    // The store's element is wider than the table's: only 4 bytes reach the caller.
    OpenStore(0, 10);
    ASSERT_TRUE(IniFile_SetStr(&store, 0, 0, "0123456789"));
    Profile_GetString(&store, 0, 0, out);
    EXPECT_STREQ(out, "0123");
    // Narrower: zero-padded.
    OpenStore(0, 2);
    ASSERT_TRUE(IniFile_SetStr(&store, 0, 0, "xy"));
    // Filling the buffer with '#' makes the padding visible. All five bytes are compared: "xy"
    // followed by three zero bytes, up to the table's size plus one.
    memset(out, '#', 5);
    Profile_GetString(&store, 0, 0, out);
    EXPECT_EQ(std::string(out, 5), std::string("xy\0\0\0", 5));
    free(out);

    KeyValue kv;
    // The capacity is the table's element size plus one, 4 + 1 = 5. Load then returns the length
    // of "xy".
    KeyValue_Init(&kv, 0, 0);
    EXPECT_EQ(kv.capacity, 5);
    EXPECT_EQ(KeyValue_Load(&store, &kv), 2);
    KeyValue_FreeText(&kv);
}

TEST_F(ProfileTest, FormatValueByTheStoresType)
{
    char out[32];
    Profile_SetInt(&store, KEY_ListenPort, 0, 5061);
    EXPECT_STREQ(Profile_FormatValue(&store, KEY_ListenPort, 0, out), "5061");
    Profile_SetBool(&store, KEY_UsesDhcp, 0, 1);
    EXPECT_STREQ(Profile_FormatValue(&store, KEY_UsesDhcp, 0, out), "True");
    Profile_SetBool(&store, KEY_UsesDhcp, 0, 0);
    EXPECT_STREQ(Profile_FormatValue(&store, KEY_UsesDhcp, 0, out), "False");
    Profile_SetString(&store, KEY_Ip, 0, "10.0.0.1");
    EXPECT_STREQ(Profile_FormatValue(&store, KEY_Ip, 0, out), "10.0.0.1");
}

TEST_F(ProfileTest, ResetKeyWritesTableDefaults)
{
    // The 32 elements are zeroed first, so the default 6 stands apart from the untouched elements.
    for (int i = 0; i < 32; i++)
        Profile_SetInt(&store, KEY_OutputVolume, i, 0);
    // A single index resets that element only. An index of -1 resets every element of the key.
    Profile_ResetKey(&store, KEY_OutputVolume, 3);
    EXPECT_EQ(Raw(KEY_OutputVolume, 3), 6);
    EXPECT_EQ(Raw(KEY_OutputVolume, 4), 0);
    Profile_ResetKey(&store, KEY_OutputVolume, -1);
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(Raw(KEY_OutputVolume, i), 6);
    Profile_ResetKey(&store, KEY_UsesDhcp, -1);
    EXPECT_EQ(Raw(KEY_UsesDhcp, 0), 1);
    Profile_ResetKey(&store, KEY_Gateway, 0);
    char out[16];
    Profile_GetString(&store, KEY_Gateway, 0, out);
    EXPECT_STREQ(out, "192.168.1.254");
}

TEST_F(ProfileTest, CallProgressToneRows)
{
    const struct {
        int group, tone, index;
    } cases[] = {{2, 3, 11}, {2, 7, 8}, {9, 3, 3}, {9, 9, 0}, {0, 0, 0}, {-1, 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Profile_CptIndex(c.group, c.tone), c.index) << c.group << "/" << c.tone;

    // Out-of-bounds values are clamped, not refused, so the call still returns true. 5000 becomes
    // 2000, -5 becomes 0, 10 becomes 50 and 20000 becomes 10000.
    EXPECT_TRUE(Profile_SetTrunkCpt(&store, 1, 2, 5000, -5, 10, 20000, 30, 40));
    int i = Profile_CptIndex(1, 2);
    EXPECT_EQ(Raw(KEY_TrunkCptLowFrequency, i), 2000);  // clamped to the maximum
    EXPECT_EQ(Raw(KEY_TrunkCptHighFrequency, i), 0);
    EXPECT_EQ(Raw(KEY_TrunkCptTOn1, i), 50);            // clamped to the minimum
    EXPECT_EQ(Raw(KEY_TrunkCptTOff1, i), 10000);
    uint16_t v[6];
    // The six values come back in the order they were set.
    Profile_GetTrunkCpt(&store, 1, 2, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const uint16_t expected[6] = {2000, 0, 50, 10000, 30, 40};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(v[k], expected[k]) << k;

    // The UDT low frequency is clamped to its bounds although its default lies outside them.
    EXPECT_TRUE(Profile_SetTrunkUdt(&store, 3, 100, 2500));
    uint16_t low = 0, high = 0;
    Profile_GetTrunkUdt(&store, 3, &low, &high);
    EXPECT_EQ(low, 300);
    EXPECT_EQ(high, 2000);
}

TEST_F(ProfileTest, DdnsRow)
{
    // The 7 given as autoDetect reads back as 1.
    EXPECT_TRUE(Profile_SetDdns(&store, 2, "members.example.org", "example.org", "user", 7, "secret"));
    char server[60], domain[40], id[30], password[20];
    int32_t autoDetect = -1;
    Profile_GetDdns(&store, 2, server, domain, id, &autoDetect, password);
    // Only the written length of each field is compared.
    EXPECT_EQ(std::string(server, 19), "members.example.org");
    EXPECT_EQ(std::string(domain, 11), "example.org");
    EXPECT_EQ(std::string(id, 4), "user");
    EXPECT_EQ(autoDetect, 1);
    EXPECT_EQ(std::string(password, 6), "secret");
    IniFile closed{};
    // A store that was never opened refuses the write.
    EXPECT_FALSE(Profile_SetDdns(&closed, 0, "a", "b", "c", 0, "d"));
}

TEST_F(ProfileTest, WritesCheckTypeAndIndexOnly)
{
    EXPECT_TRUE(Profile_SetInt(&store, KEY_ExtensionCount, 0, 99));  // no range test on writes
    EXPECT_EQ(Raw(KEY_ExtensionCount, 0), 99);
    // Writes check the key's type. An INT write to a STR key fails, as does a text write to an INT
    // key.
    EXPECT_FALSE(Profile_SetInt(&store, KEY_Ip, 0, 1));
    EXPECT_FALSE(Profile_SetString(&store, KEY_ListenPort, 0, "1"));
    // Index 40 lies outside the key's elements. The call writes nothing, yet returns true.
    EXPECT_TRUE(Profile_SetStringAlt(&store, KEY_HotLineCode, 40, "x"));  // outside the key: nothing, true
    IniFile closed{};
    EXPECT_FALSE(Profile_SetBool(&closed, KEY_UsesDhcp, 0, 1));
    Profile_StampInitTime(&store);
    // The five-second margin allows for the clock moving between the stamp and the comparison.
    EXPECT_NEAR(Raw(KEY_InitTime, 0), (double)IniFile_Now(), 5.0);
}

TEST_F(ProfileTest, KeyValueRecords)
{
    KeyValue kv;
    KeyValue_Init(&kv, KEY_Extension, 40);
    EXPECT_EQ(kv.key, KEY_Extension);
    // Init clamps an index outside the key's elements to 0. Its capacity, 21, is the 20-byte
    // element plus one.
    EXPECT_EQ(kv.index, 0);  // outside the key's 32 elements
    EXPECT_EQ(kv.isText, 1);
    EXPECT_EQ(kv.capacity, 21);
    Profile_SetString(&store, KEY_Extension, 5, "701");
    KeyValue_Rebind(&kv, KEY_Extension, 5);
    EXPECT_EQ(kv.index, 5);
    EXPECT_EQ(KeyValue_Load(&store, &kv), 3);
    EXPECT_STREQ(kv.text, "701");
    // The text is cut to capacity minus one, so 25 nines become 20.
    EXPECT_STREQ(KeyValue_SetText(&kv, "9999999999999999999999999"), "99999999999999999999");
    EXPECT_TRUE(KeyValue_Store(&store, &kv));
    // Converting the 20 nines to a number saturates at the 32-bit maximum.
    EXPECT_EQ(KeyValue_SwapRepresentation(&kv), 2147483647);  // clamped to 32 bits

    // Binding to a key of another type drops the text and switches to the number.
    KeyValue_Rebind(&kv, KEY_ListenPort, 0);  // another key: the text goes
    EXPECT_EQ(kv.text, nullptr);
    EXPECT_EQ(kv.isText, 0);
    EXPECT_EQ(KeyValue_Load(&store, &kv), 5060);  // the store holds 0, outside the port range
    kv.value = 8080;
    EXPECT_TRUE(KeyValue_Store(&store, &kv));
    EXPECT_EQ(Raw(KEY_ListenPort, 0), 8080);
    // For an INT key the swap builds the text "8080" and returns its length, 4.
    EXPECT_EQ(KeyValue_SwapRepresentation(&kv), 4);
    EXPECT_STREQ(kv.text, "8080");
    // A null argument leaves the text as it is and returns it.
    EXPECT_EQ(KeyValue_SetText(&kv, nullptr), kv.text);
    KeyValue_FreeText(&kv);

    // An unknown key binds as -1. Loads give 0, and stores and text setting fail.
    KeyValue_Init(&kv, 699, 0);
    EXPECT_EQ(kv.key, -1);
    EXPECT_EQ(kv.text, nullptr);
    EXPECT_EQ(KeyValue_Load(&store, &kv), 0);
    EXPECT_FALSE(KeyValue_Store(&store, &kv));
    EXPECT_EQ(KeyValue_SetText(&kv, "x"), nullptr);

    KeyValue* heap = KeyValue_NewLoad(KEY_Mask, 0, &store);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->value, 0);  // a new store holds the empty text
    KeyValue_Delete(heap);
    // Deleting a null record is allowed.
    KeyValue_Delete(nullptr);
    IniFile_SetInt(&store, KEY_ExtensionCount, 0, 33);  // outside 0..32: the default
    // InitLoad binds and loads in one call, and gets the default 4 back for the out-of-range 33.
    EXPECT_EQ(KeyValue_InitLoad(&store, KEY_ExtensionCount, 0, &kv), 4);
}

TEST_F(ProfileTest, WanAddressOfTheNamedInterface)
{
    const PfIpAddrRow rows[2] = {{{127, 0, 0, 1}, {255, 0, 0, 0}, 1}, {{192, 168, 0, 5}, {255, 255, 255, 0}, 2}};
    // The fake address table stands in for the system's interface list. Name "eth0" resolves to
    // the second row's address and the call returns 1, while "eth1" gives 0 and empty text.
    Pf_NetifSetFakeIpAddrTable(rows, 2);
    char out[PROFILE_IFADDR_SIZE];
    Profile_SetString(&store, KEY_WanIfName, 0, "eth0");
    EXPECT_EQ(Profile_GetWanIfAddr(&store, out), 1u);
    EXPECT_STREQ(out, "192.168.0.5");
    Profile_SetString(&store, KEY_WanIfName, 0, "eth1");
    EXPECT_EQ(Profile_GetWanIfAddr(&store, out), 0u);
    EXPECT_STREQ(out, "");
    // Restores the system lookup, so later tests do not see the fake rows.
    Pf_NetifUseSystem();
}

}  // namespace
