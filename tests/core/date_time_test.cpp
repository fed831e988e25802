#include "core/date_time.h"

#include "platform/pf_time.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/fixed_zone.h"

namespace {

// Runs each test in a zone with daylight saving, and puts TZ back afterwards.
class BerlinTime : public ::testing::Test {
private:
    FixedZone m_zone{"Europe/Berlin"};
};

DateTimeRec Rec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    DateTimeRec r;
    DateTime_Set(&r, y, mo, d, h, mi, s);
    return r;
}

std::string Text(const DateTimeRec& r)
{
    char buf[DATETIME_TEXT_SIZE];
    return DateTime_Format(&r, buf);
}

} // namespace

TEST(DateCalendar, YearAndMonthLengths)
{
    struct {
        int year, month;
        bool leap;
        int daysInYear, daysInMonth;
    } cases[] = {
        {1900, 2, false, 365, 28}, // divisible by 100, not 400
        {2000, 2, true, 366, 29},  // divisible by 400
        {2004, 2, true, 366, 29},
        {2005, 2, false, 365, 28},
        {2100, 2, false, 365, 28},
        {2004, 4, true, 366, 30},
        {2004, 12, true, 366, 31},
        {2004, 13, true, 366, -1}, // month out of range
        {2004, 0, true, 366, -1},
        {0, 1, true, -1, -1},      // year below 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(c.leap, DateTime_IsLeapYear(c.year));
        EXPECT_EQ(c.daysInYear, DateTime_DaysInYear(c.year));
        EXPECT_EQ(c.daysInMonth, DateTime_DaysInMonth(c.year, c.month));
    }
}

TEST(DateCalendar, DayOfYearDayNumberAndWeekday)
{
    struct {
        int y, m, d;
        int dayOfYear, dayNumber, weekday;
    } cases[] = {
        {1, 1, 1, 1, 1, 1},                // day 1 is a Monday
        {2004, 3, 1, 61, 731641, 1},       // leap year: February has 29 days
        {2005, 3, 1, 60, 732006, 2},
        {2005, 7, 22, 203, 732149, 5},     // a Friday
        {2000, 2, 29, 60, 730179, 2},
        {1900, 3, 1, 60, 693655, 4},       // 1900 is no leap year
        {2004, 12, 31, 366, 731946, 5},
        {2004, 13, 1, -1, -1, -1},         // month out of range: failure, not a read past the table
        {2004, 0, 1, -1, -1, -1},
        {0, 6, 1, 153, -1, -1},            // year below 1 has no day number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(c.dayOfYear, DateTime_DayOfYear(c.y, c.m, c.d));
        EXPECT_EQ(c.dayNumber, DateTime_DayNumber(c.y, c.m, c.d));
        EXPECT_EQ(c.weekday, DateTime_WeekdayOfDate(c.y, c.m, c.d));
        DateTimeRec r = Rec(c.y, c.m, c.d);
        EXPECT_EQ(c.dayOfYear, DateTime_DayOfYear(&r));
        EXPECT_EQ(c.weekday, DateTime_Weekday(&r));
    }
}

TEST(DateCalendar, DayNumbersWalkTheCalendarDayByDay)
{
    // From 1896-12-25 to 2104-01-05 every day number maps to the day after the previous one,
    // across leap days and the century rules.
    DateTimeRec expect = Rec(1896, 12, 25);
    int first = DateTime_DayNumber(&expect);
    int last = DateTime_DayNumber(2104, 1, 5);
    for (int n = first; n <= last; n++) {
        DateTimeRec got = Rec(0, 0, 0, 7, 8, 9);
        ASSERT_TRUE(DateTime_FromDayNumber(&got, n));
        ASSERT_EQ(Text(Rec(expect.year, expect.month, expect.day, 7, 8, 9)), Text(got)) << "day number " << n;
        ASSERT_EQ(n, DateTime_DayNumber(&got));
        expect.day++;
        if (expect.day > DateTime_DaysInMonth(expect.year, expect.month)) {
            expect.day = 1;
            if (++expect.month > 12) {
                expect.month = 1;
                expect.year++;
            }
        }
    }
    DateTimeRec r = Rec(2004, 1, 1);
    EXPECT_FALSE(DateTime_FromDayNumber(&r, 0));
    EXPECT_EQ("2004/01/01 00:00:00", Text(r));
    ASSERT_TRUE(DateTime_FromDayNumber(&r, 2147483647)); // the largest day number stays in range
    EXPECT_EQ(2147483647, DateTime_DayNumber(&r));
}

