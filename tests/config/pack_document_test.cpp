// Pack documents: the default template, profiles of the selected keys against exact bytes, their save,
// XML export and import onto a fresh default template, and damaged profiles and templates.
#include "config/pack_document.h"

#include "config/cli_builtin_tree.h"
#include "config/cli_handlers.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/ini_file.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/pack_image.h"
#include "config/profile_access.h"
#include "config/template_pack.h"
#include "core/file_io.h"
#include "core/ptr_array.h"
#include "support/le_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A plain profile image: header (checksum zero) and the given records.
Bytes ProfileImage(const Bytes& records, uint32_t count)
{
    // The header fields go in this order: magic, total size (18 plus the record bytes), a fixed
    // 0x0100 field, a zero checksum, the record count, and the header size 18. The damaged cases
    // below rely on this layout. Byte 3 is the last magic letter and byte 16 is the low byte of
    // the header size.
    Le h;
    h.b = {'Q', 'Z', 'P', 'R'};
    h.u32((uint32_t)(18 + records.size())).u16(0x0100).u32(0).u16(count).u16(18);
    h.b.insert(h.b.end(), records.begin(), records.end());
    return h.b;
}

// Reads a whole file into a vector. If File_Load returns null, as for a missing file, the result
// is empty. Because the buffer is released with free, free is also reached with null in that case,
// which does nothing.
Bytes LoadBytes(const char* path)
{
    int size = 0;
    uint8_t* p = (uint8_t*)File_Load(path, &size);
    Bytes b;
    if (p)
        b.assign(p, p + size);
    free(p);
    return b;
}

// The first key of a defaults category.
int KeyOfCategory(int category)
{
    // Scans the key table in use in key-id order. It returns -1 when no key has the category,
    // which is why the callers assert the result is not negative.
    for (int k = 0; k < g_keyCount; k++) {
        if (g_keyTable[k].category == category)
            return k;
    }
    return -1;
}

std::string Text(IniFile* store, int key, int index)
{
    // The buffer is one byte wider than the element. A string that fills the whole element, such
    // as the 20-character phone number cut from a longer record, still ends in a zero.
    std::vector<char> buf((size_t)g_keyTable[key].elemSize + 1);
    Profile_GetString(store, key, index, buf.data());
    return buf.data();
}

// Started as the main window starts: the CLI layer with the built-in tree, in a scratch directory deep
// enough for the key-definition file, with the default template written.
class PackDocumentTest : public ::testing::Test {
protected:
    ScratchDir dir{3};
    PackDocument doc;

    void SetUp() override
    {
        // Reset comes first so that the Free calls in SetUp and TearDown always see a known, empty
        // document.
        PackDocument_Reset(&doc);
        cli_init();
        cli_build_option_tree(0, 0);
        // The template is written once per test into the scratch directory. The document is then
        // freed, so every test opens "default.template" from disk itself.
        ASSERT_TRUE(PackDocument_WriteDefaultTemplate(&doc, "default.template"));
        PackDocument_Free(&doc);
    }
    void TearDown() override
    {
        PackDocument_Free(&doc);
        // The store pointer is cleared before the tree is reset, because a test may have pointed
        // it at doc.store, which Free has just released. The built-in table and tree are restored
        // before the CLI layer exits.
        g_cliStore = nullptr;
        tpl_reset_to_builtin();
        cli_exit();
    }
    // Opens the default template with no key selected.
    void OpenDefault(PackDocument* d)
    {
        ASSERT_TRUE(PackDocument_LoadFile(d, "default.template"));
        ASSERT_TRUE(d->valid && d->holdsTemplate);
        // The flags are the first recordCount bytes of the loaded image. Zeroing them here means a
        // template that carries update flags still starts every test with nothing selected.
        memset(d->keyFlags, 0, (size_t)d->recordCount);
    }
    Bytes Build(PackDocument* d)
    {
        // The built profile is copied out and its buffer freed. A null result, with size left at
        // 0, gives an empty vector.
        int32_t size = 0;
        uint8_t* p = PackDocument_BuildProfile(d, &size);
        Bytes b;
        if (p)
            b.assign(p, p + size);
        free(p);
        return b;
    }
};

