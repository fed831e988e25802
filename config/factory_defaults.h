// Factory defaults of a configuration store, store creation and the key-definition list and file.
#pragma once

#include <stdint.h>

#include "core/ptr_array.h"

struct IniFile;

enum {
    CPT_GROUP_COUNT = 4,          // call-progress tone groups
    CPT_TONE_COUNT = 4,           // tones per group: dial, congestion, busy, ring-back
    DIAL_PLAN_DEFAULT_ROWS = 49,  // rows of g_dialPlanDefaults
    DIAL_PLAN_MAX_ROWS = 50,      // rows of a dialing-plan table that the defaults use at most
    DDNS_PROVIDER_COUNT = 5,
    KEYDEF_LINE_MAX = 511         // longest line KeyDef_LoadFile takes
};

// One recorded special value: what the key-definition file lists.
struct KeyDefEntry {
    int32_t key;     // key id
    int32_t index;   // first element index
    int32_t count;   // elements the entry stands for: 1, or the key's count for a whole-key default
    int32_t value;   // value of INT and BOOL keys
    char* text;      // owned copy of an STR or PASS value (element size + 1 bytes); null otherwise
    int32_t extra;   // the fifth field of the file's line
};

// One call-progress tone.
struct CptToneRow {
    int32_t lowFreq;   // Hz
    int32_t highFreq;  // Hz, 0 for a single-frequency tone
    int32_t on1;       // ms
    int32_t off1;      // ms
    int32_t on2;       // ms
    int32_t off2;      // ms
};

// One dialing-plan rule.
struct DialPlanRow {
    int32_t enable;        // 1: the rule is active
    const char* leading;   // leading digits
    int32_t digitCount;    // number of digits dialled
    int32_t interface;     // interface the call leaves on
};

// One dynamic-DNS provider.
struct DdnsProviderRow {
    int32_t id;         // provider id, the row index
    int32_t order;      // display order
    int32_t hidden;     // 1: not offered
    char name[50];      // shown name
    char host[61];      // update host; empty for the custom row
    char domain[41];    // domain of the provider's host names
    char extra[32];     // further text (empty)
};

// Switches of one factory-defaults run (set by Profile_ResetToDefaults).
extern bool g_defaultsToStore;    // the setters write into the store
extern bool g_defaultsToKeyDefs;  // the setters record their special values in the key-definition list
extern bool g_keepKeyDefs;        // the run neither saves nor frees the list at its end

// The key-definition list (KeyDefEntry items) and its file.
extern PtrArray g_keyDefList;
extern bool g_keyDefEnabled;      // the list exists and records
extern const char* const g_keyDefPath; // "../../key_def.txt", relative to the working directory

extern const CptToneRow g_cptToneDefaults[CPT_GROUP_COUNT][CPT_TONE_COUNT];
extern const DialPlanRow g_dialPlanDefaults[DIAL_PLAN_DEFAULT_ROWS];
extern const DdnsProviderRow g_ddnsProviders[DDNS_PROVIDER_COUNT];
extern const char* const g_defaultTimeServers[3]; // NTP hosts of TimeServer 0..2

// Port counts that Profile_Create writes first (0 unless a caller sets them).
extern int g_createFxsCount;
extern int g_createFxoCount;
extern int g_createOtherCount;

// ---- Store creation
// Creates a store file at path with every key of the current key table at its factory default and
// rewrites the key-definition file. On success the store stays open in file mode. The store's last
// error holds the IniError of the creation: -8 when the key table is invalid (nothing is created), -3
// when the file cannot be created, -6 when memory runs out; on a failure the store is closed and no
// partial file is left.
bool Profile_Create(IniFile* store, const char* path);
// Validates the key table and defines one store key per row in id order; -8 for an invalid table.
int Profile_WriteKeyRecords(IniFile* store);

// ---- The factory-defaults routine
void Profile_ResetToDefaults(IniFile* store, bool toStore, bool toKeyDefs);
// Every key of one defaults category to its table default, in id order; records nothing.
void Profile_ResetCategory(IniFile* store, int category);
// Zeroes the change flags and the runtime keys.
void Profile_ClearRuntimeFlags(IniFile* store);
// The middle part of the routine: the categories of ports, codec, network, services and tables.
void Defaults_SetAllCategories(IniFile* store);
// BasicsChanged, TrunkCptChanged and NetworkChanged = 0.
void Defaults_ClearChangeFlags(IniFile* store);

