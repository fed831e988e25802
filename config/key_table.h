// Configuration key table: the gateway's configuration schema, one row per key, and the current table.
#pragma once

#include <cstdint>

// Value types of the key table, the store's key records and the profile records.
enum KeyType {
    KEYTYPE_RAW = 0,     // raw bytes of the element size
    KEYTYPE_INT = 1,     // signed 32-bit integer
    KEYTYPE_STR = 2,     // text of at most the element size bytes
    KEYTYPE_BOOL = 3,    // 32-bit 0 or 1
    KEYTYPE_PASS = 4,    // password text, stored like STR
    KEYTYPE_NONE = 1999  // no value (tree nodes whose rows a handler owns)
};

// Port classes of a key's port mask.
enum KeyPortMask : uint32_t {
    PORTMASK_FXS = 0x1,          // FXS ports
    PORTMASK_FXO = 0x2,          // FXO ports
    PORTMASK_THIRD = 0x4,        // ports of the third type
    PORTMASK_WHOLE_COUNT = 0x1000 // shown with all its elements once a port of its classes exists
};

// Count placeholders of a table that is still to be resolved against a port layout.
enum KeyCountPlaceholder {
    KEYCOUNT_ALL_PORTS = -1999,   // fxs + fxo + third
    KEYCOUNT_FXS_PORTS = -1998,   // fxs
    KEYCOUNT_FXO_PORTS = -1997,   // fxo
    KEYCOUNT_THIRD_PORTS = -1996  // third
};

enum {
    KEY_NAME_MAX = 25,           // longest key name (the store's records hold 25 characters and a NUL)
    KEY_SIZE_LIMIT = 16 * 1024 * 1024  // a key's values and the whole value area stay below this
};

// One row of the key table. A key id is the row's index.
struct KeyInfoRow {
    int32_t count;            // number of elements (or a count placeholder before resolution)
    const char* name;         // key name, unique, 1..25 characters; not owned
    int32_t id;               // must equal the row index
    int32_t page;             // settings page number
    int32_t type;             // KeyType of the values
    int32_t elemSize;         // bytes per element; 0: the type decides (4 for INT and BOOL)
    int32_t labelMsg;         // message id of the label, -1 for none
    int32_t width;            // display width; 0: 6 for INT, the element size otherwise
    const char* defaultText;  // default of STR and PASS keys; not owned
    int32_t defaultInt;       // default of INT and BOOL keys
    int32_t hasRange;         // 1 when minValue..maxValue bound the value
    int32_t minValue;         // lower bound, inclusive
    int32_t maxValue;         // upper bound, inclusive
    int32_t unitMsg;          // message id of the unit, -1 for none
    int32_t category;         // factory-defaults category
    uint32_t portMask;        // KeyPortMask bits, 0 for a key that does not follow ports
    int32_t totalBytes;       // count x elemSize, computed by validation
    int32_t valueOffset;      // offset in the packed value area of all keys, computed by validation
};

// The built-in table (writable: validation fills in sizes, widths, totals and offsets).
extern KeyInfoRow g_builtinKeyTable[];
extern const int g_builtinKeyCount;

// The current table; the built-in one until a template installs its own.
extern KeyInfoRow* g_keyTable;
extern int g_keyCount;
extern bool g_keyTableReady;        // the current table passed validation
extern int32_t g_keyValueAreaSize;  // sum of count x elemSize over all rows, set by validation

// --- installation and validation ---

// Validates the current table once; answers true at once while it is marked ready.
bool KeyTable_Init();
// Clears the ready mark and validates the current table again.
bool KeyTable_Reinit();
// Makes rows/count the current table and validates it; answers its validity. Null rows or a
// count below 1 are refused (false) and leave the current table as it was.
bool KeyTable_Set(KeyInfoRow* rows, int count);
// Reinstalls the built-in table.
bool KeyTable_UseBuiltin();
// Validates any table and fills in every row's derived fields (element sizes, widths, totals and
// offsets); the rows after a faulty one are still completed. The value-area size goes to
// valueAreaSize when given. False for null rows or a negative count.
bool KeyTable_Validate(KeyInfoRow* rows, int count, int32_t* valueAreaSize);
// Replaces the count placeholders of every row of a table by the given port counts.
void KeyTable_ResolveCounts(KeyInfoRow* rows, int count, int fxs, int fxo, int third);

// --- queries ---

bool KeyTable_IsReady();
bool KeyTable_IsValidKey(int id);
// The row of a key id of the current table; null for an id outside it. The one check of a key id.
KeyInfoRow* KeyTable_Row(int id);
// 0 <= index < the row's count; the id itself is not checked.
bool KeyTable_IsValidIndex(int id, int index);
// Single fields of a row; the id is not checked.
const char* KeyTable_DefaultString(int id);
int32_t KeyTable_DefaultInt(int id);
int32_t KeyTable_DefaultBool(int id);
int32_t KeyTable_Width(int id);
// The row's page, -1 for an invalid id.
int32_t KeyTable_Page(int id);
// True when the row has no range or the value lies within it; the id is not checked.
bool KeyTable_InRange(int id, int32_t value);