TEST_F(PackDocumentTest, DefaultTemplateCarriesTheBuiltInTreeAndFactoryValues)
{
    // The tree that was there is used and left in place.
    ASSERT_NE(nullptr, g_cliRoot);
    // The built-in tree has 35 top-level children. Writing the template neither swaps that tree
    // nor opens a store or the scratch store file.
    EXPECT_EQ(35, PtrArray_Count(&g_cliRoot->children));
    EXPECT_EQ(nullptr, g_cliStore);
    EXPECT_FALSE(File_Exists(PACKDOC_SCRATCH_STORE));

    // With no tree at all (a template was closed) the built-in tree is built for the write only.
    tpl_reset_to_builtin();
    ASSERT_EQ(nullptr, g_cliRoot);
    ASSERT_TRUE(PackDocument_WriteDefaultTemplate(&doc, "again.template"));
    EXPECT_EQ(nullptr, g_cliRoot);
    EXPECT_EQ(nullptr, g_cliStore);
    EXPECT_EQ(g_builtinKeyTable, g_keyTable);
    PackDocument_Free(&doc);

    // Loading a template builds a tree again. The values read back are the factory defaults:
    // extensions 701 through 732 for the 32 elements, and codec group 2.
    ASSERT_TRUE(PackDocument_LoadFile(&doc, "again.template"));
    ASSERT_NE(nullptr, g_cliRoot);
    EXPECT_EQ(35, PtrArray_Count(&g_cliRoot->children));
    EXPECT_EQ("701", Text(&doc.store, KEY_Extension, 0));
    EXPECT_EQ("732", Text(&doc.store, KEY_Extension, 31));
    EXPECT_EQ(2, Profile_GetInt(&doc.store, KEY_CodecGroup, 0));
    // 699 keys: one pad byte between the flags and the store image.
    EXPECT_EQ(g_builtinKeyCount, doc.recordCount);
    // With 699 records, image[0..698] are the flags, image[699] is the pad, and the store data
    // starts at image+700. imageSize is therefore 700 plus dataSize.
    EXPECT_EQ(doc.image + g_builtinKeyCount + 1, doc.data);
    EXPECT_EQ(doc.imageSize, g_builtinKeyCount + 1 + doc.dataSize);
}

TEST_F(PackDocumentTest, ProfileRecordsAreExactBytes)
{
    OpenDefault(&doc);
    ASSERT_TRUE(Profile_SetString(&doc.store, KEY_PhoneNumber, 0, "12345678"));
    // Only flagged keys go into a built profile. Setting a value alone adds no record.
    PackDocument_SetKeyFlag(&doc, KEY_PhoneNumber, 1);
    Bytes one = Build(&doc);
    // 18 + "PhoneNumber" (11) + 13 + 20 = 62 bytes, one record.
    Bytes expect = ProfileImage(Le().str("PhoneNumber").u32(2).u32(20).u32(1).bytes("12345678", 20).b, 1);
    ASSERT_EQ(62u, expect.size());
    EXPECT_EQ(expect, one);

    ASSERT_TRUE(Profile_SetInt(&doc.store, KEY_ListenPort, 0, 5070));
    ASSERT_TRUE(Profile_SetBool(&doc.store, KEY_UsesDhcp, 0, 1));
    PackDocument_SetKeyFlag(&doc, KEY_ListenPort, 1);
    PackDocument_SetKeyFlag(&doc, KEY_UsesDhcp, 1);
    // UsesDhcp comes before PhoneNumber, which comes before ListenPort, even though PhoneNumber
    // was flagged first. Build follows key ids, not the order in which flags were set.
    Le records; // in key-id order
    records.str("UsesDhcp").u32(3).u32(4).u32(1).u32(1);
    records.str("PhoneNumber").u32(2).u32(20).u32(1).bytes("12345678", 20);
    records.str("ListenPort").u32(1).u32(4).u32(1).u32(5070);
    EXPECT_EQ(ProfileImage(records.b, 3), Build(&doc));
    int32_t count = 0, largest = 0;
    // ProfileSize gives the built length without building. It also reports the record count, and
    // as largest the 20 of PhoneNumber against the 4 of the two other records.
    EXPECT_EQ((int32_t)ProfileImage(records.b, 3).size(), PackDocument_ProfileSize(&doc, &count, &largest));
    EXPECT_EQ(3, count);
    EXPECT_EQ(20, largest);
}

