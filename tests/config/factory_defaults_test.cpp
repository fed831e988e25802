// Factory defaults, store creation, the key-definition list and its file, DDNS provider table.
#include "config/factory_defaults.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "platform/pf_netif.h"
#include "support/scratch_dir.h"

namespace {

// Every test runs two levels below a fresh scratch top, so "../../key_def.txt" is the top's file.
class FactoryDefaultsTest : public ScratchDirTest {
protected:
    // Tests run two directories below the scratch top, so key_def.txt at the top is reached as
    // "../../key_def.txt".
    int ScratchDepth() const override { return 2; }

    void SetUp() override
    {
        ScratchDirTest::SetUp();
        // One fake adapter with MAC 02:00:5e:01:02:03. Its last three bytes feed the factory phone
        // number.
        PinAdapter(0x01, 0x02, 0x03);
        ASSERT_TRUE(KeyTable_UseBuiltin());
    }

    void TearDown() override
    {
        // The store is closed only if Create got as far as setting m_open.
        if (m_open)
            Profile_Close(&m_store);
        KeyDef_FreeList();
        // These counts are globals that Profile_Create reads. They are reset so a test that set
        // them does not change the next one's layout.
        g_createFxsCount = g_createFxoCount = g_createOtherCount = 0;
        Pf_NetifUseSystem();
        ScratchDirTest::TearDown();
    }

    // Replaces the platform adapter list with a single eth0 adapter whose MAC ends in the three
    // given bytes.
    static void PinAdapter(uint8_t b3, uint8_t b4, uint8_t b5)
    {
        PfAdapterInfo adapter = {};
        strcpy(adapter.name, "eth0");
        adapter.ifIndex = 2;
        adapter.addressLength = 6;
        const uint8_t mac[6] = {0x02, 0x00, 0x5e, b3, b4, b5};
        memcpy(adapter.address, mac, 6);
        Pf_NetifSetFakeAdapters(&adapter, 1);
    }

    void Create()
    {
        // The file is created in the current directory, two levels below the scratch top.
        ASSERT_TRUE(Profile_Create(&m_store, "temp._ini_"));
        m_open = true;
    }

    // The file at the scratch top. If ok is given, it reports whether the read succeeded.
    std::string KeyDefFile(bool* ok = nullptr) { return ReadWholeFile(scratch->top() + "/key_def.txt", ok); }

    int Int(int key, int index) { return Profile_GetInt(&m_store, key, index); }

    // The stored integer itself, without the key table's default or range.
    int Raw(int key, int index)
    {
        // Starts from -12345, so a read that fails and writes nothing stands out next to the
        // failed EXPECT.
        int32_t value = -12345;
        EXPECT_TRUE(IniFile_GetInt(&m_store, key, index, &value));
        return value;
    }

    std::string Text(int key, int index)
    {
        // One byte more than the element size, for the terminator.
        std::vector<char> buf((size_t)g_keyTable[key].elemSize + 1);
        Profile_GetString(&m_store, key, index, buf.data());
        return buf.data();
    }

    IniFile m_store = {};
    bool m_open = false;
};

TEST_F(FactoryDefaultsTest, NewStoreHoldsTheFactoryValues)
{
    time_t before = time(nullptr);
    Create();
    EXPECT_EQ(m_store.lastError, 0);

    // Extensions 701 to 732, and hunt values 1 to 32 for the same 32 elements.
    for (int i = 0; i < 32; i++) {
        char extension[16];
        snprintf(extension, sizeof extension, "7%02d", i + 1);
        EXPECT_EQ(Text(KEY_Extension, i), extension) << i;
        EXPECT_EQ(Int(KEY_Hunt, i), i + 1) << i;
    }
    EXPECT_EQ(Int(KEY_SipProxyEnable, 0), 1);
    EXPECT_EQ(Int(KEY_SipProxyEnable, 1), 0);
    // 10000000 plus the MAC's last three bytes, 0x010203 = 66051, gives 10066051.
    EXPECT_EQ(Text(KEY_PhoneNumber, 0), std::to_string(10000000 + 0x010203));

    // Port layout: no ports were asked for, so the counts stay 0 and ExtensionCount takes its default.
    EXPECT_EQ(Int(KEY_ExtensionCount, 0), 4);
    EXPECT_EQ(Raw(KEY_FxsLineCount, 0), 0);
    EXPECT_EQ(Raw(KEY_FxoLineCount, 0), 0);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Int(KEY_FxsFlashTime, i), 3) << i;

