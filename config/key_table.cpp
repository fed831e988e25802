// Configuration key table: validation, installation and single-field queries.
#include "config/key_table.h"

#include "config/key_ids.h"

#include <cstring>

// Points at the built-in rows at start-up; KeyTable_Set repoints it, and every query in this file
// reads through it, so a table installed later changes the answers of all of them without further
// calls.
KeyInfoRow* g_keyTable = g_builtinKeyTable;
int g_keyCount = KEY_COUNT;
bool g_keyTableReady = false;
// Stays 0 until a validation has run. KeyTable_Validate zeroes it first and then writes the final
// running offset, so after a failed pass it still holds the layout computed for the faulty table.
int32_t g_keyValueAreaSize = 0;

// Only INT and BOOL have a size of their own. Every other type gets 0, so a STR, PASS or RAW row
// whose elemSize is left at 0 fails validation instead of receiving a guessed size.
static int32_t TypeElemSize(int32_t type)
{
    return (type == KEYTYPE_INT || type == KEYTYPE_BOOL) ? 4 : 0;
}

static bool NameIsValid(const char* name)
{
    if (name == nullptr)
        return false;
    // The bound of KEY_NAME_MAX + 1 lets an over-long name be told apart from one of exactly 25
    // characters without reading past the 26th byte. An empty name gives 0 and is refused as well.
    size_t len = strnlen(name, KEY_NAME_MAX + 1);
    return len >= 1 && len <= KEY_NAME_MAX;
}

bool KeyTable_Validate(KeyInfoRow* rows, int count, int32_t* valueAreaSize)
{
    if (valueAreaSize != nullptr)
        *valueAreaSize = 0;
    if (rows == nullptr || count < 0)
        return false;
    bool ok = true;
    int64_t offset = 0;
    // The loop does not stop at the first faulty row. It only clears ok and continues, so every
    // row still gets its size, total, width and offset, and offsets stay consistent with row
    // order.
    for (int i = 0; i < count; i++) {
        KeyInfoRow* row = &rows[i];
        if (row->id != i)
            ok = false;
        if (row->count < 1)
            ok = false;
        if (!NameIsValid(row->name))
            ok = false;
        // Only a size below 1 is replaced. For a STR row left at 0, the fill-in is again 0, and
        // the check before the total is computed marks the table invalid.
        if (row->elemSize < 1)
            row->elemSize = TypeElemSize(row->type);
        if ((row->type == KEYTYPE_INT || row->type == KEYTYPE_BOOL) && row->elemSize != 4)
            ok = false;
        // The product is formed in 64 bits so a large row cannot wrap around. For example, 4096
        // bytes × 8192 elements = 33554432 is caught by the limit check and clamped to 16777216
        // instead of overflowing int32.
        int64_t total = (int64_t)row->elemSize * (int64_t)row->count;
        if (row->elemSize < 1 || row->count < 1) {
            ok = false;
            total = 0;
        }
        if (total >= KEY_SIZE_LIMIT) {
            ok = false;
            total = KEY_SIZE_LIMIT;
        }
        row->totalBytes = (int32_t)total;
        // A width already set is kept. Otherwise an INT row gets 6 and any other row its element
        // size, so a STR row of 32 bytes gets a width of 32.
        if (row->width < 1)
            row->width = (row->type == KEYTYPE_INT) ? 6 : row->elemSize;
        // A row's offset is the sum of the totals before it. Totals of 4, 8 and 20 give offsets 0,
        // 4 and 12 and an area of 32. Once the sum reaches the limit it is pinned there, so every
        // later row gets that same offset.
        row->valueOffset = (int32_t)offset;
        offset += total;
        if (offset >= KEY_SIZE_LIMIT) {
            ok = false;
            offset = KEY_SIZE_LIMIT;
        }
    }
    if (valueAreaSize != nullptr)
        *valueAreaSize = (int32_t)offset;
    return ok;
}

static bool ValidateTable()
{
    // The ready mark and the value-area size are written together. After a failed pass the mark
    // stays false, so the next KeyTable_Init validates again instead of answering true.
    g_keyTableReady = KeyTable_Validate(g_keyTable, g_keyCount, &g_keyValueAreaSize);
    return g_keyTableReady;
}

bool KeyTable_Init()
{
    if (g_keyTableReady)
        return true;
    return ValidateTable();
}

bool KeyTable_Reinit()
{
    // Clearing the mark first is what makes KeyTable_Init run the validation again instead of
    // returning at once for a table that passed before.
    g_keyTableReady = false;
    return KeyTable_Init();
}

bool KeyTable_Set(KeyInfoRow* rows, int count)
{
    if (rows == nullptr || count < 1)
        return false;
    // The new rows become current before validation. A table that fails stays installed with the
    // ready mark false, so the queries below read it anyway.
    g_keyTable = rows;
    g_keyCount = count;
    return KeyTable_Reinit();
}

bool KeyTable_UseBuiltin()
{
    return KeyTable_Set(g_builtinKeyTable, g_builtinKeyCount);
}

// This has to run before validation, because the placeholders are negative and would fail the
// count check. A port count of 0 also leaves a count of 0, which validation refuses. For example,
// fxs 4, fxo 2 and third 0 turn KEYCOUNT_ALL_PORTS into 6 and KEYCOUNT_THIRD_PORTS into 0.
void KeyTable_ResolveCounts(KeyInfoRow* rows, int count, int fxs, int fxo, int third)
{
    if (rows == nullptr)
        return;
    for (int i = 0; i < count; i++) {
        switch (rows[i].count) {
        case KEYCOUNT_ALL_PORTS: rows[i].count = fxs + fxo + third; break;
        case KEYCOUNT_FXS_PORTS: rows[i].count = fxs; break;
        case KEYCOUNT_FXO_PORTS: rows[i].count = fxo; break;
        case KEYCOUNT_THIRD_PORTS: rows[i].count = third; break;
        default: break;
        }
    }
}

bool KeyTable_IsReady()
{
    return g_keyTableReady;
}

bool KeyTable_IsValidKey(int id)
{
    return KeyTable_Row(id) != nullptr;
}

KeyInfoRow* KeyTable_Row(int id)
{
    // A null current table or any id outside 0..g_keyCount-1 gives null. KeyTable_IsValidKey and
    // KeyTable_Page depend on this check.
    return (g_keyTable != nullptr && id >= 0 && id < g_keyCount) ? &g_keyTable[id] : nullptr;
}

bool KeyTable_IsValidIndex(int id, int index)
{
    return index >= 0 && index < g_keyTable[id].count;
}

const char* KeyTable_DefaultString(int id)
{
    return g_keyTable[id].defaultText;
}

int32_t KeyTable_DefaultInt(int id)
{
    return g_keyTable[id].defaultInt;
}

// BOOL keys keep their default in the same defaultInt field as INT keys, so this returns the same
// value as KeyTable_DefaultInt for the same id.
int32_t KeyTable_DefaultBool(int id)
{
    return g_keyTable[id].defaultInt;
}

int32_t KeyTable_Width(int id)
{
    return g_keyTable[id].width;
}

int32_t KeyTable_Page(int id)
{
    if (!KeyTable_IsValidKey(id))
        return -1;
    return g_keyTable[id].page;
}

bool KeyTable_InRange(int id, int32_t value)
{
    const KeyInfoRow* row = &g_keyTable[id];
    // A row with hasRange 0 accepts any value. With min 1 and max 10, both 1 and 10 pass, while 0
    // and 11 fail.
    return !row->hasRange || (row->minValue <= value && value <= row->maxValue);
}
