// Option handlers: the functions behind the handler nodes of the command tree, which map one option or
// one table row onto one or more configuration keys, with the registry whose slot numbers templates
// store, the generic handler for values held in a node, the LINE_INFO printer, the codec table and the
// packet-time and address helpers.
#pragma once

#include <cstdint>

#include "config/cli_tree.h"

enum {
    CLI_HANDLER_COUNT = 51,    // slots of g_cliHandlers; a template's slot 51 or more means generic
    CLI_CODEC_COUNT = 5,       // rows of g_cliCodecTable
    CLI_STUB_ANSWER = 2001,    // what the four placeholder handlers answer to every operation
    CLI_LONG_LEVELS = 6,       // levels of the long-distance control and exception lists
    CLI_LONG_PER_LEVEL = 20,   // codes per level
    CLI_LONG_CODE_MAX = 10,    // characters of one long-distance code
    CLI_ROW_FIELDS_MAX = 6     // the most value fields of one table row
};

// One codec: its name and frame figures, indexed by codec number.
struct CliCodecInfo {
    const char* name;       // "G.711 u-law 64kbps" ...
    int32_t bytesPerFrame;  // payload bytes of one frame
    int32_t msPerFrame;     // milliseconds of one frame
};

extern const CliCodecInfo g_cliCodecTable[CLI_CODEC_COUNT];
extern const char* const g_cliCodecNames[CLI_CODEC_COUNT]; // the same names, for LINE_INFO

// The registry. A handler's slot is how a template names it, so the order never changes.
extern const OptionHandler g_cliHandlers[CLI_HANDLER_COUNT];
extern const int32_t g_cliHandlerCount; // CLI_HANDLER_COUNT

// The node's value is computed on every read (the gateway's current time and current address): what an
// editor shows of it is no edit. False for null and for nodes without a handler.
bool cli_node_is_computed(ConfigTreeNode* node);

// --- handlers ---
// Every handler has the OptionHandler form (operation, node, index, value). Text answers are left in
// g_cliResult; every text operation sets it, to "" when there is nothing to show. A SET that is refused
// answers 0 with the reason in g_cliError and changes nothing.
//
// Selection: a member is selected by the flags of the keys it stores, a table by those of its row keys
// (IS_SELECTED when any is set; SELECT sets or clears all of them), and needs the flag bytes for both
// (0 without). Tables that are rows of the same keys (the four tone tables, the six levels of a
// long-distance list) are thereby selected together. The members that store nothing, the gateway's
// current address and time (computed at every read) and the two command-line settings, answer 1 to
// both operations and touch no flag.
//
// Table rows: a SET takes the fields of a row from g_cliArgv (from g_cliFirstValueArg on) when the
// vector holds all of them, otherwise from the value text split at blanks, where a field shown in
// parentheses may be given in them ("()" is the empty field). Too few fields answer 0 with 10032, too
// many (in the vector or in the text) 10031; a row index outside the table answers "" and 1, except for
// SET, which answers 0 with 10036. Integer fields refuse any other text with 10238.

// Values held in the node itself (count x elemSize bytes); status nodes answer "<STATUS>".
uint32_t cli_opt_generic(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);
// RTP LINE_INFO: GET writes the RTP figures of every line to the console; the answer is always 1.
uint32_t cli_opt_line_info(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);

