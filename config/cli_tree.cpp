// Command tree core: nodes, the name pool, child lookup, paths, numbering, groups, queries and dump.
#include "config/cli_tree.h"

#include <cstdlib>
#include <cstring>

#include "config/cli_msg.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "core/line_sink.h"
#include "platform/pf_random.h"

ConfigTreeNode* g_cliRoot = nullptr;
ConfigTreeNode* g_cliCurrentDir = nullptr;
PtrArray g_cliNamePool = {0, 0, -1, 50, nullptr};
uint32_t g_cliNodeCounter = 0;
int32_t g_cliFxsLines = 0;
int32_t g_cliFxoLines = 0;
int32_t g_cliOtherLines = 0;

enum {
    NODE_CHILD_GROW = 1,   // grow step of a node's children and group members
    PATH_TEXT_SIZE = 1024  // bytes of a printed path
};

static char ascii_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

static char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Copies at most CLI_NAME_MAX characters of text, upper-cased (ASCII only), into out.
static int32_t copy_upper(char out[CLI_NAME_MAX + 1], const char* text)
{
    int32_t n = 0;
    if (text != nullptr) {
        for (; n < CLI_NAME_MAX && text[n] != '\0'; n++)
            out[n] = ascii_upper(text[n]);
    }
    out[n] = '\0';
    return n;
}

static const KeyInfoRow* key_row(int32_t key)
{
    return KeyTable_Row(key);
}

// ---------------------------------------------------------------------------------------------------
// Names

int cli_name_cmp(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return (a == b) ? 0 : (a == nullptr ? -1 : 1);
    for (;; a++, b++) {
        unsigned char ca = static_cast<unsigned char>(ascii_lower(*a));
        unsigned char cb = static_cast<unsigned char>(ascii_lower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == '\0')
            return 0;
    }
}

// The pool's index: an open-addressed table of the pool's records, hashed over their text folded to
// lower case, so that interning a tree's names takes time in proportion to the names and not to their
// square. A table holds each folded text once, the record that came first in pool order; it is
// half-empty at most and grows by doubling. Each slot keeps the record's hash beside it, so that a
// probe reads its record only when the hashes agree. The hash is keyed with a random key per process,
// so that no template can be made whose names all land in one run of the table.
struct NameSlot {
    InternedName* name; // null: an empty slot
    uint64_t hash;      // name_hash of the record's text
};
static NameSlot* s_nameSlots = nullptr; // the table
static uint32_t s_nameSlotCount = 0;    // slots in the table: 0 or a power of two
static int32_t s_namesIndexed = 0;      // the pool records [0, s_namesIndexed) are in the table
static uint64_t s_nameKey[2];           // the hash key, drawn once
static bool s_nameKeyDrawn = false;

static uint64_t rotl64(uint64_t x, int b)
{
    return (x << b) | (x >> (64 - b));
}

static void sip_round(uint64_t v[4])
{
    v[0] += v[1];
    v[1] = rotl64(v[1], 13);
    v[1] ^= v[0];
    v[0] = rotl64(v[0], 32);
    v[2] += v[3];
    v[3] = rotl64(v[3], 16);
    v[3] ^= v[2];
    v[0] += v[3];
    v[3] = rotl64(v[3], 21);
    v[3] ^= v[0];
    v[2] += v[1];
    v[1] = rotl64(v[1], 17);
    v[1] ^= v[2];
    v[2] = rotl64(v[2], 32);
}

