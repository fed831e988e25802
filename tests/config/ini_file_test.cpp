// INI record file: exact layout bytes, open errors, element rules and raw I/O.
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "support/fixed_zone.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file into a byte vector. A read failure is recorded as a non-fatal expectation
// that names the path, so the byte comparison that follows still reports what it got.
Bytes ReadBytes(const std::string& path)
{
    bool ok = false;
    std::string s = ReadWholeFile(path, &ok);
    EXPECT_TRUE(ok) << path;
    return Bytes(s.begin(), s.end());
}

// Each test uses one store, ini, plus an optional byte image. TearDown closes the store before the
// scratch directory's own teardown runs, so the store is finished with its file first.
class IniFileTest : public ScratchDirTest {
protected:
    void TearDown() override
    {
        IniFile_Close(&ini);
        ScratchDirTest::TearDown();
    }

    // A store of two keys: INT "Alpha" (1 element) and STR "Beta" (2 elements of 5 bytes),
    // with a fixed creation time.
    void CreateSmall(const char* path)
    {
        // Arguments are path, signature, version 1.0 and two keys, matching bytes 2 and 3 and the
        // key count at byte 20 of kSmallStore.
        ASSERT_EQ(IniFile_Create(&ini, path, "Gateway", 1, 0, 2), INI_OK);
        ASSERT_EQ(IniFile_DefineKey(&ini, 0, "Alpha", KEYTYPE_INT, 4, 1), INI_OK);
        ASSERT_EQ(IniFile_DefineKey(&ini, 1, "Beta", KEYTYPE_STR, 5, 2), INI_OK);
        // A fixed creation time makes header bytes 24 to 27 read 04 03 02 01, the little-endian
        // form of 0x01020304.
        ini.header.created = 0x01020304;
        // Writes header, index, records and zeroed values in one step. The file holds the complete
        // 150-byte store only after this call.
        ASSERT_EQ(IniFile_WriteLayout(&ini), INI_OK);
    }

    // The small store's bytes, opened as an image.
    void OpenSmallImage()
    {
        // Builds the store on disk, closes it, and opens a copy of its bytes as a memory image.
        // image is a fixture member, so the buffer outlives the open store until TearDown closes
        // it.
        CreateSmall("small.ini");
        ASSERT_TRUE(IniFile_Close(&ini));
        image = ReadBytes("small.ini");
        ASSERT_TRUE(IniFile_OpenMemory(&ini, image.data(), (int64_t)image.size()));
    }

    // Zero-initialised, so Close and the getters can run on a store that was never opened.
    IniFile ini{};
    Bytes image;
};