TEST(DateCalendar, AddDaysAndSeconds)
{
    struct {
        DateTimeRec from;
        int days, seconds;
        const char* expect;
        bool ok;
    } cases[] = {
        {Rec(2004, 2, 28, 10, 0, 0), 1, 0, "2004/02/29 10:00:00", true},
        {Rec(2005, 2, 28, 10, 0, 0), 1, 0, "2005/03/01 10:00:00", true},
        {Rec(2004, 3, 1, 0, 0, 0), -1, 0, "2004/02/29 00:00:00", true},
        {Rec(2004, 12, 31, 0, 0, 0), 366, 0, "2006/01/01 00:00:00", true},
        {Rec(2005, 7, 22, 23, 59, 59), 0, 3661, "2005/07/23 01:01:00", true},   // carries into the next day
        {Rec(2005, 12, 31, 0, 0, 0), 0, 86400 * 2, "2006/01/02 00:00:00", true},
        {Rec(2005, 7, 22, 12, 0, 0), 0, 2147483647, "2073/08/09 15:14:07", true}, // no overflow in the carries
        {Rec(1, 1, 1, 0, 0, 0), -1, 0, "0001/01/01 00:00:00", false},         // before day 1
        {Rec(2005, 7, 22, 12, 0, 0), 0, -1, "2005/07/22 12:00:00", false},    // negative seconds
        {Rec(2005, 13, 1, 12, 0, 0), 1, 0, "2005/13/01 12:00:00", false},     // bad date
    };
    for (const auto& c : cases) {
        DateTimeRec r = c.from;
        bool ok = c.seconds != 0 ? DateTime_AddSeconds(&r, c.seconds) : DateTime_AddDays(&r, c.days);
        EXPECT_EQ(c.ok, ok) << c.expect;
        EXPECT_EQ(c.expect, Text(r));
    }
}

TEST(DateChecks, ValidityAndComparison)
{
    DateTimeRec leap = Rec(2004, 2, 29, 23, 59, 59);
    DateTimeRec common = Rec(2005, 2, 29);
    DateTimeRec early = Rec(1969, 12, 31);
    DateTimeRec badTime = Rec(2005, 1, 1, 24, 0, 0);
    EXPECT_TRUE(DateTime_IsValidDate(&leap));
    EXPECT_FALSE(DateTime_IsValidDate(&common));
    EXPECT_FALSE(DateTime_IsValidDate(&early)); // outside the year window 1970..5000
    EXPECT_TRUE(DateTime_IsValidDay(&early));   // the day check has no year window
    EXPECT_FALSE(DateTime_IsValidDay(2005, 2, 29));
    EXPECT_FALSE(DateTime_IsValidDay(2005, 13, 1));
    EXPECT_TRUE(DateTime_IsValidYear(5000));
    EXPECT_FALSE(DateTime_IsValidYear(5001));
    EXPECT_TRUE(DateTime_IsValidTime(&leap));
    EXPECT_FALSE(DateTime_IsValidTime(&badTime));

    DateTimeRec a = Rec(2005, 7, 22, 12, 0, 0), b = Rec(2005, 7, 22, 11, 59, 59), c = Rec(2005, 7, 21, 23, 0, 0);
    EXPECT_EQ(0, DateTime_CompareDate(&a, &b));
    EXPECT_EQ(1, DateTime_CompareTime(&a, &b));
    EXPECT_EQ(1, DateTime_Compare(&a, &b));
    EXPECT_EQ(-1, DateTime_Compare(&c, &b)); // the date decides before the time
    EXPECT_EQ(-1, DateTime_CompareTime(&b, &c));
    EXPECT_EQ(0, DateTime_Compare(&a, &a));
}

