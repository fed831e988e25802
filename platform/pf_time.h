// Time stand-ins: the millisecond tick count, sleeping, the wall clock and local time, with a fake
// clock that tests switch on to drive time by hand.
#pragma once

#include <cstdint>
#include <ctime>

// The tick count: milliseconds of CLOCK_MONOTONIC, cut to 32 bits, so it wraps about every 49.7 days.
uint32_t Pf_TickCount(void);

// Sleeps the given milliseconds (resuming after signals). With the fake clock on it does not sleep:
// it advances the fake clock by that much instead.
void Pf_Sleep(uint32_t ms);

// The wall clock: seconds since 1970-01-01 UTC.
time_t Pf_Time(void);

// Local broken-down time of a time value (localtime_r). False, with *out untouched, when the C
// library cannot convert the value or an argument is null.
bool Pf_LocalTime(time_t t, struct tm* out);

// The time value of a local broken-down time (mktime; the fields are normalised in place).
// Answers -1 when the C library cannot convert it or tm is null.
time_t Pf_MakeTime(struct tm* tm);

// Test seam: the fake clock. While it is on, Pf_TickCount answers the fake tick, Pf_Time the fake
// wall clock, and Pf_Sleep advances both instead of sleeping. It may be driven from any thread.
void Pf_FakeClockStart(uint32_t tick, time_t now); // switches it on at this tick and wall time
void Pf_FakeClockStop(void);                        // back to the real clocks
void Pf_FakeClockAdvance(uint32_t ms);              // moves both fake clocks on
bool Pf_FakeClockActive(void);
