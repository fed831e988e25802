#include "core/sys_util.h"

#include "platform/pf_debug.h"
#include "platform/pf_time.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/fixed_zone.h"

namespace {

// Runs each test on the fake clock in UTC, so ticks and trace times are fixed.
class FakeTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pf_FakeClockStart(1000, 1122033600 + 3 * 3600 + 4 * 60 + 5); // 2005-07-22 15:04:05 UTC
        Tick_Update();
    }
    void TearDown() override
    {
        Pf_FakeClockStop();
    }

private:
    FixedZone m_zone{"UTC"}; // set before SetUp, put back after TearDown
};

std::vector<int32_t> g_calls; // handler name and argument, in call order

int32_t HandlerA(int32_t arg)
{
    g_calls.push_back(1000 + arg);
    return 1;
}
int32_t HandlerB(int32_t arg)
{
    g_calls.push_back(2000 + arg);
    return 2;
}

} // namespace

TEST(Ticks, DiffSurvivesTheWrapAndClearsTheTopBit)
{
    struct {
        uint32_t later, earlier, diff;
    } cases[] = {
        {5, 0xFFFFFFFBu, 10},          // across the wrap
        {0, 1, 0x7FFFFFFFu},           // "earlier" is later: the top bit is cleared
        {100, 100, 0},
        {0x80000000u, 0, 0},           // 2^31 loses its top bit
        {0x7FFFFFFFu, 0, 0x7FFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.diff, Tick_Diff(c.later, c.earlier)) << c.later << " - " << c.earlier;
}

TEST_F(FakeTime, NowNeverAnswersZero)
{
    Pf_FakeClockStart(0, 0);
    EXPECT_EQ(1u, Tick_Now());
    Pf_FakeClockAdvance(5);
    EXPECT_EQ(5u, Tick_Update());
    EXPECT_EQ(5u, g_tick);
    Tick_Set(77);
    EXPECT_EQ(77u, Tick_Get());
}

TEST_F(FakeTime, StateMachineDispatchesByTable)
{
    const FsmRow table[] = {{10, HandlerA}, {20, HandlerB}};
    FsmState fsm;
    Fsm_Init(&fsm, 10, 500);
    EXPECT_EQ(10, fsm.state);
    EXPECT_EQ(10, fsm.previousState);
    EXPECT_EQ(1000u, fsm.enteredTick);
    EXPECT_EQ(500, fsm.timeout);
    EXPECT_EQ(-1, fsm.p0);
    EXPECT_EQ(-1, fsm.p2);

    g_calls.clear();
    EXPECT_EQ(1, Fsm_Dispatch(table, 2, &fsm, 7));
    EXPECT_EQ(1, Fsm_Dispatch(table, 2, &fsm, 8));
    EXPECT_EQ(2, fsm.eventCount);

    // A state without a row enters the default state and calls the default row's handler.
    Fsm_SetDefault(table, 2, &fsm, 20, 300);
    EXPECT_EQ(1, fsm.defaultRow);
    Tick_Set(1500);
    Fsm_EnterEx(&fsm, 99, -5, 1, 2, 3, 4);
    EXPECT_EQ(0, fsm.timeout); // below 1 means none
    EXPECT_EQ(10, fsm.previousState);
    EXPECT_EQ(4, fsm.p3);
    EXPECT_EQ(2, Fsm_Dispatch(table, 2, &fsm, 9));
    EXPECT_EQ(20, fsm.state);
    EXPECT_EQ(99, fsm.previousState);
    EXPECT_EQ(300, fsm.timeout);
    EXPECT_EQ(0, fsm.eventCount);
    EXPECT_EQ((std::vector<int32_t>{1007, 1008, 2009}), g_calls);

    // A default state missing from the table falls back to row 0.
    Fsm_SetDefault(table, 2, &fsm, 55, 0);
    EXPECT_EQ(10, fsm.defaultNext);
    EXPECT_EQ(0, fsm.defaultRow);

    // No rows, or a default row outside the table: failure, no call.
    g_calls.clear();
    EXPECT_EQ(-1, Fsm_Dispatch(table, 0, &fsm, 1));
    fsm.state = 99;
    fsm.defaultRow = 5;
    EXPECT_EQ(-1, Fsm_Dispatch(table, 2, &fsm, 1));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FakeTime, TimeoutsAndTimersReadTheCachedTick)
{
    FsmState fsm;
    Fsm_Init(&fsm, 1, 0);
    Tick_Set(fsm.lastTick + 0x7FFF0000u);
    EXPECT_FALSE(Fsm_TimedOut(&fsm)); // timeout 0 never runs out

    Tick_Set(0xFFFFFFF0u); // time-outs work across the wrap
    Fsm_Enter(&fsm, 2, 100);
    Tick_Set(0xFFFFFFF0u + 99);
    EXPECT_FALSE(Fsm_TimedOut(&fsm));
    Tick_Set(0xFFFFFFF0u + 100);
    EXPECT_TRUE(Fsm_TimedOut(&fsm));

    TickTimer t = {};
    Tick_Set(100);
    TickTimer_Start(&t);
    Tick_Set(250);
    EXPECT_EQ(150u, TickTimer_SinceStart(&t));
    EXPECT_EQ(150u, TickTimer_Elapsed(&t)); // no interval: since the start
    TickTimer_Restart(&t, 40);
    Tick_Set(260);
    EXPECT_EQ(10u, TickTimer_Elapsed(&t)); // with an interval: since the mark
    TickTimer_Touch(&t);
    EXPECT_EQ(0u, TickTimer_Elapsed(&t));
    EXPECT_EQ(160u, TickTimer_SinceStart(&t));
}

TEST_F(FakeTime, PacerSleepsOutTheRestOfTheInterval)
{
    TickPacer pacer = {100, 0, 0, 0};
    TickPacer_Start(&pacer);
    Pf_FakeClockAdvance(30);
    EXPECT_EQ(-70, TickPacer_Wait(&pacer)); // slept 70 ms: the fake clock moved on
    EXPECT_EQ(1100u, Pf_TickCount());
    EXPECT_EQ(0, TickPacer_Wait(&pacer));   // the start stays: now exactly one interval
    Pf_FakeClockAdvance(50);
    EXPECT_EQ(50, TickPacer_Wait(&pacer));  // late: no sleep
    EXPECT_EQ(1150u, Pf_TickCount());
    EXPECT_EQ(150, pacer.elapsed);
}

TEST(RangeCounters, PagedAndCountedCycles)
{
    RangeCounter rc;
    ASSERT_TRUE(RangeCounter_InitPaged(&rc, 25, 10));
    EXPECT_EQ(3, rc.end);
    EXPECT_FALSE(RangeCounter_Next(&rc));
    EXPECT_FALSE(RangeCounter_Next(&rc));
    EXPECT_EQ(20, RangeCounter_Offset(&rc)); // page 2 starts at item 20
    EXPECT_TRUE(RangeCounter_IsPast(&rc, 1));
    EXPECT_FALSE(RangeCounter_IsPast(&rc, 2));
    EXPECT_TRUE(RangeCounter_Next(&rc));
    EXPECT_EQ(0, RangeCounter_Current(&rc));

    // A counter of 3 runs over 0, 1 and 2.
    RangeCounter_InitCount(&rc, 3, 1);
    std::vector<int> seen = {RangeCounter_Current(&rc)};
    for (int i = 0; i < 4; i++) {
        RangeCounter_Next(&rc);
        seen.push_back(RangeCounter_Current(&rc));
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 1}), seen);

    // Outside cyclic mode the counter runs on past the end.
    RangeCounter_SetMode(&rc, 0);
    RangeCounter_Reset(&rc);
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(RangeCounter_Next(&rc));
    EXPECT_EQ(5, RangeCounter_Current(&rc));

    // A divisor of 0 is refused instead of dividing by it.
    RangeCounter_Init(&rc, RANGE_COUNTER_CYCLIC, 4, 9, 2, 0);
    EXPECT_EQ(-1, RangeCounter_SetEndForTotal(&rc, 25));
    EXPECT_EQ(9, rc.end);
    EXPECT_FALSE(RangeCounter_InitPaged(&rc, 25, 0));
    EXPECT_EQ(rc.start, rc.end);
    RangeCounter_SetRange(&rc, 5, 0, 1, 4);
    EXPECT_EQ(8, RangeCounter_SetEndForTotal(&rc, 12)); // start + 12 / 4
}