// SipHash-1-3 of the text folded to lower case (ASCII only), with the process's key.
static uint64_t name_hash(const char* text, size_t length)
{
    if (!s_nameKeyDrawn) {
        s_nameKey[0] = Pf_RandomSeed();
        s_nameKey[1] = Pf_RandomSeed();
        s_nameKeyDrawn = true;
    }
    uint64_t v[4] = {s_nameKey[0] ^ 0x736f6d6570736575ULL, s_nameKey[1] ^ 0x646f72616e646f6dULL,
                     s_nameKey[0] ^ 0x6c7967656e657261ULL, s_nameKey[1] ^ 0x7465646279746573ULL};
    uint64_t word = 0;
    for (size_t i = 0; i < length; i++) {
        word |= static_cast<uint64_t>(static_cast<unsigned char>(ascii_lower(text[i]))) << (8 * (i % 8));
        if (i % 8 == 7) {
            v[3] ^= word;
            sip_round(v);
            v[0] ^= word;
            word = 0;
        }
    }
    word |= static_cast<uint64_t>(length & 0xff) << 56;
    v[3] ^= word;
    sip_round(v);
    v[0] ^= word;
    v[2] ^= 0xff;
    for (int r = 0; r < 3; r++)
        sip_round(v);
    return v[0] ^ v[1] ^ v[2] ^ v[3];
}

// The slot of a table (slots a power of two, not full) that holds the record for text, or the empty
// slot where it would go.
static NameSlot* name_slot(NameSlot* table, uint32_t slots, const char* text, size_t length, uint64_t hash)
{
    uint32_t mask = slots - 1;
    for (uint32_t at = static_cast<uint32_t>(hash) & mask;; at = (at + 1) & mask) {
        NameSlot* slot = &table[at];
        if (slot->name == nullptr ||
            (slot->hash == hash && static_cast<size_t>(slot->name->length) == length &&
             cli_name_cmp(slot->name->text, text) == 0))
            return slot;
    }
}

static void name_index_free(void)
{
    free(s_nameSlots);
    s_nameSlots = nullptr;
    s_nameSlotCount = 0;
    s_namesIndexed = 0;
}

// Makes the table cover the whole pool with room for one more record; false when out of memory. A
// table that covers the pool moves into one twice its size; a table that does not (the pool was
// emptied or destroyed by its owner, or an earlier growth failed) is built again from the pool, in
// pool order, so that the first record of each folded text is the one kept.
static bool name_index_ready(void)
{
    int32_t count = g_cliNamePool.count;
    uint64_t wanted = (static_cast<uint64_t>(count) + 1) * 2;
    bool covered = s_nameSlots != nullptr && s_namesIndexed == count;
    if (covered && wanted <= s_nameSlotCount)
        return true;
    uint64_t slots = s_nameSlotCount != 0 ? s_nameSlotCount : 64;
    while (slots < wanted)
        slots *= 2;
    if (slots > (static_cast<uint64_t>(1) << 31))
        return false;
    NameSlot* table = static_cast<NameSlot*>(calloc(static_cast<size_t>(slots), sizeof(NameSlot)));
    if (table == nullptr)
        return false;
    uint32_t mask = static_cast<uint32_t>(slots) - 1;
    if (covered) {
        // Every record of the old table is a different text: each goes to the first free slot.
        for (uint32_t i = 0; i < s_nameSlotCount; i++) {
            const NameSlot& old = s_nameSlots[i];
            if (old.name == nullptr)
                continue;
            uint32_t at = static_cast<uint32_t>(old.hash) & mask;
            while (table[at].name != nullptr)
                at = (at + 1) & mask;
            table[at] = old;
        }
    } else {
        for (int32_t i = 0; i < count; i++) {
            InternedName* name = static_cast<InternedName*>(g_cliNamePool.items[i]);
            if (name == nullptr || name->text == nullptr)
                continue;
            size_t length = static_cast<size_t>(name->length);
            uint64_t hash = name_hash(name->text, length);
            NameSlot* slot = name_slot(table, static_cast<uint32_t>(slots), name->text, length, hash);
            if (slot->name == nullptr)
                *slot = {name, hash};
        }
    }
    free(s_nameSlots);
    s_nameSlots = table;
    s_nameSlotCount = static_cast<uint32_t>(slots);
    s_namesIndexed = count;
    return true;
}

// The pool searched in order, when the table cannot be made; names that differ in length never
// compare equal (the folding keeps every byte a byte).
static InternedName* name_scan(const char* text, size_t length)
{
    for (int i = 0; i < g_cliNamePool.count; i++) {
        InternedName* name = static_cast<InternedName*>(g_cliNamePool.items[i]);
        if (name != nullptr && static_cast<size_t>(name->length) == length && cli_name_cmp(name->text, text) == 0)
            return name;
    }
    return nullptr;
}

