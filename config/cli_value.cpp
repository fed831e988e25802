// CLI value layer: node and key values as text, shared buffers, CLI start and end, argument helpers.
#include "config/cli_value.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/cli_msg.h"
#include "config/ini_file.h"
#include "config/key_table.h"
#include "config/messages.h"
#include "config/profile_access.h"
#include "core/line_sink.h"
#include "core/sys_util.h"
#include "core/text.h"
#include "net/net_system.h"

char g_cliResult[CLI_RESULT_MAX + 1];
char g_cliLine[CLI_RESULT_MAX + 1];
char g_cliPrintBuf[CLI_PRINT_MAX + 1];
IniFile* g_cliStore = nullptr;
int32_t g_cliRestoreConfirm = 0;
int32_t g_cliKeyboardIdleTimeout = 0;
uint32_t g_cliNetHandle = 0;
int32_t g_cliInteractive = 0;

char** g_cliArgv = nullptr;
int32_t g_cliArgc = 0;
int32_t g_cliArgIndex = 0;
int32_t g_cliArgsLeft = 0;
int32_t g_cliIndexArg = 0;
int32_t g_cliFirstValueArg = 0;
char* g_cliValueArg = nullptr;

TplTables g_tplTables = {0, {0, 0, -1, 10, nullptr}, nullptr, 0, nullptr, 0, nullptr, 0};
// These references alias the fields of g_tplTables, so code that fills g_tplStrings or
// g_tplKeyTable writes into the same record that cli_strings_init, cli_free_tables and
// cli_strings_free zero and free.
PtrArray& g_tplStrings = g_tplTables.strings;
MessageRow*& g_tplMsgTable = g_tplTables.msgTable;
int32_t& g_tplMsgCount = g_tplTables.msgCount;
char**& g_tplCliMsgTable = g_tplTables.cliMsgTable;
int32_t& g_tplCliMsgCount = g_tplTables.cliMsgCount;
KeyInfoRow*& g_tplKeyTable = g_tplTables.keyTable;
int32_t& g_tplKeyCount = g_tplTables.keyCount;
char g_tplEmptyText[1] = {'\0'};

enum {
    CLI_START_IDLE_TIMEOUT = 1800, // KEYBOARD_IDLE_TIMEOUT after cli_init, in seconds
    TPL_STRINGS_GROW = 10,         // grow step of g_tplStrings
    NAME_POOL_GROW = 50            // grow step of g_cliNamePool
};

// The count shown is the number of children of the directory, not its own instance count.
static const char kDirText[] = "Type[DIR] Child(%d)";
static const char kStatusText[] = "<STATUS>";

// ---------------------------------------------------------------------------------------------------
// Buffers

// Copies text into a buffer of size bytes, cut to fit; the text may lie inside the buffer.
static char* buffer_set(char* buffer, size_t size, const char* text)
{
    // A null text empties the buffer rather than leaving the old contents, so callers can pass an
    // optional text directly.
    if (text == nullptr) {
        buffer[0] = '\0';
        return buffer;
    }
    // The length is bounded by size - 1, so at most that many bytes are copied before the NUL. For
    // example, a 300-character text into the 201-byte result buffer keeps 200. memmove covers a
    // text that starts inside the buffer, such as cli_result_set(g_cliResult + 5).
    size_t n = strnlen(text, size - 1);
    memmove(buffer, text, n);
    buffer[n] = '\0';
    return buffer;
}

// Formats into a buffer of size bytes, cut to fit; arguments may point into the buffer.
QM_PRINTF_FORMAT(3, 0) static char* buffer_vprintf(char* buffer, size_t size, const char* format, va_list args)
{
    // The output goes to a separate 1024-byte buffer first, so an argument that points into the
    // target buffer is read before the target is overwritten. vsnprintf cuts anything past 1023
    // characters, and buffer_set then cuts again to the target size.
    char temp[CLI_PRINT_MAX + 1];
    if (format == nullptr) {
        buffer[0] = '\0';
        return buffer;
    }
    vsnprintf(temp, sizeof temp, format, args);
    return buffer_set(buffer, size, temp);
}