TEST_F(PackDocumentTest, AnEmptySelectionGivesTheBareHeaderInEveryForm)
{
    OpenDefault(&doc);
    EXPECT_EQ(ProfileImage(Bytes(), 0), Build(&doc));
    // The saved file is the sealed form, which differs from the plain image built just above.
    ASSERT_TRUE(PackDocument_SaveProfile(&doc, "empty.profile"));
    const Bytes sealed = {0x51, 0x5a, 0x50, 0x52, 0x12, 0x00, 0x00, 0x00, 0x00,
                          0x01, 0x51, 0x5b, 0x50, 0x52, 0x00, 0x00, 0x12, 0x00};
    EXPECT_EQ(sealed, LoadBytes("empty.profile"));
    ASSERT_TRUE(PackDocument_ExportXml(&doc, "empty.xml"));
    std::string xml = "<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>UVpQUhIAAAAAAVFbUFIAABIA"
                      "</CipherValue></CipherData></EncryptedData>";
    EXPECT_EQ(Bytes(xml.begin(), xml.end()), LoadBytes("empty.xml"));

    Bytes image = LoadBytes("empty.xml");
    int len = (int)image.size();
    // Pack_Verify takes the XML file as well as the binary one, as the import test below shows. It
    // leaves in the buffer the image that is then applied, with its length in len. The false
    // argument marks a profile, not a template.
    ASSERT_TRUE(Pack_Verify(image.data(), &len, false));
    // A profile with no records changes no value, so the result is UNCHANGED rather than CHANGED.
    EXPECT_EQ(PROFILE_APPLY_UNCHANGED, PackDocument_ApplyProfile(&doc, image.data(), len, doc.keyFlags));
}

TEST_F(PackDocumentTest, SavedAndExportedProfilesImportOntoAFreshDefaultTemplate)
{
    OpenDefault(&doc);
    // The first key of each of categories 0, 7 and 8 is flagged along with four ordinary keys.
    // This shows that those categories are written out but not taken back on import.
    const int cat0 = KeyOfCategory(0), cat7 = KeyOfCategory(7), cat8 = KeyOfCategory(8);
    ASSERT_GE(cat0, 0);
    ASSERT_GE(cat7, 0);
    ASSERT_GE(cat8, 0);
    ASSERT_TRUE(Profile_SetString(&doc.store, KEY_PhoneNumber, 0, "87654321"));
    ASSERT_TRUE(Profile_SetInt(&doc.store, KEY_ListenPort, 0, 5099));
    ASSERT_TRUE(Profile_SetBool(&doc.store, KEY_UsesDhcp, 0, 1));
    // Only element 5 of the 32 extensions is changed. The other elements are saved with their
    // defaults.
    ASSERT_TRUE(Profile_SetString(&doc.store, KEY_Extension, 5, "888"));
    for (int key : {(int)KEY_PhoneNumber, (int)KEY_ListenPort, (int)KEY_UsesDhcp, (int)KEY_Extension, cat0, cat7, cat8})
        PackDocument_SetKeyFlag(&doc, key, 1);
    ASSERT_TRUE(PackDocument_SaveProfile(&doc, "dev.profile"));
    ASSERT_TRUE(PackDocument_ExportXml(&doc, "dev.xml"));
    // The document is freed before each file is applied to a separate, freshly opened default
    // template.
    PackDocument_Free(&doc);

    for (const char* file : {"dev.profile", "dev.xml"}) {
        SCOPED_TRACE(file);
        PackDocument fresh;
        PackDocument_Reset(&fresh);
        OpenDefault(&fresh);
        Bytes image = LoadBytes(file);
        int len = (int)image.size();
        ASSERT_TRUE(Pack_Verify(image.data(), &len, false));
        // The flags passed in are the fresh document's own. A key whose value is taken from the
        // profile has its flag set, which the count below checks.
        EXPECT_EQ(PROFILE_APPLY_CHANGED, PackDocument_ApplyProfile(&fresh, image.data(), len, fresh.keyFlags));
        EXPECT_EQ("87654321", Text(&fresh.store, KEY_PhoneNumber, 0));
        EXPECT_EQ(5099, Profile_GetInt(&fresh.store, KEY_ListenPort, 0));
        EXPECT_EQ(1, Profile_GetBool(&fresh.store, KEY_UsesDhcp, 0));
        EXPECT_EQ("888", Text(&fresh.store, KEY_Extension, 5));
        // Element 0 comes back as 701 because the Extension record carried the default for every
        // element other than 5.
        EXPECT_EQ("701", Text(&fresh.store, KEY_Extension, 0));
        int selected = 0;
        for (int k = 0; k < fresh.recordCount; k++)
            selected += PackDocument_GetKeyFlag(&fresh, k);
        EXPECT_EQ(4, selected); // categories 0, 7 and 8 are skipped
        EXPECT_EQ(0, PackDocument_GetKeyFlag(&fresh, cat0));
        EXPECT_EQ(0, PackDocument_GetKeyFlag(&fresh, cat7));
        EXPECT_EQ(0, PackDocument_GetKeyFlag(&fresh, cat8));
        // The same profile again changes nothing.
        EXPECT_EQ(PROFILE_APPLY_UNCHANGED, PackDocument_ApplyProfile(&fresh, image.data(), len, fresh.keyFlags));
        PackDocument_Free(&fresh);
    }

    // A binary profile opens as a profile document; one that is XML-wrapped does not.
    ASSERT_TRUE(PackDocument_LoadFile(&doc, "dev.profile"));
    EXPECT_FALSE(doc.holdsTemplate);
    EXPECT_EQ(doc.image + 18, doc.data);
    EXPECT_EQ(doc.imageSize - 18, doc.dataSize);
    EXPECT_FALSE(PackDocument_SaveProfile(&doc, "no.profile"));
    Bytes plain = ProfileImage(Bytes(), 0);
    EXPECT_EQ(PROFILE_APPLY_BAD, PackDocument_ApplyProfile(&doc, plain.data(), (int)plain.size(), nullptr));
    // A failed load leaves the document invalid.
    EXPECT_FALSE(PackDocument_LoadFile(&doc, "dev.xml"));
    EXPECT_FALSE(doc.valid);
}

