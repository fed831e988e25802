/*
 * Two queues share this file. RingQueue is a circular store of length-prefixed byte items in one
 * calloc block: item i lives in slot (head + i) % capacity, each slot holding a 4-byte length and
 * then the item, and most operations hold the ring's mutex through RingGuard. ChunkQueue builds a
 * byte stream on top of it. Each ring item is a ChunkItem record pointing to a heap buffer the
 * queue frees, and totalBytes tracks the sum of their lengths. The ring grows on demand, and reads
 * consume from the front chunk, trimming it in place when only part is taken.
 */
#include "net/byte_queue.h"

#include <stdlib.h>
#include <string.h>

// Each RINGQUEUE_RESULT_MAP entry expands through RINGQUEUE_TEXT_ITEM into one case returning its
// text; a code absent from the map reaches the fallback.
const char* RingQueue_ResultText(int code)
{
    switch (code) {
#define RINGQUEUE_TEXT_ITEM(name, value, text) \
    case value:                                 \
        return text;
        RINGQUEUE_RESULT_MAP(RINGQUEUE_TEXT_ITEM)
#undef RINGQUEUE_TEXT_ITEM
    }
    return "Unknown error";
}

// Holds the ring's lock for one operation when the lock is valid; a failed lock does not stop the
// operation, and only a lock that was taken is released.
namespace {
class RingGuard {
public:
    explicit RingGuard(RingQueue* ring) : m_lock(&ring->lock), m_held(false)
    {
        m_held = Mutex_IsValid(m_lock) && Mutex_Lock(m_lock) == MUTEX_OK;
    }
    ~RingGuard()
    {
        if (m_held)
            Mutex_Unlock(m_lock);
    }
    RingGuard(const RingGuard&) = delete;
    RingGuard& operator=(const RingGuard&) = delete;

private:
    Mutex* m_lock;
    bool m_held;
};
} // namespace

// memcpy reads the prefix whatever the slot's alignment, since slotSize is maxItemSize + 7 and
// slot starts can fall anywhere.
static uint32_t SlotLength(const uint8_t* slot)
{
    uint32_t n;
    memcpy(&n, slot, sizeof(n));
    return n;
}

// Writes the length prefix, then the bytes; PushItem has already checked 1 <= length <=
// maxItemSize, so both fit in the slot.
static void StoreItem(uint8_t* slot, const void* data, int32_t length)
{
    uint32_t n = (uint32_t)length;
    memcpy(slot, &n, sizeof(n));
    memcpy(slot + sizeof(n), data, (size_t)length);
}

// The slot of item i, or null when there is none (the caller holds the lock).
static uint8_t* ItemSlot(const RingQueue* ring, int32_t i)
{
    if (ring->storage == nullptr || i < 0 || i >= ring->count)
        return nullptr;
    // i counts from the oldest item, not from the start of storage.
    return RingQueue_SlotAt(ring, RingQueue_SlotIndex(ring, i));
}

// --- RingQueue ---

void RingQueue_Reset(RingQueue* ring)
{
    // Only clears fields and resets the mutex; storage is not freed, which is why Destroy frees it
    // before calling this.
    if (ring == nullptr)
        return;
    ring->maxItemSize = 0;
    ring->capacity = 0;
    ring->count = 0;
    ring->head = 0;
    ring->slotSize = 0;
    Mutex_Reset(&ring->lock);
    ring->storage = nullptr;
}