    EXPECT_EQ(Int(KEY_CodecGroup, 0), 2);
    EXPECT_EQ(Int(KEY_Codec, 0), 1);
    const int frames[5] = {2, 1, 2, 2, 2};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Int(KEY_FrameCount, i), frames[i]) << i;

    const int cptEnabled[4] = {1, 1, 1, 0};
    for (int g = 0; g < 4; g++)
        EXPECT_EQ(Profile_GetBool(&m_store, KEY_CptGroupEnabled, g), cptEnabled[g]) << g;
    // Group 1 ring-back: a two-cadence tone.
    const int index = Profile_CptIndex(1, 3);
    EXPECT_EQ(Int(KEY_TrunkCptLowFrequency, index), 400);
    EXPECT_EQ(Raw(KEY_TrunkCptHighFrequency, index), 0);
    EXPECT_EQ(Int(KEY_TrunkCptTOn1, index), 500);
    EXPECT_EQ(Int(KEY_TrunkCptTOff1, index), 100);
    EXPECT_EQ(Int(KEY_TrunkCptTOn2, index), 500);
    EXPECT_EQ(Int(KEY_TrunkCptTOff2, index), 2000);

    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Text(KEY_IpsecLocalGroup, i), "192.168.8.0") << i;

    const int vlanIType[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Int(KEY_VlanIType, i), vlanIType[i]) << i;
    EXPECT_EQ(Int(KEY_VlanId, 0), 1);
    EXPECT_EQ(Int(KEY_VlanId, 1), 2);
    EXPECT_EQ(Int(KEY_VlanPriority, 0), 0);
    EXPECT_EQ(Int(KEY_VlanPriority, 1), 5);

    // Flood rates: codec 1 with 2 frames is 17 packets per second, times 4 ports.
    for (int t = 0; t < 4; t++) {
        EXPECT_EQ(Int(KEY_WholeSystemFlood, t), t == 2 ? 0 : 1) << t;
        EXPECT_EQ(Int(KEY_WholeSystemFloodPs, t), t == 2 ? 68 : 50) << t;
        EXPECT_EQ(Int(KEY_PerSourceIpFlood, t), t == 2 ? 0 : 1) << t;
        EXPECT_EQ(Int(KEY_PerSourceIpFloodPs, t), t == 2 ? 68 : 30) << t;
    }
    EXPECT_EQ(Int(KEY_UsesDosCapability, 8), 1);
    EXPECT_EQ(Int(KEY_UsesDosCapability, 6), 0);

    EXPECT_EQ(Text(KEY_TimeServer, 0), g_defaultTimeServers[0]);
    EXPECT_EQ(Text(KEY_TimeServer, 2), g_defaultTimeServers[2]);
    EXPECT_EQ(Text(KEY_UploadProfile, 0), "AAABBBCCCDDD.template");
    EXPECT_EQ(Text(KEY_SpeedDialCode, 0), "70?");
    EXPECT_EQ(Text(KEY_SpeedDialAlias, 0), "70?#");
    EXPECT_EQ(Text(KEY_DdnsServer, 1), g_ddnsProviders[1].host);
    EXPECT_EQ(Text(KEY_DdnsDomain, 4), g_ddnsProviders[4].domain);
    EXPECT_EQ(Text(KEY_SpName, 2), "ICU II");
    EXPECT_EQ(Text(KEY_SpIncomingPortRange, 0), "2300-2400,28800-29000");
    EXPECT_EQ(Int(KEY_SpTriggerEndPort, 3), 12053);

    // Dialing plan: 49 rows, element 49 keeps its reset value, 50..59 use interface 2.
    EXPECT_EQ(Text(KEY_DialingPlanPrefix, 0), "12");
    EXPECT_EQ(Int(KEY_DialingPlanLength, 0), 4);
    EXPECT_EQ(Text(KEY_DialingPlanPrefix, 48), "#8");
    EXPECT_EQ(Int(KEY_DialingPlanInterface, 48), 0);
    EXPECT_EQ(Int(KEY_DialingPlanEnable, 48), 1);
    EXPECT_EQ(Int(KEY_DialingPlanEnable, 49), 0);
    EXPECT_EQ(Int(KEY_DialingPlanInterface, 49), 0);
    EXPECT_EQ(Int(KEY_DialingPlanInterface, 50), 2);
    EXPECT_EQ(Int(KEY_DialingPlanInterface, 59), 2);

    // Categories that are never reset keep the zeros of the empty store.
    EXPECT_EQ(Raw(KEY_SysLogServerPort, 0), 0);
    EXPECT_EQ(Raw(KEY_PingTestPacketSize, 0), 0);
    EXPECT_EQ(Text(KEY_Extension2Net, 0), "");

    // InitTime must fall between the clock read before Create and the one after it. The seed lies
    // in 0..99.
    int32_t created = Int(KEY_InitTime, 0);
    EXPECT_GE(created, (int32_t)before);
    EXPECT_LE(created, (int32_t)time(nullptr));
    int seed = Int(KEY_PasswordSeed, 0);
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 100);
}