InternedName* cli_find_name(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = strlen(text);
    if (!name_index_ready())
        return name_scan(text, length);
    return name_slot(s_nameSlots, s_nameSlotCount, text, length, name_hash(text, length))->name;
}

InternedName* cli_intern_name(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = strlen(text);
    NameSlot* slot = nullptr;
    uint64_t hash = 0;
    if (name_index_ready()) {
        hash = name_hash(text, length);
        slot = name_slot(s_nameSlots, s_nameSlotCount, text, length, hash);
        if (slot->name != nullptr)
            return slot->name;
    } else {
        InternedName* found = name_scan(text, length);
        if (found != nullptr)
            return found;
    }
    InternedName* name = static_cast<InternedName*>(malloc(sizeof(InternedName)));
    char* copy = strdup(text);
    if (name == nullptr || copy == nullptr || PtrArray_Add(&g_cliNamePool, name) != PTRARRAY_OK) {
        free(copy);
        free(name);
        return nullptr;
    }
    name->text = copy;
    name->length = static_cast<int32_t>(length);
    // The table had room for it (it is at most half full), and the slot found is still free.
    if (slot != nullptr) {
        *slot = {name, hash};
        s_namesIndexed = g_cliNamePool.count;
    }
    return name;
}

void cli_free_name_pool(void)
{
    for (int i = 0; i < g_cliNamePool.count; i++) {
        InternedName* name = static_cast<InternedName*>(g_cliNamePool.items[i]);
        if (name != nullptr) {
            free(name->text);
            free(name);
        }
    }
    PtrArray_Destroy(&g_cliNamePool, false);
    name_index_free();
}

// ---------------------------------------------------------------------------------------------------
// Construction and destruction

// A detached node with its start values; null when out of memory or for a null name.
static ConfigTreeNode* alloc_node(const char* name)
{
    InternedName* interned = cli_intern_name(name);
    if (interned == nullptr)
        return nullptr;
    ConfigTreeNode* node = static_cast<ConfigTreeNode*>(calloc(1, sizeof(ConfigTreeNode)));
    if (node == nullptr)
        return nullptr;
    node->name = interned;
    node->keyIndex = -1;
    node->msgId = -1;
    node->valueType = KEYTYPE_INT;
    node->count = 1;
    node->elemSize = 4;
    node->fieldsPerRow = 1;
    PtrArray_Init(&node->children, -1, NODE_CHILD_GROW);
    PtrArray_Init(&node->groupMembers, -1, NODE_CHILD_GROW);
    return node;
}

// Frees a node and its subtree without touching its parent.
static void free_subtree(ConfigTreeNode* node)
{
    for (int i = 0; i < node->children.count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(node->children.items[i]);
        if (child != nullptr)
            free_subtree(child);
    }
    PtrArray_Destroy(&node->children, false);
    PtrArray_Destroy(&node->groupMembers, false);
    free(node->values);
    free(node);
}

// Appends a detached node to parent's children; frees the node and answers null when that fails.
static ConfigTreeNode* attach_node(ConfigTreeNode* parent, ConfigTreeNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (parent != nullptr) {
        if (PtrArray_Add(&parent->children, node) != PTRARRAY_OK) {
            free_subtree(node);
            return nullptr;
        }
        if (node->name->length > parent->maxChildNameLen)
            parent->maxChildNameLen = node->name->length;
    }
    node->parent = parent;
    return node;
}

// A detached node with its handler and message; null when out of memory or for a null name.
static ConfigTreeNode* alloc_handler_node(const char* name, OptionHandler handler, int32_t msgId)
{
    ConfigTreeNode* node = alloc_node(name);
    if (node == nullptr)
        return nullptr;
    node->handler = handler;
    node->msgId = msgId;
    return node;
}

ConfigTreeNode* cli_new_node(ConfigTreeNode* parent, const char* name)
{
    return attach_node(parent, alloc_node(name));
}

