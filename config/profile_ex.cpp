// Store converter and instance profiles.
#include "config/profile_ex.h"

#include "config/factory_defaults.h"
#include "config/key_ids.h"
#include "config/key_table.h"
#include "core/byte_order.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// The keys whose single old value is copied into every element when the process-wide converter
// meets an old store with one element and a new table with more.
const int32_t g_replicatedKeys[REPLICATED_KEY_COUNT] = {
    KEY_OutputVolume, KEY_InputGain, KEY_ToneVolume, KEY_FxsFlashTime, KEY_UsesFxsPolarityReverse, KEY_FrameCount,
};

// An optional check called with the temporary path before the new store is created; null means no
// check, and a false answer fails the conversion.
static ConvertCreateCheck s_createCheck = nullptr;

void Profile_SetConvertCreateCheck(ConvertCreateCheck check)
{
    s_createCheck = check;
}

static bool IsTextType(int type)
{
    return type == KEYTYPE_STR || type == KEYTYPE_PASS;
}

// INT and BOOL both live in buffers as 4-byte little-endian values.
bool KeyTable_IsIntType(int type)
{
    return type == KEYTYPE_INT || type == KEYTYPE_BOOL;
}

bool ProfileEx_IsIntType(int type)
{
    return KeyTable_IsIntType(type);
}

void ProfileEx_FillDefaults(const KeyInfoRow* row, uint8_t* buffer)
{
    // Zeroes the whole totalBytes area first. INT and BOOL elements narrower than 4 bytes stay
    // zero. A text default as long as the element is stored without a NUL. Example: elemSize 8 and
    // count 3 put elements at offsets 0, 8 and 16.
    if (row == nullptr || buffer == nullptr || row->totalBytes < 1)
        return;
    memset(buffer, 0, (size_t)row->totalBytes);
    if (row->elemSize < 1)
        return;
    for (int32_t i = 0; i < row->count; i++) {
        // The offset is computed in 64 bits so that index times size cannot overflow int.
        uint8_t* element = buffer + (int64_t)i * row->elemSize;
        if (KeyTable_IsIntType(row->type) && row->elemSize >= 4)
            Le_PutU32(element, (uint32_t)row->defaultInt);
        else if (IsTextType(row->type) && row->defaultText != nullptr)
            memcpy(element, row->defaultText, strnlen(row->defaultText, (size_t)row->elemSize));
    }
}

void KeyTable_FillDefaults(int key, uint8_t* buffer)
{
    ProfileEx_FillDefaults(KeyTable_Row(key), buffer);
}

bool Profile_IsReplicatedKey(int key)
{
    for (int32_t k : g_replicatedKeys) {
        if (k == key)
            return true;
    }
    return false;
}

int32_t Profile_ConvertOldValue(int key, int32_t value)
{
    // Old OutputVolume and InputGain values are raised by 2, so an old 3 becomes 5. CarryKey
    // applies this only on the replicated path.
    return (key == KEY_OutputVolume || key == KEY_InputGain) ? value + 2 : value;
}

// ---- Matching a store's key records against a table

// Whether the store's records are those of the table; with report, the first differing key is
// described on the standard output.
static bool RecordsMatch(IniFile* store, const KeyInfoRow* rows, int count, bool report)
{
    // A differing key count fails at once. Otherwise record i must match row i in type, element
    // size, element count and name, so the same keys in another order do not match.
    if (rows == nullptr || IniFile_KeyCount(store) != count)
        return false;
    for (int i = 0; i < count; i++) {
        const KeyInfoRow* row = &rows[i];
        const char* name = IniFile_KeyName(store, i);
        int type = IniFile_KeyType(store, i);
        int size = IniFile_ElemSize(store, i);
        if (type != row->type || size != row->elemSize || IniFile_ElemCount(store, i) != row->count ||
            row->name == nullptr || strcmp(name, row->name) != 0) {
            if (report) {
                // Prints the table's type and size before the store's.
                printf("Key # %d [%s] not matched, Type [%d, %d], Size [%d, %d]\n", i, name, row->type, type,
                       row->elemSize, size);
                fflush(stdout);
            }
            return false;
        }
    }
    return true;
}

