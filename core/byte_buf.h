// Byte buffer and field list: a growable byte writer that is also a bounded reader over caller memory,
// and an ordered list of typed fields packed into one buffer in one step. Both keep a sticky success
// flag: after the first failure every later operation does nothing, so a caller writes or reads a
// whole record and tests the flag once.
#pragma once

#include <cstdint>

#ifndef QM_PRINTF_FORMAT
#define QM_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

// Value kinds shared by ByteBuf and FieldList. Integers are little-endian unless the netOrder flag is set;
// raw bytes and strings are never reordered.
enum ByteKind {
    BYTEKIND_RAW = 0,    // bytes as given
    BYTEKIND_STRING = 1, // a NUL-terminated string with its NUL
    BYTEKIND_U32 = 2,    // a 32-bit integer
    BYTEKIND_U32B = 3,   // a 32-bit integer, handled exactly as BYTEKIND_U32
    BYTEKIND_U16 = 4,    // a 16-bit integer
};

// A writer owns its storage (C heap, growStep above 0); a reader reads the caller's bytes and never
// reallocates them: a write past a reader's end fails.
struct ByteBuf {
    uint8_t* data;    // the storage: a writer's own, a reader's the caller's
    int32_t size;     // a writer's allocated size; a reader's data length
    int32_t position; // offset of the next byte to write or read
    int32_t ok;       // 1 while every operation has succeeded, 0 from the first failure on
    int32_t growStep; // least growth of a writer's storage; above 0 it marks the storage as the buffer's own
    int32_t netOrder; // 0: integers little-endian; 1: big-endian
    int32_t written;  // the highest position that writing has reached
};

// One field of a FieldList.
struct FieldEntry {
    const void* value; // where the value is read at packing time
    int32_t kind;      // ByteKind
    int32_t length;    // bytes packed
    int32_t owned;     // 1: value is the list's own copy, freed by FieldList_Free
};

struct FieldList {
    int32_t count;      // number of fields
    int32_t total;      // sum of the fields' lengths: the packed length
    FieldEntry* entries; // C heap, one entry per field
    void* extraBuffer;  // a heap block owned by the list, freed by FieldList_Free when non-null
    int32_t ok;         // -1 while every addition has succeeded, 0 from the first failure on
    int32_t netOrder;   // 0: integers packed little-endian; 1: big-endian
};

// --- ByteBuf init / free ---

void ByteBuf_Init(ByteBuf* buf, const void* data, int length, int position);    // little-endian reader
void ByteBuf_InitNet(ByteBuf* buf, const void* data, int length, int position); // big-endian reader
void ByteBuf_InitWriter(ByteBuf* buf, int growStep);    // empty little-endian writer
void ByteBuf_InitWriterNet(ByteBuf* buf, int growStep); // empty big-endian writer
void ByteBuf_Reset(ByteBuf* buf); // position 0, ok 1, written 0; storage kept
// Frees a writer's storage and leaves an empty buffer (grow step 0, netOrder kept); a reader is left
// alone. A caller that keeps the bytes takes data and the written length and nulls data first.
void ByteBuf_Free(ByteBuf* buf);

// --- ByteBuf writing: each answers ok after the operation ---

int ByteBuf_Put(ByteBuf* buf, int kind, const void* value, int length); // length counts for raw only
// True when n more bytes fit at the position, growing a writer's storage when needed; ok untouched.
bool ByteBuf_Reserve(ByteBuf* buf, int n);
int ByteBuf_PutBytes(ByteBuf* buf, const void* bytes, int n); // n 0 fails
int ByteBuf_PutU8(ByteBuf* buf, uint32_t value);
int ByteBuf_PutU16(ByteBuf* buf, uint32_t value);
int ByteBuf_PutU32(ByteBuf* buf, uint32_t value);
int ByteBuf_PutU32B(ByteBuf* buf, uint32_t value);
int ByteBuf_PutStringOrEmpty(ByteBuf* buf, const char* text); // with its NUL; null writes one NUL
int ByteBuf_PutText(ByteBuf* buf, const char* text);          // no NUL; null or empty writes nothing
// Formats at most 256 characters and continues the NUL-terminated string that ends at the position
// (the byte before the position must be its NUL), or writes it at position 0.
int ByteBuf_AppendFormat(ByteBuf* buf, const char* format, ...) QM_PRINTF_FORMAT(2, 3);
int ByteBuf_Fill(ByteBuf* buf, int byte, int n); // n 0 succeeds, a negative n fails
// Moves the position; past the size only for a writer with allowGrow (zero-filled). Answers 1 or 0;
// a negative target answers 0 and leaves ok alone.
int ByteBuf_Seek(ByteBuf* buf, int position, bool allowGrow);

