#include "core/checksum.h"

#include <cstdint>

void Xor_Fold(void* accumulator, int accLen, const void* data, int dataLen)
{
    if (accumulator == nullptr || data == nullptr || accLen < 1 || dataLen < 1)
        return;
    uint8_t* acc = static_cast<uint8_t*>(accumulator);
    const uint8_t* in = static_cast<const uint8_t*>(data);
    int k = 0;
    for (int i = 0; i < dataLen; i++) {
        acc[k] ^= in[i];
        if (++k == accLen)
            k = 0;
    }
}

// The running-key XOR from key position k; answers the position after the last byte.
static int Autokey(uint8_t* data, int length, uint8_t* key, int keyLen, int k, bool decode)
{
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
