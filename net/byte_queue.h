// Byte queues: RingQueue, a fixed-slot circular queue of item copies guarded by its own mutex, and
// ChunkQueue, a first-in first-out byte stream of heap chunks kept as {length, pointer} items in a
// RingQueue. Every socket object owns one ChunkQueue for each direction.
#pragma once

#include "net/mutex.h"

#include <cstdint>

// A ring of capacity slots. Item i (0 = the first) lives in slot (head + i) modulo capacity; a slot holds
// the item's length as a u32 and then its bytes. 0 <= count <= capacity, 0 <= head < capacity.
struct RingQueue {
    int32_t maxItemSize; // largest item in bytes, at least 1
    int32_t capacity;    // number of slots
    int32_t count;       // items stored
    int32_t head;        // slot of the first item
    int32_t slotSize;    // maxItemSize + 7
    Mutex lock;          // made with the queue; every item operation takes it while it is valid
    uint8_t* storage;    // capacity * slotSize bytes (C heap); null until created
};

// Result codes of the RingQueue functions, with their texts.
#define RINGQUEUE_RESULT_MAP(X)                                      \
    X(RINGQUEUE_OK, 0, "Ok")                                         \
    X(RINGQUEUE_ERR_ARG, -1, "Bad argument")                         \
    X(RINGQUEUE_ERR_NOMEM, -2, "Out of memory")                      \
    X(RINGQUEUE_ERR_TOO_LONG, -3, "Item longer than the slot")       \
    X(RINGQUEUE_ERR_SHORT_BUFFER, -4, "Item longer than the buffer") \
    X(RINGQUEUE_ERR_FULL, -5, "Queue is full")

enum RingQueueResult {
#define RINGQUEUE_ENUM_ITEM(name, code, text) name = code,
    RINGQUEUE_RESULT_MAP(RINGQUEUE_ENUM_ITEM)
#undef RINGQUEUE_ENUM_ITEM
};

// The text of a result code; "Unknown error" for a code outside the family.
const char* RingQueue_ResultText(int code);

// One chunk of a ChunkQueue as its ring stores it. The first chunk may have been read in part: its length
// is then the unread rest, moved to the front of its buffer.
struct ChunkItem {
    uint32_t length; // bytes of the chunk
    uint8_t* data;   // the chunk (C heap), owned by the queue
};

// A byte stream of heap chunks. A chunk queue is for one thread: its operations are sequences of ring
// calls with no lock around the sequence.
struct ChunkQueue {
    int32_t capacity;   // current number of ring slots
    int32_t growStep;   // slots added when the ring is full
    int32_t maxEntries; // largest ring capacity; negative = unlimited
    RingQueue ring;     // ChunkItem items
    int32_t totalBytes; // sum of the chunk lengths
    int32_t maxBytes;   // limit on totalBytes for pushes without dropping; negative = unlimited
    Mutex lock;         // reset and never made, so its lock and unlock do nothing
};

// --- RingQueue init / free ---

// Resets, then allocates capacity slots for items of up to maxItemSize bytes and makes the lock (a
// lock that cannot be made leaves the ring unguarded): RINGQUEUE_OK, RINGQUEUE_ERR_ARG for a size or
// capacity below 1, RINGQUEUE_ERR_NOMEM.
int32_t RingQueue_Create(RingQueue* ring, int32_t maxItemSize, int32_t capacity);
// Frees the storage, closes the lock and resets: RINGQUEUE_OK.
int32_t RingQueue_Destroy(RingQueue* ring);
void RingQueue_Reset(RingQueue* ring); // sizes, count and head 0, lock reset, no storage (nothing freed)

// --- RingQueue change ---

// Moves the items into a larger storage, in order: the capacity afterwards (unchanged for a capacity not
// above the present one or when memory is short).
int32_t RingQueue_Grow(RingQueue* ring, int32_t newCapacity);
// Appends a copy: RINGQUEUE_OK, _ERR_ARG (null data, length below 1), _ERR_TOO_LONG, _ERR_FULL.
int32_t RingQueue_Push(RingQueue* ring, const void* data, int32_t length);
// The same, but a full ring drops its first item to make room.
int32_t RingQueue_PushOverwrite(RingQueue* ring, const void* data, int32_t length);
// Removes the first item into dest: its length; 0 when empty; _ERR_ARG for a null dest or size below 1;
// _ERR_SHORT_BUFFER (nothing removed) when the item is longer than size.
int32_t RingQueue_Pop(RingQueue* ring, void* dest, int32_t size);
// Overwrites the first length bytes of item i, keeping its stored length: 1, or 0 when there is no
// item i or length exceeds its stored length.
int32_t RingQueue_Update(RingQueue* ring, int32_t i, const void* data, int32_t length);
// Drops up to n items from the front: how many; _ERR_ARG for n below 1.
int32_t RingQueue_Drop(RingQueue* ring, int32_t n);
int32_t RingQueue_DropOne(RingQueue* ring); // 1 when an item was dropped
int32_t RingQueue_DropAll(RingQueue* ring); // RINGQUEUE_OK