ConfigTreeNode* cli_new_dir(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                            int32_t msgId, int32_t keyIndex)
{
    ConfigTreeNode* node = alloc_handler_node(name, handler, msgId);
    if (node == nullptr)
        return nullptr;
    node->keyIndex = keyIndex;
    return attach_node(parent, node);
}

ConfigTreeNode* cli_new_table_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                   int32_t msgId, int32_t rows)
{
    if (rows < 1)
        return nullptr;
    ConfigTreeNode* node = alloc_handler_node(name, handler, msgId);
    if (node == nullptr)
        return nullptr;
    node->valueType = KEYTYPE_NONE;
    node->count = rows;
    node->elemSize = 0;
    return attach_node(parent, node);
}

ConfigTreeNode* cli_new_status_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                    int32_t msgId)
{
    ConfigTreeNode* node = alloc_handler_node(name, handler, msgId);
    if (node == nullptr)
        return nullptr;
    node->isStatus = 1;
    return attach_node(parent, node);
}

// A zeroed value block of count x size bytes; null when out of memory or unreasonably large.
static uint8_t* alloc_values(int32_t count, int32_t size)
{
    uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(size);
    if (bytes == 0 || bytes > static_cast<uint64_t>(INT32_MAX))
        return nullptr;
    return static_cast<uint8_t*>(calloc(1, static_cast<size_t>(bytes)));
}

// A detached node holding count zeroed values of size bytes; null when out of memory.
static ConfigTreeNode* alloc_value_node(const char* name, OptionHandler handler, int32_t msgId, int32_t count,
                                        int32_t size)
{
    ConfigTreeNode* node = alloc_handler_node(name, handler, msgId);
    if (node == nullptr)
        return nullptr;
    node->values = alloc_values(count, size);
    if (node->values == nullptr) {
        free_subtree(node);
        return nullptr;
    }
    node->elemSize = size;
    node->count = count;
    return node;
}

ConfigTreeNode* cli_new_string_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                    int32_t msgId, const char* defaultText, int32_t size, int32_t count)
{
    if (size < 1 || count < 1)
        return nullptr;
    ConfigTreeNode* node = alloc_value_node(name, handler, msgId, count, size);
    if (node == nullptr)
        return nullptr;
    node->valueType = KEYTYPE_STR;
    node->defaultText = defaultText;
    size_t len = (defaultText != nullptr) ? strnlen(defaultText, static_cast<size_t>(size - 1)) : 0;
    for (int32_t i = 0; i < count; i++)
        memcpy(node->values + static_cast<size_t>(i) * static_cast<size_t>(size), defaultText, len);
    return attach_node(parent, node);
}

ConfigTreeNode* cli_new_int_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                 int32_t msgId, int32_t defaultValue, int32_t count, int32_t hasRange,
                                 int32_t min, int32_t max)
{
    if (count < 1)
        return nullptr;
    ConfigTreeNode* node = alloc_value_node(name, handler, msgId, count, 4);
    if (node == nullptr)
        return nullptr;
    node->valueType = KEYTYPE_INT;
    node->defaultInt = defaultValue;
    node->hasRange = hasRange;
    node->min = min;
    node->max = max;
    for (int32_t i = 0; i < count; i++)
        memcpy(node->values + static_cast<size_t>(i) * 4, &defaultValue, 4);
    return attach_node(parent, node);
}

ConfigTreeNode* cli_new_bool_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                  int32_t msgId, int32_t defaultValue, int32_t count)
{
    ConfigTreeNode* node =
        cli_new_int_node(parent, name, handler, msgId, defaultValue != 0 ? 1 : 0, count, 0, 0, 0);
    if (node != nullptr)
        node->valueType = KEYTYPE_BOOL;
    return node;
}

void cli_free_node(ConfigTreeNode* node)
{
    if (node == nullptr)
        return;
    // Take the node out of its parent first, so the parent keeps no pointer to freed memory.
    ConfigTreeNode* parent = node->parent;
    if (parent != nullptr) {
        for (int i = 0; i < parent->children.count; i++) {
            if (parent->children.items[i] == node) {
                PtrArray_RemoveAt(&parent->children, i);
                break;
            }
        }
    }
    free_subtree(node);
}

