// Profile access layer: typed element access with key-table defaults, row helpers, port layout
// and key value records.
#include "config/profile_access.h"

#include "config/key_ids.h"
#include "config/key_table.h"
#include "net/net_system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// STR and PASS keys both carry their value as text; INT, BOOL, RAW and any other type count as
// non-text here.
static bool IsTextType(int type)
{
    return type == KEYTYPE_STR || type == KEYTYPE_PASS;
}

// The row's element size, 0 when the row has none yet.
static int RowElemSize(const KeyInfoRow* row)
{
    // A negative element size is treated as 0, so callers that size a buffer as this plus one
    // never get a length below 1.
    return row->elemSize > 0 ? row->elemSize : 0;
}

// The current table's element size of a valid key.
static int TableElemSize(int key)
{
    // No bounds check on key: every caller tests KeyTable_IsValidKey first.
    return RowElemSize(&g_keyTable[key]);
}

// Fills out[0..size) from the store's element, cut or zero-padded to size; false when the store
// holds no readable text element for the key.
static bool ReadStoredText(IniFile* store, int key, int index, char* out, int size)
{
    // The store must be open and must itself record the key as text, so a store holding an INT
    // record under a table STR key falls back to the default.
    if (!IniFile_IsOpen(store) || !IniFile_IsTextKey(store, key))
        return false;
    int storeSize = IniFile_ElemSize(store, key);
    if (storeSize < 1)
        return false;
    // The store's element size may differ from the table's: read into a buffer of the store's
    // size and copy no more than the caller's buffer holds.
    char* work = (char*)malloc((size_t)storeSize);
    if (work == nullptr)
        return false;
    bool ok = IniFile_GetStr(store, key, index, work);
    if (ok) {
        // Example: store size 40 and caller size 32 copy 32 bytes with no NUL among them; store
        // size 16 and caller size 32 copy 16 bytes, and bytes 16..31 stay zero from the memset.
        int n = storeSize < size ? storeSize : size;
        memset(out, 0, (size_t)size);
        memcpy(out, work, (size_t)n);
    }
    free(work);
    return ok;
}

// The default cut to size and zero-padded; strncpy writes no NUL when the default has size
// characters or more, so the caller adds one.
static void DefaultText(const KeyInfoRow* row, char* out, int size)
{
    memset(out, 0, (size_t)size);
    if (row->defaultText != nullptr)
        strncpy(out, row->defaultText, (size_t)size);
}

bool ProfileRow_GetStringRaw(const KeyInfoRow* row, IniFile* store, int key, int index, char* out)
{
    // A null out answers false; a null row gives an empty text and false.
    if (out == nullptr)
        return false;
    if (row == nullptr) {
        out[0] = '\0';
        return false;
    }
    int size = RowElemSize(row);
    // On a failed read out still receives the default, but the answer is false, so callers can
    // tell a stored value from a fallback.
    if (ReadStoredText(store, key, index, out, size))
        return true;
    DefaultText(row, out, size);
    return false;
}

void ProfileRow_GetString(const KeyInfoRow* row, IniFile* store, int key, int index, char* out)
{
    if (out == nullptr)
        return;
    if (row == nullptr) {
        out[0] = '\0';
        return;
    }
    ProfileRow_GetStringRaw(row, store, key, index, out);
    // The helpers may fill all size bytes without a terminator; the byte at out[size] is the extra
    // one the caller's buffer holds, so out is always a C string here. For a row of size 0 this
    // writes out[0].
    out[RowElemSize(row)] = '\0';
}

int32_t ProfileRow_GetInt(const KeyInfoRow* row, IniFile* store, int key, int index)
{
    if (row == nullptr)
        return 0;
    int32_t value = 0;
    // A value outside the row's range counts as a failed read: with range 0..10 a stored 12
    // answers defaultInt.
    if (!IniFile_GetInt(store, key, index, &value) || !ProfileRow_InRange(row, value))
        return row->defaultInt;
    return value;
}