void cli_strlcat(char* buffer, const char* text, int32_t size)
{
    if (buffer == nullptr || text == nullptr || size < 1)
        return;
    // The length is bounded by size, so a buffer with no NUL inside size bytes counts as full and
    // is not appended to.
    size_t used = strnlen(buffer, static_cast<size_t>(size));
    // The buffer is full when the used characters plus the NUL fill it. With size 10 and 9 used,
    // nothing is appended. With 4 used, room is 5.
    if (used + 1 >= static_cast<size_t>(size))
        return;
    size_t room = static_cast<size_t>(size) - 1 - used;
    size_t n = strnlen(text, room);
    memmove(buffer + used, text, n);
    buffer[used + n] = '\0';
}

// Appends at most CLI_RESULT_MAX characters of text, cut to fit; the text may lie inside the buffer.
static void buffer_append(char* buffer, int32_t size, const char* text)
{
    // The text is copied out first and cut to 200 characters, so an append whose source lies in
    // the destination still sees the original text.
    char temp[CLI_RESULT_MAX + 1];
    buffer_set(temp, sizeof temp, text);
    cli_strlcat(buffer, temp, size);
}

char* cli_result_set(const char* text)
{
    return buffer_set(g_cliResult, sizeof g_cliResult, text);
}

void cli_result_append(const char* text)
{
    buffer_append(g_cliResult, sizeof g_cliResult, text);
}

char* cli_result_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    buffer_vprintf(g_cliResult, sizeof g_cliResult, format, args);
    va_end(args);
    return g_cliResult;
}

char* cli_line_begin(const char* text)
{
    return buffer_set(g_cliLine, sizeof g_cliLine, text);
}

void cli_line_append(const char* text)
{
    buffer_append(g_cliLine, sizeof g_cliLine, text);
}

char* cli_print_buf_set(const char* text)
{
    return buffer_set(g_cliPrintBuf, sizeof g_cliPrintBuf, text);
}

