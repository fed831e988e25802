// Pack documents: templates and profiles as files.
#include "config/pack_document.h"

#include "config/cli_builtin_tree.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/key_table.h"
#include "config/pack_image.h"
#include "config/profile_access.h"
#include "config/profile_ex.h"
#include "config/template_pack.h"
#include "core/byte_buf.h"
#include "core/byte_order.h"
#include "core/file_io.h"
#include "core/ptr_array.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Name of a temporary file that PackDocument_WriteDefaultTemplate creates, reads back and removes.
const char PACKDOC_SCRATCH_STORE[] = "temp._ini_";

enum {
    // Profile import skips the keys of these defaults categories.
    CATEGORY_SKIP_A = 0,
    CATEGORY_SKIP_B = 7,
    CATEGORY_SKIP_C = 8,
    PROFILE_SCRATCH_EXTRA = 10 // bytes that the value buffers hold beyond the largest element
};

// Values of these types are stored as raw bytes of the key's element size; every other type
// travels as one u32 per element.
static bool IsByteType(uint32_t type)
{
    return type == KEYTYPE_STR || type == KEYTYPE_PASS || type == KEYTYPE_RAW;
}

// A usable template document: loaded or built, flagged valid, with both an image and a flags area.
static bool IsTemplateDoc(const PackDocument* doc)
{
    return doc && doc->valid && doc->holdsTemplate && doc->image && doc->keyFlags;
}

static bool HasOpenStore(const PackDocument* doc)
{
    // The const_cast is needed only because IniFile_IsOpen takes a non-const store.
    return IsTemplateDoc(doc) && IniFile_IsOpen(const_cast<IniFile*>(&doc->store));
}

// ============================================================================================
// Life cycle

void PackDocument_Reset(PackDocument* doc)
{
    // Zeroes every field, ownsImage included, without freeing anything; a loaded document must go
    // through PackDocument_Free first or its image is lost.
    if (doc)
        memset(doc, 0, sizeof *doc);
}

void PackDocument_Free(PackDocument* doc)
{
    if (!doc)
        return;
    // The store is closed before the image it was opened over is freed; an image not owned is left
    // to whoever supplied it.
    if (IniFile_IsOpen(&doc->store))
        IniFile_Close(&doc->store);
    if (doc->ownsImage)
        free(doc->image);
    PackDocument_Reset(doc);
}

ProfileRecord* ProfileRecord_New(uint32_t type, uint32_t size, uint32_t count, const char* name)
{
    // The product is taken in 64 bits so a large size and count cannot wrap, and values plus
    // record must stay below 2^31. Example: size 4, count 3 allocates the record followed by 12
    // zeroed value bytes.
    uint64_t bytes = (uint64_t)size * count;
    if (bytes > 0x7fffffff - sizeof(ProfileRecord))
        return nullptr;
    ProfileRecord* rec = (ProfileRecord*)calloc(1, sizeof(ProfileRecord) + (size_t)bytes);
    if (!rec)
        return nullptr;
    rec->type = type;
    rec->elemSize = size;
    rec->count = count;
    // values points into the same allocation, so one free releases the record together with its
    // values.
    rec->values = (uint8_t*)(rec + 1);
    if (name) {
        // strncpy leaves no terminator on a name of PROFILE_NAME_MAX characters or more, hence the
        // explicit NUL; a null name stays "" from calloc.
        strncpy(rec->name, name, PROFILE_NAME_MAX);
        rec->name[PROFILE_NAME_MAX] = '\0';
    }
    return rec;
}

// ============================================================================================
// Loading

void PackDocument_ReadHeader(PackDocument* doc, const uint8_t* header)
{
    PackHeader h;
    // On a null document or an unreadable header nothing is changed.
    if (!doc || !PackHeader_Read(header, PACK_HEADER_SIZE, &h))
        return;
    doc->imageSize = (int32_t)h.totalSize;
    doc->version = h.version;
    doc->recordCount = h.recordCount;
    doc->headerSize = h.headerSize;
}