TEST_F(PackDocumentTest, RecordsOfOtherTypesCountsAndSizesAreConverted)
{
    OpenDefault(&doc);
    Le r;
    // Each record's type, element size or count differs from the template key's. Applying the
    // records converts each value to the key's own form.
    r.str("ListenPort").u32(2).u32(8).u32(1).bytes("5080", 8);          // STR record for an INT key
    r.str("Ip").u32(1).u32(4).u32(1).u32(1234);                          // INT record for a STR key
    r.str("UsesDhcp").u32(2).u32(4).u32(1).bytes("1", 4);                // STR record for a BOOL key
    r.str("PhoneNumber").u32(2).u32(30).u32(1).bytes("123456789012345678901234", 30); // cut to 20
    // The count is 40 against the key's 32 elements. All 40 values follow, but only the first 32
    // are kept, so element 31 holds "x31".
    r.str("Extension").u32(2).u32(20).u32(40);                           // 40 elements for 32
    for (int i = 0; i < 40; i++)
        r.bytes("x" + std::to_string(i), 20);
    Bytes image = ProfileImage(r.b, 5);
    EXPECT_EQ(PROFILE_APPLY_CHANGED, PackDocument_ApplyProfile(&doc, image.data(), (int)image.size(), doc.keyFlags));
    EXPECT_EQ(5080, Profile_GetInt(&doc.store, KEY_ListenPort, 0));
    EXPECT_EQ("1234", Text(&doc.store, KEY_Ip, 0));
    EXPECT_EQ(1, Profile_GetBool(&doc.store, KEY_UsesDhcp, 0));
    EXPECT_EQ("12345678901234567890", Text(&doc.store, KEY_PhoneNumber, 0));
    EXPECT_EQ("x31", Text(&doc.store, KEY_Extension, 31));
    // The second apply reports UNCHANGED. This shows the converted values compare equal to what
    // the first apply stored.
    EXPECT_EQ(PROFILE_APPLY_UNCHANGED, PackDocument_ApplyProfile(&doc, image.data(), (int)image.size(), doc.keyFlags));
}

