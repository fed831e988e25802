// INI record file: layout, element access and raw I/O over a file or a memory image.
#include "config/ini_file.h"

#include "config/key_table.h"
#include "core/byte_order.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Both limits bound only buffers and loops in this file; neither value is part of the stored
// layout.
enum {
    ZERO_PIECE = 1024,                    // zero-fill is written in pieces of this size
    ELEMENT_LIMIT = 16 * 1024 * 1024      // larger elements are refused rather than buffered
};

static const char INI_MAGIC[2] = {'Q', 'Z'};

// Rounds the end of header plus index up to a multiple of 16. For 3 keys, 28 + 8 x 3 = 52 becomes
// 64, so records start at 64 after 12 bytes of padding. The sum is taken in 64 bits, and
// IniFile_Setup keeps keyCount small enough that the rounded result fits 32 bits.
static uint32_t RecordStart(uint32_t keyCount)
{
    uint64_t r = INI_HEADER_SIZE + (uint64_t)INI_INDEX_ENTRY_SIZE * keyCount;
    return (uint32_t)((r + 15) / 16 * 16);
}

// --- init/free ---

void IniFile_InitHeader(IniFileHeader* header)
{
    if (header == nullptr)
        return;
    // Zeroing first makes the signature padding and every unset field zero, so two headers set up
    // alike encode to the same bytes.
    memset(header, 0, sizeof(*header));
    memcpy(header->magic, INI_MAGIC, sizeof(INI_MAGIC));
}

void IniFile_SetName(IniFileHeader* header, const char* signature)
{
    if (header == nullptr)
        return;
    // The field is zero-filled before the copy, so the bytes after a short signature are zero.
    // Copying at most size - 1 keeps the last byte NUL, which cuts a long signature to 11
    // characters.
    memset(header->signature, 0, sizeof(header->signature));
    if (signature != nullptr)
        strncpy(header->signature, signature, sizeof(header->signature) - 1);
}

void IniFile_Reset(IniFile* ini)
{
    if (ini == nullptr)
        return;
    // Pointers are wiped without being freed, so a reset on an object that still owns records,
    // paths or a file loses them; IniFile_Close has to come first.
    memset(ini, 0, sizeof(*ini));
    IniFile_InitHeader(&ini->header);
}

void IniFile_FreeLayout(IniFile* ini)
{
    if (ini == nullptr)
        return;
    free(ini->records);
    free(ini->valueOffsets);
    ini->records = nullptr;
    ini->valueOffsets = nullptr;
}

static void FreePaths(IniFile* ini)
{
    free(ini->tempPath);
    free(ini->finalPath);
    ini->tempPath = nullptr;
    ini->finalPath = nullptr;
}

// Allocates records and value offsets for n keys; false (nothing kept) when memory runs out.
static bool AllocLayout(IniFile* ini, uint32_t n)
{
    // A zero-key store still asks for one element each, because calloc of zero bytes may answer
    // null and the check below would take that for running out of memory.
    size_t count = n > 0 ? n : 1;
    ini->records = (IniKeyRecord*)calloc(count, sizeof(IniKeyRecord));
    ini->valueOffsets = (uint64_t*)calloc(count, sizeof(uint64_t));
    // If either allocation fails, both pointers are released and nulled, so the object never holds
    // half a layout.
    if (ini->records == nullptr || ini->valueOffsets == nullptr) {
        IniFile_FreeLayout(ini);
        return false;
    }
    return true;
}

int IniFile_Setup(IniFile* ini, const char* signature, int major, int minor, int keyCount)
{
    if (ini == nullptr)
        return INI_NO_MEMORY;
    IniFile_Reset(ini);
    // The record start must fit its 32-bit header field.
    if (keyCount < 0 || (uint64_t)keyCount > (UINT32_MAX - INI_HEADER_SIZE - 15) / INI_INDEX_ENTRY_SIZE) {
        ini->lastError = INI_NO_MEMORY;
        return INI_NO_MEMORY;
    }
    IniFile_SetName(&ini->header, signature);
    // Only the low 8 bits of each version number are kept.
    ini->header.versionMajor = (uint8_t)major;
    ini->header.versionMinor = (uint8_t)minor;
    ini->header.keyCount = (uint32_t)keyCount;
    ini->header.recordStart = RecordStart((uint32_t)keyCount);
    ini->header.created = (uint32_t)IniFile_Now();
    // Key records are laid out from the record start on, and IniFile_DefineKey advances nextFree
    // past each record and its values.
    ini->nextFree = ini->header.recordStart;
    if (!AllocLayout(ini, (uint32_t)keyCount)) {
        ini->lastError = INI_NO_MEMORY;
        return INI_NO_MEMORY;
    }
    return INI_OK;
}

