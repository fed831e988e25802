/*
 * Tests three locking data structures. RingQueue keeps length-prefixed items in fixed-size slots,
 * refuses or overwrites when full, and can grow in place. Mutex is a lock that the holder may take
 * again, with waits that time out. ChunkQueue keeps variable-length byte chunks in a RingQueue of
 * ChunkItem records, with entry and byte limits and a dropping push mode. The tests read results
 * only through public calls, except where they inspect RingQueue fields or slots to check the
 * layout.
 */
#include "net/byte_queue.h"
#include "net/mutex.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <thread>

// Peeks item i into a 64-byte buffer and returns its bytes, or the return code in angle brackets,
// so "<0>" marks a peek that found no item.
static std::string Item(RingQueue* ring, int i)
{
    char buf[64];
    int n = RingQueue_Peek(ring, i, buf, sizeof(buf));
    return n > 0 ? std::string(buf, (size_t)n) : std::string("<") + std::to_string(n) + ">";
}

TEST(RingQueue, CreateChecksSizesAndSlotsCarryTheLengthPrefix)
{
    RingQueue ring;
    EXPECT_EQ(RINGQUEUE_ERR_ARG, RingQueue_Create(&ring, 0, 10));
    EXPECT_EQ(RINGQUEUE_ERR_ARG, RingQueue_Create(&ring, 8, 0));
    ASSERT_EQ(RINGQUEUE_OK, RingQueue_Create(&ring, 8, 100));
    EXPECT_EQ(15, ring.slotSize);
    EXPECT_EQ(1u, RingQueue_HasLock(&ring));
    EXPECT_EQ(RINGQUEUE_ERR_ARG, RingQueue_Push(&ring, "x", 0));
    EXPECT_EQ(RINGQUEUE_ERR_ARG, RingQueue_Push(&ring, nullptr, 1));
    // The first Create argument is the largest item in bytes: 9 bytes is refused and exactly 8
    // fits.
    EXPECT_EQ(RINGQUEUE_ERR_TOO_LONG, RingQueue_Push(&ring, "123456789", 9));
    EXPECT_EQ(RINGQUEUE_OK, RingQueue_Push(&ring, "12345678", 8));
    // The slot starts with the item's length as a 4-byte little-endian prefix (8, 0, 0, 0),
    // followed by the item's bytes.
    EXPECT_EQ(0, memcmp(RingQueue_SlotAt(&ring, 0), "\x08\0\0\0" "12345678", 12));
    RingQueue_Destroy(&ring);
    EXPECT_EQ(0, RingQueue_IsCreated(&ring));
}

TEST(RingQueue, FullOverwriteShortPopAndOutOfRangePeek)
{
    RingQueue ring;
    ASSERT_EQ(RINGQUEUE_OK, RingQueue_Create(&ring, 4, 3));
    for (const char* s : {"a", "bb", "ccc"})
        ASSERT_EQ(RINGQUEUE_OK, RingQueue_Push(&ring, s, (int)strlen(s)));
    EXPECT_EQ(1, RingQueue_IsFull(&ring));
    // With all 3 slots used, a plain push is refused; only PushOverwrite takes the oldest item's
    // place.
    EXPECT_EQ(RINGQUEUE_ERR_FULL, RingQueue_Push(&ring, "d", 1));
    EXPECT_EQ(RINGQUEUE_OK, RingQueue_PushOverwrite(&ring, "dddd", 4)); // "a" makes room
    EXPECT_EQ("bb", Item(&ring, 0));
    EXPECT_EQ("dddd", Item(&ring, 2));
    EXPECT_EQ("<0>", Item(&ring, 3)); // outside the items
    EXPECT_EQ("<0>", Item(&ring, -1));
    EXPECT_EQ(0, RingQueue_ItemLength(&ring, 3));

    char one[1];
    // The first item "bb" needs 2 bytes, so a 1-byte buffer is refused.
    EXPECT_EQ(RINGQUEUE_ERR_SHORT_BUFFER, RingQueue_Pop(&ring, one, 1));
    EXPECT_EQ(3, RingQueue_Count(&ring)); // nothing removed
    EXPECT_EQ(0, RingQueue_Update(&ring, 0, "xyz", 3)); // longer than the stored item
    // Update only writes over the start of the stored item and keeps its length: "X" over "bb"
    // gives "Xb".
    EXPECT_EQ(1, RingQueue_Update(&ring, 0, "X", 1));
    EXPECT_EQ("Xb", Item(&ring, 0));
    EXPECT_EQ(RINGQUEUE_ERR_ARG, RingQueue_Drop(&ring, 0));
    // Drop removes at most the items present and returns how many it removed, here 3 of the 10
    // asked for.
    EXPECT_EQ(3, RingQueue_Drop(&ring, 10));
    char buf[8];
    EXPECT_EQ(0, RingQueue_Pop(&ring, buf, sizeof(buf)));
    RingQueue_Destroy(&ring);
}

