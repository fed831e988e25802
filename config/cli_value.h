// CLI value layer: every node of the command tree read and written as text with the type and range
// checks of its key, defaults and restores, the shared result buffers, the store all values go to,
// the start and end of the CLI state, and the argument helpers of an interactive command line.
#pragma once

#include <cstdint>

#include "config/cli_tree.h"
#include "core/ptr_array.h"

struct IniFile;
struct KeyInfoRow;
struct MessageRow;

enum {
    CLI_RESULT_MAX = 200,    // characters of g_cliResult and g_cliLine (plus the NUL)
    CLI_PRINT_MAX = 1023,    // characters of g_cliPrintBuf (plus the NUL)
    CLI_PROMPT_LEN = 2,      // length of the interactive prompt "> "
    CLI_KEY_ENTER = 13,      // console keys that cli_confirm knows
    CLI_KEY_ESC = 27
};

// What a loaded template pack brought. Every table and text is from the C heap and freed by
// cli_free_tables, except the shared empty text g_tplEmptyText.
struct TplTables {
    uint32_t reserved;       // zeroed with the record
    PtrArray strings;        // every text allocated while reading a pack (unlimited, grow step 10)
    MessageRow* msgTable;    // general message rows (three texts each); null when none
    int32_t msgCount;        // rows of msgTable
    char** cliMsgTable;      // CLI message rows (one text each); null when none
    int32_t cliMsgCount;     // rows of cliMsgTable
    KeyInfoRow* keyTable;    // key rows (their texts are in strings); null when none
    int32_t keyCount;        // rows of keyTable
};

// --- shared buffers and state (GUI thread only) ---

extern char g_cliResult[CLI_RESULT_MAX + 1];  // every text answer; valid until the next one
extern char g_cliLine[CLI_RESULT_MAX + 1];    // where handlers join the fields of a table row
extern char g_cliPrintBuf[CLI_PRINT_MAX + 1]; // print buffer of the interactive operations
// The store all values are read from and written to; not owned. Null: texts are empty, writes fail.
extern IniFile* g_cliStore;
extern int32_t g_cliRestoreConfirm;       // RESTORE_CONFIRM setting (1 after cli_init)
extern int32_t g_cliKeyboardIdleTimeout;  // KEYBOARD_IDLE_TIMEOUT in seconds (1800 after cli_init)
extern uint32_t g_cliNetHandle;           // answer of Net_Init kept by cli_init
extern int32_t g_cliInteractive;          // console input may be read (1 after cli_init)

// Argument state of an interactive command line (nothing in the program fills it).
extern char** g_cliArgv;          // the argument texts
extern int32_t g_cliArgc;         // number of arguments
extern int32_t g_cliArgIndex;     // first argument not yet consumed
extern int32_t g_cliArgsLeft;     // set by cli_check_arg_count
extern int32_t g_cliIndexArg;     // index parsed by cli_parse_index_arg
extern int32_t g_cliFirstValueArg; // position of the first value argument
extern char* g_cliValueArg;       // text of the first value argument (null when there is none)

// Template tables (filled by the template reader) and the names its fields go by.
extern TplTables g_tplTables;
extern PtrArray& g_tplStrings;
extern MessageRow*& g_tplMsgTable;
extern int32_t& g_tplMsgCount;
extern char**& g_tplCliMsgTable;
extern int32_t& g_tplCliMsgCount;
extern KeyInfoRow*& g_tplKeyTable;
extern int32_t& g_tplKeyCount;
// The one empty text that unread template texts point at; never freed.
extern char g_tplEmptyText[1];

// --- init / free ---

// Starts the CLI state: English messages, the state zeroed (except g_cliStore, g_cliResult, g_cliLine
// and the message tables), the key table validated, the settings at their start values, the socket
// system started, an empty name pool and a root "/" without children. Reports a failed socket start
// and a CLI message table of the wrong size through cli_error; answers 1.
int cli_init(void);
// Ends the CLI state: frees the name pool, the tree and a template's tables, reinstalls the built-in
// key, message and CLI message tables, stops the socket system when cli_init started it; answers 0.
int cli_exit(void);
// Frees the tree (g_cliRoot and g_cliCurrentDir become null) and every table and text of g_tplTables.
void cli_free_tables(void);
// Zeroes a record and makes its strings an empty array (unlimited, grow step 10).
void cli_strings_init(TplTables* record);
// Frees what the record holds (for g_tplTables also the tree, as cli_free_tables) and destroys its
// strings array.
void cli_strings_free(TplTables* record);

