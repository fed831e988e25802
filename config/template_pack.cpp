// Template pack sections: writer and reader.
#include "config/template_pack.h"

#include "config/cli_handlers.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/ini_file.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "config/pack_document.h"
#include "config/pack_image.h"
#include "config/profile_access.h"
#include "core/byte_order.h"
#include "core/checksum.h"
#include "core/file_io.h"
#include "core/line_sink.h"

#include <cstdlib>
#include <cstring>

const char TPL_TAG_TREE[] = "TREE";
const char TPL_TAG_XMSG[] = "XMSG";
const char TPL_TAG_CMSG[] = "CMSG";
const char TPL_TAG_KEYS[] = "KEYS";
const char TPL_TAG_INIS[] = "INIS";
const char TPL_TAG_END[] = "END";
const char TPL_TAG_UPDATE_LIST[] = "UPDATE_LIST";

ByteBuf g_tplBuf;
uint8_t g_tplChecksum[4];
uint8_t* g_tplUpdateList = nullptr;
int32_t g_tplUpdateListLen = 0;

enum {
    // Smallest node record: a name of one NUL, seven numbers (key, message, slot, type, count, size,
    // fields) and the child count.
    TPL_MIN_NODE_BYTES = 1 + 8 * 4,
    // Smallest key row: count, a name of one NUL, six numbers, a default text of one NUL, category.
    TPL_MIN_KEY_BYTES = 4 + 1 + 6 * 4 + 1 + 4,
    // Node-held values and key sizes stay below this.
    TPL_VALUE_LIMIT = 16 * 1024 * 1024
};

static const char kStoreSignature[] = "Gateway";

static_assert(TPL_VALUES_MAX == PACK_FILE_MAX, "a template declares no more values than the largest pack read");

// What the body being parsed may still declare as values; TPL_VALUES_MAX outside tpl_parse.
static int64_t s_valueBudget = TPL_VALUES_MAX;

// Takes bytes of declared values out of the budget; false when they do not fit.
static bool SpendValueBudget(int64_t bytes)
{
    if (bytes < 0 || bytes > s_valueBudget)
        return false;
    s_valueBudget -= bytes;
    return true;
}

static bool IsTextType(int32_t type)
{
    return type == KEYTYPE_STR || type == KEYTYPE_PASS;
}

static bool IsIntType(int32_t type)
{
    return type == KEYTYPE_INT || type == KEYTYPE_BOOL;
}

static_assert(TPL_LINE_EXTRA >= 1 + 11 + CLI_RESULT_MAX + 1,
              "an instance's line charge covers a blank, an index and its blank, a value and a line end");

// Whether the reader takes a node name: at most TPL_NAME_MAX bytes, none below 33 nor 127. The
// built-in tree's names are upper-case words with digits and "_", far shorter.
static bool NodeNameOk(const char* name)
{
    size_t n = 0;
    for (; name[n] != '\0'; n++) {
        unsigned char c = (unsigned char)name[n];
        if (n >= TPL_NAME_MAX || c < 33 || c == 127)
            return false;
    }
    return true;
}

// Whether a node's type, element size and count can be taken: INT and BOOL need 4-byte elements,
// STR and PASS at least one byte, and count x size stays below the value limit.
static bool NodeShapeOk(int32_t type, int32_t count, int32_t elemSize, int32_t fields)
{
    if (count < 1 || elemSize < 0 || fields > TPL_MAX_FIELDS)
        return false;
    if (IsIntType(type) && elemSize != 4)
        return false;
    if (IsTextType(type) && elemSize < 1)
        return false;
    int64_t bytes = (int64_t)count * (int64_t)(elemSize > 0 ? elemSize : 1);
    return bytes <= TPL_VALUE_LIMIT;
}

// What a node declares (see TPL_VALUES_PER_BYTE): its node-held values when the reader makes them (a
// handler node of INT, BOOL or STR), and for each instance the longest line an output writes for it.
// path is the length of the node's option path; the count is at most TPL_VALUE_LIMIT and the path
// at most TPL_MAX_DEPTH x (TPL_NAME_MAX + 1), so the product stays far inside 64 bits.
static int64_t NodeCharge(bool hasHandler, int32_t type, int32_t count, int32_t elemSize, int64_t path)
{
    bool held = hasHandler && (IsIntType(type) || type == KEYTYPE_STR);
    int64_t values = held ? (int64_t)count * elemSize : 0;
    return values + (int64_t)count * (path + TPL_LINE_EXTRA);
}

// The option path's length of a node below one whose path is parentPath: its name and a blank. The
// root's own name is in no path.
static int64_t ChildPath(const ConfigTreeNode* parent, int64_t parentPath, size_t nameLength)
{
    return parent ? parentPath + (int64_t)nameLength + 1 : 0;
}

// The length of a node's option path, walked up to the root.
static int64_t PathLength(ConfigTreeNode* node)
{
    int64_t length = 0;
    for (; node && node->parent; node = node->parent)
        length += (int64_t)strlen(cli_node_name(node)) + 1;
    return length;
}

static int32_t BytesLeft(void)
{
    return g_tplBuf.size - g_tplBuf.position;
}