void cli_set_line_counts(int32_t fxs, int32_t fxo, int32_t other)
{
    g_cliFxsLines = fxs;
    g_cliFxoLines = fxo;
    g_cliOtherLines = other;
}

// ---------------------------------------------------------------------------------------------------
// Numbering and groups

static void cli_number_nodes_rec(ConfigTreeNode* node)
{
    node->id = g_cliNodeCounter++;
    for (int i = 0; i < node->children.count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(node->children.items[i]);
        if (child != nullptr)
            cli_number_nodes_rec(child);
    }
}

void cli_number_nodes(void)
{
    g_cliNodeCounter = 0;
    if (g_cliRoot != nullptr)
        cli_number_nodes_rec(g_cliRoot);
}

ConfigTreeNode* cli_group_begin(ConfigTreeNode* node)
{
    if (node == nullptr)
        return nullptr;
    node->groupMaster = node;
    if (PtrArray_Get(&node->groupMembers, 0) != node)
        PtrArray_Insert(&node->groupMembers, 0, node);
    return node;
}

int cli_group_add(ConfigTreeNode* master, ConfigTreeNode* member)
{
    if (master == nullptr || member == nullptr || !cli_node_has_value(master) ||
        !cli_node_has_value(member))
        return 0;
    if (member->count != master->count) {
        cli_error("Key Table Error: %s(%d) != %s(%d)\n", cli_node_name(member), member->count,
                  cli_node_name(master), master->count);
        return 0;
    }
    if (PtrArray_Add(&master->groupMembers, member) != PTRARRAY_OK)
        return 0;
    member->groupMaster = master;
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Lookup and paths

int cli_prefix_match(const char* name, int32_t nameLen, const char* typed, int32_t typedLen)
{
    if (typedLen > nameLen || typedLen < 0)
        return 0;
    if (typedLen > 0 && memcmp(name, typed, static_cast<size_t>(typedLen)) != 0)
        return 0;
    return typedLen == nameLen ? 1 : -1;
}

// cli_prefix_match of a name, folded to upper case, against typed text already folded: the name is read
// in place, as far as the typed text goes, rather than copied for every child.
static int prefix_match_upper(const InternedName* name, const char* typed, int32_t typedLen)
{
    if (typedLen > name->length)
        return 0;
    for (int32_t i = 0; i < typedLen; i++) {
        if (ascii_upper(name->text[i]) != typed[i])
            return 0;
    }
    return typedLen == name->length ? 1 : -1;
}

int cli_find_child(ConfigTreeNode* node, const char* typed, PtrArray* out)
{
    if (out != nullptr)
        PtrArray_Clear(out, false);
    if (node == nullptr)
        return 0;
    char want[CLI_NAME_MAX + 1];
    int32_t wantLen = copy_upper(want, typed);
    for (int i = 0; i < node->children.count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(node->children.items[i]);
        if (child == nullptr || child->name == nullptr || child->name->text == nullptr)
            continue;
        int match = prefix_match_upper(child->name, want, wantLen);
        if (match == 1) {
            if (out != nullptr) {
                PtrArray_Clear(out, false);
                PtrArray_Add(out, child);
            }
            return 1;
        }
        if (match == -1 && out != nullptr)
            PtrArray_Add(out, child);
    }
    return 0;
}

ConfigTreeNode* cli_node_child(ConfigTreeNode* node, const char* name)
{
    if (node == nullptr || name == nullptr)
        return nullptr;
    for (int i = 0; i < node->children.count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(node->children.items[i]);
        if (child != nullptr && child->name != nullptr && cli_name_cmp(child->name->text, name) == 0)
            return child;
    }
    return nullptr;
}

void cli_node_path_list(ConfigTreeNode* node, PtrArray* out)
{
    if (out == nullptr)
        return;
    PtrArray_Clear(out, false);
    for (ConfigTreeNode* n = node; n != nullptr && n != g_cliRoot; n = n->parent)
        PtrArray_Insert(out, 0, const_cast<char*>(cli_node_name(n)));
}

// Builds the printed path of a node into text (size bytes).
static void cli_print_path_core(ConfigTreeNode* node, char* text, size_t size)
{
    text[0] = '\0';
    if (node == nullptr || node == g_cliRoot) {
        snprintf(text, size, "/");
        return;
    }
    // Walk up once to find the depth, then write the names top-down.
    ConfigTreeNode* chain[64];
    int depth = 0;
    for (ConfigTreeNode* n = node; n != nullptr && n != g_cliRoot; n = n->parent) {
        if (depth == static_cast<int>(sizeof chain / sizeof chain[0])) {
            // A deeper path keeps its lowest levels.
            memmove(chain, chain + 1, sizeof chain - sizeof chain[0]);
            depth--;
        }
        chain[depth++] = n;
    }
    size_t used = 0;
    for (int i = depth - 1; i >= 0 && used + 1 < size; i--) {
        const char* part = (chain[i]->name != nullptr && chain[i]->name->text != nullptr)
                               ? chain[i]->name->text
                               : "?";
        int n = snprintf(text + used, size - used, "%s%s", i == depth - 1 ? "" : " ", part);
        if (n < 0)
            break;
        used += static_cast<size_t>(n);
    }
}

void cli_print_path(ConfigTreeNode* node)
{
    char text[PATH_TEXT_SIZE];
    cli_print_path_core(node, text, sizeof text);
    Console_Printf("%s", text);
}

// ---------------------------------------------------------------------------------------------------
// Node queries

const char* cli_node_name(ConfigTreeNode* node)
{
    if (node == nullptr || node->name == nullptr || node->name->text == nullptr)
        return "???";
    return node->name->text;
}

int cli_node_kind(ConfigTreeNode* node)
{
    if (node == nullptr)
        return CLI_KIND_DIR;
    if (node->isStatus != 0)
        return CLI_KIND_STATUS;
    if (node->handler != nullptr)
        return CLI_KIND_DIR;
    if (node->keyIndex >= 0 && node->keyIndex < CLI_KEY_LEAF_LIMIT)
        return CLI_KIND_KEY;
    if (node->keyIndex >= CLI_KEY_LEAF_LIMIT)
        return CLI_KIND_STATUS;
    return CLI_KIND_DIR;
}

const char* cli_node_description(ConfigTreeNode* node)
{
    if (node == nullptr)
        return "";
    if (cli_node_kind(node) == CLI_KIND_KEY && node->msgId < 0) {
        const KeyInfoRow* row = key_row(node->keyIndex);
        return row != nullptr ? Msg_Get(row->labelMsg, -1) : "";
    }
    return cli_msg_text(node->msgId);
}

int cli_node_edit_kind(ConfigTreeNode* node)
{
    int32_t type;
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY: {
        const KeyInfoRow* row = key_row(node->keyIndex);
        if (row == nullptr)
            return 0;
        type = row->type;
        break;
    }
    case CLI_KIND_DIR:
        if (node == nullptr)
            return 0;
        type = node->valueType;
        break;
    default:
        return 0;
    }
    if (type == KEYTYPE_INT)
        return 1;
    if (type == KEYTYPE_BOOL)
        return 2;
    return 0;
}

