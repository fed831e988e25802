/*
 * Converts bytes to Base64 text and back, using the standard alphabet with '=' padding. The
 * encoder writes one four-character group per three input bytes, pads the last group and ends the
 * text with a NUL. All decoders share DecodeWalk, which stops at the first character outside the
 * alphabet (so at '=' or NUL). Its emit callback decides whether to write a byte, just count it,
 * or stop at a limit. Base64_IsComplete separately checks that a text is fully padded and leaves
 * no stray bits.
 */
#include "core/base64.h"

#include <climits>
#include <cstdint>
#include <cstring>

static const char k_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The decoder's limit when the caller sets none.
static const int k_noLimit = 0x40000000;

char Base64_CharOf(int value)
{
    return value >= 0 && value < 64 ? k_alphabet[value] : '\0';
}

int Base64_ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

static int64_t EncodedLen64(int64_t length)
{
    // Rounds up to whole groups of four: 4 bytes give (6 / 3) * 4 = 8 characters.
    return (length + 2) / 3 * 4;
}

int Base64_EncodedLen(const void* source, int length)
{
    if (source == nullptr)
        return 0;
    // A negative length means a NUL-terminated source; -1 is answered when the encoded length
    // would not fit an int.
    int64_t n = length < 0 ? (int64_t)strlen(static_cast<const char*>(source)) : length;
    int64_t len = EncodedLen64(n);
    return len > INT_MAX ? -1 : (int)len;
}

int Base64_Encode(const void* source, int length, char* dest)
{
    if (source == nullptr || dest == nullptr || length == 0)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    size_t n = length < 0 ? strlen(static_cast<const char*>(source)) : (size_t)length;
    // The encoded length must stay below INT_MAX so that the count returned, after the NUL is
    // written, still fits an int.
    if (n == 0 || EncodedLen64((int64_t)n) >= INT_MAX)
        return 0;
    char* out = dest;
    size_t i = 0;
    for (; n - i >= 3; i += 3) {
        uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8 | in[i + 2];
        *out++ = k_alphabet[v >> 18];
        *out++ = k_alphabet[(v >> 12) & 63];
        *out++ = k_alphabet[(v >> 6) & 63];
        *out++ = k_alphabet[v & 63];
    }
    // For "Ma", v is 0x4D6100; its top three 6-bit values, 19, 22 and 4, give "TWE" and one '=' is
    // added.
    if (n - i == 1) {
        uint32_t v = (uint32_t)in[i] << 16;
        *out++ = k_alphabet[v >> 18];
        *out++ = k_alphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8;
        *out++ = k_alphabet[v >> 18];
        *out++ = k_alphabet[(v >> 12) & 63];
        *out++ = k_alphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    *out = '\0';
    return (int)(out - dest);
}

int Base64_EncodeString(const char* source, char* dest)
{
    return Base64_Encode(source, -1, dest);
}

// Walks the values of the text up to its first character outside the alphabet (a NUL included, so
// the walk never passes the string's end), handing every finished byte to emit until it says stop.
// Answers the bytes emitted.
template <typename Emit>
static int DecodeWalk(const char* text, int length, Emit emit)
{
    // With a negative length there is no bound, and only a character outside the alphabet (at the
    // latest the NUL) ends the walk.
    int64_t limit = length < 0 ? INT64_MAX : length;
    uint32_t acc = 0;
    int have = 0; // values held in acc: 0..3
    int count = 0;
    for (int64_t i = 0; i < limit; i++) {
        int v = Base64_ValueOf(text[i]);
        if (v < 0)
            break;
        acc = acc << 6 | (uint32_t)v;
        if (++have == 4) {
            const uint8_t bytes[3] = {(uint8_t)(acc >> 16), (uint8_t)(acc >> 8), (uint8_t)acc};
            for (uint8_t b : bytes) {
                if (!emit(b, count))
                    return count;
                count++;
            }
            acc = 0;
            have = 0;
        }
    }
    // Leftover values: 2 give one byte, 3 give two; a single one gives nothing.
    if (have == 2) {
        // Two values hold 12 bits, whose top 8 are the byte; the low 4 are dropped. Three values
        // hold 18 bits: acc >> 10 and acc >> 2 give two bytes and 2 bits are dropped.
        if (emit((uint8_t)(acc >> 4), count))
            count++;
    } else if (have == 3) {
        if (emit((uint8_t)(acc >> 10), count)) {
            count++;
            if (emit((uint8_t)(acc >> 2), count))
                count++;
        }
    }
    return count;
}

int Base64_DecodeN(const char* text, int length, void* dest, int max)
{
    if (text == nullptr || dest == nullptr || length == 0)
        return 0;
    if (max < 0)
        max = k_noLimit;
    uint8_t* out = static_cast<uint8_t*>(dest);
    return DecodeWalk(text, length, [&](uint8_t b, int at) {
        // Here max counts output bytes, so a full dest stops the walk without writing past it.
        if (at >= max)
            return false;
        out[at] = b;
        return true;
    });
}

int Base64_Decode(const char* text, int length, void* dest)
{
    return Base64_DecodeN(text, length, dest, -1);
}

int Base64_DecodeString(const char* text, void* dest)
{
    return Base64_Decode(text, -1, dest);
}

int Base64_DecodedLen(const char* text, int length)
{
    if (text == nullptr)
        return 0;
    // A length below 1, zero included, means a NUL-terminated text; stopping at INT_MAX keeps the
    // count within an int.
    return DecodeWalk(text, length < 1 ? -1 : length, [](uint8_t, int at) { return at < INT_MAX; });
}

bool Base64_IsComplete(const char* text, int length)
{
    if (text == nullptr || length < 1)
        return false;
    int data = 0;
    while (data < length && Base64_ValueOf(text[data]) >= 0)
        data++;
    int pad = length - data;
    for (int i = data; i < length; i++) {
        if (text[i] != '=')
            return false;
    }
    // For "TWE=", data is 3, tail 3 and pad 1, so tail + pad is 4. A tail of 1 cannot form a byte,
    // and padding with no data is refused.
    int tail = data % 4; // characters of the last, unfinished group
    if (data == 0 || tail == 1 || (pad > 0 && tail + pad != 4))
        return false;
    // The last character of a short group carries 4 (after 2) or 2 (after 3) bits beyond the data.
    int last = Base64_ValueOf(text[data - 1]);
    // 'E' is 4, and 4 & 0x03 is 0, so "TWE=" is complete; "TWF=" leaves bit 1 set and is refused.
    return tail == 0 || (last & (tail == 2 ? 0x0f : 0x03)) == 0;
}