static int32_t ReadI32(void)
{
    uint32_t v = 0;
    ByteBuf_GetU32(&g_tplBuf, &v);
    return (int32_t)v;
}

// Reads a NUL-terminated text into a new heap block; null (and ok cleared) when none can be read.
static char* ReadText(void)
{
    char* text = nullptr;
    ByteBuf_GetStringAlloc(&g_tplBuf, &text);
    if (!g_tplBuf.ok) {
        free(text);
        return nullptr;
    }
    if (!text)
        g_tplBuf.ok = 0;
    return text;
}

// Keeps a text in the pool of texts that the loaded template owns; on failure frees it and clears ok.
static char* KeepText(char* text)
{
    if (!text)
        return nullptr;
    if (PtrArray_Add(&g_tplStrings, text) != PTRARRAY_OK) {
        free(text);
        g_tplBuf.ok = 0;
        return nullptr;
    }
    return text;
}

// ============================================================================================
// Writing

int tpl_flush(const uint8_t* data, int32_t length)
{
    (void)data;
    (void)length;
    return 1;
}

// The flush point of the writer: after tags and records, and whenever enough bytes are buffered.
static bool FlushPoint(bool always)
{
    if (!g_tplBuf.ok)
        return false;
    if (always || ByteBuf_Length(&g_tplBuf) >= TPL_FLUSH_THRESHOLD)
        return tpl_flush(g_tplBuf.data, ByteBuf_Length(&g_tplBuf)) != 0;
    return true;
}

bool tpl_write_tag(const char* tag)
{
    ByteBuf_PutStringOrEmpty(&g_tplBuf, tag);
    return FlushPoint(true);
}

// The slot of a handler in the registry; -1 when it is not there.
static int32_t HandlerSlot(OptionHandler handler)
{
    return handler ? (int32_t)cli_handler_index(handler) : -1;
}

bool tpl_write_node(ConfigTreeNode* node, int32_t depth)
{
    if (!node)
        return false;
    if (node->isStatus)
        return true;
    if (depth > TPL_MAX_DEPTH || !NodeNameOk(cli_node_name(node)) ||
        !NodeShapeOk(node->valueType, node->count, node->elemSize, node->fieldsPerRow))
        return false;
    int32_t slot = -1;
    if (node->handler) {
        slot = HandlerSlot(node->handler);
        if (slot < 0)
            Console_Printf("****** Handler[%s] INDEX NOT FOUND\n", cli_node_name(node));
    }
    ByteBuf_PutStringOrEmpty(&g_tplBuf, cli_node_name(node));
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->keyIndex);
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->msgId);
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)slot);
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->valueType);
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->count);
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->elemSize);
    switch (node->valueType) {
    case KEYTYPE_INT:
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->defaultInt);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->hasRange);
        if (node->hasRange) {
            ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->min);
            ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->max);
        }
        break;
    case KEYTYPE_STR:
    case KEYTYPE_PASS:
        ByteBuf_PutU32(&g_tplBuf, node->defaultText ? 1 : 0);
        if (node->defaultText)
            ByteBuf_PutStringOrEmpty(&g_tplBuf, node->defaultText);
        break;
    case KEYTYPE_BOOL:
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->defaultInt);
        break;
    case KEYTYPE_RAW:
        Console_Printf("***** TYPE RAW\n");
        break;
    case KEYTYPE_NONE:
        break;
    default:
        Console_Printf("***** TYPE UNKOWN(%d)\n", node->valueType);
        break;
    }
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)node->fieldsPerRow);
    uint32_t written = 0;
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++) {
        ConfigTreeNode* child = (ConfigTreeNode*)PtrArray_Get(&node->children, i);
        if (child && !child->isStatus)
            written++;
    }
    ByteBuf_PutU32(&g_tplBuf, written);
    if (!FlushPoint(true))
        return false;
    for (int i = 0; i < n; i++) {
        ConfigTreeNode* child = (ConfigTreeNode*)PtrArray_Get(&node->children, i);
        if (child && !child->isStatus && !tpl_write_node(child, depth + 1))
            return false;
    }
    return g_tplBuf.ok != 0;
}

// The id a node gets when the written tree is read back: its pre-order number among the written
// nodes. Status nodes (and what lies below them) are not written; for a tree without them this is the
// number that cli_number_nodes gives.
static bool WrittenId(ConfigTreeNode* cur, ConfigTreeNode* target, uint32_t* counter)
{
    if (!cur || cur->isStatus)
        return false;
    if (cur == target)
        return true;
    (*counter)++;
    int n = PtrArray_Count(&cur->children);
    for (int i = 0; i < n; i++) {
        if (WrittenId((ConfigTreeNode*)PtrArray_Get(&cur->children, i), target, counter))
            return true;
    }
    return false;
}

static bool IsWrittenNode(ConfigTreeNode* node)
{
    for (ConfigTreeNode* p = node; p; p = p->parent) {
        if (p->isStatus)
            return false;
    }
    return true;
}