// Replaces a verified template pack by flags, pad byte and store image after its sections have been
// parsed and installed. On failure the pack is left to the caller and the built-in tables are back.
static bool UnpackTemplate(PackDocument* doc, uint8_t* image, int32_t length)
{
    uint8_t* store = nullptr;
    int32_t storeSize = 0;
    // tpl_parse hands back an allocated copy of the store and leaves the flags in g_tplUpdateList;
    // both are released on every path below.
    if (!tpl_parse(image + PACK_HEADER_SIZE, length - PACK_HEADER_SIZE, &store, &storeSize))
        return false;
    // The header's key count must be that of the KEYS section: the flags are counted by it.
    int32_t pad = g_keyCount & 1;
    int64_t total = (int64_t)g_keyCount + pad + storeSize;
    uint8_t* unpacked = nullptr;
    if (doc->recordCount == g_keyCount && total <= 0x7fffffff)
        unpacked = (uint8_t*)calloc((size_t)total, 1);
    // Failure here undoes what tpl_parse left behind: its buffers are freed and the built-in
    // tables reinstalled.
    if (!unpacked) {
        free(store);
        free(g_tplUpdateList);
        g_tplUpdateList = nullptr;
        g_tplUpdateListLen = 0;
        tpl_reset_to_builtin();
        return false;
    }
    // From here the caller's image is freed and replaced, so only doc->image may be used
    // afterwards.
    free(image);
    doc->image = unpacked;
    doc->imageSize = (int32_t)total;
    doc->keyFlags = unpacked;
    if (g_tplUpdateList) {
        // At most g_keyCount flags are copied; keys past the update list keep flag 0 from calloc.
        int32_t n = g_tplUpdateListLen < g_keyCount ? g_tplUpdateListLen : g_keyCount;
        if (n > 0)
            memcpy(doc->keyFlags, g_tplUpdateList, (size_t)n);
        free(g_tplUpdateList);
        g_tplUpdateList = nullptr;
    }
    g_tplUpdateListLen = 0;
    doc->data = unpacked + g_keyCount + pad;
    memcpy(doc->data, store, (size_t)storeSize);
    doc->dataSize = storeSize;
    free(store);
    return true;
}

bool PackDocument_Unpack(PackDocument* doc, uint8_t* image, int32_t* length)
{
    if (!doc || !image || !length || *length < PACK_HEADER_SIZE)
        return false;
    bool isTemplate;
    // The magic alone picks the kind; holdsTemplate is set before verification, so it stays set on
    // a document that then fails.
    if (memcmp(image, PACK_MAGIC_TEMPLATE, PACK_MAGIC_SIZE) == 0)
        isTemplate = true;
    else if (memcmp(image, PACK_MAGIC_PROFILE, PACK_MAGIC_SIZE) == 0)
        isTemplate = false;
    else
        return false;
    doc->holdsTemplate = isTemplate;
    // Pack_Verify receives the length by pointer; what it leaves there must equal the header's
    // total size, and the header must be of the standard size.
    if (!Pack_Verify(image, length, isTemplate))
        return false;
    PackDocument_ReadHeader(doc, image);
    if (*length != doc->imageSize || doc->headerSize != PACK_HEADER_SIZE)
        return false;
    if (!isTemplate) {
        // A profile is kept as read: keyFlags and data both start right after the header, at the
        // first record.
        doc->image = image;
        doc->keyFlags = image + PACK_HEADER_SIZE;
        doc->data = image + PACK_HEADER_SIZE;
        doc->dataSize = *length - PACK_HEADER_SIZE;
        return true;
    }
    return UnpackTemplate(doc, image, *length);
}

bool PackDocument_LoadImage(PackDocument* doc, uint8_t* image, int32_t length)
{
    // Ownership of image passes to this call in every case: it is freed on failure or kept in the
    // document with ownsImage set.
    if (!doc) {
        free(image);
        return false;
    }
    // Whatever the document held before is released first, so a failed load leaves it empty.
    PackDocument_Free(doc);
    int32_t len = length;
    if (!image || !PackDocument_Unpack(doc, image, &len)) {
        free(image);
        PackDocument_Reset(doc);
        return false;
    }
    doc->ownsImage = 1;
    // Only templates get a store, opened over the unpacked store bytes; if that fails the document
    // is freed and the built-in tables restored, since tpl_parse had already installed its
    // sections.
    if (doc->holdsTemplate && !IniFile_OpenMemory(&doc->store, doc->data, doc->dataSize)) {
        PackDocument_Free(doc);
        tpl_reset_to_builtin();
        return false;
    }
    doc->valid = 1;
    return true;
}

bool PackDocument_LoadFile(PackDocument* doc, const char* path)
{
    if (!doc)
        return false;
    PackDocument_Free(doc);
    if (!path)
        return false;
    int32_t size = 0;
    uint8_t* image = (uint8_t*)File_Load(path, &size);
    if (!image)
        return false;
    // An empty file is rejected here; otherwise the buffer's ownership passes to
    // PackDocument_LoadImage.
    if (size < 1) {
        free(image);
        return false;
    }
    return PackDocument_LoadImage(doc, image, size);
}

