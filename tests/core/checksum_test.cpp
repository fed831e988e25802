#include "core/checksum.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

TEST(XorFold, FoldsEachByteIntoTheAccumulatorCyclically)
{
    uint8_t acc[4] = {0, 0, 0, 0};
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    Xor_Fold(acc, 4, data, 5);
    EXPECT_EQ((Bytes{0x04, 0x02, 0x03, 0x04}), Bytes(acc, acc + 4));

    // A running accumulator of another width keeps what it held.
    uint8_t acc3[3] = {0xF0, 0x0F, 0xAA};
    const uint8_t more[] = {0x0F, 0xF0, 0xAA, 0xFF};
    Xor_Fold(acc3, 3, more, 4);
    EXPECT_EQ((Bytes{0x00, 0xFF, 0x00}), Bytes(acc3, acc3 + 3));

    // Lengths below 1 and null buffers change nothing.
    Xor_Fold(acc, 0, data, 5);
    Xor_Fold(acc, -4, data, 5);
    Xor_Fold(acc, 4, data, 0);
    Xor_Fold(acc, 4, nullptr, 5);
    Xor_Fold(nullptr, 4, data, 5);
    EXPECT_EQ((Bytes{0x04, 0x02, 0x03, 0x04}), Bytes(acc, acc + 4));
}

TEST(XorAutokey, CipherByteNotKeyByteFeedsTheNextPosition)
{
    uint8_t data[] = {0x01, 0x02, 0x03};
    uint8_t key[] = {0x10, 0x20};
    Xor_Autokey(data, 3, key, 2, false);
    // The third byte is XORed with the first cipher byte 0x11, not with the key byte 0x10.
    EXPECT_EQ((Bytes{0x11, 0x22, 0x12}), Bytes(data, data + 3));
    EXPECT_EQ((Bytes{0x12, 0x22}), Bytes(key, key + 2));

    uint8_t fresh[] = {0x10, 0x20};
    Xor_Autokey(data, 3, fresh, 2, true);
    EXPECT_EQ((Bytes{0x01, 0x02, 0x03}), Bytes(data, data + 3));
    EXPECT_EQ((Bytes{0x12, 0x22}), Bytes(fresh, fresh + 2)); // deciphering keeps the cipher bytes too
}

TEST(XorAutokey, PackStyleFourByteKey)
{
    // A 4-byte key made of a little-endian length, as the packs use it.
    uint8_t data[] = {'Q', 'Z', 'P', 'R', '-', 's', 'e', 'a', 'l', '!'};
    uint8_t key[] = {0x2A, 0x00, 0x00, 0x00};
    Xor_Autokey(data, 10, key, 4, false);
    EXPECT_EQ((Bytes{0x7B, 0x5A, 0x50, 0x52, 0x56, 0x29, 0x35, 0x33, 0x3A, 0x08}), Bytes(data, data + 10));
    EXPECT_EQ((Bytes{0x3A, 0x08, 0x35, 0x33}), Bytes(key, key + 4));

    uint8_t key2[] = {0x2A, 0x00, 0x00, 0x00};
    Xor_Autokey(data, 10, key2, 4, true);
    EXPECT_EQ(0, memcmp(data, "QZPR-seal!", 10));

    Xor_Autokey(data, 10, key2, 0, false); // key length below 1: nothing happens
    Xor_Autokey(data, 10, nullptr, 4, false);
    EXPECT_EQ(0, memcmp(data, "QZPR-seal!", 10));
}