int IniFile_Create(IniFile* ini, const char* path, const char* signature, int major, int minor,
                   int keyCount)
{
    // The object is reset even for a bad path, so a caller can close it afterwards without
    // touching stale pointers.
    if (ini == nullptr || path == nullptr || path[0] == '\0') {
        if (ini != nullptr)
            IniFile_Reset(ini);
        return INI_CREATE_FAILED;
    }
    int err = IniFile_Setup(ini, signature, major, minor, keyCount);
    if (err != INI_OK)
        return err;
    // mkstemp rewrites the six X characters in place, so tempPath must be a writable heap copy.
    // Keeping the temporary beside the final path keeps the later rename within one directory.
    std::string temp = std::string(path) + ".XXXXXX";
    ini->tempPath = strdup(temp.c_str());
    ini->finalPath = strdup(path);
    int fd = -1;
    if (ini->tempPath != nullptr && ini->finalPath != nullptr)
        fd = mkstemp(ini->tempPath);
    if (fd >= 0) {
        // mkstemp makes the file private; the store gets the usual permissions.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        // Once fdopen succeeds the stream owns the descriptor; only when it fails is the
        // descriptor closed here and the temporary removed.
        ini->file = fdopen(fd, "w+b");
        if (ini->file == nullptr) {
            close(fd);
            unlink(ini->tempPath);
        }
    }
    // Any failure, including a failed strdup that left fd at -1, frees both layout and paths, so
    // nothing stays attached after an error.
    if (ini->file == nullptr) {
        IniFile_FreeLayout(ini);
        FreePaths(ini);
        ini->lastError = INI_CREATE_FAILED;
        return INI_CREATE_FAILED;
    }
    ini->lastError = INI_OK;
    return INI_OK;
}

void IniFile_SetKeyName(IniKeyRecord* record, const char* name)
{
    if (record == nullptr)
        return;
    memset(record->name, 0, sizeof(record->name));
    if (name != nullptr)
        strncpy(record->name, name, sizeof(record->name) - 1);
}

int IniFile_DefineKey(IniFile* ini, int id, const char* name, int type, int elemSize, int count)
{
    if (ini == nullptr || ini->records == nullptr || id < 0 || (uint32_t)id >= ini->header.keyCount)
        return INI_BAD_ID;
    if (elemSize < 0 || count < 0)
        return INI_BAD_ID;
    // For a record start of 64 and an INT key of 4-byte elements with count 3, the record sits at
    // 64, its values at 108, and nextFree moves to 64 + 44 + 12 = 120.
    uint64_t end = ini->nextFree + INI_RECORD_SIZE + (uint64_t)elemSize * (uint64_t)count;
    // Index entries hold record offsets in 32 bits.
    if (end - ini->header.recordStart > UINT32_MAX)
        return INI_BAD_ID;
    IniKeyRecord* rec = &ini->records[id];
    rec->id = id;
    IniFile_SetKeyName(rec, name);
    rec->reserved = 0;
    rec->type = type;
    rec->elemSize = elemSize;
    rec->count = count;
    // The absolute offset of the first value lies just past the 44-byte record; the record's own
    // offset is later recovered by subtracting INI_RECORD_SIZE. Defining the same id again places
    // it anew at nextFree, and the bytes reserved the first time remain in the layout unused.
    ini->valueOffsets[id] = ini->nextFree + INI_RECORD_SIZE;
    ini->nextFree = end;
    return INI_OK;
}

// Header bytes: magic at 0, versions at 2 and 3, 12 signature bytes at 4 with the last forced to
// NUL, then recordStart, keyCount and created as little-endian 32-bit values at 16, 20 and 24.
static void EncodeHeader(const IniFileHeader* h, uint8_t* out)
{
    memcpy(out, h->magic, 2);
    out[2] = h->versionMajor;
    out[3] = h->versionMinor;
    memcpy(out + 4, h->signature, INI_SIGNATURE_FIELD);
    out[4 + INI_SIGNATURE_FIELD - 1] = '\0';
    Le_PutU32(out + 16, h->recordStart);
    Le_PutU32(out + 20, h->keyCount);
    Le_PutU32(out + 24, h->created);
}

