// Process-wide editor state read at start-up: the working directories, the show list ("show.txt")
// and the settings object with its two directory settings ("s_app_cfg.ini").
#pragma once

#include "core/ptr_array.h"

#include <cstdio>
#include <string>
#include <vector>

// One show-list entry: one zeroed heap block holding the record and its two texts, freed whole.
struct ShowListEntry {
    unsigned char visible; // 0 when the line began with "#" or a hidden entry covers our key (ShowList_Read)
    char* key;             // the item path, points into the block
    char* value;           // the alias, points into the block; "" when the line had none
};

// One row of the settings key table.
struct AppCfgKey {
    int index;         // the setting's number
    const char* key;      // the key in the settings file
    int type;             // kind code (3 in both rows); nothing reads it
    const char* defValue; // used when the file or the key is missing
};

enum {
    APPCFG_TFTP_DIR = 0,    // "AppCfgTftpDir": the transfer-log directory
    APPCFG_PROFILE_DIR = 1, // "AppCfgProfileDir": where the save dialogs start
    APPCFG_COUNT = 2
};

enum {
    APPCFG_FILE_MAX = 1024 * 1024 // bytes of a settings file that is read; a larger one is left alone
};

// The settings object. Nothing is read before Load; Save writes only after a load. Reading and writing
// never log, assert or open a box: what the file holds is read as far as it is sound, and a file that
// cannot be written is answered with the reason, for the caller to report.
class AppCfg {
public:
    AppCfg();
    ~AppCfg();

    // The working directory's "s_app_cfg.ini" as an absolute path; the bare name when the working
    // directory cannot be told.
    static std::string GetFilePath();

    void Load(); // marks the object loaded, then ReadFile
    // WriteFile; false, with the reason in *reason when given, when the file could not be written.
    bool Save(std::string* reason = nullptr);
    // Reads both settings from the file: a setting the file does not give (no file, a file that is no
    // regular file or larger than APPCFG_FILE_MAX, a damaged line) takes its default.
    void ReadFile();
    // Writes both settings into the file, keeping every other line of it as it was (comments, other
    // keys and groups, damaged lines); a file whose text would not change is not touched. The file is
    // replaced whole or not at all, and no temporary file is left. True with nothing done before a
    // load; false, with the reason, when the file is no regular file, is larger than APPCFG_FILE_MAX or
    // cannot be read (it is then left alone), or cannot be written.
    bool WriteFile(std::string* reason = nullptr);

    // Settings are bytes, as the file holds them (UTF-8 when the toolkit wrote them).
    std::string GetString(int i) const; // empty before a load or for a setting that is not there
    int GetInt(int i) const;
    bool GetBool(int i) const;
    void SetString(int i, const std::string& text);
    void SetInt(int i, int n);
    void SetIntFromString(int i, const std::string& text);
    void SetBool(int i, bool b);

    bool IsLoaded() const { return m_loaded; }

private:
    bool IsReady(int i) const;

    std::vector<std::string> m_values; // value of setting i at position i once loaded
    bool m_loaded;          // false until Load
};

extern const AppCfgKey g_appCfgKeys[APPCFG_COUNT];
extern AppCfg g_appCfg;
extern PtrArray g_showList; // of ShowListEntry*, owns its entries

// The settings file's text, an INI file: "key=value" lines, the settings at the top level
// (before the first "[group]" line), ";" and "#" comment lines; a value in quotes when it begins with a
// blank or a quote, with backslash escapes (\n \r \t \\ \"). Lines end at CR, LF or CR LF. A damaged
// line (no "=", an empty key, a "[" without "]") counts as nothing.
// Reads the value of a top-level key; when the key is there more than once, its last line counts. False
// when the text has no such key.
bool AppCfgText_Read(const std::string& text, const char* key, std::string* value);
// The text with a top-level key set to the value: the line that counts is rewritten (kept as it was when
// it holds that value already); a missing key is added behind the last top-level entry, else before the
// first group, else at the end. Every other line stays as it was; lines end with LF.
std::string AppCfgText_Update(const std::string& text, const char* key, const std::string& value);

#define APP_SETTINGS_FILE "s_app_cfg.ini"
#define APP_SHOW_LIST_FILE "show.txt"
#define APP_TFTP_WORK_DIR "./tftp_log"
#define APP_PROFILE_WORK_DIR "./profile"

// Creates "./tftp_log" and "./profile" when they are missing; errors are ignored.
void App_CreateWorkDirs();

enum {
    SHOW_LINE_PIECE = 1022, // characters of a show-list line taken as one line; the rest is a line of its own
    SHOW_LIST_GROW_STEP = 10 // the show list's grow step, while it holds fewer entries than that
};

// Reads "show.txt" into g_showList (ShowList_Read); a missing file, or anything but a regular file (a
// FIFO, a device, a directory: nothing is read from those), gives an empty list.
void ShowList_Load();
// Empties g_showList and reads it anew from an open stream (null: an empty list). Lines end at CR, LF
// or CR LF and are taken in pieces of SHOW_LINE_PIECE characters. Each line is parsed (ShowList_ParseLine);
// then every hidden entry hides every entry whose key it covers, whatever the order of the lines: the
// same key, or one that goes on behind it at a path boundary (the hidden key ends with "/", or the other
// goes on with one), so "#/CALL" hides "/CALL" and "/CALL/X", never "/CALLER_FILTER". Takes time
// linear in the size of the list.
void ShowList_Read(FILE* f);
// Empties g_showList, freeing its entries.
void ShowList_Free();
// Parses one line in place and appends its entry: a "#" as the very first character marks it hidden;
// the key is the text up to the first blank and the alias the rest, both without blanks at their ends.
// Only the ASCII blank and tab are blanks (a line end left at the end is dropped too); bytes from 128
// up are text. False for a null or empty line, a line of blanks, or when the entry cannot be made or
// appended.
bool ShowList_ParseLine(char* line);
// A new entry, or null for a null or empty key or when memory runs out. Free it with free().
ShowListEntry* ShowList_NewEntry(const char* key, const char* alias, int visible);
// The first entry of the list (as ShowList_ParseLine appended them) whose key is exactly this one;
// null when there is none. Constant time.
const ShowListEntry* ShowList_Find(const char* key);