TEST(RingQueue, GrowingKeepsOrderWhetherWrappedOrNot)
{
    struct Case {
        int dropped; // items popped before refilling: moves the head
        int pushed;  // items pushed after that
    } cases[] = {
        {0, 4},  // straight run from slot 0
        {3, 3},  // head at slot 3 of a full ring: the run wraps
        {2, 1},  // head at slot 2, tail after it: no wrap
    };
    for (const Case& c : cases) {
        RingQueue ring;
        ASSERT_EQ(RINGQUEUE_OK, RingQueue_Create(&ring, 4, 4));
        int next = 0;
        for (int i = 0; i < 4; i++, next++)
            RingQueue_Push(&ring, &next, 4);
        char buf[4];
        for (int i = 0; i < c.dropped; i++)
            RingQueue_Pop(&ring, buf, 4);
        // The full check stops refilling once all 4 slots hold items.
        for (int i = 0; i < c.pushed && !RingQueue_IsFull(&ring); i++, next++)
            RingQueue_Push(&ring, &next, 4);
        // Items 0..dropped-1 were popped, so the oldest remaining value equals dropped.
        int first = c.dropped, count = RingQueue_Count(&ring), head = ring.head;
        // The run of count items from head ends at (head + count) % 4. An end at or before head
        // counts as wrapped, and then Grow is expected to move the head up by the 3 added slots.
        // Example {3,3}: head 3, count 4, end 3 <= 3, so the expected head is 6.
        bool wrapped = (head + count) % 4 <= head;
        EXPECT_EQ(7, RingQueue_Grow(&ring, 7));
        EXPECT_EQ(wrapped ? head + 3 : head, ring.head) << c.dropped;
        EXPECT_EQ(count, RingQueue_Count(&ring));
        // Fills the grown ring to its 7 slots, continuing the sequence, until a push is refused.
        // The pops below then check all 7 values in order.
        for (int v = first + count; RingQueue_Push(&ring, &v, 4) == RINGQUEUE_OK; v++) {
        }
        for (int i = 0; i < 7; i++) {
            int got = -1;
            EXPECT_EQ(4, RingQueue_Pop(&ring, &got, 4));
            EXPECT_EQ(first + i, got) << "case " << c.dropped << " item " << i;
        }
        EXPECT_EQ(7, RingQueue_Grow(&ring, 5)); // never shrinks
        RingQueue_Destroy(&ring);
    }
}