int32_t RingQueue_Create(RingQueue* ring, int32_t maxItemSize, int32_t capacity)
{
    if (ring == nullptr)
        return RINGQUEUE_ERR_ARG;
    RingQueue_Reset(ring);
    // Keeps the + 7 below from overflowing int32.
    if (maxItemSize < 1 || capacity < 1 || maxItemSize > INT32_MAX - 7)
        return RINGQUEUE_ERR_ARG;
    // Example: maxItemSize 100 and capacity 10 give slotSize 107 and a 1070-byte block.
    int32_t slotSize = maxItemSize + 7;
    uint64_t bytes = (uint64_t)capacity * (uint64_t)slotSize;
    // The product is taken in 64 bits, and the whole block must stay at or under INT32_MAX bytes.
    if (bytes > (uint64_t)INT32_MAX)
        return RINGQUEUE_ERR_NOMEM;
    ring->storage = (uint8_t*)calloc(1, (size_t)bytes);
    if (ring->storage == nullptr)
        return RINGQUEUE_ERR_NOMEM;
    ring->maxItemSize = maxItemSize;
    ring->capacity = capacity;
    ring->slotSize = slotSize;
    // The mutex is made only after storage succeeds; any earlier failure leaves the ring as Reset
    // left it, not created.
    Mutex_Create(&ring->lock);
    return RINGQUEUE_OK;
}

int32_t RingQueue_Destroy(RingQueue* ring)
{
    if (ring == nullptr)
        return RINGQUEUE_OK;
    // free accepts a null storage, so destroying a ring that was never created only resets it.
    free(ring->storage);
    Mutex_Close(&ring->lock);
    RingQueue_Reset(ring);
    return RINGQUEUE_OK;
}

int32_t RingQueue_IsCreated(const RingQueue* ring)
{
    return ring != nullptr && ring->storage != nullptr ? 1 : 0;
}

int32_t RingQueue_Grow(RingQueue* ring, int32_t newCapacity)
{
    if (ring == nullptr)
        return 0;
    RingGuard guard(ring);
    // Growth never shrinks: a smaller or equal capacity, a too-large block or a failed allocation
    // leaves the ring as it was and answers the current capacity.
    if (ring->storage == nullptr || newCapacity <= ring->capacity)
        return ring->capacity;
    uint64_t bytes = (uint64_t)newCapacity * (uint64_t)ring->slotSize;
    if (bytes > (uint64_t)INT32_MAX)
        return ring->capacity;
    uint8_t* grown = (uint8_t*)calloc(1, (size_t)bytes);
    if (grown == nullptr)
        return ring->capacity;
    size_t slot = (size_t)ring->slotSize;
    // Example: capacity 4, head 2 and count 4 give tail 2, so the ring is wrapped. Growing to 6
    // keeps slots 0..1, moves slots 2..3 to 4..5 and sets head to 4, so the items read from slots
    // 4, 5, 0 and 1.
    int32_t tail = (ring->head + ring->count) % ring->capacity;
    if (ring->count > 0 && tail <= ring->head) {
        // Wrapped (or full): the slots before the tail stay at the front, the run from the head to the
        // old end moves to the new end, and the head moves with it.
        int32_t added = newCapacity - ring->capacity;
        memcpy(grown, ring->storage, (size_t)tail * slot);
        memcpy(grown + (size_t)(ring->head + added) * slot, ring->storage + (size_t)ring->head * slot,
               (size_t)(ring->capacity - ring->head) * slot);
        ring->head += added;
    } else {
        // Unwrapped or empty: the items already run in order from head, so the old block is copied
        // to the same offsets.
        memcpy(grown, ring->storage, (size_t)ring->capacity * slot);
    }
    free(ring->storage);
    ring->storage = grown;
    ring->capacity = newCapacity;
    return ring->capacity;
}

static int32_t PushItem(RingQueue* ring, const void* data, int32_t length, bool overwrite)
{
    if (ring == nullptr || data == nullptr || length < 1)
        return RINGQUEUE_ERR_ARG;
    RingGuard guard(ring);
    if (ring->storage == nullptr)
        return RINGQUEUE_ERR_FULL;
    if (length > ring->maxItemSize)
        return RINGQUEUE_ERR_TOO_LONG;
    // With overwrite, advancing head discards the oldest item, and the new item then lands in the
    // slot it freed.
    if (ring->count == ring->capacity) {
        if (!overwrite)
            return RINGQUEUE_ERR_FULL;
        ring->head = (ring->head + 1) % ring->capacity;
        ring->count--;
    }
    // Index count is the slot just after the newest item.
    StoreItem(RingQueue_SlotAt(ring, RingQueue_SlotIndex(ring, ring->count)), data, length);
    ring->count++;
    return RINGQUEUE_OK;
}

