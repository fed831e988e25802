// Process-wide editor state read at start-up: the working directories, the show list ("show.txt")
// and the settings object with its two directory settings ("s_app_cfg.ini").
#pragma once

#include "core/ptr_array.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// One show-list entry: one zeroed heap block holding the record and its two texts, freed whole.
struct ShowListEntry {
    unsigned char visible; // 0 when the line began with "#" or a hidden entry's key is a prefix of ours
    char* key;             // the item path, points into the block
    char* value;           // the alias, points into the block; "" when the line had none
};

// One row of the settings key table.
struct AppCfgKey {
    int index;         // the setting's number
    wxString key;      // the key in the settings file
    int type;          // kind code (3 in both rows); nothing reads it
    wxString defValue; // used when the file or the key is missing
};

enum {
    APPCFG_TFTP_DIR = 0,    // "AppCfgTftpDir": the transfer-log directory
    APPCFG_PROFILE_DIR = 1, // "AppCfgProfileDir": where the save dialogs start
    APPCFG_COUNT = 2
};

// The settings object. Nothing is read before Load; Save writes only after a load.
class AppCfg {
public:
    AppCfg();
    ~AppCfg();

    static wxString GetFilePath();

    void Load();
    void Save();
    void ReadFile();
    void WriteFile();

    wxString GetString(int i) const;
    int GetInt(int i) const;
    bool GetBool(int i) const;
    void SetString(int i, const wxString& text);
    void SetInt(int i, int n);
    void SetIntFromString(int i, const wxString& text);
    void SetBool(int i, bool b);

    bool IsLoaded() const { return m_loaded; }

private:
    bool IsReady(int i) const;

    wxArrayString m_values; // value of setting i at position i once loaded
    bool m_loaded;          // false until Load
};

extern const AppCfgKey g_appCfgKeys[APPCFG_COUNT];
extern AppCfg g_appCfg;
extern PtrArray g_showList;    // of ShowListEntry*, owns its entries
extern PtrArray g_hiddenPages; // pages of hidden top-level nodes (filled by the editor)

#define APP_SETTINGS_FILE "s_app_cfg.ini"
#define APP_SHOW_LIST_FILE "show.txt"
#define APP_TFTP_WORK_DIR "./tftp_log"
#define APP_PROFILE_WORK_DIR "./profile"

// Creates "./tftp_log" and "./profile" when they are missing; errors are ignored.
void App_CreateWorkDirs();

// Reads "show.txt" into g_showList (which it initialises, also when the file is missing) and
// spreads the hidden marks: a hidden entry hides every entry whose key begins with its key.
void ShowList_Load();
// Empties g_showList, freeing its entries.
void ShowList_Free();
// Parses one line in place and appends its entry; false for a null or empty line or when the entry
// cannot be made or appended.
bool ShowList_ParseLine(char* line);
// A new entry, or null for a null or empty key or when memory runs out. Free it with free().
ShowListEntry* ShowList_NewEntry(const char* key, const char* alias, int visible);
