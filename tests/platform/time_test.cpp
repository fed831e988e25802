/*
 * Checks the fake clock, which moves only when it is told to or when something sleeps, the real
 * tick count, and the conversions between local time and time_t in a zone with daylight saving.
 */
#include "platform/pf_time.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "support/fixed_zone.h"

TEST(FakeClock, SleepAdvancesTickAndWallClockWithoutSleeping)
{
    // The tick starts 256 below the 32-bit wrap, and the wall clock starts at 1000000 seconds.
    Pf_FakeClockStart(0xFFFFFF00u, 1000000);
    ASSERT_TRUE(Pf_FakeClockActive());
    EXPECT_EQ(0xFFFFFF00u, Pf_TickCount());
    EXPECT_EQ((time_t)1000000, Pf_Time());
    Pf_Sleep(0x200); // across the tick's wrap, and 0.512 s of wall time
    // 0xFFFFFF00 + 0x200 wraps to 0x100.
    EXPECT_EQ(0x100u, Pf_TickCount());
    EXPECT_EQ((time_t)1000000, Pf_Time());
    Pf_FakeClockAdvance(600);
    // The 512 ms left over from the sleep plus 600 ms make 1112 ms, which crosses one whole
    // second.
    EXPECT_EQ((time_t)1000001, Pf_Time());
    Pf_FakeClockStop();
    EXPECT_FALSE(Pf_FakeClockActive());
}

TEST(RealClock, TickCountFollowsASleep)
{
    uint32_t before = Pf_TickCount();
    Pf_Sleep(30);
    // Unsigned subtraction gives the right difference even if the tick wraps during the sleep.
    uint32_t waited = Pf_TickCount() - before;
    EXPECT_GE(waited, 30u);
    EXPECT_LT(waited, 5000u);
}

TEST(LocalTime, RoundTripsThroughMakeTimeInAZoneWithDaylightSaving)
{
    FixedZone zone("Europe/Berlin");
    // Winter (CET, +1) and summer (CEST, +2) instants.
    const time_t cases[] = {1104537600 /* 2005-01-01 00:00 UTC */, 1122033600 /* 2005-07-22 12:00 UTC */};
    for (time_t t : cases) {
        struct tm tm;
        ASSERT_TRUE(Pf_LocalTime(t, &tm));
        // -1 makes Pf_MakeTime work out daylight saving for itself instead of trusting the value
        // left in the struct.
        tm.tm_isdst = -1;
        EXPECT_EQ(t, Pf_MakeTime(&tm));
    }
    struct tm summer;
    ASSERT_TRUE(Pf_LocalTime(1122033600, &summer));
    // 12:00 UTC in summer is 14:00 at +2.
    EXPECT_EQ(14, summer.tm_hour);
    EXPECT_FALSE(Pf_LocalTime(0, nullptr));
}