int32_t ProfileRow_GetBool(const KeyInfoRow* row, IniFile* store, int key, int index)
{
    if (row == nullptr)
        return 0;
    int32_t value = 0;
    // No range test: any stored value, including one other than 0 or 1, is answered unchanged.
    if (!IniFile_GetInt(store, key, index, &value))
        return row->defaultInt;
    return value;
}

bool ProfileRow_InRange(const KeyInfoRow* row, int32_t value)
{
    // A row without hasRange accepts every value; a null row accepts none.
    return row != nullptr && (!row->hasRange || (row->minValue <= value && value <= row->maxValue));
}

bool Profile_GetStringRaw(IniFile* store, int key, int index, char* out)
{
    // KeyTable_Row gives the current table's row, or null for a key outside it, which makes the
    // row function answer as for a bad key.
    return ProfileRow_GetStringRaw(KeyTable_Row(key), store, key, index, out);
}

void Profile_GetString(IniFile* store, int key, int index, char* out)
{
    ProfileRow_GetString(KeyTable_Row(key), store, key, index, out);
}

char* Profile_NewString(IniFile* store, int key, int index)
{
    if (!KeyTable_IsValidKey(key))
        return nullptr;
    // calloc zeroes the extra byte, and Profile_GetString writes the NUL at the element size.
    char* text = (char*)calloc((size_t)TableElemSize(key) + 1, 1);
    if (text != nullptr)
        Profile_GetString(store, key, index, text);
    return text;
}

int32_t Profile_GetInt(IniFile* store, int key, int index)
{
    return ProfileRow_GetInt(KeyTable_Row(key), store, key, index);
}

int32_t Profile_GetBool(IniFile* store, int key, int index)
{
    return ProfileRow_GetBool(KeyTable_Row(key), store, key, index);
}

char* Profile_FormatValue(IniFile* store, int key, int index, char* out)
{
    if (out == nullptr)
        return out;
    out[0] = '\0';
    if (!KeyTable_IsValidKey(key))
        return out;
    // The store's own record decides; a store without the key shows the table's default.
    int type = IniFile_IsValidKey(store, key) ? IniFile_KeyType(store, key) : g_keyTable[key].type;
    if (type == KEYTYPE_INT)
        snprintf(out, INI_TEXT_INT, "%d", (int)Profile_GetInt(store, key, index));
    else if (type == KEYTYPE_BOOL)
        strcpy(out, Profile_GetBool(store, key, index) != 0 ? "True" : "False");
    else if (IsTextType(type))
        Profile_GetString(store, key, index, out);
    return out;
}

bool Profile_SetString(IniFile* store, int key, int index, const char* text)
{
    return IniFile_SetStr(store, key, index, text);
}

bool Profile_SetStringAlt(IniFile* store, int key, int index, const char* text)
{
    return Profile_SetString(store, key, index, text);
}

bool Profile_SetInt(IniFile* store, int key, int index, int32_t value)
{
    return IniFile_SetInt(store, key, index, value);
}

bool Profile_SetBool(IniFile* store, int key, int index, int32_t value)
{
    return IniFile_SetBool(store, key, index, value);
}

// Writes by the table row's type, not the store's record type.
static void ResetElement(IniFile* store, const KeyInfoRow* row, int key, int index)
{
    switch (row->type) {
    case KEYTYPE_INT: IniFile_SetInt(store, key, index, row->defaultInt); break;
    case KEYTYPE_BOOL: IniFile_SetBool(store, key, index, row->defaultInt); break;
    case KEYTYPE_STR:
    case KEYTYPE_PASS: IniFile_SetStr(store, key, index, row->defaultText ? row->defaultText : ""); break;
    default: break;  // RAW keys have no default to write
    }
}

void Profile_ResetKey(IniFile* store, int key, int index)
{
    if (!KeyTable_IsValidKey(key))
        return;
    const KeyInfoRow* row = &g_keyTable[key];
    // A non-negative index goes to the store without a bounds check here; a negative one resets
    // elements 0..count-1 of the table row.
    if (index >= 0) {
        ResetElement(store, row, key, index);
        return;
    }
    for (int i = 0; i < row->count; i++)
        ResetElement(store, row, key, i);
}