bool Profile_TableMatches(IniFile* store)
{
    return RecordsMatch(store, g_keyTable, g_keyCount, false);
}

bool ProfileEx_TableMatches(ProfileEx* px)
{
    // Only the instance check reports the first mismatch; Profile_TableMatches stays silent.
    return px != nullptr && RecordsMatch(&px->store, px->table, px->keyCount, true);
}

// ---- The converter

// One key of the new table during a conversion.
struct CarriedKey {
    uint8_t* values;  // totalBytes bytes: defaults, then the values carried over
    int32_t count;    // elements to write from values
};

// What differs between the two converters.
struct ConvertPlan {
    KeyInfoRow* rows;   // the new table
    int count;
    bool replicate;     // the process-wide converter: replicated keys and old-value adjustment
    bool (*create)(IniFile* store, const char* path, void* context);  // makes the new store
    void* context;
};

// keys came from calloc, so entries past a failed allocation are null, which free accepts.
static void FreeCarried(CarriedKey* keys, int count)
{
    if (keys == nullptr)
        return;
    for (int i = 0; i < count; i++)
        free(keys[i].values);
    free(keys);
}

// Text of an old element into a new one: cut to the smaller element size, zero-padded.
static void PutText(uint8_t* element, int size, const char* text)
{
    // Zero padding first, then at most size bytes of text without a NUL, which WriteCarried adds
    // back.
    memset(element, 0, (size_t)size);
    memcpy(element, text, strnlen(text, (size_t)size));
}

// Carries the values of one old record into the new key's buffer.
static void CarryKey(IniFile* old, int oldId, const KeyInfoRow* row, int newId, CarriedKey* key, bool replicate,
                     char* text)
{
    int oldType = IniFile_KeyType(old, oldId);
    int oldCount = IniFile_ElemCount(old, oldId);
    // Only elements present in both old and new are carried: old 4 and new 8 give 4.
    int count = oldCount < row->count ? oldCount : row->count;
    // Replication needs the process-wide converter, exactly one old element, more than one new
    // element and a key from g_replicatedKeys.
    bool replicated = replicate && oldCount == 1 && row->count > 1 && Profile_IsReplicatedKey(newId);
    key->count = 0;
    // count stays 0, so WriteCarried writes nothing for this key and the new store keeps what its
    // creation wrote.
    if (count < 1 || row->elemSize < 1)
        return;
    if (replicated && newId == KEY_FrameCount)
        return;  // a single old frame count does not fit every codec: the factory values stay
    int size = row->elemSize;
    if (IsTextType(row->type) && IsTextType(oldType)) {
        int oldSize = IniFile_ElemSize(old, oldId);
        for (int i = 0; i < count; i++) {
            // A failed read skips the element, leaving the default from ProfileEx_FillDefaults in
            // its place.
            if (!IniFile_GetStr(old, oldId, i, text))
                continue;
            // text holds largest + 1 bytes with largest covering every old element size, so this
            // NUL stays inside it.
            text[oldSize] = '\0';
            // Replicated: one old element fills elements 0..count-1 of the new row; otherwise old
            // element i goes only to new element i.
            int first = replicated ? 0 : i;
            int last = replicated ? row->count - 1 : i;
            for (int e = first; e <= last; e++)
                PutText(key->values + (int64_t)e * size, size, text);
        }
    } else if (KeyTable_IsIntType(row->type) && KeyTable_IsIntType(oldType)) {
        for (int i = 0; i < count; i++) {
            int32_t value = 0;
            if (!IniFile_GetInt(old, oldId, i, &value))
                continue;
            if (replicated)
                value = Profile_ConvertOldValue(newId, value);
            // An out-of-range old value is dropped, leaving that element's default.
            if (!ProfileRow_InRange(row, value))
                continue;
            int first = replicated ? 0 : i;
            int last = replicated ? row->count - 1 : i;
            for (int e = first; e <= last; e++)
                Le_PutU32(key->values + (int64_t)e * size, (uint32_t)value);
        }
    } else {
        return;  // the type class changed: the defaults stay
    }
    // The process-wide converter writes only carried elements unless replicated; the instance
    // converter writes all row->count elements, defaults included. Example: old 4 and new 8
    // elements write 4 and 8 elements respectively.
    key->count = (replicated || !replicate) ? row->count : count;
}

