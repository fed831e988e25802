/*
 * Implements a byte buffer that either writes into its own growing heap storage or reads from
 * caller memory, and a list of typed fields that are packed into one block later. Both share
 * KindLength and StoreValue, which turn a kind and a value into bytes in little- or big-endian
 * order as netOrder says, so a ByteBuf write and a packed FieldList field lay a value out alike.
 * Most operations first check the sticky ok flag and clear it on failure, so after one error the
 * rest of a record's calls do nothing. A ByteBuf's position moves with each write or read, its
 * size bounds reads and triggers growth, and written keeps the highest position reached, which is
 * the length ByteBuf_Length reports. A FieldList records only pointers (or owned copies) and
 * lengths until FieldList_Pack reads every value and writes them back to back.
 */
#include "core/byte_buf.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The most characters ByteBuf_AppendFormat keeps from one formatting; its local array adds one
// byte for vsnprintf's NUL, so longer output is cut to this many.
enum { APPEND_FORMAT_MAX = 256 };

// The number of bytes a value of the kind occupies; the given length for raw bytes; -1 for an unknown
// kind or a string too long to count.
static int KindLength(int kind, const void* value, int length)
{
    switch (kind) {
    case BYTEKIND_RAW:
        return length;
    case BYTEKIND_STRING: {
        if (value == nullptr)
            return -1;
        size_t n = strlen(static_cast<const char*>(value));
        // The count includes the NUL, so "abc" takes 4 bytes; a string too long to count with its
        // NUL gives -1, which both ByteBuf_Put and FieldList_AppendEntry refuse because it is
        // below 1.
        return n < INT32_MAX ? static_cast<int>(n) + 1 : -1;
    }
    case BYTEKIND_U32:
    case BYTEKIND_U32B:
        return 4;
    case BYTEKIND_U16:
        return 2;
    default:
        return -1;
    }
}

// Integers are stored byte by byte in the chosen order, whatever the host's order.
static void StoreU32(uint8_t* out, uint32_t v, bool bigEndian)
{
    // Big-endian puts the most significant byte first: 0x01020304 is stored 01 02 03 04, and 04 03
    // 02 01 in little-endian.
    if (bigEndian) {
        out[0] = static_cast<uint8_t>(v >> 24);
        out[1] = static_cast<uint8_t>(v >> 16);
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
    } else {
        out[0] = static_cast<uint8_t>(v);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v >> 16);
        out[3] = static_cast<uint8_t>(v >> 24);
    }
}

static void StoreU16(uint8_t* out, uint16_t v, bool bigEndian)
{
    // Index 0 gets the high byte only in big-endian order, so 0x1234 is stored 12 34 there and 34
    // 12 otherwise.
    out[bigEndian ? 0 : 1] = static_cast<uint8_t>(v >> 8);
    out[bigEndian ? 1 : 0] = static_cast<uint8_t>(v);
}

// The inverse of StoreU32 for the same flag, so a value written and read back with the same
// netOrder comes back unchanged.
static uint32_t LoadU32(const uint8_t* in, bool bigEndian)
{
    if (bigEndian)
        return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | in[3];
    return (uint32_t(in[3]) << 24) | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
}

static uint16_t LoadU16(const uint8_t* in, bool bigEndian)
{
    return bigEndian ? static_cast<uint16_t>((in[0] << 8) | in[1]) : static_cast<uint16_t>((in[1] << 8) | in[0]);
}

// Writes one value of a kind (integers read from the value pointer in host form) at out.
static void StoreValue(uint8_t* out, int kind, const void* value, int length, bool bigEndian)
{
    // Integers are copied out with memcpy, so the value pointer needs no particular alignment; U32
    // and U32B take the same path.
    if (kind == BYTEKIND_U32 || kind == BYTEKIND_U32B) {
        uint32_t v;
        memcpy(&v, value, sizeof v);
        StoreU32(out, v, bigEndian);
    } else if (kind == BYTEKIND_U16) {
        uint16_t v;
        memcpy(&v, value, sizeof v);
        StoreU16(out, v, bigEndian);
    } else {
        // Raw bytes and strings are copied as they are; for a string, length already includes its
        // NUL.
        memcpy(out, value, static_cast<size_t>(length));
    }
}

