/*
 * Supplies the CLI tests with a lookup of nodes by option path, an eleven-row key table, a byte
 * image of a store laid out for those rows, and a fixture that runs the CLI layer over both.
 * CliFixture::SetUp starts the layer, installs the rows as the key table, builds the image from
 * the same rows, opens it as a memory store, resets each test key to its default and only then
 * sets g_cliStore. TearDown clears g_cliStore, closes the store and ends the layer. The rows and
 * the image are members so they last as long as the test that uses them.
 */
#include "cli_fixture.h"

#include <cstring>
#include <sstream>

#include "config/profile_access.h"

// Splits the path on whitespace and descends one name at a time, taking the first child whose name
// matches exactly; once a name misses, the node is null and the loop stops. An empty path returns
// the root itself.
ConfigTreeNode* FindOption(const std::string& path)
{
    ConfigTreeNode* node = g_cliRoot;
    std::istringstream names(path);
    std::string name;
    while (node && names >> name) {
        ConfigTreeNode* next = nullptr;
        for (int i = 0; i < PtrArray_Count(&node->children) && !next; ++i) {
            ConfigTreeNode* child = static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i));
            if (name == cli_node_name(child)) {
                next = child;
            }
        }
        node = next;
    }
    return node;
}

// Ids equal row positions, so each TestKey value indexes its own row.
std::vector<KeyInfoRow> TestKeyRows()
{
    // count, name, id, page, type, elemSize, labelMsg, width, defaultText, defaultInt, hasRange,
    // min, max, unitMsg, category, portMask, totalBytes, valueOffset
    return {
        {1, "Timeout", 0, 0, KEYTYPE_INT, 4, 12, 0, "", 30, 1, 1, 60, -1, 1, 0, 0, 0},
        {1, "Enable", 1, 0, KEYTYPE_BOOL, 4, 40, 0, "", 1, 0, 0, 0, -1, 1, 0, 0, 0},
        {1, "Name", 2, 0, KEYTYPE_STR, 10, 213, 0, "gw", 0, 0, 0, 0, -1, 1, 0, 0, 0},
        {5, "Codes", 3, 0, KEYTYPE_INT, 4, 75, 0, "", 7, 0, 0, 0, -1, 1, 0, 0, 0},
        {32, "LinePort", 4, 0, KEYTYPE_INT, 4, 39, 0, "", 0, 0, 0, 0, -1, 1, 0x3, 0, 0},
        {1, "Secret", 5, 0, KEYTYPE_PASS, 8, 343, 0, "", 0, 0, 0, 0, -1, 1, 0, 0, 0},
        {1, "Blob", 6, 0, KEYTYPE_RAW, 4, -1, 0, "", 0, 0, 0, 0, -1, 1, 0, 0, 0},
        {1, "FxoFlag", 7, 0, KEYTYPE_BOOL, 4, 40, 0, "", 0, 0, 0, 0, -1, 1, 0x6, 0, 0},
        {4, "Whole", 8, 0, KEYTYPE_INT, 4, 40, 0, "", 0, 0, 0, 0, -1, 1, 0x1006, 0, 0},
        {32, "Third", 9, 0, KEYTYPE_INT, 4, 40, 0, "", 0, 0, 0, 0, -1, 1, 0x4, 0, 0},
        {64, "Wide", 10, 0, KEYTYPE_INT, 4, 40, 0, "", 0, 0, 0, 0, -1, 1, 0x1, 0, 0},
    };
}

// Little-endian: 0x01020304 written at offset 16 puts 04, 03, 02 and 01 in bytes 16 to 19.
static void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

std::vector<uint8_t> BuildStoreImage(const std::vector<KeyInfoRow>& rows)
{
    const uint32_t n = static_cast<uint32_t>(rows.size());
    // Records start after a 28-byte header and one 8-byte index entry per row, rounded up to a
    // multiple of 16: for the 11 test rows 28 + 88 = 116, and (116 + 15) / 16 * 16 gives 128.
    const uint32_t start = (28 + 8 * n + 15) / 16 * 16;
    size_t size = start;
    for (const KeyInfoRow& row : rows)
        size += 44 + static_cast<size_t>(row.elemSize) * static_cast<size_t>(row.count);
    std::vector<uint8_t> out(size, 0);
    // Header: bytes 0 to 2 hold 'Q', 'Z' and 1, "Gateway" sits from byte 4 with no terminator
    // written (the zero-filled buffer supplies one), the record start goes at 16 and the row count
    // at 20.
    out[0] = 'Q';
    out[1] = 'Z';
    out[2] = 1;
    memcpy(&out[4], "Gateway", 7);
    PutU32(out, 16, start);
    PutU32(out, 20, n);
    size_t at = start;
    for (uint32_t i = 0; i < n; i++) {
        const KeyInfoRow& row = rows[i];
        // Index entry i holds the id, equal to i, and the record's offset counted from start
        // rather than from byte 0.
        PutU32(out, 28 + 8 * i, i);
        PutU32(out, 28 + 8 * i + 4, static_cast<uint32_t>(at - start));
        PutU32(out, at, i);
        // The name fills the bytes from 4 up to the type field at 32.
        memcpy(&out[at + 4], row.name, strlen(row.name));
        PutU32(out, at + 32, static_cast<uint32_t>(row.type));
        PutU32(out, at + 36, static_cast<uint32_t>(row.elemSize));
        PutU32(out, at + 40, static_cast<uint32_t>(row.count));
        at += 44 + static_cast<size_t>(row.elemSize) * static_cast<size_t>(row.count);
    }
    return out;
}

// Order matters: the key table is set before the store is opened and reset, since Profile_ResetKey
// works on both, and g_cliStore is published only after every key holds its default. A failed
// ASSERT here ends SetUp and gtest then skips the test body.
void CliFixture::SetUp()
{
    ASSERT_EQ(1, cli_init());
    rows = TestKeyRows();
    ASSERT_TRUE(KeyTable_Set(rows.data(), static_cast<int>(rows.size())));
    image = BuildStoreImage(rows);
    IniFile_Reset(&store);
    ASSERT_TRUE(IniFile_OpenMemory(&store, image.data(), static_cast<int64_t>(image.size())));
    // TK_COUNT equals the eleven rows, so every key of the test table is reset.
    for (int key = 0; key < TK_COUNT; key++)
        Profile_ResetKey(&store, key, -1);
    g_cliStore = &store;
}

void CliFixture::TearDown()
{
    // The global is cleared before the store closes, so nothing reaches a closed store through it.
    g_cliStore = nullptr;
    IniFile_Close(&store);
    cli_exit();
}

// Mirrors a key leaf of the builder: null when cli_new_node makes no node. Type, element size and
// range are copied from the key's row, while the count is the visible count, which also sets
// instanceBase, so a key that follows the ports can show fewer elements than its row has. Defaults
// stay as cli_new_node left them.
ConfigTreeNode* CliFixture::KeyLeaf(ConfigTreeNode* parent, const char* name, int32_t key, int32_t msgId)
{
    ConfigTreeNode* node = cli_new_node(parent, name);
    if (node == nullptr)
        return nullptr;
    const KeyInfoRow& row = g_keyTable[key];
    node->keyIndex = key;
    node->msgId = msgId;
    node->valueType = row.type;
    node->count = cli_key_visible_count(key, &node->instanceBase);
    node->elemSize = row.elemSize;
    node->hasRange = row.hasRange;
    node->min = row.minValue;
    node->max = row.maxValue;
    return node;
}
