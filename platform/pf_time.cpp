/*
 * Supplies tick, sleep and wall-clock time from the system clocks, or from a fake clock kept in
 * atomics while it is switched on. The fake tick and the fake wall milliseconds advance together,
 * through Pf_Sleep or Pf_FakeClockAdvance, so tests drive both at once.
 */
#include "platform/pf_time.h"

#include <atomic>
#include <cerrno>

static std::atomic<bool> s_fakeOn{false};
static std::atomic<uint32_t> s_fakeTick{0};
static std::atomic<int64_t> s_fakeWallMs{0};

uint32_t Pf_TickCount(void)
{
    if (s_fakeOn.load())
        return s_fakeTick.load();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The 32-bit cast keeps only the low bits, which makes the tick wrap.
    uint64_t ms = (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
    return (uint32_t)ms;
}

void Pf_Sleep(uint32_t ms)
{
    if (s_fakeOn.load()) {
        Pf_FakeClockAdvance(ms);
        return;
    }
    struct timespec req;
    req.tv_sec = (time_t)(ms / 1000u);
    req.tv_nsec = (long)(ms % 1000u) * 1000000L;
    struct timespec rem;
    // After a signal the remaining time is slept, so the full delay passes.
    while (nanosleep(&req, &rem) != 0 && errno == EINTR)
        req = rem;
}

time_t Pf_Time(void)
{
    if (s_fakeOn.load()) {
        int64_t ms = s_fakeWallMs.load();
        // Rounds toward negative infinity: -1500 ms gives -2 s.
        return (time_t)(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    }
    return time(nullptr);
}

bool Pf_LocalTime(time_t t, struct tm* out)
{
    if (out == nullptr)
        return false;
    // localtime_r alone does not notice a changed TZ; tzset makes it.
    tzset();
    struct tm tmp;
    if (localtime_r(&t, &tmp) == nullptr)
        return false;
    *out = tmp;
    return true;
}

time_t Pf_MakeTime(struct tm* tm)
{
    if (tm == nullptr)
        return (time_t)-1;
    return mktime(tm);
}

void Pf_FakeClockStart(uint32_t tick, time_t now)
{
    s_fakeTick.store(tick);
    s_fakeWallMs.store((int64_t)now * 1000);
    // The values are stored before the flag, so a reader that sees the clock on also sees the new
    // values.
    s_fakeOn.store(true);
}

void Pf_FakeClockStop(void)
{
    s_fakeOn.store(false);
}

void Pf_FakeClockAdvance(uint32_t ms)
{
    s_fakeTick.fetch_add(ms);
    s_fakeWallMs.fetch_add((int64_t)ms);
}

bool Pf_FakeClockActive(void)
{
    return s_fakeOn.load();
}