// Writes the carried elements of every key into the new store; false when a write failed.
static bool WriteCarried(IniFile* store, const ConvertPlan* plan, const CarriedKey* keys, char* text)
{
    // The write comes before && ok, so every element is attempted even after a failure.
    bool ok = true;
    for (int j = 0; j < plan->count; j++) {
        const KeyInfoRow* row = &plan->rows[j];
        for (int i = 0; i < keys[j].count; i++) {
            const uint8_t* element = keys[j].values + (int64_t)i * row->elemSize;
            switch (row->type) {
            // The new store's key ids are the positions j in the plan's table.
            case KEYTYPE_INT: ok = Profile_SetInt(store, j, i, (int32_t)Le_GetU32(element)) && ok; break;
            case KEYTYPE_BOOL: ok = Profile_SetBool(store, j, i, (int32_t)Le_GetU32(element)) && ok; break;
            case KEYTYPE_STR:
            case KEYTYPE_PASS:
                // The element may fill its size: it goes out with a NUL.
                memcpy(text, element, (size_t)row->elemSize);
                text[row->elemSize] = '\0';
                ok = Profile_SetString(store, j, i, text) && ok;
                break;
            default: break;
            }
        }
    }
    return ok;
}

// Reserves a fresh name beside path for the new store; empty when none can be had.
static std::string TempNameBeside(const char* path)
{
    // mkstemp replaces XXXXXX and creates the empty file; closing the descriptor leaves that name
    // reserved for create.
    std::string name = std::string(path) + ".XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0)
        return std::string();
    close(fd);
    return name;
}

static bool Convert(IniFile* store, const char* path, const ConvertPlan* plan)
{
    // On every failure path the store ends up closed; on success it is reopened at path.
    if (store == nullptr || path == nullptr || plan->rows == nullptr || plan->count < 1) {
        IniFile_Close(store);
        return false;
    }
    int oldCount = IniFile_KeyCount(store);
    if (plan->replicate) {
        printf("------------------------- ***INI Convert From(%d) To(%d)\n", oldCount, plan->count);
        fflush(stdout);
    }
    // text must hold the largest element of either table plus a NUL, for reading old texts and for
    // writing new ones.
    int largestNew = 0, largestOld = 0;
    for (int j = 0; j < plan->count; j++)
        largestNew = plan->rows[j].elemSize > largestNew ? plan->rows[j].elemSize : largestNew;
    for (int i = 0; i < oldCount; i++)
        largestOld = IniFile_ElemSize(store, i) > largestOld ? IniFile_ElemSize(store, i) : largestOld;
    int largest = largestNew > largestOld ? largestNew : largestOld;
    CarriedKey* keys = (CarriedKey*)calloc((size_t)plan->count, sizeof(CarriedKey));
    char* text = (char*)malloc((size_t)largest + 1);
    bool ok = keys != nullptr && text != nullptr;
    for (int j = 0; ok && j < plan->count; j++) {
        // At least 1 byte, so a row with no area still gets a pointer that FreeCarried can free.
        keys[j].values = (uint8_t*)malloc(plan->rows[j].totalBytes > 0 ? (size_t)plan->rows[j].totalBytes : 1);
        ok = keys[j].values != nullptr;
        if (ok)
            ProfileEx_FillDefaults(&plan->rows[j], keys[j].values);
    }
    if (!ok && plan->replicate) {
        printf("**** ERR: Temp Buf Allocate Failed, Lose All Data!\n");
        fflush(stdout);
    }
    for (int j = 0; ok && j < plan->count; j++) {
        for (int i = 0; i < oldCount; i++) {
            // Keys are matched by name, not position, so carried keys may move. Old records of
            // equal name are carried in turn, each over the previous one.
            if (plan->rows[j].name != nullptr && strcmp(IniFile_KeyName(store, i), plan->rows[j].name) == 0)
                CarryKey(store, i, &plan->rows[j], j, &keys[j], plan->replicate, text);
        }
    }
    // The old store must be closed before the same object creates the new one.
    IniFile_Close(store);

    // The new store is completed under a name of its own and only then takes the old one's place.
    std::string temp = ok ? TempNameBeside(path) : std::string();
    // Reserving a name, the optional check and creation run in this order; the first failure skips
    // the rest.
    ok = ok && !temp.empty() && (s_createCheck == nullptr || s_createCheck(temp.c_str())) &&
         plan->create(store, temp.c_str(), plan->context);
    ok = ok && WriteCarried(store, plan, keys, text);
    // The close comes before && ok, so it runs even after a failure, and a failed close fails the
    // conversion.
    ok = IniFile_Close(store) && ok;
    // The old file is replaced only after the new store was fully written and closed.
    ok = ok && rename(temp.c_str(), path) == 0;
    // A reserved name is removed on any failure, leaving the old file as it was.
    if (!temp.empty() && !ok)
        unlink(temp.c_str());
    ok = ok && IniFile_Open(store, path) == INI_OK;
    if (!ok)
        IniFile_Close(store);
    FreeCarried(keys, plan->count);
    free(text);
    return ok;
}