bool tpl_write_groups(ConfigTreeNode* node)
{
    if (!node || node->isStatus)
        return g_tplBuf.ok != 0;
    if (node->groupMaster == node) {
        int n = PtrArray_Count(&node->groupMembers);
        uint32_t written = 0;
        for (int i = 0; i < n; i++) {
            ConfigTreeNode* m = (ConfigTreeNode*)PtrArray_Get(&node->groupMembers, i);
            if (m && IsWrittenNode(m))
                written++;
        }
        ByteBuf_PutU32(&g_tplBuf, written);
        for (int i = 0; i < n; i++) {
            ConfigTreeNode* m = (ConfigTreeNode*)PtrArray_Get(&node->groupMembers, i);
            if (!m || !IsWrittenNode(m))
                continue;
            uint32_t id = 0;
            WrittenId(g_cliRoot, m, &id);
            ByteBuf_PutU32(&g_tplBuf, id);
        }
        if (!FlushPoint(false))
            return false;
    }
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++) {
        if (!tpl_write_groups((ConfigTreeNode*)PtrArray_Get(&node->children, i)))
            return false;
    }
    return g_tplBuf.ok != 0;
}

bool tpl_write_tree(void)
{
    if (!g_cliRoot)
        return false;
    cli_number_nodes();
    if (!tpl_write_tag(TPL_TAG_TREE) || !tpl_write_node(g_cliRoot, 0) || !tpl_write_groups(g_cliRoot))
        return false;
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)TPL_END_MARK);
    return FlushPoint(true);
}

bool tpl_write_xmsg(void)
{
    if (!tpl_write_tag(TPL_TAG_XMSG))
        return false;
    // One language record: the English column of the table in use.
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)g_messageCount);
    ByteBuf_PutU32(&g_tplBuf, 1);
    ByteBuf_PutU32(&g_tplBuf, LANG_ENGLISH);
    for (int i = 0; i < g_messageCount; i++) {
        ByteBuf_PutStringOrEmpty(&g_tplBuf, Msg_Get(i, LANG_ENGLISH));
        if (!FlushPoint(false))
            return false;
    }
    return FlushPoint(true);
}

bool tpl_write_cmsg(void)
{
    if (!tpl_write_tag(TPL_TAG_CMSG))
        return false;
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)g_cliMsgCount);
    ByteBuf_PutU32(&g_tplBuf, 1);
    ByteBuf_PutU32(&g_tplBuf, 0);
    for (int i = 0; i < g_cliMsgCount; i++) {
        ByteBuf_PutStringOrEmpty(&g_tplBuf, g_cliMsgTable ? g_cliMsgTable[i] : "");
        if (!FlushPoint(false))
            return false;
    }
    return FlushPoint(true);
}

bool tpl_write_keys(void)
{
    if (!tpl_write_tag(TPL_TAG_KEYS))
        return false;
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)g_keyCount);
    for (int i = 0; i < g_keyCount; i++) {
        const KeyInfoRow* k = &g_keyTable[i];
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->count);
        ByteBuf_PutStringOrEmpty(&g_tplBuf, k->name);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->id);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->page);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->type);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->elemSize);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->labelMsg);
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->width);
        if (IsIntType(k->type))
            ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->defaultInt);
        if (k->type == KEYTYPE_INT) {
            ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->hasRange);
            if (k->hasRange) {
                ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->minValue);
                ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->maxValue);
                ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->unitMsg);
            }
        } else if (k->type != KEYTYPE_BOOL) {
            ByteBuf_PutStringOrEmpty(&g_tplBuf, k->defaultText);
        }
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)k->category);
        if (!FlushPoint(true))
            return false;
    }
    return FlushPoint(true);
}

// The stored text of one instance (NUL at the element size) and whether it differs from the default.
static bool TextDiffers(int32_t key, int32_t index, char* text)
{
    Profile_GetString(g_cliStore, key, index, text);
    const KeyInfoRow* k = &g_keyTable[key];
    const char* def = k->defaultText ? k->defaultText : "";
    return strncmp(text, def, (size_t)k->elemSize) != 0;
}

static bool InstanceDiffers(int32_t key, int32_t index, char* text)
{
    const KeyInfoRow* k = &g_keyTable[key];
    switch (k->type) {
    case KEYTYPE_INT:
        return Profile_GetInt(g_cliStore, key, index) != k->defaultInt;
    case KEYTYPE_BOOL:
        return (Profile_GetBool(g_cliStore, key, index) != 0) != (k->defaultInt != 0);
    case KEYTYPE_STR:
    case KEYTYPE_PASS:
        return TextDiffers(key, index, text);
    default:
        return false;
    }
}

// A buffer for one text element of a key, with its NUL.
static char* TextBuffer(int32_t key)
{
    return (char*)calloc((size_t)g_keyTable[key].elemSize + 1, 1);
}

int32_t tpl_count_changed(int32_t key)
{
    if (!g_cliStore || key < 0 || key >= g_keyCount)
        return 0;
    const KeyInfoRow* k = &g_keyTable[key];
    if (!IsIntType(k->type) && !IsTextType(k->type))
        return 0;
    char* text = IsTextType(k->type) ? TextBuffer(key) : nullptr;
    if (IsTextType(k->type) && !text)
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < k->count; i++) {
        if (InstanceDiffers(key, i, text))
            n++;
    }
    free(text);
    return n;
}

