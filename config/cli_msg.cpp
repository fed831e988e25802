// CLI message table, message lookup and the console error banner.
#include "config/cli_msg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/messages.h"
#include "core/line_sink.h"

const char* const cli_msg[CLI_MSG_COUNT] = {
#include "config/cli_msg_rows.inc"
};

const char* const* g_cliMsgTable = cli_msg;
int32_t g_cliMsgCount = CLI_MSG_COUNT;
int32_t g_cliMsgLanguage = 0;
int32_t g_cliError = 0;

// The "*Msg#%d" text of the last missing row.
static char s_missingText[CLI_MSG_MISSING_SIZE];

enum { CLI_ERROR_TEXT_MAX = 1023 }; // characters of a formatted error message

static const char kErrorBanner[] = "******************** ERROR";

void cli_msg_set_language(int32_t column)
{
    if (column == 0)
        g_cliMsgLanguage = column;
}

void cli_msg_reset(void)
{
    g_cliMsgTable = cli_msg;
    g_cliMsgCount = CLI_MSG_COUNT;
}

void cli_msg_install(const char* const* table, int32_t count)
{
    if (table == nullptr || count < 0)
        return;
    g_cliMsgTable = table;
    g_cliMsgCount = count;
}

const char* cli_msg_text(int32_t id)
{
    if (id < CLI_MSG_BASE)
        return Msg_Get(id, -1);
    int32_t row = id - CLI_MSG_BASE;
    // The table has one language column, so the row's text is the column-0 text.
    if (g_cliMsgTable != nullptr && row < g_cliMsgCount && g_cliMsgTable[row] != nullptr)
        return g_cliMsgTable[row];
    snprintf(s_missingText, sizeof s_missingText, "*Msg#%d", row);
    return s_missingText;
}

void cli_error(const char* format, ...)
{
    // Room for 1023 characters of message, a line feed and the NUL.
    char text[CLI_ERROR_TEXT_MAX + 2];
    text[0] = '\0';
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        vsnprintf(text, CLI_ERROR_TEXT_MAX + 1, format, args);
        va_end(args);
    }
    // The message and its line end go through the time-stamped (buffered) write in one piece, so its
    // line is complete before the closing banner, which is written straight to the console. An empty
    // message ends its line too, or its time prefix would wait in the buffer behind the banner.
    size_t n = strlen(text);
    if (n == 0 || text[n - 1] != '\n') {
        text[n] = '\n';
        text[n + 1] = '\0';
    }
    Console_Printf("%s[\n** ", kErrorBanner);
    Console_WriteTimestamped(text);
    Console_Printf("%s]\n", kErrorBanner);
}