char* cli_print_buf_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    buffer_vprintf(g_cliPrintBuf, sizeof g_cliPrintBuf, format, args);
    va_end(args);
    return g_cliPrintBuf;
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int32_t cli_atoi(const char* text)
{
    if (text == nullptr)
        return 0;
    // The steps are: skip blanks, then take one optional sign, then take digits. The first other
    // character ends the number, so " -12ab" gives -12.
    while (is_blank(*text))
        text++;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = (*text == '-');
        text++;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        // Digits stop being added once the magnitude passes 2^31, so the int64 value cannot
        // overflow however long the digit run is. For "99999999999", ten digits give 9999999999,
        // the eleventh digit is skipped, and the clamp answers INT32_MAX.
        if (value <= static_cast<int64_t>(INT32_MAX) + 1)
            value = value * 10 + (*text - '0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

void cli_noop(void)
{
}

// Parses an integer text (Str_IsInteger form) into out; false when it lies outside the 32-bit range.
static bool parse_int32(const char* text, int32_t* out)
{
    // The text must already be in Str_IsInteger form (optional '-', then digits). There is no
    // check for blanks, a '+' sign or other characters.
    bool negative = (*text == '-');
    if (negative)
        text++;
    int64_t value = 0;
    for (; *text != '\0'; text++) {
        value = value * 10 + (*text - '0');
        // The magnitude may reach 2^31 so that "-2147483648" parses. "2147483648" also passes this
        // loop but fails the range check below.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Key values

bool cli_key_valid(int32_t key)
{
    // Callers below index g_keyTable[key] directly once this check has passed.
    return KeyTable_Row(key) != nullptr;
}

bool cli_index_valid(ConfigTreeNode* node, int32_t index)
{
    return node != nullptr && index >= 0 && index < node->count;
}

static bool is_int_type(int32_t type)
{
    // These key types carry their default in defaultInt; every other type uses defaultText.
    return type == KEYTYPE_RAW || type == KEYTYPE_INT || type == KEYTYPE_BOOL;
}

const char* cli_key_text(int32_t key, int32_t instance)
{
    // The result is cleared first, so each early return answers the empty text.
    g_cliResult[0] = '\0';
    if (g_cliStore == nullptr || !cli_key_valid(key))
        return g_cliResult;
    const KeyInfoRow* row = &g_keyTable[key];
    // RAW keys are read through Profile_GetInt instead of a KeyValue record.
    if (row->type == KEYTYPE_RAW) {
        cli_result_printf("%d", Profile_GetInt(g_cliStore, key, instance));
        return g_cliResult;
    }
    KeyValue kv;
    KeyValue_Init(&kv, key, instance);
    KeyValue_Load(g_cliStore, &kv);
    // Whether the value is text or an integer is decided by KeyValue_Init from the key. A loaded
    // text that is null answers the empty text.
    if (kv.isText)
        cli_result_set(kv.text != nullptr ? kv.text : "");
    else
        cli_result_printf("%d", kv.value);
    // The record's text is released only after it has been copied into g_cliResult.
    KeyValue_FreeText(&kv);
    return g_cliResult;
}

const char* cli_key_default_text(int32_t key)
{
    g_cliResult[0] = '\0';
    if (!cli_key_valid(key))
        return g_cliResult;
    const KeyInfoRow* row = &g_keyTable[key];
    if (is_int_type(row->type))
        return cli_result_printf("%d", row->defaultInt);
    return cli_result_set(row->defaultText != nullptr ? row->defaultText : "");
}

// The info text of a type and count, with the key's range when it has one.
static const char* info_text(int32_t type, int32_t count, const KeyInfoRow* row)
{
    if (row != nullptr && row->hasRange)
        return cli_result_printf("Type(%s) Count(%d) Range(%d | %d)", IniFile_TypeName(type), count,
                                 row->minValue, row->maxValue);
    return cli_result_printf("Type(%s) Count(%d)", IniFile_TypeName(type), count);
}

const char* cli_key_info_text(int32_t key)
{
    g_cliResult[0] = '\0';
    if (!cli_key_valid(key))
        return g_cliResult;
    const KeyInfoRow* row = &g_keyTable[key];
    return info_text(row->type, row->count, row);
}

void cli_key_restore(int32_t key, int32_t instance)
{
    if (g_cliStore == nullptr || !cli_key_valid(key))
        return;
    // A negative instance would reset every element, one past the count would reach nothing.
    if (instance < 0 || instance >= g_keyTable[key].count)
        return;
    Profile_ResetKey(g_cliStore, key, instance);
}

int cli_set_key_text(int32_t key, int32_t instance, const char* text)
{
    if (g_cliStore == nullptr || text == nullptr || !cli_key_valid(key))
        return 0;
    const KeyInfoRow* row = &g_keyTable[key];
    // The store's value record would turn an index outside the key into element 0.
    if (instance < 0 || instance >= row->count) {
        g_cliError = CLI_MSG_OUT_OF_RANGE;
        return 0;
    }
    int32_t value = 0;
    switch (row->type) {
    case KEYTYPE_RAW:
        // Nothing stores RAW values; the text is not taken.
        return 0;
    case KEYTYPE_INT:
        // The checks run in order: integer form, then the 32-bit range, then the key's range. With
        // a range of 1..100, "abc" gives ONLY_DIGITS, "150" gives OUT_OF_RANGE, and "99999999999"
        // also gives OUT_OF_RANGE because parsing fails.
        if (!Str_IsInteger(text)) {
            g_cliError = CLI_MSG_ONLY_DIGITS;
            return 0;
        }
        if (!parse_int32(text, &value) ||
            (row->hasRange && (value < row->minValue || value > row->maxValue))) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            return 0;
        }
        break;
    case KEYTYPE_BOOL:
        // An empty text for a BOOL key is taken as 0, which clears the flag.
        if (text[0] == '\0')
            text = "0";
        if (!Str_IsInteger(text)) {
            g_cliError = CLI_MSG_ONLY_DIGITS;
            return 0;
        }
        if (!parse_int32(text, &value)) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            return 0;
        }
        if (value != 0 && value != 1) {
            g_cliError = CLI_MSG_ZERO_OR_ONE;
            return 0;
        }
        break;
    // Text keys pass without checks here; the text goes to KeyValue_SetText as given.
    default:
        break;
    }
    KeyValue kv;
    KeyValue_Init(&kv, key, instance);
    if (kv.isText)
        KeyValue_SetText(&kv, text);
    else
        kv.value = value;
    // For a text record, the value counts as stored only if its text is still non-null after
    // KeyValue_SetText, whatever KeyValue_Store answers.
    bool stored = KeyValue_Store(g_cliStore, &kv) && (!kv.isText || kv.text != nullptr);
    KeyValue_FreeText(&kv);
    return stored ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------
// Node values

static bool is_handler_node(ConfigTreeNode* node)
{
    // Only directory-kind nodes with a handler get CLI_OP_RESTORE from cli_node_restore.
    return cli_node_kind(node) == CLI_KIND_DIR && node->handler != nullptr;
}

static const char* dir_text(ConfigTreeNode* node)
{
    return cli_result_printf(kDirText, node->children.count);
}

// Calls a handler for a text answer: g_cliResult when it answers 1, else the empty text.
static const char* handler_text(ConfigTreeNode* node, uint32_t op, int32_t index)
{
    // The handler writes its answer into g_cliResult itself. Any return other than 1 throws that
    // away and answers the empty text.
    if (node->handler(op, node, index, nullptr) == 1)
        return g_cliResult;
    return cli_result_set("");
}

const char* cli_node_text(ConfigTreeNode* node, int32_t index)
{
    if (node == nullptr)
        return cli_result_set("");
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        // The index is relative to the node; instanceBase shifts it to the key's instance. With
        // instanceBase 4 and index 2, instance 6 is read.
        return cli_key_text(node->keyIndex, index + node->instanceBase);
    case CLI_KIND_STATUS:
        return cli_result_set(kStatusText);
    default:
        // Any kind other than key or status lands here. A handler takes precedence over the plain
        // directory text.
        if (node->handler != nullptr)
            return handler_text(node, CLI_OP_GET, index + node->instanceBase);
        return dir_text(node);
    }
}

const char* cli_node_first_text(ConfigTreeNode* node)
{
    return cli_node_text(node, 0);
}

const char* cli_node_default_text(ConfigTreeNode* node)
{
    if (node == nullptr)
        return cli_result_set("");
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        return cli_key_default_text(node->keyIndex);
    case CLI_KIND_STATUS:
        return cli_result_set(kStatusText);
    default:
        if (node->handler != nullptr)
            return handler_text(node, CLI_OP_DEFAULT, 0);
        return dir_text(node);
    }
}

const char* cli_node_info_text(ConfigTreeNode* node)
{
    if (node == nullptr)
        return cli_result_set("");
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY: {
        const KeyInfoRow* row = cli_key_valid(node->keyIndex) ? &g_keyTable[node->keyIndex] : nullptr;
        // The node's own type and count are shown. The key row supplies only the range, and an
        // invalid key gives no range.
        return info_text(node->valueType, node->count, row);
    }
    case CLI_KIND_STATUS:
        return cli_result_set(kStatusText);
    default:
        if (node->handler != nullptr)
            return handler_text(node, CLI_OP_INFO, 0);
        return dir_text(node);
    }
}