static void WriteValue(int32_t key, int32_t index, char* text)
{
    const KeyInfoRow* k = &g_keyTable[key];
    if (k->type == KEYTYPE_INT) {
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)Profile_GetInt(g_cliStore, key, index));
    } else if (k->type == KEYTYPE_BOOL) {
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)Profile_GetBool(g_cliStore, key, index));
    } else {
        Profile_GetString(g_cliStore, key, index, text);
        ByteBuf_PutStringOrEmpty(&g_tplBuf, text);
    }
}

bool tpl_write_key_values(int32_t key, int32_t n)
{
    if (!g_cliStore || key < 0 || key >= g_keyCount || n < 1)
        return false;
    const KeyInfoRow* k = &g_keyTable[key];
    char* text = IsTextType(k->type) ? TextBuffer(key) : nullptr;
    if (IsTextType(k->type) && !text)
        return false;
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)key);
    if (k->count > 1) {
        ByteBuf_PutU32(&g_tplBuf, (uint32_t)n);
        for (int32_t i = 0; i < k->count; i++) {
            if (!InstanceDiffers(key, i, text))
                continue;
            ByteBuf_PutU32(&g_tplBuf, (uint32_t)i);
            WriteValue(key, i, text);
        }
    } else {
        WriteValue(key, 0, text);
    }
    free(text);
    return FlushPoint(true);
}

bool tpl_write_inis(void)
{
    if (!g_cliStore || !tpl_write_tag(TPL_TAG_INIS))
        return false;
    for (int32_t key = 0; key < g_keyCount; key++) {
        int32_t n = tpl_count_changed(key);
        if (n > 0 && !tpl_write_key_values(key, n))
            return false;
    }
    ByteBuf_PutU32(&g_tplBuf, (uint32_t)TPL_END_MARK);
    return FlushPoint(true);
}

bool tpl_build(void)
{
    ByteBuf_InitWriter(&g_tplBuf, TPL_GROW_STEP);
    memset(g_tplChecksum, 0, sizeof g_tplChecksum);
    bool ok = g_cliRoot && g_cliStore && g_keyTable && g_keyCount > 0;
    if (ok) {
        PackHeader h = {{'Q', 'Z', 'P', 'T'}, 0, PACK_VERSION, 0, (uint16_t)g_keyCount, PACK_HEADER_SIZE};
        uint8_t header[PACK_HEADER_SIZE];
        PackHeader_Write(&h, header);
        ByteBuf_PutBytes(&g_tplBuf, header, PACK_HEADER_SIZE);
        ok = g_tplBuf.ok && tpl_write_tree() && tpl_write_xmsg() && tpl_write_cmsg() && tpl_write_keys() &&
             tpl_write_inis() && tpl_write_tag(TPL_TAG_END);
    }
    if (!ok)
        ByteBuf_Free(&g_tplBuf);
    return ok;
}

int32_t tpl_finish(void)
{
    int32_t total = ByteBuf_Length(&g_tplBuf);
    if (!g_tplBuf.data || total < PACK_HEADER_SIZE)
        return 0;
    uint8_t* p = g_tplBuf.data;
    Le_PutU32(p + PACK_OFF_SIZE, (uint32_t)total);
    // The fold starts from zero on every build, so that each pack checks on its own.
    memset(g_tplChecksum, 0, sizeof g_tplChecksum);
    memset(p + PACK_OFF_CHECKSUM, 0, 4);
    Xor_Fold(g_tplChecksum, 4, p, total);
    memcpy(p + PACK_OFF_CHECKSUM, g_tplChecksum, 4);
    uint8_t key[4];
    memcpy(key, p + PACK_OFF_SIZE, 4);
    if (total > PACK_HEADER_SIZE)
        Xor_Autokey(p + PACK_HEADER_SIZE, total - PACK_HEADER_SIZE, key, 4, false);
    return total;
}

// What the written tree declares, as the reader counts it: every node that is written (no status
// node, nothing below one), its handler as the reader will see it (none for a handler without slot).
static int64_t TreeCharge(ConfigTreeNode* node, int64_t path)
{
    if (!node || node->isStatus)
        return 0;
    int64_t charge = NodeCharge(HandlerSlot(node->handler) >= 0, node->valueType, node->count, node->elemSize, path);
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++) {
        ConfigTreeNode* child = (ConfigTreeNode*)PtrArray_Get(&node->children, i);
        if (child)
            charge += TreeCharge(child, ChildPath(node, path, strlen(cli_node_name(child))));
    }
    return charge;
}

static bool FinishAndWrite(const char* path)
{
    // A pack that declares more than its body allows would be refused when it is read back.
    int64_t body = ByteBuf_Length(&g_tplBuf) - PACK_HEADER_SIZE;
    if (!g_cliRoot || TreeCharge(g_cliRoot, 0) + g_keyValueAreaSize > tpl_value_budget((int32_t)body)) {
        ByteBuf_Free(&g_tplBuf);
        return false;
    }
    int32_t total = tpl_finish();
    bool ok = total > 0 && File_Write(path, g_tplBuf.data, total);
    ByteBuf_Free(&g_tplBuf);
    return ok;
}

bool tpl_save(const char* path)
{
    if (!path || !tpl_build())
        return false;
    return FinishAndWrite(path);
}