static bool CreateCurrent(IniFile* store, const char* path, void*)
{
    return Profile_Create(store, path);
}

bool Profile_Convert(IniFile* store, const char* path)
{
    ConvertPlan plan = {g_keyTable, g_keyCount, true, CreateCurrent, nullptr};
    if (!KeyTable_Init()) {
        IniFile_Close(store);
        return false;
    }
    return Convert(store, path, &plan);
}

static bool CreateEx(IniFile* store, const char* path, void* context)
{
    ProfileEx* px = (ProfileEx*)context;
    (void)store;  // the object's own store, which store is
    // store is px->store, so ProfileEx_Create works on the same object.
    return ProfileEx_Create(px, path, px->table, px->keyCount, px->fxsPorts, px->fxoPorts, px->thirdPorts);
}

bool ProfileEx_Convert(ProfileEx* px, const char* path)
{
    if (px == nullptr)
        return false;
    if (!ProfileEx_Validate(px)) {
        IniFile_Close(&px->store);
        return false;
    }
    ConvertPlan plan = {px->table, px->keyCount, false, CreateEx, px};
    return Convert(&px->store, path, &plan);
}

// ---- The current key table

bool Profile_CreateWithPorts(IniFile* store, const char* path, int fxs, int fxo, int third)
{
    // The port counts are handed over in globals rather than arguments and stay set after this
    // call.
    g_createFxsCount = fxs;
    g_createFxoCount = fxo;
    g_createOtherCount = third;
    return Profile_Create(store, path);
}

// Closes the store and keeps the error as its last one.
static void FailOpen(IniFile* store, int error)
{
    // The error is stored after the close, so it is the one left in lastError.
    IniFile_Close(store);
    store->lastError = error;
}

int Profile_Open(IniFile* store, const char* path, bool allowConvert)
{
    if (store == nullptr)
        return PROFILE_OPEN_FAILED;
    // The store is reset before KeyTable_Init, so an init failure leaves a reset store with the
    // table error.
    IniFile_Reset(store);
    if (!KeyTable_Init()) {
        store->lastError = INI_KEY_TABLE_ERROR;
        return PROFILE_OPEN_FAILED;
    }
    if (IniFile_Open(store, path) != INI_OK)
        return PROFILE_OPEN_FAILED;
    if (Profile_TableMatches(store)) {
        Profile_ResetToDefaults(store, false, true);
        return PROFILE_OPENED;
    }
    if (!allowConvert) {
        FailOpen(store, INI_KEYS_MISMATCH);
        return PROFILE_OPEN_FAILED;
    }
    // On success Convert has reopened the store at path.
    if (!Profile_Convert(store, path)) {
        FailOpen(store, INI_CONVERSION_FAILED);
        return PROFILE_OPEN_FAILED;
    }
    return PROFILE_CONVERTED;
}

// ---- ProfileEx