void cli_node_restore(ConfigTreeNode* node, int32_t index)
{
    if (node == nullptr)
        return;
    if (cli_node_kind(node) == CLI_KIND_KEY)
        cli_key_restore(node->keyIndex, index + node->instanceBase);
    else if (is_handler_node(node))
        node->handler(CLI_OP_RESTORE, node, index + node->instanceBase, nullptr);
}

const char* cli_node_restore_text(ConfigTreeNode* node, int32_t index)
{
    if (node == nullptr)
        return cli_result_set("");
    // A negative index restores instances 0..count-1 and then reports instance 0. With count 3 and
    // index -1, instances 0, 1 and 2 are restored and the text of 0 is answered.
    if (index < 0) {
        for (int32_t i = 0; i < node->count; i++)
            cli_node_restore(node, i);
        index = 0;
    } else {
        cli_node_restore(node, index);
    }
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        return cli_key_text(node->keyIndex, index + node->instanceBase);
    case CLI_KIND_STATUS:
        return cli_result_set(kStatusText);
    default:
        if (node->handler != nullptr)
            return handler_text(node, CLI_OP_RESTORE, index + node->instanceBase);
        return dir_text(node);
    }
}

int cli_node_set_text(ConfigTreeNode* node, int32_t index, const char* text)
{
    if (node == nullptr)
        return 0;
    switch (cli_node_kind(node)) {
    case CLI_KIND_KEY:
        return cli_set_key_text(node->keyIndex, index + node->instanceBase, text);
    case CLI_KIND_STATUS:
        // Status nodes and handler-less directories accept any text and store nothing.
        return 1;
    default:
        if (node->handler == nullptr)
            return 1;
        // Handlers take the value as an untyped pointer and only read a text.
        return static_cast<int>(node->handler(CLI_OP_SET, node, index + node->instanceBase,
                                              const_cast<char*>(text)));
    }
}

