// General message table, message language, country calling codes, weekday names and duration texts.
#include "config/messages.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "config/key_ids.h"
#include "config/key_table.h"
#include "config/profile_access.h"
#include "core/date_time.h"

// Msg_Get reads only through this pointer and count, so Msg_SetTable and Msg_UseBuiltin switch
// every later lookup at once.
const MessageRow* g_messages = g_builtinMessages;
int g_messageCount = MSG_BUILTIN_COUNT;
// Both start at Traditional Chinese; Lang_SetCurrent changes g_language only, and nothing here
// changes g_secondLanguage.
int g_language = LANG_TRAD_CHINESE;
int g_secondLanguage = LANG_TRAD_CHINESE;

// Only the English column is filled, so RowText answers the English abbreviation in every
// language.
const MessageRow g_weekdayNames[WEEKDAY_COUNT] = {
    {{"Su", "", ""}}, {{"Mo", "", ""}}, {{"Tu", "", ""}}, {{"We", "", ""}},
    {{"Th", "", ""}}, {{"Fr", "", ""}}, {{"Sa", "", ""}},
};

static bool IsLanguage(int index)
{
    return index >= 0 && index < MSG_LANGUAGE_COUNT;
}

// The text of one row in a language: English where the translation is empty (or missing).
static const char* RowText(const MessageRow* row, int language)
{
    // A language outside 0..2, including the -1 that Msg_Get callers pass, falls back to the
    // current language, and to English should g_language itself be out of range.
    if (!IsLanguage(language))
        language = IsLanguage(g_language) ? g_language : LANG_ENGLISH;
    const char* text = row->text[language];
    // An empty or null translation falls back to English, and a null English text then yields "",
    // so callers never see null.
    if (text == nullptr || text[0] == '\0')
        text = row->text[LANG_ENGLISH];
    return text != nullptr ? text : "";
}

// ---- Table installation

void Msg_UseBuiltin(void)
{
    g_messages = g_builtinMessages;
    g_messageCount = MSG_BUILTIN_COUNT;
}

void Msg_SetTable(const MessageRow* rows, int count)
{
    // A null table is stored with count 0, so Msg_Get never indexes it and answers the built-in
    // row 0 instead.
    if (rows == nullptr || count < 0)
        count = 0;
    g_messages = rows;
    g_messageCount = count;
}

// ---- Language

bool Lang_SetCurrent(int index)
{
    if (!IsLanguage(index))
        return false;
    g_language = index;
    return true;
}

int Lang_GetCurrent(void)
{
    return g_language;
}

int Msg_LanguageMsgId(int index)
{
    switch (index) {
    case LANG_TRAD_CHINESE: return 24;
    case LANG_SIMP_CHINESE: return 138;
    default: return 23;
    }
}

const char* Msg_LanguageName(int index)
{
    // Passing -1 picks the current language, so the name appears in the language now in use.
    return Msg_Get(Msg_LanguageMsgId(index), -1);
}

int Msg_OtherLanguage(void)
{
    // With English current this answers the second language, otherwise English; both columns are
    // English only when g_secondLanguage is English.
    return g_language == LANG_ENGLISH ? g_secondLanguage : LANG_ENGLISH;
}

// ---- Messages

bool Msg_IsValidId(int id)
{
    // Under an empty table the count is 0, so no id is valid.
    return id >= 1 && id < g_messageCount;
}

const char* Msg_Get(int id, int language)
{
    const MessageRow* row;
    // Three cases: no usable table takes the built-in row 0, an id outside 0..count-1 (negative
    // included) takes the installed table's own row 0, and any other id takes its row.
    if (g_messages == nullptr || g_messageCount < 1)
        row = &g_builtinMessages[MSG_ID_UNKNOWN]; // an empty installed table has no row 0 of its own
    else if (id < 0 || id >= g_messageCount)
        row = &g_messages[MSG_ID_UNKNOWN];
    else
        row = &g_messages[id];
    return RowText(row, language);
}

const char* Msg_Bilingual(int id)
{
    static char s_text[MSG_BILINGUAL_SIZE];
    // Both texts go through one snprintf, so a pair longer than 1023 bytes is cut at its end;
    // under English the result is "<English>/<second language>", otherwise "<current>/<English>".
    snprintf(s_text, sizeof s_text, "%s/%s", Msg_Get(id, -1), Msg_Get(id, Msg_OtherLanguage()));
    return s_text;
}

// ---- Weekdays

const char* Msg_WeekdayName(int day)
{
    if (day < 0 || day >= WEEKDAY_COUNT)
        return "";
    return RowText(&g_weekdayNames[day], -1);
}

const char* Msg_WeekdayOfDate(int year, int month, int day)
{
    return Msg_WeekdayName(DateTime_WeekdayOfDate(year, month, day));
}

// ---- Durations

// Appends a formatted part, cut to what fits; answers the new length.
__attribute__((format(printf, 3, 4)))
static int AppendText(char* buf, size_t size, const char* format, ...)
{
    // strnlen bounds the scan to size, so a buffer with no NUL in its first size bytes is left
    // untouched and size is answered.
    size_t len = strnlen(buf, size);
    if (len >= size)
        return (int)len;
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the part to the remaining space and always ends it with a NUL, which keeps
    // the strlen below inside the buffer.
    vsnprintf(buf + len, size - len, format, args);
    va_end(args);
    return (int)strlen(buf);
}

static bool BufferUsable(const char* buf, size_t size)
{
    return buf != nullptr && size > 0;
}

static size_t TextLength(const char* buf, size_t size)
{
    return strnlen(buf, size);
}