// Each key takes the first record of its name in file order: records come in any order, names match
// exactly, and names the template does not know are passed over.
TEST_F(PackDocumentTest, EachKeyTakesTheFirstRecordOfItsName)
{
    OpenDefault(&doc);
    Le r;
    // Of five records, only the first PhoneNumber and the first ListenPort match template keys.
    // The unknown name and the lower-case name are passed over, and the second ListenPort is
    // ignored.
    r.str("PhoneNumber").u32(2).u32(20).u32(1).bytes("5551111", 20); // records in no particular order
    r.str("NoSuchKey").u32(1).u32(4).u32(1).u32(7);                   // not a key of the template
    r.str("ListenPort").u32(1).u32(4).u32(1).u32(6001);               // the first of two
    r.str("listenport").u32(1).u32(4).u32(1).u32(6003);               // another case: another name
    r.str("ListenPort").u32(1).u32(4).u32(1).u32(6002);               // a later one of the same name
    Bytes image = ProfileImage(r.b, 5);
    EXPECT_EQ(PROFILE_APPLY_CHANGED, PackDocument_ApplyProfile(&doc, image.data(), (int)image.size(), doc.keyFlags));
    EXPECT_EQ(6001, Profile_GetInt(&doc.store, KEY_ListenPort, 0));
    EXPECT_EQ("5551111", Text(&doc.store, KEY_PhoneNumber, 0));
    int flagged = 0;
    for (int k = 0; k < doc.recordCount; k++)
        flagged += doc.keyFlags[k] ? 1 : 0;
    // Only the two keys that took a value get a flag.
    EXPECT_EQ(2, flagged);
    EXPECT_TRUE(doc.keyFlags[KEY_ListenPort] && doc.keyFlags[KEY_PhoneNumber]);
}

TEST_F(PackDocumentTest, DamagedProfilesChangeNeitherFlagsNorValues)
{
    OpenDefault(&doc);
    Le good;
    good.str("ListenPort").u32(1).u32(4).u32(1).u32(6000);
    good.str("PhoneNumber").u32(2).u32(20).u32(1).bytes("5550000", 20);
    Bytes valid = ProfileImage(good.b, 2);
    struct {
        const char* quirk;
        Bytes image;
    } cases[] = {
        {"an INT record of 2-byte elements", ProfileImage(Le().str("ListenPort").u32(1).u32(2).u32(1).u32(6000).b, 1)},
        {"a count whose values overflow 32 bits",
         ProfileImage(Le().str("PhoneNumber").u32(2).u32(0x10).u32(0x10000001).bytes("1", 20).b, 1)},
        {"more records than the image holds", ProfileImage(good.b, 3)},
        {"a template magic", [&] { Bytes b = valid; b[3] = 'T'; return b; }()},
        {"a header size other than 18", [&] { Bytes b = valid; b[16] = 17; return b; }()},
    };
    // One flag is set beforehand, so the snapshot shows that damaged input neither clears existing
    // flags nor adds new ones.
    PackDocument_SetKeyFlag(&doc, KEY_Ip, 1);
    Bytes flags(doc.keyFlags, doc.keyFlags + doc.recordCount);
    for (auto& c : cases) {
        EXPECT_EQ(PROFILE_APPLY_BAD, PackDocument_ApplyProfile(&doc, c.image.data(), (int)c.image.size(), doc.keyFlags))
            << c.quirk;
    }
    // Every truncation of the valid image, from zero bytes up to one byte short, must be refused.
    for (size_t n = 0; n < valid.size(); n++) {
        ASSERT_EQ(PROFILE_APPLY_BAD, PackDocument_ApplyProfile(&doc, valid.data(), (int)n, doc.keyFlags)) << n;
    }
    EXPECT_EQ(flags, Bytes(doc.keyFlags, doc.keyFlags + doc.recordCount));
    // Although the good ListenPort record comes first in the valid image, no truncated or damaged
    // apply left 6000 in the store.
    EXPECT_NE(6000, Profile_GetInt(&doc.store, KEY_ListenPort, 0));

    // Only a template document with an open store takes a profile.
    PackDocument empty;
    PackDocument_Reset(&empty);
    // A reset document has neither a template nor an open store, so even the valid image is
    // refused. The same image applied to doc right after gives CHANGED.
    EXPECT_EQ(PROFILE_APPLY_BAD, PackDocument_ApplyProfile(&empty, valid.data(), (int)valid.size(), nullptr));
    EXPECT_EQ(PROFILE_APPLY_CHANGED, PackDocument_ApplyProfile(&doc, valid.data(), (int)valid.size(), doc.keyFlags));
}