int32_t cli_node_count(ConfigTreeNode* node)
{
    return node != nullptr ? node->count : 0;
}

int32_t cli_node_key_count(ConfigTreeNode* node)
{
    if (cli_node_kind(node) != CLI_KIND_KEY)
        return 0;
    const KeyInfoRow* row = key_row(node->keyIndex);
    return row != nullptr ? row->count : 0;
}

int32_t cli_node_width(ConfigTreeNode* node)
{
    if (node == nullptr)
        return 0;
    int32_t type = node->valueType;
    int32_t size = node->elemSize;
    if (cli_node_kind(node) == CLI_KIND_KEY) {
        const KeyInfoRow* row = key_row(node->keyIndex);
        if (row == nullptr)
            return 0;
        type = row->type;
        size = row->elemSize;
    }
    switch (type) {
    case KEYTYPE_INT:
        return 11;
    case KEYTYPE_STR:
    case KEYTYPE_PASS:
        return size;
    case KEYTYPE_BOOL:
        return -1;
    default:
        return 0;
    }
}

bool cli_node_is_bool(ConfigTreeNode* node)
{
    if (cli_node_kind(node) != CLI_KIND_KEY)
        return false;
    const KeyInfoRow* row = key_row(node->keyIndex);
    return row != nullptr && row->type == KEYTYPE_BOOL;
}