// Plain category resets: each resets its category while the run writes the store (category 0 always).
void Defaults_ResetCategory0(IniFile* store);
void Defaults_ResetCategory5(IniFile* store);
void Defaults_ResetCategory7(IniFile* store);
void Defaults_ResetCategory9(IniFile* store);
void Defaults_ResetCategory11(IniFile* store);
void Defaults_ResetCategory12(IniFile* store);
void Defaults_ResetCategory13(IniFile* store);
void Defaults_ResetCategory14(IniFile* store);
void Defaults_ResetCategory15(IniFile* store);
void Defaults_ResetCategory17(IniFile* store);
void Defaults_ResetCategory18(IniFile* store);
void Defaults_ResetCategory19(IniFile* store);
void Defaults_ResetCategory20(IniFile* store);
void Defaults_ResetCategory21(IniFile* store);
void Defaults_ResetCategory22(IniFile* store);
void Defaults_ResetCategory23(IniFile* store);
void Defaults_ResetCategory24(IniFile* store);
void Defaults_ResetCategory25(IniFile* store);
void Defaults_ResetCategory26(IniFile* store);
void Defaults_ResetCategory27(IniFile* store);
void Defaults_ResetCategory28(IniFile* store);
void Defaults_ResetCategory29(IniFile* store);
void Defaults_ResetCategory30(IniFile* store);
void Defaults_ResetCategory32(IniFile* store);
void Defaults_ResetCategory39(IniFile* store);
void Defaults_ResetCategory40(IniFile* store);
void Defaults_ResetCategory41(IniFile* store);
void Defaults_ResetCategory42(IniFile* store);
void Defaults_ResetCategory43(IniFile* store);
void Defaults_ResetCategory44(IniFile* store);
void Defaults_ResetCategory47(IniFile* store);
void Defaults_ResetCategory50(IniFile* store);

// Setters with values of their own (category in brackets); each resets its category first while the
// run writes the store, writes only then, and records only while the run records.
void Defaults_SetIpType(IniFile* store);             // (1)
void Defaults_SetLines(IniFile* store);              // (2) port layout, hunt groups, hot lines
void Defaults_SetSpeedDial(IniFile* store);          // (3)
void Defaults_SetCodec(IniFile* store);              // (4)
void Defaults_SetTimeServers(IniFile* store);        // (6)
void Defaults_SetCallProgressTones(IniFile* store);  // (10)
void Defaults_SetDdns(IniFile* store);               // (16)
void Defaults_SetExtensions(IniFile* store);         // (31) extensions, SIP proxy, phone number
void Defaults_SetUploadProfile(IniFile* store);      // (33)
void Defaults_SetFlashTime(IniFile* store);          // (34)
void Defaults_SetDosPrevention(IniFile* store);      // (35)
void Defaults_SetDialingPlan(IniFile* store);        // (36)
void Defaults_SetIpsecLocalGroup(IniFile* store);    // (37)
void Defaults_SetVlan(IniFile* store);               // (38)
void Defaults_SetSpecialApps(IniFile* store);        // (45)

// ---- Key-definition list
// Creates the list once and enables recording.
void KeyDef_InitList(void);
// Frees every entry, empties the list and disables recording.
void KeyDef_FreeList(void);
// Appends an entry; false while recording is disabled, for a key outside the current table, for a
// (key, index) pair already listed (the first recording wins) and when memory runs out. STR and PASS
// keys keep a copy of text (null counts as ""), cut to the element size; other keys keep value.
bool KeyDef_Add(int key, int index, int count, int32_t value, const char* text, int32_t extra);
// The key's table default for all its elements: KeyDef_Add (key, 0, count, default, default, extra).
bool KeyDef_AddDefault(int key, int32_t extra);
// Writes the list to g_keyDefPath, one line per entry; an empty list writes nothing and answers false.
// A failed write answers false and leaves the old file as it was.
bool KeyDef_SaveFile(void);
// Merges the file into the list: a line updates the entry of the same key and index, is appended
// when the key has other entries, and is dropped when the key has none. A missing file does nothing.
void KeyDef_LoadFile(void);
bool KeyDef_Available(void);

// ---- Key-table defaults that are recorded in the key-definition list
// For a valid id and a value in the key's range: stores the new default and records it; else false.
bool KeyTable_SetDefaultInt(int id, int32_t value);
// For a valid id: stores 1 for any non-zero value, 0 otherwise, and records it; else false.
bool KeyTable_SetDefaultBool(int id, int32_t value);

// ---- DDNS providers (rows 0..4; the answers for any other index are given in brackets)
const char* DdnsProvider_Name(int i);    // ("")
const char* DdnsProvider_Host(int i);    // ("")
const char* DdnsProvider_Domain(int i);  // ("")
const char* DdnsProvider_Extra(int i);   // ("")
int DdnsProvider_Order(int i);           // (-1)
int DdnsProvider_IsHidden(int i);        // (1)
// The display order minus the hidden rows of smaller order (0 for a hidden row).
int DdnsProvider_VisibleIndex(int i);    // (0)
// Id of the first row with that display order, 0 when none.
int DdnsProvider_IdOfOrder(int order);