TEST_F(PackDocumentTest, TheAllKeysProfileCarriesEveryKey)
{
    OpenDefault(&doc);
    // OpenDefault cleared every flag, yet the all-keys profile still has one record per key.
    ASSERT_TRUE(PackDocument_SaveProfileAll(&doc, "all.profile"));
    Bytes image = LoadBytes("all.profile");
    int len = (int)image.size();
    ASSERT_TRUE(Pack_Verify(image.data(), &len, false));
    int count = 0;
    ASSERT_TRUE(Pack_CheckHeader(image.data(), len, false, nullptr, nullptr, &count));
    EXPECT_EQ(g_keyCount, count);
    PtrArray list;
    PtrArray_Init(&list, -1, 100);
    ASSERT_TRUE(Pack_ReadProfileRecords(image.data(), len, &list));
    EXPECT_EQ(g_keyCount, PtrArray_Count(&list));
    // Records follow key-id order, so the last record has the last key's name. Destroying the list
    // with true frees each record.
    EXPECT_STREQ(g_keyTable[g_keyCount - 1].name, ((ProfileRecord*)PtrArray_Get(&list, g_keyCount - 1))->name);
    PtrArray_Destroy(&list, true);
    int32_t sealedSize = 0;
    uint8_t* sealed = PackDocument_BuildSealedProfileAll(&doc, &sealedSize);
    ASSERT_NE(nullptr, sealed);
    // The in-memory sealed all-keys profile matches the saved file byte for byte.
    EXPECT_EQ(LoadBytes("all.profile"), Bytes(sealed, sealed + sealedSize));
    free(sealed);
}

TEST_F(PackDocumentTest, RecordNamesAreCutTo25Characters)
{
    // The 30-character name is read back cut to its first 25 characters. The value that follows it
    // is still read correctly, as 9.
    Bytes image = ProfileImage(Le().str(std::string(30, 'N')).u32(1).u32(4).u32(1).u32(9).b, 1);
    PtrArray list;
    PtrArray_Init(&list, -1, 10);
    ASSERT_TRUE(Pack_ReadProfileRecords(image.data(), (int)image.size(), &list));
    ASSERT_EQ(1, PtrArray_Count(&list));
    ProfileRecord* rec = (ProfileRecord*)PtrArray_Get(&list, 0);
    EXPECT_EQ(std::string(25, 'N'), rec->name);
    EXPECT_EQ(9u, *(uint32_t*)rec->values);
    PtrArray_Destroy(&list, true);
}

TEST_F(PackDocumentTest, UpdateListsFillTheFlagsUpToTheKeyCount)
{
    OpenDefault(&doc);
    // The update-list save writes from g_cliStore, so that pointer is aimed at the open store
    // until both files are written.
    g_cliStore = &doc.store;
    Bytes longer(g_keyCount + 5, 1);
    // This list is five bytes longer than the key count, and the short one below covers only three
    // keys. Loading fills the flags up to the key count in both cases.
    ASSERT_TRUE(tpl_save_with_update_list("long.template", longer.data(), (int)longer.size()));
    const uint8_t shorter[3] = {1, 0, 1};
    ASSERT_TRUE(tpl_save_with_update_list("short.template", shorter, 3));
    g_cliStore = nullptr;
    PackDocument_Free(&doc);

    ASSERT_TRUE(PackDocument_LoadFile(&doc, "long.template"));
    for (int k = 0; k < doc.recordCount; k++)
        ASSERT_EQ(1, PackDocument_GetKeyFlag(&doc, k)) << k;
    // The five extra list bytes do not spill into the pad byte that follows the flags.
    EXPECT_EQ(0, doc.image[doc.recordCount]); // the pad byte, not a flag
    ASSERT_TRUE(PackDocument_LoadFile(&doc, "short.template"));
    EXPECT_EQ(1, PackDocument_GetKeyFlag(&doc, 0));
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, 1));
    EXPECT_EQ(1, PackDocument_GetKeyFlag(&doc, 2));
    for (int k = 3; k < doc.recordCount; k++)
        ASSERT_EQ(0, PackDocument_GetKeyFlag(&doc, k)) << k;
    // A key equal to recordCount is out of range and reads as 0, so this does not touch the pad
    // byte.
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, doc.recordCount));

    // Written back with its flags, the template keeps them.
    ASSERT_TRUE(PackDocument_WriteTemplateWithFlags(&doc, "flags.template"));
    ASSERT_TRUE(PackDocument_LoadFile(&doc, "flags.template"));
    EXPECT_EQ(1, PackDocument_GetKeyFlag(&doc, 2));
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, 3));
}