// Record bytes: id at 0, 26 name bytes at 4 with the last forced to NUL, a zero 16-bit field at
// 30, then type, elemSize and count at 32, 36 and 40. The in-memory reserved value is not written.
static void EncodeRecord(const IniKeyRecord* r, uint8_t* out)
{
    Le_PutU32(out, (uint32_t)r->id);
    memcpy(out + 4, r->name, INI_NAME_FIELD);
    out[4 + INI_NAME_FIELD - 1] = '\0';
    Le_PutU16(out + 30, 0);
    Le_PutU32(out + 32, (uint32_t)r->type);
    Le_PutU32(out + 36, (uint32_t)r->elemSize);
    Le_PutU32(out + 40, (uint32_t)r->count);
}

// Mirrors EncodeRecord. The name's last byte is forced to NUL, so a damaged record still gives a
// terminated string, and reserved is kept as read.
static void DecodeRecord(const uint8_t* in, IniKeyRecord* r)
{
    r->id = (int32_t)Le_GetU32(in);
    memcpy(r->name, in + 4, INI_NAME_FIELD);
    r->name[INI_NAME_FIELD - 1] = '\0';
    r->reserved = Le_GetU16(in + 30);
    r->type = (int32_t)Le_GetU32(in + 32);
    r->elemSize = (int32_t)Le_GetU32(in + 36);
    r->count = (int32_t)Le_GetU32(in + 40);
}

// Writes n zero bytes at the current position; false when a write falls short.
static bool WriteZeros(IniFile* ini, uint64_t n)
{
    // If the zero buffer cannot be allocated, the bytes are written one at a time with the same
    // result. For n = 2500 the buffered loop writes 1024, 1024 and 452 bytes.
    uint8_t* piece = (uint8_t*)calloc(1, ZERO_PIECE);
    bool ok = true;
    while (n > 0 && ok) {
        if (piece != nullptr) {
            int64_t step = n < (uint64_t)ZERO_PIECE ? (int64_t)n : (int64_t)ZERO_PIECE;
            ok = IniFile_Write(ini, piece, step) == step;
            n -= (uint64_t)step;
        } else {
            uint8_t zero = 0;
            ok = IniFile_Write(ini, &zero, 1) == 1;
            n--;
        }
    }
    free(piece);
    return ok;
}

int IniFile_WriteLayout(IniFile* ini)
{
    // A store with keys must have its layout allocated; a zero-key store may have none.
    if (!IniFile_IsOpen(ini) || (ini->records == nullptr && ini->header.keyCount > 0))
        return INI_IO_FAILED;
    bool ok = true;
    uint8_t buf[INI_RECORD_SIZE];
    uint32_t n = ini->header.keyCount;
    uint32_t r = ini->header.recordStart;
    // Every key must have been defined: an undefined one has no place in the layout.
    for (uint32_t i = 0; i < n; i++) {
        // An undefined key still has value offset 0 from calloc, which is below any record start
        // plus 44, so it is caught before a single byte is written.
        if (ini->valueOffsets[i] < (uint64_t)r + INI_RECORD_SIZE)
            return INI_BAD_ID;
    }

    EncodeHeader(&ini->header, buf);
    // Each index entry pairs a record's id with its record offset minus R; for a record at 64 with
    // R = 64 the stored offset is 0.
    ok = IniFile_Seek(ini, 0) && IniFile_Write(ini, buf, INI_HEADER_SIZE) == INI_HEADER_SIZE;
    for (uint32_t i = 0; i < n && ok; i++) {
        uint64_t recordOffset = ini->valueOffsets[i] - INI_RECORD_SIZE;
        Le_PutU32(buf, (uint32_t)ini->records[i].id);
        Le_PutU32(buf + 4, (uint32_t)(recordOffset - r));
        ok = IniFile_Write(ini, buf, INI_INDEX_ENTRY_SIZE) == INI_INDEX_ENTRY_SIZE;
    }
    if (ok)
        ok = WriteZeros(ini, r - (INI_HEADER_SIZE + (uint64_t)INI_INDEX_ENTRY_SIZE * n));
    for (uint32_t i = 0; i < n && ok; i++) {
        const IniKeyRecord* rec = &ini->records[i];
        EncodeRecord(rec, buf);
        // Each record is written at its own offset and followed by elemSize x count zero bytes, so
        // every value of a fresh store reads back as zero.
        ok = IniFile_Seek(ini, ini->valueOffsets[i] - INI_RECORD_SIZE) &&
             IniFile_Write(ini, buf, INI_RECORD_SIZE) == INI_RECORD_SIZE;
        if (ok)
            ok = WriteZeros(ini, (uint64_t)rec->elemSize * (uint64_t)rec->count);
    }
    // The flush runs even after a failed write, and a failed flush also fails the layout.
    if (!IniFile_Flush(ini))
        ok = false;
    // When the rename fails, tempPath is kept, so IniFile_Close later unlinks the incomplete
    // temporary. Memory images and opened files have no tempPath and skip this step.
    if (ok && ini->tempPath != nullptr) {
        // The new store is complete: only now does it replace whatever the path held.
        if (rename(ini->tempPath, ini->finalPath) == 0)
            FreePaths(ini);
        else
            ok = false;
    }
    return ok ? INI_OK : INI_IO_FAILED;
}

