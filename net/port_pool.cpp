/*
 * Keeps g_portPool, a list of heap PortRecords keyed by port and socket type and searched linearly
 * on every look-up. Registering adds a free record; marking in use and allocation stamp lastUse in
 * wall-clock seconds, and PortPool_PickFree chooses among free records of a type the one never
 * used, else the one idle longest. A record in use is never deleted: unregistering or clearing
 * only sets freePending, and the record is deleted when PortPool_SetInUse later frees it, while
 * registering it again just clears the flag.
 */
#include "net/port_pool.h"

#include "platform/pf_time.h"

#include <stdlib.h>

#define PORT_MIN 1u
#define PORT_MAX 65535u

// Empty, without maximum, grow step 10: usable before the socket system first starts.
PtrArray g_portPool = {0, 0, -1, 10, nullptr};

static uint32_t NowSeconds(void)
{
    return (uint32_t)Pf_Time();
}

static bool PortValid(uint32_t port)
{
    return port >= PORT_MIN && port <= PORT_MAX;
}

// The last port of a range, or 0 when the range is empty or leaves 1..65535.
static uint32_t RangeLast(uint32_t first, int count)
{
    // With first 65530 and count 10 the last port would be 65539, so 0 is returned and range calls
    // change none of the range rather than a part of it.
    if (count < 1 || !PortValid(first))
        return 0;
    uint64_t last = (uint64_t)first + (uint64_t)count - 1;
    return last <= PORT_MAX ? (uint32_t)last : 0;
}

// Frees the record at index and removes its slot.
static void DeleteAt(int index)
{
    // The record is freed before its slot is removed; no pointer to it may be kept afterwards.
    free(PtrArray_Get(&g_portPool, index));
    PtrArray_RemoveAt(&g_portPool, index);
}

// The rule of PortPool_SetInUse with the time stamp given.
static int SetInUseAt(uint32_t port, int type, int inUse, uint32_t now)
{
    int index = PortPool_IndexOf(port, type);
    if (index < 0)
        return 0;
    PortRecord* r = (PortRecord*)PtrArray_Get(&g_portPool, index);
    // Setting the mark a record already has changes nothing, not even the time stamp, and counts 0
    // in range totals.
    if ((r->inUse != 0) == (inUse != 0))
        return 0;
    // Freeing a record that was unregistered while in use completes that unregistration.
    if (!inUse && r->freePending) {
        DeleteAt(index);
        return 1;
    }
    r->inUse = inUse ? 1 : 0;
    r->lastUse = now;
    return 1;
}

// The rule of PortPool_Unregister: 1 when the record was deleted.
static int UnregisterOne(uint32_t port, int type)
{
    int index = PortPool_IndexOf(port, type);
    if (index < 0)
        return 0;
    PortRecord* r = (PortRecord*)PtrArray_Get(&g_portPool, index);
    if (r->inUse) {
        r->freePending = 1;
        return 0;
    }
    DeleteAt(index);
    return 1;
}

int PortPool_Add(uint32_t port, int type)
{
    PortRecord* r = (PortRecord*)calloc(1, sizeof(PortRecord));
    if (r == nullptr)
        return 0;
    r->port = port;
    r->type = (uint8_t)type;
    if (PtrArray_Add(&g_portPool, r) != 0) {
        free(r);
        return 0;
    }
    return 1;
}

int PortPool_Register(uint32_t port, int type)
{
    if (!PortValid(port))
        return 0;
    PortRecord* r = PortPool_Find(port, type);
    if (r != nullptr) {
        // A duplicate registration fails, but a record pending deletion is revived, keeping its
        // lastUse.
        if (!r->freePending)
            return 0;
        r->freePending = 0;
        return 1;
    }
    return PortPool_Add(port, type);
}

int PortPool_RegisterRange(uint32_t first, int count, int type)
{
    uint32_t last = RangeLast(first, count);
    if (last == 0)
        return 0;
    int added = 0;
    for (uint32_t port = first; port <= last; port++)
        added += PortPool_Register(port, type);
    return added;
}

int PortPool_SetInUse(uint32_t port, int type, int inUse)
{
    return SetInUseAt(port, type, inUse, NowSeconds());
}

int PortPool_SetRangeInUse(uint32_t first, int count, int type, int inUse)
{
    uint32_t last = RangeLast(first, count);
    if (last == 0)
        return 0;
    // One time stamp for the whole range, so its ports look equally old to PortPool_PickFree.
    uint32_t now = NowSeconds();
    int changed = 0;
    for (uint32_t port = first; port <= last; port++)
        changed += SetInUseAt(port, type, inUse, now);
    return changed;
}

uint32_t PortPool_Alloc(int type)
{
    // 0 lies outside 1..65535, so callers can tell a failure from any registered port.
    PortRecord* r = PortPool_PickFree(type);
    if (r == nullptr)
        return 0;
    r->inUse = 1;
    r->lastUse = NowSeconds();
    return r->port;
}

int PortPool_Unregister(uint32_t port, int type)
{
    return UnregisterOne(port, type);
}

int PortPool_UnregisterRange(uint32_t first, int count, int type)
{
    uint32_t last = RangeLast(first, count);
    if (last == 0)
        return 0;
    int deleted = 0;
    for (uint32_t port = first; port <= last; port++)
        deleted += UnregisterOne(port, type);
    return deleted;
}

int PortPool_Clear(void)
{
    int removed = 0;
    // Walking from the end keeps the indices not yet visited valid as slots are removed.
    for (int i = PtrArray_Count(&g_portPool) - 1; i >= 0; i--) {
        PortRecord* r = (PortRecord*)PtrArray_Get(&g_portPool, i);
        if (r != nullptr && r->inUse) {
            r->freePending = 1;
            continue;
        }
        DeleteAt(i);
        removed++;
    }
    return removed;
}

int PortPool_Count(void)
{
    return PtrArray_Count(&g_portPool);
}

PortRecord* PortPool_Get(int index)
{
    return (PortRecord*)PtrArray_Get(&g_portPool, index);
}

PortRecord* PortPool_Find(uint32_t port, int type)
{
    int index = PortPool_IndexOf(port, type);
    return index < 0 ? nullptr : PortPool_Get(index);
}

int PortPool_IndexOf(uint32_t port, int type)
{
    if (!PortValid(port))
        return -1;
    int n = PtrArray_Count(&g_portPool);
    for (int i = 0; i < n; i++) {
        PortRecord* r = (PortRecord*)PtrArray_Get(&g_portPool, i);
        if (r != nullptr && r->port == port && r->type == (uint8_t)type)
            return i;
    }
    return -1;
}

PortRecord* PortPool_PickFree(int type)
{
    uint32_t now = NowSeconds();
    PortRecord* best = nullptr;
    int64_t bestAge = 0;
    int n = PtrArray_Count(&g_portPool);
    for (int i = 0; i < n; i++) {
        PortRecord* r = (PortRecord*)PtrArray_Get(&g_portPool, i);
        if (r == nullptr || r->inUse || r->type != (uint8_t)type)
            continue;
        // A never-used record is taken at once, ahead of any older free one.
        if (r->lastUse == 0)
            return r;
        // Signed, so that a stamp from a clock set back counts as just used rather than ancient.
        int64_t age = (int64_t)now - (int64_t)r->lastUse;
        // bestAge starts at 0, so only records stamped at least one second ago qualify; between
        // free records aged 100 and 90 seconds, the one aged 100 is chosen.
        if (age > bestAge) {
            best = r;
            bestAge = age;
        }
    }
    return best;
}
