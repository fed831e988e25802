// Store converter and instance profiles: opening a store file written under another key table (its
// values carried over to the current table by key name), and ProfileEx, a store that carries its own
// key table and port counts.
#pragma once

#include <cstdint>

#include "config/ini_file.h"
#include "config/profile_access.h"

struct KeyInfoRow;

enum {
    PROFILE_OPEN_FAILED = 0,       // Profile_Open: the store is closed; its last error says why
    PROFILE_OPENED = 1,            // the file matched the key table
    PROFILE_CONVERTED = 1999,      // the file was rebuilt under the key table
    REPLICATED_KEY_COUNT = 6       // entries of g_replicatedKeys
};

// A store with its own key table. The store comes first, so the object can stand in for a store.
struct ProfileEx {
    IniFile store;            // the store
    KeyInfoRow* table;        // key table, not owned; validation fills in its derived fields
    int32_t keyCount;         // rows of table
    int32_t valueAreaSize;    // sum of count x element size over the table
    int32_t validated;        // the table was validated
    int32_t valid;            // and passed
    int32_t totalPorts;       // fxs + fxo + third
    int32_t fxsPorts;
    int32_t fxoPorts;
    int32_t thirdPorts;
};

// A key value record over a ProfileEx.
struct KeyValueEx {
    ProfileEx* profile;  // the object whose table and store the record uses
    KeyValue value;      // key, index, text flag, text buffer, capacity and value
};

// Keys whose single value in an older store fills every element of the per-port array of the table.
extern const int32_t g_replicatedKeys[REPLICATED_KEY_COUNT];

// Test seam: consulted before the converter creates the new store; answering false makes the
// creation fail. Null (the default) lets it go ahead.
typedef bool (*ConvertCreateCheck)(const char* path);
void Profile_SetConvertCreateCheck(ConvertCreateCheck check);

// --- the current key table ---

// Sets the port counts of new stores and creates one (Profile_Create).
bool Profile_CreateWithPorts(IniFile* store, const char* path, int fxs, int fxo, int third);
// Opens a store file. PROFILE_OPENED when its key records match the current table (the factory
// defaults are recorded in the key-definition list and its file; the store is untouched);
// PROFILE_CONVERTED when they did not and allowConvert let the converter rebuild it; else 0 with the
// store closed and its last error: -8 invalid table, -4/-5/-1 from the open, -9 mismatch without
// conversion, -10 conversion failed.
int Profile_Open(IniFile* store, const char* path, bool allowConvert);
// As many key records as the table, each with the row's type, element size, count and name.
bool Profile_TableMatches(IniFile* store);
// Rebuilds the open store's file under the current table and leaves the store open on it. Writes
// "------------------------- ***INI Convert From(old) To(new)" to the standard output. The new file is
// complete (defaults and carried values) before it replaces the old one under path; on failure the
// old file stays as it was, no temporary file is left, the store is closed and the answer is false.
bool Profile_Convert(IniFile* store, const char* path);
bool Profile_IsReplicatedKey(int key);
// value + 2 for OutputVolume and InputGain (their range moved from 0..12 to -2..10), else value.
int32_t Profile_ConvertOldValue(int key, int32_t value);
// The current table's row defaults of a key into buffer (totalBytes bytes): see ProfileEx_FillDefaults.
void KeyTable_FillDefaults(int key, uint8_t* buffer);
bool KeyTable_IsIntType(int type);  // INT or BOOL

// --- ProfileEx ---

// Zeroes the object, keeps table, count and port counts, and resolves the table's count placeholders.
void ProfileEx_Init(ProfileEx* px, KeyInfoRow* table, int count, int fxs, int fxo, int third);
// Validates the object's table once (the current key table is not touched); later calls answer the
// recorded result.
bool ProfileEx_Validate(ProfileEx* px);
// Creates a store file of the table with every element at its default. The store's last error says
// what failed (-8 for an invalid table, before anything is created); true when it is 0.
bool ProfileEx_Create(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo,
                      int third);
int ProfileEx_WriteKeyRecords(ProfileEx* px);  // -8 for an invalid table
// True when the file opened and its key records match the table; otherwise the store is closed with
// its last error (-8, the open's error, or -9).
bool ProfileEx_Open(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs, int fxo,
                    int third);
// As ProfileEx_Open, but a mismatch rebuilds the file under the table: PROFILE_CONVERTED, or 0 with
// the store closed and last error -10.
int ProfileEx_OpenConvert(ProfileEx* px, const char* path, KeyInfoRow* table, int count, int fxs,
                          int fxo, int third);
// As Profile_TableMatches; at the first key that differs writes "Key # %d [%s] not matched, Type [%d,
// %d], Size [%d, %d]" (index, the file's name, table and file type, table and file element size).
bool ProfileEx_TableMatches(ProfileEx* px);
// The converter over the object's table: every element of the table's count is carried (those past
// the old count keep their defaults), no values adjusted; prints nothing.
bool ProfileEx_Convert(ProfileEx* px, const char* path);
bool ProfileEx_Close(ProfileEx* px);
bool ProfileEx_InRange(ProfileEx* px, int key, int32_t value);  // false for a key outside the table
// Zeroes row->totalBytes bytes and writes the default into every element: INT and BOOL 4-byte
// little-endian integers, STR and PASS the default text cut to the element size.
void ProfileEx_FillDefaults(const KeyInfoRow* row, uint8_t* buffer);
bool ProfileEx_IsIntType(int type);

// Typed access as Profile_GetString and the rest, with the object's table giving defaults and ranges.
void ProfileEx_GetString(ProfileEx* px, int key, int index, char* out);
int32_t ProfileEx_GetInt(ProfileEx* px, int key, int index);
int32_t ProfileEx_GetBool(ProfileEx* px, int key, int index);
bool ProfileEx_SetString(ProfileEx* px, int key, int index, const char* text);
bool ProfileEx_SetInt(ProfileEx* px, int key, int index, int32_t value);
bool ProfileEx_SetBool(ProfileEx* px, int key, int index, int32_t value);

// KeyValue records over the object; a key outside its table gives key -1 and is refused.
void KeyValueEx_Init(KeyValueEx* kvx, ProfileEx* px, int key, int index);
// Another key binds anew (freeing the text); the same key only takes the index as given.
void KeyValueEx_Rebind(KeyValueEx* kvx, int key, int index);
char* KeyValueEx_SetText(KeyValueEx* kvx, const char* text);
void KeyValueEx_FreeText(KeyValueEx* kvx);
int32_t KeyValueEx_Load(KeyValueEx* kvx);
bool KeyValueEx_Store(KeyValueEx* kvx);