int32_t RingQueue_Push(RingQueue* ring, const void* data, int32_t length)
{
    return PushItem(ring, data, length, false);
}

int32_t RingQueue_PushOverwrite(RingQueue* ring, const void* data, int32_t length)
{
    return PushItem(ring, data, length, true);
}

// Copies item i into dest: its length, 0 when none, or the short-buffer code.
static int32_t CopyItem(RingQueue* ring, int32_t i, void* dest, int32_t size)
{
    const uint8_t* slot = ItemSlot(ring, i);
    if (slot == nullptr)
        return 0;
    uint32_t n = SlotLength(slot);
    // A buffer that is too small leaves the item in place and answers the negative short-buffer
    // code.
    if (n > (uint32_t)size)
        return RINGQUEUE_ERR_SHORT_BUFFER;
    memcpy(dest, slot + sizeof(uint32_t), n);
    return (int32_t)n;
}

int32_t RingQueue_Pop(RingQueue* ring, void* dest, int32_t size)
{
    if (ring == nullptr || dest == nullptr || size < 1)
        return RINGQUEUE_ERR_ARG;
    RingGuard guard(ring);
    int32_t n = CopyItem(ring, 0, dest, size);
    // Pushed items are at least 1 byte, so n > 0 means an item was copied. A missing item (0) or a
    // short buffer (negative) leaves the ring unchanged.
    if (n > 0) {
        ring->head = (ring->head + 1) % ring->capacity;
        ring->count--;
    }
    return n;
}

int32_t RingQueue_Peek(RingQueue* ring, int32_t i, void* dest, int32_t size)
{
    if (ring == nullptr || dest == nullptr || size < 1)
        return RINGQUEUE_ERR_ARG;
    RingGuard guard(ring);
    return CopyItem(ring, i, dest, size);
}

int32_t RingQueue_Update(RingQueue* ring, int32_t i, const void* data, int32_t length)
{
    if (ring == nullptr || data == nullptr || length < 0)
        return 0;
    RingGuard guard(ring);
    uint8_t* slot = ItemSlot(ring, i);
    // The write may be no longer than the stored item, and the length prefix is never changed, so
    // a shorter write leaves the item's trailing bytes as they were.
    if (slot == nullptr || (uint32_t)length > SlotLength(slot))
        return 0;
    memcpy(slot + sizeof(uint32_t), data, (size_t)length);
    return 1;
}

int32_t RingQueue_ItemLength(RingQueue* ring, int32_t i)
{
    if (ring == nullptr)
        return 0;
    RingGuard guard(ring);
    const uint8_t* slot = ItemSlot(ring, i);
    return slot == nullptr ? 0 : (int32_t)SlotLength(slot);
}

int32_t RingQueue_Drop(RingQueue* ring, int32_t n)
{
    if (ring == nullptr || n < 1)
        return RINGQUEUE_ERR_ARG;
    RingGuard guard(ring);
    // Clamping to count means an empty ring moves nothing, which also keeps the modulo away from a
    // capacity of 0.
    if (n > ring->count)
        n = ring->count;
    if (n > 0) {
        ring->head = (ring->head + n) % ring->capacity;
        ring->count -= n;
    }
    return n;
}

int32_t RingQueue_DropOne(RingQueue* ring)
{
    return RingQueue_Drop(ring, 1) == 1 ? 1 : 0;
}

int32_t RingQueue_DropAll(RingQueue* ring)
{
    if (ring == nullptr)
        return RINGQUEUE_OK;
    RingGuard guard(ring);
    // Items are forgotten, not erased; slot bytes stay until a push overwrites them.
    ring->count = 0;
    ring->head = 0;
    return RINGQUEUE_OK;
}