// --- rows of related keys ---

int Profile_CptIndex(int group, int tone)
{
    // Example: group 2, tone 3 gives 11; group 2, tone 7 gives 8 (the tone is dropped); group 9,
    // tone 3 gives 3; both outside gives 0. The result always lies in 0..15.
    bool groupOk = group >= 0 && group <= 3;
    bool toneOk = tone >= 0 && tone <= 3;
    if (groupOk && toneOk)
        return group * 4 + tone;
    if (groupOk)
        return group * 4;
    if (toneOk)
        return tone;
    return 0;
}

// The key's bounds apply whether or not its range flag is set.
static int32_t ClampToKey(int key, int32_t value)
{
    // An invalid key leaves the value unclamped.
    if (!KeyTable_IsValidKey(key))
        return value;
    const KeyInfoRow* row = &g_keyTable[key];
    if (value < row->minValue)
        return row->minValue;
    if (value > row->maxValue)
        return row->maxValue;
    return value;
}

static bool SetClamped(IniFile* store, int key, int index, int32_t value)
{
    return Profile_SetInt(store, key, index, ClampToKey(key, value));
}

// A failed read leaves value 0, so 0 is answered. The cast keeps the low 16 bits: 70000 becomes
// 4464 and -1 becomes 65535.
static uint16_t RawU16(IniFile* store, int key, int index)
{
    int32_t value = 0;
    IniFile_GetInt(store, key, index, &value);
    return (uint16_t)value;
}

bool Profile_SetTrunkCpt(IniFile* store, int group, int tone, int32_t lowFreq, int32_t highFreq,
                         int32_t on1, int32_t off1, int32_t on2, int32_t off2)
{
    // Results of the first five writes are dropped; only a failure of the TOff2 write is reported.
    int i = Profile_CptIndex(group, tone);
    SetClamped(store, KEY_TrunkCptLowFrequency, i, lowFreq);
    SetClamped(store, KEY_TrunkCptHighFrequency, i, highFreq);
    SetClamped(store, KEY_TrunkCptTOn1, i, on1);
    SetClamped(store, KEY_TrunkCptTOff1, i, off1);
    SetClamped(store, KEY_TrunkCptTOn2, i, on2);
    return SetClamped(store, KEY_TrunkCptTOff2, i, off2);
}

void Profile_GetTrunkCpt(IniFile* store, int group, int tone, uint16_t* lowFreq, uint16_t* highFreq,
                         uint16_t* on1, uint16_t* off1, uint16_t* on2, uint16_t* off2)
{
    int i = Profile_CptIndex(group, tone);
    if (lowFreq) *lowFreq = RawU16(store, KEY_TrunkCptLowFrequency, i);
    if (highFreq) *highFreq = RawU16(store, KEY_TrunkCptHighFrequency, i);
    if (on1) *on1 = RawU16(store, KEY_TrunkCptTOn1, i);
    if (off1) *off1 = RawU16(store, KEY_TrunkCptTOff1, i);
    if (on2) *on2 = RawU16(store, KEY_TrunkCptTOn2, i);
    if (off2) *off2 = RawU16(store, KEY_TrunkCptTOff2, i);
}

bool Profile_SetTrunkUdt(IniFile* store, int index, int32_t lowFreq, int32_t highFreq)
{
    // Only the high-frequency write's result is answered.
    SetClamped(store, KEY_TrunkUdtLowFrequency, index, lowFreq);
    return SetClamped(store, KEY_TrunkUdtHighFrequency, index, highFreq);
}

void Profile_GetTrunkUdt(IniFile* store, int index, uint16_t* lowFreq, uint16_t* highFreq)
{
    if (lowFreq) *lowFreq = RawU16(store, KEY_TrunkUdtLowFrequency, index);
    if (highFreq) *highFreq = RawU16(store, KEY_TrunkUdtHighFrequency, index);
}