uint8_t* IniFile_MakeImage(const char* signature, const KeyInfoRow* rows, int count, int64_t maxSize,
                           int64_t* size)
{
    if (size != nullptr)
        *size = 0;
    if (rows == nullptr || size == nullptr || count < 0)
        return nullptr;
    // A local object: IniFile_Setup resets it, so its prior contents do not matter, and it never
    // holds a file.
    IniFile ini;
    if (IniFile_Setup(&ini, signature, 1, 0, count) != INI_OK)
        return nullptr;
    bool ok = true;
    for (int i = 0; i < count && ok; i++) {
        const KeyInfoRow* row = &rows[i];
        // IniFile_DefineKey stores index i as the id, and the row's own id then replaces it.
        // Records therefore stay in row order while the index lists the rows' ids.
        ok = IniFile_DefineKey(&ini, i, row->name, row->type, row->elemSize, row->count) == INI_OK;
        if (ok)
            ini.records[i].id = row->id;
    }
    uint64_t total = ini.nextFree;
    uint8_t* image = nullptr;
    // The image is sized to nextFree, the end of the last key's values. It is refused when maxSize
    // is negative or smaller than that size.
    if (ok && maxSize >= 0 && total <= (uint64_t)maxSize)
        image = (uint8_t*)calloc((size_t)total, 1);
    if (image != nullptr) {
        // Pointing the object at the buffer puts it in memory mode, so IniFile_WriteLayout's seeks
        // and writes land in the image. Because tempPath is null, no rename is tried.
        ini.image = image;
        ini.imageSize = total;
        ini.position = 0;
        if (IniFile_WriteLayout(&ini) != INI_OK) {
            free(image);
            image = nullptr;
        }
        // The buffer is detached before the layout is freed, so the object keeps no pointer to the
        // image handed to the caller.
        ini.image = nullptr;
    }
    IniFile_FreeLayout(&ini);
    if (image != nullptr)
        *size = (int64_t)total;
    return image;
}

int IniFile_Open(IniFile* ini, const char* path)
{
    if (ini == nullptr)
        return INI_OPEN_FAILED;
    IniFile_Reset(ini);
    if (path == nullptr || path[0] == '\0') {
        ini->lastError = INI_OPEN_FAILED;
        return INI_OPEN_FAILED;
    }
    // Mode r+b requires an existing file and allows element writes in place later.
    ini->file = fopen(path, "r+b");
    if (ini->file == nullptr) {
        ini->lastError = INI_OPEN_FAILED;
        return INI_OPEN_FAILED;
    }
    int err = IniFile_ReadLayout(ini);
    if (err != INI_OK) {
        fclose(ini->file);
        ini->file = nullptr;
        IniFile_FreeLayout(ini);
    }
    ini->lastError = err;
    return err;
}

bool IniFile_OpenMemory(IniFile* ini, uint8_t* image, int64_t size)
{
    if (ini == nullptr)
        return false;
    IniFile_Reset(ini);
    if (image == nullptr || size < 1)
        return false;
    ini->image = image;
    ini->imageSize = (uint64_t)size;
    ini->position = 0;
    // Unlike IniFile_Open, a failed layout read leaves the image attached, so the caller still has
    // to call IniFile_Close.
    ini->lastError = IniFile_ReadLayout(ini);
    return ini->lastError == INI_OK;
}