int32_t RingQueue_Count(RingQueue* ring)
{
    if (ring == nullptr)
        return 0;
    RingGuard guard(ring);
    return ring->count;
}

int32_t RingQueue_IsFull(RingQueue* ring)
{
    if (ring == nullptr)
        return 0;
    RingGuard guard(ring);
    return ring->count == ring->capacity ? 1 : 0;
}

int32_t RingQueue_SlotIndex(const RingQueue* ring, int32_t i)
{
    if (ring == nullptr || ring->capacity < 1)
        return 0;
    // The sum is formed in 64 bits so that head + i cannot overflow before the modulo.
    return (int32_t)(((int64_t)ring->head + i) % ring->capacity);
}

uint8_t* RingQueue_SlotAt(const RingQueue* ring, int32_t slot)
{
    if (ring == nullptr || ring->storage == nullptr || ring->capacity < 1 || slot < 0)
        return nullptr;
    return ring->storage + (size_t)(slot % ring->capacity) * (size_t)ring->slotSize;
}

int32_t RingQueue_Lock(RingQueue* ring)
{
    // These expose the ring's mutex directly and do not go through RingGuard.
    return ring == nullptr ? 0 : Mutex_Lock(&ring->lock);
}

int32_t RingQueue_LockTimeout(RingQueue* ring, int32_t ms)
{
    return ring == nullptr ? 0 : Mutex_LockTimeout(&ring->lock, ms);
}

int32_t RingQueue_Unlock(RingQueue* ring)
{
    return ring == nullptr ? 0 : Mutex_Unlock(&ring->lock);
}

uint32_t RingQueue_HasLock(const RingQueue* ring)
{
    return ring == nullptr ? 0 : Mutex_IsValid(&ring->lock);
}

// --- ChunkQueue ---

static bool FirstChunk(ChunkQueue* q, ChunkItem* item)
{
    // True only when a whole ChunkItem was copied; an empty ring (0) or an error code gives false.
    return RingQueue_Peek(&q->ring, 0, item, (int32_t)sizeof(*item)) == (int32_t)sizeof(*item);
}

static bool ChunkAt(ChunkQueue* q, int32_t i, ChunkItem* item)
{
    return RingQueue_Peek(&q->ring, i, item, (int32_t)sizeof(*item)) == (int32_t)sizeof(*item);
}

void ChunkQueue_Reset(ChunkQueue* q)
{
    if (q == nullptr)
        return;
    RingQueue_Reset(&q->ring);
    Mutex_Reset(&q->lock);
}

int32_t ChunkQueue_IsCreated(const ChunkQueue* q)
{
    return q != nullptr && RingQueue_IsCreated(&q->ring) ? 1 : 0;
}

int32_t ChunkQueue_Create(ChunkQueue* q, int32_t capacity, int32_t maxEntries, int32_t growStep,
                          int32_t maxBytes)
{
    if (q == nullptr)
        return 0;
    ChunkQueue_Reset(q);
    q->capacity = 0;
    // A negative maxBytes means no byte limit, and a negative maxEntries means no entry limit, as
    // the push checks read them.
    q->growStep = growStep;
    q->maxEntries = maxEntries;
    q->totalBytes = 0;
    q->maxBytes = maxBytes;
    if (RingQueue_Create(&q->ring, (int32_t)sizeof(ChunkItem), capacity) != RINGQUEUE_OK)
        return 0;
    q->capacity = capacity;
    return 1;
}

void ChunkQueue_Clear(ChunkQueue* q)
{
    if (!ChunkQueue_IsCreated(q))
        return;
    ChunkItem item;
    // Every chunk buffer is freed, copied or taken alike, so a taken buffer must be a block that
    // free accepts.
    while (RingQueue_Pop(&q->ring, &item, (int32_t)sizeof(item)) == (int32_t)sizeof(item))
        free(item.data);
    q->totalBytes = 0;
}

