// Pack documents: the open template (its image, its configuration store and one selection flag per
// key) or profile, with loading and verification, the default template built from the factory
// defaults, and the profile of the selected keys built, sealed, saved, exported as XML and imported.
//
// Profile body (after the 18-byte header whose count is the number of records), one record per
// selected key in key-id order: name with NUL, u32 type, u32 element size, u32 count, then count
// values: STR, PASS and RAW elements as element-size bytes, every other type one little-endian u32.
#pragma once

#include <cstdint>

#include "config/ini_file.h"

struct ConfigTreeNode;

struct PtrArray;

enum {
    PROFILE_NAME_MAX = 25,          // characters of a record name that the reader keeps
    PROFILE_RECORD_FIXED = 13,      // bytes of a record besides its name's characters and its values
    PROFILE_GROW_STEP = 10240,      // grow step of the all-keys profile writer
    PACKDOC_CLEAR_PIECE = 1024      // bytes zeroed at a time by PackDocument_ClearImage
};

// Answers of PackDocument_ApplyProfile.
enum ProfileApplyResult {
    PROFILE_APPLY_UNCHANGED = 0, // read and applied; nothing differed
    PROFILE_APPLY_CHANGED = 1,   // at least one value was written
    PROFILE_APPLY_BAD = 2,       // not a readable profile, or the document holds no open template
    PROFILE_APPLY_NO_MEMORY = 3  // the compare buffers could not be had
};

// The largest template or profile file read: a real template is about 100 KB, so anything near this
// size is not one, and reading it whole first would only cost time and memory.
constexpr int64_t PACK_FILE_MAX = 64 * 1024 * 1024;

extern const char PACKDOC_SCRATCH_STORE[]; // "temp._ini_": the factory-default store while it is read

struct PackDocument {
    IniFile store;          // the template's store over the data area (first, so the document is a store)
    int32_t version;        // the header's version (0x0100)
    int32_t recordCount;    // template: key count; profile: record count
    int32_t valid;          // loaded or built successfully
    int32_t holdsTemplate;  // template data (a store), not a profile's records
    uint8_t* image;         // the image; C heap
    int32_t imageSize;      // the header's total size, or that of a built image
    int32_t ownsImage;      // the document frees the image (once, in PackDocument_Free)
    int32_t headerSize;     // 18
    uint8_t* keyFlags;      // one selection flag per key (0 clear, 1 set), recordCount of them
    int32_t dataSize;       // bytes of the data area
    uint8_t* data;          // template: the store image; profile: the records
};

// One profile record as read back: one heap block holding the record and its values; free() it.
struct ProfileRecord {
    uint32_t type;                      // KeyType
    uint32_t elemSize;                  // bytes per element (4 for every type read as u32)
    uint32_t count;                     // elements
    uint8_t* values;                    // points behind the record in the same block
    char name[PROFILE_NAME_MAX + 1];    // NUL-terminated, cut to 25 characters
};

// --- life cycle ---

void PackDocument_Reset(PackDocument* doc);  // zeroes every field, the store included
// Closes the store when open, frees an owned image and resets; null is ignored.
void PackDocument_Free(PackDocument* doc);
// A zeroed block with room for count x size value bytes; null when out of memory or too large.
ProfileRecord* ProfileRecord_New(uint32_t type, uint32_t size, uint32_t count, const char* name);

// --- loading ---

// Resets the document, reads the whole file and loads it as PackDocument_LoadImage does.
bool PackDocument_LoadFile(PackDocument* doc, const char* path);
// Resets the document and loads a C-heap image, which the document takes over on every path (on
// failure it is freed). A template installs its tree and tables and opens the store on the data area.
bool PackDocument_LoadImage(PackDocument* doc, uint8_t* image, int32_t length);
// Verifies the pack (magic by the raw first bytes, so an XML wrapper is refused here), reads the header
// and sets the data area. A template is parsed: its tree and tables are installed, the image handed in
// is freed and replaced by flags, pad byte and store image. On failure the image handed in is left to
// the caller and, for a template, the built-in tables are current again.
bool PackDocument_Unpack(PackDocument* doc, uint8_t* image, int32_t* length);
void PackDocument_ReadHeader(PackDocument* doc, const uint8_t* header);
// Resets the document and makes an owned zeroed image of header area, one flag per key and the data
// area; false for a size below 1 or when out of memory.
bool PackDocument_AllocImage(PackDocument* doc, int32_t dataSize);
void PackDocument_ClearImage(PackDocument* doc);
// Allocates an image for the store's size and reads that many bytes of the file into the data area.
bool PackDocument_ReadIniFile(PackDocument* doc, IniFile* store, const char* path);
// Opens the store file at path (converted to the current key table when its keys differ) and reads it
// with PackDocument_ReadIniFile; valid is the result and the document holds template data.
bool PackDocument_LoadIniPath(PackDocument* doc, const char* path);

