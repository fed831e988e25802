// General message table, message language, country calling codes, weekday names and duration texts.
#pragma once

#include <stddef.h>

struct IniFile;

enum {
    LANG_ENGLISH = 0,            // language indexes of a MessageRow's columns
    LANG_TRAD_CHINESE = 1,
    LANG_SIMP_CHINESE = 2,
    MSG_LANGUAGE_COUNT = 3,
    MSG_BUILTIN_COUNT = 1088,    // rows of the built-in general message table
    MSG_ID_UNKNOWN = 0,          // "Unknown message": the row for any id outside the table
    COUNTRY_COUNT = 103,         // rows of the country tables
    COUNTRY_CODE_SIZE = 4,       // bytes of a calling code with its NUL (at most 3 digits)
    WEEKDAY_COUNT = 7,
    MSG_BILINGUAL_SIZE = 1024    // bytes of Msg_Bilingual's buffer, NUL included
};

// One message in the three languages. Every pointer is non-null; an empty translation means the
// English text is used. Built-in rows hold static literals; a loaded table's texts belong to its reader.
struct MessageRow {
    const char* text[MSG_LANGUAGE_COUNT]; // English, Traditional Chinese, Simplified Chinese
};

extern const MessageRow g_builtinMessages[MSG_BUILTIN_COUNT];
extern const MessageRow* g_messages;   // the current table (initially the built-in one)
extern int g_messageCount;             // rows of g_messages
extern int g_language;                 // current language 0..2 (initially 1)
extern int g_secondLanguage;           // language shown second in bilingual texts (1)

extern const char* const g_countryCodes[COUNTRY_COUNT]; // calling codes; row 0 ("") is a custom code
extern const MessageRow g_countryNames[COUNTRY_COUNT];  // country names, same order
extern const MessageRow g_weekdayNames[WEEKDAY_COUNT];  // "Su".."Sa", Sunday first

// ---- Table installation
// Makes the built-in table current again.
void Msg_UseBuiltin(void);
// Installs a table whose rows stay owned by the caller; a null table or a negative count installs an
// empty table, under which every id answers the built-in row 0.
void Msg_SetTable(const MessageRow* rows, int count);

// ---- Language
// Accepts 0..2; any other index answers false and changes nothing.
bool Lang_SetCurrent(int index);
int Lang_GetCurrent(void);
// Message id of a language's name: 23, 24 or 138; 23 for any other index.
int Msg_LanguageMsgId(int index);
const char* Msg_LanguageName(int index);
// g_secondLanguage while the current language is English, else 0.
int Msg_OtherLanguage(void);

// ---- Messages
// 1 <= id < g_messageCount (row 0 is not a valid id).
bool Msg_IsValidId(int id);
// The text of a message in a language; a language outside 0..2 (negative included) means the current
// one, an id outside the table the row 0, an empty translation the English text. Never null.
const char* Msg_Get(int id, int language);
// "<current>/<other>" of one message, in a static buffer that the next call overwrites.
const char* Msg_Bilingual(int id);

// ---- Weekdays
// Abbreviation of weekday 0..6 (0 = Sunday) in the current language; "" for any other day.
const char* Msg_WeekdayName(int day);
const char* Msg_WeekdayOfDate(int year, int month, int day);

// ---- Durations
// Each appends to the text the buffer already holds (size bytes in all, NUL included), cuts what does
// not fit and answers the resulting length; parts are separated by one blank. A negative duration
// counts as 0. The words are English and singular: "1 day 2 hour 3 min 4 sec".
int Msg_AppendSpace(char* buf, size_t size);
int Msg_FormatDayHourMin(char* buf, size_t size, int seconds, int* remainingSeconds);
int Msg_FormatDuration(char* buf, size_t size, int seconds);
int Msg_FormatDurationMs(char* buf, size_t size, int milliseconds);

// ---- Countries
// Country name of an index in the current language; "" outside 0..102.
const char* Country_Name(int index);
bool CountryCode_IsValidIndex(int index);
// First index whose calling code equals the text exactly ("" finds 0); -1 when none does or for null.
int CountryCode_Find(const char* code);
// Copies the calling code of an index into out (COUNTRY_CODE_SIZE bytes); out = "" and false outside
// 0..102.
bool CountryCode_ByIndex(int index, char* out);
// The calling code a store selects: for CountryCode 1..102 its table code, for 0 the custom code of
// CountryCodeStr (cut to size - 1 characters); answers 1, or -1 with out = "" for an index outside 0..102.
int CountryCode_OfProfile(IniFile* store, char* out, size_t size);
