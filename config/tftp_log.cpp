#include "config/tftp_log.h"

#include "core/date_time.h"
#include "core/file_io.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

// A line is taken whole up to this many characters; the rest of a longer line is skipped up to its end,
// so that no part of it is ever read as a line of its own.
static const size_t k_lineMax = TFTPLOG_LINE_MAX;

static const char k_unknownEvent[] = "unknow event";

// ---------------------------------------------------------------------------------------------
// Entry list

C_TftpLogEntryList::C_TftpLogEntryList() : C_PtrList(-1, 10, true) {}

C_TftpLogEntryList::~C_TftpLogEntryList()
{
    // The base destructor would free the entries as plain memory: delete them here.
    Clear(true);
}

void C_TftpLogEntryList::DeleteItem(void* item)
{
    delete static_cast<C_TftpLogEntry*>(item);
}

C_TftpLogEntry* C_TftpLogEntryList::GetEntry(int i) const
{
    return static_cast<C_TftpLogEntry*>(Get(i));
}

// ---------------------------------------------------------------------------------------------
// Path

std::string TftpLog_FilePath(const std::string& directory, const std::string& day)
{
    std::string path = directory;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + "tftpd-" + day + ".log";
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// The tokens of one line: the runs of characters above 32 (taken unsigned, so bytes from 128 up belong
// to tokens; a NUL is a blank), as pieces of the line. A token the line lacks reads as empty.
class LineTokens {
public:
    LineTokens(const char* line, size_t n)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
        for (size_t i = 0; i < n;) {
            while (i < n && p[i] < 33)
                i++;
            size_t start = i;
            while (i < n && p[i] >= 33)
                i++;
            if (i > start)
                m_tokens.emplace_back(line + start, i - start);
        }
    }

    int Count() const { return static_cast<int>(m_tokens.size()); }
    // Token n, counted from 1.
    std::string_view Bytes(int n) const
    {
        return n >= 1 && n <= Count() ? m_tokens[static_cast<size_t>(n - 1)] : std::string_view();
    }
    std::string Text(int n) const { return std::string(Bytes(n)); }
    bool Is(int n, const char* upper, const char* lower) const
    {
        std::string_view t = Bytes(n);
        return t == upper || t == lower;
    }
    // Tokens n onward, each followed by one blank.
    std::string From(int n) const
    {
        std::string text;
        for (int i = n; i <= Count(); i++) {
            text += Bytes(i);
            text += ' ';
        }
        return text;
    }

private:
    std::vector<std::string_view> m_tokens;
};

// Builds the entries of one load. The newest entry of every PID is remembered, so that a result line
// finds it without walking back through the whole day.
class DayReader {
public:
    DayReader(C_TftpLogEntryList* entries, const std::string& day) : m_entries(entries), m_day(day) {}

    void ParseLine(const char* line, size_t n);

private:
    C_TftpLogEntry* NewEntry(const LineTokens& tokens);
    C_TftpLogEntry* NewestOrNew(const LineTokens& tokens);

    C_TftpLogEntryList* m_entries;
    std::string m_day;
    std::unordered_map<std::string, int> m_newestOfPid; // PID bytes -> index of its newest entry
};

C_TftpLogEntry* DayReader::NewEntry(const LineTokens& tokens)
{
    C_TftpLogEntry* entry = new C_TftpLogEntry();
    if (!m_entries->Add(entry)) {
        delete entry;
        return nullptr;
    }
    m_newestOfPid[std::string(tokens.Bytes(2))] = m_entries->Count() - 1;
    return entry;
}

C_TftpLogEntry* DayReader::NewestOrNew(const LineTokens& tokens)
{
    auto found = m_newestOfPid.find(std::string(tokens.Bytes(2)));
    if (found != m_newestOfPid.end())
        return m_entries->GetEntry(found->second);
    return NewEntry(tokens);
}

