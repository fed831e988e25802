#include "config/app_settings.h"

#include "core/file_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

const AppCfgKey g_appCfgKeys[APPCFG_COUNT] = {
    { APPCFG_TFTP_DIR, "AppCfgTftpDir", 3, APP_TFTP_WORK_DIR },
    { APPCFG_PROFILE_DIR, "AppCfgProfileDir", 3, APP_PROFILE_WORK_DIR },
};

AppCfg g_appCfg;
// Both lists are ready for use (unlimited, grow step 10) before any start-up runs.
PtrArray g_showList = { 0, 0, -1, SHOW_LIST_GROW_STEP, nullptr };

// ---------------------------------------------------------------------------------------------
// Working directories

void App_CreateWorkDirs()
{
    const char* dirs[] = { APP_TFTP_WORK_DIR, APP_PROFILE_WORK_DIR };
    for (const char* dir : dirs) {
        struct stat st;
        if (stat(dir, &st) != 0)
            mkdir(dir, 0777);
    }
}

// ---------------------------------------------------------------------------------------------
// Show list

// The first entry of every key, for the lookups of the page build. The keys point into the entries,
// which live as long as the list.
static std::unordered_map<std::string_view, const ShowListEntry*> s_showIndex;

// Only the ASCII blank and tab separate; every other byte, those from 128 up too (UTF-8 text), belongs
// to the key or the alias.
static bool IsShowBlank(char c)
{
    return c == ' ' || c == '\t';
}

ShowListEntry* ShowList_NewEntry(const char* key, const char* alias, int visible)
{
    if (key == nullptr || key[0] == '\0')
        return nullptr;
    if (alias == nullptr)
        alias = "";
    size_t keyLen = strlen(key);
    size_t aliasLen = strlen(alias);
    size_t size = sizeof(ShowListEntry) + keyLen + 1 + aliasLen + 1;
    ShowListEntry* entry = static_cast<ShowListEntry*>(calloc(1, size));
    if (entry == nullptr)
        return nullptr;
    char* text = reinterpret_cast<char*>(entry + 1);
    entry->visible = visible ? 1 : 0;
    entry->key = text;
    memcpy(text, key, keyLen + 1);
    entry->value = text + keyLen + 1;
    memcpy(entry->value, alias, aliasLen + 1);
    return entry;
}

bool ShowList_ParseLine(char* line)
{
    if (line == nullptr || line[0] == '\0')
        return false;
    int visible = 1;
    if (line[0] == '#') {
        visible = 0;
        line++;
    }
    // Trim the blanks, and a line end left in the line, at both ends.
    while (*line != '\0' && IsShowBlank(*line))
        line++;
    size_t len = strlen(line);
    while (len > 0 && (IsShowBlank(line[len - 1]) || line[len - 1] == '\n' || line[len - 1] == '\r'))
        line[--len] = '\0';
    if (len == 0)
        return false;
    // The key runs to the first blank; the alias starts at the next non-blank.
    char* alias = line;
    while (*alias != '\0' && !IsShowBlank(*alias))
        alias++;
    if (*alias != '\0') {
        *alias++ = '\0';
        while (*alias != '\0' && IsShowBlank(*alias))
            alias++;
    }
    ShowListEntry* entry = ShowList_NewEntry(line, alias, visible);
    if (entry == nullptr)
        return false;
    // The file may be of any length: a full array grows by as many slots as it holds, so that a long
    // list is not copied again every ten lines wherever the C heap moves a block to grow it.
    if (g_showList.count == g_showList.capacity)
        g_showList.growStep = std::max((int32_t)SHOW_LIST_GROW_STEP, g_showList.count);
    if (PtrArray_Add(&g_showList, entry) != 0) {
        free(entry);
        return false;
    }
    s_showIndex.emplace(std::string_view(entry->key), entry); // the first entry of a key stays
    return true;
}

void ShowList_Free()
{
    s_showIndex.clear();
    PtrArray_Destroy(&g_showList, true);
}

const ShowListEntry* ShowList_Find(const char* key)
{
    if (key == nullptr)
        return nullptr;
    auto found = s_showIndex.find(std::string_view(key));
    return found != s_showIndex.end() ? found->second : nullptr;
}

