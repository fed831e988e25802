/*
 * Converts the plain date-time record to and from the C library's broken-down time and, through
 * the platform calls, time values; does calendar arithmetic through day numbers; and checks,
 * compares, formats and parses records. Day numbers are the hub: adding days, weekdays and
 * calendar walks all go through DateTime_DayNumber and DateTime_FromDayNumber. The only shared
 * state is two static text buffers: Time_ToText with a null dest uses the first, and Time_ToTextB
 * uses the second, so each is overwritten by the next call that uses it.
 */
#include "core/date_time.h"

#include "platform/pf_time.h"

#include <climits>
#include <cstdio>
#include <cstring>

// Days before each month and days of each month in a common year, indexed by month 1..12.
static const int k_daysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// February has 28 here; each caller adds the leap day itself when the year needs it.
static const int k_daysIn[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days in 400 Gregorian years: the calendar repeats after them.
static const int k_daysPer400Years = 146097;

static char s_timeText[DATETIME_TEXT_SIZE];
static char s_timeTextB[DATETIME_TEXT_SIZE];

// ---- Building and converting

void DateTime_Set(DateTimeRec* rec, int year, int month, int day, int hour, int minute, int second)
{
    if (rec == nullptr)
        return;
    rec->year = year;
    rec->month = month;
    rec->day = day;
    rec->hour = hour;
    rec->minute = minute;
    rec->second = second;
}

bool DateTime_Now(DateTimeRec* rec)
{
    return DateTime_FromTime(rec, Pf_Time());
}

void DateTime_FromTm(const struct tm* tm, DateTimeRec* rec)
{
    if (tm == nullptr || rec == nullptr)
        return;
    // The year is widened before 1900 is added, so the sum cannot overflow int.
    DateTime_Set(rec, (int)((int64_t)tm->tm_year + 1900), tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min,
                 tm->tm_sec);
}

void DateTime_ToTm(const DateTimeRec* rec, struct tm* tm)
{
    if (rec == nullptr || tm == nullptr)
        return;
    memset(tm, 0, sizeof *tm);
    tm->tm_year = (int)((int64_t)rec->year - 1900);
    tm->tm_mon = rec->month - 1;
    tm->tm_mday = rec->day;
    tm->tm_hour = rec->hour;
    tm->tm_min = rec->minute;
    tm->tm_sec = rec->second;
    // Both come from this file's own calendar, so a bad month gives tm_wday -1 and tm_yday -2
    // rather than a library-corrected value.
    tm->tm_wday = DateTime_Weekday(rec);
    tm->tm_yday = DateTime_DayOfYear(rec) - 1;
    tm->tm_isdst = -1;
}

bool DateTime_FromTime(DateTimeRec* rec, time_t t)
{
    struct tm tm;
    if (rec == nullptr || !Pf_LocalTime(t, &tm))
        return false;
    DateTime_FromTm(&tm, rec);
    return true;
}

void DateTime_FromTimeOrZero(DateTimeRec* rec, time_t t)
{
    if (rec == nullptr)
        return;
    if (t < 0 || !DateTime_FromTime(rec, t))
        DateTime_Set(rec, 0, 0, 0, 0, 0, 0);
}

time_t DateTime_ToTime(const DateTimeRec* rec)
{
    if (rec == nullptr)
        return 0;
    struct tm tm;
    DateTime_ToTm(rec, &tm);
    time_t t = Pf_MakeTime(&tm);
    return t < 0 ? 0 : t;
}

// ---- Calendar arithmetic

bool DateTime_IsLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not (divisible by 100 but not by 400).
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime_DaysInYear(int year)
{
    if (year < 1)
        return -1;
    return DateTime_IsLeapYear(year) ? 366 : 365;
}

int DateTime_DaysInMonth(int year, int month)
{
    if (year < 1 || month < 1 || month > 12)
        return -1;
    return k_daysIn[month] + (month == 2 && DateTime_IsLeapYear(year) ? 1 : 0);
}

int DateTime_DayOfYear(int year, int month, int day)
{
    if (month < 1 || month > 12)
        return -1;
    // Widened so a huge day cannot overflow; for example, 2024-03-01 gives 59 + 1 + 1 (leap) = 61.
    int64_t n = (int64_t)k_daysBefore[month] + day + (month > 2 && DateTime_IsLeapYear(year) ? 1 : 0);
    return n < INT_MIN || n > INT_MAX ? -1 : (int)n;
}

int DateTime_DayOfYear(const DateTimeRec* rec)
{
    return rec == nullptr ? -1 : DateTime_DayOfYear(rec->year, rec->month, rec->day);
}

int DateTime_DayNumber(int year, int month, int day)
{
    if (year < 1 || month < 1 || month > 12)
        return -1;
    int64_t y = (int64_t)year - 1;
    // 365 per full year plus the leap days before the year; for 2000-03-01, y = 1999 gives 729635
    // + 499 - 19 + 4 = 730119, plus 59 + 1 + 1 = 730180.
    int64_t n = (int64_t)k_daysBefore[month] + day + (month > 2 && DateTime_IsLeapYear(year) ? 1 : 0) + 365 * y +
                y / 4 - y / 100 + y / 400;
    // The day is not checked against the month, so 2024-01-32 gives the same number as 2024-02-01.
    return n > INT_MAX ? -1 : (int)n;
}

int DateTime_DayNumber(const DateTimeRec* rec)
{
    return rec == nullptr ? -1 : DateTime_DayNumber(rec->year, rec->month, rec->day);
}

bool DateTime_FromDayNumber(DateTimeRec* rec, int dayNumber)
{
    if (rec == nullptr || dayNumber < 1)
        return false;
    int n = dayNumber;
    // Whole 400-year cycles first; the walk below then covers at most 400 years.
    int year = 1 + 400 * ((n - 1) / k_daysPer400Years);
    n = (n - 1) % k_daysPer400Years + 1;
    // Each 400-year block holds exactly k_daysPer400Years days, so n never outruns the block and
    // year stays within it.
    while (n > DateTime_DaysInYear(year)) {
        n -= DateTime_DaysInYear(year);
        year++;
    }
    int month = 1;
    while (n > DateTime_DaysInMonth(year, month)) {
        n -= DateTime_DaysInMonth(year, month);
        month++;
    }
    rec->year = year;
    rec->month = month;
    rec->day = n;
    return true;
}

int DateTime_WeekdayOfDate(int year, int month, int day)
{
    int n = DateTime_DayNumber(year, month, day);
    // Day 1 (0001-01-01) is a Monday and gives 1, which places Sunday at 0.
    return n < 1 ? -1 : n % 7;
}

int DateTime_Weekday(const DateTimeRec* rec)
{
    return rec == nullptr ? -1 : DateTime_WeekdayOfDate(rec->year, rec->month, rec->day);
}

bool DateTime_AddDays(DateTimeRec* rec, int days)
{
    // A null record also yields -1 here, so it fails without being touched.
    int n = DateTime_DayNumber(rec);
    if (n < 1)
        return false;
    int64_t moved = (int64_t)n + days;
    if (moved < 1 || moved > INT_MAX)
        return false;
    return DateTime_FromDayNumber(rec, (int)moved);
}

bool DateTime_AddSeconds(DateTimeRec* rec, int seconds)
{
    if (rec == nullptr || seconds < 0)
        return false;
    // Works on a copy, so a failed day move leaves the caller's record as it was.
    DateTimeRec r = *rec;
    // Carries each unit into the next; for example, 23:59:30 plus 45 seconds gives second 15,
    // minute 0, hour 0 and one day forward.
    int64_t total = (int64_t)r.second + seconds;
    r.second = (int)(total % 60);
    total = r.minute + total / 60;
    r.minute = (int)(total % 60);
    total = r.hour + total / 60;
    r.hour = (int)(total % 24);
    int64_t days = total / 24;
    if (days > 0 && !DateTime_AddDays(&r, (int)days))
        return false;
    *rec = r;
    return true;
}

// ---- Checks

bool DateTime_IsValidYear(int year)
{
    return year >= 1970 && year <= 5000;
}

bool DateTime_IsValidMonth(int month)
{
    return month >= 1 && month <= 12;
}

bool DateTime_IsValidDay(int year, int month, int day)
{
    // DaysInMonth answers -1 for a bad year or month, so len > 0 rejects those before the day is
    // tested.
    int len = DateTime_DaysInMonth(year, month);
    return len > 0 && day >= 1 && day <= len;
}

bool DateTime_IsValidDay(const DateTimeRec* rec)
{
    return rec != nullptr && DateTime_IsValidDay(rec->year, rec->month, rec->day);
}

bool DateTime_IsValidDate(const DateTimeRec* rec)
{
    return rec != nullptr && DateTime_IsValidYear(rec->year) && DateTime_IsValidMonth(rec->month) &&
           DateTime_IsValidDay(rec);
}

bool DateTime_IsValidTime(const DateTimeRec* rec)
{
    return rec != nullptr && rec->hour >= 0 && rec->hour <= 23 && rec->minute >= 0 && rec->minute <= 59 &&
           rec->second >= 0 && rec->second <= 59;
}

// ---- Comparing

static int Sign3(int a, int b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

int DateTime_CompareDate(const DateTimeRec* a, const DateTimeRec* b)
{
    if (a == nullptr || b == nullptr)
        return Sign3(a != nullptr, b != nullptr);
    if (a->year != b->year)
        return Sign3(a->year, b->year);
    if (a->month != b->month)
        return Sign3(a->month, b->month);
    return Sign3(a->day, b->day);
}

int DateTime_CompareTime(const DateTimeRec* a, const DateTimeRec* b)
{
    if (a == nullptr || b == nullptr)
        return Sign3(a != nullptr, b != nullptr);
    if (a->hour != b->hour)
        return Sign3(a->hour, b->hour);
    if (a->minute != b->minute)
        return Sign3(a->minute, b->minute);
    return Sign3(a->second, b->second);
}

int DateTime_Compare(const DateTimeRec* a, const DateTimeRec* b)
{
    int r = DateTime_CompareDate(a, b);
    // The date decides first; the time is compared only when both dates are equal.
    return r != 0 ? r : DateTime_CompareTime(a, b);
}

// ---- Text

char* DateTime_Format(const DateTimeRec* rec, char* dest, int destSize)
{
    if (rec == nullptr || dest == nullptr || destSize < 1)
        return dest;
    // snprintf cuts the text at destSize - 1 characters; the default 20 holds the 19 characters of
    // a four-digit year plus the NUL.
    snprintf(dest, (size_t)destSize, "%04d/%02d/%02d %02d:%02d:%02d", rec->year, rec->month, rec->day, rec->hour,
             rec->minute, rec->second);
    return dest;
}

char* DateTime_FormatDate(const DateTimeRec* rec, char* dest, int destSize)
{
    if (rec == nullptr || dest == nullptr || destSize < 1)
        return dest;
    snprintf(dest, (size_t)destSize, "%04d/%02d/%02d", rec->year, rec->month, rec->day);
    return dest;
}

char* DateTime_FormatTime(const DateTimeRec* rec, char* dest, int destSize)
{
    if (rec == nullptr || dest == nullptr || destSize < 1)
        return dest;
    snprintf(dest, (size_t)destSize, "%02d:%02d:%02d", rec->hour, rec->minute, rec->second);
    return dest;
}

void DateTime_Print(const DateTimeRec* rec)
{
    if (rec == nullptr)
        return;
    // The order here (time first, month before day) differs from the order in DateTime_Format.
    printf("%02d:%02d:%02d %2d/%2d/%4d", rec->hour, rec->minute, rec->second, rec->month, rec->day, rec->year);
}

bool DateTime_ParseUInt(const char* text, bool check, int min, int max, int* out, int length, bool skipBlanks)
{
    if (out != nullptr)
        *out = 0;
    if (text == nullptr || out == nullptr)
        return false;
    if (length < 0)
        length = (int)strnlen(text, INT_MAX);
    if (length < 1)
        return false;
    int i = 0;
    if (skipBlanks)
        while (i < length && text[i] == ' ')
            i++;
    // A field that is empty after the blanks, including one of blanks only, fails.
    if (i == length)
        return false;
    int64_t value = 0;
    // A NUL inside the field is not a digit, so the scan never passes the end of the string.
    for (; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value stays at most INT_MAX * 10 + 9 and never overflows
        // int64_t.
        if (value > INT_MAX)
            return false;
    }
    *out = (int)value;
    // out keeps the value even when it falls outside min..max and false is answered.
    return !check || (min <= *out && *out <= max);
}

// The usable length of a text: the string length, or the given length cut at the string's end.
static int TextLength(const char* text, int length)
{
    // Lets the parsers test fixed positions without reading past a shorter string: length 8 with
    // "12:00" answers 5.
    return (int)strnlen(text, length < 0 ? (size_t)INT_MAX : (size_t)length);
}

bool DateTime_ParseTime(DateTimeRec* rec, const char* text, int length)
{
    if (rec == nullptr || text == nullptr)
        return false;
    // Positions 2 and 5 are read only after at least 8 characters are known to be there.
    if (TextLength(text, length) < 8 || text[2] != ':' || text[5] != ':')
        return false;
    int h, m, s;
    // Each field is two characters with leading blanks skipped, so " 9:05:00" reads hour 9.
    if (!DateTime_ParseUInt(text, true, 0, 23, &h, 2, true) || !DateTime_ParseUInt(text + 3, true, 0, 59, &m, 2, true) ||
        !DateTime_ParseUInt(text + 6, true, 0, 59, &s, 2, true))
        return false;
    rec->hour = h;
    rec->minute = m;
    rec->second = s;
    return true;
}

bool DateTime_ParseDate(DateTimeRec* rec, const char* text, int length)
{
    if (rec == nullptr || text == nullptr)
        return false;
    if (TextLength(text, length) < 10 || text[4] != '/' || text[7] != '/')
        return false;
    int y, m, d;
    // The year is limited to 1..9999, not the 1970..5000 window; the day must fit its month, so
    // "2023/02/29" fails and "2024/02/29" passes.
    if (!DateTime_ParseUInt(text, true, 1, 9999, &y, 4, true) || !DateTime_ParseUInt(text + 5, true, 1, 12, &m, 2, true) ||
        !DateTime_ParseUInt(text + 8, true, 1, 31, &d, 2, true) || !DateTime_IsValidDay(y, m, d))
        return false;
    rec->year = y;
    rec->month = m;
    rec->day = d;
    return true;
}

bool DateTime_Parse(DateTimeRec* rec, const char* text, int length)
{
    if (rec == nullptr || text == nullptr)
        return false;
    if (TextLength(text, length) < 19 || text[10] != ' ')
        return false;
    // Both parts are parsed into a copy, so a good date followed by a bad time stores nothing.
    DateTimeRec r = *rec;
    if (!DateTime_ParseDate(&r, text, 10) || !DateTime_ParseTime(&r, text + 11, 8))
        return false;
    *rec = r;
    return true;
}

char* Time_ToText(time_t t, char* dest, int destSize)
{
    if (dest == nullptr) {
        dest = s_timeText;
        destSize = (int)sizeof s_timeText;
    }
    if (destSize < 1)
        return dest;
    dest[0] = '\0';
    if (t < 1)
        return dest;
    DateTimeRec rec;
    // With t at least 1, a failed local conversion leaves zeros, which format as "0000/00/00
    // 00:00:00".
    DateTime_FromTimeOrZero(&rec, t);
    // Formatted whole first, then cut to the caller's size.
    char full[80];
    // 80 bytes hold six ints of any value with their separators, so this first print is never cut.
    snprintf(full, sizeof full, "%04d%c%02d%c%02d %02d:%02d:%02d", rec.year, '/', rec.month, '/', rec.day,
             rec.hour, rec.minute, rec.second);
    size_t n = strlen(full);
    if (n >= (size_t)destSize)
        n = (size_t)destSize - 1;
    memcpy(dest, full, n);
    dest[n] = '\0';
    return dest;
}

char* Time_ToTextB(time_t t)
{
    return Time_ToText(t, s_timeTextB, (int)sizeof s_timeTextB);
}

time_t Time_FromText(const char* text)
{
    DateTimeRec rec = {};
    // Parse starts from a zeroed record; a null or unparsable text answers -1.
    if (!DateTime_Parse(&rec, text))
        return (time_t)-1;
    struct tm tm;
    DateTime_ToTm(&rec, &tm);
    // The library's value is passed through as it is, unlike DateTime_ToTime, which turns a
    // negative value into 0.
    return Pf_MakeTime(&tm);
}

time_t DateTime_TimeOfDayValue(int hour, int minute, int second)
{
    DateTimeRec rec;
    // Every time of day shares the same fixed date, so values differ only by the time of day.
    DateTime_Set(&rec, 2005, 7, 22, hour, minute, second);
    struct tm tm;
    DateTime_ToTm(&rec, &tm);
    return Pf_MakeTime(&tm);
}

// ---- System clock. The program never sets the system clock; every setter answers false.

bool DateTime_EnableClockPrivilege(void)
{
    return false;
}

bool DateTime_SetSystemClock(const DateTimeRec* rec)
{
    return false;
}

bool DateTime_SetClock(const DateTimeRec* rec)
{
    return false;
}

bool DateTime_SetClockFromTime(time_t t)
{
    DateTimeRec rec;
    // A time value that cannot be converted fails here; otherwise the answer is
    // DateTime_SetClock's false.
    if (!DateTime_FromTime(&rec, t))
        return false;
    return DateTime_SetClock(&rec);
}