bool tpl_save_with_update_list(const char* path, const uint8_t* flags, int32_t length)
{
    if (!path || length < 0 || (length > 0 && !flags) || !tpl_build())
        return false;
    tpl_write_tag(TPL_TAG_UPDATE_LIST);
    if (length > 0)
        ByteBuf_PutBytes(&g_tplBuf, flags, length);
    if (!g_tplBuf.ok) {
        ByteBuf_Free(&g_tplBuf);
        return false;
    }
    return FinishAndWrite(path);
}

// ============================================================================================
// Reading

bool tpl_expect_tag(const char* tag)
{
    char text[TPL_TAG_MAX + 1];
    ByteBuf_GetString(&g_tplBuf, text, TPL_TAG_MAX);
    // A tag cut off at the end of the data (no NUL) does not count.
    if (g_tplBuf.position > g_tplBuf.size)
        g_tplBuf.ok = 0;
    return g_tplBuf.ok && text[0] != '\0' && tag && strcmp(text, tag) == 0;
}

ConfigTreeNode* cli_find_node_by_id_rec(ConfigTreeNode* node, uint32_t id)
{
    if (!node)
        return nullptr;
    if (node->id == id)
        return node;
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++) {
        ConfigTreeNode* found = cli_find_node_by_id_rec((ConfigTreeNode*)PtrArray_Get(&node->children, i), id);
        if (found)
            return found;
    }
    return nullptr;
}

ConfigTreeNode* cli_find_node_by_id(uint32_t id)
{
    return cli_find_node_by_id_rec(g_cliRoot, id);
}

// Node-held values as the constructors make them: every instance at the node's default.
static bool MakeNodeValues(ConfigTreeNode* node)
{
    size_t bytes = (size_t)node->count * (size_t)node->elemSize;
    uint8_t* values = (uint8_t*)calloc(bytes ? bytes : 1, 1);
    if (!values)
        return false;
    for (int32_t i = 0; i < node->count; i++) {
        uint8_t* v = values + (size_t)i * (size_t)node->elemSize;
        if (node->valueType == KEYTYPE_STR) {
            if (node->defaultText)
                strncpy((char*)v, node->defaultText, (size_t)node->elemSize - 1);
        } else {
            memcpy(v, &node->defaultInt, 4);
        }
    }
    node->values = values;
    return true;
}

// Makes room for a node's children at once: the reader knows how many follow, and a children array
// grown one slot at a time would copy itself once per child. Without the room the array grows as usual.
static void ReserveChildren(ConfigTreeNode* node, int32_t children)
{
    if (children > 1 && PtrArray_Count(&node->children) == 0 &&
        PtrArray_InitReserve(&node->children, node->children.maxCapacity, node->children.growStep, children,
                             false) == PTRARRAY_OK)
        PtrArray_Clear(&node->children, false);
}

// tpl_read_node for a parent whose option path is parentPath bytes long.
static ConfigTreeNode* ReadNode(ConfigTreeNode* parent, int32_t depth, int64_t parentPath)
{
    if (depth > TPL_MAX_DEPTH) {
        g_tplBuf.ok = 0;
        return nullptr;
    }
    char* name = KeepText(ReadText());
    if (!name)
        return nullptr;
    // A name is checked before it goes into the pool.
    if (!NodeNameOk(name)) {
        g_tplBuf.ok = 0;
        return nullptr;
    }
    ConfigTreeNode* node = cli_new_node(parent, name);
    if (!node) {
        g_tplBuf.ok = 0;
        return nullptr;
    }
    int64_t path = ChildPath(parent, parentPath, strlen(name));
    node->keyIndex = ReadI32();
    node->msgId = ReadI32();
    int32_t slot = ReadI32();
    if (slot >= g_cliHandlerCount)
        node->handler = cli_opt_generic;
    else if (slot >= 0)
        node->handler = g_cliHandlers[slot];
    node->valueType = ReadI32();
    node->count = ReadI32();
    node->elemSize = ReadI32();
    if (g_tplBuf.ok) {
        switch (node->valueType) {
        case KEYTYPE_INT:
            node->defaultInt = ReadI32();
            node->hasRange = ReadI32();
            if (node->hasRange) {
                node->min = ReadI32();
                node->max = ReadI32();
            }
            break;
        case KEYTYPE_STR:
        case KEYTYPE_PASS:
            if (ReadI32() == 1)
                node->defaultText = KeepText(ReadText());
            break;
        case KEYTYPE_BOOL:
            node->defaultInt = ReadI32() ? 1 : 0;
            break;
        default:
            break;
        }
        int32_t fields = ReadI32();
        node->fieldsPerRow = fields < 1 ? 1 : fields;
        int32_t children = ReadI32();
        if (!NodeShapeOk(node->valueType, node->count, node->elemSize, fields))
            g_tplBuf.ok = 0;
        // Every child record takes at least TPL_MIN_NODE_BYTES of what is left.
        if (children < 0 || children > BytesLeft() / TPL_MIN_NODE_BYTES)
            g_tplBuf.ok = 0;
        // Every instance is charged, whether the node holds values, leaves them to a handler or to a
        // key, or is a directory; the values are made only when the charge fits.
        bool heldValues = node->handler && (IsIntType(node->valueType) || node->valueType == KEYTYPE_STR);
        if (g_tplBuf.ok &&
            (!SpendValueBudget(NodeCharge(node->handler != nullptr, node->valueType, node->count, node->elemSize, path)) ||
             (heldValues && !MakeNodeValues(node))))
            g_tplBuf.ok = 0;
        if (g_tplBuf.ok)
            ReserveChildren(node, children);
        for (int32_t i = 0; i < children && g_tplBuf.ok; i++) {
            if (!ReadNode(node, depth + 1, path))
                g_tplBuf.ok = 0;
        }
    }
    if (!g_tplBuf.ok) {
        cli_free_node(node); // also takes it out of the parent's children
        return nullptr;
    }
    return node;
}