// Bytes left to read at the position; negative once a string read has stepped past the end.
static int64_t Remaining(const ByteBuf* buf)
{
    // Computed in 64 bits; a string read that found no NUL leaves position at size + 1, giving -1
    // here, which makes every later read's size check fail.
    return static_cast<int64_t>(buf->size) - buf->position;
}

static void MarkWritten(ByteBuf* buf)
{
    // Here written only rises, so seeking back and rewriting earlier bytes does not shorten the
    // reported length.
    if (buf->position > buf->written)
        buf->written = buf->position;
}

// ---------------------------------------------------------------------------------------------------
// ByteBuf set-up

static void InitReader(ByteBuf* buf, const void* data, int length, int position, int netOrder)
{
    if (buf == nullptr)
        return;
    // Zeroing leaves growStep at 0, which marks the buffer as a reader: Reserve will never
    // reallocate its bytes and Free will never release them.
    memset(buf, 0, sizeof *buf);
    buf->netOrder = netOrder;
    buf->ok = 1;
    // A reader over nothing, or with a position outside its data, can read nothing.
    if (length < 0 || (data == nullptr && length > 0) || position < 0 || position > length) {
        // A rejected reader keeps null data and size 0 with ok cleared, so every later call on it
        // fails at once.
        buf->ok = 0;
        return;
    }
    // Writes through a reader go to the caller's bytes, inside their length only.
    buf->data = static_cast<uint8_t*>(const_cast<void*>(data));
    buf->size = length;
    buf->position = position;
}

void ByteBuf_Init(ByteBuf* buf, const void* data, int length, int position)
{
    InitReader(buf, data, length, position, 0);
}

void ByteBuf_InitNet(ByteBuf* buf, const void* data, int length, int position)
{
    InitReader(buf, data, length, position, 1);
}

static void InitWriter(ByteBuf* buf, int growStep, int netOrder)
{
    if (buf == nullptr)
        return;
    // A writer starts with null data and size 0; its first write's Reserve allocates the storage
    // through realloc of null.
    memset(buf, 0, sizeof *buf);
    buf->ok = 1;
    // A grow step above 0 is what marks the storage as the writer's own; a writer asked for 0 or less
    // grows by exactly what each write is missing.
    buf->growStep = growStep > 0 ? growStep : 1;
    buf->netOrder = netOrder;
}

void ByteBuf_InitWriter(ByteBuf* buf, int growStep)
{
    InitWriter(buf, growStep, 0);
}

void ByteBuf_InitWriterNet(ByteBuf* buf, int growStep)
{
    InitWriter(buf, growStep, 1);
}

void ByteBuf_Reset(ByteBuf* buf)
{
    if (buf == nullptr)
        return;
    // Storage and size stay, so the old bytes remain in memory, but written 0 makes the length 0
    // until new writes pass them.
    buf->position = 0;
    buf->ok = 1;
    buf->written = 0;
}

void ByteBuf_Free(ByteBuf* buf)
{
    // A reader is skipped; after a writer is freed its growStep is 0 as well, so a second call
    // does nothing.
    if (buf == nullptr || buf->growStep <= 0)
        return;
    free(buf->data);
    // netOrder is carried across the memset, and ok is set back to 1.
    int32_t netOrder = buf->netOrder;
    memset(buf, 0, sizeof *buf);
    buf->ok = 1;
    buf->netOrder = netOrder;
}

// ---------------------------------------------------------------------------------------------------
// ByteBuf writing

bool ByteBuf_Reserve(ByteBuf* buf, int n)
{
    if (buf == nullptr || n < 0)
        return false;
    // How far the position plus n overruns the size, in 64 bits so large values cannot overflow; 0
    // or less means the bytes already fit.
    int64_t missing = static_cast<int64_t>(buf->position) + n - buf->size;
    if (missing < 1)
        return true;
    // Only a writer's own storage grows; a reader's bytes belong to its caller.
    if (buf->growStep <= 0)
        return false;
    // Growth is at least growStep: with position 10, n 4, size 12 and growStep 16, missing is 2,
    // raised to 16, and the storage grows to 28 bytes.
    if (missing < buf->growStep)
        missing = buf->growStep;
    int64_t newSize = buf->size + missing;
    if (newSize > INT32_MAX)
        return false;
    uint8_t* data = static_cast<uint8_t*>(realloc(buf->data, static_cast<size_t>(newSize)));
    if (data == nullptr)
        return false;
    // New bytes are zeroed, so storage reserved but not yet written reads as 0.
    memset(data + buf->size, 0, static_cast<size_t>(missing));
    buf->data = data;
    buf->size = static_cast<int32_t>(newSize);
    return true;
}