TEST(XorAutokey, FromAPositionContinuesAStreamOverSeveralCalls)
{
    const uint8_t plain[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
    const uint8_t startKey[] = {0xA1, 0xB2, 0xC3};

    uint8_t whole[10];
    memcpy(whole, plain, 10);
    uint8_t k1[3];
    memcpy(k1, startKey, 3);
    Xor_Autokey(whole, 10, k1, 3, false);

    // A start index of 5 is outside the key and becomes 0; after 4 bytes the next position is 1.
    uint8_t pieces[10];
    memcpy(pieces, plain, 10);
    uint8_t k2[3];
    memcpy(k2, startKey, 3);
    int pos = Xor_AutokeyEncodeAt(pieces, 4, k2, 3, 5);
    EXPECT_EQ(1, pos);
    pos = Xor_AutokeyEncodeAt(pieces + 4, 6, k2, 3, pos);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(Bytes(whole, whole + 10), Bytes(pieces, pieces + 10));
    EXPECT_EQ(Bytes(k1, k1 + 3), Bytes(k2, k2 + 3));

    uint8_t k3[3];
    memcpy(k3, startKey, 3);
    pos = Xor_AutokeyDecodeAt(pieces, 7, k3, 3, -2);
    EXPECT_EQ(1, pos);
    pos = Xor_AutokeyDecodeAt(pieces + 7, 3, k3, 3, pos);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(Bytes(plain, plain + 10), Bytes(pieces, pieces + 10));
    EXPECT_EQ(Bytes(k1, k1 + 3), Bytes(k3, k3 + 3));

    // Missing data or key: -1 and nothing touched (there is no built-in key).
    uint8_t k4[3];
    memcpy(k4, startKey, 3);
    EXPECT_EQ(-1, Xor_AutokeyEncodeAt(pieces, 10, nullptr, 4, 0));
    EXPECT_EQ(-1, Xor_AutokeyDecodeAt(pieces, 10, nullptr, 4, 0));
    EXPECT_EQ(-1, Xor_AutokeyEncodeAt(nullptr, 10, k4, 3, 0));
    EXPECT_EQ(-1, Xor_AutokeyEncodeAt(pieces, 0, k4, 3, 0));
    EXPECT_EQ(-1, Xor_AutokeyEncodeAt(pieces, 10, k4, 0, 0));
    EXPECT_EQ(Bytes(plain, plain + 10), Bytes(pieces, pieces + 10));
    EXPECT_EQ(Bytes(startKey, startKey + 3), Bytes(k4, k4 + 3));
}

namespace {

// The plain byte-at-a-time forms, as the header states them.
void ModelFold(Bytes* acc, const Bytes& data)
{
    for (size_t i = 0; i < data.size(); i++)
        (*acc)[i % acc->size()] ^= data[i];
}

int ModelAutokey(Bytes* data, Bytes* key, int k, bool decode)
{
    for (uint8_t& b : *data) {
        uint8_t out = (uint8_t)(b ^ (*key)[(size_t)k]);
        (*key)[(size_t)k] = decode ? b : out;
        b = out;
        k = (k + 1) % (int)key->size();
    }
    return k;
}

Bytes Pattern(size_t n, unsigned seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = (uint8_t)((i * 167 + seed * 31 + (i >> 3)) & 0xFF);
    return b;
}

} // namespace

// Both primitives against the byte-at-a-time model: every length around the word and key sizes the
// faster paths work in, short and long keys (up to past the longest the fast decoder takes), every
// start position, and the key left behind.
TEST(XorPrimitives, MatchTheByteAtATimeModel)
{
    const size_t lengths[] = { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 127, 128, 129, 1000 };
    for (size_t n : lengths) {
        Bytes data = Pattern(n, 1);
        for (int accLen : { 1, 2, 3, 4, 5, 8 }) {
            Bytes acc = Pattern((size_t)accLen, 2);
            Bytes want = acc;
            ModelFold(&want, data);
            Xor_Fold(acc.data(), accLen, data.data(), (int)n);
            EXPECT_EQ(want, acc) << "fold of " << n << " into " << accLen;
        }
        for (int keyLen : { 1, 3, 4, 7, 64, 65 }) {
            for (int start = 0; start < keyLen; start += (keyLen > 8 ? 13 : 1)) {
                for (bool decode : { false, true }) {
                    Bytes key = Pattern((size_t)keyLen, 3);
                    Bytes wantData = data, wantKey = key;
                    int wantPos = ModelAutokey(&wantData, &wantKey, start, decode);
                    Bytes got = data;
                    int pos = decode ? Xor_AutokeyDecodeAt(got.data(), (int)n, key.data(), keyLen, start)
                                     : Xor_AutokeyEncodeAt(got.data(), (int)n, key.data(), keyLen, start);
                    EXPECT_EQ(wantPos, pos) << n << " " << keyLen << " " << start << " " << decode;
                    EXPECT_EQ(wantData, got) << n << " " << keyLen << " " << start << " " << decode;
                    EXPECT_EQ(wantKey, key) << n << " " << keyLen << " " << start << " " << decode;
                }
            }
        }
    }
}