int Msg_AppendSpace(char* buf, size_t size)
{
    if (!BufferUsable(buf, size))
        return 0;
    // Empty text gets no leading blank, so the first part of a duration starts at the buffer's
    // beginning.
    if (TextLength(buf, size) == 0)
        return 0;
    return AppendText(buf, size, " ");
}

int Msg_FormatDayHourMin(char* buf, size_t size, int seconds, int* remainingSeconds)
{
    if (seconds < 0)
        seconds = 0;
    // Example: 90061 seconds gives 1 day, 3661 / 3600 = 1 hour, 61 / 60 = 1 minute and 1 second
    // left over, written as "1 day 1 hour 1 min".
    int days = seconds / 86400;
    int hours = seconds % 86400 / 3600;
    int minutes = seconds % 3600 / 60;
    // The leftover seconds are reported even when the buffer is unusable; zero parts are left out,
    // so 45 seconds writes nothing here.
    if (remainingSeconds != nullptr)
        *remainingSeconds = seconds % 60;
    if (!BufferUsable(buf, size))
        return 0;
    if (days > 0)
        AppendText(buf, size, "%d day", days);
    if (hours > 0) {
        Msg_AppendSpace(buf, size);
        AppendText(buf, size, "%d hour", hours);
    }
    if (minutes > 0) {
        Msg_AppendSpace(buf, size);
        AppendText(buf, size, "%d min", minutes);
    }
    return (int)TextLength(buf, size);
}

int Msg_FormatDuration(char* buf, size_t size, int seconds)
{
    if (!BufferUsable(buf, size))
        return 0;
    int rest = 0;
    Msg_FormatDayHourMin(buf, size, seconds, &rest);
    // "0 sec" is written only when nothing else was and the buffer is still empty; 3600 gives "1
    // hour" with no seconds part.
    if (rest != 0) {
        Msg_AppendSpace(buf, size);
        AppendText(buf, size, "%d sec", rest);
    } else if (TextLength(buf, size) == 0) {
        AppendText(buf, size, "0 sec");
    }
    return (int)TextLength(buf, size);
}

int Msg_FormatDurationMs(char* buf, size_t size, int milliseconds)
{
    if (!BufferUsable(buf, size))
        return 0;
    if (milliseconds < 0)
        milliseconds = 0;
    // Tenths are truncated, not rounded: 61250 ms gives "1 min 1.2 sec", 60250 ms reaches the last
    // branch and gives "1 min 0.2 sec", and 50 ms gives "0 sec".
    int tenths = milliseconds % 1000 / 100;
    int rest = 0;
    Msg_FormatDayHourMin(buf, size, milliseconds / 1000, &rest);
    if (rest != 0) {
        Msg_AppendSpace(buf, size);
        if (tenths != 0)
            AppendText(buf, size, "%d.%d sec", rest, tenths);
        else
            AppendText(buf, size, "%d sec", rest);
    } else if (TextLength(buf, size) == 0) {
        if (tenths != 0)
            AppendText(buf, size, "0.%d sec", tenths);
        else
            AppendText(buf, size, "0 sec");
    } else if (tenths != 0) {
        Msg_AppendSpace(buf, size);
        AppendText(buf, size, "0.%d sec", tenths);
    }
    return (int)TextLength(buf, size);
}

// ---- Countries

const char* Country_Name(int index)
{
    if (!CountryCode_IsValidIndex(index))
        return "";
    return RowText(&g_countryNames[index], -1);
}

bool CountryCode_IsValidIndex(int index)
{
    return index >= 0 && index < COUNTRY_COUNT;
}

int CountryCode_Find(const char* code)
{
    if (code == nullptr)
        return -1;
    // Exact, case-sensitive comparison where the first match wins, so a code listed twice always
    // answers its lower index.
    for (int i = 0; i < COUNTRY_COUNT; i++) {
        if (strcmp(g_countryCodes[i], code) == 0)
            return i;
    }
    return -1;
}

bool CountryCode_ByIndex(int index, char* out)
{
    if (out == nullptr)
        return false;
    out[0] = '\0';
    if (!CountryCode_IsValidIndex(index))
        return false;
    // snprintf cuts a code longer than three characters to fit COUNTRY_CODE_SIZE bytes.
    snprintf(out, COUNTRY_CODE_SIZE, "%s", g_countryCodes[index]);
    return true;
}

int CountryCode_OfProfile(IniFile* store, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return -1;
    out[0] = '\0';
    if (store == nullptr)
        return -1;
    // A missing CountryCode reads as the default 0, the custom-code row.
    int index = Profile_GetInt(store, KEY_CountryCode, 0);
    if (!CountryCode_IsValidIndex(index))
        return -1;
    if (index != 0) {
        snprintf(out, size, "%s", g_countryCodes[index]);
        return 1;
    }
    // A custom code: the text of CountryCodeStr, read into a buffer of the key's element size.
    if (!KeyTable_IsValidKey(KEY_CountryCodeStr) || g_keyTable[KEY_CountryCodeStr].elemSize < 0)
        return 1;
    size_t elemSize = (size_t)g_keyTable[KEY_CountryCodeStr].elemSize;
    // The zeroed buffer is one byte longer than the element, so the text read is NUL-terminated
    // however long it is; a failed allocation also answers 1 with out empty.
    char* custom = (char*)calloc(elemSize + 1, 1);
    if (custom == nullptr)
        return 1;
    Profile_GetString(store, KEY_CountryCodeStr, 0, custom);
    snprintf(out, size, "%s", custom);
    free(custom);
    return 1;
}
