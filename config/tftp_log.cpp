#include "config/tftp_log.h"

#include "core/date_time.h"
#include "core/file_io.h"
#include "core/text.h"
#include "core/wx_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

// Lines are taken in pieces of at most this many characters; the rest of a longer line is read as
// lines of its own.
static const int k_pieceChars = 98;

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

wxString TftpLog_FilePath(const wxString& directory, const wxString& day)
{
    wxString path = directory;
    if (!path.empty() && !path.EndsWith("/"))
        path += "/";
    return path + "tftpd-" + day + ".log";
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// The tokens of one line, as bytes; a token the line lacks reads as empty.
class LineTokens {
public:
    explicit LineTokens(PtrArray* tokens) : m_tokens(tokens) {}
    ~LineTokens()
    {
        if (m_tokens != nullptr) {
            PtrArray_Destroy(m_tokens, true);
            free(m_tokens);
        }
    }
    LineTokens(const LineTokens&) = delete;
    LineTokens& operator=(const LineTokens&) = delete;

    int Count() const { return PtrArray_Count(m_tokens); }
    // Token n, counted from 1.
    const char* Bytes(int n) const
    {
        const char* t = static_cast<const char*>(PtrArray_Get(m_tokens, n - 1));
        return t != nullptr ? t : "";
    }
    wxString Text(int n) const { return Text_ToWx(Bytes(n)); }
    bool Is(int n, const char* upper, const char* lower) const
    {
        const char* t = Bytes(n);
        return strcmp(t, upper) == 0 || strcmp(t, lower) == 0;
    }
    // Tokens n onward, each followed by one blank.
    wxString From(int n) const
    {
        std::string text;
        for (int i = n; i <= Count(); i++) {
            text += Bytes(i);
            text += ' ';
        }
        return Text_ToWx(text);
    }

private:
    PtrArray* m_tokens;
};

// Builds the entries of one load. The newest entry of every PID is remembered, so that a result line
// finds it without walking back through the whole day.
class DayReader {
public:
    DayReader(C_TftpLogEntryList* entries, const wxString& day) : m_entries(entries), m_day(day) {}

    void ParseLine(const char* chars, int n);

private:
    C_TftpLogEntry* NewEntry(const LineTokens& tokens);
    C_TftpLogEntry* NewestOrNew(const LineTokens& tokens);

    C_TftpLogEntryList* m_entries;
    wxString m_day;
    std::unordered_map<std::string, int> m_newestOfPid; // PID bytes -> index of its newest entry
};

C_TftpLogEntry* DayReader::NewEntry(const LineTokens& tokens)
{
    C_TftpLogEntry* entry = new C_TftpLogEntry();
    if (!m_entries->Add(entry)) {
        delete entry;
        return nullptr;
    }
    m_newestOfPid[tokens.Bytes(2)] = m_entries->Count() - 1;
    return entry;
}

C_TftpLogEntry* DayReader::NewestOrNew(const LineTokens& tokens)
{
    auto found = m_newestOfPid.find(tokens.Bytes(2));
    if (found != m_newestOfPid.end())
        return m_entries->GetEntry(found->second);
    return NewEntry(tokens);
}

void DayReader::ParseLine(const char* chars, int n)
{
    // The scanner reads the characters and their terminating NUL, which ends a last token that no
    // line end follows; a CR or LF ends the line.
    C_TextScanner scanner(chars, n + 1);
    LineTokens tokens(scanner.SplitLine());
    if (tokens.Count() == 0)
        return; // blanks only, or an empty piece between CR and LF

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
        if (tokens.Is(3, "READ", "read") && strcmp(tokens.Bytes(6), "-1") == 0 && tokens.Count() > 6)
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

// Reads the next piece: up to and including a line feed, at most k_pieceChars characters. Answers the
// number of characters read (0 at the end of the file); buf holds them and a NUL.
int ReadPiece(FILE* f, char* buf)
{
    int n = 0;
    while (n < k_pieceChars) {
        int c = getc_unlocked(f);
        if (c == EOF)
            break;
        buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buf[n] = '\0';
    return n;
}

bool Contains(const wxString& text, const char* part)
{
    return text.Find(part) != wxNOT_FOUND;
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

C_TftpLogData::C_TftpLogData(const wxString& dir) : directory(dir), missing(false) {}

bool C_TftpLogData::Load()
{
    entries.Clear(true);
    if (day.empty()) {
        DateTimeRec now = {};
        DateTime_Now(&now);
        day.Printf("%02d%02d%02d", now.year % 100, now.month, now.day);
    }
    FILE* f = File_OpenRead(Text_FromWx(TftpLog_FilePath(directory, day)).c_str());
    if (f == nullptr) {
        missing = true;
        return false;
    }
    DayReader reader(&entries, day);
    char piece[k_pieceChars + 1];
    int n;
    while ((n = ReadPiece(f, piece)) > 0) {
        if (piece[0] == '\n' || piece[0] == '#')
            continue;
        reader.ParseLine(piece, n);
    }
    fclose(f);
    Recount(entries, &counters);
    return true;
}