// --- templates ---

// Writes a complete default template to path: the command tree (the built-in one, built for the write
// when no tree exists), the message and key tables, and the values of a new factory-default store.
// The CLI layer (which must be started) is left as it was found. The document holds the store image
// afterwards.
bool PackDocument_WriteDefaultTemplate(PackDocument* doc, const char* path);
// Writes the current template with the document's store values; false unless the document is valid
// and holds template data with an open store.
bool PackDocument_WriteTemplate(PackDocument* doc, const char* path);
// The same with an UPDATE_LIST section of the document's selection flags.
bool PackDocument_WriteTemplateWithFlags(PackDocument* doc, const char* path);

// --- selection flags ---

int32_t PackDocument_GetKeyFlag(const PackDocument* doc, int32_t key); // 0 for an invalid key
void PackDocument_SetKeyFlag(PackDocument* doc, int32_t key, int32_t flag);
// Clears the flag of every key of the table; answers whether any was set (false without flags).
bool PackDocument_ClearFlags(PackDocument* doc);
// A copy of the flags of every key of the table (the caller frees it), or null without flags or memory.
uint8_t* PackDocument_CopyFlags(const PackDocument* doc);
// Puts back flags that PackDocument_CopyFlags copied; nothing when either side has none.
void PackDocument_RestoreFlags(PackDocument* doc, const uint8_t* saved);
// The flags equal the copy; false when either side has none.
bool PackDocument_FlagsEqual(const PackDocument* doc, const uint8_t* saved);
// Whether a node is selected: a key leaf by its key's flag, a handler node as its handler answers over
// the flags. Directories, status nodes, null and a document without flags are never selected.
bool PackDocument_NodeSelected(const PackDocument* doc, ConfigTreeNode* node);
// Selects a key leaf or a handler node (state) or takes its selection away; nothing for other nodes or
// without flags.
void PackDocument_SelectNode(PackDocument* doc, ConfigTreeNode* node, bool state);

// --- profiles ---

// The size of the profile of the selected keys, its record count and the largest element size; 0 when
// the document is not a valid template document or count is null.
int32_t PackDocument_ProfileSize(const PackDocument* doc, int32_t* count, int32_t* largest);
// A new unsealed profile image of the selected keys (C heap, the caller frees it); null when the
// document is not a valid template document or memory runs out.
uint8_t* PackDocument_BuildProfile(PackDocument* doc, int32_t* size);
// Builds, seals and writes the profile; the old file stays intact when the write fails.
bool PackDocument_SaveProfile(PackDocument* doc, const char* path);
// Builds and seals the profile and writes it wrapped in the one-line XML document.
bool PackDocument_ExportXml(PackDocument* doc, const char* path);
// The profile of every key of the current table, unsealed or sealed, and its file.
uint8_t* PackDocument_BuildProfileAll(PackDocument* doc, int32_t* size);
uint8_t* PackDocument_BuildSealedProfileAll(PackDocument* doc, int32_t* size);
bool PackDocument_SaveProfileAll(PackDocument* doc, const char* path);
// Reads the records of an unscrambled profile image into new ProfileRecords appended to list (the
// caller frees them). False for a bad header, a short or inconsistent record (sizes are checked in
// 64 bits against the bytes left; types read as u32 need element size 4) or out of memory; the
// records read so far stay in the list.
bool Pack_ReadProfileRecords(const uint8_t* image, int32_t length, PtrArray* list);
// Applies a verified (unwrapped, unscrambled) profile image to a template document's store: every key
// outside defaults categories 0, 7 and 8 that has a record of its name gets the record's values and,
// when found is given, found[key] = 1 (all g_keyCount bytes of found are cleared first). Every record
// is read and checked before any flag or value changes; a failed import changes nothing.
int PackDocument_ApplyProfile(PackDocument* doc, const uint8_t* image, int32_t length, uint8_t* found);