int32_t ChunkQueue_Destroy(ChunkQueue* q)
{
    if (!ChunkQueue_IsCreated(q))
        return 0;
    ChunkQueue_Clear(q);
    RingQueue_Destroy(&q->ring);
    Mutex_Close(&q->lock);
    ChunkQueue_Reset(q);
    q->capacity = 0;
    return 1;
}

void ChunkQueue_DiscardOldest(ChunkQueue* q)
{
    if (!ChunkQueue_IsCreated(q))
        return;
    ChunkItem item;
    if (RingQueue_Pop(&q->ring, &item, (int32_t)sizeof(item)) != (int32_t)sizeof(item))
        return;
    free(item.data);
    q->totalBytes -= (int32_t)item.length;
}

int32_t ChunkQueue_PushCore(ChunkQueue* q, const void* data, int32_t length, bool allowDrop, bool copy)
{
    if (!ChunkQueue_IsCreated(q) || data == nullptr || length < 1)
        return 0;
    // Without allowDrop, a push that would take totalBytes past a non-negative maxBytes is
    // refused; with allowDrop this byte check is skipped.
    if (!allowDrop && q->maxBytes >= 0 && (int64_t)q->totalBytes + length > q->maxBytes)
        return 0;
    if ((int64_t)q->totalBytes + length > INT32_MAX)
        return 0;
    ChunkItem item;
    item.length = (uint32_t)length;
    // A copy gets its own malloc block; a take stores the caller's pointer, which the queue frees
    // later.
    if (copy) {
        item.data = (uint8_t*)malloc((size_t)length);
        if (item.data == nullptr)
            return 0;
        memcpy(item.data, data, (size_t)length);
    } else {
        item.data = (uint8_t*)data;
    }
    const int32_t itemSize = (int32_t)sizeof(item);
    int32_t rc = RingQueue_Push(&q->ring, &item, itemSize);
    // A full ring grows while maxEntries is negative or not yet reached. Example: capacity 8,
    // growStep 8 and maxEntries 12 ask for 16, clamped to 12. A growStep of 0 or less asks for no
    // growth.
    if (rc == RINGQUEUE_ERR_FULL && (q->maxEntries < 0 || q->capacity < q->maxEntries)) {
        int64_t wanted = (int64_t)q->capacity + (q->growStep > 0 ? q->growStep : 0);
        if (q->maxEntries > 0 && wanted > q->maxEntries)
            wanted = q->maxEntries;
        if (wanted > INT32_MAX)
            wanted = INT32_MAX;
        q->capacity = RingQueue_Grow(&q->ring, (int32_t)wanted);
        rc = RingQueue_Push(&q->ring, &item, itemSize);
        // If the ring is still full and dropping is allowed, the oldest chunk is discarded and the
        // push tried once more.
        if (rc != RINGQUEUE_OK && allowDrop) {
            ChunkQueue_DiscardOldest(q);
            rc = RingQueue_Push(&q->ring, &item, itemSize);
        }
    }
    // On failure a copied block is freed, while a taken buffer stays the caller's.
    if (rc != RINGQUEUE_OK) {
        if (copy)
            free(item.data);
        return 0;
    }
    q->totalBytes += length;
    return 1;
}

int32_t ChunkQueue_PushCopy(ChunkQueue* q, const void* data, int32_t length)
{
    return ChunkQueue_PushCore(q, data, length, false, true);
}

int32_t ChunkQueue_PushCopyDrop(ChunkQueue* q, const void* data, int32_t length)
{
    return ChunkQueue_PushCore(q, data, length, true, true);
}

int32_t ChunkQueue_PushTake(ChunkQueue* q, void* data, int32_t length)
{
    return ChunkQueue_PushCore(q, data, length, false, false);
}

int32_t ChunkQueue_PushTakeDrop(ChunkQueue* q, void* data, int32_t length)
{
    return ChunkQueue_PushCore(q, data, length, true, false);
}