bool PackDocument_AllocImage(PackDocument* doc, int32_t dataSize)
{
    if (!doc)
        return false;
    PackDocument_Free(doc);
    if (dataSize < 1 || g_keyCount < 0)
        return false;
    // Layout: header, one flag byte per current key, then dataSize data bytes, with no pad byte
    // between flags and data.
    int64_t total = (int64_t)PACK_HEADER_SIZE + g_keyCount + dataSize;
    if (total > 0x7fffffff)
        return false;
    uint8_t* image = (uint8_t*)calloc((size_t)total, 1);
    if (!image)
        return false;
    // The header fields are set in the document only; the image bytes stay zero and valid stays 0
    // for the caller to settle.
    doc->version = PACK_VERSION;
    doc->headerSize = PACK_HEADER_SIZE;
    doc->recordCount = g_keyCount;
    doc->image = image;
    doc->imageSize = (int32_t)total;
    doc->ownsImage = 1;
    doc->keyFlags = image + PACK_HEADER_SIZE;
    doc->data = doc->keyFlags + g_keyCount;
    doc->dataSize = dataSize;
    return true;
}

void PackDocument_ClearImage(PackDocument* doc)
{
    if (!doc || !doc->image)
        return;
    // Zeroes the whole image in pieces of PACKDOC_CLEAR_PIECE bytes, the last one shorter: 10
    // bytes in pieces of 4 are cleared as 4, 4 and 2. Pointers and sizes are kept.
    for (int32_t done = 0; done < doc->imageSize; done += PACKDOC_CLEAR_PIECE) {
        int32_t n = doc->imageSize - done < PACKDOC_CLEAR_PIECE ? doc->imageSize - done : PACKDOC_CLEAR_PIECE;
        memset(doc->image + done, 0, (size_t)n);
    }
}

bool PackDocument_ReadIniFile(PackDocument* doc, IniFile* store, const char* path)
{
    if (!doc || !store || !path)
        return false;
    // The open store supplies only the data size; the bytes themselves are read from the file at
    // path.
    if (!PackDocument_AllocImage(doc, (int32_t)IniFile_Size(store)))
        return false;
    // valid is set only when the whole size was read; a short read still leaves the image
    // allocated.
    doc->valid = File_ReadN(path, doc->data, doc->dataSize) == doc->dataSize;
    doc->holdsTemplate = 1;
    return doc->valid != 0;
}

bool PackDocument_LoadIniPath(PackDocument* doc, const char* path)
{
    if (!doc || !path)
        return false;
    IniFile store;
    IniFile_Reset(&store);
    // The store is opened only to learn its size and is closed again; valid and holdsTemplate are
    // then set whatever happened.
    bool ok = Profile_Open(&store, path, true) != PROFILE_OPEN_FAILED && PackDocument_ReadIniFile(doc, &store, path);
    IniFile_Close(&store);
    doc->valid = ok ? 1 : 0;
    doc->holdsTemplate = 1;
    return ok;
}

// ============================================================================================
// Templates

// Writes the current template with the document's store as the CLI store; the CLI store is put back.
static bool WriteWithStore(PackDocument* doc, const char* path, bool withFlags)
{
    IniFile* saved = g_cliStore;
    // The previous CLI store is put back whatever the result, so the swap never outlives this
    // call.
    g_cliStore = &doc->store;
    // The flags cover the current key table; a header's record count may say otherwise.
    bool ok = withFlags ? tpl_save_with_update_list(path, doc->keyFlags, g_keyCount) : tpl_save(path);
    g_cliStore = saved;
    return ok;
}

bool PackDocument_WriteTemplate(PackDocument* doc, const char* path)
{
    // Both writers require an open store, so a profile document or a template whose store did not
    // open is refused.
    if (!HasOpenStore(doc) || !path)
        return false;
    return WriteWithStore(doc, path, false);
}

bool PackDocument_WriteTemplateWithFlags(PackDocument* doc, const char* path)
{
    if (!HasOpenStore(doc) || !path)
        return false;
    return WriteWithStore(doc, path, true);
}

// Writes the document's store as a template with the built-in command tree when no tree (or only an
// empty root) exists; a tree built here is freed again and the old root put back.
static bool WriteWithTree(PackDocument* doc, const char* path)
{
    ConfigTreeNode* savedRoot = g_cliRoot;
    ConfigTreeNode* savedDir = g_cliCurrentDir;
    ConfigTreeNode* built = nullptr;
    // An existing non-empty tree is used as it stands; a fresh root is also made the current
    // directory while the built-in options are added.
    if (!g_cliRoot || PtrArray_Count(&g_cliRoot->children) == 0) {
        built = cli_new_dir(nullptr, "/", nullptr, CLI_MSG_ROOT_DIRECTORY, -1);
        if (!built)
            return false;
        g_cliRoot = built;
        g_cliCurrentDir = built;
        cli_build_option_tree(0, 0);
    }
    bool ok = WriteWithStore(doc, path, false);
    if (built) {
        cli_free_node(built);
        g_cliRoot = savedRoot;
        g_cliCurrentDir = savedDir;
    }
    return ok;
}

