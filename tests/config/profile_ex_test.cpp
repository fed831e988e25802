// Store converter and instance profiles, on files in a scratch directory three levels deep (store
// creation writes its key-definition file two levels up).
#include "config/factory_defaults.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/pack_document.h"
#include "config/profile_access.h"
#include "config/profile_ex.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class ConvertTest : public ScratchDirTest {
protected:
    int ScratchDepth() const override { return 3; }
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        ASSERT_TRUE(KeyTable_UseBuiltin());
        // The store member is not value-initialised, so Reset puts it in the closed state before
        // any test or TearDown touches it.
        IniFile_Reset(&store);
    }
    void TearDown() override
    {
        IniFile_Close(&store);
        // Removes the refusing create hook that one test installs, so later conversions can create
        // their files.
        Profile_SetConvertCreateCheck(nullptr);
        // Restores the built-in table in case a test stopped while WriteOldFile's changed table
        // was installed.
        KeyTable_UseBuiltin();
        ScratchDirTest::TearDown();
    }
    // Writes p.ini under a changed copy of the built-in table, with values set under that table.
    void WriteOldFile(const std::function<void(std::vector<KeyInfoRow>&)>& change,
                      const std::function<void(IniFile*)>& fill)
    {
        // The file is written under a changed copy of the built-in rows. oldRows is a member, so
        // those rows outlive this call.
        oldRows.assign(g_builtinKeyTable, g_builtinKeyTable + g_builtinKeyCount);
        change(oldRows);
        ASSERT_TRUE(KeyTable_Set(oldRows.data(), (int)oldRows.size()));
        IniFile old;
        ASSERT_TRUE(Profile_Create(&old, "p.ini"));
        fill(&old);
        IniFile_Close(&old);
        // The built-in table goes back, so the following Profile_Open compares the file against
        // the current table.
        ASSERT_TRUE(KeyTable_UseBuiltin());
    }
    // Lists the scratch directory without names starting with '.', which drops "." and "..". The
    // tests compare the result with one name or none, so readdir's order does not matter.
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        DIR* dir = opendir(".");
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        }
        closedir(dir);
        return names;
    }

    IniFile store;
    std::vector<KeyInfoRow> oldRows;
};

// Used as the conversion's create check; returning false makes the conversion fail.
bool RefuseCreate(const char*)
{
    return false;
}

}  // namespace

TEST_F(ConvertTest, CurrentFileOpensUnchanged)
{
    ASSERT_TRUE(Profile_Create(&store, "p.ini"));
    Profile_SetString(&store, KEY_Ip, 0, "10.9.9.9");
    IniFile_Close(&store);
    // The key-definition file that creation wrote is removed, so the later check shows that
    // opening a current file writes it again.
    remove("../../key_def.txt");
    std::string before = ReadWholeFile("p.ini");
    EXPECT_EQ(Profile_Open(&store, "p.ini", true), PROFILE_OPENED);
    char ip[16];
    Profile_GetString(&store, KEY_Ip, 0, ip);
    EXPECT_STREQ(ip, "10.9.9.9");
    IniFile_Close(&store);
    // Opening a file that matches the table leaves its bytes untouched.
    EXPECT_EQ(ReadWholeFile("p.ini"), before);
    bool keyDefs = false;
    ReadWholeFile("../../key_def.txt", &keyDefs);
    EXPECT_TRUE(keyDefs);
}

TEST_F(ConvertTest, OlderFileIsConvertedKeyByKey)
{
    // Under the old table, two keys have a single element, the listen port has no range and the
    // zone code is under another name. The phone number is also 30 bytes wide.
    WriteOldFile(
        [](std::vector<KeyInfoRow>& rows) {
            rows[KEY_OutputVolume].count = 1;
            rows[KEY_FrameCount].count = 1;
            rows[KEY_ListenPort].hasRange = 0;
            rows[KEY_ZoneCode].name = "OldZoneCode";  // only in the old file
            rows[KEY_PhoneNumber].elemSize = 30;
        },
        [](IniFile* old) {
            Profile_SetInt(old, KEY_OutputVolume, 0, 4);
            Profile_SetInt(old, KEY_FrameCount, 0, 3);
            Profile_SetInt(old, KEY_ListenPort, 0, 70000);
            Profile_SetString(old, KEY_ZoneCode, 0, "777");
            Profile_SetString(old, KEY_PhoneNumber, 0, "123456789012345678901234");
            Profile_SetString(old, KEY_Extension, 3, "12345678901234567890");  // fills its element
            Profile_SetString(old, KEY_Ip, 0, "10.1.2.3");
        });
    // Conversion prints one line to stdout, and it is compared exactly.
    testing::internal::CaptureStdout();
    int answer = Profile_Open(&store, "p.ini", true);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(answer, PROFILE_CONVERTED);
    EXPECT_EQ(out, "------------------------- ***INI Convert From(699) To(699)\n");
    EXPECT_TRUE(Profile_TableMatches(&store));

    for (int port = 0; port < 32; port++)
        EXPECT_EQ(Profile_GetInt(&store, KEY_OutputVolume, port), 6) << port;  // 4 + 2, in every port
    const int32_t frames[] = {2, 1, 2, 2, 2};  // factory values, not the old single one
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Profile_GetInt(&store, KEY_FrameCount, i), frames[i]);
    int32_t port = 0;
    IniFile_GetInt(&store, KEY_ListenPort, 0, &port);
    // The stored 70000 was allowed under the old table, which had no range. It lies outside the
    // current range, so conversion wrote the default.
    EXPECT_EQ(port, 5060);  // out of the new range: the default
    char text[32];
    Profile_GetString(&store, KEY_ZoneCode, 0, text);
    // The value was stored under the old name only, so the current key starts empty.
    EXPECT_STREQ(text, "");
    Profile_GetString(&store, KEY_PhoneNumber, 0, text);
    EXPECT_STREQ(text, "12345678901234567890");  // cut to the new element size
    Profile_GetString(&store, KEY_Extension, 3, text);
    EXPECT_STREQ(text, "12345678901234567890");
    Profile_GetString(&store, KEY_Ip, 0, text);
    EXPECT_STREQ(text, "10.1.2.3");
    IniFile_Close(&store);
    // Conversion leaves only the converted p.ini behind.
    EXPECT_EQ(Files(), std::vector<std::string>{"p.ini"});
}

