// Command tree core: the gateway's command-line options as a tree of nodes (directories, key leaves,
// handler nodes and status nodes) with interned names, child lookup by prefix, paths, pre-order
// numbering, option groups, node queries and a diagnostic dump.
#pragma once

#include <cstdint>

#include "core/ptr_array.h"

struct ConfigTreeNode;

// Operations of an option handler.
enum CliOp : uint32_t {
    CLI_OP_GET = 1,            // index: instance; answer 1 and the instance's text in g_cliResult
    CLI_OP_SET = 2,            // index: instance, value: the new text; 1 stored, 0 refused (g_cliError)
    CLI_OP_DEFAULT = 4,        // index 0; answer 1 and the default text in g_cliResult
    CLI_OP_RESTORE = 8,        // index: instance; writes the default, answers 1 and its text
    CLI_OP_DESCRIBE = 16,      // index: instance; answer 1 and the help text in g_cliResult
    CLI_OP_INFO = 64,          // index 0; answer 1 and a type and count text in g_cliResult
    CLI_OP_IS_SELECTED = 128,  // value: the document's per-key flag bytes; nonzero when selected
    CLI_OP_SELECT = 256,       // index: the new flag, value: the flag bytes; 1 done, 0 without bytes
    CLI_OP_HAS_ROW = 512       // index: instance; 0 when it lies outside the handler's table, else 1
};

// The one function type of every handler node: (operation, node, index, value) -> answer. The value
// is a text for the value operations and the per-key flag bytes for the two selection operations.
typedef uint32_t (*OptionHandler)(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);

// Node kinds. Directories and handler nodes share kind 0 and differ by their handler.
enum CliNodeKind {
    CLI_KIND_DIR = 0,
    CLI_KIND_KEY = 1,
    CLI_KIND_STATUS = 2
};

enum {
    CLI_KEY_LEAF_LIMIT = 10000, // keyIndex 0..9999 marks a key leaf, 10000 and above a status node
    CLI_NAME_MAX = 99           // characters of a name that child lookup compares
};

// One name of the pool, shared by every node of that name (compared without regard to case).
struct InternedName {
    char* text;     // owned copy of the form seen first
    int32_t length; // strlen(text)
};

// One node of the command tree.
struct ConfigTreeNode {
    uint32_t id;                  // pre-order number given by cli_number_nodes (root 0)
    ConfigTreeNode* parent;       // owning parent; null for the root
    InternedName* name;           // the node's name from the pool; never null on a live node
    int32_t keyIndex;             // key leaf: key id 0..9999; -1 directory or handler; >= 10000 status
    int32_t msgId;                // message id of the help text; -1 none
    OptionHandler handler;        // handler of a handler node; null otherwise
    PtrArray children;            // owned children in creation order (unlimited, grow step 1)
    int32_t maxChildNameLen;      // length of the longest child name
    uint32_t isStatus;            // 1 on a status node
    int32_t instanceBase;         // first key instance shown; added to every instance index
    uint8_t* values;              // owned node-held values, count x elemSize bytes; null when none
    const char* defaultText;      // default of a STR or PASS node; not owned
    int32_t defaultInt;           // default of an INT or BOOL node
    int32_t valueType;            // KeyType code (NONE: a table whose rows the handler owns)
    int32_t count;                // instances or table rows
    int32_t elemSize;             // bytes per instance
    int32_t hasRange;             // 1 when min and max apply
    int32_t min;                  // lower bound of an INT value
    int32_t max;                  // upper bound of an INT value
    int32_t fieldsPerRow;         // value fields of one table row, at least 1
    ConfigTreeNode* groupMaster;  // master of this node's option group (itself on a master); null
    PtrArray groupMembers;        // on a master: the members, master first; not owning
};

// Tree state (started by cli_init, ended by cli_exit).
extern ConfigTreeNode* g_cliRoot;       // the root "/"; null while no tree exists
extern ConfigTreeNode* g_cliCurrentDir; // the current directory
extern PtrArray g_cliNamePool;          // every InternedName, from cli_init to cli_exit
extern uint32_t g_cliNodeCounter;       // next id while numbering
// Lines of the three port classes (1 FXS, 2 FXO, 4 third) that decide how many instances of a
// port-class key the tree shows. cli_init sets them to 0 and the program never changes them.
extern int32_t g_cliFxsLines;
extern int32_t g_cliFxoLines;
extern int32_t g_cliOtherLines;

// --- init / free ---
// Every constructor answers the new node, appended to parent's children (parent may be null), or null
// when it fails; a failed constructor adds nothing to the parent.