void ProfileEx_Init(ProfileEx* px, KeyInfoRow* table, int count, int fxs, int fxo, int third)
{
    if (px == nullptr)
        return;
    // Clearing the object also clears validated, so the next ProfileEx_Validate checks the new
    // table.
    memset(px, 0, sizeof *px);
    IniFile_Reset(&px->store);
    px->table = table;
    px->keyCount = count;
    px->fxsPorts = fxs;
    px->fxoPorts = fxo;
    px->thirdPorts = third;
    px->totalPorts = fxs + fxo + third;
    KeyTable_ResolveCounts(table, count, fxs, fxo, third);
}

bool ProfileEx_Validate(ProfileEx* px)
{
    if (px == nullptr)
        return false;
    // The result is computed once and cached; later calls answer the cached valid flag.
    if (!px->validated) {
        px->valid = px->table != nullptr && px->keyCount > 0 &&
                    KeyTable_Validate(px->table, px->keyCount, &px->valueAreaSize);
        px->validated = 1;
    }
    return px->valid != 0;
}

int ProfileEx_WriteKeyRecords(ProfileEx* px)
{
    if (!ProfileEx_Validate(px))
        return INI_KEY_TABLE_ERROR;
    // Records are defined in table order with id = position, which is what ProfileEx_TableMatches
    // later compares; the first error stops the loop.
    for (int id = 0; id < px->keyCount; id++) {
        const KeyInfoRow* row = &px->table[id];
        int error = IniFile_DefineKey(&px->store, id, row->name, row->type, row->elemSize, row->count);
        if (error != INI_OK)
            return error;
    }
    return INI_OK;
}

// Writes every element's default into the store; false when a write failed.
static bool WriteDefaults(ProfileEx* px)
{
    bool ok = true;
    for (int id = 0; id < px->keyCount; id++) {
        const KeyInfoRow* row = &px->table[id];
        for (int i = 0; i < row->count; i++) {
            // RAW keys get no default; the write comes before && ok, so a failure does not stop
            // later keys.
            if (IsTextType(row->type))
                ok = IniFile_SetStr(&px->store, id, i, row->defaultText ? row->defaultText : "") && ok;
            else if (KeyTable_IsIntType(row->type))
                ok = IniFile_SetInt(&px->store, id, i, row->defaultInt) && ok;
        }
    }
    return ok;
}

bool ProfileEx_Create(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo,
                      int third)
{
    if (px == nullptr)
        return false;
    ProfileEx_Init(px, table, count, fxs, fxo, third);
    if (!ProfileEx_Validate(px)) {
        px->store.lastError = INI_KEY_TABLE_ERROR;
        return false;
    }
    // Creation, key records, layout and defaults run in order, each only after the one before
    // succeeded.
    int error = IniFile_Create(&px->store, path, "Gateway", 1, 0, count);
    if (error == INI_OK)
        error = ProfileEx_WriteKeyRecords(px);
    if (error == INI_OK)
        error = IniFile_WriteLayout(&px->store);
    if (error == INI_OK && !WriteDefaults(px))
        error = INI_IO_FAILED;
    // On failure the store is closed and keeps the first error; on success lastError is cleared.
    if (error != INI_OK)
        FailOpen(&px->store, error);
    else
        px->store.lastError = INI_OK;
    return error == INI_OK;
}

// Init, validation and the open shared by both open functions; 1 open, 0 failed (store closed).
static bool OpenEx(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo, int third)
{
    ProfileEx_Init(px, table, count, fxs, fxo, third);
    if (!ProfileEx_Validate(px)) {
        px->store.lastError = INI_KEY_TABLE_ERROR;
        return false;
    }
    // The store's own open result is not answered, only whether it was INI_OK.
    return IniFile_Open(&px->store, path) == INI_OK;
}

bool ProfileEx_Open(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo,
                    int third)
{
    if (px == nullptr || !OpenEx(px, path, table, count, fxs, fxo, third))
        return false;
    if (ProfileEx_TableMatches(px))
        return true;
    // A store open under another table is closed with the mismatch as its error.
    FailOpen(&px->store, INI_KEYS_MISMATCH);
    return false;
}

