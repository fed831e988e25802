// INI record file: the binary configuration store, one key record per key followed by its values,
// kept in a file or in a caller-owned memory image of the same bytes. Little-endian throughout.
#pragma once

#include <cstdint>
#include <cstdio>

enum {
    INI_HEADER_SIZE = 28,      // bytes of the header at offset 0
    INI_INDEX_ENTRY_SIZE = 8,  // bytes of one index entry (key id, record offset relative to R)
    INI_RECORD_SIZE = 44,      // bytes of one key record
    INI_SIGNATURE_FIELD = 12,  // signature bytes in the header (at most 11 characters and a NUL)
    INI_NAME_FIELD = 26,       // key name bytes in a record (at most 25 characters and a NUL)
    INI_TEXT_INT = 20,         // IniFile_FormatValue buffer for an INT key
    INI_TEXT_BOOL = 6          // IniFile_FormatValue buffer for a BOOL key
};

// The 28-byte header.
struct IniFileHeader {
    char magic[2];                           // "QZ", no NUL
    uint8_t versionMajor;                    // 1 in every store the program makes
    uint8_t versionMinor;                    // 0
    char signature[INI_SIGNATURE_FIELD];     // NUL-terminated, zero-filled ("Gateway")
    uint32_t recordStart;                    // R: 28 + 8 x key count, rounded up to a multiple of 16
    uint32_t keyCount;                       // n
    uint32_t created;                        // creation time, seconds since 1970
};

// One 44-byte key record; the key's values follow it directly.
struct IniKeyRecord {
    int32_t id;                  // key id
    char name[INI_NAME_FIELD];   // NUL-terminated, zero-filled
    uint16_t reserved;           // zero
    int32_t type;                // KeyType
    int32_t elemSize;            // bytes per element
    int32_t count;               // number of elements
};

// A store. Zero it (IniFile_Reset) before first use; IniFile_Close releases everything. The
// functions that set up, create or open a store reset the object first, so a store that holds
// anything must be closed before the object is used again.
struct IniFile {
    FILE* file;                // file mode: the open store file; null in memory mode
    IniFileHeader header;      // the header as read or set up
    IniKeyRecord* records;     // n key records, owned
    uint64_t* valueOffsets;    // n absolute offsets of each key's first value, owned
    int lastError;             // IniError of the store's creation or opening
    uint64_t nextFree;         // next record offset while keys are defined
    uint8_t* image;            // memory mode: caller-owned image; null in file mode
    uint64_t imageSize;        // bytes of the image
    uint64_t position;         // memory mode: current offset in the image
    char* tempPath;            // file being created, owned; renamed to finalPath once its layout is written
    char* finalPath;           // the path the created file gets, owned
};

// Store errors, with their texts.
#define INI_ERROR_MAP(X)                                  \
    X(INI_OK, 0, "Ok")                                    \
    X(INI_IO_FAILED, -1, "I/O Failed")                    \
    X(INI_VERSION_ERROR, -2, "Version Error")             \
    X(INI_CREATE_FAILED, -3, "Create Failed")             \
    X(INI_OPEN_FAILED, -4, "Open Failed")                 \
    X(INI_BAD_FORMAT, -5, "Bad File Format")              \
    X(INI_NO_MEMORY, -6, "Memory Error")                  \
    X(INI_BAD_ID, -7, "Bad ID")                           \
    X(INI_KEY_TABLE_ERROR, -8, "Default Key Info Table Error")

enum IniError {
#define INI_ERROR_ENUM(name, code, text) name = code,
    INI_ERROR_MAP(INI_ERROR_ENUM)
#undef INI_ERROR_ENUM
    INI_KEYS_MISMATCH = -9,     // the store's key records do not match the key table (no text)
    INI_CONVERSION_FAILED = -10 // converting a store failed (no text)
};

// --- init/free ---

// Zeroes the object and puts an empty header with the magic into it. Frees nothing.
void IniFile_Reset(IniFile* ini);
// Zeroes a header and writes the magic.
void IniFile_InitHeader(IniFileHeader* header);
// Copies at most 11 characters of a signature and a NUL into the header.
void IniFile_SetName(IniFileHeader* header, const char* signature);
// Resets the object, fills the header and allocates the records for keyCount keys.
// -6 (nothing allocated) when memory runs out or the count cannot be laid out.
int IniFile_Setup(IniFile* ini, const char* signature, int major, int minor, int keyCount);
// IniFile_Setup, then opens a new store file for reading and writing. The file is written under a
// temporary name in the same directory and takes the path's name when IniFile_WriteLayout has
// completed it, so an existing store is only replaced by a complete one. -3 when it cannot be made.
int IniFile_Create(IniFile* ini, const char* path, const char* signature, int major, int minor,
                   int keyCount);
// Fills record id and reserves its values after the previous key; keys are defined in id order.
// -7 for an id outside the store's keys or a negative size or count.
int IniFile_DefineKey(IniFile* ini, int id, const char* name, int type, int elemSize, int count);
// Zeroes the 26 name bytes of a record and copies at most 25 characters.
void IniFile_SetKeyName(IniKeyRecord* record, const char* name);
// Writes header, index, every record and zero values, then flushes (and, for a created file,
// gives it its name). 0; -7 when a key was never defined; -1 when a write fell short.
int IniFile_WriteLayout(IniFile* ini);
// A new zeroed memory image (the caller frees it) of a version 1.0 store laid out for the rows: header,
// index, one record per row (with the row's id) and zero values, as IniFile_WriteLayout writes a file.
// Null when a row cannot be laid out, the image would pass maxSize bytes, or memory runs out.
uint8_t* IniFile_MakeImage(const char* signature, const struct KeyInfoRow* rows, int count, int64_t maxSize,
                           int64_t* size);