TEST_F(ConvertTest, MismatchWithoutConversionIsRefused)
{
    WriteOldFile([](std::vector<KeyInfoRow>& rows) { rows[KEY_OutputVolume].count = 1; }, [](IniFile*) {});
    std::string before = ReadWholeFile("p.ini");
    // With conversion not allowed, a mismatched file fails with INI_KEYS_MISMATCH and stays as it
    // was.
    EXPECT_EQ(Profile_Open(&store, "p.ini", false), PROFILE_OPEN_FAILED);
    EXPECT_EQ(store.lastError, INI_KEYS_MISMATCH);
    EXPECT_FALSE(IniFile_IsOpen(&store));
    EXPECT_EQ(ReadWholeFile("p.ini"), before);
}

TEST_F(ConvertTest, FailedCreateKeepsTheOriginal)
{
    WriteOldFile([](std::vector<KeyInfoRow>& rows) { rows[KEY_OutputVolume].count = 1; },
                 [](IniFile* old) { Profile_SetInt(old, KEY_OutputVolume, 0, 4); });
    std::string before = ReadWholeFile("p.ini");
    Profile_SetConvertCreateCheck(RefuseCreate);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Profile_Open(&store, "p.ini", true), PROFILE_OPEN_FAILED);
    // The conversion output is captured only to keep it off the console.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.lastError, INI_CONVERSION_FAILED);
    EXPECT_FALSE(IniFile_IsOpen(&store));
    EXPECT_EQ(ReadWholeFile("p.ini"), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"p.ini"});  // no temporary file left

    PackDocument doc;
    PackDocument_Reset(&doc);
    // With the refusing hook still installed, loading the same file into a pack document fails too
    // and leaves valid at 0.
    EXPECT_FALSE(PackDocument_LoadIniPath(&doc, "p.ini"));
    EXPECT_EQ(doc.valid, 0);
    PackDocument_Free(&doc);
}

TEST_F(ConvertTest, LoadIniPathReadsTheStoreFile)
{
    ASSERT_TRUE(Profile_Create(&store, "p.ini"));
    IniFile_Close(&store);
    PackDocument doc;
    PackDocument_Reset(&doc);
    ASSERT_TRUE(PackDocument_LoadIniPath(&doc, "p.ini"));
    EXPECT_EQ(doc.holdsTemplate, 1);
    std::string bytes = ReadWholeFile("p.ini");
    ASSERT_EQ((size_t)doc.dataSize, bytes.size());
    // The document holds the store file byte for byte.
    EXPECT_EQ(memcmp(doc.data, bytes.data(), bytes.size()), 0);
    PackDocument_Free(&doc);
}

namespace {

// A small table of its own: a per-FXS INT with a range, a text, and a per-port BOOL.
std::vector<KeyInfoRow> SmallTable(int textSize)
{
    return {
        {KEYCOUNT_FXS_PORTS, "Gain", 0, 1, KEYTYPE_INT, 0, -1, 0, "", 3, 1, 0, 9, -1, 0, 0x1, 0, 0},
        {1, "Name", 1, 1, KEYTYPE_STR, textSize, -1, 0, "unit", 0, 0, 0, 0, -1, 0, 0, 0, 0},
        {KEYCOUNT_ALL_PORTS, "Busy", 2, 1, KEYTYPE_BOOL, 0, -1, 0, "", 1, 0, 0, 0, -1, 0, 0x7, 0, 0},
    };
}

}  // namespace

