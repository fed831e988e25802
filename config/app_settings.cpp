#include "config/app_settings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>

const AppCfgKey g_appCfgKeys[APPCFG_COUNT] = {
    { APPCFG_TFTP_DIR, "AppCfgTftpDir", 3, APP_TFTP_WORK_DIR },
    { APPCFG_PROFILE_DIR, "AppCfgProfileDir", 3, APP_PROFILE_WORK_DIR },
};

AppCfg g_appCfg;
// Both lists are ready for use (unlimited, grow step 10) before any start-up runs.
PtrArray g_showList = { 0, 0, -1, 10, nullptr };
PtrArray g_hiddenPages = { 0, 0, -1, 10, nullptr };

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

// Every byte below 33 as a signed 8-bit number is a blank: control characters, the blank itself
// and all bytes from 128 up.
static bool IsShowBlank(char c)
{
    return static_cast<signed char>(c) < 33;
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
    // Trim the blanks at both ends.
    while (*line != '\0' && IsShowBlank(*line))
        line++;
    size_t len = strlen(line);
    while (len > 0 && IsShowBlank(line[len - 1]))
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
    if (PtrArray_Add(&g_showList, entry) != 0) {
        free(entry);
        return false;
    }
    return true;
}

void ShowList_Free()
{
    PtrArray_Destroy(&g_showList, true);
}

void ShowList_Load()
{
    PtrArray_Destroy(&g_showList, true);
    PtrArray_Init(&g_showList, -1, 10);
    FILE* f = fopen(APP_SHOW_LIST_FILE, "r");
    if (f != nullptr) {
        // Lines are taken in pieces of at most 1022 characters; the rest of a longer line
        // counts as a line of its own.
        char buf[1023];
        while (fgets(buf, sizeof buf, f) != nullptr)
            ShowList_ParseLine(buf);
        fclose(f);
    }
    int count = PtrArray_Count(&g_showList);
    for (int i = 0; i < count; i++) {
        const ShowListEntry* hider = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i));
        if (hider->visible)
            continue;
        size_t keyLen = strlen(hider->key);
        for (int j = 0; j < count; j++) {
            ShowListEntry* e = static_cast<ShowListEntry*>(PtrArray_Get(&g_showList, j));
            if (strncmp(e->key, hider->key, keyLen) == 0)
                e->visible = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Settings

AppCfg::AppCfg()
    : m_loaded(false)
{
}

AppCfg::~AppCfg()
{
    m_values.Clear();
}

wxString AppCfg::GetFilePath()
{
    wxString cwd = wxGetCwd();
    if (!cwd.EndsWith(wxFILE_SEP_PATH))
        cwd += wxFILE_SEP_PATH;
    return cwd + APP_SETTINGS_FILE;
}

void AppCfg::Load()
{
    m_loaded = true;
    ReadFile();
}

void AppCfg::Save()
{
    WriteFile();
}

void AppCfg::ReadFile()
{
    wxFileConfig cfg("Brenvault", "cfg", GetFilePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // The settings are paths: "$HOME" or "%TEMP%" in them are kept as written.
    cfg.SetExpandEnvVars(false);
    m_values.Clear();
    for (int i = 0; i < APPCFG_COUNT; i++)
        m_values.Add(cfg.Read(g_appCfgKeys[i].key, g_appCfgKeys[i].defValue));
}

void AppCfg::WriteFile()
{
    // Only a loaded object holds both values; writing before that would store empty settings.
    if (!m_loaded || m_values.GetCount() < APPCFG_COUNT)
        return;
    wxFileConfig cfg("Brenvault", "cfg", GetFilePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    cfg.SetExpandEnvVars(false);
    for (int i = 0; i < APPCFG_COUNT; i++)
        cfg.Write(g_appCfgKeys[i].key, m_values[i]);
    cfg.Flush();
}

bool AppCfg::IsReady(int i) const
{
    return m_loaded && i >= 0 && i < APPCFG_COUNT && static_cast<size_t>(i) < m_values.GetCount();
}

wxString AppCfg::GetString(int i) const
{
    return IsReady(i) ? m_values[i] : wxString();
}

// The leading decimal digits of a text (with an optional sign); none gives 0.
static int LeadingNumber(const wxString& text)
{
    wxScopedCharBuffer utf8 = text.utf8_str();
    long n = strtol(utf8.data(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

int AppCfg::GetInt(int i) const
{
    return IsReady(i) ? LeadingNumber(m_values[i]) : 0;
}

bool AppCfg::GetBool(int i) const
{
    return GetInt(i) == 1;
}

void AppCfg::SetString(int i, const wxString& text)
{
    if (IsReady(i))
        m_values[i] = text;
}

void AppCfg::SetInt(int i, int n)
{
    if (IsReady(i))
        m_values[i] = wxString::Format("%d", n);
}

void AppCfg::SetIntFromString(int i, const wxString& text)
{
    SetInt(i, LeadingNumber(text));
}

void AppCfg::SetBool(int i, bool b)
{
    if (IsReady(i))
        m_values[i] = b ? "1" : "0";
}