int IniFile_ReadLayout(IniFile* ini)
{
    if (!IniFile_IsOpen(ini))
        return INI_IO_FAILED;
    uint8_t buf[INI_RECORD_SIZE];
    // Reading starts at the current position, which IniFile_Open and IniFile_OpenMemory leave at
    // offset 0.
    if (IniFile_Read(ini, buf, INI_HEADER_SIZE) != INI_HEADER_SIZE)
        return INI_IO_FAILED;
    if (memcmp(buf, INI_MAGIC, sizeof(INI_MAGIC)) != 0)
        return INI_BAD_FORMAT;
    IniFileHeader* h = &ini->header;
    memcpy(h->magic, buf, 2);
    h->versionMajor = buf[2];
    h->versionMinor = buf[3];
    memcpy(h->signature, buf + 4, INI_SIGNATURE_FIELD);
    h->signature[INI_SIGNATURE_FIELD - 1] = '\0';
    h->recordStart = Le_GetU32(buf + 16);
    h->keyCount = Le_GetU32(buf + 20);
    h->created = Le_GetU32(buf + 24);
    uint32_t n = h->keyCount;

    // A key count whose index alone would not fit in the store is refused before anything is
    // allocated for it.
    uint64_t headerEnd = (uint64_t)IniFile_Size(ini);
    uint64_t indexStart = INI_HEADER_SIZE;
    // For a 100-byte store, (100 - 28) / 8 = 9, so a header claiming more than 9 keys is refused.
    if (headerEnd < indexStart || (uint64_t)n > (headerEnd - indexStart) / INI_INDEX_ENTRY_SIZE)
        return INI_IO_FAILED;
    // IniFile_Size left a file's position at its end, so the index must be sought again before it
    // is read.
    if (!IniFile_Seek(ini, indexStart))
        return INI_IO_FAILED;

    // The earlier layout is freed here because AllocLayout overwrites both pointers.
    free(ini->records);
    free(ini->valueOffsets);
    if (!AllocLayout(ini, n))
        return INI_NO_MEMORY;
    for (uint32_t i = 0; i < n; i++) {
        if (IniFile_Read(ini, buf, INI_INDEX_ENTRY_SIZE) != INI_INDEX_ENTRY_SIZE)
            return INI_IO_FAILED;
        // Rebuilds each absolute value offset as R + relative record offset + 44, the inverse of
        // what IniFile_WriteLayout wrote. The id in each entry is not used; keys are taken in
        // index order.
        ini->valueOffsets[i] = (uint64_t)h->recordStart + Le_GetU32(buf + 4) + INI_RECORD_SIZE;
    }
    // Records are read in a second pass, each after a seek to its own offset, since records need
    // not follow the index directly.
    for (uint32_t i = 0; i < n; i++) {
        if (!IniFile_Seek(ini, ini->valueOffsets[i] - INI_RECORD_SIZE) ||
            IniFile_Read(ini, buf, INI_RECORD_SIZE) != INI_RECORD_SIZE)
            return INI_IO_FAILED;
        DecodeRecord(buf, &ini->records[i]);
    }
    return INI_OK;
}

bool IniFile_Close(IniFile* ini)
{
    if (ini == nullptr)
        return true;
    // An object that was only set up, or whose open failed, still gets its layout and paths
    // released.
    if (!IniFile_IsOpen(ini)) {
        IniFile_FreeLayout(ini);
        FreePaths(ini);
        return true;
    }
    bool ok = true;
    // The image belongs to the caller and is only detached, never freed.
    if (ini->image != nullptr) {
        ini->image = nullptr;
        ini->imageSize = 0;
        ini->position = 0;
    } else {
        ok = fclose(ini->file) == 0;
        ini->file = nullptr;
        // A created file whose layout never completed is not a store: it goes.
        if (ini->tempPath != nullptr)
            unlink(ini->tempPath);
    }
    FreePaths(ini);
    IniFile_FreeLayout(ini);
    return ok;
}

// --- element access ---

static bool ValidId(IniFile* ini, int id)
{
    // A layout is also required, so every query on an object that was only reset answers false or
    // its default.
    return ini != nullptr && ini->records != nullptr && id >= 0 && (uint32_t)id < ini->header.keyCount;
}

static bool IsTextType(int type)
{
    return type == KEYTYPE_STR || type == KEYTYPE_PASS;
}

// Seeks to the element that a read of index addresses.
static bool SeekReadElement(IniFile* ini, int id, int index)
{
    // An out-of-range index falls back to element 0; for a count of 3, index 5 or -1 reads element
    // 0.
    const IniKeyRecord* rec = &ini->records[id];
    if (index < 0 || index >= rec->count || rec->count == 1)
        index = 0;
    return IniFile_SeekElement(ini, id, index);
}

