// Date and time: one plain record of year, month, day, hour, minute and second, converted to and from
// the C library's broken-down time and time value, day numbers (0001-01-01 is day 1, proleptic
// Gregorian calendar), and the text form "YYYY/MM/DD hh:mm:ss". Times are local unless said otherwise.
#pragma once

#include <cstdint>
#include <ctime>

struct DateTimeRec {
    int32_t year;   // four digits
    int32_t month;  // 1..12
    int32_t day;    // 1..31
    int32_t hour;   // 0..23
    int32_t minute; // 0..59
    int32_t second; // 0..59
};

// Buffer sizes of the text forms, NUL included. A formatter given a smaller size cuts its text there.
enum {
    DATETIME_TEXT_SIZE = 20, // "YYYY/MM/DD hh:mm:ss"
    DATE_TEXT_SIZE = 11,     // "YYYY/MM/DD"
    TIME_TEXT_SIZE = 9,      // "hh:mm:ss"
};

// ---- Building and converting

void DateTime_Set(DateTimeRec* rec, int year, int month, int day, int hour, int minute, int second);
bool DateTime_Now(DateTimeRec* rec); // the current local time, to the second
void DateTime_FromTm(const struct tm* tm, DateTimeRec* rec);
// Weekday and day of the year from the calendar; daylight saving left to the C library (-1), so a
// local time converts to a time value and back unchanged.
void DateTime_ToTm(const DateTimeRec* rec, struct tm* tm);
bool DateTime_FromTime(DateTimeRec* rec, time_t t); // false (record untouched) when not convertible
void DateTime_FromTimeOrZero(DateTimeRec* rec, time_t t); // six zeros for a negative or bad value
time_t DateTime_ToTime(const DateTimeRec* rec);     // 0 for anything before 1970 or not convertible

// ---- Calendar arithmetic

bool DateTime_IsLeapYear(int year);
int DateTime_DaysInYear(int year);             // 366 or 365; -1 for a year below 1
int DateTime_DaysInMonth(int year, int month); // -1 for a year below 1 or a month outside 1..12
int DateTime_DayOfYear(int year, int month, int day); // 1-based; -1 for a month outside 1..12
int DateTime_DayOfYear(const DateTimeRec* rec);
// Days counted from 0001-01-01 (day 1); -1 for a year below 1, a bad month or a result past 32 bits.
int DateTime_DayNumber(int year, int month, int day);
int DateTime_DayNumber(const DateTimeRec* rec);
// Sets year, month and day of a day number; the time stays. False for a day number below 1.
bool DateTime_FromDayNumber(DateTimeRec* rec, int dayNumber);
int DateTime_Weekday(const DateTimeRec* rec);                // 0 = Sunday; -1 for a bad date
int DateTime_WeekdayOfDate(int year, int month, int day);
// Moves the date by whole days; the time stays. False (record untouched) when the date is bad or
// would fall before 0001-01-01.
bool DateTime_AddDays(DateTimeRec* rec, int days);
// Moves the time on by seconds (0 or more), carrying whole days into the date. False (record
// untouched) for negative seconds or a failed day move.
bool DateTime_AddSeconds(DateTimeRec* rec, int seconds);

// ---- Checks

bool DateTime_IsValidYear(int year); // 1970..5000
bool DateTime_IsValidMonth(int month);
bool DateTime_IsValidDate(const DateTimeRec* rec); // year window, month, and day within the month
bool DateTime_IsValidDay(const DateTimeRec* rec);  // day within the month, any year from 1
bool DateTime_IsValidDay(int year, int month, int day);
bool DateTime_IsValidTime(const DateTimeRec* rec);

// ---- Comparing: -1, 0 or 1

int DateTime_CompareDate(const DateTimeRec* a, const DateTimeRec* b);
int DateTime_CompareTime(const DateTimeRec* a, const DateTimeRec* b);
int DateTime_Compare(const DateTimeRec* a, const DateTimeRec* b);

// ---- Text. The formatters answer dest and never write past destSize bytes.

char* DateTime_Format(const DateTimeRec* rec, char* dest, int destSize = DATETIME_TEXT_SIZE);
char* DateTime_FormatDate(const DateTimeRec* rec, char* dest, int destSize = DATE_TEXT_SIZE);
char* DateTime_FormatTime(const DateTimeRec* rec, char* dest, int destSize = TIME_TEXT_SIZE);
// Writes "hh:mm:ss mm/dd/yyyy" (month and day blank-padded) on the standard output, no line end.
void DateTime_Print(const DateTimeRec* rec);
// Reads an unsigned decimal field of length characters (below 0: the string length); out becomes 0,
// then the value. Leading blanks are skipped when asked; anything but digits after them fails, as does
// an empty field. With check, the value must lie in min..max.
bool DateTime_ParseUInt(const char* text, bool check, int min, int max, int* out, int length, bool skipBlanks);
// "hh:mm:ss" into the time fields; nothing is stored unless all three are valid.
bool DateTime_ParseTime(DateTimeRec* rec, const char* text, int length = -1);
// "YYYY/MM/DD" into the date fields; nothing is stored unless the date is valid.
bool DateTime_ParseDate(DateTimeRec* rec, const char* text, int length = -1);
// "YYYY/MM/DD hh:mm:ss"; nothing is stored unless date and time are both valid.
bool DateTime_Parse(DateTimeRec* rec, const char* text, int length = -1);
// "YYYY/MM/DD hh:mm:ss" of a local time value; the empty text for a value below 1. Into dest, or a
// static buffer (overwritten by the next such call) when dest is null.
char* Time_ToText(time_t t, char* dest = nullptr, int destSize = DATETIME_TEXT_SIZE);
char* Time_ToTextB(time_t t); // the same into a second static buffer
time_t Time_FromText(const char* text); // -1 when the text does not parse
// The time value of a time of day on 2005-07-22, local time.
time_t DateTime_TimeOfDayValue(int hour, int minute, int second);

// ---- System clock: never changed by this program.

bool DateTime_EnableClockPrivilege(void); // false: the clock privilege is never taken
bool DateTime_SetSystemClock(const DateTimeRec* rec); // false
bool DateTime_SetClock(const DateTimeRec* rec);       // false
bool DateTime_SetClockFromTime(time_t t);             // false