// Resets the object and opens an existing store file; -4 when it cannot be opened, else the
// result of IniFile_ReadLayout (on an error nothing stays attached).
int IniFile_Open(IniFile* ini, const char* path);
// Resets the object and attaches a caller-owned image; false for a null image or a size below 1,
// else whether the layout could be read. The image stays attached until IniFile_Close either way.
bool IniFile_OpenMemory(IniFile* ini, uint8_t* image, int64_t size);
// Reads header, index and records from the current position: -1 when short (also when the key
// count needs more index bytes than the store holds), -5 without the magic, -6 out of memory.
int IniFile_ReadLayout(IniFile* ini);
// Detaches the image or closes the file and frees the layout. A created file that never got its
// layout is removed. True when nothing was attached or the detach or close succeeded.
bool IniFile_Close(IniFile* ini);
// Frees the records and value offsets.
void IniFile_FreeLayout(IniFile* ini);

// --- element access ---
// Reading: an index outside 0..count-1, or any index of a one-element key, reads element 0.
// Writing: an index outside 0..count-1 writes nothing and still answers true, as the key is
// valid; callers check indexes beforehand. Every successful write is flushed.

// STR and PASS keys: element-size bytes into out (no NUL added); false with out[0] = NUL when
// the store is closed, the key is of another type, or the read is short.
bool IniFile_GetStr(IniFile* ini, int id, int index, char* out);
// Copies a password element; a plain copy.
void IniFile_CopyPassword(char* out, const char* in, int n);
// INT and BOOL keys: the 4-byte element; false with *out = 0 otherwise.
bool IniFile_GetInt(IniFile* ini, int id, int index, int32_t* out);
// As IniFile_GetInt, the value given as 0 or 1.
bool IniFile_GetBool(IniFile* ini, int id, int index, int32_t* out);
// STR and PASS keys: at most element-size characters, zero-padded, no NUL when full.
bool IniFile_SetStr(IniFile* ini, int id, int index, const char* text);
// INT and BOOL keys.
bool IniFile_SetInt(IniFile* ini, int id, int index, int32_t value);
// INT and BOOL keys; stores 0 or 1.
bool IniFile_SetBool(IniFile* ini, int id, int index, int32_t value);
// The element as text into out (IniFile_TextSize bytes): INT "%d", BOOL "True"/"False", STR and
// PASS the element bytes and a NUL; answers out.
char* IniFile_FormatValue(IniFile* ini, int id, int index, char* out);
// Buffer size IniFile_FormatValue needs: 20 for INT, 6 for BOOL, element size + 1 otherwise.
int IniFile_TextSize(IniFile* ini, int id);

// --- record queries (false, "" or 0 for an id outside the store's keys) ---
bool IniFile_IsValidKey(IniFile* ini, int id);
bool IniFile_IsTextKey(IniFile* ini, int id);
bool IniFile_IsIntKey(IniFile* ini, int id);
bool IniFile_IsPassKey(IniFile* ini, int id);
bool IniFile_IsBoolKey(IniFile* ini, int id);
bool IniFile_IsArrayKey(IniFile* ini, int id);
const char* IniFile_KeyName(IniFile* ini, int id);
int IniFile_KeyType(IniFile* ini, int id);  // -1 for an invalid id
int IniFile_ElemSize(IniFile* ini, int id);
int IniFile_ElemCount(IniFile* ini, int id);
int64_t IniFile_KeyBytes(IniFile* ini, int id);
int IniFile_KeyCount(IniFile* ini);
bool IniFile_IsOpen(IniFile* ini);
bool IniFile_IsMemory(IniFile* ini);

// --- positioning and raw I/O, file or image alike ---

// Memory mode: an offset at or past the image's end puts the position at the end.
bool IniFile_Seek(IniFile* ini, uint64_t offset);
// To the element's offset (the index is not checked).
bool IniFile_SeekElement(IniFile* ini, int id, int index);
// Bytes moved; memory mode moves as many as fit before the image's end. 0 for n < 1.
int64_t IniFile_Read(IniFile* ini, void* bytes, int64_t n);
int64_t IniFile_Write(IniFile* ini, const void* bytes, int64_t n);
// A no-op in memory mode.
bool IniFile_Flush(IniFile* ini);
// The image size, or the file's length (the position is then at its end); 0 when unknown.
int64_t IniFile_Size(IniFile* ini);

// --- helpers ---

// "RAW", "INT", "STR", "BOOL", "PASS", "NONE", or "???" for any other code.
const char* IniFile_TypeName(int type);
// 4 for INT and BOOL, else 0.
int IniFile_TypeSize(int type);
bool IniFile_IsIntType(int type);
// Seconds since 1970, 0 when the clock gives a negative value.
int64_t IniFile_Now();
// Local-time fields of a time, year in full and month 1..12.
void IniFile_SplitTime(int64_t time, int* year, int* month, int* day, int* hour, int* minute,
                       int* second);
// The text of an IniError; "Unknown Error" for any other code.
const char* IniFile_ErrorText(int code);