bool IniFile_GetStr(IniFile* ini, int id, int index, char* out)
{
    if (out == nullptr)
        return false;
    // The string is emptied first, so every false result leaves out holding an empty string.
    out[0] = '\0';
    if (!IniFile_IsOpen(ini) || !ValidId(ini, id) || !IsTextType(ini->records[id].type))
        return false;
    int size = ini->records[id].elemSize;
    if (size < 1 || size > ELEMENT_LIMIT)
        return false;
    // Read into a work buffer, so that a short read leaves no partial bytes behind.
    char* work = (char*)malloc((size_t)size);
    if (work == nullptr)
        return false;
    // Success needs exactly size bytes; in memory mode a read cut short by the image's end fails.
    bool ok = SeekReadElement(ini, id, index) && IniFile_Read(ini, work, size) == size;
    if (ok) {
        if (ini->records[id].type == KEYTYPE_PASS)
            IniFile_CopyPassword(out, work, size);
        else
            memcpy(out, work, (size_t)size);
    }
    free(work);
    return ok;
}

void IniFile_CopyPassword(char* out, const char* in, int n)
{
    if (out != nullptr && in != nullptr && n > 0)
        memcpy(out, in, (size_t)n);
}

static bool IsIntRecord(IniFile* ini, int id)
{
    // Exactly 4-byte elements are required, so an INT or BOOL key declared with another size can
    // be neither read nor written as an integer.
    return IniFile_IsIntType(ini->records[id].type) && ini->records[id].elemSize == 4;
}

bool IniFile_GetInt(IniFile* ini, int id, int index, int32_t* out)
{
    if (out == nullptr)
        return false;
    *out = 0;
    if (!IniFile_IsOpen(ini) || !ValidId(ini, id) || !IsIntRecord(ini, id))
        return false;
    uint8_t buf[4];
    if (!SeekReadElement(ini, id, index) || IniFile_Read(ini, buf, 4) != 4)
        return false;
    *out = (int32_t)Le_GetU32(buf);
    return true;
}

bool IniFile_GetBool(IniFile* ini, int id, int index, int32_t* out)
{
    // Any nonzero stored value reads as 1; on failure IniFile_GetInt has already set 0.
    bool ok = IniFile_GetInt(ini, id, index, out);
    if (ok)
        *out = *out != 0 ? 1 : 0;
    return ok;
}

// Writes one whole element and flushes it.
// Writes one whole element and flushes it. In an image an element that does not fit whole is
// not written at all.
static bool WriteElement(IniFile* ini, int id, int index, const void* bytes, int size)
{
    if (!IniFile_SeekElement(ini, id, index))
        return false;
    // After a seek the position is at most imageSize, so the subtraction cannot wrap. In a
    // 200-byte image positioned at 198, a 4-byte write is refused rather than cut to 2 bytes.
    if (ini->image != nullptr && (uint64_t)size > ini->imageSize - ini->position)
        return false;
    return IniFile_Write(ini, bytes, size) == size && IniFile_Flush(ini);
}

bool IniFile_SetStr(IniFile* ini, int id, int index, const char* text)
{
    if (text == nullptr || !IniFile_IsOpen(ini) || !ValidId(ini, id) || !IsTextType(ini->records[id].type))
        return false;
    const IniKeyRecord* rec = &ini->records[id];
    // An index outside the key writes nothing, yet the key itself was valid.
    if (index < 0 || index >= rec->count)
        return true;
    int size = rec->elemSize;
    if (size < 1 || size > ELEMENT_LIMIT)
        return false;
    // The buffer is zero-filled, so text shorter than the element leaves zero padding. strncpy of
    // size bytes adds no NUL to text that fills the element; "abcdef" in a 4-byte element is
    // stored as "abcd".
    char* work = (char*)calloc(1, (size_t)size);
    if (work == nullptr)
        return false;
    strncpy(work, text, (size_t)size);
    bool ok = WriteElement(ini, id, index, work, size);
    free(work);
    return ok;
}

bool IniFile_SetInt(IniFile* ini, int id, int index, int32_t value)
{
    if (!IniFile_IsOpen(ini) || !ValidId(ini, id) || !IsIntRecord(ini, id))
        return false;
    if (index < 0 || index >= ini->records[id].count)
        return true;
    uint8_t buf[4];
    // The value goes in as its 32-bit pattern in little-endian order, so -1 is stored as four 0xFF
    // bytes.
    Le_PutU32(buf, (uint32_t)value);
    return WriteElement(ini, id, index, buf, 4);
}

bool IniFile_SetBool(IniFile* ini, int id, int index, int32_t value)
{
    return IniFile_SetInt(ini, id, index, value != 0 ? 1 : 0);
}