uint32_t cli_opt_ip_type(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);          // 0
uint32_t cli_opt_current_ip(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);       // 1
uint32_t cli_opt_lan_qos(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);          // 2
uint32_t cli_opt_tone_group_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 3
uint32_t cli_opt_dial_tone(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 4
uint32_t cli_opt_congestion_tone(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);  // 5
uint32_t cli_opt_busy_tone(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 6
uint32_t cli_opt_ring_back_tone(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 7
uint32_t cli_opt_codec(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);            // 8
uint32_t cli_opt_packet_time(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);      // 9
uint32_t cli_opt_comfort_noise(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);    // 10
uint32_t cli_opt_fax_type(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);         // 11
uint32_t cli_opt_digitmap(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);         // 12
uint32_t cli_opt_speeddial(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 13
uint32_t cli_opt_iad_time(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);         // 14
uint32_t cli_opt_stub_a(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);           // 15
uint32_t cli_opt_stub_b(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);           // 16
uint32_t cli_opt_stub_c(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);           // 17
uint32_t cli_opt_stub_d(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);           // 18
uint32_t cli_opt_restore_confirm(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);  // 19
uint32_t cli_opt_keyboard_idle_timeout(uint32_t op, ConfigTreeNode* node, int32_t index,
                                       void* value);                                              // 20
uint32_t cli_opt_nat_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);       // 21
uint32_t cli_opt_stun_enable(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);      // 22
uint32_t cli_opt_ddns_group(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);       // 23
uint32_t cli_opt_phone_book(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);       // 24
uint32_t cli_opt_port_filter(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);      // 25
uint32_t cli_opt_ip_filter(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 26
uint32_t cli_opt_virtual_server(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 27
uint32_t cli_opt_whole_flood(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);      // 28
uint32_t cli_opt_per_source_ip(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);    // 29
uint32_t cli_opt_dos_property(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);     // 30
uint32_t cli_opt_pin(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);              // 31
uint32_t cli_opt_busy_tone_cadence(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 32
uint32_t cli_opt_user_tone(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 33
uint32_t cli_opt_security_group(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 34
uint32_t cli_opt_route(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);            // 35
uint32_t cli_opt_source_ip(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);        // 36
uint32_t cli_opt_long_control_0(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 37
uint32_t cli_opt_long_control_1(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 38
uint32_t cli_opt_long_control_2(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 39
uint32_t cli_opt_long_control_3(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 40
uint32_t cli_opt_long_control_4(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 41
uint32_t cli_opt_long_control_5(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);   // 42
uint32_t cli_opt_long_exception_0(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 43
uint32_t cli_opt_long_exception_1(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 44
uint32_t cli_opt_long_exception_2(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 45
uint32_t cli_opt_long_exception_3(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 46
uint32_t cli_opt_long_exception_4(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 47
uint32_t cli_opt_long_exception_5(uint32_t op, ConfigTreeNode* node, int32_t index, void* value); // 48
uint32_t cli_opt_caller_filter(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);    // 49
uint32_t cli_opt_country_code(uint32_t op, ConfigTreeNode* node, int32_t index, void* value);     // 50

// --- query ---

// The slot of a handler in g_cliHandlers; -1 when it is not there (generic, LINE_INFO, null).
int32_t cli_handler_index(OptionHandler handler);
// The instances 0..n-1 of a node that hold a value: its count (cli_node_count), cut for a handler node at
// the first row its handler answers CLI_OP_HAS_ROW with 0 (the digit map's node counts the 60 elements of
// its keys while the table holds 50 rows). Such a row shows empty and refuses every value.
int32_t cli_handler_rows(ConfigTreeNode* node);
// Whether text, the row that a table node shows at index (counted as cli_node_text counts it), reads
// back from a CLI line as exactly the fields the row holds. A CLI line carries no quoting: its reader
// makes every run of blanks one and drops a blank at either end, then splits the text as a SET does;
// only when that gives too few fields does it split the text as written at every blank, each piece a
// field as it is (so a row that shows an empty field as two blanks in a row, or a blank at either end,
// still reads back). So a field holding a blank does not travel in a blank-separated row, nor one
// holding two blanks in a row or ")" followed by a blank in a row shown in parentheses, nor a row cut at
// the 200 characters of a shown row. text may be g_cliResult. Answers 1 when it reads back, 0 when it
// does not (also for a row outside the table), -1 when the node shows no table rows: its value is one
// text, read back whole.
int cli_row_text_reads_back(ConfigTreeNode* node, int32_t index, const char* text);

// Packet time of a codec. ms to frames: G.723.1 (codec 1) takes 30..90 ms (else 60), the others
// 20..90 ms (else 20), divided by the codec's frame length. Frames to ms: G.723.1 takes 1..3 frames,
// the others 2..9; a count outside that gives twice the product. An unknown codec answers 0.
int32_t cli_packet_ms_to_frames(int32_t codec, int32_t ms);
int32_t cli_packet_frames_to_ms(int32_t codec, int32_t frames);

// 1 when the dotted addresses a and b lie in one network under maskB, else 2 when they do under maskA,
// else 0. A text that is no address counts as 255.255.255.255.
int cli_ip_same_net(const char* a, const char* maskA, const char* b, const char* maskB);

// Two index mappings kept with the handlers; nothing in the program calls them.
// a: 0->0, 1->4, 2->1, 3->3, anything else->2.  b: 0->0, 3->3, 4->1, anything else->2.
int32_t cli_index_map_a(int32_t i);
int32_t cli_index_map_b(int32_t i);
