#include "core/base64.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(Base64, EncodesTheStandardVectors)
{
    struct {
        std::string in, out;
    } cases[] = {
        // The test vectors of RFC 4648, section 10.
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},          // the two last alphabet characters
        {std::string("\x00\x00\x00\x00", 4), "AAAAAA=="}, // NUL bytes are data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        char buf[32];
        memset(buf, '#', sizeof buf);
        int n = Base64_Encode(c.in.data(), (int)c.in.size(), buf);
        EXPECT_EQ((int)c.out.size(), n);
        EXPECT_EQ(c.out, std::string(buf, n));
        EXPECT_EQ('\0', buf[n]);
        EXPECT_EQ('#', buf[n + 1]);
        EXPECT_EQ(n, Base64_EncodedLen(c.in.data(), (int)c.in.size()));

        unsigned char back[32];
        memset(back, '#', sizeof back);
        EXPECT_EQ((int)c.in.size(), Base64_DecodeString(c.out.c_str(), back));
        EXPECT_EQ(c.in, std::string((char*)back, c.in.size()));
        EXPECT_EQ('#', back[c.in.size()]); // no NUL is written
        EXPECT_EQ((int)c.in.size(), Base64_DecodedLen(c.out.c_str(), 0));
    }
    char buf[8] = "#######";
    EXPECT_EQ(4, Base64_EncodeString("fo", buf)); // a negative length takes the string length
    EXPECT_STREQ("Zm8=", buf);
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(0, Base64_Encode("foo", 0, buf)); // nothing at all is written
    EXPECT_EQ(0, Base64_EncodeString("", buf));
    EXPECT_EQ(0, Base64_Encode(nullptr, 3, buf));
    EXPECT_EQ('#', buf[0]);
    EXPECT_EQ(0, Base64_EncodedLen("foo", 0));
    EXPECT_EQ(8, Base64_EncodedLen("foob", -1));
}

TEST(Base64, DecoderStopsAtTheFirstCharacterOutsideTheAlphabet)
{
    struct {
        const char* text;
        int length, max;
        std::string out;
    } cases[] = {
        {"Zm9v\r\nYmFy", -1, -1, "foo"},      // a line break ends decoding
        {"Zm9v YmFy", -1, -1, "foo"},         // so does a blank
        {"Zm9vYg==Zm9v", -1, -1, "foob"},     // and padding: nothing after it is read
        {"Zm9vY", -1, -1, "foo"},             // a single leftover value gives nothing
        {"Zm9vYmFy", 4, -1, "foo"},           // only length characters are read
        {"Zm9vYmFy", 6, -1, "foob"},          // 2 leftover values give 1 byte
        {"Zm9vYmFy", 7, -1, "fooba"},         // 3 give 2
        {"Zm9vYmFy", 100, -1, "foobar"},      // a length past the NUL stops at the NUL
        {"Zm9vYmFy", -1, 2, "fo"},            // max bytes at most
        {"Zm9vYmE=", -1, 4, "foob"},          // max reached inside the leftover bytes
        {"Zm9vYmFy", -1, 0, ""},
        {"Zm9vYmFy", 0, -1, ""},              // a length of 0 decodes nothing
        {"*Zm9v", -1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " length " << c.length << " max " << c.max);
        unsigned char buf[16];
        memset(buf, '#', sizeof buf);
        int n = Base64_DecodeN(c.text, c.length, buf, c.max);
        EXPECT_EQ(c.out, std::string((char*)buf, n));
        EXPECT_EQ('#', buf[n]);
    }
    unsigned char buf[8];
    EXPECT_EQ(0, Base64_DecodeN(nullptr, -1, buf, -1));
    EXPECT_EQ(3, Base64_Decode("Zm9vYmFy", 4, buf));
    EXPECT_EQ(6, Base64_DecodedLen("Zm9vYmFy", -1)); // below 1: the whole string, unlike the decoder
    EXPECT_EQ(3, Base64_DecodedLen("Zm9vYmFy", 4));
    EXPECT_EQ(4, Base64_DecodedLen("Zm9vYg==", 0));
    EXPECT_EQ(0, Base64_DecodedLen(nullptr, 0));
}

TEST(Base64, CompleteTextHasNothingBesideItsCharacters)
{
    struct {
        const char* text;
        bool complete;
    } cases[] = {
        {"Zm9vYmFy", true},       // whole groups
        {"Zm9vYg==", true},       // one byte in the last group, padded
        {"Zm9vYmE=", true},       // two bytes, padded
        {"Zm9vYg", true},         // the same without padding: the length says as much
        {"Zm9vYmE", true},
        {"Zm9vYg==Zm9v", false},  // text after the padding
        {"Zm9vYg===", false},     // padding past the group
        {"Zm9vYg=", false},       // padding short of the group
        {"Zm9vYmFy=", false},     // padding after a whole group
        {"Zm9vY", false},         // a lone last character carries no byte
        {"Zm9vYh==", false},      // 'h' sets bits that the one byte leaves unused
        {"Zm9vYmF=", false},      // 'F' likewise after three characters
        {"Zm9v YmFy", false},     // a blank: callers drop white space first
        {"Zm9v\xc3\xa9", false},
        {"=", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.complete, Base64_IsComplete(c.text, (int)strlen(c.text))) << c.text;
    EXPECT_FALSE(Base64_IsComplete(nullptr, 4));
    EXPECT_TRUE(Base64_IsComplete("Zm9vYmFy", 4)); // only length characters are looked at
}

TEST(Base64, AlphabetLookups)
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int v = 0; v < 64; v++) {
        EXPECT_EQ(alphabet[v], Base64_CharOf(v));
        EXPECT_EQ(v, Base64_ValueOf(alphabet[v]));
    }
    EXPECT_EQ('\0', Base64_CharOf(64));
    EXPECT_EQ('\0', Base64_CharOf(-1));
    for (char c : std::string("=-_ \n\0\x80\xFF", 8))
        EXPECT_EQ(-1, Base64_ValueOf(c)) << (int)(unsigned char)c;
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; i++)
        all.push_back((char)i);
    std::string text(Base64_EncodedLen(all.data(), 256) + 1, '\0');
    int n = Base64_Encode(all.data(), 256, &text[0]);
    ASSERT_EQ(344, n);
    EXPECT_EQ(0, text.compare(0, 8, "AAECAwQF"));
    EXPECT_EQ(0, text.compare(n - 8, 8, "/P3+/w==")); // FC FD FE FF
    std::string back(256, '\0');
    EXPECT_EQ(256, Base64_Decode(text.c_str(), n, &back[0]));
    EXPECT_EQ(all, back);
}