char* IniFile_FormatValue(IniFile* ini, int id, int index, char* out)
{
    if (out == nullptr)
        return out;
    out[0] = '\0';
    if (!ValidId(ini, id))
        return out;
    int32_t v = 0;
    int type = ini->records[id].type;
    if (type == KEYTYPE_INT) {
        // The read's result is not checked: v stays 0 on failure, so a failed read prints "0" or
        // "False".
        IniFile_GetInt(ini, id, index, &v);
        snprintf(out, INI_TEXT_INT, "%d", (int)v);
    } else if (type == KEYTYPE_BOOL) {
        IniFile_GetInt(ini, id, index, &v);
        strcpy(out, v != 0 ? "True" : "False");
    } else if (IsTextType(type)) {
        int size = ini->records[id].elemSize;
        // IniFile_GetStr copies elemSize bytes without a NUL, so out needs the elemSize + 1 bytes
        // IniFile_TextSize gives for the NUL placed at out[size]. RAW and other types leave out
        // empty.
        if (size >= 1 && IniFile_GetStr(ini, id, index, out))
            out[size] = '\0';
        else
            out[0] = '\0';
    }
    return out;
}

int IniFile_TextSize(IniFile* ini, int id)
{
    if (!ValidId(ini, id))
        return 1;
    int type = ini->records[id].type;
    if (type == KEYTYPE_INT)
        return INI_TEXT_INT;
    if (type == KEYTYPE_BOOL)
        return INI_TEXT_BOOL;
    int size = ini->records[id].elemSize;
    // Types other than INT and BOOL, RAW included, get elemSize + 1; the INT_MAX test keeps that
    // sum from overflowing. A negative size gives 1.
    return size >= 0 && size < INT_MAX ? size + 1 : 1;
}

// --- record queries ---

bool IniFile_IsValidKey(IniFile* ini, int id)
{
    return ValidId(ini, id);
}

bool IniFile_IsTextKey(IniFile* ini, int id)
{
    return ValidId(ini, id) && IsTextType(ini->records[id].type);
}

bool IniFile_IsIntKey(IniFile* ini, int id)
{
    return ValidId(ini, id) && IniFile_IsIntType(ini->records[id].type);
}

bool IniFile_IsPassKey(IniFile* ini, int id)
{
    return ValidId(ini, id) && ini->records[id].type == KEYTYPE_PASS;
}

bool IniFile_IsBoolKey(IniFile* ini, int id)
{
    return ValidId(ini, id) && ini->records[id].type == KEYTYPE_BOOL;
}

bool IniFile_IsArrayKey(IniFile* ini, int id)
{
    // A key counts as an array only with two or more elements.
    return ValidId(ini, id) && ini->records[id].count > 1;
}

const char* IniFile_KeyName(IniFile* ini, int id)
{
    return ValidId(ini, id) ? ini->records[id].name : "";
}

int IniFile_KeyType(IniFile* ini, int id)
{
    return ValidId(ini, id) ? ini->records[id].type : -1;
}

int IniFile_ElemSize(IniFile* ini, int id)
{
    return ValidId(ini, id) ? ini->records[id].elemSize : 0;
}

int IniFile_ElemCount(IniFile* ini, int id)
{
    return ValidId(ini, id) ? ini->records[id].count : 0;
}

int64_t IniFile_KeyBytes(IniFile* ini, int id)
{
    if (!ValidId(ini, id))
        return 0;
    // The product is taken in 64 bits because, for example, a 16 MiB element size times 1000
    // passes 32 bits.
    return (int64_t)ini->records[id].elemSize * (int64_t)ini->records[id].count;
}

int IniFile_KeyCount(IniFile* ini)
{
    // A stored count above INT_MAX is reported as 0 keys.
    if (ini == nullptr || ini->header.keyCount > INT_MAX)
        return 0;
    return (int)ini->header.keyCount;
}

bool IniFile_IsOpen(IniFile* ini)
{
    return ini != nullptr && (ini->file != nullptr || ini->image != nullptr);
}

bool IniFile_IsMemory(IniFile* ini)
{
    return ini != nullptr && ini->image != nullptr;
}

// --- positioning and raw I/O ---

bool IniFile_Seek(IniFile* ini, uint64_t offset)
{
    if (!IniFile_IsOpen(ini))
        return false;
    if (ini->image != nullptr) {
        // Memory mode clamps instead of failing: with a 100-byte image, a seek to 150 sets the
        // position to 100 and answers true.
        ini->position = offset < ini->imageSize ? offset : ini->imageSize;
        return true;
    }
    if (offset > (uint64_t)INT64_MAX)
        return false;
    return fseeko(ini->file, (off_t)offset, SEEK_SET) == 0;
}