TEST(RingQueue, TwoThreadsLoseNothing)
{
    RingQueue ring;
    // There are as many slots as values to send, so PushOverwrite never has to overwrite. Every
    // value must therefore arrive, in order, even if the reader falls behind.
    ASSERT_EQ(RINGQUEUE_OK, RingQueue_Create(&ring, 4, 100000));
    const int n = 100000;
    std::thread writer([&] {
        for (int i = 0; i < n; i++)
            RingQueue_PushOverwrite(&ring, &i, 4);
    });
    int expected = 0;
    bool ordered = true;
    while (expected < n) {
        int v;
        int got = RingQueue_Pop(&ring, &v, 4);
        if (got == 4) {
            ordered = ordered && v == expected;
            expected++;
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(0, RingQueue_Count(&ring));
    RingQueue_Destroy(&ring);
}

TEST(Mutex, TimeOutAndUnlockByAnotherThread)
{
    Mutex m;
    ASSERT_EQ(MUTEX_OK, Mutex_Create(&m));
    ASSERT_EQ(MUTEX_OK, Mutex_Lock(&m));
    EXPECT_EQ(MUTEX_OK, Mutex_LockTimeout(&m, 0)); // the holder may take it again
    int timed = 1, released = 1;
    std::thread other([&] {
        // The main thread still holds the lock, so this 20 ms wait fails, and an unlock from a
        // thread that does not hold it is refused.
        timed = Mutex_LockTimeout(&m, 20);
        released = Mutex_Unlock(&m);
    });
    other.join();
    EXPECT_EQ(MUTEX_ERR_WAIT, timed);
    EXPECT_EQ(MUTEX_ERR_RELEASE, released);
    // The lock was taken twice, so it takes two unlocks to release it.
    EXPECT_EQ(MUTEX_OK, Mutex_Unlock(&m));
    EXPECT_EQ(MUTEX_OK, Mutex_Unlock(&m));
    Mutex_Close(&m);
    EXPECT_EQ(0u, Mutex_IsValid(&m));
    EXPECT_EQ(MUTEX_OK, Mutex_Lock(&m)); // an invalid record does nothing
    EXPECT_STREQ("Mutex cannot be released", Mutex_ResultText(MUTEX_ERR_RELEASE));
}

// The arguments are capacity, maximum entries, grow step and maximum bytes; -1 means no limit.
// Create returns 1 on success.
static ChunkQueue MakeQueue(int capacity, int maxEntries, int step, int maxBytes)
{
    ChunkQueue q;
    EXPECT_EQ(1, ChunkQueue_Create(&q, capacity, maxEntries, step, maxBytes));
    return q;
}

TEST(ChunkQueue, EntryLimitRefusesEvenWithDropping)
{
    ChunkQueue q = MakeQueue(2, 3, 5, -1);
    // The third push grows the ring from 2 by the step of 5, but the entry maximum holds the
    // capacity at 3.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(1, ChunkQueue_PushCopy(&q, "ab", 2));
    EXPECT_EQ(3, q.capacity); // grown by the step, capped at the maximum
    EXPECT_EQ(1, ChunkQueue_IsFull(&q));
    EXPECT_EQ(0, ChunkQueue_PushCopy(&q, "cd", 2));
    EXPECT_EQ(0, ChunkQueue_PushCopyDrop(&q, "cd", 2));
    EXPECT_EQ(6, ChunkQueue_TotalBytes(&q));
    ChunkQueue_Destroy(&q);
}

TEST(ChunkQueue, ByteLimitIsPassedOnlyWithDropping)
{
    ChunkQueue q = MakeQueue(4, -1, 4, 100);
    char block[90] = {0};
    ASSERT_EQ(1, ChunkQueue_PushCopy(&q, block, 90));
    EXPECT_EQ(0, ChunkQueue_IsFull(&q));
    EXPECT_EQ(0, ChunkQueue_PushCopy(&q, block, 20));
    // The dropping push stores past the byte limit (90 + 20 = 110 > 100) without discarding the
    // 90-byte chunk.
    EXPECT_EQ(1, ChunkQueue_PushCopyDrop(&q, block, 20));
    EXPECT_EQ(110, ChunkQueue_TotalBytes(&q));
    EXPECT_EQ(1, ChunkQueue_IsFull(&q));
    ChunkQueue_Destroy(&q);

    // Without a byte limit only the ring's capacity makes it full.
    ChunkQueue open = MakeQueue(1, 1, 1, -1);
    EXPECT_EQ(0, ChunkQueue_IsFull(&open));
    ChunkQueue_PushCopy(&open, block, 90);
    EXPECT_EQ(1, ChunkQueue_IsFull(&open));
    ChunkQueue_Destroy(&open);
}

TEST(ChunkQueue, DroppingDiscardsTheOldestWhenTheRingCannotGrow)
{
    ChunkQueue q = MakeQueue(1, -1, 0, -1); // unlimited, but a grow step of 0 adds nothing
    ChunkQueue_PushCopy(&q, "old", 3);
    EXPECT_EQ(0, ChunkQueue_PushCopy(&q, "new!", 4));
    // The ring can neither grow nor take another entry, so the dropping push discards "old" to
    // store "new!".
    EXPECT_EQ(1, ChunkQueue_PushCopyDrop(&q, "new!", 4));
    char buf[8];
    EXPECT_EQ(4, ChunkQueue_Read(&q, buf, sizeof(buf)));
    EXPECT_EQ(0, memcmp(buf, "new!", 4));
    EXPECT_EQ(0, ChunkQueue_TotalBytes(&q));
    ChunkQueue_Destroy(&q);
}

TEST(ChunkQueue, PartialReadsPeeksAndPops)
{
    ChunkQueue q = MakeQueue(2, -1, 2, -1);
    ChunkQueue_PushCopy(&q, "abc", 3);
    ChunkQueue_PushCopy(&q, "defg", 4);
    char buf[16] = {0};
    // Peek copies across chunk boundaries without removing anything. The buffer was zeroed, so the
    // 7 bytes read as a string.
    EXPECT_EQ(7, ChunkQueue_Peek(&q, buf, 16));
    EXPECT_STREQ("abcdefg", buf);
    // Only 7 bytes are stored, so an exact peek of 8 returns nothing.
    EXPECT_EQ(0, ChunkQueue_PeekExact(&q, buf, 8));
    // Reading 5 bytes removes "abc" whole and 2 bytes of "defg", which leaves one chunk of 2
    // bytes.
    EXPECT_EQ(5, ChunkQueue_Read(&q, buf, 5));
    EXPECT_EQ(0, memcmp(buf, "abcde", 5));
    EXPECT_EQ(1, ChunkQueue_Count(&q));
    EXPECT_EQ(2, ChunkQueue_FirstLength(&q));
    ChunkItem first;
    // Each slot of the inner ring holds a ChunkItem record whose data points at the chunk's
    // buffer.
    RingQueue_Peek(&q.ring, 0, &first, sizeof(first));
    EXPECT_EQ(0, memcmp(first.data, "fg", 2)); // the rest moved to the front of its buffer

    ChunkQueue_PushCopy(&q, "hij", 3);
    // The first chunk "fg" does not fit in 1 byte, so nothing is popped; with 2 bytes it pops
    // whole.
    EXPECT_EQ(-1, ChunkQueue_PopInto(&q, buf, 1));
    EXPECT_EQ(2, ChunkQueue_PopInto(&q, buf, 2));
    int32_t n = 0;
    // The returned copy is the caller's to free; n gives its length.
    uint8_t* some = ChunkQueue_PeekAlloc(&q, 2, &n);
    ASSERT_NE(nullptr, some);
    EXPECT_EQ(2, n);
    free(some);
    uint8_t* exact = ChunkQueue_PeekExactAlloc(&q, 3);
    ASSERT_NE(nullptr, exact);
    EXPECT_EQ(0, memcmp(exact, "hij", 3));
    free(exact);
    EXPECT_EQ(nullptr, ChunkQueue_PeekExactAlloc(&q, 4));
    uint8_t* all = ChunkQueue_ReadAlloc(&q, 100, &n);
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(3, n);
    free(all);
    EXPECT_EQ(nullptr, ChunkQueue_ReadAlloc(&q, 100, &n));
    EXPECT_EQ(0, n);
    ChunkQueue_Destroy(&q);
}

TEST(ChunkQueue, TakenBufferComesBackAsTheSamePointer)
{
    ChunkQueue q = MakeQueue(2, -1, 2, 4);
    uint8_t* block = (uint8_t*)malloc(10);
    memcpy(block, "0123456789", 10);
    EXPECT_EQ(0, ChunkQueue_PushTake(&q, block, 10)); // over the byte limit: still the caller's
    // The dropping form takes the 10-byte buffer over despite the 4-byte limit.
    ASSERT_EQ(1, ChunkQueue_PushTakeDrop(&q, block, 10));
    // Skipping 1 byte keeps the same buffer: the remaining 9 bytes move to its front, as PopChunk
    // shows below.
    EXPECT_EQ(1, ChunkQueue_Skip(&q, 1));
    int32_t n = 0;
    uint8_t* back = ChunkQueue_PopChunk(&q, &n);
    EXPECT_EQ(block, back);
    EXPECT_EQ(9, n);
    EXPECT_EQ(0, memcmp(back, "123456789", 9));
    free(back);
    EXPECT_EQ(0, ChunkQueue_TotalBytes(&q));
    EXPECT_EQ(nullptr, ChunkQueue_PopChunk(&q, &n));
    EXPECT_EQ(0, ChunkQueue_DropFirst(&q));
    // Destroy reports 1 when it tore a queue down and 0 when there is nothing left to destroy.
    EXPECT_EQ(1, ChunkQueue_Destroy(&q));
    EXPECT_EQ(0, ChunkQueue_Destroy(&q));
}