// A node with keyIndex -1, msgId -1, valueType INT, count 1, elemSize 4, fieldsPerRow 1.
ConfigTreeNode* cli_new_node(ConfigTreeNode* parent, const char* name);
// Directories pass no handler and key -1.
ConfigTreeNode* cli_new_dir(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                            int32_t msgId, int32_t keyIndex);
// A handler-owned table of rows (valueType NONE, elemSize 0, no values); null when rows < 1.
ConfigTreeNode* cli_new_table_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                   int32_t msgId, int32_t rows);
ConfigTreeNode* cli_new_status_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                    int32_t msgId);
// STR values held in the node, each instance the default cut to size - 1 characters; the node points
// at the default without copying it. Null when size < 1 or count < 1.
ConfigTreeNode* cli_new_string_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                    int32_t msgId, const char* defaultText, int32_t size, int32_t count);
// INT values held in the node, every instance the default. Null when count < 1.
ConfigTreeNode* cli_new_int_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                 int32_t msgId, int32_t defaultValue, int32_t count, int32_t hasRange,
                                 int32_t min, int32_t max);
// BOOL values held in the node (default 1 for any non-zero default), no range. Null when count < 1.
ConfigTreeNode* cli_new_bool_node(ConfigTreeNode* parent, const char* name, OptionHandler handler,
                                  int32_t msgId, int32_t defaultValue, int32_t count);
// Frees the node with its whole subtree (children first, in order) and takes it out of its parent's
// children. Names stay in the pool; default texts belong to whoever made them. Null does nothing.
void cli_free_node(ConfigTreeNode* node);

// Test seam: sets the three line counts so that port-class keys show instances.
void cli_set_line_counts(int32_t fxs, int32_t fxo, int32_t other);

// --- names ---

// ASCII case-insensitive comparison (negative, 0, positive); null sorts before any text.
int cli_name_cmp(const char* a, const char* b);
// The pool record whose text equals text without regard to case (first in pool order), else null.
InternedName* cli_find_name(const char* text);
// cli_find_name, else a new record appended to the pool; null when out of memory or for null text.
// Both take time in proportion to the text, whatever the pool holds.
InternedName* cli_intern_name(const char* text);
// Frees every record of the pool, the pool's storage and its index; the pool is then empty and at rest
// (cli_init sets it up again). Nodes that still name a record must be gone first.
void cli_free_name_pool(void);

// --- change ---

// Gives every node under g_cliRoot its id in pre-order (node, then its children in order).
void cli_number_nodes(void);
// Makes the node the master of its own option group; answers the node.
ConfigTreeNode* cli_group_begin(ConfigTreeNode* node);
// Links member into master's group when both hold values and their counts agree (answer 1); a count
// that differs is reported with "Key Table Error: %s(%d) != %s(%d)" and links nothing (answer 0).
int cli_group_add(ConfigTreeNode* master, ConfigTreeNode* member);

// --- lookup and paths ---

// 0 when typedLen > nameLen or the first typedLen bytes differ; 1 when they agree with equal lengths;
// -1 when typed is a proper prefix of name. Exact bytes; callers fold case first.
int cli_prefix_match(const char* name, int32_t nameLen, const char* typed, int32_t typedLen);
// Looks a typed name up among node's children without regard to case (at most CLI_NAME_MAX
// characters compared). An exact match answers 1 with out holding only that child; otherwise 0 with
// out holding the children that the typed name is a proper prefix of, in child order. out (cleared
// first) may be null.
int cli_find_child(ConfigTreeNode* node, const char* typed, PtrArray* out);
// The child of node whose name is name, compared whole and without regard to case; null when none
// is (or for null).
ConfigTreeNode* cli_node_child(ConfigTreeNode* node, const char* name);
// Fills out (cleared first) with the name texts from the root's child down to the node; the root
// gives an empty list. The texts belong to the name pool.
void cli_node_path_list(ConfigTreeNode* node, PtrArray* out);
// Writes the names from the root's child down to the node joined by " " to the console ("?" for a
// name without text, "/" for the root or null), without a time stamp.
void cli_print_path(ConfigTreeNode* node);

// --- node queries ---

const char* cli_node_name(ConfigTreeNode* node);        // "???" for null or a node without name
int cli_node_kind(ConfigTreeNode* node);                // CliNodeKind; 0 for null
const char* cli_node_description(ConfigTreeNode* node); // help text; never null
// Editing kind for the editor: 1 integer, 2 boolean, 0 other (and for status nodes and null).
int cli_node_edit_kind(ConfigTreeNode* node);
int32_t cli_node_count(ConfigTreeNode* node);           // instances or rows; 0 for null
// A key leaf's full key count (not the visible count); 0 otherwise.
int32_t cli_node_key_count(ConfigTreeNode* node);
// Editor field width: INT 11, STR and PASS the element size, BOOL -1, any other type 0.
int32_t cli_node_width(ConfigTreeNode* node);
bool cli_node_is_bool(ConfigTreeNode* node);            // a key leaf whose key is BOOL
bool cli_node_has_value(ConfigTreeNode* node);          // key leaves and kind-0 nodes with a handler
// The number of instances of a key that the tree shows, and in first the first of them (first may be
// null). A key outside the table gives 1.
int32_t cli_key_visible_count(int32_t key, int32_t* first);

// --- diagnostics ---

// Writes the tree below node (the root when null) to the console: a time-stamped header with its
// path, one line per node in pre-order indented 2 blanks per level, with descriptions when asked,
// and a time-stamped total. Answers the number of node lines written.
int32_t cli_dump_tree(ConfigTreeNode* node, int withDescriptions);