bool IniFile_SeekElement(IniFile* ini, int id, int index)
{
    if (!ValidId(ini, id))
        return false;
    // A negative product fails; index 2 of 4-byte elements lands 8 bytes past the first value.
    int64_t step = (int64_t)index * (int64_t)ini->records[id].elemSize;
    if (step < 0)
        return false;
    return IniFile_Seek(ini, ini->valueOffsets[id] + (uint64_t)step);
}

int64_t IniFile_Read(IniFile* ini, void* bytes, int64_t n)
{
    if (!IniFile_IsOpen(ini) || bytes == nullptr || n < 1)
        return 0;
    if (ini->image != nullptr) {
        // Only the bytes left before the image's end are copied; at the end, take is 0 and the
        // read answers 0.
        uint64_t left = ini->imageSize - ini->position;
        uint64_t take = (uint64_t)n < left ? (uint64_t)n : left;
        memcpy(bytes, ini->image + ini->position, (size_t)take);
        ini->position += take;
        return (int64_t)take;
    }
    // A stream opened for update needs a positioning call between writing and reading.
    fseeko(ini->file, 0, SEEK_CUR);
    return (int64_t)fread(bytes, 1, (size_t)n, ini->file);
}

int64_t IniFile_Write(IniFile* ini, const void* bytes, int64_t n)
{
    if (!IniFile_IsOpen(ini) || bytes == nullptr || n < 1)
        return 0;
    if (ini->image != nullptr) {
        uint64_t left = ini->imageSize - ini->position;
        uint64_t put = (uint64_t)n < left ? (uint64_t)n : left;
        memcpy(ini->image + ini->position, bytes, (size_t)put);
        ini->position += put;
        return (int64_t)put;
    }
    // The same positioning call is needed when a stream switches from reading to writing.
    fseeko(ini->file, 0, SEEK_CUR);
    return (int64_t)fwrite(bytes, 1, (size_t)n, ini->file);
}

bool IniFile_Flush(IniFile* ini)
{
    if (!IniFile_IsOpen(ini))
        return false;
    if (ini->image != nullptr)
        return true;
    return fflush(ini->file) == 0;
}

int64_t IniFile_Size(IniFile* ini)
{
    if (!IniFile_IsOpen(ini))
        return 0;
    if (ini->image != nullptr)
        return (int64_t)ini->imageSize;
    // The size is found by seeking to the end, so callers must seek again before further reads or
    // writes.
    if (fseeko(ini->file, 0, SEEK_END) != 0)
        return 0;
    off_t size = ftello(ini->file);
    return size < 0 ? 0 : (int64_t)size;
}

// --- helpers ---

const char* IniFile_TypeName(int type)
{
    switch (type) {
    case KEYTYPE_RAW: return "RAW";
    case KEYTYPE_INT: return "INT";
    case KEYTYPE_STR: return "STR";
    case KEYTYPE_BOOL: return "BOOL";
    case KEYTYPE_PASS: return "PASS";
    case KEYTYPE_NONE: return "NONE";
    default: return "???";
    }
}

int IniFile_TypeSize(int type)
{
    return IniFile_IsIntType(type) ? 4 : 0;
}

bool IniFile_IsIntType(int type)
{
    return type == KEYTYPE_INT || type == KEYTYPE_BOOL;
}

int64_t IniFile_Now()
{
    time_t now = time(nullptr);
    return now < 0 ? 0 : (int64_t)now;
}

void IniFile_SplitTime(int64_t time, int* year, int* month, int* day, int* hour, int* minute,
                       int* second)
{
    struct tm tmv;
    // If localtime_r fails the fields stay zero, so the caller gets year 1900, month 1, day 0 and
    // midnight.
    memset(&tmv, 0, sizeof(tmv));
    time_t t = (time_t)time;
    if (localtime_r(&t, &tmv) == nullptr)
        memset(&tmv, 0, sizeof(tmv));
    if (year) *year = tmv.tm_year + 1900;
    if (month) *month = tmv.tm_mon + 1;
    if (day) *day = tmv.tm_mday;
    if (hour) *hour = tmv.tm_hour;
    if (minute) *minute = tmv.tm_min;
    if (second) *second = tmv.tm_sec;
}

const char* IniFile_ErrorText(int code)
{
    switch (code) {
// Each INI_ERROR_MAP entry expands to a case returning its text; the two IniError values defined
// outside the map fall to the default.
#define INI_ERROR_TEXT(name, value, text) case value: return text;
        INI_ERROR_MAP(INI_ERROR_TEXT)
#undef INI_ERROR_TEXT
    default: return "Unknown Error";
    }
}
