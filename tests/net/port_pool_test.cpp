/*
 * Exercises the port pool's registry of (port, type) records through its C API, under a fake clock
 * so that lastUse stamps are predictable. Each test starts and ends with an empty pool.
 * Registration is checked against the port range and against duplicates. Allocation order is
 * checked: never-used records first, then the one freed longest ago, skipping any port freed
 * within the current second. Deletion is deferred through the freePending mark when a record still
 * in use is unregistered or cleared.
 */
#include "net/port_pool.h"
#include "platform/pf_time.h"

#include <gtest/gtest.h>

static const int TCP = 1;
static const int UDP = 2;
static const time_t START = 1800000000; // a fixed wall clock, seconds

class PortPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake clock is advanced in milliseconds throughout, and lastUse is compared against
        // the START wall-clock value, so stamps are taken in whole seconds of wall time.
        Pf_FakeClockStart(1000, START);
        EmptyPool();
    }
    void TearDown() override
    {
        EmptyPool();
        Pf_FakeClockStop();
    }
    static void EmptyPool()
    {
        // Dropping every inUse flag first makes PortPool_Clear delete all records instead of
        // leaving busy ones marked freePending, as the Clear test shows.
        for (int i = 0; i < PortPool_Count(); i++)
            PortPool_Get(i)->inUse = 0;
        PortPool_Clear();
    }
};

TEST_F(PortPoolTest, RegisterRefusesPortsOutsideTheRangeAndDuplicatesPerType)
{
    // Ports 1 to 65535 are accepted; 0 and 65536 are refused, and registering the same port and
    // type twice returns 0 without adding a record.
    EXPECT_EQ(0, PortPool_Register(0, UDP));
    EXPECT_EQ(0, PortPool_Register(65536, UDP));
    EXPECT_EQ(1, PortPool_Register(5000, UDP));
    EXPECT_EQ(0, PortPool_Register(5000, UDP));
    EXPECT_EQ(1, PortPool_Register(5000, TCP)); // another type is another record
    EXPECT_EQ(2, PortPool_Count());
    // Records are indexed in registration order, so the TCP record added second sits at index 1;
    // lookups of out-of-range ports simply miss.
    EXPECT_EQ(1, PortPool_IndexOf(5000, TCP));
    EXPECT_EQ(nullptr, PortPool_Find(65536, UDP));
    EXPECT_EQ(-1, PortPool_IndexOf(0, UDP));
    EXPECT_EQ(nullptr, PortPool_Get(2));

    PortRecord* r = PortPool_Find(5000, UDP);
    ASSERT_NE(nullptr, r);
    // A fresh record starts with lastUse 0, which Alloc treats as never used.
    EXPECT_EQ(0u, r->lastUse);
    EXPECT_EQ(0, r->inUse);
    EXPECT_EQ(0, r->freePending);
}

TEST_F(PortPoolTest, RangesMustLieWithinThePortSpace)
{
    EXPECT_EQ(0, PortPool_RegisterRange(65530, 10, UDP)); // would run past 65535: nothing registered
    EXPECT_EQ(0, PortPool_Count());
    // A zero count registers nothing, and so does a range starting at the invalid port 0.
    EXPECT_EQ(0, PortPool_RegisterRange(100, 0, UDP));
    EXPECT_EQ(0, PortPool_RegisterRange(0, 5, UDP));
    // 65530 plus 6 ports ends exactly at 65535, so this range fits.
    EXPECT_EQ(6, PortPool_RegisterRange(65530, 6, UDP));
    EXPECT_EQ(1, PortPool_Register(7000, UDP));
    EXPECT_EQ(2, PortPool_RegisterRange(6999, 3, UDP)); // 7000 is there already

    // SetRangeInUse returns how many records changed their mark, here all three.
    EXPECT_EQ(3, PortPool_SetRangeInUse(6999, 3, UDP, 1));
    EXPECT_EQ(0, PortPool_SetRangeInUse(6999, 3, UDP, 1)); // no mark changes
    EXPECT_EQ(START, (time_t)PortPool_Find(7001, UDP)->lastUse);
    EXPECT_EQ(0, PortPool_UnregisterRange(6999, 3, UDP)); // all in use: marked only
    EXPECT_EQ(3, PortPool_SetRangeInUse(6999, 3, UDP, 0)); // freeing deletes them
    EXPECT_EQ(nullptr, PortPool_Find(7000, UDP));
    // Free records are deleted at once and counted in the return value.
    EXPECT_EQ(6, PortPool_UnregisterRange(65530, 6, UDP));
    EXPECT_EQ(0, PortPool_Count());
}