int ByteBuf_Put(ByteBuf* buf, int kind, const void* value, int length)
{
    if (buf == nullptr)
        return 0;
    if (!buf->ok)
        return 0;
    int n = KindLength(kind, value, length);
    // A raw length of 0 or below, a null value, an unknown kind or no room all clear ok, and
    // nothing is written.
    if (n < 1 || value == nullptr || !ByteBuf_Reserve(buf, n)) {
        buf->ok = 0;
        return 0;
    }
    StoreValue(buf->data + buf->position, kind, value, n, buf->netOrder != 0);
    buf->position += n;
    MarkWritten(buf);
    return buf->ok;
}

int ByteBuf_PutBytes(ByteBuf* buf, const void* bytes, int n)
{
    return ByteBuf_Put(buf, BYTEKIND_RAW, bytes, n);
}

int ByteBuf_PutU8(ByteBuf* buf, uint32_t value)
{
    // Only the low 8 bits of value are kept; ByteBuf_PutU16 likewise keeps the low 16.
    uint8_t b = static_cast<uint8_t>(value);
    return ByteBuf_Put(buf, BYTEKIND_RAW, &b, 1);
}

int ByteBuf_PutU16(ByteBuf* buf, uint32_t value)
{
    uint16_t v = static_cast<uint16_t>(value);
    return ByteBuf_Put(buf, BYTEKIND_U16, &v, 2);
}

int ByteBuf_PutU32(ByteBuf* buf, uint32_t value)
{
    return ByteBuf_Put(buf, BYTEKIND_U32, &value, 4);
}

int ByteBuf_PutU32B(ByteBuf* buf, uint32_t value)
{
    return ByteBuf_Put(buf, BYTEKIND_U32B, &value, 4);
}

int ByteBuf_PutStringOrEmpty(ByteBuf* buf, const char* text)
{
    return ByteBuf_Put(buf, BYTEKIND_STRING, text != nullptr ? text : "", 0);
}

int ByteBuf_PutText(ByteBuf* buf, const char* text)
{
    if (buf == nullptr)
        return 0;
    // Null or empty text is not a failure here, unlike ByteBuf_PutBytes with n 0; ok is answered
    // unchanged.
    if (text == nullptr || text[0] == '\0')
        return buf->ok;
    size_t n = strlen(text);
    // strlen is checked against the int range before the cast; a longer text clears ok.
    if (n > INT32_MAX) {
        buf->ok = 0;
        return 0;
    }
    return ByteBuf_Put(buf, BYTEKIND_RAW, text, static_cast<int>(n));
}

int ByteBuf_AppendFormat(ByteBuf* buf, const char* format, ...)
{
    if (buf == nullptr)
        return 0;
    if (format == nullptr) {
        buf->ok = 0;
        return 0;
    }
    char text[APPEND_FORMAT_MAX + 1];
    va_list args;
    va_start(args, format);
    // Formatting happens before ok is tested, so the arguments are read on a failed buffer too; n
    // is consulted only for an error.
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A formatting error appends an empty string, which writes one NUL.
    if (n < 0)
        text[0] = '\0';
    if (!buf->ok)
        return 0;
    if (buf->position > 0) {
        // Continue the string whose NUL sits just before the position.
        if (buf->position > buf->size || buf->data[buf->position - 1] != '\0') {
            buf->ok = 0;
            return 0;
        }
        // Stepping back one byte lets the new text overwrite that NUL: with "ab\0" and position 3,
        // appending "cd" leaves "abcd\0" and position 5.
        buf->position--;
    }
    return ByteBuf_PutStringOrEmpty(buf, text);
}