TEST_F(FactoryDefaultsTest, PortsInTheStoreDecideHotLinesAndFlashTimes)
{
    g_createFxsCount = 2;
    g_createFxoCount = 2;
    Create();
    const char* codes[4] = {"", "", "701", "702"};
    const int enabled[4] = {0, 0, 1, 1};
    const int flash[4] = {3, 3, 2, 2};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Text(KEY_HotLineCode, i), codes[i]) << i;
        EXPECT_EQ(Int(KEY_HotLineEnabled, i), enabled[i]) << i;
        EXPECT_EQ(Int(KEY_FxsFlashTime, i), flash[i]) << i;
    }
    EXPECT_EQ(Int(KEY_FxsLineCount, 0), 2);
    EXPECT_EQ(Int(KEY_FxoLineCount, 0), 2);
}

TEST_F(FactoryDefaultsTest, PhoneNumberNeedsAnAdapter)
{
    // No adapters at all. The phone number stays empty, and no key-def line is recorded for key 9,
    // element 0.
    Pf_NetifSetFakeAdapters(nullptr, 0);
    Create();
    EXPECT_EQ(Text(KEY_PhoneNumber, 0), "");
    std::string file = KeyDefFile();
    EXPECT_EQ(file.find("\n9:0:"), std::string::npos);
}

