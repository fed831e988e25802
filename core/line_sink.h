// Line sink and console output: the writer that gathers text into lines, puts time prefixes in front of
// messages and hands each finished line to one virtual OutputLine, and the Console_* functions through
// which any code writes to the console sink that the main window installs.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <string>
#include <wx/string.h>

#ifndef QM_PRINTF_FORMAT
#define QM_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

// An abstract line writer. Messages may carry the "$" colour markup; the sink passes it through.
// Buffered (after AllocBuffer) it gathers characters into lines; unbuffered it hands every text to
// OutputLine as it comes.
class C_LineSink {
public:
    C_LineSink();
    virtual ~C_LineSink();
    C_LineSink(const C_LineSink&) = delete;
    C_LineSink& operator=(const C_LineSink&) = delete;

    // Receives one line (or, from the unbuffered paths, any text). Never null.
    virtual void OutputLine(const char* text) = 0;

    // --- set-up ---
    // Allocates the line buffer: a size below 1 becomes 1024, one below 100 becomes 100. A buffer held
    // already is freed first, its unfinished line dropped. False when out of memory (the sink then
    // stays as it was).
    bool AllocBuffer(int size);
    void FreeBuffer(); // unbuffered again; an unfinished line is dropped
    void SetTimeFormat(const wxString& format);
    void SetKeepNewline(bool keep);
    void SetDatePrefix(bool on);

    // --- writing ---
    void Write(const char* text);            // a null text writes nothing
    void WriteTimestamped(const char* text); // prefixes of the current local time, then the text
    // The printf members cut a message at 1023 bytes: at the start of the UTF-8 character or "$" code
    // that would cross that bound, and one that ended with "\n" keeps it (within the 1023 bytes).
    void Printf(const char* format, ...) QM_PRINTF_FORMAT(2, 3);
    void PrintfTimestamped(const char* format, ...) QM_PRINTF_FORMAT(2, 3);
    void VPrintfTimestamped(const char* format, va_list args) QM_PRINTF_FORMAT(2, 0);
    void VPrintfRaw(const char* format, va_list args) QM_PRINTF_FORMAT(2, 0); // past the buffer
    void NewLine();                                                            // "\n" past the buffer
    // Rows of 8 bytes: "%08X   " offset, "%02X " per byte, " |  ", then "%c " for bytes 32..127 and
    // "_ " for others; blanks fill a short last row.
    void HexDump(const void* bytes, int n);

    // --- query ---
    wxString FormatTimePrefix(time_t when) const; // the time prefix of a time, in local time
    wxString FormatDateTimePrefix() const;        // date (when on) and time prefix of the current time

    int32_t m_flushThreshold; // size - 1: characters after which a line is emitted without a line end
                              // (up to its last whole UTF-8 character or "$" code; the rest goes on)
    int32_t m_fill;           // characters gathered for the current line
    int32_t m_size;           // the buffer's size in bytes; 0 while unbuffered
    char* m_buffer;           // the line buffer, C heap; null while unbuffered
    int32_t m_linesEmitted;   // lines handed from the buffer to OutputLine
    bool m_keepNewline;       // an emitted line keeps its "\n"; true at construction
    wxString m_dateFormat;    // printf format with year, month, day; "%04d/%02d/%02d "
    wxString m_timeFormat;    // printf format with hour, minute, second; "%02d:%02d:%02d "
    bool m_datePrefix;        // the date prefix goes before the time prefix; false at construction

private:
    void EmitLine();
    void EmitFullLine(); // a line that reached m_flushThreshold
};

// --- console target ---
// The sink that the Console_* functions write to: the main window sets itself when it is built and
// clears the target first thing in its destructor. While the target is null (batch mode, or before
// the window exists) the console functions do nothing. The sink is not owned.
void Console_SetTarget(C_LineSink* sink);
C_LineSink* Console_GetTarget();

// --- console output ---
void Console_OutputLine(const char* text);        // straight to OutputLine: no buffer, no prefix
void Console_WriteTimestamped(const char* text);  // time prefix, through the buffer
void Console_Printf(const char* format, ...) QM_PRINTF_FORMAT(1, 2);            // raw, no prefix
void Console_PrintfTimestamped(const char* format, ...) QM_PRINTF_FORMAT(1, 2); // time prefix, buffered
void Console_NewLine();

// Outside text (a file name, a node name from a template, what an operator typed) as the console shows
// it literally: every "$" doubled, so that none of it is read as a colour code. Null gives "".
std::string Console_Literal(const char* text);