bool PackDocument_WriteDefaultTemplate(PackDocument* doc, const char* path)
{
    if (!doc || !path)
        return false;
    IniFile scratch;
    IniFile_Reset(&scratch);
    // The scratch store is written to a file, read back into a newly allocated image, and the file
    // is removed whether or not this worked.
    bool ok = Profile_Create(&scratch, PACKDOC_SCRATCH_STORE) &&
              PackDocument_ReadIniFile(doc, &scratch, PACKDOC_SCRATCH_STORE);
    IniFile_Close(&scratch);
    remove(PACKDOC_SCRATCH_STORE);
    if (!ok)
        return false;
    // The document's store is opened over the copied bytes and closed after writing, so afterwards
    // the document holds the image but no open store.
    if (!IniFile_OpenMemory(&doc->store, doc->data, doc->dataSize)) {
        IniFile_Close(&doc->store);
        return false;
    }
    ok = WriteWithTree(doc, path);
    IniFile_Close(&doc->store);
    return ok;
}

// ============================================================================================
// Selection flags

static bool FlagIndexOk(const PackDocument* doc, int32_t key)
{
    // A key must lie within both the current key table and the record count the document was built
    // or loaded with.
    return doc && doc->holdsTemplate && doc->keyFlags && key >= 0 && key < g_keyCount && key < doc->recordCount;
}

int32_t PackDocument_GetKeyFlag(const PackDocument* doc, int32_t key)
{
    // The flag byte is read as signed, so a stored 0xff answers -1.
    return FlagIndexOk(doc, key) ? (int8_t)doc->keyFlags[key] : 0;
}

void PackDocument_SetKeyFlag(PackDocument* doc, int32_t key, int32_t flag)
{
    // Only the low byte of flag is kept; an index outside the range is ignored.
    if (FlagIndexOk(doc, key))
        doc->keyFlags[key] = (uint8_t)flag;
}

bool PackDocument_ClearFlags(PackDocument* doc)
{
    if (!doc || !doc->keyFlags || g_keyCount <= 0)
        return false;
    bool anySet = false;
    // The scan stops at the first set flag, but the memset still clears all g_keyCount bytes; the
    // answer says whether anything was set before.
    for (int32_t k = 0; k < g_keyCount && !anySet; k++)
        anySet = doc->keyFlags[k] != 0;
    memset(doc->keyFlags, 0, (size_t)g_keyCount);
    return anySet;
}

uint8_t* PackDocument_CopyFlags(const PackDocument* doc)
{
    if (!doc || !doc->keyFlags || g_keyCount <= 0)
        return NULL;
    // The caller owns and frees the copy; PackDocument_RestoreFlags and PackDocument_FlagsEqual
    // use the same g_keyCount bytes, so the key table must not change in between.
    uint8_t* copy = (uint8_t*)malloc((size_t)g_keyCount);
    if (copy)
        memcpy(copy, doc->keyFlags, (size_t)g_keyCount);
    return copy;
}

void PackDocument_RestoreFlags(PackDocument* doc, const uint8_t* saved)
{
    if (doc && doc->keyFlags && saved && g_keyCount > 0)
        memcpy(doc->keyFlags, saved, (size_t)g_keyCount);
}

bool PackDocument_FlagsEqual(const PackDocument* doc, const uint8_t* saved)
{
    return doc && doc->keyFlags && saved && g_keyCount > 0 &&
           memcmp(doc->keyFlags, saved, (size_t)g_keyCount) == 0;
}

bool PackDocument_NodeSelected(const PackDocument* doc, ConfigTreeNode* node)
{
    if (!doc || !node)
        return false;
    // Key nodes answer their own flag, status nodes are never selected, and any other kind asks
    // its handler, which is given the whole flag array.
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        return PackDocument_GetKeyFlag(doc, node->keyIndex) != 0;
    case CLI_KIND_STATUS:
        return false;
    default:
        // The handler reads the flags only.
        return node->handler && doc->keyFlags &&
               node->handler(CLI_OP_IS_SELECTED, node, 0, doc->keyFlags) != 0;
    }
}