// Marks hidden every entry that a hidden entry's key covers (ShowList_Read), in time linear in the size
// of the list: the hidden keys are kept by hash, and each key is hashed once from its start,
// looking up the hash at every place where a covering key could end.
static void SpreadHiddenMarks()
{
    const uint64_t basis = 14695981039346656037ull, prime = 1099511628211ull;
    std::unordered_multimap<uint64_t, const ShowListEntry*> hiders;
    int count = PtrArray_Count(&g_showList);
    for (int i = 0; i < count; i++) {
        const ShowListEntry* e = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i));
        if (e->visible)
            continue;
        uint64_t h = basis;
        for (const char* p = e->key; *p != '\0'; p++)
            h = (h ^ static_cast<unsigned char>(*p)) * prime;
        hiders.emplace(h, e);
    }
    if (hiders.empty())
        return;
    auto hiddenBy = [&](uint64_t h, const char* key, size_t n) {
        auto range = hiders.equal_range(h);
        for (auto it = range.first; it != range.second; ++it)
            if (strlen(it->second->key) == n && memcmp(it->second->key, key, n) == 0)
                return true;
        return false;
    };
    for (int i = 0; i < count; i++) {
        ShowListEntry* e = static_cast<ShowListEntry*>(PtrArray_Get(&g_showList, i));
        if (!e->visible)
            continue;
        // A covering key ends before a "/" of ours, just after one, or where ours ends.
        uint64_t h = basis;
        const char* key = e->key;
        size_t n = 0;
        for (;; n++) {
            char c = key[n];
            if ((c == '\0' || c == '/' || (n > 0 && key[n - 1] == '/')) && n > 0 && hiddenBy(h, key, n)) {
                e->visible = 0;
                break;
            }
            if (c == '\0')
                break;
            h = (h ^ static_cast<unsigned char>(c)) * prime;
        }
    }
}

// Reads the next piece of a line: up to SHOW_LINE_PIECE characters, ending at a CR or LF (a CR LF is
// one line end). False at the end of the file.
static bool ReadShowPiece(FILE* f, std::string* piece)
{
    piece->clear();
    int c = EOF;
    while (piece->size() < SHOW_LINE_PIECE && (c = getc_unlocked(f)) != EOF) {
        if (c == '\r') {
            int next = getc_unlocked(f);
            if (next != '\n' && next != EOF)
                ungetc(next, f);
            return true;
        }
        if (c == '\n')
            return true;
        piece->push_back(static_cast<char>(c));
    }
    return !piece->empty() || c != EOF;
}

void ShowList_Read(FILE* f)
{
    ShowList_Free();
    PtrArray_Init(&g_showList, -1, SHOW_LIST_GROW_STEP);
    if (f != nullptr) {
        // A line past SHOW_LINE_PIECE characters goes on as a line of its own.
        std::string piece;
        while (ReadShowPiece(f, &piece)) {
            if (!piece.empty())
                ShowList_ParseLine(&piece[0]);
        }
    }
    SpreadHiddenMarks();
}

void ShowList_Load()
{
    // Only a regular file is read: a FIFO or a device in its place would hold up the start.
    FILE* f = File_OpenRegular(APP_SHOW_LIST_FILE, nullptr);
    ShowList_Read(f);
    if (f != nullptr)
        fclose(f);
}

// ---------------------------------------------------------------------------------------------
// Settings file text

namespace {

const char k_utf8Bom[] = "\xEF\xBB\xBF";

bool IsCfgBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One line of a settings file, as read and as it is written back.
struct CfgLine {
    std::string text;  // the line without its end
    bool rootEntry;    // a "key=value" line before the first group header
    bool group;        // a group header
    std::string key;   // a root entry's key, escapes resolved
    std::string value; // a root entry's value, quotes and escapes resolved
};

// A value as the file holds it: in quotes when it begins with a blank or a quote, with backslash
// escapes for line ends, tabs, backslashes and (inside quotes) quotes.
std::string EncodeValue(const std::string& value)
{
    bool quote = !value.empty() && (isspace(static_cast<unsigned char>(value[0])) || value[0] == '"');
    std::string out;
    if (quote)
        out += '"';
    for (char c : value) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += quote ? "\\\"" : "\""; break;
        default: out += c; break;
        }
    }
    if (quote)
        out += '"';
    return out;
}