TEST_F(ConvertTest, ProfileExKeepsItsOwnTable)
{
    int32_t globalArea = g_keyValueAreaSize;
    std::vector<KeyInfoRow> rows = SmallTable(8);
    ProfileEx px;
    // Create rewrites the placeholder counts in the caller's rows: Gain gets the 2 FXS ports and
    // Busy all 3 ports. The value area, 2 * 4 + 8 + 3 * 4 = 28, is kept in px, and the global
    // g_keyValueAreaSize stays as it was.
    ASSERT_TRUE(ProfileEx_Create(&px, "ex.ini", rows.data(), 3, 2, 1, 0));
    EXPECT_EQ(rows[0].count, 2);  // placeholders resolved by the port counts
    EXPECT_EQ(rows[2].count, 3);
    EXPECT_EQ(px.valueAreaSize, 2 * 4 + 8 + 3 * 4);
    EXPECT_EQ(g_keyValueAreaSize, globalArea);
    EXPECT_TRUE(KeyTable_IsReady());

    EXPECT_EQ(ProfileEx_GetInt(&px, 0, 1), 3);
    EXPECT_TRUE(ProfileEx_SetInt(&px, 0, 1, 12));
    // The write of 12 is accepted, but a read gives the default 3 because 12 lies outside 0..9.
    EXPECT_EQ(ProfileEx_GetInt(&px, 0, 1), 3);  // outside 0..9: the default
    EXPECT_TRUE(ProfileEx_SetInt(&px, 0, 1, 7));
    // Key 3 is past the three rows, so both the write and the range test fail.
    EXPECT_FALSE(ProfileEx_SetInt(&px, 3, 0, 1));
    EXPECT_FALSE(ProfileEx_InRange(&px, 3, 1));
    char name[9];
    ProfileEx_GetString(&px, 1, 0, name);
    EXPECT_STREQ(name, "unit");

    KeyValueEx kv;
    KeyValueEx_Init(&kv, &px, 1, 0);
    KeyValueEx_SetText(&kv, "gateway7");
    EXPECT_TRUE(KeyValueEx_Store(&kv));
    KeyValueEx_Rebind(&kv, 0, 1);
    EXPECT_EQ(KeyValueEx_Load(&kv), 7);
    KeyValueEx_Rebind(&kv, 0, 5);
    // Unlike KeyValue_Init, Rebind on the same key keeps index 5, although Gain has two elements.
    EXPECT_EQ(kv.value.index, 5);  // the same key takes the index as given
    KeyValueEx_Rebind(&kv, 9, 0);
    EXPECT_EQ(kv.value.key, -1);
    EXPECT_FALSE(KeyValueEx_Store(&kv));
    KeyValueEx_FreeText(&kv);
    ProfileEx_Close(&px);

    std::vector<KeyInfoRow> same = SmallTable(8);
    // A fresh copy is passed, because Create replaced the placeholder counts in rows. Opening with
    // the same table succeeds without conversion.
    EXPECT_TRUE(ProfileEx_Open(&px, "ex.ini", same.data(), 3, 2, 1, 0));
    ProfileEx_Close(&px);

    // A wider text and a third FXS port: reported, refused without conversion, converted with it.
    std::vector<KeyInfoRow> wider = SmallTable(12);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ProfileEx_Open(&px, "ex.ini", wider.data(), 3, 3, 1, 0));
    // Without conversion, the open reports the first mismatched key and fails. Gain now has three
    // FXS elements, while its type and size match.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Key # 0 [Gain] not matched, Type [1, 1], Size [4, 4]\n");
    EXPECT_EQ(px.store.lastError, INI_KEYS_MISMATCH);
    wider = SmallTable(12);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ProfileEx_OpenConvert(&px, "ex.ini", wider.data(), 3, 3, 1, 0), PROFILE_CONVERTED);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ProfileEx_GetInt(&px, 0, 1), 7);
    // Element 2 is new with the third FXS port, so it holds Gain's default. The old element 1 kept
    // its 7.
    EXPECT_EQ(ProfileEx_GetInt(&px, 0, 2), 3);  // past the old count: the default
    char wide[13];
    ProfileEx_GetString(&px, 1, 0, wide);
    EXPECT_STREQ(wide, "gateway7");
    // Port 3 is new with the added FXS port, so Busy's element there holds its default, 1.
    EXPECT_EQ(ProfileEx_GetBool(&px, 2, 3), 1);
    ProfileEx_Close(&px);
    EXPECT_EQ(Files(), std::vector<std::string>{"ex.ini"});
}

TEST_F(ConvertTest, InvalidTableStaysInvalidAndLeavesTheCurrentTableAlone)
{
    std::vector<KeyInfoRow> rows = SmallTable(8);
    // A second row whose id is 5 makes the table invalid.
    rows[1].id = 5;
    ProfileEx px;
    ProfileEx_Init(&px, rows.data(), 3, 1, 0, 0);
    EXPECT_FALSE(ProfileEx_Validate(&px));
    // A second Validate fails as well: the table stays invalid, and the global table stays ready.
    EXPECT_FALSE(ProfileEx_Validate(&px));
    EXPECT_TRUE(KeyTable_IsReady());
    EXPECT_FALSE(ProfileEx_Create(&px, "bad.ini", rows.data(), 3, 1, 0, 0));
    EXPECT_EQ(px.store.lastError, INI_KEY_TABLE_ERROR);
    // The failed Create leaves no file behind.
    EXPECT_TRUE(Files().empty());
}