// Consumes up to n bytes from the front, copying them to dest unless it is null: how many.
static int32_t Consume(ChunkQueue* q, uint8_t* dest, int32_t n)
{
    if (!ChunkQueue_IsCreated(q) || n < 1)
        return 0;
    int32_t done = 0;
    ChunkItem item;
    while (done < n && FirstChunk(q, &item)) {
        // Example: a 10-byte first chunk and n 4 send 4 bytes out; the chunk shrinks to 6 and its
        // remaining bytes move to the front of its buffer.
        uint32_t take = (uint32_t)(n - done);
        if (take > item.length)
            take = item.length;
        if (dest != nullptr)
            memcpy(dest + done, item.data, take);
        done += (int32_t)take;
        if (take < item.length) {
            item.length -= take;
            memmove(item.data, item.data + take, item.length);
            // The shrunk record is written back over item 0. Its size is unchanged, so Update
            // accepts it.
            RingQueue_Update(&q->ring, 0, &item, (int32_t)sizeof(item));
        } else {
            free(item.data);
            RingQueue_DropOne(&q->ring);
        }
    }
    // totalBytes falls by exactly the bytes consumed, whether they were copied or skipped.
    q->totalBytes -= done;
    return done;
}

int32_t ChunkQueue_ReadUnlocked(ChunkQueue* q, void* dest, int32_t n)
{
    // Refusing a null dest keeps a read from turning into a skip.
    if (dest == nullptr)
        return 0;
    return Consume(q, (uint8_t*)dest, n);
}

// Runs one of the unlocked bodies inside the queue's own lock (which does nothing while it is not made).
static int32_t UnderLock(ChunkQueue* q, int32_t (*body)(ChunkQueue*, void*, int32_t), void* dest, int32_t n)
{
    if (q == nullptr)
        return 0;
    Mutex_Lock(&q->lock);
    int32_t result = body(q, dest, n);
    Mutex_Unlock(&q->lock);
    return result;
}

int32_t ChunkQueue_Read(ChunkQueue* q, void* dest, int32_t n)
{
    return UnderLock(q, ChunkQueue_ReadUnlocked, dest, n);
}

int32_t ChunkQueue_Skip(ChunkQueue* q, int32_t n)
{
    // Unlike Read, Skip runs without the queue's lock.
    return Consume(q, nullptr, n);
}

int32_t ChunkQueue_PeekUnlocked(ChunkQueue* q, void* dest, int32_t n)
{
    if (!ChunkQueue_IsCreated(q) || dest == nullptr || n < 1)
        return 0;
    int32_t done = 0;
    ChunkItem item;
    // Walks the chunks from the front without removing or changing any, and stops once n bytes are
    // copied or the chunks run out.
    for (int32_t i = 0; done < n && ChunkAt(q, i, &item); i++) {
        uint32_t take = (uint32_t)(n - done);
        if (take > item.length)
            take = item.length;
        memcpy((uint8_t*)dest + done, item.data, take);
        done += (int32_t)take;
    }
    return done;
}

int32_t ChunkQueue_Peek(ChunkQueue* q, void* dest, int32_t n)
{
    return UnderLock(q, ChunkQueue_PeekUnlocked, dest, n);
}

int32_t ChunkQueue_PeekExactUnlocked(ChunkQueue* q, void* dest, int32_t n)
{
    // Refuses early when fewer than n bytes are queued, so no partial copy is made.
    if (q == nullptr || n < 1 || q->totalBytes < n)
        return 0;
    return ChunkQueue_PeekUnlocked(q, dest, n) == n ? 1 : 0;
}

int32_t ChunkQueue_PeekExact(ChunkQueue* q, void* dest, int32_t n)
{
    return UnderLock(q, ChunkQueue_PeekExactUnlocked, dest, n);
}