ConfigTreeNode* tpl_read_node(ConfigTreeNode* parent, int32_t depth)
{
    return ReadNode(parent, depth, PathLength(parent));
}

// Fills nodes[id] for every node of the subtree; ids come from cli_number_nodes, so each is below the
// node count and used once.
static void IndexNodes(ConfigTreeNode* node, ConfigTreeNode** nodes, uint32_t count)
{
    if (!node)
        return;
    if (node->id < count && !nodes[node->id])
        nodes[node->id] = node;
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++)
        IndexNodes((ConfigTreeNode*)PtrArray_Get(&node->children, i), nodes, count);
}

// The node with an id through the index; null for an id that names none.
static ConfigTreeNode* IndexedNode(ConfigTreeNode** nodes, uint32_t count, int32_t id)
{
    return (uint32_t)id < count ? nodes[(uint32_t)id] : nullptr;
}

// Reads the group links against an index from node id to node, made once, so that each id is found
// at once however large the tree.
static bool ReadGroups(ConfigTreeNode** nodes, uint32_t count)
{
    for (;;) {
        int32_t n = ReadI32();
        if (!g_tplBuf.ok)
            return false;
        if (n < 0)
            return true;
        if (n > BytesLeft() / 4)
            return false;
        ConfigTreeNode* master = IndexedNode(nodes, count, ReadI32());
        if (!g_tplBuf.ok || !master)
            return false;
        if (master->groupMaster != master)
            cli_group_begin(master);
        for (int32_t i = 1; i < n; i++) {
            ConfigTreeNode* member = IndexedNode(nodes, count, ReadI32());
            if (!g_tplBuf.ok || !member)
                return false;
            if (member == master)
                continue;
            member->groupMaster = master;
            if (PtrArray_Add(&master->groupMembers, member) != PTRARRAY_OK)
                return false;
        }
    }
}

bool tpl_read_groups(void)
{
    // The tree is numbered: the ids run from 0 to one below the counter.
    uint32_t count = g_cliRoot ? g_cliNodeCounter : 0;
    ConfigTreeNode** nodes = (ConfigTreeNode**)calloc(count ? count : 1, sizeof(ConfigTreeNode*));
    if (!nodes)
        return false;
    IndexNodes(g_cliRoot, nodes, count);
    bool ok = ReadGroups(nodes, count);
    free(nodes);
    return ok;
}

bool tpl_read_tree(void)
{
    g_cliRoot = tpl_read_node(nullptr, 0);
    bool ok = false;
    if (g_cliRoot) {
        cli_number_nodes();
        ok = tpl_read_groups();
    } else {
        g_cliRoot = cli_new_dir(nullptr, "/", nullptr, CLI_MSG_ROOT_DIRECTORY, -1);
    }
    g_cliCurrentDir = g_cliRoot;
    return ok;
}

// The row count of a message section: at least one, and no more than one text of one byte per row
// can fill in what is left.
static int32_t ReadRowCount(void)
{
    int32_t rows = ReadI32();
    if (!g_tplBuf.ok || rows < 1 || rows > BytesLeft())
        return -1;
    return rows;
}

bool tpl_read_xmsg(void)
{
    int32_t rows = ReadRowCount();
    int32_t records = ReadI32();
    if (rows < 1 || !g_tplBuf.ok || records < 1 || records > MSG_LANGUAGE_COUNT)
        return false;
    MessageRow* table = (MessageRow*)malloc((size_t)rows * sizeof(MessageRow));
    if (!table)
        return false;
    for (int32_t r = 0; r < rows; r++) {
        for (int c = 0; c < MSG_LANGUAGE_COUNT; c++)
            table[r].text[c] = g_tplEmptyText;
    }
    g_tplMsgTable = table;
    g_tplMsgCount = rows;
    bool seen[MSG_LANGUAGE_COUNT] = {false, false, false};
    for (int32_t i = 0; i < records; i++) {
        int32_t column = ReadI32();
        if (!g_tplBuf.ok || column < 0 || column >= MSG_LANGUAGE_COUNT || seen[column])
            return false;
        seen[column] = true;
        for (int32_t r = 0; r < rows; r++) {
            char* text = ReadText();
            if (!text)
                return false;
            table[r].text[column] = text;
        }
    }
    return true;
}

