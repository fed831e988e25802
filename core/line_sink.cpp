#include "core/line_sink.h"

#include "core/text.h"
#include "core/wx_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Messages and prefixes are cut at these sizes, NUL included.
enum { FORMAT_BUFFER_SIZE = 1024, PREFIX_BUFFER_SIZE = 50, DEFAULT_BUFFER_SIZE = 1024, MIN_BUFFER_SIZE = 100 };

static C_LineSink* s_consoleTarget = nullptr;

// Length of the UTF-8 character at text[at] (the text runs to end): 1 for ASCII and for a byte that
// starts no valid character, 0 when the character's bytes run past end.
static size_t CharLength(const char* text, size_t at, size_t end)
{
    int n = Utf8_CharLength(text + at, end - at);
    return n < 0 ? 1 : (size_t)n;
}

// Length of the unit that starts at text[at]: a "$" with the character after it (a markup code, or the
// character it stands for), else one UTF-8 character; 0 when the unit runs past end.
static size_t UnitLength(const char* text, size_t at, size_t end)
{
    if (text[at] != '$')
        return CharLength(text, at, end);
    if (at + 1 >= end)
        return 0;
    size_t n = CharLength(text, at + 1, end);
    return n == 0 ? 0 : n + 1;
}

// The longest start of text[0, end) of at most limit bytes that splits neither a character nor a "$"
// code. Units are counted from the start of the text: only there is it known which "$" opens a code.
static size_t UnitBoundary(const char* text, size_t end, size_t limit)
{
    size_t at = 0;
    while (at < end) {
        size_t n = UnitLength(text, at, end);
        if (n == 0 || at + n > limit)
            break;
        at += n;
    }
    return at;
}

// Formats a message. One longer than FORMAT_BUFFER_SIZE - 1 bytes is cut to fit, at the start of a
// character or "$" code, and keeps its final "\n" so that the next message starts a line of its own.
// False when the format fails.
QM_PRINTF_FORMAT(2, 0) static bool FormatMessage(std::string* out, const char* format, va_list args)
{
    char text[FORMAT_BUFFER_SIZE];
    va_list again;
    va_copy(again, args);
    int n = vsnprintf(text, sizeof text, format, args);
    if (n < 0) {
        va_end(again);
        return false;
    }
    if (static_cast<size_t>(n) < sizeof text) {
        va_end(again);
        out->assign(text, static_cast<size_t>(n));
        return true;
    }
    std::string full(static_cast<size_t>(n) + 1, '\0');
    n = vsnprintf(&full[0], full.size(), format, again);
    va_end(again);
    if (n < 0)
        return false;
    full.resize(static_cast<size_t>(n));
    bool lineEnd = full.back() == '\n';
    size_t keep = UnitBoundary(full.data(), full.size(), sizeof text - 1 - (lineEnd ? 1 : 0));
    out->assign(full, 0, keep);
    if (lineEnd)
        *out += '\n';
    return true;
}

// Formats one prefix from a format that the program sets (never outside input) into a fixed buffer.
static void FormatPrefix(const wxString& format, int a, int b, int c, char* out, size_t outSize)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (snprintf(out, outSize, format.utf8_str().data(), a, b, c) < 0)
        out[0] = '\0';
#pragma GCC diagnostic pop
}

C_LineSink::C_LineSink()
    : m_flushThreshold(0), m_fill(0), m_size(0), m_buffer(nullptr), m_linesEmitted(0), m_keepNewline(true),
      m_dateFormat("%04d/%02d/%02d "), m_timeFormat("%02d:%02d:%02d "), m_datePrefix(false)
{
}

C_LineSink::~C_LineSink()
{
    // An unfinished line is not flushed: OutputLine belongs to a subclass that is gone already.
    free(m_buffer);
}

bool C_LineSink::AllocBuffer(int size)
{
    if (size < 1)
        size = DEFAULT_BUFFER_SIZE;
    else if (size < MIN_BUFFER_SIZE)
        size = MIN_BUFFER_SIZE;
    char* buffer = static_cast<char*>(calloc(static_cast<size_t>(size), 1));
    if (buffer == nullptr)
        return false;
    free(m_buffer);
    m_buffer = buffer;
    m_size = size;
    m_flushThreshold = size - 1;
    m_fill = 0;
    return true;
}

void C_LineSink::FreeBuffer()
{
    free(m_buffer);
    m_buffer = nullptr;
    m_size = 0;
    m_flushThreshold = 0;
    m_fill = 0;
}

void C_LineSink::SetTimeFormat(const wxString& format)
{
    m_timeFormat = format;
}

void C_LineSink::SetKeepNewline(bool keep)
{
    m_keepNewline = keep;
}

void C_LineSink::SetDatePrefix(bool on)
{
    m_datePrefix = on;
}

void C_LineSink::EmitLine()
{
    m_buffer[m_fill] = '\0';
    m_fill = 0;
    m_linesEmitted++;
    OutputLine(m_buffer);
}

void C_LineSink::EmitFullLine()
{
    // The line is handed over up to its last whole character or "$" code; the rest opens the next line.
    size_t keep = UnitBoundary(m_buffer, static_cast<size_t>(m_fill), static_cast<size_t>(m_fill));
    if (keep == 0 || keep == static_cast<size_t>(m_fill)) {
        EmitLine();
        return;
    }
    char rest[8]; // a unit is at most "$" and a 4-byte character
    size_t restLength = static_cast<size_t>(m_fill) - keep;
    memcpy(rest, m_buffer + keep, restLength);
    m_fill = static_cast<int32_t>(keep);
    EmitLine();
    memcpy(m_buffer, rest, restLength);
    m_fill = static_cast<int32_t>(restLength);
}