std::string DecodeValue(const std::string& raw)
{
    std::string out;
    bool quoted = !raw.empty() && raw[0] == '"';
    for (size_t i = quoted ? 1 : 0; i < raw.size(); i++) {
        char c = raw[i];
        if (c == '\\') {
            if (++i == raw.size())
                break; // a backslash at the end stands for nothing
            switch (raw[i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: break; // an unknown escape stands for nothing
            }
        } else if (c != '"' || !quoted) {
            out += c; // inside quotes a bare quote is dropped, the closing one too
        }
    }
    return out;
}

// Splits the text into lines (CR, LF and CR LF end one) and reads each. A line is a comment (";" or
// "#" first), a group header ("[name]", which ends the top level for every later line), an entry
// "key=value", or damaged (no "=", an empty key, a "[" without its "]"): damaged lines are kept as
// they are and read as nothing. A UTF-8 byte-order mark at the start is set aside in *bom.
std::vector<CfgLine> SplitSettings(const std::string& text, std::string* bom)
{
    std::vector<CfgLine> lines;
    size_t pos = 0;
    bom->clear();
    if (text.compare(0, 3, k_utf8Bom) == 0) {
        *bom = k_utf8Bom;
        pos = 3;
    }
    bool inRoot = true;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        CfgLine line{ text.substr(pos, end - pos), false, false, std::string(), std::string() };
        pos = end;
        if (pos < text.size())
            pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;

        const std::string& t = line.text;
        size_t i = 0;
        while (i < t.size() && IsCfgBlank(t[i]))
            i++;
        if (i == t.size() || t[i] == ';' || t[i] == '#') {
            lines.push_back(std::move(line));
            continue;
        }
        // A group name or a key runs to its closing character; a backslash takes the next one as it is.
        char close = t[i] == '[' ? ']' : '=';
        size_t start = t[i] == '[' ? i + 1 : i;
        size_t j = start;
        std::string name;
        for (; j < t.size() && t[j] != close; j++) {
            if (t[j] == '\\' && j + 1 < t.size())
                j++;
            name += t[j];
        }
        if (j < t.size()) {
            if (close == ']') {
                line.group = true;
                inRoot = false;
            } else if (inRoot) {
                while (!name.empty() && IsCfgBlank(name.back()))
                    name.pop_back();
                size_t v = j + 1;
                while (v < t.size() && IsCfgBlank(t[v]))
                    v++;
                if (!name.empty()) {
                    line.rootEntry = true;
                    line.key = name;
                    line.value = DecodeValue(t.substr(v));
                }
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The line of the key that counts: the last top-level entry with it; -1 when there is none.
int FindRootEntry(const std::vector<CfgLine>& lines, const char* key)
{
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].rootEntry && lines[i].key == key)
            return static_cast<int>(i);
    return -1;
}

} // namespace

bool AppCfgText_Read(const std::string& text, const char* key, std::string* value)
{
    if (key == nullptr || value == nullptr)
        return false;
    std::string bom;
    std::vector<CfgLine> lines = SplitSettings(text, &bom);
    int at = FindRootEntry(lines, key);
    if (at < 0)
        return false;
    *value = lines[static_cast<size_t>(at)].value;
    return true;
}

std::string AppCfgText_Update(const std::string& text, const char* key, const std::string& value)
{
    if (key == nullptr || key[0] == '\0')
        return text;
    std::string bom;
    std::vector<CfgLine> lines = SplitSettings(text, &bom);
    int at = FindRootEntry(lines, key);
    if (at >= 0 && lines[static_cast<size_t>(at)].value == value)
        return text; // the line stays as it was written
    CfgLine line{ std::string(key) + "=" + EncodeValue(value), true, false, key, value };
    if (at >= 0) {
        lines[static_cast<size_t>(at)] = line;
    } else {
        // A new key goes behind the last top-level entry, else before the first group, else at the end.
        size_t place = lines.size();
        bool found = false;
        for (size_t i = lines.size(); i-- > 0 && !found;)
            if (lines[i].rootEntry) {
                place = i + 1;
                found = true;
            }
        for (size_t i = 0; i < lines.size() && !found; i++)
            if (lines[i].group) {
                place = i;
                found = true;
            }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), line);
    }
    std::string out = bom;
    for (const CfgLine& l : lines) {
        out += l.text;
        out += '\n';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Settings

AppCfg::AppCfg()
    : m_loaded(false)
{
}

AppCfg::~AppCfg()
{
}

std::string AppCfg::GetFilePath()
{
    std::vector<char> buf(256);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return APP_SETTINGS_FILE; // relative to a working directory that has no name we can tell
        buf.resize(buf.size() * 2);
    }
    std::string path = buf.data();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + APP_SETTINGS_FILE;
}

