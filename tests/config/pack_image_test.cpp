// Pack header, seal, verification and XML wrapper, against exact bytes.
#include "config/pack_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// A plain profile pack: header with checksum zero, then the body.
Bytes PlainPack(const char* magic, const std::string& body, uint16_t count = 0)
{
    uint32_t size = (uint32_t)(18 + body.size());
    Bytes b = {(uint8_t)magic[0], (uint8_t)magic[1], (uint8_t)magic[2], (uint8_t)magic[3],
               (uint8_t)size, (uint8_t)(size >> 8), (uint8_t)(size >> 16), (uint8_t)(size >> 24),
               0x00, 0x01, 0, 0, 0, 0, (uint8_t)count, (uint8_t)(count >> 8), 18, 0};
    b.reserve(size);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Sealed packs worked out by hand. The empty body: the checksum folds 51 5A 50 52 | 12 00 00 00 |
// 00 01 00 00 | 00 00 12 00 | 00 00 into 51 5B 50 52. "ABCDEF" (size 24, key 18 00 00 00):
// A^18 = 59, B^00 = 42, C, D unchanged, then E^59 = 1C and F^42 = 04, since each key byte is replaced by
// the cipher byte it produced.
struct SealCase {
    const char* body;
    Bytes sealed;
};

const SealCase kSealCases[] = {
    {"", {0x51, 0x5a, 0x50, 0x52, 0x12, 0x00, 0x00, 0x00, 0x00, 0x01, 0x51, 0x5b, 0x50, 0x52, 0x00, 0x00,
          0x12, 0x00}},
    {"AB", {0x51, 0x5a, 0x50, 0x52, 0x14, 0x00, 0x00, 0x00, 0x00, 0x01, 0x57, 0x5b, 0x11, 0x10, 0x00, 0x00,
            0x12, 0x00, 0x55, 0x42}},
    {"ABCDEF", {0x51, 0x5a, 0x50, 0x52, 0x18, 0x00, 0x00, 0x00, 0x00, 0x01, 0x18, 0x1f, 0x54, 0x56, 0x00,
                0x00, 0x12, 0x00, 0x59, 0x42, 0x43, 0x44, 0x1c, 0x04}},
};

// The element of the "AB" pack, and the Base64 of another sound pack ("ABCDEF") to place as a decoy.
const char kValueOfAB[] = "<CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=</CipherValue>";
const char kDecoy[] = "UVpQUhgAAAAAARgfVFYAABIAWUJDRBwE";

const char kXmlOfAB[] = "<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>"
                        "UVpQUhQAAAAAAVdbERAAABIAVUI="
                        "</CipherValue></CipherData></EncryptedData>";

Bytes FromText(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

TEST(PackImage, SealGivesExactBytesAndVerifyGivesThePlainPackBack)
{
    for (const SealCase& c : kSealCases) {
        SCOPED_TRACE(c.body);
        Bytes plain = PlainPack("QZPR", c.body);
        Bytes image = plain;
        ASSERT_TRUE(Pack_Seal(image.data(), (int)image.size()));
        EXPECT_EQ(c.sealed, image);

        int len = (int)image.size();
        ASSERT_TRUE(Pack_Verify(image.data(), &len, false));
        EXPECT_EQ((int)plain.size(), len);
        // The plain image comes back with the checksum in place.
        Bytes expect = plain;
        memcpy(expect.data() + 10, c.sealed.data() + 10, 4);
        EXPECT_EQ(expect, image);
        // Verification unscrambles in place: a second one fails, unless there is no body to scramble.
        EXPECT_EQ(c.body[0] == '\0', Pack_Verify(image.data(), &len, false));
    }
}

TEST(PackImage, HeaderWriteAndReadAreLittleEndian)
{
    PackHeader h = {{'Q', 'Z', 'P', 'T'}, 0x04030201u, 0x0100, 0xddccbbaau, 0x0605, 18};
    uint8_t out[18];
    PackHeader_Write(&h, out);
    const uint8_t expect[18] = {'Q', 'Z', 'P', 'T', 1, 2, 3, 4, 0x00, 0x01, 0xaa, 0xbb, 0xcc, 0xdd, 5, 6, 18, 0};
    EXPECT_EQ(0, memcmp(expect, out, 18));
    PackHeader back;
    ASSERT_TRUE(PackHeader_Read(out, 18, &back));
    EXPECT_EQ(0x04030201u, back.totalSize);
    EXPECT_EQ(0xddccbbaau, back.checksum);
    EXPECT_EQ(0x0605, back.recordCount);
    EXPECT_FALSE(PackHeader_Read(out, 17, &back));
}

TEST(PackImage, SealRefusesAMismatchedSizeAndChangesNothing)
{
    Bytes image = PlainPack("QZPR", "AB");
    Bytes before = image;
    EXPECT_FALSE(Pack_Seal(image.data(), (int)image.size() - 1));
    EXPECT_FALSE(Pack_Seal(image.data(), 17));
    EXPECT_FALSE(Pack_Seal(nullptr, 20));
    image[4] = 19; // size field no longer the length
    EXPECT_FALSE(Pack_Seal(image.data(), (int)image.size()));
    image[4] = 20;
    EXPECT_EQ(before, image);
}

// The checksum sees every header byte and the last four body bytes. A change to an earlier body byte
// also changes the key for the byte four places on, and the two changes cancel in the fold: the
// format protects the header and the end of the body only, and stored packs depend on it as it is.
TEST(PackImage, ChangedHeaderOrTailByteOrWrongLengthFailsVerification)
{
    const Bytes& sealed = kSealCases[2].sealed; // 6 body bytes
    for (size_t i = 0; i < sealed.size(); i++) {
        Bytes image = sealed;
        image[i] ^= 0x01;
        int len = (int)image.size();
        bool protectedByte = i < 18 || i >= sealed.size() - 4;
        EXPECT_EQ(!protectedByte, Pack_Verify(image.data(), &len, false)) << "byte " << i;
    }
    struct {
        const char* what;
        int delta;
    } lengths[] = {{"truncated", -1}, {"extended", +1}};
    for (auto& l : lengths) {
        Bytes image = sealed;
        image.push_back(0);
        int len = (int)sealed.size() + l.delta;
        EXPECT_FALSE(Pack_Verify(image.data(), &len, false)) << l.what;
    }
    Bytes image = sealed;
    int len = 17;
    EXPECT_FALSE(Pack_Verify(image.data(), &len, false));
    EXPECT_FALSE(Pack_Verify(nullptr, &len, false));
}

TEST(PackImage, APackOfTheOtherKindFailsTheMagicTest)
{
    Bytes profile = kSealCases[1].sealed;
    int len = (int)profile.size();
    EXPECT_FALSE(Pack_Verify(profile.data(), &len, true));

    Bytes tpl = PlainPack("QZPT", "AB");
    ASSERT_TRUE(Pack_Seal(tpl.data(), (int)tpl.size()));
    Bytes copy = tpl;
    len = (int)copy.size();
    EXPECT_FALSE(Pack_Verify(copy.data(), &len, false));
    len = (int)tpl.size();
    EXPECT_TRUE(Pack_Verify(tpl.data(), &len, true));
}

TEST(PackImage, BuildXmlGivesTheOneLineWrapper)
{
    int textLen = 0;
    char* text = Pack_BuildXml(kSealCases[1].sealed.data(), (int)kSealCases[1].sealed.size(), &textLen);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(kXmlOfAB, text);
    EXPECT_EQ((int)strlen(kXmlOfAB), textLen);
    free(text);
    EXPECT_EQ(nullptr, Pack_BuildXml(nullptr, 4, &textLen));
}

TEST(PackImage, IsXmlRecognisesTheDeclaration)
{
    struct {
        const char* text;
        bool xml;
        const char* quirk;
    } cases[] = {
        {"<?xml version=\"1.0\"?>", true, "plain declaration"},
        {"\r\n\r\n  \t<?xml version", true, "leading blank lines and blanks"},
        {"<?XML ", true, "capitals followed by a blank"},
        {"<?xMl\n", true, "mixed case followed by a line end"},
        {"\xef\xbb\xbf<?xml ", true, "bytes from 0x80 up are skipped like blanks"},
        {"<?xmlx version", false, "a fourth letter after xml"},
        {"<?xml", false, "fewer than six bytes from the first byte kept"},
        {"   <?xm", false, "too short after the blanks"},
        {"QZPR<?xml ", false, "binary pack"},
        {"<!xml ", false, "not a processing instruction"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.xml, Pack_IsXml((const uint8_t*)c.text, (int)strlen(c.text))) << c.quirk;
}

TEST(PackImage, FindCipherValueNeedsRoomForTheClosingTag)
{
    std::string t = "<a><CipherValue>QQ==</CipherValue>";
    EXPECT_EQ(16, Pack_FindCipherValue((const uint8_t*)t.data(), (int)t.size()));
    std::string none = "<a><Cipher>QQ==</Cipher>..................";
    EXPECT_EQ(-1, Pack_FindCipherValue((const uint8_t*)none.data(), (int)none.size()));
    // The tag must start before length - 13 - 14.
    std::string late = "<CipherValue></CipherValue>";
    EXPECT_EQ(-1, Pack_FindCipherValue((const uint8_t*)late.data(), (int)late.size()));
    std::string justIn = "<CipherValue>Q</CipherValue>";
    EXPECT_EQ(13, Pack_FindCipherValue((const uint8_t*)justIn.data(), (int)justIn.size()));
}

TEST(PackImage, XmlVerifiesToThePlainPack)
{
    Bytes plain = PlainPack("QZPR", "AB");
    memcpy(plain.data() + 10, kSealCases[1].sealed.data() + 10, 4);
    struct {
        std::string text;
        const char* quirk;
    } cases[] = {
        {kXmlOfAB, "as written, closing tags at the end of the file"},
        {std::string("\n\n<?XML version=\"1.0\"?>\r\n<EncryptedData><CipherData><CipherValue>\r\n"
                     "    UVpQUhQAAAAA\r\n    AVdbERAAABIAVUI=\r\n</CipherValue></CipherData></EncryptedData>\r\n"),
         "Base64 broken over indented lines"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=</CipherValue>",
         "closing tag ends exactly at the end of the file"},
        // A CipherValue inside markup that holds no element is text: a viewer shows the element's
        // value, and that is the one applied, not a decoy placed before it.
        {std::string("<?xml version=\"1.0\"?><!-- <CipherValue>") + kDecoy + "</CipherValue> -->" + kValueOfAB,
         "a decoy in a comment"},
        {std::string("<?xml version=\"1.0\"?><?note <CipherValue>") + kDecoy + "</CipherValue> ?>" + kValueOfAB,
         "a decoy in a processing instruction"},
        {std::string("<?xml version=\"1.0\"?><a><![CDATA[<CipherValue>") + kDecoy + "</CipherValue>]]></a>" +
             kValueOfAB,
         "a decoy in a CDATA section"},
        {std::string("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY d \"<CipherValue>") + kDecoy +
             "</CipherValue>\"> <!-- ] > -->]>" + kValueOfAB,
         "a decoy in a document type's entity, with a bracket and '>' in a comment of its own"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.quirk);
        Bytes image = FromText(c.text);
        int len = (int)image.size();
        ASSERT_TRUE(Pack_Verify(image.data(), &len, false));
        ASSERT_EQ(20, len);
        EXPECT_EQ(plain, Bytes(image.begin(), image.begin() + len));
    }
}

TEST(PackImage, DamagedXmlFails)
{
    struct {
        std::string text;
        const char* quirk;
    } cases[] = {
        {"<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=",
         "no closing tag"},
        {"<?xml version=\"1.0\"?><EncryptedData><CipherData>UVpQUhQAAAAAAVdbERAAABIAVUI=</CipherValue>",
         "no opening tag"},
        {"<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>    \n   </CipherValue></CipherData>",
         "nothing between the tags"},
        // "AB" pack with its last byte dropped: the size field (20) differs from the decoded length.
        {"<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVQ=="
         "</CipherValue></CipherData></EncryptedData>",
         "decoded pack shorter than its size field"},
        // A damaged Base64 character changes a body byte: the checksum fails.
        {"<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUM="
         "</CipherValue></CipherData></EncryptedData>",
         "changed body byte"},
        // Bytes the decoder would pass over: the pack itself is sound, the value around it is not.
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=QUJD</CipherValue>",
         "text after the padding"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI==</CipherValue>",
         "padding past the last group"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQA\xc3\xa9" "AAAAAVdbERAAABIAVUI=</CipherValue>",
         "bytes from 0x80 up between the characters"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=\xff</CipherValue>",
         "a byte from 0x80 up after the padding"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUJ=</CipherValue>",
         "the last character's unused bits set (decodes as the sound value)"},
        {"<?xml version=\"1.0\"?><CipherValue>UVpQUhQAAAAAAVdbERAAABIAVUI=!</CipherValue>",
         "a character outside the alphabet"},
        // Which of two values counts would depend on the reader.
        {std::string("<?xml version=\"1.0\"?>") + kValueOfAB + "<CipherValue>" + kDecoy + "</CipherValue>",
         "a second CipherValue element"},
        {std::string("<?xml version=\"1.0\"?><!-- ") + kValueOfAB + " -->", "the only value inside a comment"},
        {std::string("<?xml version=\"1.0\"?><!-- ") + kValueOfAB, "the only value inside an unended comment"},
    };
    for (auto& c : cases) {
        Bytes image = FromText(c.text);
        int len = (int)image.size();
        EXPECT_FALSE(Pack_Verify(image.data(), &len, false)) << c.quirk;
    }
}

TEST(PackImage, UnwrapLeavesTheBufferAloneOnFailure)
{
    std::string text = "<?xml version=\"1.0\"?><CipherValue>UVpQ";
    Bytes image = FromText(text);
    int len = (int)image.size();
    EXPECT_FALSE(Pack_UnwrapXml(image.data(), &len));
    EXPECT_EQ((int)text.size(), len);
    EXPECT_EQ(FromText(text), image);
}

TEST(PackImage, CheckHeaderReportsFieldsOfBinaryAndXmlPacks)
{
    Bytes plain = PlainPack("QZPR", "ABCDEF", 0x0203);
    int size = 0, version = 0, count = 0;
    ASSERT_TRUE(Pack_CheckHeader(plain.data(), (int)plain.size(), false, &size, &version, &count));
    EXPECT_EQ(24, size);
    EXPECT_EQ(0x0100, version);
    EXPECT_EQ(0x0203, count);
    EXPECT_FALSE(Pack_CheckHeader(plain.data(), (int)plain.size(), true, &size, &version, &count));
    EXPECT_FALSE(Pack_CheckHeader(plain.data(), 17, false, &size, &version, &count));
    Bytes badHeaderSize = plain;
    badHeaderSize[16] = 19;
    EXPECT_FALSE(Pack_CheckHeader(badHeaderSize.data(), (int)badHeaderSize.size(), false, nullptr, nullptr,
                                  nullptr));

    // Only the header is decoded; the rest of the text may be anything.
    Bytes xml = FromText("<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>"
                         "UVpQUhgAAAAA\n  ARgfVFYCABIA!!!not base64 at all</CipherValue></CipherData>");
    Bytes before = xml;
    size = version = count = 0;
    ASSERT_TRUE(Pack_CheckHeader(xml.data(), (int)xml.size(), false, &size, &version, &count));
    EXPECT_EQ(24, size);
    EXPECT_EQ(0x0100, version);
    EXPECT_EQ(2, count);
    EXPECT_EQ(before, xml);

    Bytes shortXml = FromText("<?xml version=\"1.0\"?><CipherValue>UVpQUhgAAAAA</CipherValue>");
    EXPECT_FALSE(Pack_CheckHeader(shortXml.data(), (int)shortXml.size(), false, nullptr, nullptr, nullptr));
}

} // namespace
