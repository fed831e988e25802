#include "core/checksum.h"

#include <cstdint>
#include <cstring>

void Xor_Fold(void* accumulator, int accLen, const void* data, int dataLen)
{
    if (accumulator == nullptr || data == nullptr || accLen < 1 || dataLen < 1)
        return;
    uint8_t* acc = static_cast<uint8_t*>(accumulator);
    const uint8_t* in = static_cast<const uint8_t*>(data);
    int i = 0;
    if (accLen == 4) {
        // The packs' checksum: eight data bytes at a time, as one word whose two halves both fold into
        // the four accumulator bytes (the byte order does not matter to an XOR of words loaded and
        // stored alike). What is left starts again at accumulator byte 0.
        uint64_t wide = 0;
        for (; i + 8 <= dataLen; i += 8) {
            uint64_t word;
            memcpy(&word, in + i, sizeof word);
            wide ^= word;
        }
        uint32_t sum;
        memcpy(&sum, acc, sizeof sum);
        sum ^= static_cast<uint32_t>(wide) ^ static_cast<uint32_t>(wide >> 32);
        memcpy(acc, &sum, sizeof sum);
    }
    int k = 0;
    for (; i < dataLen; i++) {
        acc[k] ^= in[i];
        if (++k == accLen)
            k = 0;
    }
}

// Longest key whose deciphering takes the fast way below.
static const int FAST_DECODE_KEY_MAX = 64;

// The running-key XOR from key position k; answers the position after the last byte.
static int Autokey(uint8_t* data, int length, uint8_t* key, int keyLen, int k, bool decode)
{
    if (decode && keyLen <= FAST_DECODE_KEY_MAX && length >= 2 * keyLen) {
        // Deciphering, the key byte a data byte meets is the cipher byte a key's length before it (the
        // first key's length meets the key itself). Run backwards, each byte still meets its cipher
        // byte unchanged; the key ends as the last key's length of cipher bytes, kept beforehand.
        uint8_t last[FAST_DECODE_KEY_MAX];
        memcpy(last, data + length - keyLen, static_cast<size_t>(keyLen));
        for (int i = length - 1; i >= keyLen; i--)
            data[i] ^= data[i - keyLen];
        for (int i = 0; i < keyLen; i++)
            data[i] ^= key[(k + i) % keyLen];
        int end = (k + length) % keyLen;
        for (int j = 0; j < keyLen; j++)
            key[(end + j) % keyLen] = last[j];
        return end;
    }
    for (int i = 0; i < length; i++) {
        uint8_t in = data[i];
        uint8_t out = (uint8_t)(in ^ key[k]);
        data[i] = out;
        key[k] = decode ? in : out;
        if (++k == keyLen)
            k = 0;
    }
    return k;
}

void Xor_Autokey(void* data, int length, void* key, int keyLen, bool decode)
{
    if (data == nullptr || key == nullptr || length < 1 || keyLen < 1)
        return;
    Autokey(static_cast<uint8_t*>(data), length, static_cast<uint8_t*>(key), keyLen, 0, decode);
}

static int AutokeyAt(void* data, int length, void* key, int keyLen, int start, bool decode)
{
    // No built-in key: a caller must always give its own.
    if (data == nullptr || key == nullptr || length < 1 || keyLen < 1)
        return -1;
    if (start < 0 || start >= keyLen)
        start = 0;
    return Autokey(static_cast<uint8_t*>(data), length, static_cast<uint8_t*>(key), keyLen, start, decode);
}

int Xor_AutokeyEncodeAt(void* data, int length, void* key, int keyLen, int start)
{
    return AutokeyAt(data, length, key, keyLen, start, false);
}

int Xor_AutokeyDecodeAt(void* data, int length, void* key, int keyLen, int start)
{
    return AutokeyAt(data, length, key, keyLen, start, true);
}