void AppCfg::Load()
{
    m_loaded = true;
    ReadFile();
}

bool AppCfg::Save(std::string* reason)
{
    return WriteFile(reason);
}

// The settings file's text: its bytes when it is a regular file of at most APPCFG_FILE_MAX bytes, the
// empty text when it is missing or empty. False, with the reason, for anything else.
static bool ReadSettingsText(std::string* text, std::string* reason)
{
    text->clear();
    int size = 0;
    int error = FILE_READ_OK;
    void* data = File_LoadRegular(AppCfg::GetFilePath().c_str(), APPCFG_FILE_MAX, &size, &error);
    if (data != nullptr) {
        text->assign(static_cast<const char*>(data), static_cast<size_t>(size));
        free(data);
        return true;
    }
    if (error == FILE_READ_MISSING || error == FILE_READ_EMPTY)
        return true;
    if (reason != nullptr)
        *reason = File_ReadErrorText(error);
    return false;
}

void AppCfg::ReadFile()
{
    // A file that cannot be read gives the defaults; the reason is the writer's to tell.
    std::string text;
    ReadSettingsText(&text, nullptr);
    m_values.clear();
    for (int i = 0; i < APPCFG_COUNT; i++) {
        std::string value;
        if (AppCfgText_Read(text, g_appCfgKeys[i].key, &value))
            m_values.push_back(value);
        else
            m_values.push_back(g_appCfgKeys[i].defValue);
    }
}

bool AppCfg::WriteFile(std::string* reason)
{
    // Only a loaded object holds both values; writing before that would store empty settings.
    if (!m_loaded || m_values.size() < APPCFG_COUNT)
        return true;
    // The file is read again, so that whatever else it holds is kept; one that cannot be read is not
    // replaced.
    std::string old;
    if (!ReadSettingsText(&old, reason))
        return false;
    std::string text = old;
    for (int i = 0; i < APPCFG_COUNT; i++)
        text = AppCfgText_Update(text, g_appCfgKeys[i].key, m_values[static_cast<size_t>(i)]);
    if (text == old && !old.empty())
        return true; // nothing changed: the file stays as it is
    if (!File_Write(GetFilePath().c_str(), text.data(), static_cast<int>(text.size()))) {
        if (reason != nullptr)
            *reason = strerror(errno);
        return false;
    }
    return true;
}

bool AppCfg::IsReady(int i) const
{
    return m_loaded && i >= 0 && i < APPCFG_COUNT && static_cast<size_t>(i) < m_values.size();
}

std::string AppCfg::GetString(int i) const
{
    return IsReady(i) ? m_values[static_cast<size_t>(i)] : std::string();
}

// The leading decimal digits of a text (with an optional sign); none gives 0.
static int LeadingNumber(const std::string& text)
{
    long n = strtol(text.c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

int AppCfg::GetInt(int i) const
{
    return IsReady(i) ? LeadingNumber(m_values[static_cast<size_t>(i)]) : 0;
}

bool AppCfg::GetBool(int i) const
{
    return GetInt(i) == 1;
}

void AppCfg::SetString(int i, const std::string& text)
{
    if (IsReady(i))
        m_values[static_cast<size_t>(i)] = text;
}

void AppCfg::SetInt(int i, int n)
{
    if (IsReady(i))
        m_values[static_cast<size_t>(i)] = std::to_string(n);
}

void AppCfg::SetIntFromString(int i, const std::string& text)
{
    SetInt(i, LeadingNumber(text));
}

void AppCfg::SetBool(int i, bool b)
{
    if (IsReady(i))
        m_values[static_cast<size_t>(i)] = b ? "1" : "0";
}