TEST_F(PackDocumentTest, DamagedTemplatesDoNotLoad)
{
    Bytes pack = LoadBytes("default.template");
    int len = (int)pack.size();
    // The true argument verifies the file as a template. The len it leaves is the size used for
    // the half cut below.
    ASSERT_TRUE(Pack_Verify(pack.data(), &len, true));
    // A header key count that differs from the KEYS section's, sealed again so that only it is wrong.
    Bytes wrongCount = pack;
    // Byte 14 is the low byte of the header key count. Flipping its lowest bit changes the count
    // by one, and resealing keeps the checksum valid, so only the count mismatch can fail the
    // load.
    wrongCount[14] ^= 1;
    ASSERT_TRUE(Pack_Seal(wrongCount.data(), len));
    ASSERT_TRUE(WriteWholeFile("count.template", std::string(wrongCount.begin(), wrongCount.end())));
    // A body cut short, with the size field and seal made to fit.
    Bytes cut(pack.begin(), pack.begin() + len / 2);
    // Bytes 4 to 6 are rewritten to the cut length, least significant byte first, so the size
    // field and seal agree and only the missing body is wrong.
    cut[4] = (uint8_t)cut.size();
    cut[5] = (uint8_t)(cut.size() >> 8);
    cut[6] = (uint8_t)(cut.size() >> 16);
    ASSERT_TRUE(Pack_Seal(cut.data(), (int)cut.size()));
    ASSERT_TRUE(WriteWholeFile("cut.template", std::string(cut.begin(), cut.end())));
    ASSERT_TRUE(WriteWholeFile("junk.template", "QZXX not a pack at all"));

    for (const char* file : {"count.template", "cut.template", "junk.template", "missing.template"}) {
        EXPECT_FALSE(PackDocument_LoadFile(&doc, file)) << file;
        EXPECT_FALSE(doc.valid);
        // After any failed load there is no image and no tree, and the built-in key table is in
        // use.
        EXPECT_EQ(nullptr, doc.image);
        EXPECT_EQ(nullptr, g_cliRoot) << file;
        EXPECT_EQ(g_builtinKeyTable, g_keyTable);
        // The intact default template still loads afterwards.
        ASSERT_TRUE(PackDocument_LoadFile(&doc, "default.template"));
        PackDocument_Free(&doc);
        tpl_reset_to_builtin();
    }
}

TEST_F(PackDocumentTest, SelectionFlagsIgnoreKeysOutsideTheTable)
{
    OpenDefault(&doc);
    // Negative keys and keys at or past recordCount are ignored on set and read as 0. A null
    // document also reads as 0.
    PackDocument_SetKeyFlag(&doc, -1, 1);
    PackDocument_SetKeyFlag(&doc, doc.recordCount, 1);
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, -1));
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, doc.recordCount));
    PackDocument_SetKeyFlag(&doc, 5, 1);
    EXPECT_EQ(1, PackDocument_GetKeyFlag(&doc, 5));
    EXPECT_EQ(0, PackDocument_GetKeyFlag(nullptr, 5));
}

// The first node of a subtree, in pre-order, with the name.
ConfigTreeNode* FindNode(ConfigTreeNode* node, const char* name)
{
    // A null node returns null at once. Otherwise the node itself is checked before its children
    // are searched in order.
    if (node == nullptr || strcmp(cli_node_name(node), name) == 0)
        return node;
    for (int i = 0; i < PtrArray_Count(&node->children); i++) {
        ConfigTreeNode* found = FindNode(static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i)), name);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