TEST(DateText, FormatsAndPrint)
{
    DateTimeRec r = Rec(2005, 7, 2, 3, 4, 5);
    char buf[DATETIME_TEXT_SIZE];
    EXPECT_STREQ("2005/07/02 03:04:05", DateTime_Format(&r, buf));
    EXPECT_STREQ("2005/07/02", DateTime_FormatDate(&r, buf));
    EXPECT_STREQ("03:04:05", DateTime_FormatTime(&r, buf));

    // Years past 9999 are cut at the buffer's end instead of running past it.
    DateTimeRec big = Rec(123456, 7, 2, 3, 4, 5);
    char guarded[DATETIME_TEXT_SIZE + 4];
    memset(guarded, 'G', sizeof guarded);
    DateTime_Format(&big, guarded);
    EXPECT_STREQ("123456/07/02 03:04:", guarded);
    EXPECT_EQ(0, memcmp(guarded + DATETIME_TEXT_SIZE, "GGGG", 4));
    memset(guarded, 'G', sizeof guarded);
    DateTime_FormatDate(&big, guarded);
    EXPECT_STREQ("123456/07/", guarded);
    EXPECT_EQ('G', guarded[DATE_TEXT_SIZE]);

    testing::internal::CaptureStdout();
    DateTime_Print(&r);
    EXPECT_EQ("03:04:05  7/ 2/2005", testing::internal::GetCapturedStdout());
}

TEST(DateText, ParseUInt)
{
    struct {
        const char* text;
        int length;
        bool skip, check;
        bool ok;
        int value;
    } cases[] = {
        {"42", -1, false, false, true, 42},
        {"0042", 4, false, true, true, 42},
        {" 7", 2, true, true, true, 7},     // leading blank skipped
        {" 7", 2, false, true, false, 0},   // ... but only when asked
        {"  ", 2, true, true, false, 0},    // blanks only
        {"+7", 2, false, false, false, 0},  // a sign is not a digit
        {"12", 1, false, false, true, 1},   // only the given length is read
        {"1", 3, false, false, false, 0},   // the string ends inside the field
        {"99", 2, false, true, false, 99},  // above max: the value is stored, the answer is false
        {"", -1, false, false, false, 0},
        {"99999999999", -1, false, false, false, 0}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int out = -5;
        EXPECT_EQ(c.ok, DateTime_ParseUInt(c.text, c.check, 0, 50, &out, c.length, c.skip));
        EXPECT_EQ(c.value, out);
    }
}

TEST(DateText, ParseAcceptsOwnTextsAndRejectsBadOnes)
{
    struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2005/07/22 12:00:00", true},
        {"2004/02/29 23:59:59 trailing", true}, // only the first 19 characters count
        {"2005/ 7/ 2  9:05:01", true},          // blanks before a field's digits are skipped
        {"2005/06/31 12:00:00", false},         // the 31st of June
        {"2005/02/29 12:00:00", false},
        {"2005-07-22 12:00:00", false},         // wrong separator
        {"2005/07/22T12:00:00", false},
        {"2005/07/22 24:00:00", false},         // hour 24
        {"2005/07/22 12:0a:00", false},         // a letter in the minute
        {"2005/07/22 12:00:0", false},          // too short
        {"0000/07/22 12:00:00", false},         // year 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTimeRec r = Rec(1999, 1, 2, 3, 4, 5);
        EXPECT_EQ(c.ok, DateTime_Parse(&r, c.text));
        if (!c.ok) {
            EXPECT_EQ("1999/01/02 03:04:05", Text(r)); // a failed parse stores nothing
        }
    }
    DateTimeRec r = Rec(2005, 7, 22, 12, 0, 0);
    char buf[DATETIME_TEXT_SIZE];
    DateTimeRec back = {};
    ASSERT_TRUE(DateTime_Parse(&back, DateTime_Format(&r, buf)));
    EXPECT_EQ(0, DateTime_Compare(&r, &back));

    // The parts alone, with an explicit length that cuts the text.
    DateTimeRec t = Rec(1999, 1, 2, 3, 4, 5);
    EXPECT_TRUE(DateTime_ParseTime(&t, " 9:08:07"));
    EXPECT_FALSE(DateTime_ParseTime(&t, "10:11:12", 7));
    EXPECT_FALSE(DateTime_ParseDate(&t, "2005/07/22", 9));
    EXPECT_TRUE(DateTime_ParseDate(&t, "2005/07/22xyz", 10));
    EXPECT_EQ("2005/07/22 09:08:07", Text(t));
}