TEST(CodeTables, LookupsByCodeAndName)
{
    const CodeRow names[] = {{0, "Color"}, {1, "red"}, {2, "green"}, {2, "second green"}, {3, "blue"}};
    EXPECT_STREQ("green", CodeTable_Name(names, 5, 2)); // the first match counts
    EXPECT_STREQ("Color(7)", CodeTable_Name(names, 5, 7));
    EXPECT_STREQ("Color(3)", CodeTable_Name(names, 4, 3)); // only n rows are searched
    EXPECT_EQ(3, CodeTable_Code(names, 5, "blue"));
    EXPECT_EQ(-1, CodeTable_Code(names, 5, "Blue")); // case-sensitive
    EXPECT_EQ(-1, CodeTable_Code(names, 5, "Color")); // the header is not a row
    EXPECT_EQ(-1, CodeTable_Code(names, 5, nullptr));
    EXPECT_EQ(0, CodeTable_RowOfCode(names, 5, 1));
    EXPECT_EQ(1, CodeTable_RowOfCode(names, 5, 2));
    EXPECT_EQ(-1, CodeTable_RowOfCode(names, 5, 0));
    EXPECT_EQ(2, CodeTable_RowOfName(names, 5, "second green"));
    EXPECT_EQ(-1, CodeTable_RowOfName(names, 5, "pink"));

    const CodeRow values[] = {{0, 99}, {5, 50}, {6, 60}};
    EXPECT_EQ(60, CodeTable_Value(values, 3, 6));
    EXPECT_EQ(99, CodeTable_Value(values, 3, 8)); // the header's default

    const CodeRow handlers[] = {{0, HandlerB}, {1, HandlerA}};
    const CodeRow noDefault[] = {{0, (CodeHandler) nullptr}, {1, HandlerA}};
    g_calls.clear();
    EXPECT_EQ(1, CodeTable_Call(handlers, 2, 1, 3));
    EXPECT_EQ(2, CodeTable_Call(handlers, 2, 9, 4));
    EXPECT_EQ(0, CodeTable_Call(noDefault, 2, 9, 5));
    EXPECT_EQ((std::vector<int32_t>{1003, 2004}), g_calls);
}