void PackDocument_SelectNode(PackDocument* doc, ConfigTreeNode* node, bool state)
{
    if (!doc || !node)
        return;
    // Nodes other than keys and directories are ignored; a directory passes the state to its
    // handler together with the flag array.
    if (cli_node_kind(node) == CLI_KIND_KEY)
        PackDocument_SetKeyFlag(doc, node->keyIndex, state ? 1 : 0);
    else if (cli_node_kind(node) == CLI_KIND_DIR && node->handler && doc->keyFlags)
        node->handler(CLI_OP_SELECT, node, state ? 1 : 0, doc->keyFlags);
}

// ============================================================================================
// Profiles

// Bytes per element in a record: the key's element size for the byte types, a u32 for the others.
static uint32_t RecordElemSize(const KeyInfoRow* k)
{
    return IsByteType((uint32_t)k->type) ? (uint32_t)k->elemSize : 4;
}

static int64_t RecordSize(const KeyInfoRow* k)
{
    // This must match what PutRecord writes, since PackDocument_BuildProfile compares the two.
    // Example: name "abc" on an INT key with 2 elements takes 3 + PROFILE_RECORD_FIXED + 8 bytes.
    return (int64_t)strlen(k->name ? k->name : "") + PROFILE_RECORD_FIXED + (int64_t)k->count * RecordElemSize(k);
}

static bool IsSelected(const PackDocument* doc, int32_t key)
{
    // Keys past the document's record count count as unselected; callers keep key below
    // g_keyCount.
    return key < doc->recordCount && doc->keyFlags[key] != 0;
}

int32_t PackDocument_ProfileSize(const PackDocument* doc, int32_t* count, int32_t* largest)
{
    if (!IsTemplateDoc(doc) || !count)
        return 0;
    // The size starts with the header; count and largest are written only on success, and a total
    // of 2^31 or more answers 0.
    int64_t size = PACK_HEADER_SIZE;
    int32_t n = 0;
    int32_t big = 0;
    for (int32_t key = 0; key < g_keyCount; key++) {
        if (!IsSelected(doc, key))
            continue;
        size += RecordSize(&g_keyTable[key]);
        n++;
        if (g_keyTable[key].elemSize > big)
            big = g_keyTable[key].elemSize;
    }
    if (size > 0x7fffffff)
        return 0;
    *count = n;
    if (largest)
        *largest = big;
    return (int32_t)size;
}

// Appends one key's record: name, type, element size, count and every element's value from the store.
static void PutRecord(ByteBuf* out, IniFile* store, int32_t key, char* scratch)
{
    const KeyInfoRow* k = &g_keyTable[key];
    uint32_t elemSize = RecordElemSize(k);
    ByteBuf_PutStringOrEmpty(out, k->name);
    ByteBuf_PutU32(out, (uint32_t)k->type);
    ByteBuf_PutU32(out, elemSize);
    ByteBuf_PutU32(out, (uint32_t)k->count);
    for (int32_t e = 0; e < k->count; e++) {
        if (IsByteType((uint32_t)k->type)) {
            // scratch must hold elemSize + 1 bytes; clearing it pads a short text with NULs so
            // that exactly elemSize bytes are written.
            memset(scratch, 0, (size_t)elemSize + 1);
            Profile_GetString(store, key, e, scratch);
            if (elemSize > 0)
                ByteBuf_PutBytes(out, scratch, (int)elemSize);
        } else {
            ByteBuf_PutU32(out, (uint32_t)Profile_GetInt(store, key, e));
        }
    }
}

static void PutHeader(ByteBuf* out, uint32_t size, uint32_t count)
{
    // The total size is written as 0 here and patched by BuildProfile once the length is known;
    // the record count is cut to 16 bits.
    PackHeader h = {{'Q', 'Z', 'P', 'R'}, size, PACK_VERSION, 0, (uint16_t)count, PACK_HEADER_SIZE};
    uint8_t header[PACK_HEADER_SIZE];
    PackHeader_Write(&h, header);
    ByteBuf_PutBytes(out, header, PACK_HEADER_SIZE);
}