void cli_node_set_fields(ConfigTreeNode* node, int32_t n)
{
    if (node != nullptr)
        node->fieldsPerRow = n < 1 ? 1 : n;
}

// ---------------------------------------------------------------------------------------------------
// Start and end

void cli_strings_init(TplTables* record)
{
    if (record == nullptr)
        return;
    // The record is zeroed without freeing anything, so whatever it held must already have been
    // freed, as cli_init does through release_cli_state.
    memset(record, 0, sizeof *record);
    PtrArray_Init(&record->strings, -1, TPL_STRINGS_GROW);
}

// Frees a heap text of a loaded table unless it is null or the shared empty text.
static void free_table_text(const char* text)
{
    // Unread texts of a loaded table point at g_tplEmptyText, which must never reach free.
    if (text != nullptr && text != g_tplEmptyText)
        free(const_cast<char*>(text));
}

// Frees the texts and tables of a record. A table that is installed as the current one is replaced
// by the built-in table first, so that nothing points at freed rows.
static void free_record_tables(TplTables* record)
{
    PtrArray_Clear(&record->strings, true);
    if (record->msgTable != nullptr) {
        if (g_messages == record->msgTable)
            Msg_UseBuiltin();
        for (int32_t i = 0; i < record->msgCount; i++) {
            const MessageRow* row = &record->msgTable[i];
            for (int col = 0; col < MSG_LANGUAGE_COUNT; col++) {
                // Columns that share one text free it once.
                bool shared = false;
                // With column texts [A, A, B], column 1 matches column 0 and is skipped, so A and
                // B are each freed once.
                for (int before = 0; before < col; before++)
                    shared = shared || row->text[before] == row->text[col];
                if (!shared)
                    free_table_text(row->text[col]);
            }
        }
        free(record->msgTable);
        record->msgTable = nullptr;
        record->msgCount = 0;
    }
    if (record->cliMsgTable != nullptr) {
        if (g_cliMsgTable == record->cliMsgTable)
            cli_msg_reset();
        for (int32_t i = 0; i < record->cliMsgCount; i++)
            free_table_text(record->cliMsgTable[i]);
        free(record->cliMsgTable);
        record->cliMsgTable = nullptr;
        record->cliMsgCount = 0;
    }
    if (record->keyTable != nullptr) {
        if (g_keyTable == record->keyTable)
            KeyTable_UseBuiltin();
        free(record->keyTable);
        record->keyTable = nullptr;
        record->keyCount = 0;
    }
}

void cli_free_tables(void)
{
    cli_free_node(g_cliRoot);
    g_cliRoot = nullptr;
    g_cliCurrentDir = nullptr;
    free_record_tables(&g_tplTables);
}

void cli_strings_free(TplTables* record)
{
    if (record == nullptr)
        return;
    // The global record goes through cli_free_tables, so the tree built from its tables is freed
    // along with them.
    if (record == &g_tplTables)
        cli_free_tables();
    else
        free_record_tables(record);
    PtrArray_Destroy(&record->strings, true);
}

// Frees the name pool, the tree and a template's tables; the built-in tables are current afterwards.
static void release_cli_state(void)
{
    // The built-in tables are reinstalled even when no template was loaded, so the key, message
    // and CLI message tables are in a known state afterwards.
    cli_free_name_pool();
    cli_strings_free(&g_tplTables);
    KeyTable_UseBuiltin();
    Msg_UseBuiltin();
    cli_msg_reset();
}