// The small store, byte by byte.
const Bytes kSmallStore = {
    // header: magic, version 1.0, signature "Gateway" in 12 bytes, R = 48, 2 keys, time
    'Q', 'Z', 1, 0, 'G', 'a', 't', 'e', 'w', 'a', 'y', 0, 0, 0, 0, 0,
    48, 0, 0, 0, 2, 0, 0, 0, 0x04, 0x03, 0x02, 0x01,
    // index: key 0 at R + 0, key 1 at R + 48; then zeros up to R
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 48, 0, 0, 0,
    0, 0, 0, 0,
    // record of key 0 at 48: id, name in 26 bytes, reserved, INT, size 4, count 1
    0, 0, 0, 0, 'A', 'l', 'p', 'h', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0,
    // its value at 92
    0, 0, 0, 0,
    // record of key 1 at 96: STR, size 5, count 2
    1, 0, 0, 0, 'B', 'e', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0,
    // its values at 140
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Layout arithmetic: 28 header bytes, 8 index bytes per key, padding to 48, then each key's
// 44-byte record followed by its values (4 and 10 bytes), for 150 bytes in all.
TEST_F(IniFileTest, SmallStoreLayoutBytes)
{
    CreateSmall("small.ini");
    ASSERT_TRUE(IniFile_Close(&ini));
    EXPECT_EQ(ReadBytes("small.ini"), kSmallStore);
}

TEST_F(IniFileTest, WrittenValuesBytes)
{
    CreateSmall("small.ini");
    // -2 as a 32-bit two's-complement value is stored little-endian as FE FF FF FF at key 0's
    // value offset, 92.
    EXPECT_TRUE(IniFile_SetInt(&ini, 0, 0, -2));
    EXPECT_TRUE(IniFile_SetStr(&ini, 1, 1, "abcdefg"));  // cut to the element, no NUL
    EXPECT_TRUE(IniFile_SetStr(&ini, 1, 0, "xy"));       // zero-padded
    ASSERT_TRUE(IniFile_Close(&ini));
    Bytes expected = kSmallStore;
    const uint8_t value[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    memcpy(&expected[92], value, 4);
    // Element 0 of Beta takes bytes 140 to 144 and element 1 takes 145 to 149. "xy" is padded with
    // three zeros, and "abcdefg" keeps its first five characters.
    memcpy(&expected[140], "xy\0\0\0abcde", 10);
    EXPECT_EQ(ReadBytes("small.ini"), expected);
}

// The layout can be written straight into a zeroed image of the defined size.
TEST_F(IniFileTest, LayoutWrittenIntoAnImage)
{
    ASSERT_EQ(IniFile_Setup(&ini, "Gateway", 1, 0, 2), INI_OK);
    ASSERT_EQ(IniFile_DefineKey(&ini, 0, "Alpha", KEYTYPE_INT, 4, 1), INI_OK);
    ASSERT_EQ(IniFile_DefineKey(&ini, 1, "Beta", KEYTYPE_STR, 5, 2), INI_OK);
    ini.header.created = 0x01020304;
    // After the two definitions, nextFree equals the total size, 150 bytes. The 0xAA fill shows
    // that WriteLayout sets every byte, padding and zero values included, since the result must
    // equal kSmallStore exactly.
    image.assign(ini.nextFree, 0xAA);
    ini.image = image.data();
    ini.imageSize = image.size();
    ASSERT_EQ(IniFile_WriteLayout(&ini), INI_OK);
    EXPECT_EQ(image, kSmallStore);
}

TEST_F(IniFileTest, OneIntKeyStore)
{
    ASSERT_EQ(IniFile_Create(&ini, "one.ini", "Gateway", 1, 0, 1), INI_OK);
    ASSERT_EQ(IniFile_DefineKey(&ini, 0, "Only", KEYTYPE_INT, 4, 1), INI_OK);
    ASSERT_EQ(IniFile_WriteLayout(&ini), INI_OK);
    // The record start is rounded up to a multiple of 16, like 44 to 48 for the small store and
    // 5620 to 5632 for the full one.
    EXPECT_EQ(ini.header.recordStart, 48u);  // 28 + 8 = 36, rounded up
    // The single record sits at 48 and fills 44 bytes, so the value begins at 92 and its 4 bytes
    // end the file at 96.
    EXPECT_EQ(ini.valueOffsets[0], 92u);
    EXPECT_EQ(IniFile_Size(&ini), 96);
}

TEST_F(IniFileTest, BuiltinStoreSizeAndOffsets)
{
    ASSERT_TRUE(KeyTable_UseBuiltin());
    ASSERT_EQ(IniFile_Create(&ini, "full.ini", "Gateway", 1, 0, g_keyCount), INI_OK);
    for (int i = 0; i < g_keyCount; i++) {
        const KeyInfoRow& r = g_keyTable[i];
        ASSERT_EQ(IniFile_DefineKey(&ini, i, r.name, r.type, r.elemSize, r.count), INI_OK);
    }
    ASSERT_EQ(IniFile_WriteLayout(&ini), INI_OK);
    ASSERT_TRUE(IniFile_Close(&ini));
    Bytes b = ReadBytes("full.ini");
    // 5632 header and index bytes, plus 44 × 699 = 30756 record bytes, plus 40784 value bytes,
    // give 77172.
    ASSERT_EQ(b.size(), 77172u);
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; };
    EXPECT_EQ(u32(16), 5632u);
    EXPECT_EQ(u32(20), 699u);
    for (int id : {KEY_UsesDhcp, KEY_Ip, KEY_Extension, KEY_LongDistanceException, KEY_WanIfName,
                   KEY_OutBandDtmfVol}) {
        SCOPED_TRACE(id);
        // Records and values interleave, so key id's record starts after id earlier 44-byte
        // records and after the valueOffset bytes of earlier values.
        uint32_t record = 5632 + 44 * (uint32_t)id + (uint32_t)g_keyTable[id].valueOffset;
        // Each 8-byte index entry at 28 + 8 × id holds the id and then the record's offset
        // relative to the record start.
        EXPECT_EQ(u32(28 + 8 * (size_t)id), (uint32_t)id);
        EXPECT_EQ(u32(32 + 8 * (size_t)id), record - 5632);
        EXPECT_EQ(u32(record), (uint32_t)id);
        // The name field holds at most 25 characters plus its NUL, so it reads as a C string.
        EXPECT_STREQ((const char*)&b[record + 4], g_keyTable[id].name);
        EXPECT_EQ(u32(record + 32), (uint32_t)g_keyTable[id].type);
        EXPECT_EQ(u32(record + 36), (uint32_t)g_keyTable[id].elemSize);
        EXPECT_EQ(u32(record + 40), (uint32_t)g_keyTable[id].count);
    }
    // The last key's values end the file.
    EXPECT_EQ(5632u + 44 * 699 + 40784, b.size());
}

TEST_F(IniFileTest, OpenImageErrors)
{
    CreateSmall("small.ini");
    IniFile_Close(&ini);
    const Bytes good = ReadBytes("small.ini");
    // Each case spoils a copy of a good image. Byte 20 is the key count, and 16 keys would need a
    // 156-byte index area in a 150-byte image. Byte 40 is the low byte of key 1's record offset,
    // and 0xF0 points far past the end. Cutting to 120 bytes splits key 1's record at 96 to 140.
    // 27 bytes is one short of the 28-byte header.
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
        bool opens;
        int code;
    } cases[] = {
        {"bad magic", [](Bytes& b) { b[1] = 'X'; }, false, INI_BAD_FORMAT},
        {"shorter than the header", [](Bytes& b) { b.resize(27); }, false, INI_IO_FAILED},
        {"key count beyond the image", [](Bytes& b) { b[20] = 0xFF; b[21] = 0xFF; b[22] = 0xFF; b[23] = 0xFF; }, false, INI_IO_FAILED},
        {"index larger than the image", [](Bytes& b) { b[20] = 16; }, false, INI_IO_FAILED},
        {"record past the end", [](Bytes& b) { b[40] = 0xF0; }, false, INI_IO_FAILED},
        {"record cut short", [](Bytes& b) { b.resize(120); }, false, INI_IO_FAILED},
        {"other version", [](Bytes& b) { b[2] = 7; b[3] = 3; }, true, INI_OK},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.spoil(b);
        // OpenMemory answers with a bool, and the reason is left in lastError. A changed version
        // still opens with INI_OK.
        EXPECT_EQ(IniFile_OpenMemory(&ini, b.data(), (int64_t)b.size()), c.opens) << c.what;
        EXPECT_EQ(ini.lastError, c.code) << c.what;
        // Close is called after failed opens too, and it still reports success.
        EXPECT_TRUE(IniFile_Close(&ini));
    }
    Bytes b = good;
    // A null image or a zero size is refused, and the store stays closed.
    EXPECT_FALSE(IniFile_OpenMemory(&ini, nullptr, 10));
    EXPECT_FALSE(IniFile_OpenMemory(&ini, b.data(), 0));
    EXPECT_FALSE(IniFile_IsOpen(&ini));
}