// Builds a profile of the selected keys (all: every key) into a growable buffer; answers the image and
// its size, or null.
static uint8_t* BuildProfile(PackDocument* doc, bool all, int32_t* size)
{
    if (size)
        *size = 0;
    if (!IsTemplateDoc(doc))
        return nullptr;
    int32_t largest = 0;
    uint32_t count = 0;
    // The first pass counts the records and finds the largest element, which sizes the scratch
    // buffer; the second pass writes them.
    for (int32_t key = 0; key < g_keyCount; key++) {
        if (all || IsSelected(doc, key)) {
            count++;
            if (g_keyTable[key].elemSize > largest)
                largest = g_keyTable[key].elemSize;
        }
    }
    char* scratch = (char*)calloc((size_t)largest + PROFILE_SCRATCH_EXTRA, 1);
    if (!scratch)
        return nullptr;
    ByteBuf out;
    ByteBuf_InitWriter(&out, PROFILE_GROW_STEP);
    PutHeader(&out, 0, count);
    // Writing stops at the first failed append, and the whole build is then dropped.
    for (int32_t key = 0; key < g_keyCount && out.ok; key++) {
        if (all || IsSelected(doc, key))
            PutRecord(&out, &doc->store, key, scratch);
    }
    free(scratch);
    if (!out.ok) {
        ByteBuf_Free(&out);
        return nullptr;
    }
    uint8_t* image = out.data;
    int32_t total = ByteBuf_Length(&out);
    // Clearing out.data hands the bytes to the caller, so ByteBuf_Free does not release them.
    out.data = nullptr;
    ByteBuf_Free(&out);
    // The header's total size is filled in now that the length is known.
    Le_PutU32(image + PACK_OFF_SIZE, (uint32_t)total);
    if (size)
        *size = total;
    return image;
}

uint8_t* PackDocument_BuildProfile(PackDocument* doc, int32_t* size)
{
    int32_t count = 0;
    int32_t expected = PackDocument_ProfileSize(doc, &count, nullptr);
    // A 0 from PackDocument_ProfileSize marks a document that is not a usable template.
    if (expected < PACK_HEADER_SIZE)
        return nullptr;
    int32_t built = 0;
    uint8_t* image = BuildProfile(doc, false, &built);
    // An image whose length differs from the computed size is dropped, so a caller only ever gets
    // exactly PackDocument_ProfileSize bytes.
    if (image && built != expected) {
        free(image);
        image = nullptr;
        built = 0;
    }
    if (size)
        *size = built;
    return image;
}

uint8_t* PackDocument_BuildProfileAll(PackDocument* doc, int32_t* size)
{
    return BuildProfile(doc, true, size);
}

uint8_t* PackDocument_BuildSealedProfileAll(PackDocument* doc, int32_t* size)
{
    int32_t n = 0;
    uint8_t* image = BuildProfile(doc, true, &n);
    // The image is sealed with Pack_Seal before it is handed back; the caller frees it.
    if (image)
        Pack_Seal(image, n);
    if (size)
        *size = image ? n : 0;
    return image;
}

static bool WriteSealed(uint8_t* image, int32_t size, const char* path)
{
    // The image is freed in every case, and a null image answers false.
    bool ok = image && Pack_Seal(image, size) && File_Write(path, image, size);
    free(image);
    return ok;
}

bool PackDocument_SaveProfile(PackDocument* doc, const char* path)
{
    if (!path || !HasOpenStore(doc))
        return false;
    int32_t size = 0;
    uint8_t* image = PackDocument_BuildProfile(doc, &size);
    return WriteSealed(image, size, path);
}

bool PackDocument_SaveProfileAll(PackDocument* doc, const char* path)
{
    if (!path || !HasOpenStore(doc))
        return false;
    int32_t size = 0;
    uint8_t* image = PackDocument_BuildProfileAll(doc, &size);
    return WriteSealed(image, size, path);
}

bool PackDocument_ExportXml(PackDocument* doc, const char* path)
{
    if (!path || !HasOpenStore(doc))
        return false;
    int32_t size = 0;
    uint8_t* image = PackDocument_BuildProfile(doc, &size);
    if (!image)
        return false;
    bool ok = false;
    // The XML is made from the sealed binary image, and both buffers are freed here.
    if (Pack_Seal(image, size)) {
        int textLength = 0;
        char* text = Pack_BuildXml(image, size, &textLength);
        ok = text && File_Write(path, text, textLength);
        free(text);
    }
    free(image);
    return ok;
}

