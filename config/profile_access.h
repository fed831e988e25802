// Profile access layer: one element of one key of a configuration store by key id and element
// index, with the key table's defaults as the fallback of every failed read, and the port layout.
#pragma once

#include <cstdint>

#include "config/ini_file.h"

struct KeyInfoRow;

enum {
    PROFILE_MAX_PORTS = 32,     // the largest number of ports of a device
    PROFILE_LINE_FXS = 0,       // LineType of an FXS port
    PROFILE_LINE_FXO = 1,       // LineType of an FXO port
    PROFILE_LINE_THIRD = 2,     // LineType of a port of the third type
    PROFILE_IFADDR_SIZE = 16    // buffer of Profile_GetWanIfAddr
};

// One key element as a value record.
struct KeyValue {
    int32_t key;       // key id, -1 when not bound to a valid key
    int32_t index;     // element index
    uint8_t isText;    // STR or PASS key: the value lives in text
    char* text;        // owned buffer of element size + 1 bytes; null for INT and BOOL keys
    int32_t capacity;  // size of text, 0 when there is none
    int32_t value;     // INT and BOOL value; after KeyValue_Load of a text key, the text's length
};

// --- reading with defaults (never fails towards the caller; key ids are checked) ---

// The element as text into out, which holds the table's element size + 1 bytes; the key's
// default (cut to the element size, zero-padded) when the read fails. Never writes more than
// that, even when the store's element size differs from the table's.
void Profile_GetString(IniFile* store, int key, int index, char* out);
// As Profile_GetString without the NUL at out[element size]; answers whether the stored value
// was read.
bool Profile_GetStringRaw(IniFile* store, int key, int index, char* out);
// Profile_GetString into a new heap buffer of the element size + 1 bytes (the caller frees it); null
// for a bad key or when memory runs out.
char* Profile_NewString(IniFile* store, int key, int index);
// The element, or the key's default when the read fails or the value lies outside the key's range.
int32_t Profile_GetInt(IniFile* store, int key, int index);
// The element, or the key's default when the read fails; no range test, not normalised.
int32_t Profile_GetBool(IniFile* store, int key, int index);
// The element as text by the store record's type: INT "%d", STR and PASS the text, BOOL "True" or
// "False". out holds 20 bytes or the element size + 1, whichever is more. Answers out.
char* Profile_FormatValue(IniFile* store, int key, int index, char* out);

// --- writing (no defaults, no range test; the store's results and index rules) ---

bool Profile_SetString(IniFile* store, int key, int index, const char* text);
bool Profile_SetStringAlt(IniFile* store, int key, int index, const char* text);
bool Profile_SetInt(IniFile* store, int key, int index, int32_t value);
bool Profile_SetBool(IniFile* store, int key, int index, int32_t value);
// Writes the key's table default into element index, or into every element when index < 0.
void Profile_ResetKey(IniFile* store, int key, int index);

// --- rows of related keys ---

// Element index of a trunk call-progress tone: group x 4 + tone when both lie in 0..3.
int Profile_CptIndex(int group, int tone);
// Clamps the six values to their keys' bounds and writes them; the answer of the last write.
bool Profile_SetTrunkCpt(IniFile* store, int group, int tone, int32_t lowFreq, int32_t highFreq,
                         int32_t on1, int32_t off1, int32_t on2, int32_t off2);
// The six raw stored values.
void Profile_GetTrunkCpt(IniFile* store, int group, int tone, uint16_t* lowFreq, uint16_t* highFreq,
                         uint16_t* on1, uint16_t* off1, uint16_t* on2, uint16_t* off2);
bool Profile_SetTrunkUdt(IniFile* store, int index, int32_t lowFreq, int32_t highFreq);
void Profile_GetTrunkUdt(IniFile* store, int index, uint16_t* lowFreq, uint16_t* highFreq);
// Writes one DDNS provider row; the answer of the last write.
bool Profile_SetDdns(IniFile* store, int index, const char* server, const char* domain, const char* id,
                     int32_t autoDetect, const char* password);
// Reads one DDNS provider row raw: texts without a NUL into buffers of the store's element sizes.
void Profile_GetDdns(IniFile* store, int index, char* server, char* domain, char* id,
                     int32_t* autoDetect, char* password);

// --- port layout ---

// Stores a port layout of at most 32 ports (FXS first, then FXO, then the third type).
void Profile_SetPortLayout(IniFile* store, int fxs, int fxo, int third);
// The total number of ports; the three counts through the out pointers (each may be null).
int Profile_GetPortLayout(IniFile* store, int* fxs, int* fxo, int* third);
int Profile_GetExtensionCount(IniFile* store);
int Profile_GetFxsCount(IniFile* store);
int Profile_GetFxoCount(IniFile* store);
int Profile_GetLineType(IniFile* store, int port);

// --- closing and status ---

bool Profile_Close(IniFile* store);
// InitTime = now.
void Profile_StampInitTime(IniFile* store);
// The current IPv4 address of the interface that WanIfName names, as dotted text in out
// (16 bytes); answers 1, or 0 with an empty text when the interface has no address.
uint32_t Profile_GetWanIfAddr(IniFile* store, char* out);

// --- KeyValue ---

// Binds the record to a key (an index outside the key becomes 0); an invalid key gives key -1
// and everything else 0. Does not free an earlier buffer.
void KeyValue_Init(KeyValue* kv, int key, int index);
// For a different key frees the text and binds anew; for the same key only changes the index.
void KeyValue_Rebind(KeyValue* kv, int key, int index);
// Copies at most capacity - 1 characters and a NUL; answers the buffer (null without one).
char* KeyValue_SetText(KeyValue* kv, const char* text);
void KeyValue_FreeText(KeyValue* kv);
// Reads the element with defaults; answers value (0 for a key outside the current table).
int32_t KeyValue_Load(IniFile* store, KeyValue* kv);
// Hands the element to the store; true when it was handed over (not whether it was written).
bool KeyValue_Store(IniFile* store, KeyValue* kv);
int32_t KeyValue_InitLoad(IniFile* store, int key, int index, KeyValue* kv);
// Text record: value = the decimal number at the start of the text, answered. Integer record:
// the text becomes "%d" of value; answers its length.
int32_t KeyValue_SwapRepresentation(KeyValue* kv);
// Heap records, freed with KeyValue_Delete (null does nothing).
KeyValue* KeyValue_New(int key, int index);
KeyValue* KeyValue_NewLoad(int key, int index, IniFile* store);
void KeyValue_Delete(KeyValue* kv);

// --- the same reads and value records over any key table ---
// row is the key's row of that table, null for a key outside it (which reads as a bad key id above).

bool ProfileRow_GetStringRaw(const KeyInfoRow* row, IniFile* store, int key, int index, char* out);
void ProfileRow_GetString(const KeyInfoRow* row, IniFile* store, int key, int index, char* out);
int32_t ProfileRow_GetInt(const KeyInfoRow* row, IniFile* store, int key, int index);
int32_t ProfileRow_GetBool(const KeyInfoRow* row, IniFile* store, int key, int index);
// True when the row has no range or the value lies within it; false for a null row.
bool ProfileRow_InRange(const KeyInfoRow* row, int32_t value);
void KeyValueRow_Init(KeyValue* kv, const KeyInfoRow* row, int key, int index);
int32_t KeyValueRow_Load(const KeyInfoRow* row, IniFile* store, KeyValue* kv);
bool KeyValueRow_Store(const KeyInfoRow* row, IniFile* store, KeyValue* kv);