TEST_F(PortPoolTest, AllocTakesNeverUsedFirstThenLeastRecentlyUsed)
{
    ASSERT_EQ(1, PortPool_Register(5001, UDP));
    ASSERT_EQ(1, PortPool_Register(5000, UDP));
    ASSERT_EQ(1, PortPool_Register(5002, TCP));
    ASSERT_EQ(1, PortPool_SetInUse(5001, UDP, 1));
    ASSERT_EQ(1, PortPool_SetInUse(5001, UDP, 0));
    Pf_FakeClockAdvance(3600 * 1000); // 5001 was freed an hour ago

    // 5000 has lastUse 0 and is picked before 5001 although registered later; after both, 0 means
    // no UDP port is left, while TCP records form a separate pool.
    EXPECT_EQ(5000u, PortPool_Alloc(UDP));
    EXPECT_EQ(5001u, PortPool_Alloc(UDP));
    EXPECT_EQ(0u, PortPool_Alloc(UDP));
    EXPECT_EQ(5002u, PortPool_Alloc(TCP));

    // Of two freed ports the one freed longer ago goes first; the first of equals wins.
    PortPool_SetInUse(5001, UDP, 0);
    // 5001 is freed two seconds before 5000, so its older stamp wins the next pick.
    Pf_FakeClockAdvance(2000);
    PortPool_SetInUse(5000, UDP, 0);
    Pf_FakeClockAdvance(2000);
    EXPECT_EQ(5001u, PortPool_Alloc(UDP));
    PortPool_SetInUse(5001, UDP, 0);
    // Copying the stamp makes both equal, so the choice falls to list order.
    PortPool_Find(5000, UDP)->lastUse = PortPool_Find(5001, UDP)->lastUse;
    Pf_FakeClockAdvance(1000);
    EXPECT_EQ(5001u, PortPool_Alloc(UDP)); // listed first
}

TEST_F(PortPoolTest, PortFreedWithinTheCurrentSecondIsNotPicked)
{
    ASSERT_EQ(1, PortPool_Register(6000, UDP));
    ASSERT_EQ(6000u, PortPool_Alloc(UDP));
    ASSERT_EQ(1, PortPool_SetInUse(6000, UDP, 0));
    // 6000 was freed in the current wall-clock second, so neither PickFree nor Alloc takes it; one
    // second later it is eligible again.
    EXPECT_EQ(nullptr, PortPool_PickFree(UDP));
    EXPECT_EQ(0u, PortPool_Alloc(UDP));
    Pf_FakeClockAdvance(1000);
    EXPECT_EQ(6000u, PortPool_Alloc(UDP));
}

TEST_F(PortPoolTest, UnregisterInUseMarksPendingAndFreeingDeletes)
{
    ASSERT_EQ(1, PortPool_Register(5000, UDP));
    ASSERT_EQ(1, PortPool_Register(5001, UDP));
    ASSERT_EQ(5000u, PortPool_Alloc(UDP));
    // Unregistering a record in use returns 0 and only sets freePending; the later free then
    // deletes it.
    EXPECT_EQ(0, PortPool_Unregister(5000, UDP));
    EXPECT_EQ(1, PortPool_Find(5000, UDP)->freePending);
    EXPECT_EQ(1, PortPool_SetInUse(5000, UDP, 0));
    EXPECT_EQ(nullptr, PortPool_Find(5000, UDP));
    EXPECT_EQ(0, PortPool_SetInUse(5000, UDP, 0)); // no record any more

    // Registering again before the free only clears the mark.
    ASSERT_EQ(5001u, PortPool_Alloc(UDP));
    EXPECT_EQ(0, PortPool_Unregister(5001, UDP));
    // Registering a pending record again returns 1 and clears the mark, so the following free
    // keeps the record.
    EXPECT_EQ(1, PortPool_Register(5001, UDP));
    EXPECT_EQ(1, PortPool_SetInUse(5001, UDP, 0));
    ASSERT_NE(nullptr, PortPool_Find(5001, UDP));
    EXPECT_EQ(1, PortPool_Unregister(5001, UDP));
    EXPECT_EQ(0, PortPool_Count());
}

TEST_F(PortPoolTest, ClearDeletesFreeRecordsAndMarksTheOthers)
{
    ASSERT_EQ(3, PortPool_RegisterRange(5000, 3, UDP));
    ASSERT_EQ(1, PortPool_SetInUse(5001, UDP, 1));
    // Clear returns how many records it deleted; the one in use stays, marked freePending.
    EXPECT_EQ(2, PortPool_Clear());
    ASSERT_EQ(1, PortPool_Count());
    EXPECT_EQ(1, PortPool_Get(0)->freePending);
    EXPECT_EQ(1, PortPool_SetInUse(5001, UDP, 0));
    EXPECT_EQ(0, PortPool_Count());
}