bool Pack_ReadProfileRecords(const uint8_t* image, int32_t length, PtrArray* list)
{
    int32_t count = 0;
    // XML images are refused; the header check supplies the record count, and reading starts right
    // after the header.
    if (!image || !list || Pack_IsXml(image, length) ||
        !Pack_CheckHeader(image, length, false, nullptr, nullptr, &count))
        return false;
    ByteBuf in;
    ByteBuf_Init(&in, image, length, PACK_HEADER_SIZE);
    for (int32_t i = 0; i < count; i++) {
        char name[PROFILE_NAME_MAX + 1];
        uint32_t type = 0, elemSize = 0, n = 0;
        // Names longer than PROFILE_NAME_MAX are cut; a read past the end clears in.ok, which is
        // checked once after the four fields.
        ByteBuf_GetString(&in, name, PROFILE_NAME_MAX);
        ByteBuf_GetU32(&in, &type);
        ByteBuf_GetU32(&in, &elemSize);
        ByteBuf_GetU32(&in, &n);
        if (!in.ok)
            return false;
        bool bytes = IsByteType(type);
        // Types read as one u32 per element need 4-byte elements, or the values would overrun.
        if (!bytes && elemSize != 4)
            return false;
        // The values must fit in the bytes left before anything is allocated, so a large count
        // cannot force a huge allocation. Example: 3 elements of 4 bytes need 12 bytes remaining.
        uint64_t total = (uint64_t)n * elemSize;
        if (total > (uint64_t)(in.size - in.position))
            return false;
        ProfileRecord* rec = ProfileRecord_New(type, elemSize, n, name);
        if (!rec)
            return false;
        if (bytes) {
            if (total > 0)
                ByteBuf_GetBytes(&in, rec->values, (int)total);
        } else {
            // Each u32 is kept in host order at 4-byte steps, where RecordInt reads it back.
            for (uint32_t e = 0; e < n && in.ok; e++) {
                uint32_t v = 0;
                ByteBuf_GetU32(&in, &v);
                memcpy(rec->values + (size_t)e * 4, &v, 4);
            }
        }
        // A record that could not be added is freed here; records already in the list stay for the
        // caller to free, as PackDocument_ApplyProfile does.
        if (!in.ok || PtrArray_Add(list, rec) != PTRARRAY_OK) {
            free(rec);
            return false;
        }
    }
    return true;
}

// The integer that a record element gives: its u32 for INT and BOOL records, else the decimal
// number at the start of its text (blanks skipped, an optional sign, digits; held within 32 bits).
static int32_t RecordInt(const ProfileRecord* rec, const uint8_t* src)
{
    if (rec->type == KEYTYPE_INT || rec->type == KEYTYPE_BOOL) {
        uint32_t v;
        memcpy(&v, src, 4);
        return (int32_t)v;
    }
    // Example: "  -12x" gives -12, "99999999999" is held at 2^31 while read and ends as
    // 2147483647, its negative as -2147483648, and text without digits gives 0. The scan stops at
    // elemSize, so the text needs no terminator.
    uint32_t i = 0;
    while (i < rec->elemSize && (src[i] == ' ' || src[i] == '\t'))
        i++;
    bool negative = false;
    if (i < rec->elemSize && (src[i] == '-' || src[i] == '+'))
        negative = src[i++] == '-';
    int64_t v = 0;
    for (; i < rec->elemSize && src[i] >= '0' && src[i] <= '9'; i++) {
        v = v * 10 + (src[i] - '0');
        if (v > 0x80000000LL)
            v = 0x80000000LL;
    }
    if (negative)
        v = -v;
    if (v > 0x7fffffff)
        v = 0x7fffffff;
    return (int32_t)v;
}

// Applies one record to one key; answers whether a value was written.
static bool ApplyRecord(IniFile* store, int32_t key, const ProfileRecord* rec, char* fresh, char* old)
{
    // Sizes and counts are the smaller of key and record, so extra elements on either side are
    // left alone. Example: an 8-byte key given the 16-byte record text "abcdefghij" receives
    // "abcdefgh".
    const KeyInfoRow* k = &g_keyTable[key];
    uint32_t size = (uint32_t)k->elemSize < rec->elemSize ? (uint32_t)k->elemSize : rec->elemSize;
    uint32_t count = (uint32_t)k->count < rec->count ? (uint32_t)k->count : rec->count;
    bool changed = false;
    for (uint32_t e = 0; e < count; e++) {
        const uint8_t* src = rec->values + (size_t)e * rec->elemSize;
        if (IsByteType((uint32_t)k->type)) {
            // fresh and old must hold the key's element size plus one; both are cleared so the
            // comparison below sees zero padding on both sides.
            memset(fresh, 0, (size_t)k->elemSize + 1);
            // An integer or boolean record stored into a text key becomes its decimal text.
            if (rec->type == KEYTYPE_INT || rec->type == KEYTYPE_BOOL) {
                snprintf(fresh, (size_t)k->elemSize + 1, "%d", RecordInt(rec, src));
            } else {
                uint32_t n = 0;
                while (n < size && src[n] != 0)
                    n++;
                memcpy(fresh, src, n);
            }
            memset(old, 0, (size_t)k->elemSize + 1);
            IniFile_GetStr(store, key, (int)e, old);
            // Only a differing value is written, and it counts as a change only when the store
            // accepts it.
            if (memcmp(fresh, old, (size_t)k->elemSize) != 0 && IniFile_SetStr(store, key, (int)e, fresh))
                changed = true;
        } else {
            int32_t value = RecordInt(rec, src);
            int32_t current = 0;
            IniFile_GetInt(store, key, (int)e, &current);
            if (k->type == KEYTYPE_BOOL) {
                // Booleans are compared by truth, so a record value of 2 against a stored 1 writes
                // nothing.
                if ((value != 0) != (current != 0) && IniFile_SetBool(store, key, (int)e, value))
                    changed = true;
            } else if (value != current && IniFile_SetInt(store, key, (int)e, value)) {
                changed = true;
            }
        }
    }
    return changed;
}