TEST_F(BerlinTime, LocalTimeRoundTripsAcrossDaylightSaving)
{
    struct {
        DateTimeRec local;
        time_t utc;
    } cases[] = {
        {Rec(2005, 1, 15, 12, 0, 0), 1105786800},  // CET, UTC+1
        {Rec(2005, 7, 22, 12, 0, 0), 1122026400},  // CEST, UTC+2
        {Rec(2005, 10, 30, 1, 59, 59), 1130630399}, // the last second before the clocks go back
        {Rec(2005, 3, 27, 3, 0, 0), 1111885200},   // the first hour of summer time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.local));
        EXPECT_EQ(c.utc, DateTime_ToTime(&c.local));
        DateTimeRec back = {};
        ASSERT_TRUE(DateTime_FromTime(&back, c.utc));
        EXPECT_EQ(Text(c.local), Text(back));
        char buf[DATETIME_TEXT_SIZE];
        EXPECT_EQ(c.utc, Time_FromText(DateTime_Format(&c.local, buf)));
        EXPECT_EQ(Text(c.local), Time_ToText(c.utc));
    }
    struct tm tm;
    DateTimeRec r = Rec(2005, 7, 22, 12, 0, 0);
    DateTime_ToTm(&r, &tm);
    EXPECT_EQ(105, tm.tm_year);
    EXPECT_EQ(6, tm.tm_mon);
    EXPECT_EQ(5, tm.tm_wday);
    EXPECT_EQ(202, tm.tm_yday);
    EXPECT_EQ(-1, tm.tm_isdst);
    DateTimeRec fromTm = {};
    DateTime_FromTm(&tm, &fromTm);
    EXPECT_EQ(Text(r), Text(fromTm));

    EXPECT_EQ(1122026400, DateTime_TimeOfDayValue(12, 0, 0));
}

TEST_F(BerlinTime, ClampsAndEmptyTexts)
{
    DateTimeRec before1970 = Rec(1969, 12, 31, 12, 0, 0);
    EXPECT_EQ(0, DateTime_ToTime(&before1970));
    EXPECT_EQ(-46800, Time_FromText("1969/12/31 12:00:00")); // no clamp here (11:00 UTC)
    EXPECT_EQ(-1, Time_FromText("not a date"));
    EXPECT_EQ(-1, Time_FromText(nullptr));

    EXPECT_STREQ("", Time_ToText(0));
    EXPECT_STREQ("", Time_ToText(-5));
    char* a = Time_ToText(1122026400);
    char* b = Time_ToTextB(1105786800);
    EXPECT_STREQ("2005/07/22 12:00:00", a); // two static buffers hold two results at once
    EXPECT_STREQ("2005/01/15 12:00:00", b);
    char own[DATETIME_TEXT_SIZE];
    EXPECT_EQ(own, Time_ToText(1122026400, own));
    EXPECT_STREQ("2005/07/22 12:00:00", own);

    DateTimeRec r = Rec(1, 2, 3, 4, 5, 6);
    DateTime_FromTimeOrZero(&r, -1);
    EXPECT_EQ("0000/00/00 00:00:00", Text(r));
}

TEST_F(BerlinTime, NowFollowsTheFakeClock)
{
    Pf_FakeClockStart(1, 1122026400);
    DateTimeRec r = {};
    EXPECT_TRUE(DateTime_Now(&r));
    Pf_FakeClockStop();
    EXPECT_EQ("2005/07/22 12:00:00", Text(r));
}

TEST(DateClock, SettersNeverChangeTheSystemClock)
{
    DateTimeRec r = Rec(2005, 7, 22, 12, 0, 0);
    EXPECT_FALSE(DateTime_EnableClockPrivilege());
    EXPECT_FALSE(DateTime_SetSystemClock(&r));
    EXPECT_FALSE(DateTime_SetClock(&r));
    EXPECT_FALSE(DateTime_SetClockFromTime(1122026400));
}