bool Profile_SetDdns(IniFile* store, int index, const char* server, const char* domain, const char* id,
                     int32_t autoDetect, const char* password)
{
    // A null text is written as an empty text.
    Profile_SetString(store, KEY_DdnsServer, index, server ? server : "");
    Profile_SetString(store, KEY_DdnsDomain, index, domain ? domain : "");
    Profile_SetString(store, KEY_DdnsId, index, id ? id : "");
    Profile_SetBool(store, KEY_IpAutoDetect, index, autoDetect);
    return Profile_SetString(store, KEY_DdnsPassword, index, password ? password : "");
}

void Profile_GetDdns(IniFile* store, int index, char* server, char* domain, char* id,
                     int32_t* autoDetect, char* password)
{
    // Raw store reads with no key-table default, unlike Profile_GetString; each null pointer skips
    // its key.
    if (server) IniFile_GetStr(store, KEY_DdnsServer, index, server);
    if (domain) IniFile_GetStr(store, KEY_DdnsDomain, index, domain);
    if (id) IniFile_GetStr(store, KEY_DdnsId, index, id);
    if (autoDetect) IniFile_GetInt(store, KEY_IpAutoDetect, index, autoDetect);
    if (password) IniFile_GetStr(store, KEY_DdnsPassword, index, password);
}

// --- port layout ---

void Profile_SetPortLayout(IniFile* store, int fxs, int fxo, int third)
{
    // Negative counts become 0, then the three counts are cut in order FXS, FXO, third so that
    // they sum to at most 32. Example: 20, 10, 5 sum to 35, so third becomes 2; 20, 20, 5 give fxo
    // 12 and third 0; 40, 1, 1 give 32, 0, 0.
    if (fxs < 0) fxs = 0;
    if (fxo < 0) fxo = 0;
    if (third < 0) third = 0;
    int total;
    if (fxs > PROFILE_MAX_PORTS) {
        fxs = PROFILE_MAX_PORTS;
        fxo = 0;
        third = 0;
        total = PROFILE_MAX_PORTS;
    } else if (fxs + fxo > PROFILE_MAX_PORTS) {
        fxo = PROFILE_MAX_PORTS - fxs;
        third = 0;
        total = PROFILE_MAX_PORTS;
    } else if (fxs + fxo + third > PROFILE_MAX_PORTS) {
        third = PROFILE_MAX_PORTS - fxs - fxo;
        total = PROFILE_MAX_PORTS;
    } else {
        total = fxs + fxo + third;
    }
    // The count of the third type is not stored; Profile_GetPortLayout derives it from the total.
    Profile_SetInt(store, KEY_ExtensionCount, 0, total);
    Profile_SetInt(store, KEY_FxsLineCount, 0, fxs);
    Profile_SetInt(store, KEY_FxoLineCount, 0, fxo);
    // Elements behind the last port keep their value.
    int port = 0;
    // The port counter runs on across the three loops, so FXS occupy ports 0..fxs-1, FXO the next
    // fxo, then the third type.
    for (int i = 0; i < fxs; i++)
        Profile_SetInt(store, KEY_LineType, port++, PROFILE_LINE_FXS);
    for (int i = 0; i < fxo; i++)
        Profile_SetInt(store, KEY_LineType, port++, PROFILE_LINE_FXO);
    for (int i = 0; i < third; i++)
        Profile_SetInt(store, KEY_LineType, port++, PROFILE_LINE_THIRD);
}

int Profile_GetPortLayout(IniFile* store, int* fxs, int* fxo, int* third)
{
    int total = Profile_GetInt(store, KEY_ExtensionCount, 0);
    int nFxs = Profile_GetInt(store, KEY_FxsLineCount, 0);
    int nFxo = Profile_GetInt(store, KEY_FxoLineCount, 0);
    if (fxs) *fxs = nFxs;
    if (fxo) *fxo = nFxo;
    // Example: total 24, FXS 16, FXO 4 give 4 ports of the third type.
    if (third) *third = total - nFxs - nFxo;
    return total;
}

int Profile_GetExtensionCount(IniFile* store)
{
    return Profile_GetInt(store, KEY_ExtensionCount, 0);
}

