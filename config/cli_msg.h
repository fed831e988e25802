// CLI message table: the help and error texts of the command tree by message id, the lookup of any
// message id, the last CLI error id and the console error banner.
#pragma once

#include <cstdint>

enum {
    CLI_MSG_BASE = 10000,   // message ids from here on are rows of the CLI table (row = id - 10000)
    CLI_MSG_COUNT = 279,    // rows of the built-in table
    CLI_MSG_MISSING_SIZE = 32 // bytes of the buffer that holds the "*Msg#%d" text of a missing row
};

// Message ids that the code names (the help texts of the tree name theirs as numbers).
enum CliMsgId {
    CLI_MSG_ROOT_DIRECTORY = 10023,        // "Root Directory": help text of the root "/"
    CLI_MSG_TOO_MANY_PARAMETERS = 10031,   // "Too Many Parameters"
    CLI_MSG_TOO_FEW_PARAMETERS = 10032,    // "Too Few Parameters"
    CLI_MSG_OUT_OF_RANGE = 10036,          // "Parameter Out Of Range"
    CLI_MSG_INDEX_NOT_INTEGER = 10039,     // "Index Has To Be Integer"
    CLI_MSG_SAME_AS_OTHER_CODE = 10200,    // "parameter is the same as other code"
    CLI_MSG_REMOTE_LAN_CONFLICT = 10214,   // "Remote Group conflict with LAN port"
    CLI_MSG_LOCAL_REMOTE_CONFLICT = 10215, // "Local Group conflict with other Remote Group"
    CLI_MSG_REMOTE_LOCAL_CONFLICT = 10216, // "Remote Group conflict with Local Group"
    CLI_MSG_PORT_ORDER = 10219,            // "Starting Port should be less than Ending Port"
    CLI_MSG_IP_ORDER = 10221,              // "Starting IP should be less than Ending IP"
    CLI_MSG_ONLY_DIGITS = 10238,           // "Parameter must contains only digits"
    CLI_MSG_ZERO_OR_ONE = 10239            // "Parameter is either 0 or 1"
};

// The built-in table: one English text per row, row 0 the empty text.
extern const char* const cli_msg[CLI_MSG_COUNT];

extern const char* const* g_cliMsgTable; // the table in use: cli_msg, or a loaded template's
extern int32_t g_cliMsgCount;            // rows of g_cliMsgTable
extern int32_t g_cliMsgLanguage;         // language column in use; only column 0 exists
// Message id of the last refused CLI value or argument; zeroed only by cli_init.
extern int32_t g_cliError;

// --- change ---

// Selects the language column; only 0 is accepted, any other value leaves the column unchanged.
void cli_msg_set_language(int32_t column);
// Reinstalls the built-in table.
void cli_msg_reset(void);
// Installs a table read from a template (count rows, not copied; the rows stay the caller's until
// cli_msg_reset). A null table or a negative count installs nothing.
void cli_msg_install(const char* const* table, int32_t count);

// --- query ---

// The text of any message id, never null: from 10000 on the row id - 10000 of the table in use, or
// "*Msg#%d" with the row number when the row is missing (valid until the next missing lookup); below
// 10000 the general message table in the current language.
const char* cli_msg_text(int32_t id);

// --- report ---

// Writes the error banner with the formatted message (at most 1023 characters) to the console:
// "******************** ERROR[", then "** " and the time-stamped message on its own line, then
// "******************** ERROR]". Silent while no console is installed (batch mode).
void cli_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