TEST_F(IniFileTest, ElementIndexRules)
{
    ASSERT_EQ(IniFile_Create(&ini, "rules.ini", "Gateway", 1, 0, 2), INI_OK);
    ASSERT_EQ(IniFile_DefineKey(&ini, 0, "Three", KEYTYPE_INT, 4, 3), INI_OK);
    ASSERT_EQ(IniFile_DefineKey(&ini, 1, "Single", KEYTYPE_INT, 4, 1), INI_OK);
    ASSERT_EQ(IniFile_WriteLayout(&ini), INI_OK);
    ASSERT_TRUE(IniFile_SetInt(&ini, 0, 0, 10));
    ASSERT_TRUE(IniFile_SetInt(&ini, 0, 2, 12));
    ASSERT_TRUE(IniFile_SetInt(&ini, 1, 0, 7));
    int32_t v = -1;
    struct Read {
        int id, index, value;
    } reads[] = {{0, 2, 12}, {0, 5, 10}, {0, -1, 10}, {1, 3, 7}};
    // Reads with an element index outside the key fall back to element 0. Index 5 and index -1 of
    // the three-element key both give 10, and index 3 of the single key gives 7.
    for (const Read& r : reads) {
        EXPECT_TRUE(IniFile_GetInt(&ini, r.id, r.index, &v));
        EXPECT_EQ(v, r.value) << r.id << "/" << r.index;
    }
    // Writing outside the key writes nothing, and answers true.
    int64_t size = IniFile_Size(&ini);
    // These writes report success yet write nothing, and the store does not grow, as the size
    // check and the re-reads show.
    EXPECT_TRUE(IniFile_SetInt(&ini, 0, 5, 99));
    EXPECT_TRUE(IniFile_SetInt(&ini, 1, 1, 99));
    EXPECT_EQ(IniFile_Size(&ini), size);
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(IniFile_GetInt(&ini, 0, i, &v));
        EXPECT_NE(v, 99);
    }
}