TEST_F(FactoryDefaultsTest, FloodRateFollowsCodecFramesAndPorts)
{
    Create();
    // rate = ceil(1000 / (ms per frame × frames)) × FXS ports, with frames below 1 taken as 1. For
    // example, codec 1 with 2 frames is 1000 / 60 = 16.7, rounded up to 17.
    struct Case { int codec; int frames; int fxs; int rate; } cases[] = {
        {0, 2, 1, 50},   // 10 ms frames: 1000 / 20
        {1, 2, 1, 17},   // 30 ms frames: 1000 / 60 rounded up
        {1, 0, 1, 34},   // a frame count below 1 counts as 1
        {0, 3, 2, 68},   // 1000 / 30 rounded up, two ports
        {1, 2, 0, 0},    // no ports
    };
    // The switches are set by hand because the setter is called here outside Profile_Create, and
    // the results are read back from the store.
    g_defaultsToStore = true;
    g_defaultsToKeyDefs = false;
    for (const Case& c : cases) {
        Profile_SetInt(&m_store, KEY_Codec, 0, c.codec);
        Profile_SetInt(&m_store, KEY_FrameCount, 0, c.frames);
        // Only the first count changes between cases, and the rate scales with it.
        Profile_SetPortLayout(&m_store, c.fxs, 0, 0);
        Defaults_SetDosPrevention(&m_store);
        EXPECT_EQ(Int(KEY_WholeSystemFloodPs, 2), c.rate) << c.codec << "/" << c.frames << "/" << c.fxs;
        EXPECT_EQ(Int(KEY_PerSourceIpFloodPs, 2), c.rate);
    }
}

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text)
{
    // Splits on '\n' only, so a '\r' stays in its line. An empty text yields no lines, and a last
    // line without '\n' is still returned after the failed expectation.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        EXPECT_NE(end, std::string::npos) << "last line without its end";
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Each line is key id, first index, element count, value and extra, separated by colons. The value
// is the text for text keys and the number otherwise.
TEST_F(FactoryDefaultsTest, KeyDefinitionFileListsTheRecordedValuesInOrder)
{
    Create();
    bool ok = false;
    std::string file = KeyDefFile(&ok);
    ASSERT_TRUE(ok);
    // The first recordings: time servers, upload profile, speed dials.
    std::string head = std::string("93:0:1:") + g_defaultTimeServers[0] + ":0\n" + "93:1:1:" +
                       g_defaultTimeServers[1] + ":0\n" + "93:2:1:" + g_defaultTimeServers[2] + ":0\n" +
                       "552:0:1:AAABBBCCCDDD.template:0\n"
                       "34:0:1:70?:0\n"
                       "35:0:1:70?#:0\n"
                       "34:1:1::0\n"
                       "34:2:1::0\n";
    EXPECT_EQ(file.substr(0, head.size()), head);

    std::vector<std::string> lines = Lines(file);
    // Returns the position of the first line equal to the argument, or -1 if none matches.
    auto indexOf = [&](const std::string& line) {
        for (size_t i = 0; i < lines.size(); i++) {
            if (lines[i] == line)
                return (int)i;
        }
        return -1;
    };
    const char* expected[] = {
        "34:98:1::0",                 // speed dials up to element 98 ...
        "35:98:1::0",
        "11:0:1:1:0",                 // hunt groups
        "11:31:1:32:0",
        "56:0:1:1:0",                 // codec and frames, not the codec group
        "57:1:1:1:0",
        "33:0:1:0:0",                 // IpType "0": DHCP is on by default
        "412:2:1:68:0",               // flood rates, then DoS capabilities and the whole key's default
        "407:9:1:1:0",
        "407:0:12:0:0",
        "10:31:1:732:0",
        "9:0:1:10066051:0",
        "453:48:1:1:0",
        "434:48:1:#8:0",
        "475:7:1:192.168.8.0:0",
        "614:3:1:1:1",                // VlanIType entries carry extra 1
        "615:2:1:3:0",                // element 2 is recorded though the key has two
        "616:2:1:7:0",
        "503:7:1::0",                 // special applications 4..7 recorded empty
        "508:7:1:0:0",
        "148:0:1::2",                 // DDNS passwords: extra 2, provider 3 extra 0
        "145:1:1:members.dyndns.org:0",
        "148:3:1::0",
        "152:4:1:0:0",
    };
    int previous = -1;
    // Each found line must come after the previous found one. A missing line fails with -1, and
    // previous stays put so the lines after it are still checked in order.
    for (const char* line : expected) {
        int at = indexOf(line);
        EXPECT_GT(at, previous) << line;
        if (at >= 0)
            previous = at;
    }
    // Speed dials are recorded only up to element 98.
    EXPECT_EQ(indexOf("34:99:1::0"), -1);
    EXPECT_EQ(indexOf("35:99:1::0"), -1);
    EXPECT_EQ(file.find("\n458:50:"), std::string::npos);
    EXPECT_EQ(file.find("\n133:"), std::string::npos); // CodecGroup is stored only
    EXPECT_EQ(file.find("\n65:"), std::string::npos);  // call-progress tones are stored only

    // The run freed its list.
    EXPECT_FALSE(g_keyDefEnabled);
    EXPECT_EQ(PtrArray_Count(&g_keyDefList), 0);
}

TEST_F(FactoryDefaultsTest, ChangedTableDefaultIsRecordedFirstAndWins)
{
    const int32_t old = g_keyTable[KEY_Codec].defaultInt;
    // Setting a table default records its line at once, before Create records anything.
    ASSERT_TRUE(KeyTable_SetDefaultInt(KEY_Codec, 0));
    Create();
    // The old default is restored right after Create, before the file is read, so later tests see
    // the original table.
    g_keyTable[KEY_Codec].defaultInt = old;
    std::vector<std::string> lines = Lines(KeyDefFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "56:0:1:0:0");
    int codecLines = 0;
    for (const std::string& line : lines)
        codecLines += line.rfind("56:0:", 0) == 0;
    EXPECT_EQ(codecLines, 1);
    EXPECT_EQ(Int(KEY_Codec, 0), 1); // the store still gets the setter's value
}

TEST_F(FactoryDefaultsTest, RunThatRecordsNothingKeepsTheEarlierFile)
{
    // The file is overwritten after Create so the check below shows whether the reset wrote it.
    ASSERT_TRUE(WriteWholeFile(scratch->top() + "/key_def.txt", "old\n"));
    Create();
    std::string written = KeyDefFile();
    EXPECT_NE(written, "old\n");
    ASSERT_TRUE(WriteWholeFile(scratch->top() + "/key_def.txt", "old\n"));
    // Called with true and false, this reset records nothing. The earlier file survives, yet the
    // store still holds CodecGroup 2.
    Profile_ResetToDefaults(&m_store, true, false);
    EXPECT_EQ(KeyDefFile(), "old\n");
    EXPECT_EQ(Int(KEY_CodecGroup, 0), 2);
}

TEST_F(FactoryDefaultsTest, CreationFailures)
{
    IniFile store = {};
    // The parent directory does not exist, so creation fails with INI_CREATE_FAILED.
    EXPECT_FALSE(Profile_Create(&store, "missing-dir/temp._ini_"));
    EXPECT_EQ(store.lastError, INI_CREATE_FAILED);

    // An invalid key table is refused before anything is written.
    KeyInfoRow rows[1] = {};
    rows[0].count = 1;
    rows[0].name = "Broken";
    rows[0].id = 5; // must be 0
    rows[0].type = KEYTYPE_INT;
    EXPECT_FALSE(KeyTable_Set(rows, 1));
    IniFile other = {};
    // After the refused Set, Create fails with INI_KEY_TABLE_ERROR and writes neither the store
    // file nor key_def.txt. The builtin table must be put back before anything else.
    EXPECT_FALSE(Profile_Create(&other, "temp._ini_"));
    EXPECT_EQ(other.lastError, INI_KEY_TABLE_ERROR);
    ASSERT_TRUE(KeyTable_UseBuiltin());
    struct stat st;
    EXPECT_NE(stat("temp._ini_", &st), 0);
    bool exists = false;
    KeyDefFile(&exists);
    EXPECT_FALSE(exists);
}

TEST_F(FactoryDefaultsTest, KeyDefAddKeepsTheFirstRecording)
{
    // Until KeyDef_InitList, every add is refused.
    EXPECT_FALSE(KeyDef_Add(KEY_Codec, 0, 1, 5, nullptr, 0)); // recording disabled
    KeyDef_InitList();
    EXPECT_TRUE(KeyDef_Add(KEY_Codec, 0, 1, 5, nullptr, 0));
    // A second recording for the same key and index is refused, even with another value. Another
    // index of the same key is accepted.
    EXPECT_FALSE(KeyDef_Add(KEY_Codec, 0, 1, 6, nullptr, 0));
    EXPECT_TRUE(KeyDef_Add(KEY_Codec, 1, 1, 6, nullptr, 0));
    EXPECT_FALSE(KeyDef_Add(-1, 0, 1, 0, nullptr, 0));
    EXPECT_FALSE(KeyDef_Add(g_keyCount, 0, 1, 0, nullptr, 0));
    // IpType has 11-byte elements: a longer text is cut; a null text is empty.
    EXPECT_TRUE(KeyDef_Add(KEY_IpType, 0, 1, 0, "0123456789abcdef", 3));
    EXPECT_TRUE(KeyDef_Add(KEY_PppoeUser, 0, 1, 0, nullptr, 0));
    ASSERT_TRUE(KeyDef_SaveFile());
    // Entries are written in the order they were added.
    EXPECT_EQ(KeyDefFile(), "56:0:1:5:0\n"
                            "56:1:1:6:0\n"
                            "33:0:1:0123456789a:3\n"
                            "41:0:1::0\n");
}

TEST_F(FactoryDefaultsTest, TableDefaultSetters)
{
    const int32_t oldLength = g_keyTable[KEY_DialingPlanLength].defaultInt;
    const int32_t oldFlood = g_keyTable[KEY_WholeSystemFlood].defaultInt;
    // An out-of-range value is refused without enabling recording and without touching the table.
    EXPECT_FALSE(KeyTable_SetDefaultInt(KEY_DialingPlanLength, 26)); // range 0..25
    EXPECT_FALSE(g_keyDefEnabled);
    EXPECT_EQ(g_keyTable[KEY_DialingPlanLength].defaultInt, oldLength);
    // An accepted default starts recording by itself, and its line covers the whole key: first
    // index 0 and the key's element count.
    EXPECT_TRUE(KeyTable_SetDefaultInt(KEY_DialingPlanLength, 25));
    // Any nonzero value is stored as 1.
    EXPECT_TRUE(KeyTable_SetDefaultBool(KEY_WholeSystemFlood, 5));
    EXPECT_EQ(g_keyTable[KEY_WholeSystemFlood].defaultInt, 1);
    EXPECT_FALSE(KeyTable_SetDefaultBool(g_keyCount, 1));
    ASSERT_TRUE(KeyDef_SaveFile());
    EXPECT_EQ(KeyDefFile(), "435:0:60:25:0\n411:0:4:1:0\n");
    // The table is a global, so both defaults are restored by hand.
    g_keyTable[KEY_DialingPlanLength].defaultInt = oldLength;
    g_keyTable[KEY_WholeSystemFlood].defaultInt = oldFlood;
}

TEST_F(FactoryDefaultsTest, SaveFileNeedsEntriesAndKeepsTheOldFileOnFailure)
{
    ASSERT_TRUE(WriteWholeFile(scratch->top() + "/key_def.txt", "old\n"));
    KeyDef_InitList();
    // An empty list saves nothing, and the old file stays in place.
    EXPECT_FALSE(KeyDef_SaveFile());
    EXPECT_EQ(KeyDefFile(), "old\n");

    // The target is a directory: the write fails and leaves no partial file behind.
    ASSERT_EQ(remove((scratch->top() + "/key_def.txt").c_str()), 0);
    // A directory now sits at the target path, so the write cannot replace it.
    ASSERT_EQ(mkdir((scratch->top() + "/key_def.txt").c_str(), 0700), 0);
    ASSERT_TRUE(KeyDef_Add(KEY_Codec, 0, 1, 1, nullptr, 0));
    EXPECT_FALSE(KeyDef_SaveFile());
    struct stat st;
    ASSERT_EQ(stat((scratch->top() + "/key_def.txt").c_str(), &st), 0);
    // The failed save leaves the directory as it was.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FactoryDefaultsTest, LoadFileMergesIntoTheList)
{
    KeyDef_InitList();
    ASSERT_TRUE(KeyDef_Add(KEY_Codec, 0, 1, 1, nullptr, 7));
    ASSERT_TRUE(KeyDef_Add(KEY_Extension, 0, 1, 0, "701", 0));
    ASSERT_TRUE(KeyDef_Add(KEY_Extension, 5, 1, 0, "706", 0));
    // Entries already in the list are updated in place, and new indices of listed keys are
    // appended at the end. A trailing '\r' is stripped. Malformed lines, and lines outside the
    // table or a key, are ignored.
    ASSERT_TRUE(WriteWholeFile(scratch->top() + "/key_def.txt",
                               "56:0:3:2:0\n"            // same entry: value and count, extra kept (0)
                               "10:5:1:999:4\r\n"        // same key and index: text and extra
                               "10:3:1:704:0\n"          // other index of a listed key: appended
                               "57:0:1:9:0\n"            // key without entries: dropped
                               "10:32:1:x:0\n"           // index outside the key
                               "699:0:1:1:0\n"           // key outside the table
                               "10:4:1:a:b:0\n"          // six fields
                               "56:0:1:zz:0\n"           // not a number
                               "10:6:1:7\n"));           // four fields
    KeyDef_LoadFile();
    ASSERT_TRUE(KeyDef_SaveFile());
    // Key 56 keeps the list's extra, 7. Element 5 of key 10 takes the file's text and extra.
    // Element 3 is appended after the entries already listed.
    EXPECT_EQ(KeyDefFile(), "56:0:3:2:7\n"
                            "10:0:1:701:0\n"
                            "10:5:1:999:4\n"
                            "10:3:1:704:0\n");
}

TEST(DdnsProviders, TableQueries)
{
    // For every id the order and the visible index are equal. IdOfOrder maps each order back to
    // its id, and none of the five is hidden.
    struct Case { int id; int order; int visible; } cases[] = {
        {0, 4, 4}, {1, 0, 0}, {2, 2, 2}, {3, 1, 1}, {4, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DdnsProvider_Order(c.id), c.order) << c.id;
        EXPECT_EQ(DdnsProvider_VisibleIndex(c.id), c.visible) << c.id;
        EXPECT_EQ(DdnsProvider_IdOfOrder(c.order), c.id) << c.id;
        EXPECT_EQ(DdnsProvider_IsHidden(c.id), 0) << c.id;
    }
    EXPECT_STREQ(DdnsProvider_Name(3), "TZO DDNS Server");
    EXPECT_STREQ(DdnsProvider_Host(0), "");
    EXPECT_STREQ(DdnsProvider_Domain(0), "");
    // Ids outside 0..4 give empty strings, order -1, hidden 1 and visible index 0.
    for (int bad : {-1, 5}) {
        EXPECT_STREQ(DdnsProvider_Name(bad), "");
        EXPECT_STREQ(DdnsProvider_Host(bad), "");
        EXPECT_STREQ(DdnsProvider_Domain(bad), "");
        EXPECT_STREQ(DdnsProvider_Extra(bad), "");
        EXPECT_EQ(DdnsProvider_Order(bad), -1);
        EXPECT_EQ(DdnsProvider_IsHidden(bad), 1);
        EXPECT_EQ(DdnsProvider_VisibleIndex(bad), 0);
    }
    // An order with no provider maps to id 0.
    EXPECT_EQ(DdnsProvider_IdOfOrder(9), 0);
}

} // namespace