int ByteBuf_Fill(ByteBuf* buf, int byte, int n)
{
    if (buf == nullptr)
        return 0;
    if (!buf->ok)
        return 0;
    // Reserve with n 0 succeeds, so a zero fill answers ok untouched; memset stores byte's low 8
    // bits.
    if (n < 0 || !ByteBuf_Reserve(buf, n)) {
        buf->ok = 0;
        return 0;
    }
    if (n == 0)
        return buf->ok;
    memset(buf->data + buf->position, byte, static_cast<size_t>(n));
    buf->position += n;
    MarkWritten(buf);
    return buf->ok;
}

int ByteBuf_Seek(ByteBuf* buf, int position, bool allowGrow)
{
    if (buf == nullptr || position < 0)
        return 0;
    int answer = 0;
    // Any target within size moves the position directly, for readers and writers alike and
    // without looking at ok.
    if (position <= buf->size) {
        buf->position = position;
        answer = 1;
    } else if (buf->growStep > 0 && allowGrow) {
        // Beyond the size a writer first jumps to size, then zero-fills the gap: seeking to 100
        // with size 64 fills 36 bytes and ends at 100. A failed fill puts the position back but,
        // through ByteBuf_Fill, leaves ok cleared.
        int32_t old = buf->position;
        buf->position = buf->size;
        answer = ByteBuf_Fill(buf, 0, position - buf->size);
        if (!answer)
            buf->position = old;
    }
    // A successful seek counts as writing, so seeking forward inside the storage also raises the
    // length.
    if (answer)
        MarkWritten(buf);
    return answer;
}

// ---------------------------------------------------------------------------------------------------
// ByteBuf reading

int ByteBuf_GetBytes(ByteBuf* buf, void* dest, int n)
{
    if (buf == nullptr)
        return 0;
    // n must be at least 1 and no more than what remains; a failure also zeroes dest, even when ok
    // was already 0.
    if (buf->ok && dest != nullptr && n >= 1 && n <= Remaining(buf)) {
        memcpy(dest, buf->data + buf->position, static_cast<size_t>(n));
        buf->position += n;
    } else {
        buf->ok = 0;
    }
    if (!buf->ok && dest != nullptr && n > 0)
        memset(dest, 0, static_cast<size_t>(n));
    return buf->ok;
}

int ByteBuf_GetU8(ByteBuf* buf, uint8_t* dest)
{
    return ByteBuf_GetBytes(buf, dest, 1);
}

int ByteBuf_GetU16(ByteBuf* buf, uint16_t* dest)
{
    if (buf == nullptr)
        return 0;
    if (buf->ok && dest != nullptr && Remaining(buf) >= 2) {
        *dest = LoadU16(buf->data + buf->position, buf->netOrder != 0);
        buf->position += 2;
    } else {
        buf->ok = 0;
    }
    // On any failure, including an earlier one, *dest reads 0 rather than stale data.
    if (!buf->ok && dest != nullptr)
        *dest = 0;
    return buf->ok;
}

int ByteBuf_GetU32(ByteBuf* buf, uint32_t* dest)
{
    if (buf == nullptr)
        return 0;
    if (buf->ok && dest != nullptr && Remaining(buf) >= 4) {
        *dest = LoadU32(buf->data + buf->position, buf->netOrder != 0);
        buf->position += 4;
    } else {
        buf->ok = 0;
    }
    if (!buf->ok && dest != nullptr)
        *dest = 0;
    return buf->ok;
}

// Length of the string at the position: up to its NUL, or to the end of the data.
static int32_t StringLengthAt(const ByteBuf* buf)
{
    // Callers check that Remaining is above 0 first, so the memchr range is positive.
    const uint8_t* start = buf->data + buf->position;
    const void* nul = memchr(start, 0, static_cast<size_t>(Remaining(buf)));
    return nul != nullptr ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - start)
                          : static_cast<int32_t>(Remaining(buf));
}

int ByteBuf_GetString(ByteBuf* buf, char* dest, int max)
{
    if (buf == nullptr)
        return -1;
    if (dest == nullptr || max < 0) {
        buf->ok = 0;
        return -1;
    }
    // dest becomes an empty string before ok is checked, so after a failure that passed the
    // argument checks it holds "".
    dest[0] = '\0';
    if (!buf->ok)
        return -1;
    if (Remaining(buf) <= 0) {
        buf->ok = 0;
        return max; // callers rely on max here, not -1
    }
    int32_t len = StringLengthAt(buf);
    // Copies at most max characters but still steps past the whole string: with "hello\0" and max
    // 3, dest is "hel", the answer 3, and the position advances 6.
    int32_t n = len < max ? len : max;
    memcpy(dest, buf->data + buf->position, static_cast<size_t>(n));
    dest[n] = '\0';
    // Past the NUL; one past the end when there was none, so that the next read fails.
    buf->position += len + 1;
    return n;
}