void C_LineSink::Write(const char* text)
{
    if (text == nullptr)
        return;
    if (m_buffer == nullptr) {
        OutputLine(text);
        return;
    }
    for (const char* p = text; *p != '\0'; p++) {
        if (*p == '\n') {
            if (m_keepNewline)
                m_buffer[m_fill++] = '\n';
            EmitLine();
            continue;
        }
        m_buffer[m_fill++] = *p;
        if (m_fill >= m_flushThreshold)
            EmitFullLine();
    }
}

static struct tm LocalTime(time_t when)
{
    struct tm local;
    if (localtime_r(&when, &local) == nullptr)
        memset(&local, 0, sizeof local);
    return local;
}

void C_LineSink::WriteTimestamped(const char* text)
{
    if (text == nullptr)
        return;
    struct tm local = LocalTime(time(nullptr));
    char prefix[PREFIX_BUFFER_SIZE];
    if (m_datePrefix) {
        FormatPrefix(m_dateFormat, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, prefix, sizeof prefix);
        Write(prefix);
    }
    FormatPrefix(m_timeFormat, local.tm_hour, local.tm_min, local.tm_sec, prefix, sizeof prefix);
    Write(prefix);
    Write(text);
}

void C_LineSink::Printf(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    bool ok = FormatMessage(&text, format, args);
    va_end(args);
    if (ok)
        Write(text.c_str());
}

void C_LineSink::PrintfTimestamped(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintfTimestamped(format, args);
    va_end(args);
}

void C_LineSink::VPrintfTimestamped(const char* format, va_list args)
{
    std::string text;
    if (FormatMessage(&text, format, args))
        WriteTimestamped(text.c_str());
}

void C_LineSink::VPrintfRaw(const char* format, va_list args)
{
    std::string text;
    if (FormatMessage(&text, format, args))
        OutputLine(text.c_str());
}

void C_LineSink::NewLine()
{
    OutputLine("\n");
}

void C_LineSink::HexDump(const void* bytes, int n)
{
    if (bytes == nullptr || n < 1)
        return;
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    char row[64]; // 11 + 8 * 3 + 4 + 8 * 2 characters and a NUL
    for (int64_t offset = 0; offset < n; offset += 8) {
        size_t len = static_cast<size_t>(snprintf(row, sizeof row, "%08X   ", static_cast<unsigned>(offset)));
        for (int64_t k = offset; k < offset + 8; k++) {
            if (k < n)
                len += static_cast<size_t>(snprintf(row + len, sizeof row - len, "%02X ", data[k]));
            else
                len += static_cast<size_t>(snprintf(row + len, sizeof row - len, "   "));
        }
        len += static_cast<size_t>(snprintf(row + len, sizeof row - len, " |  "));
        for (int64_t k = offset; k < offset + 8; k++) {
            if (k >= n)
                len += static_cast<size_t>(snprintf(row + len, sizeof row - len, "  "));
            else if (data[k] >= 32 && data[k] <= 127)
                len += static_cast<size_t>(snprintf(row + len, sizeof row - len, "%c ", data[k]));
            else
                len += static_cast<size_t>(snprintf(row + len, sizeof row - len, "_ "));
        }
        Write(row);
        Write("\n");
    }
}

wxString C_LineSink::FormatTimePrefix(time_t when) const
{
    struct tm local = LocalTime(when);
    char prefix[PREFIX_BUFFER_SIZE];
    FormatPrefix(m_timeFormat, local.tm_hour, local.tm_min, local.tm_sec, prefix, sizeof prefix);
    return Text_ToWx(prefix);
}

wxString C_LineSink::FormatDateTimePrefix() const
{
    struct tm local = LocalTime(time(nullptr));
    char prefix[PREFIX_BUFFER_SIZE];
    wxString out;
    if (m_datePrefix) {
        FormatPrefix(m_dateFormat, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, prefix, sizeof prefix);
        out = Text_ToWx(prefix);
    }
    FormatPrefix(m_timeFormat, local.tm_hour, local.tm_min, local.tm_sec, prefix, sizeof prefix);
    out += Text_ToWx(prefix);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Console

void Console_SetTarget(C_LineSink* sink)
{
    s_consoleTarget = sink;
}

C_LineSink* Console_GetTarget()
{
    return s_consoleTarget;
}

void Console_OutputLine(const char* text)
{
    if (s_consoleTarget != nullptr && text != nullptr)
        s_consoleTarget->OutputLine(text);
}

void Console_WriteTimestamped(const char* text)
{
    if (s_consoleTarget != nullptr)
        s_consoleTarget->WriteTimestamped(text);
}

void Console_Printf(const char* format, ...)
{
    if (s_consoleTarget == nullptr || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    s_consoleTarget->VPrintfRaw(format, args);
    va_end(args);
}

void Console_PrintfTimestamped(const char* format, ...)
{
    if (s_consoleTarget == nullptr || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    s_consoleTarget->VPrintfTimestamped(format, args);
    va_end(args);
}

void Console_NewLine()
{
    if (s_consoleTarget != nullptr)
        s_consoleTarget->NewLine();
}

std::string Console_Literal(const char* text)
{
    std::string literal;
    for (const char* c = text; c != nullptr && *c != '\0'; c++) {
        if (*c == '$')
            literal += '$';
        literal += *c;
    }
    return literal;
}