int Profile_GetFxsCount(IniFile* store)
{
    return Profile_GetInt(store, KEY_FxsLineCount, 0);
}

int Profile_GetFxoCount(IniFile* store)
{
    return Profile_GetInt(store, KEY_FxoLineCount, 0);
}

int Profile_GetLineType(IniFile* store, int port)
{
    return Profile_GetInt(store, KEY_LineType, port);
}

// --- closing and status ---

bool Profile_Close(IniFile* store)
{
    return IniFile_Close(store);
}

void Profile_StampInitTime(IniFile* store)
{
    // The time from IniFile_Now is stored cut to 32 bits.
    Profile_SetInt(store, KEY_InitTime, 0, (int32_t)IniFile_Now());
}

uint32_t Profile_GetWanIfAddr(IniFile* store, char* out)
{
    if (out == nullptr)
        return 0;
    out[0] = '\0';
    if (!KeyTable_IsValidKey(KEY_WanIfName))
        return 0;
    // One byte above the element size for the NUL that Profile_GetString writes.
    char* name = (char*)malloc((size_t)TableElemSize(KEY_WanIfName) + 1);
    if (name == nullptr)
        return 0;
    Profile_GetString(store, KEY_WanIfName, 0, name);
    // The name is freed after the call, so Net_GetIfAddr only reads it for the call's duration.
    uint32_t addr = Net_GetIfAddr(name, out);
    free(name);
    return addr;
}

// --- KeyValue ---

void KeyValueRow_Init(KeyValue* kv, const KeyInfoRow* row, int key, int index)
{
    if (kv == nullptr)
        return;
    // Every field is cleared, including text, so a buffer from an earlier binding is lost unless
    // it was freed first.
    memset(kv, 0, sizeof(*kv));
    if (row == nullptr) {
        kv->key = -1;
        return;
    }
    kv->key = key;
    // Example: a key of 4 elements binds index 4 or -1 as index 0.
    kv->index = (index >= 0 && index < row->count) ? index : 0;
    kv->isText = IsTextType(row->type) ? 1 : 0;
    if (kv->isText) {
        int size = RowElemSize(row) + 1;
        kv->text = (char*)calloc(1, (size_t)size);
        // When calloc fails, capacity stays 0, so KeyValue_SetText and KeyValueRow_Load refuse the
        // missing buffer.
        kv->capacity = kv->text != nullptr ? size : 0;
    }
}

void KeyValue_Init(KeyValue* kv, int key, int index)
{
    KeyValueRow_Init(kv, KeyTable_Row(key), key, index);
}

void KeyValue_Rebind(KeyValue* kv, int key, int index)
{
    if (kv == nullptr)
        return;
    // A different key may need a different buffer size, so the text is freed and the record is
    // bound anew.
    if (key != kv->key) {
        KeyValue_FreeText(kv);
        KeyValue_Init(kv, key, index);
        return;
    }
    // For the same key the buffer stays and only the index is checked against the current table.
    kv->index = (KeyTable_IsValidKey(key) && index >= 0 && index < g_keyTable[key].count) ? index : 0;
}

char* KeyValue_SetText(KeyValue* kv, const char* text)
{
    if (kv == nullptr || kv->text == nullptr || kv->capacity < 1)
        return nullptr;
    if (text == nullptr)
        text = "";
    // snprintf cuts a longer text to capacity - 1 characters and always ends it with a NUL.
    snprintf(kv->text, (size_t)kv->capacity, "%s", text);
    return kv->text;
}

void KeyValue_FreeText(KeyValue* kv)
{
    if (kv == nullptr)
        return;
    free(kv->text);
    kv->text = nullptr;
    kv->capacity = 0;
}