// A new block of min(total, n) bytes filled by fill; null when nothing came.
static uint8_t* FillAlloc(ChunkQueue* q, int32_t n, int32_t* length, int32_t (*fill)(ChunkQueue*, void*, int32_t))
{
    if (length != nullptr)
        *length = 0;
    if (q == nullptr || q->totalBytes < 1 || n < 1)
        return nullptr;
    // Example: 5 bytes queued and n 100 give a 5-byte block, which the caller frees.
    int32_t size = n < q->totalBytes ? n : q->totalBytes;
    uint8_t* block = (uint8_t*)malloc((size_t)size);
    if (block == nullptr)
        return nullptr;
    int32_t got = fill(q, block, size);
    if (got < 1) {
        free(block);
        return nullptr;
    }
    if (length != nullptr)
        *length = got;
    return block;
}

uint8_t* ChunkQueue_ReadAlloc(ChunkQueue* q, int32_t n, int32_t* length)
{
    return FillAlloc(q, n, length, ChunkQueue_Read);
}

uint8_t* ChunkQueue_PeekAlloc(ChunkQueue* q, int32_t n, int32_t* length)
{
    return FillAlloc(q, n, length, ChunkQueue_Peek);
}

uint8_t* ChunkQueue_PeekExactAlloc(ChunkQueue* q, int32_t n)
{
    if (q == nullptr || n < 1 || q->totalBytes < n)
        return nullptr;
    uint8_t* block = (uint8_t*)malloc((size_t)n);
    if (block == nullptr)
        return nullptr;
    // All n bytes or nothing: a failed peek frees the block.
    if (ChunkQueue_PeekExact(q, block, n) != 1) {
        free(block);
        return nullptr;
    }
    return block;
}

int32_t ChunkQueue_PopInto(ChunkQueue* q, void* dest, int32_t size)
{
    ChunkItem item;
    if (!ChunkQueue_IsCreated(q) || !FirstChunk(q, &item))
        return 0;
    // Only whole chunks pop. A null dest or one smaller than the chunk answers -1 and leaves the
    // chunk queued; a negative size counts as 0.
    if (dest == nullptr || item.length > (uint32_t)(size < 0 ? 0 : size))
        return -1;
    memcpy(dest, item.data, item.length);
    free(item.data);
    RingQueue_DropOne(&q->ring);
    q->totalBytes -= (int32_t)item.length;
    return (int32_t)item.length;
}

uint8_t* ChunkQueue_PopChunk(ChunkQueue* q, int32_t* length)
{
    if (length != nullptr)
        *length = 0;
    ChunkItem item;
    if (!ChunkQueue_IsCreated(q) ||
        RingQueue_Pop(&q->ring, &item, (int32_t)sizeof(item)) != (int32_t)sizeof(item))
        return nullptr;
    q->totalBytes -= (int32_t)item.length;
    if (length != nullptr)
        *length = (int32_t)item.length;
    // The chunk's own buffer passes to the caller, who must free it; no bytes are copied.
    return item.data;
}

int32_t ChunkQueue_DropFirst(ChunkQueue* q)
{
    if (ChunkQueue_Count(q) < 1)
        return 0;
    ChunkQueue_DiscardOldest(q);
    return 1;
}

int32_t ChunkQueue_Count(ChunkQueue* q)
{
    return q == nullptr ? 0 : RingQueue_Count(&q->ring);
}

int32_t ChunkQueue_TotalBytes(const ChunkQueue* q)
{
    return q == nullptr ? 0 : q->totalBytes;
}

int32_t ChunkQueue_FirstLength(ChunkQueue* q)
{
    ChunkItem item;
    if (!ChunkQueue_IsCreated(q) || !FirstChunk(q, &item))
        return 0;
    return (int32_t)item.length;
}

int32_t ChunkQueue_IsFull(ChunkQueue* q)
{
    if (q == nullptr)
        return 0;
    if (RingQueue_IsFull(&q->ring))
        return 1;
    // Full when the ring holds capacity entries, even though a push could still grow it, or when a
    // byte limit is set and reached.
    return q->maxBytes >= 0 && q->totalBytes >= q->maxBytes ? 1 : 0;
}