// --- result and line buffers ---

char* cli_result_set(const char* text);     // copies at most 200 characters; answers g_cliResult
void cli_result_append(const char* text);   // appends within 200 characters
char* cli_result_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* cli_line_begin(const char* text);     // copies at most 200 characters; answers g_cliLine
void cli_line_append(const char* text);     // appends within 200 characters
// Appends as much of text as fits in a buffer of size bytes with its NUL; nothing when the buffer is
// full, text or buffer is null, or size < 1.
void cli_strlcat(char* buffer, const char* text, int32_t size);
char* cli_print_buf_set(const char* text);  // the same into g_cliPrintBuf (1023 characters)
char* cli_print_buf_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Leading blanks, an optional sign, then the digits up to the first other character (0 when there
// are none, and for null); values past the 32-bit range are held at its ends.
int32_t cli_atoi(const char* text);
void cli_noop(void);

// --- key values (key id and instance index into g_cliStore) ---

bool cli_key_valid(int32_t key);                       // 0 <= key < g_keyCount
bool cli_index_valid(ConfigTreeNode* node, int32_t index); // 0 <= index < the node's count
// The stored value of one instance in g_cliResult: "%d" for RAW, INT and BOOL, otherwise the text
// cut to the key's element size. Empty without a store or for an invalid key.
const char* cli_key_text(int32_t key, int32_t instance);
const char* cli_key_default_text(int32_t key);         // the key's default, same forms
// "Type(%s) Count(%d) Range(%d | %d)" when the key has a range, else "Type(%s) Count(%d)".
const char* cli_key_info_text(int32_t key);
// Writes the key's default into one instance (nothing without a store or outside 0..count-1).
void cli_key_restore(int32_t key, int32_t instance);
// Stores a text into one instance with the key's type and range checks: 1 stored, 0 refused with the
// reason in g_cliError (10036 index or value out of range, 10238 not an integer, 10239 BOOL not 0/1).
// Without a store, for a null text, an invalid key or a RAW key the answer is 0 and nothing changes.
int cli_set_key_text(int32_t key, int32_t instance, const char* text);

// --- node values (index: the node's own instance; instanceBase is added before a key or handler) ---

// Directory "Type[DIR] Child(%d)", key leaf cli_key_text, handler CLI_OP_GET (empty unless it answers
// 1), status node "<STATUS>"; empty for null.
const char* cli_node_text(ConfigTreeNode* node, int32_t index);
const char* cli_node_first_text(ConfigTreeNode* node); // cli_node_text of index 0
const char* cli_node_default_text(ConfigTreeNode* node);
const char* cli_node_info_text(ConfigTreeNode* node);
void cli_node_restore(ConfigTreeNode* node, int32_t index);
// Restores one instance, or every instance when index is negative, and answers the text of the first
// restored instance.
const char* cli_node_restore_text(ConfigTreeNode* node, int32_t index);
// 1 stored (directories and status nodes always 1), 0 refused (g_cliError) or for null.
int cli_node_set_text(ConfigTreeNode* node, int32_t index, const char* text);
void cli_node_set_fields(ConfigTreeNode* node, int32_t n); // fieldsPerRow, at least 1

// --- interactive command line (not called by the program itself) ---

int32_t cli_args_left(void);       // g_cliArgc - g_cliArgIndex
bool cli_next_arg_is_int(void);    // the next argument exists and is an integer text
// g_cliArgsLeft := max(cli_args_left, 0); 0 with g_cliError 10032 below min, 10031 above max; else 1.
int cli_check_arg_count(int32_t min, int32_t max);
// Mode 0: no further argument; 1: an optional index; 2: fieldsPerRow values with an optional index
// before them. A present index must be an integer (10039) in 0..limit-1 (10036). On success sets
// g_cliIndexArg, g_cliFirstValueArg and g_cliValueArg and answers 1.
int cli_parse_index_arg(ConfigTreeNode* node, int32_t mode, int32_t limit);
// A caret under the middle of an echoed argument (clamped to the last one); "^" alone when there are
// no arguments or the index is negative. The prompt form first indents by the prompt's length.
void cli_print_caret(int32_t argIndex);
void cli_print_prompt_caret(int32_t argIndex);
// Writes the question and reads keys while g_cliInteractive is set: y, Y or Enter answer 1 ("Yes"),
// n, N, Esc or the end of input answer 0 ("No!"); 0 at once when not interactive.
int cli_confirm(const char* format, ...) __attribute__((format(printf, 1, 2)));