void DayReader::ParseLine(const char* line, size_t n)
{
    LineTokens tokens(line, n);
    if (tokens.Count() == 0)
        return; // blanks only

    C_TftpLogEntry* entry = nullptr;
    if (tokens.Is(3, "READ", "read") || tokens.Is(3, "WRITE", "write")) {
        entry = NewEntry(tokens);
        if (entry == nullptr)
            return;
        entry->Event = tokens.Text(3);
        entry->IP = tokens.Text(4);
        entry->FileName = tokens.Text(5);
        entry->Size = tokens.Text(6);
        // A failed read carries its reason behind the size "-1".
        if (tokens.Is(3, "READ", "read") && tokens.Bytes(6) == "-1" && tokens.Count() > 6)
            entry->Message = tokens.From(7);
    } else if (tokens.Is(3, "OK", "ok")) {
        entry = NewestOrNew(tokens);
        if (entry == nullptr)
            return;
        entry->Result = tokens.Text(3);
        entry->Message = tokens.Text(4);
    } else if (tokens.Is(3, "FAIL", "fail") || tokens.Is(3, "ERROR", "error")) {
        entry = NewestOrNew(tokens);
        if (entry == nullptr)
            return;
        entry->Result = tokens.Text(3);
        if (tokens.Count() > 3)
            entry->Message = tokens.From(4);
    } else if (tokens.Is(3, "WARN", "warn")) {
        entry = NewEntry(tokens);
        if (entry == nullptr)
            return;
        entry->Event = tokens.Text(3);
        if (tokens.Count() > 3)
            entry->Message = tokens.From(4);
    } else {
        // Any other keyword, and a line of one or two tokens that has none.
        entry = NewEntry(tokens);
        if (entry == nullptr)
            return;
        entry->Message = k_unknownEvent;
    }
    entry->Time = tokens.Text(1);
    entry->PID = tokens.Text(2);
    entry->Date = m_day;
}

// Reads a stream line by line. A CR, an LF or a CR LF ends a line (a CR LF gives an empty line between
// the two, which the caller skips like any empty line). A line keeps its first k_lineMax characters; the
// rest of it is read past, never handed out.
class LineReader {
public:
    explicit LineReader(FILE* f) : m_file(f) {}

    // The next line without its end, or false at the end of the stream.
    bool Next(std::string* line)
    {
        line->clear();
        bool any = false;
        for (;;) {
            if (m_pos == m_end && !Fill())
                return any;
            any = true;
            const char* start = m_buf + m_pos;
            const char* stop = m_buf + m_end;
            const char* hit = start;
            while (hit < stop && *hit != '\n' && *hit != '\r')
                hit++;
            size_t room = k_lineMax - std::min(k_lineMax, line->size());
            line->append(start, std::min(room, static_cast<size_t>(hit - start)));
            m_pos = static_cast<size_t>(hit - m_buf);
            if (hit < stop) {
                m_pos++; // the line end itself
                return true;
            }
        }
    }

private:
    bool Fill()
    {
        m_pos = 0;
        m_end = fread(m_buf, 1, sizeof m_buf, m_file);
        return m_end > 0;
    }

    FILE* m_file;
    char m_buf[65536];
    size_t m_pos = 0;
    size_t m_end = 0;
};

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

void Recount(const C_TftpLogEntryList& entries, TftpLogCounters* counters)
{
    *counters = TftpLogCounters();
    for (int i = 0; i < entries.Count(); i++) {
        const C_TftpLogEntry* e = entries.GetEntry(i);
        if (e == nullptr || (e->Event != "READ" && e->Event != "read"))
            continue;
        bool ok = e->Result == "OK";
        if (Contains(e->FileName, ".profile")) {
            counters->profileReads++;
            counters->profileReadsOk += ok;
        } else if (Contains(e->FileName, ".template")) {
            counters->templateReads++;
            counters->templateReadsOk += ok;
        } else {
            counters->otherReads++;
            counters->otherReadsOk += ok;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Log data

C_TftpLogData::C_TftpLogData(const std::string& dir) : directory(dir), missing(false), readError(FILE_READ_OK) {}

bool C_TftpLogData::Load()
{
    entries.Clear(true);
    if (day.empty()) {
        DateTimeRec now = {};
        DateTime_Now(&now);
        char text[40];
        snprintf(text, sizeof text, "%02d%02d%02d", now.year % 100, now.month, now.day);
        day = text;
    }
    // Only a regular file is read: a FIFO or a device (a link to /dev/zero) would stall the window.
    FILE* f = File_OpenRegular(TftpLog_FilePath(directory, day).c_str(), &readError);
    struct stat st;
    if (f != nullptr && (fstat(fileno(f), &st) != 0 || st.st_size > TFTPLOG_FILE_MAX)) {
        readError = FILE_READ_TOO_LARGE;
        fclose(f);
        f = nullptr;
    }
    if (f == nullptr) {
        missing = true;
        return false;
    }
    bool read = ReadStream(f);
    fclose(f);
    if (!read) {
        readError = FILE_READ_FAILED;
        missing = true;
    }
    return read;
}

bool C_TftpLogData::ReadStream(FILE* f)
{
    entries.Clear(true);
    if (f == nullptr)
        return false;
    DayReader reader(&entries, day);
    LineReader lines(f);
    std::string line;
    while (lines.Next(&line)) {
        if (line.empty() || line[0] == '#')
            continue;
        reader.ParseLine(line.data(), line.size());
    }
    // A day cut short by a read error is not shown as if it were the whole day.
    if (ferror(f)) {
        entries.Clear(true);
        return false;
    }
    Recount(entries, &counters);
    return true;
}