TEST_F(FakeTime, DebugTraceStampsAndCutsItsLines)
{
    std::vector<std::string> got;
    Pf_DebugSetRecorder(&got);
    Dbg_Trace("off %d", 1);
    Dbg_SetOutput(true);
    EXPECT_TRUE(Dbg_GetOutput());
    Dbg_Trace("value %d", 42);
    Dbg_Trace("%s", std::string(2000, 'x').c_str());
    Dbg_SetOutput(false);
    Pf_DebugSetRecorder(nullptr);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("15:04:05 value 42", got[0]);
    EXPECT_EQ(1014u, got[1].size());
    EXPECT_EQ("15:04:05 xxx", got[1].substr(0, 12));
}

TEST(SysQueries, EnvironmentLookup)
{
    setenv("QM_ENV_PROBE", "a=b", 1);
    EXPECT_STREQ("a=b", Sys_GetEnv("QM_ENV_PROBE")); // only the first "=" separates
    EXPECT_EQ(nullptr, Sys_GetEnv("QM_ENV"));       // a prefix of a name is no match
    EXPECT_EQ(nullptr, Sys_GetEnv("qm_env_probe")); // case-sensitive
    EXPECT_EQ(nullptr, Sys_GetEnv(""));
    EXPECT_EQ(nullptr, Sys_GetEnv(nullptr));
    bool listed = false;
    for (char** e = Sys_Environment(); *e != nullptr; e++)
        listed = listed || strcmp(*e, "QM_ENV_PROBE=a=b") == 0;
    EXPECT_TRUE(listed);
    unsetenv("QM_ENV_PROBE");

    uint64_t total = 0, avail = 0;
    EXPECT_TRUE(Sys_MemoryStatus(&total, &avail, nullptr, nullptr));
    EXPECT_GT(total, 0u);
    EXPECT_EQ(4, Sys_RunCommand("exit 4"));
}

TEST(Packing, VersionAndBytes)
{
    struct {
        int major, minor, release, build;
        uint32_t word;
    } cases[] = {
        {1, 2, 3, 2047, 0x818283FFu}, // build bits 8..10 land in bits 15, 23 and 31
        {1, 3, 13, 0, 0x01030D00u},
        {127, 127, 127, 255, 0x7F7F7FFFu},
        {0, 0, 0, 256, 0x00008000u},
        {0, 0, 0, 1024, 0x80000000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.word, Version_Pack(c.major, c.minor, c.release, c.build));
        int ma, mi, re, bu;
        Version_Unpack(c.word, &ma, &mi, &re, &bu);
        EXPECT_EQ(c.major, ma);
        EXPECT_EQ(c.minor, mi);
        EXPECT_EQ(c.release, re);
        EXPECT_EQ(c.build, bu);
    }
    EXPECT_EQ(0x01000000u, Version_Pack(129, 128, 128, 2048)); // each field keeps its own bits only

    EXPECT_EQ(0x12345678u, Bytes4_Pack(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(0xFF000001u, Bytes4_Pack(0x1FF, 0, 0, 0x101));
    uint8_t a, b, c, d;
    EXPECT_EQ(0x78, Bytes4_Unpack(0x12345678u, &a, &b, &c, &d));
    EXPECT_EQ((std::vector<int>{0x12, 0x34, 0x56, 0x78}), (std::vector<int>{a, b, c, d}));
}

TEST(Packing, CountersCarryAndWrap)
{
    uint8_t n[8] = {0, 0, 0, 0, 0, 0, 0x01, 0xFF};
    EXPECT_FALSE(Counter8_Increment(n));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x02, 0x00}), std::vector<uint8_t>(n, n + 8));
    uint8_t top[8];
    memset(top, 0xFF, 8);
    EXPECT_TRUE(Counter8_Increment(top));
    EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(top, top + 8));

    SeqCounter_Reset();
    EXPECT_STREQ("0000000000000000", SeqCounter_NextHex(nullptr));
    char hex[17];
    EXPECT_EQ(hex, SeqCounter_NextHex(hex));
    EXPECT_STREQ("0000000000000001", hex);
    uint8_t v[8];
    EXPECT_EQ(v, SeqCounter_Next(v));
    EXPECT_EQ(2, v[7]);
    const uint8_t* counter = SeqCounter_Next(nullptr);
    EXPECT_EQ(3, counter[7]);
    EXPECT_EQ(counter, SeqCounter_Next(nullptr)); // the process-wide counter itself
    EXPECT_EQ(4, counter[7]);
}