bool tpl_read_cmsg(void)
{
    int32_t rows = ReadRowCount();
    int32_t records = ReadI32();
    int32_t column = ReadI32();
    if (rows < 1 || !g_tplBuf.ok || records != 1 || column != 0)
        return false;
    char** table = (char**)malloc((size_t)rows * sizeof(char*));
    if (!table)
        return false;
    for (int32_t r = 0; r < rows; r++)
        table[r] = g_tplEmptyText;
    g_tplCliMsgTable = table;
    g_tplCliMsgCount = rows;
    for (int32_t r = 0; r < rows; r++) {
        char* text = ReadText();
        if (!text)
            return false;
        table[r] = text;
    }
    return true;
}

bool tpl_read_keys(void)
{
    int32_t count = ReadI32();
    if (!g_tplBuf.ok || count < 1 || count > BytesLeft() / TPL_MIN_KEY_BYTES)
        return false;
    KeyInfoRow* rows = (KeyInfoRow*)calloc((size_t)count, sizeof(KeyInfoRow));
    if (!rows)
        return false;
    g_tplKeyTable = rows;
    g_tplKeyCount = count;
    for (int32_t i = 0; i < count && g_tplBuf.ok; i++) {
        KeyInfoRow* k = &rows[i];
        k->count = ReadI32();
        k->name = KeepText(ReadText());
        k->id = ReadI32();
        k->page = ReadI32();
        k->type = ReadI32();
        k->elemSize = ReadI32();
        k->labelMsg = ReadI32();
        k->width = ReadI32();
        if (IsIntType(k->type)) {
            k->defaultInt = ReadI32();
            k->defaultText = g_tplEmptyText;
        }
        if (k->type == KEYTYPE_INT) {
            k->hasRange = ReadI32();
            if (k->hasRange) {
                k->minValue = ReadI32();
                k->maxValue = ReadI32();
                k->unitMsg = ReadI32();
            }
        } else if (k->type != KEYTYPE_BOOL) {
            k->defaultText = KeepText(ReadText());
        }
        k->category = ReadI32();
    }
    return g_tplBuf.ok != 0;
}

uint8_t* tpl_make_default_image(int32_t* imageSize, const KeyInfoRow* rows, int32_t count)
{
    if (imageSize)
        *imageSize = 0;
    if (!imageSize || !rows || count < 1)
        return nullptr;
    for (int32_t i = 0; i < count; i++) {
        if (rows[i].count < 1 || rows[i].elemSize < 0)
            return nullptr;
    }
    int64_t size = 0;
    uint8_t* image = IniFile_MakeImage(kStoreSignature, rows, count, 0x7fffffff, &size);
    if (image)
        *imageSize = (int32_t)size;
    return image;
}

// The store's key records must be those of the current key table.
static bool StoreMatchesKeyTable(IniFile* ini)
{
    if (IniFile_KeyCount(ini) != g_keyCount)
        return false;
    for (int32_t i = 0; i < g_keyCount; i++) {
        const KeyInfoRow* k = &g_keyTable[i];
        if (k->id != i || IniFile_ElemCount(ini, i) != k->count || IniFile_ElemSize(ini, i) != k->elemSize ||
            IniFile_KeyType(ini, i) != k->type)
            return false;
    }
    return true;
}

static void ResetToDefaults(IniFile* ini)
{
    for (int32_t key = 0; key < g_keyCount; key++) {
        const KeyInfoRow* k = &g_keyTable[key];
        for (int32_t i = 0; i < k->count; i++) {
            if (k->type == KEYTYPE_INT)
                Profile_SetInt(ini, key, i, k->defaultInt);
            else if (k->type == KEYTYPE_BOOL)
                Profile_SetBool(ini, key, i, k->defaultInt);
            else
                Profile_SetString(ini, key, i, k->defaultText ? k->defaultText : "");
        }
    }
}

// Reads one value of a key and stores it into the instance.
static bool ReadInisValue(IniFile* ini, int32_t key, int32_t index, char* text)
{
    const KeyInfoRow* k = &g_keyTable[key];
    if (IsIntType(k->type)) {
        int32_t v = ReadI32();
        if (!g_tplBuf.ok)
            return false;
        if (k->type == KEYTYPE_INT)
            Profile_SetInt(ini, key, index, v);
        else
            Profile_SetBool(ini, key, index, v);
        return true;
    }
    ByteBuf_GetString(&g_tplBuf, text, k->elemSize);
    if (!g_tplBuf.ok)
        return false;
    Profile_SetString(ini, key, index, text);
    return true;
}

static bool ReadInisRecords(IniFile* ini)
{
    int32_t largest = 0;
    for (int32_t i = 0; i < g_keyCount; i++) {
        if (g_keyTable[i].elemSize > largest)
            largest = g_keyTable[i].elemSize;
    }
    char* text = (char*)malloc((size_t)largest + 1);
    if (!text)
        return false;
    bool ok = false;
    for (;;) {
        int32_t key = ReadI32();
        if (!g_tplBuf.ok)
            break;
        if (key < 0) {
            ok = true;
            break;
        }
        if (key >= g_keyCount)
            break;
        const KeyInfoRow* k = &g_keyTable[key];
        if (k->count > 1) {
            int32_t n = ReadI32();
            if (!g_tplBuf.ok || n < 0 || n > k->count)
                break;
            bool each = true;
            for (int32_t j = 0; j < n && each; j++) {
                int32_t index = ReadI32();
                each = g_tplBuf.ok && KeyTable_IsValidIndex(key, index) && ReadInisValue(ini, key, index, text);
            }
            if (!each)
                break;
        } else if (!ReadInisValue(ini, key, 0, text)) {
            break;
        }
    }
    free(text);
    return ok;
}