TEST_F(IniFileTest, TextAndTypeRules)
{
    OpenSmallImage();
    char out[8];
    memset(out, '#', sizeof(out));
    // "sixsix" is cut to the 5-byte element. The reader copies exactly five bytes, so the sixth
    // '#' of the prefilled buffer survives.
    EXPECT_TRUE(IniFile_SetStr(&ini, 1, 0, "sixsix"));
    EXPECT_TRUE(IniFile_GetStr(&ini, 1, 0, out));
    EXPECT_EQ(std::string(out, 6), "sixsi#");  // five bytes, no NUL added
    // Wrong types are refused and change nothing.
    EXPECT_FALSE(IniFile_SetStr(&ini, 0, 0, "12"));
    EXPECT_FALSE(IniFile_SetInt(&ini, 1, 0, 5));
    EXPECT_FALSE(IniFile_GetStr(&ini, 0, 0, out));
    // A refused text read clears the first output byte, and a refused integer read sets the value
    // to 0. Callers get an empty value, not stale data.
    EXPECT_EQ(out[0], '\0');
    int32_t v = 5;
    EXPECT_FALSE(IniFile_GetInt(&ini, 1, 0, &v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(IniFile_GetStr(&ini, 1, 0, out));
    EXPECT_EQ(std::string(out, 5), "sixsi");
    // Ids outside the store are refused, never used as an index.
    EXPECT_FALSE(IniFile_GetInt(&ini, 2, 0, &v));
    EXPECT_FALSE(IniFile_SetInt(&ini, -1, 0, 1));
    EXPECT_FALSE(IniFile_SetStr(&ini, 2, 0, "x"));
    // BOOL stores 0 or 1.
    EXPECT_TRUE(IniFile_SetBool(&ini, 0, 0, 42));
    EXPECT_TRUE(IniFile_GetInt(&ini, 0, 0, &v));
    EXPECT_EQ(v, 1);
}

TEST_F(IniFileTest, ImageWritesStayInsideTheImage)
{
    CreateSmall("small.ini");
    IniFile_Close(&ini);
    image = ReadBytes("small.ini");
    image.resize(147);  // the second element of key 1 (145..149) no longer fits
    ASSERT_TRUE(IniFile_OpenMemory(&ini, image.data(), (int64_t)image.size()));
    char out[5];
    EXPECT_TRUE(IniFile_SetStr(&ini, 1, 0, "abc"));
    EXPECT_FALSE(IniFile_SetStr(&ini, 1, 1, "abc"));
    // The refused element write left no partial bytes inside the image.
    EXPECT_EQ(image[145], 0);
    EXPECT_EQ(image[146], 0);
    // Reading the element that does not fit also fails, and the output comes back empty.
    EXPECT_FALSE(IniFile_GetStr(&ini, 1, 1, out));
    EXPECT_EQ(out[0], '\0');
    // Raw I/O moves what fits and leaves the position at the end.
    uint8_t buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(IniFile_Seek(&ini, 144));
    // From 144, only bytes 144 to 146 fit in the 147-byte image, so three of the eight bytes are
    // written and the position ends at 147, where a read finds nothing.
    EXPECT_EQ(IniFile_Write(&ini, buf, 8), 3);
    EXPECT_EQ(ini.position, 147u);
    EXPECT_EQ(IniFile_Read(&ini, buf, 8), 0);
    // Seeking past the end still reports true but leaves the position at the image end.
    EXPECT_TRUE(IniFile_Seek(&ini, 1000));
    EXPECT_EQ(ini.position, 147u);
    EXPECT_EQ(IniFile_Read(&ini, buf, 0), 0);
}

TEST_F(IniFileTest, FileStoreRoundTrip)
{
    CreateSmall("small.ini");
    EXPECT_TRUE(IniFile_SetStr(&ini, 1, 1, "hello"));
    ASSERT_TRUE(IniFile_Close(&ini));
    // Reopening from disk restores the header, names and values written before Close.
    ASSERT_EQ(IniFile_Open(&ini, "small.ini"), INI_OK);
    EXPECT_FALSE(IniFile_IsMemory(&ini));
    EXPECT_EQ(IniFile_KeyCount(&ini), 2);
    EXPECT_STREQ(IniFile_KeyName(&ini, 1), "Beta");
    EXPECT_STREQ(ini.header.signature, "Gateway");
    char out[6] = {0};
    EXPECT_TRUE(IniFile_GetStr(&ini, 1, 1, out));
    EXPECT_STREQ(out, "hello");
    EXPECT_TRUE(IniFile_SetInt(&ini, 0, 0, 77));  // flushed at once
    EXPECT_EQ(ReadBytes("small.ini")[92], 77);
}

TEST_F(IniFileTest, OpenFailures)
{
    EXPECT_EQ(IniFile_Open(&ini, "missing.ini"), INI_OPEN_FAILED);
    EXPECT_FALSE(IniFile_IsOpen(&ini));
    // A directory exists but cannot be opened as a store.
    ASSERT_EQ(mkdir("adir", 0700), 0);
    EXPECT_EQ(IniFile_Open(&ini, "adir"), INI_OPEN_FAILED);
    // The text is longer than the 28-byte header, so it fails on its first two bytes as a bad
    // format rather than as a short read.
    ASSERT_TRUE(WriteWholeFile("junk.ini", "XY and more than twenty-eight bytes of text"));
    EXPECT_EQ(IniFile_Open(&ini, "junk.ini"), INI_BAD_FORMAT);
    EXPECT_FALSE(IniFile_IsOpen(&ini));
    // The parent directory does not exist, so creation fails and nothing is left open.
    EXPECT_EQ(IniFile_Create(&ini, "nodir/x.ini", "Gateway", 1, 0, 1), INI_CREATE_FAILED);
    EXPECT_FALSE(IniFile_IsOpen(&ini));
}

// A store being created replaces an existing file only once its layout is complete.
TEST_F(IniFileTest, CreateReplacesOnlyACompleteStore)
{
    ASSERT_TRUE(WriteWholeFile("store.ini", "old"));
    ASSERT_EQ(IniFile_Create(&ini, "store.ini", "Gateway", 1, 0, 2), INI_OK);
    // Creating alone leaves the old file untouched.
    EXPECT_EQ(ReadWholeFile("store.ini"), "old");
    EXPECT_TRUE(IniFile_Close(&ini));  // closed before its layout was written
    EXPECT_EQ(ReadWholeFile("store.ini"), "old");
    CreateSmall("store.ini");
    EXPECT_EQ(ReadBytes("store.ini").size(), kSmallStore.size());
    struct stat st;
    ASSERT_EQ(stat("store.ini", &st), 0);
    // umask cannot be read without setting it, so it is set to 0 and at once restored. The new
    // file's mode must equal 0666 with the process mask removed.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    IniFile_Close(&ini);
    // Closing writes nothing beyond the complete layout, so the file still matches kSmallStore.
    EXPECT_EQ(ReadBytes("store.ini"), kSmallStore);
}

TEST_F(IniFileTest, DefineKeyAndSetupArguments)
{
    ASSERT_EQ(IniFile_Setup(&ini, "GatewayQuillmer", 1, 0, 2), INI_OK);  // 15 characters
    // The signature field keeps 11 characters plus a NUL in its 12 bytes.
    EXPECT_STREQ(ini.header.signature, "GatewayQuil");
    // Ids run from 0 to the key count minus one, so 2 and -1 are refused for a two-key store.
    EXPECT_EQ(IniFile_DefineKey(&ini, 2, "X", KEYTYPE_INT, 4, 1), INI_BAD_ID);
    EXPECT_EQ(IniFile_DefineKey(&ini, -1, "X", KEYTYPE_INT, 4, 1), INI_BAD_ID);
    EXPECT_EQ(IniFile_DefineKey(&ini, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", KEYTYPE_INT, 4, 1), INI_OK);
    // The 26-byte name field keeps 25 characters.
    EXPECT_STREQ(IniFile_KeyName(&ini, 0), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    IniFile_Close(&ini);
    // A negative key count is reported as a memory error.
    EXPECT_EQ(IniFile_Setup(&ini, "Gateway", 1, 0, -1), INI_NO_MEMORY);
    IniFile_Close(&ini);
}

TEST_F(IniFileTest, FormatValueAndQueries)
{
    OpenSmallImage();
    char out[8];
    EXPECT_STREQ(IniFile_FormatValue(&ini, 0, 0, out), "0");
    IniFile_SetInt(&ini, 0, 0, -15);
    EXPECT_STREQ(IniFile_FormatValue(&ini, 0, 0, out), "-15");
    IniFile_SetStr(&ini, 1, 1, "abcdef");
    EXPECT_STREQ(IniFile_FormatValue(&ini, 1, 1, out), "abcde");
    // An INT needs 20 characters of text and the 5-byte string needs 6, one more for its NUL.
    EXPECT_EQ(IniFile_TextSize(&ini, 0), 20);
    EXPECT_EQ(IniFile_TextSize(&ini, 1), 6);
    EXPECT_TRUE(IniFile_IsIntKey(&ini, 0));
    EXPECT_TRUE(IniFile_IsTextKey(&ini, 1));
    EXPECT_TRUE(IniFile_IsArrayKey(&ini, 1));
    EXPECT_FALSE(IniFile_IsArrayKey(&ini, 0));
    EXPECT_FALSE(IniFile_IsPassKey(&ini, 1));
    // Ten bytes is two elements of five bytes each.
    EXPECT_EQ(IniFile_KeyBytes(&ini, 1), 10);
    EXPECT_EQ(IniFile_ElemCount(&ini, 1), 2);
    EXPECT_EQ(IniFile_ElemSize(&ini, 1), 5);
    // An unknown id answers -1 for its type and an empty name, not an error.
    EXPECT_EQ(IniFile_KeyType(&ini, 5), -1);
    EXPECT_STREQ(IniFile_KeyName(&ini, 5), "");
    EXPECT_TRUE(IniFile_IsMemory(&ini));
    EXPECT_EQ(IniFile_Size(&ini), (int64_t)kSmallStore.size());
}

TEST_F(IniFileTest, ClosedStoreAnswersFalse)
{
    int32_t v = 3;
    char out[4] = "abc";
    // On a store that was never opened, reads still clear their outputs, writes fail, and Close
    // succeeds even when repeated.
    EXPECT_FALSE(IniFile_GetInt(&ini, 0, 0, &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(IniFile_GetStr(&ini, 0, 0, out));
    EXPECT_EQ(out[0], '\0');
    EXPECT_FALSE(IniFile_SetInt(&ini, 0, 0, 1));
    EXPECT_TRUE(IniFile_Close(&ini));
    EXPECT_TRUE(IniFile_Close(&ini));
}

TEST(IniFileHelpers, TypeNamesAndErrorTexts)
{
    const struct {
        int type;
        const char* name;
        int size;
    } types[] = {{0, "RAW", 0}, {1, "INT", 4}, {2, "STR", 0}, {3, "BOOL", 4}, {4, "PASS", 0},
                 {1999, "NONE", 0}, {5, "???", 0}, {-1, "???", 0}};
    for (const auto& t : types) {
        EXPECT_STREQ(IniFile_TypeName(t.type), t.name);
        EXPECT_EQ(IniFile_TypeSize(t.type), t.size);
    }
    const struct {
        int code;
        const char* text;
    } errors[] = {{0, "Ok"}, {-1, "I/O Failed"}, {-2, "Version Error"}, {-3, "Create Failed"},
                  {-4, "Open Failed"}, {-5, "Bad File Format"}, {-6, "Memory Error"}, {-7, "Bad ID"},
                  {-8, "Default Key Info Table Error"}, {-9, "Unknown Error"}, {-10, "Unknown Error"},
                  {1, "Unknown Error"}};
    // Codes 0 to -8 have their own text. -9, -10 and positive codes all fall back to "Unknown
    // Error".
    for (const auto& e : errors)
        EXPECT_STREQ(IniFile_ErrorText(e.code), e.text);
}

TEST(IniFileHelpers, SplitTime)
{
    // UTC is fixed so the breakdown does not depend on the host's zone. 1970 has 365 days, so
    // 86400 × 365 seconds lands on 1971-01-01, and 3661 more seconds is 1 h 1 min 1 s.
    FixedZone zone("UTC");
    int y, mo, d, h, mi, s;
    IniFile_SplitTime(86400 * 365 + 3661, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(y, 1971);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 1);
    EXPECT_EQ(s, 1);
    EXPECT_GT(IniFile_Now(), 0);
}

}  // namespace
