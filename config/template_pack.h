// Template pack sections: the writer that turns the command tree, the message tables, the key table
// and the values of the CLI store into a sealed "QZPT" pack, and the reader that installs a pack's
// tree and tables process-wide and builds its configuration store.
//
// Body layout after the 18-byte header, each section its tag text (with NUL) and its body:
// "TREE" (node records in pre-order, group links, 0xFFFFFFFF), "XMSG", "CMSG", "KEYS", "INIS" (the
// values that differ from the defaults, 0xFFFFFFFF), "END", and optionally "UPDATE_LIST" with one
// selection-flag byte per key up to the end. Numbers are 32-bit little-endian.
#pragma once

#include <cstdint>

#include "core/byte_buf.h"

struct ConfigTreeNode;
struct KeyInfoRow;

enum {
    TPL_GROW_STEP = 4096,       // grow step of the writer's buffer
    TPL_TAG_MAX = 99,           // longest tag text the reader takes
    TPL_MAX_DEPTH = 64,         // deepest node level the reader accepts below the root
    TPL_MAX_FIELDS = 1024,      // most value fields of one table row the reader accepts
    TPL_END_MARK = -1,          // 0xFFFFFFFF: end of the group links and of the INIS records
    TPL_FLUSH_THRESHOLD = 100,  // buffered bytes from which the writer calls its flush point
    // The longest node name the reader takes. A name is also refused when it holds a byte below 33
    // (blank, tab, line ends, other control bytes) or 127: the CLI text and the key list write names
    // as they are, blank-separated, one option per line, so such a byte would split a name or a line
    // and make the text say what the template does not.
    TPL_NAME_MAX = 255,
    // What a template may declare is bounded by the body that declares it: TPL_VALUES_PER_BYTE bytes
    // per body byte, at least TPL_VALUES_FLOOR, never more than TPL_VALUES_MAX. Declared are the
    // key table's value area and node-held values (memory the store and the tree take), and for every
    // instance of every node the longest line an output can write for it: its option path (each name
    // below the root and a blank) and TPL_LINE_EXTRA bytes for the index, the value text and the line
    // end. The CLI text writes at most one line per instance, the key list one per node, the editor
    // one row per instance; so every one of them stays within this bound too. The default template
    // declares about 3.4 times its size, a twentieth of what it may.
    TPL_LINE_EXTRA = 1 + 11 + 200 + 1, // blank, index (10 digits) and blank, value text, line end
    TPL_VALUES_PER_BYTE = 64,
    TPL_VALUES_FLOOR = 1024 * 1024,
    TPL_VALUES_MAX = 64 * 1024 * 1024
};

extern const char TPL_TAG_TREE[];        // "TREE"
extern const char TPL_TAG_XMSG[];        // "XMSG"
extern const char TPL_TAG_CMSG[];        // "CMSG"
extern const char TPL_TAG_KEYS[];        // "KEYS"
extern const char TPL_TAG_INIS[];        // "INIS"
extern const char TPL_TAG_END[];         // "END"
extern const char TPL_TAG_UPDATE_LIST[]; // "UPDATE_LIST"

// The one buffer of the writer and the reader; its ok flag records the first failure.
extern ByteBuf g_tplBuf;
// XOR-fold accumulator of the writer; zeroed at the start of every build.
extern uint8_t g_tplChecksum[4];
// The flag bytes of the last UPDATE_LIST read (C heap; the document takes them over) and their count.
extern uint8_t* g_tplUpdateList;
extern int32_t g_tplUpdateListLen;

// --- writing (the tree from g_cliRoot, the values from g_cliStore; both must exist) ---

// Builds, seals and writes the current template to path; false (old file untouched) on any failure,
// also when the pack would declare more than its body allows (see TPL_VALUES_PER_BYTE), so that
// what is written can always be read back.
bool tpl_save(const char* path);
// The same with an UPDATE_LIST section of the given flag bytes (length 0 gives an empty list).
bool tpl_save_with_update_list(const char* path, const uint8_t* flags, int32_t length);
// Writes the header (size and checksum zero) and the six sections into g_tplBuf; on failure frees
// the buffer and answers false.
bool tpl_build(void);
// Fills in the total size, takes the checksum, stores it and scrambles the body; answers the size.
int32_t tpl_finish(void);
bool tpl_write_tag(const char* tag);
bool tpl_write_tree(void);
// Writes one node record and its children; a status node writes nothing. False, with nothing more
// written, for a node the reader would refuse: a name it does not take, a level deeper than
// TPL_MAX_DEPTH, or a count, element size or field count out of its bounds.
bool tpl_write_node(ConfigTreeNode* node, int32_t depth);
bool tpl_write_groups(ConfigTreeNode* node);
bool tpl_write_xmsg(void);
bool tpl_write_cmsg(void);
bool tpl_write_keys(void);
bool tpl_write_inis(void);
// The number of instances of a key whose stored value differs from the default.
int32_t tpl_count_changed(int32_t key);
bool tpl_write_key_values(int32_t key, int32_t n);
// Where a streaming writer would hand on the bytes written so far; answers nonzero (success).
int tpl_flush(const uint8_t* data, int32_t length);

// --- reading ---

// Reads the sections of a template body (the unscrambled bytes after the header) and installs its
// tree, message tables and key table. On success *image is the configuration store built from INIS
// (an IniFile memory image, C heap, the caller frees it) and *imageSize its size. On failure *image is
// null and the built-in tables are current again, with no tree. A body that declares more than
// tpl_value_budget (length) allows is refused as damaged before its values are allocated, and so is
// a node name that the reader does not take (see TPL_NAME_MAX). Time and memory go in proportion to
// the body.
bool tpl_parse(const uint8_t* bytes, int32_t length, uint8_t** image, int32_t* imageSize);
// The bytes of values a template body of length bytes may declare (see TPL_VALUES_PER_BYTE).
int64_t tpl_value_budget(int32_t length);
// Reads a text of at most 99 characters; true when it is not empty and equals tag.
bool tpl_expect_tag(const char* tag);
bool tpl_read_tree(void);
// Reads one node record with its children under parent; null on any failure (nothing stays attached).
// What the nodes declare comes out of the budget of the body being parsed (TPL_VALUES_MAX outside
// tpl_parse).
ConfigTreeNode* tpl_read_node(ConfigTreeNode* parent, int32_t depth);
bool tpl_read_groups(void);
bool tpl_read_xmsg(void);
bool tpl_read_cmsg(void);
bool tpl_read_keys(void);
// The store image of the INIS section over the current (loaded) key table; null on failure.
uint8_t* tpl_read_inis(int32_t* imageSize);
// A store image for the given rows with every value byte zero ("Gateway", version 1.0); null when the
// rows cannot be laid out or memory runs out.
uint8_t* tpl_make_default_image(int32_t* imageSize, const KeyInfoRow* rows, int32_t count);

// --- tree helpers ---

// The node with the given id, searched in pre-order from g_cliRoot; null when none. (The reader
// looks the group links up through an index of its own, made once per tree.)
ConfigTreeNode* cli_find_node_by_id(uint32_t id);
ConfigTreeNode* cli_find_node_by_id_rec(ConfigTreeNode* node, uint32_t id);

// --- closing ---

// Frees the tree and a template's tables and reinstalls the built-in key, message and CLI message
// tables; afterwards no tree exists.
void tpl_reset_to_builtin(void);