int ByteBuf_GetStringN(ByteBuf* buf, char* dest, int size)
{
    if (buf == nullptr)
        return -1;
    if (size < 1) {
        buf->ok = 0;
        return -1;
    }
    return ByteBuf_GetString(buf, dest, size - 1);
}

int ByteBuf_GetStringAllocMax(ByteBuf* buf, int max, char** out)
{
    if (buf == nullptr)
        return 0;
    if (out == nullptr) {
        buf->ok = 0;
        return 0;
    }
    if (!buf->ok)
        return 0;
    if (Remaining(buf) <= 0) {
        buf->ok = 0;
        return 0;
    }
    int32_t len = StringLengthAt(buf);
    // When max is above 0 at most max - 1 characters are kept: max 4 with a 10-character string
    // keeps 3 and advances 11 bytes; max 0 or less keeps all.
    int32_t keep = (max > 0 && len > max - 1) ? max - 1 : len;
    // The block holds the kept characters and a NUL; the caller releases it with free.
    char* text = static_cast<char*>(malloc(static_cast<size_t>(keep) + 1));
    if (text == nullptr) {
        buf->ok = 0;
        return 0;
    }
    memcpy(text, buf->data + buf->position, static_cast<size_t>(keep));
    text[keep] = '\0';
    *out = text;
    buf->position += len + 1;
    return buf->ok;
}

int ByteBuf_GetStringAlloc(ByteBuf* buf, char** out)
{
    return ByteBuf_GetStringAllocMax(buf, 0, out);
}

int ByteBuf_Skip(ByteBuf* buf, int n)
{
    if (buf == nullptr)
        return 0;
    if (n < 1)
        return buf->ok;
    // A skip larger than what remains clears ok and leaves the position where it was.
    if (buf->ok && n <= Remaining(buf))
        buf->position += n;
    else
        buf->ok = 0;
    return buf->ok;
}

int ByteBuf_Length(const ByteBuf* buf)
{
    // The length is the highest position written, not the current position.
    return buf == nullptr ? 0 : buf->written;
}

int ByteBuf_IsOk(const ByteBuf* buf)
{
    return buf == nullptr ? 0 : buf->ok;
}

int ByteBuf_Position(const ByteBuf* buf)
{
    return buf == nullptr ? 0 : buf->position;
}

// ---------------------------------------------------------------------------------------------------
// FieldList

void FieldList_Init(FieldList* list)
{
    if (list == nullptr)
        return;
    memset(list, 0, sizeof *list);
    // A FieldList's success value is -1, not 1 as in ByteBuf; both are non-zero, so truth tests
    // work for either.
    list->ok = -1;
}

void FieldList_SetNetOrder(FieldList* list)
{
    if (list != nullptr)
        list->netOrder = 1;
}

void FieldList_Free(FieldList* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; i++) {
        if (list->entries[i].owned)
            free(const_cast<void*>(list->entries[i].value));
    }
    // entries and extraBuffer go back to null, so the list can take new fields, which realloc a
    // fresh array from null.
    free(list->entries);
    free(list->extraBuffer);
    list->entries = nullptr;
    list->extraBuffer = nullptr;
    list->count = 0;
    list->total = 0;
}

FieldEntry* FieldList_AppendEntry(FieldList* list, const void* value, int kind, int length)
{
    if (list == nullptr || length < 1)
        return nullptr;
    // The fixed-size kinds pack exactly their size, whatever length says; refuse a mismatch.
    int fixed = KindLength(kind, nullptr, length);
    if (kind != BYTEKIND_STRING && fixed != length)
        return nullptr;
    // total must stay within the int range as the packed length, and count must not overflow.
    if (static_cast<int64_t>(list->total) + length > INT32_MAX || list->count == INT32_MAX)
        return nullptr;
    // The array grows by exactly one entry per addition.
    FieldEntry* entries = static_cast<FieldEntry*>(
        realloc(list->entries, (static_cast<size_t>(list->count) + 1) * sizeof(FieldEntry)));
    if (entries == nullptr)
        return nullptr;
    list->entries = entries;
    FieldEntry* entry = &entries[list->count];
    entry->value = value;
    entry->kind = kind;
    entry->length = length;
    entry->owned = 0;
    list->count++;
    list->total += length;
    return entry;
}