uint8_t* tpl_read_inis(int32_t* imageSize)
{
    if (imageSize)
        *imageSize = 0;
    if (!imageSize)
        return nullptr;
    int32_t size = 0;
    uint8_t* image = tpl_make_default_image(&size, g_tplKeyTable, g_tplKeyCount);
    if (!image)
        return nullptr;
    IniFile ini;
    IniFile_Reset(&ini);
    bool ok = IniFile_OpenMemory(&ini, image, size) && StoreMatchesKeyTable(&ini);
    if (ok) {
        ResetToDefaults(&ini);
        ok = ReadInisRecords(&ini);
    }
    IniFile_Close(&ini);
    if (!ok) {
        free(image);
        return nullptr;
    }
    *imageSize = size;
    return image;
}

int64_t tpl_value_budget(int32_t length)
{
    int64_t budget = (int64_t)(length > 0 ? length : 0) * TPL_VALUES_PER_BYTE;
    if (budget < TPL_VALUES_FLOOR)
        budget = TPL_VALUES_FLOOR;
    return budget < TPL_VALUES_MAX ? budget : (int64_t)TPL_VALUES_MAX;
}

// Every key leaf must name a key of the loaded table.
static bool KeyLeavesValid(ConfigTreeNode* node)
{
    if (!node)
        return true;
    if (node->keyIndex >= g_keyCount && node->keyIndex < CLI_KEY_LEAF_LIMIT)
        return false;
    int n = PtrArray_Count(&node->children);
    for (int i = 0; i < n; i++) {
        if (!KeyLeavesValid((ConfigTreeNode*)PtrArray_Get(&node->children, i)))
            return false;
    }
    return true;
}

void tpl_reset_to_builtin(void)
{
    cli_free_tables();
    KeyTable_UseBuiltin();
    Msg_UseBuiltin();
    cli_msg_reset();
}

static void FreeUpdateList(void)
{
    free(g_tplUpdateList);
    g_tplUpdateList = nullptr;
    g_tplUpdateListLen = 0;
}

// Copies the bytes from the reader's position to the end as the update list.
static void TakeUpdateList(void)
{
    int32_t left = BytesLeft();
    if (left < 1)
        return;
    g_tplUpdateList = (uint8_t*)malloc((size_t)left);
    if (!g_tplUpdateList)
        return;
    memcpy(g_tplUpdateList, g_tplBuf.data + g_tplBuf.position, (size_t)left);
    g_tplUpdateListLen = left;
}

bool tpl_parse(const uint8_t* bytes, int32_t length, uint8_t** image, int32_t* imageSize)
{
    if (image)
        *image = nullptr;
    if (imageSize)
        *imageSize = 0;
    FreeUpdateList();
    tpl_reset_to_builtin();
    if (!bytes || length < 1 || !image || !imageSize)
        return false;
    ByteBuf_Init(&g_tplBuf, bytes, length, 0);
    // The values the body declares (the tree's node-held values, then the store of its key table)
    // must fit what a body of this size can describe; beyond that the template is damaged.
    s_valueBudget = tpl_value_budget(length);
    uint8_t* store = nullptr;
    int32_t storeSize = 0;
    bool ok = tpl_expect_tag(TPL_TAG_TREE) && tpl_read_tree();
    ok = ok && tpl_expect_tag(TPL_TAG_XMSG) && tpl_read_xmsg();
    if (ok)
        Msg_SetTable(g_tplMsgTable, g_tplMsgCount);
    ok = ok && tpl_expect_tag(TPL_TAG_CMSG) && tpl_read_cmsg();
    if (ok)
        cli_msg_install(g_tplCliMsgTable, g_tplCliMsgCount);
    ok = ok && tpl_expect_tag(TPL_TAG_KEYS) && tpl_read_keys();
    // A table that does not validate is refused, and so is a tree that names keys it does not hold.
    ok = ok && KeyTable_Set(g_tplKeyTable, g_tplKeyCount) && KeyLeavesValid(g_cliRoot);
    ok = ok && SpendValueBudget(g_keyValueAreaSize);
    s_valueBudget = TPL_VALUES_MAX;
    ok = ok && tpl_expect_tag(TPL_TAG_INIS) && (store = tpl_read_inis(&storeSize)) != nullptr;
    ok = ok && tpl_expect_tag(TPL_TAG_END);
    if (ok && BytesLeft() > 0 && tpl_expect_tag(TPL_TAG_UPDATE_LIST))
        TakeUpdateList();
    ByteBuf_Init(&g_tplBuf, nullptr, 0, 0);
    if (!ok) {
        free(store);
        FreeUpdateList();
        tpl_reset_to_builtin();
        return false;
    }
    *image = store;
    *imageSize = storeSize;
    return true;
}