int cli_init(void)
{
    // The language is set before any state is released or rebuilt.
    Lang_SetCurrent(LANG_ENGLISH);

    // A second start without an end first releases what the first one made.
    if (g_cliRoot != nullptr || g_cliNamePool.count > 0 || g_tplTables.strings.items != nullptr ||
        g_tplTables.msgTable != nullptr || g_tplTables.cliMsgTable != nullptr ||
        g_tplTables.keyTable != nullptr)
        release_cli_state();

    // Every setting is zeroed first and only then given its start value below, so a second
    // cli_init starts from the same state as the first.
    g_cliPrintBuf[0] = '\0';
    g_cliRestoreConfirm = 0;
    g_cliKeyboardIdleTimeout = 0;
    g_cliNetHandle = 0;
    g_cliInteractive = 0;
    g_cliArgv = nullptr;
    g_cliArgc = 0;
    g_cliArgIndex = 0;
    g_cliArgsLeft = 0;
    g_cliIndexArg = 0;
    g_cliFirstValueArg = 0;
    g_cliValueArg = nullptr;
    g_cliError = 0;
    g_cliRoot = nullptr;
    g_cliCurrentDir = nullptr;
    g_cliNodeCounter = 0;
    cli_set_line_counts(0, 0, 0);

    // The key table is initialised before the root directory is built by cli_new_dir.
    KeyTable_Init();
    g_cliRestoreConfirm = 1;
    g_cliKeyboardIdleTimeout = CLI_START_IDLE_TIMEOUT;
    g_cliNetHandle = Net_Init();
    // A failed socket start is only reported and the start still answers 1. The handle stays 0, so
    // cli_exit skips Net_Cleanup.
    if (g_cliNetHandle == 0)
        cli_error("Socket System Open Failed!\n");
    g_cliInteractive = 1;
    PtrArray_Init(&g_cliNamePool, -1, NAME_POOL_GROW);
    // The current directory starts at the root, which is why both are set together here and
    // cleared together in cli_free_tables.
    g_cliRoot = cli_new_dir(nullptr, "/", nullptr, CLI_MSG_ROOT_DIRECTORY, -1);
    g_cliCurrentDir = g_cliRoot;
    if (g_cliMsgCount != CLI_MSG_COUNT)
        cli_error("***** cli_msg Count(%d) != (%d)!!!\n", g_cliMsgCount, CLI_MSG_COUNT);
    // g_tplTables was freed above, so zeroing it here loses nothing.
    cli_strings_init(&g_tplTables);
    return 1;
}