int FieldList_AddCore(FieldList* list, const void* value, int kind, int length, bool copy)
{
    if (list == nullptr)
        return 0;
    if (!list->ok)
        return 0;
    if (value == nullptr) {
        list->ok = 0;
        return 0;
    }
    int n = KindLength(kind, value, length);
    // n is -1 for an unknown kind or an overlong string, which AppendEntry refuses as below 1.
    FieldEntry* entry = FieldList_AppendEntry(list, value, kind, n);
    if (entry == nullptr) {
        list->ok = 0;
        return 0;
    }
    if (copy) {
        // The copy is taken after the entry exists; for a string n includes the NUL, so the copy
        // is itself terminated.
        void* own = malloc(static_cast<size_t>(n));
        if (own == nullptr) {
            list->ok = 0;
            return 0;
        }
        memcpy(own, value, static_cast<size_t>(n));
        entry->value = own;
        entry->owned = 1;
    }
    return list->ok;
}

int FieldList_Add(FieldList* list, const void* value, int kind, int length)
{
    return FieldList_AddCore(list, value, kind, length, false);
}

int FieldList_AddCopy(FieldList* list, const void* value, int kind, int length)
{
    return FieldList_AddCore(list, value, kind, length, true);
}

int FieldList_AddBytes(FieldList* list, const void* bytes, int n)
{
    return FieldList_AddCore(list, bytes, BYTEKIND_RAW, n, false);
}

int FieldList_AddBytesCopy(FieldList* list, const void* bytes, int n)
{
    return FieldList_AddCore(list, bytes, BYTEKIND_RAW, n, true);
}

int FieldList_AddString(FieldList* list, const char* text)
{
    return FieldList_AddCore(list, text, BYTEKIND_STRING, 0, false);
}

int FieldList_AddStringCopy(FieldList* list, const char* text)
{
    return FieldList_AddCore(list, text, BYTEKIND_STRING, 0, true);
}

int FieldList_AddU32(FieldList* list, const uint32_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U32, 4, false);
}

int FieldList_AddU32Copy(FieldList* list, const uint32_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U32, 4, true);
}

int FieldList_AddU32B(FieldList* list, const uint32_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U32B, 4, false);
}

int FieldList_AddU32BCopy(FieldList* list, const uint32_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U32B, 4, true);
}

int FieldList_AddU16(FieldList* list, const uint16_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U16, 2, false);
}

int FieldList_AddU16Copy(FieldList* list, const uint16_t* value)
{
    return FieldList_AddCore(list, value, BYTEKIND_U16, 2, true);
}

int FieldList_Pack(const FieldList* list, void* dest)
{
    if (list == nullptr || dest == nullptr)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(dest);
    for (int32_t i = 0; i < list->count; i++) {
        const FieldEntry* e = &list->entries[i];
        // Each field goes at the running offset, integers read in host form from value now; a U16
        // of 0x1234 then the string "ab" packs in net order as 12 34, then a, b and NUL, 5 bytes
        // in all.
        StoreValue(out, e->kind, e->value, e->length, list->netOrder != 0);
        out += e->length;
    }
    return list->total;
}

void* FieldList_PackAlloc(const FieldList* list, bool pack)
{
    if (list == nullptr || list->total < 1)
        return nullptr;
    // With pack false the block's contents are unset; the caller fills it, for instance through
    // FieldList_Pack, and frees it.
    void* block = malloc(static_cast<size_t>(list->total));
    if (block != nullptr && pack)
        FieldList_Pack(list, block);
    return block;
}

int FieldList_Count(const FieldList* list)
{
    return list == nullptr ? 0 : list->count;
}

int FieldList_Total(const FieldList* list)
{
    return list == nullptr ? 0 : list->total;
}