TEST_F(PackDocumentTest, NodesAreSelectedThroughTheirKeysOrTheirHandlers)
{
    OpenDefault(&doc);
    ConfigTreeNode* net = cli_node_child(g_cliRoot, "net");
    ASSERT_NE(nullptr, net);
    // Lookup by name ignores case, but only the whole name matches.
    EXPECT_EQ(net, cli_node_child(g_cliRoot, "NET")); // names compare without regard to case
    EXPECT_EQ(nullptr, cli_node_child(g_cliRoot, "NE")); // a prefix names no child
    EXPECT_EQ(nullptr, cli_node_child(nullptr, "NET"));
    ConfigTreeNode* wan = cli_node_child(net, "WAN");
    ASSERT_NE(nullptr, wan);

    const struct {
        ConfigTreeNode* node;
        bool selectable;
        bool computed;
        const char* why;
    } rows[] = {
        { cli_node_child(wan, "LISTEN_PORT"), true, false, "a key leaf: its key's flag" },
        { FindNode(g_cliRoot, "NAT_ENABLE"), true, false, "a handler node: as its handler answers" },
        { FindNode(g_cliRoot, "IAD_TIME"), false, true, "the gateway's clock, read anew every time" },
        { cli_node_child(wan, "CURRENT_IP"), false, true, "the gateway's address, read anew every time" },
        { wan, false, false, "a directory has no selection of its own" },
        { nullptr, false, false, "no node" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Every row except the last must name a node present in the built-in tree.
        ASSERT_TRUE(row.node != nullptr || strcmp(row.why, "no node") == 0) << "missing from the built-in tree";
        EXPECT_EQ(row.computed, cli_node_is_computed(row.node));
        // For a node that cannot be selected, a copy of the flags is taken first. Selection is
        // tried only on nodes that are not computed, and the flags must end up exactly as before.
        if (!row.selectable) {
            uint8_t* saved = PackDocument_CopyFlags(&doc);
            if (!row.computed) {
                PackDocument_SelectNode(&doc, row.node, true);
                EXPECT_FALSE(PackDocument_NodeSelected(&doc, row.node));
            }
            EXPECT_TRUE(PackDocument_FlagsEqual(&doc, saved));
            free(saved);
            continue;
        }
        EXPECT_FALSE(PackDocument_NodeSelected(&doc, row.node));
        PackDocument_SelectNode(&doc, row.node, true);
        EXPECT_TRUE(PackDocument_NodeSelected(&doc, row.node));
        PackDocument_SelectNode(&doc, row.node, false);
        EXPECT_FALSE(PackDocument_NodeSelected(&doc, row.node));
    }
    // Without flags nothing is selected and nothing is copied.
    EXPECT_FALSE(PackDocument_NodeSelected(nullptr, rows[0].node));
    PackDocument none;
    PackDocument_Reset(&none);
    // A reset document has no flags, so there is nothing to copy. Comparing against a null copy
    // gives false.
    EXPECT_EQ(nullptr, PackDocument_CopyFlags(&none));
    EXPECT_FALSE(PackDocument_FlagsEqual(&doc, nullptr));
}

TEST_F(PackDocumentTest, CopiedFlagsPutTheSelectionBackExactly)
{
    OpenDefault(&doc);
    PackDocument_SetKeyFlag(&doc, 3, 1);
    uint8_t* saved = PackDocument_CopyFlags(&doc);
    ASSERT_NE(nullptr, saved);
    EXPECT_TRUE(PackDocument_FlagsEqual(&doc, saved));

    // ClearFlags returns whether any flag was set, so it returns true here and false on the second
    // call.
    EXPECT_TRUE(PackDocument_ClearFlags(&doc)); // one was set
    for (int32_t key = 0; key < g_keyCount; key++)
        ASSERT_EQ(0, PackDocument_GetKeyFlag(&doc, key)) << key;
    EXPECT_FALSE(PackDocument_ClearFlags(&doc)); // none left to clear
    PackDocument_SetKeyFlag(&doc, g_keyCount - 1, 1);
    EXPECT_FALSE(PackDocument_FlagsEqual(&doc, saved));

    PackDocument_RestoreFlags(&doc, saved);
    EXPECT_TRUE(PackDocument_FlagsEqual(&doc, saved));
    EXPECT_EQ(1, PackDocument_GetKeyFlag(&doc, 3));
    EXPECT_EQ(0, PackDocument_GetKeyFlag(&doc, g_keyCount - 1));
    free(saved);
}

} // namespace

namespace {

TEST_F(PackDocumentTest, TheToolWritesALoadableDefaultTemplate)
{
    // The path is wrapped in single quotes so that the shell takes it as one word.
    std::string command = std::string("'") + QUILLMERE_WRITE_DEFAULT_TEMPLATE + "' tool.template";
    ASSERT_EQ(0, system(command.c_str()));
    ASSERT_TRUE(PackDocument_LoadFile(&doc, "tool.template"));
    EXPECT_EQ(g_builtinKeyCount, doc.recordCount);
    EXPECT_EQ("732", Text(&doc.store, KEY_Extension, 31));
    // system returns the wait status, and shifting it right by 8 gives the exit code. Run with no
    // file argument, the tool must exit with 2. Its error output is discarded.
    EXPECT_EQ(2, system(("'" + std::string(QUILLMERE_WRITE_DEFAULT_TEMPLATE) + "' 2>/dev/null").c_str()) >> 8);
}

} // namespace