// --- ByteBuf reading: each answers ok after the operation; a failed read zeroes its destination ---

int ByteBuf_GetBytes(ByteBuf* buf, void* dest, int n); // n below 1 or a shortage fails
int ByteBuf_GetU8(ByteBuf* buf, uint8_t* dest);
int ByteBuf_GetU16(ByteBuf* buf, uint16_t* dest);
int ByteBuf_GetU32(ByteBuf* buf, uint32_t* dest);
// Copies at most max characters of the string at the position and a NUL (dest holds max + 1 bytes)
// and answers the number copied; at the end of the data it clears ok and answers max; -1 once ok is 0.
int ByteBuf_GetString(ByteBuf* buf, char* dest, int max);
// ByteBuf_GetString with max = size - 1; a size below 1 fails (ok cleared, -1).
int ByteBuf_GetStringN(ByteBuf* buf, char* dest, int size);
// The string at the position in a new C-heap block; *out is left alone when ok is 0 or at the end.
int ByteBuf_GetStringAlloc(ByteBuf* buf, char** out);
// The same keeping at most max - 1 characters when max is above 0; the rest of the string is skipped.
int ByteBuf_GetStringAllocMax(ByteBuf* buf, int max, char** out);
int ByteBuf_Skip(ByteBuf* buf, int n); // n below 1 does nothing

// --- ByteBuf query ---

int ByteBuf_Length(const ByteBuf* buf);   // written
int ByteBuf_IsOk(const ByteBuf* buf);     // ok
int ByteBuf_Position(const ByteBuf* buf); // position

// --- FieldList init / free ---

void FieldList_Init(FieldList* list);
void FieldList_SetNetOrder(FieldList* list);
// Frees the owned copies, the entry array and extraBuffer; count and total 0; ok and netOrder stay.
void FieldList_Free(FieldList* list);

// --- FieldList change: each addition answers ok ---

int FieldList_AddCore(FieldList* list, const void* value, int kind, int length, bool copy);
int FieldList_Add(FieldList* list, const void* value, int kind, int length);     // by reference
int FieldList_AddCopy(FieldList* list, const void* value, int kind, int length); // copied now
int FieldList_AddBytes(FieldList* list, const void* bytes, int n);
int FieldList_AddBytesCopy(FieldList* list, const void* bytes, int n);
int FieldList_AddString(FieldList* list, const char* text);
int FieldList_AddStringCopy(FieldList* list, const char* text);
int FieldList_AddU32(FieldList* list, const uint32_t* value);
int FieldList_AddU32Copy(FieldList* list, const uint32_t* value);
int FieldList_AddU32B(FieldList* list, const uint32_t* value);
int FieldList_AddU32BCopy(FieldList* list, const uint32_t* value);
int FieldList_AddU16(FieldList* list, const uint16_t* value);
int FieldList_AddU16Copy(FieldList* list, const uint16_t* value);
// Appends one entry (not owned) and counts its length; null for a length below 1 or out of memory.
FieldEntry* FieldList_AppendEntry(FieldList* list, const void* value, int kind, int length);

// --- FieldList query ---

// Copies every field in order into dest (which holds total bytes) and answers total. Values added by
// reference are read now. Packing does not look at ok: the caller tests it first.
int FieldList_Pack(const FieldList* list, void* dest);
// Null when total is below 1; otherwise a new C-heap block of total bytes, packed when pack is true.
void* FieldList_PackAlloc(const FieldList* list, bool pack);
int FieldList_Count(const FieldList* list);
int FieldList_Total(const FieldList* list);