// The ring's lock (0 when it is not valid); the timed form waits at most ms (negative: no limit).
int32_t RingQueue_Lock(RingQueue* ring);
int32_t RingQueue_LockTimeout(RingQueue* ring, int32_t ms);
int32_t RingQueue_Unlock(RingQueue* ring);

// --- RingQueue query ---

int32_t RingQueue_IsCreated(const RingQueue* ring); // 1 when the storage exists
// Copies item i without removing it: its length; 0 when there is no item i; _ERR_ARG for a null dest
// or size below 1; _ERR_SHORT_BUFFER when it is longer than size.
int32_t RingQueue_Peek(RingQueue* ring, int32_t i, void* dest, int32_t size);
int32_t RingQueue_ItemLength(RingQueue* ring, int32_t i); // stored length of item i; 0 when none
int32_t RingQueue_Count(RingQueue* ring);
int32_t RingQueue_IsFull(RingQueue* ring); // 1 when count equals capacity
int32_t RingQueue_SlotIndex(const RingQueue* ring, int32_t i); // (head + i) modulo capacity
uint8_t* RingQueue_SlotAt(const RingQueue* ring, int32_t slot); // slot (modulo capacity); null when none
uint32_t RingQueue_HasLock(const RingQueue* ring);

// --- ChunkQueue init / free ---

// Makes the ring with the given capacity for ChunkItem items: 1, or 0 when it cannot be made.
int32_t ChunkQueue_Create(ChunkQueue* q, int32_t capacity, int32_t maxEntries, int32_t growStep,
                          int32_t maxBytes);
// Frees every chunk and the ring, closes the lock and resets: 1 when the queue was created, else 0.
int32_t ChunkQueue_Destroy(ChunkQueue* q);
void ChunkQueue_Reset(ChunkQueue* q); // resets the ring and the lock record (nothing freed)
void ChunkQueue_Clear(ChunkQueue* q); // frees every chunk; total 0; the ring keeps its capacity

// --- ChunkQueue change ---

// Queues length bytes: a copy (copy true) or data itself, which the queue then owns. Refused (0) when it
// would pass maxBytes and dropping is not allowed, or when the ring is full at maxEntries. With dropping
// allowed a ring that cannot grow loses its oldest chunk. A refused buffer stays the caller's.
int32_t ChunkQueue_PushCore(ChunkQueue* q, const void* data, int32_t length, bool allowDrop, bool copy);
int32_t ChunkQueue_PushCopy(ChunkQueue* q, const void* data, int32_t length);
int32_t ChunkQueue_PushCopyDrop(ChunkQueue* q, const void* data, int32_t length);
int32_t ChunkQueue_PushTake(ChunkQueue* q, void* data, int32_t length);
int32_t ChunkQueue_PushTakeDrop(ChunkQueue* q, void* data, int32_t length);
// Copies and consumes up to n bytes: how many.
int32_t ChunkQueue_Read(ChunkQueue* q, void* dest, int32_t n);
int32_t ChunkQueue_ReadUnlocked(ChunkQueue* q, void* dest, int32_t n);
// Up to n consumed bytes in a new C-heap block (*length receives its size); null when nothing was read.
uint8_t* ChunkQueue_ReadAlloc(ChunkQueue* q, int32_t n, int32_t* length);
int32_t ChunkQueue_Skip(ChunkQueue* q, int32_t n); // discards up to n bytes: how many
// The first chunk into dest, which must hold it: its length (the chunk is freed and removed); 0 when
// empty; -1 (chunk kept) when it is longer than size.
int32_t ChunkQueue_PopInto(ChunkQueue* q, void* dest, int32_t size);
// The first chunk's buffer, now the caller's (*length receives its length); null when empty.
uint8_t* ChunkQueue_PopChunk(ChunkQueue* q, int32_t* length);
int32_t ChunkQueue_DropFirst(ChunkQueue* q); // 1 when a chunk was freed and removed
void ChunkQueue_DiscardOldest(ChunkQueue* q); // frees and removes the first chunk, if any

// --- ChunkQueue query ---

int32_t ChunkQueue_IsCreated(const ChunkQueue* q);
// Copies up to n bytes without consuming them: how many.
int32_t ChunkQueue_Peek(ChunkQueue* q, void* dest, int32_t n);
int32_t ChunkQueue_PeekUnlocked(ChunkQueue* q, void* dest, int32_t n);
uint8_t* ChunkQueue_PeekAlloc(ChunkQueue* q, int32_t n, int32_t* length);
// Copies exactly n bytes without consuming them: 1, or 0 when fewer are queued.
int32_t ChunkQueue_PeekExact(ChunkQueue* q, void* dest, int32_t n);
int32_t ChunkQueue_PeekExactUnlocked(ChunkQueue* q, void* dest, int32_t n);
uint8_t* ChunkQueue_PeekExactAlloc(ChunkQueue* q, int32_t n); // null when fewer than n are queued
int32_t ChunkQueue_Count(ChunkQueue* q);
int32_t ChunkQueue_TotalBytes(const ChunkQueue* q);
int32_t ChunkQueue_FirstLength(ChunkQueue* q); // 0 when empty
// 1 when the ring is at its current capacity, or maxBytes is not negative and the total has reached it.
int32_t ChunkQueue_IsFull(ChunkQueue* q);