bool cli_node_has_value(ConfigTreeNode* node)
{
    if (node == nullptr)
        return false;
    int kind = cli_node_kind(node);
    return kind == CLI_KIND_KEY || (kind == CLI_KIND_DIR && node->handler != nullptr);
}

int32_t cli_key_visible_count(int32_t key, int32_t* first)
{
    int32_t firstInstance = 0;
    int32_t result;
    const KeyInfoRow* row = key_row(key);
    if (row == nullptr) {
        result = 1;
    } else if (row->portMask == 0) {
        result = row->count;
    } else {
        uint32_t mask = row->portMask;
        const int32_t lines[3] = {g_cliFxsLines, g_cliFxoLines, g_cliOtherLines};
        const uint32_t bits[3] = {PORTMASK_FXS, PORTMASK_FXO, PORTMASK_THIRD};
        if (row->count > 1) {
            int64_t perLine = row->count / 32;
            if (perLine < 1)
                perLine = 1;
            int64_t total = 0;
            for (int c = 0; c < 3; c++) {
                if (mask & bits[c])
                    total += lines[c];
            }
            if (total == 0) {
                result = 0;
            } else if (mask & PORTMASK_WHOLE_COUNT) {
                result = row->count;
            } else {
                int64_t below = 0;
                for (int c = 0; c < 3 && (mask & bits[c]) == 0; c++)
                    below += lines[c];
                int64_t shown = total * perLine;
                firstInstance = static_cast<int32_t>(below);
                result = static_cast<int32_t>(shown > INT32_MAX ? INT32_MAX : (shown < 0 ? 0 : shown));
            }
        } else {
            result = 0;
            for (int c = 0; c < 3; c++) {
                if (mask & bits[c]) {
                    result = lines[c] > 0 ? 1 : 0;
                    break;
                }
            }
        }
    }
    if (first != nullptr)
        *first = firstInstance;
    return result;
}

// ---------------------------------------------------------------------------------------------------
// Dump

static int32_t cli_dump_tree_rec(ConfigTreeNode* node, int32_t level, int withDescriptions)
{
    // One write per line: the indentation (2 blanks per level), the name and the description.
    int indent = level < PATH_TEXT_SIZE / 2 ? level * 2 : PATH_TEXT_SIZE;
    if (withDescriptions)
        Console_Printf("%*s%s (%s)\n", indent, "", cli_node_name(node), cli_node_description(node));
    else
        Console_Printf("%*s%s\n", indent, "", cli_node_name(node));
    int32_t lines = 1;
    for (int i = 0; i < node->children.count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(node->children.items[i]);
        if (child != nullptr)
            lines += cli_dump_tree_rec(child, level + 1, withDescriptions);
    }
    return lines;
}

int32_t cli_dump_tree(ConfigTreeNode* node, int withDescriptions)
{
    if (node == nullptr)
        node = g_cliRoot;
    // The header line is written whole through the time-stamped write, so that it is complete before
    // the node lines, which go straight to the console.
    char path[PATH_TEXT_SIZE];
    cli_print_path_core(node, path, sizeof path);
    Console_PrintfTimestamped("========== Dir Tree Of [%s]\n", path);
    int32_t lines = (node != nullptr) ? cli_dump_tree_rec(node, 0, withDescriptions) : 0;
    Console_PrintfTimestamped("========== Totally %d Nodes\n", lines);
    return lines;
}