int cli_exit(void)
{
    release_cli_state();
    // The socket system is stopped only if cli_init got a handle, and the handle is cleared so a
    // repeated cli_exit does not stop it again.
    if (g_cliNetHandle != 0) {
        Net_Cleanup();
        g_cliNetHandle = 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Interactive command line

int32_t cli_args_left(void)
{
    // The answer is negative when g_cliArgIndex has run past g_cliArgc; cli_check_arg_count holds
    // it at 0.
    return g_cliArgc - g_cliArgIndex;
}

// The argument at a position, null outside the vector.
static char* arg_at(int32_t position)
{
    if (g_cliArgv == nullptr || position < 0 || position >= g_cliArgc)
        return nullptr;
    return g_cliArgv[position];
}

bool cli_next_arg_is_int(void)
{
    const char* arg = arg_at(g_cliArgIndex);
    return arg != nullptr && Str_IsInteger(arg);
}

int cli_check_arg_count(int32_t min, int32_t max)
{
    int32_t left = cli_args_left();
    g_cliArgsLeft = left > 0 ? left : 0;
    if (g_cliArgsLeft < min) {
        g_cliError = CLI_MSG_TOO_FEW_PARAMETERS;
        return 0;
    }
    if (g_cliArgsLeft > max) {
        g_cliError = CLI_MSG_TOO_MANY_PARAMETERS;
        return 0;
    }
    return 1;
}

int cli_parse_index_arg(ConfigTreeNode* node, int32_t mode, int32_t limit)
{
    g_cliIndexArg = 0;
    // Mode 2 expects one value per field of a table row, as set by cli_node_set_fields.
    int32_t fields = (node != nullptr && node->fieldsPerRow > 1) ? node->fieldsPerRow : 1;
    bool present;
    switch (mode) {
    case 0:
        if (!cli_check_arg_count(0, 0))
            return 0;
        present = false;
        break;
    case 1:
        if (!cli_check_arg_count(0, 1))
            return 0;
        present = g_cliArgsLeft > 0;
        break;
    case 2:
        // With fieldsPerRow 3, three arguments mean no index and four mean the first one is the
        // index. Two or five are refused.
        if (!cli_check_arg_count(fields, fields + 1))
            return 0;
        present = g_cliArgsLeft > fields;
        break;
    default:
        return 0;
    }
    if (present) {
        const char* arg = arg_at(g_cliArgIndex);
        int32_t index = 0;
        if (arg == nullptr || !Str_IsInteger(arg)) {
            g_cliError = CLI_MSG_INDEX_NOT_INTEGER;
            return 0;
        }
        if (!parse_int32(arg, &index) || index < 0 || index >= limit) {
            g_cliError = CLI_MSG_OUT_OF_RANGE;
            return 0;
        }
        g_cliIndexArg = index;
    }
    // The values start right after the index when one was given, otherwise at the current
    // argument. g_cliValueArg is null when nothing is left.
    g_cliFirstValueArg = g_cliArgIndex + (present ? 1 : 0);
    g_cliValueArg = arg_at(g_cliFirstValueArg);
    return 1;
}

// Writes indent blanks, then blanks up to the middle of the argument, then the caret, as one line.
static void print_caret_line(int32_t indent, int32_t argIndex)
{
    int64_t column = indent;
    if (g_cliArgc > 0 && g_cliArgv != nullptr && argIndex >= 0) {
        if (argIndex >= g_cliArgc)
            argIndex = g_cliArgc - 1;
        // Each earlier argument adds its length plus one separating blank. The caret then moves
        // half of the target argument's length further.
        for (int32_t i = 0; i < argIndex; i++)
            column += static_cast<int64_t>(strlen(g_cliArgv[i] != nullptr ? g_cliArgv[i] : "")) + 1;
        // For the arguments "set", "name" and "abc", argIndex 2 and indent 2, the column is 2 + 4
        // + 5 + 1 = 12.
        column += static_cast<int64_t>(strlen(g_cliArgv[argIndex] != nullptr ? g_cliArgv[argIndex] : "")) / 2;
    }
    // Holding the column at 1021 keeps the caret, the newline and the NUL inside the 1024-byte
    // print buffer.
    if (column > CLI_PRINT_MAX - 2)
        column = CLI_PRINT_MAX - 2;
    memset(g_cliPrintBuf, ' ', static_cast<size_t>(column));
    g_cliPrintBuf[column] = '^';
    g_cliPrintBuf[column + 1] = '\n';
    g_cliPrintBuf[column + 2] = '\0';
    Console_OutputLine(g_cliPrintBuf);
}

void cli_print_caret(int32_t argIndex)
{
    print_caret_line(0, argIndex);
}

void cli_print_prompt_caret(int32_t argIndex)
{
    print_caret_line(CLI_PROMPT_LEN, argIndex);
}

int cli_confirm(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    buffer_vprintf(g_cliPrintBuf, sizeof g_cliPrintBuf, format, args);
    va_end(args);
    Console_OutputLine(g_cliPrintBuf);
    // Keys other than the listed ones are ignored and reading continues. When g_cliInteractive is
    // 0, no key is read and the answer is 0.
    while (g_cliInteractive) {
        int key = Con_ReadKey();
        if (key == 'y' || key == 'Y' || key == CLI_KEY_ENTER || key == '\n') {
            Console_WriteTimestamped("Yes\n");
            return 1;
        }
        // A negative key, meaning the end of input, answers No, so the loop cannot spin once input
        // is gone.
        if (key == 'n' || key == 'N' || key == CLI_KEY_ESC || key < 0) {
            Console_WriteTimestamped("No!\n");
            return 0;
        }
    }
    return 0;
}