static void FreeRecords(PtrArray* list)
{
    PtrArray_Destroy(list, true);
}

// A profile's records ordered by name, and by their place in the file among equal names, so that a
// binary search finds the first record of a name, as a scan in file order would.
struct RecordByName {
    const ProfileRecord* rec;
    // Index of the record in file order, the tie-breaker between equal names.
    int32_t place;
};

static int CompareRecordsByName(const void* a, const void* b)
{
    const RecordByName* x = (const RecordByName*)a;
    const RecordByName* y = (const RecordByName*)b;
    int byName = strcmp(x->rec->name, y->rec->name);
    if (byName != 0)
        return byName;
    // Breaking ties by place gives qsort, which need not be stable, one fixed order.
    return x->place < y->place ? -1 : (x->place > y->place ? 1 : 0);
}

// The first record of the name in file order, or null.
static const ProfileRecord* FindRecord(const RecordByName* index, int32_t count, const char* name)
{
    // A lower-bound search that stops at the first entry not less than name. Example: names a, b,
    // b, c searched for b end at index 1, the b with the smaller place.
    int32_t low = 0;
    int32_t high = count;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (strcmp(index[mid].rec->name, name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low < count && strcmp(index[low].rec->name, name) == 0 ? index[low].rec : nullptr;
}

int PackDocument_ApplyProfile(PackDocument* doc, const uint8_t* image, int32_t length, uint8_t* found)
{
    // Only a template document with an open store can take a profile; a bad header or record list
    // answers PROFILE_APPLY_BAD.
    if (!HasOpenStore(doc) || !image || !Pack_CheckHeader(image, length, false, nullptr, nullptr, nullptr))
        return PROFILE_APPLY_BAD;
    PtrArray records;
    PtrArray_Init(&records, -1, 64);
    if (!Pack_ReadProfileRecords(image, length, &records)) {
        FreeRecords(&records);
        return PROFILE_APPLY_BAD;
    }
    // The buffers are sized by the largest key in the whole table, since any key may be written.
    int32_t largest = 0;
    for (int32_t key = 0; key < g_keyCount; key++) {
        if (g_keyTable[key].elemSize > largest)
            largest = g_keyTable[key].elemSize;
    }
    int32_t n = PtrArray_Count(&records);
    char* fresh = (char*)calloc((size_t)largest + PROFILE_SCRATCH_EXTRA, 1);
    char* old = (char*)calloc((size_t)largest + PROFILE_SCRATCH_EXTRA, 1);
    // At least one entry is allocated so that an empty profile still passes the null check.
    RecordByName* byName = (RecordByName*)malloc(sizeof(RecordByName) * (size_t)(n > 0 ? n : 1));
    if (!fresh || !old || !byName) {
        free(fresh);
        free(old);
        free(byName);
        FreeRecords(&records);
        return PROFILE_APPLY_NO_MEMORY;
    }
    for (int32_t i = 0; i < n; i++)
        byName[i] = { (const ProfileRecord*)PtrArray_Get(&records, i), i };
    qsort(byName, (size_t)n, sizeof(RecordByName), CompareRecordsByName);
    // found, when given, must hold g_keyCount bytes; it is cleared first and then marks each key a
    // record matched, whether or not its value changed.
    if (found && g_keyCount > 0)
        memset(found, 0, (size_t)g_keyCount);
    bool changed = false;
    for (int32_t key = 0; key < g_keyCount; key++) {
        const KeyInfoRow* k = &g_keyTable[key];
        // Keys of the skipped categories and keys without a name are never touched; records naming
        // no key, and later records of a repeated name, are ignored.
        if (k->category == CATEGORY_SKIP_A || k->category == CATEGORY_SKIP_B || k->category == CATEGORY_SKIP_C)
            continue;
        const ProfileRecord* rec = k->name ? FindRecord(byName, n, k->name) : nullptr;
        if (!rec)
            continue;
        if (found)
            found[key] = 1;
        if (ApplyRecord(&doc->store, key, rec, fresh, old))
            changed = true;
    }
    free(fresh);
    free(old);
    free(byName);
    FreeRecords(&records);
    return changed ? PROFILE_APPLY_CHANGED : PROFILE_APPLY_UNCHANGED;
}