int ProfileEx_OpenConvert(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo,
                          int third)
{
    if (px == nullptr || !OpenEx(px, path, table, count, fxs, fxo, third))
        return PROFILE_OPEN_FAILED;
    if (ProfileEx_TableMatches(px))
        return PROFILE_OPENED;
    // ProfileEx_Convert leaves the store closed on failure, which FailOpen closes again before
    // setting the error.
    if (!ProfileEx_Convert(px, path)) {
        FailOpen(&px->store, INI_CONVERSION_FAILED);
        return PROFILE_OPEN_FAILED;
    }
    return PROFILE_CONVERTED;
}

bool ProfileEx_Close(ProfileEx* px)
{
    // A null object counts as closed.
    return px == nullptr || IniFile_Close(&px->store);
}

// The object's row of a key; null outside its table.
static const KeyInfoRow* RowOf(const ProfileEx* px, int key)
{
    // The instance's own table bounds the key, independent of the current global table.
    if (px == nullptr || px->table == nullptr || key < 0 || key >= px->keyCount)
        return nullptr;
    return &px->table[key];
}

bool ProfileEx_InRange(ProfileEx* px, int key, int32_t value)
{
    return ProfileRow_InRange(RowOf(px, key), value);
}

void ProfileEx_GetString(ProfileEx* px, int key, int index, char* out)
{
    // A null px gives a null row and store, so out becomes empty.
    ProfileRow_GetString(RowOf(px, key), px ? &px->store : nullptr, key, index, out);
}

int32_t ProfileEx_GetInt(ProfileEx* px, int key, int index)
{
    return ProfileRow_GetInt(RowOf(px, key), px ? &px->store : nullptr, key, index);
}

int32_t ProfileEx_GetBool(ProfileEx* px, int key, int index)
{
    return ProfileRow_GetBool(RowOf(px, key), px ? &px->store : nullptr, key, index);
}

bool ProfileEx_SetString(ProfileEx* px, int key, int index, const char* text)
{
    // Writes refuse keys outside the instance's table before reaching the store.
    return RowOf(px, key) != nullptr && Profile_SetString(&px->store, key, index, text);
}

bool ProfileEx_SetInt(ProfileEx* px, int key, int index, int32_t value)
{
    return RowOf(px, key) != nullptr && Profile_SetInt(&px->store, key, index, value);
}

bool ProfileEx_SetBool(ProfileEx* px, int key, int index, int32_t value)
{
    return RowOf(px, key) != nullptr && Profile_SetBool(&px->store, key, index, value);
}

// ---- KeyValueEx

void KeyValueEx_Init(KeyValueEx* kvx, ProfileEx* px, int key, int index)
{
    if (kvx == nullptr)
        return;
    kvx->profile = px;
    // The row comes from px's table, so a key outside it binds as key -1.
    KeyValueRow_Init(&kvx->value, RowOf(px, key), key, index);
}

void KeyValueEx_Rebind(KeyValueEx* kvx, int key, int index)
{
    if (kvx == nullptr)
        return;
    if (key != kvx->value.key) {
        KeyValue_FreeText(&kvx->value);
        KeyValueEx_Init(kvx, kvx->profile, key, index);
        return;
    }
    // Unlike KeyValue_Rebind, the index is stored without a range check.
    kvx->value.index = index;
}

char* KeyValueEx_SetText(KeyValueEx* kvx, const char* text)
{
    return kvx == nullptr ? nullptr : KeyValue_SetText(&kvx->value, text);
}

void KeyValueEx_FreeText(KeyValueEx* kvx)
{
    if (kvx != nullptr)
        KeyValue_FreeText(&kvx->value);
}

int32_t KeyValueEx_Load(KeyValueEx* kvx)
{
    if (kvx == nullptr || kvx->profile == nullptr)
        return 0;
    // Reads through the row of the instance's table and its store.
    return KeyValueRow_Load(RowOf(kvx->profile, kvx->value.key), &kvx->profile->store, &kvx->value);
}

bool KeyValueEx_Store(KeyValueEx* kvx)
{
    if (kvx == nullptr || kvx->profile == nullptr)
        return false;
    return KeyValueRow_Store(RowOf(kvx->profile, kvx->value.key), &kvx->profile->store, &kvx->value);
}
