// Port pool: the process-wide list of local ports that the network library may bind its sockets to,
// each registered for a socket type and marked in use or free; allocation hands out the least
// recently used free port.
#pragma once

#include "core/ptr_array.h"

#include <stdint.h>

// One registered port. A port may be registered once per socket type.
struct PortRecord {
    uint32_t port;       // 1 to 65535
    uint32_t lastUse;    // wall-clock seconds of the last change of the in-use mark; 0 = never used
    uint8_t type;        // socket type the port is registered for (1 TCP, 2 UDP)
    uint8_t inUse;       // non-zero while a socket holds the port
    uint8_t freePending; // 1 when unregistered while in use: deleted when it is freed
};

// The pool: PortRecord pointers, no maximum, grow step 10. The pool owns its records, and keeps them
// across stops and starts of the socket system.
extern PtrArray g_portPool;

// Change: answers 1 or 0, or how many records a range call changed.

// Appends a new free, never used record: 1, or 0 when memory or the list refused.
int PortPool_Add(uint32_t port, int type);
// Adds a record, or revives one that is free pending: 1; 0 for a port outside 1..65535 or one
// already registered.
int PortPool_Register(uint32_t port, int type);
// PortPool_Register for first..first+count-1: how many were added or revived; 0 when the range
// does not lie within 1..65535 or the count is below 1.
int PortPool_RegisterRange(uint32_t first, int count, int type);
// Sets or clears the in-use mark and stamps the time: 1 when the mark changed, or when freeing a
// free-pending record deleted it; 0 when there is no record or nothing would change.
int PortPool_SetInUse(uint32_t port, int type, int inUse);
// PortPool_SetInUse for every registered port of the range, with one time stamp.
int PortPool_SetRangeInUse(uint32_t first, int count, int type, int inUse);
// A free port of the type, marked in use; 0 when none is free.
uint32_t PortPool_Alloc(int type);
// Deletes a free record (1); a record in use is only marked free pending (0).
int PortPool_Unregister(uint32_t port, int type);
// PortPool_Unregister for a range: how many records were deleted.
int PortPool_UnregisterRange(uint32_t first, int count, int type);
// Deletes every free record and marks those in use free pending: how many were deleted.
int PortPool_Clear(void);

// Query.

int PortPool_Count(void);
// The record at index, null outside 0..count-1.
PortRecord* PortPool_Get(int index);
// The record of (port, type), null when none or the port is outside 1..65535.
PortRecord* PortPool_Find(uint32_t port, int type);
// Its index, -1 when none or the port is outside 1..65535.
int PortPool_IndexOf(uint32_t port, int type);
// The record to allocate next: a free one of the type never used, else the one freed longest ago;
// one changed within the current second is never picked. Null when none.
PortRecord* PortPool_PickFree(int type);