int32_t KeyValueRow_Load(const KeyInfoRow* row, IniFile* store, KeyValue* kv)
{
    if (kv == nullptr || row == nullptr)
        return 0;
    int key = kv->key;
    switch (row->type) {
    case KEYTYPE_INT: kv->value = ProfileRow_GetInt(row, store, key, kv->index); break;
    case KEYTYPE_BOOL: kv->value = ProfileRow_GetBool(row, store, key, kv->index); break;
    case KEYTYPE_STR:
    case KEYTYPE_PASS:
        // A buffer made for another table's element size is not written past its end.
        if (kv->text != nullptr && kv->capacity >= RowElemSize(row) + 1) {
            ProfileRow_GetString(row, store, key, kv->index, kv->text);
            // For text keys value becomes the length of what was loaded, whether stored or
            // default.
            kv->value = (int32_t)strlen(kv->text);
        } else {
            kv->value = 0;
        }
        break;
    // For RAW and unknown types value is left as it was and answered unchanged.
    default: break;
    }
    return kv->value;
}

int32_t KeyValue_Load(IniFile* store, KeyValue* kv)
{
    return kv == nullptr ? 0 : KeyValueRow_Load(KeyTable_Row(kv->key), store, kv);
}

bool KeyValueRow_Store(const KeyInfoRow* row, IniFile* store, KeyValue* kv)
{
    if (kv == nullptr || row == nullptr)
        return false;
    int key = kv->key;
    switch (row->type) {
    // The store's write result is dropped: true means only that the type was handled.
    case KEYTYPE_INT: Profile_SetInt(store, key, kv->index, kv->value); return true;
    case KEYTYPE_BOOL: Profile_SetBool(store, key, kv->index, kv->value); return true;
    case KEYTYPE_STR:
    case KEYTYPE_PASS:
        if (kv->text == nullptr)
            return false;
        Profile_SetString(store, key, kv->index, kv->text);
        return true;
    default: return false;
    }
}

bool KeyValue_Store(IniFile* store, KeyValue* kv)
{
    return kv != nullptr && KeyValueRow_Store(KeyTable_Row(kv->key), store, kv);
}

int32_t KeyValue_InitLoad(IniFile* store, int key, int index, KeyValue* kv)
{
    KeyValue_Init(kv, key, index);
    // KeyValue_Init returns early on a null kv, so kv is tested only after the call; an unbound
    // key (-1) loads nothing and answers 0.
    if (kv == nullptr || kv->key < 0)
        return 0;
    return KeyValue_Load(store, kv);
}

int32_t KeyValue_SwapRepresentation(KeyValue* kv)
{
    if (kv == nullptr)
        return 0;
    // strtol reads an optional sign and leading digits and stops at the first other character:
    // "42abc" gives 42 and "abc" gives 0. The clamps matter where long is wider than 32 bits.
    if (kv->isText) {
        long v = 0;
        if (kv->text != nullptr) {
            v = strtol(kv->text, nullptr, 10);
            if (v > INT32_MAX) v = INT32_MAX;
            if (v < INT32_MIN) v = INT32_MIN;
        }
        kv->value = (int32_t)v;
        return kv->value;
    }
    // isText stays 0, so a second call rebuilds the text from value. Example: value -5 gives "-5"
    // and answers 2.
    KeyValue_FreeText(kv);
    enum { DECIMAL_TEXT = 12 };  // "-2147483648" and a NUL
    kv->text = (char*)malloc(DECIMAL_TEXT);
    if (kv->text == nullptr)
        return 0;
    kv->capacity = DECIMAL_TEXT;
    return snprintf(kv->text, DECIMAL_TEXT, "%d", (int)kv->value);
}

KeyValue* KeyValue_New(int key, int index)
{
    // calloc leaves text null before Init, which does not free it.
    KeyValue* kv = (KeyValue*)calloc(1, sizeof(KeyValue));
    if (kv != nullptr)
        KeyValue_Init(kv, key, index);
    return kv;
}

KeyValue* KeyValue_NewLoad(int key, int index, IniFile* store)
{
    KeyValue* kv = KeyValue_New(key, index);
    // Loads only when the key bound; a record with key -1 is still answered.
    if (kv != nullptr && kv->key >= 0)
        KeyValue_Load(store, kv);
    return kv;
}

void KeyValue_Delete(KeyValue* kv)
{
    if (kv == nullptr)
        return;
    // The owned text first, then the record itself.
    KeyValue_FreeText(kv);
    free(kv);
}
