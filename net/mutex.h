// Mutex: a thin record around an unnamed platform mutex, for the network library's queues.
#pragma once

#include "platform/pf_mutex.h"

#include <cstdint>

struct Mutex {
    PfMutex* handle; // the platform mutex; null when there is none
    uint32_t valid;  // 1 while handle is usable; an invalid record makes every operation answer 0
};

// Result codes of the Mutex functions, with their texts.
#define MUTEX_RESULT_MAP(X)                                   \
    X(MUTEX_OK, 0, "Ok")                                      \
    X(MUTEX_ERR_CREATE, -1, "Mutex cannot be created")        \
    X(MUTEX_ERR_OPEN, -2, "Mutex cannot be opened")           \
    X(MUTEX_ERR_WAIT, -3, "Mutex wait timed out or failed")   \
    X(MUTEX_ERR_RELEASE, -4, "Mutex cannot be released")

enum MutexResult {
#define MUTEX_ENUM_ITEM(name, code, text) name = code,
    MUTEX_RESULT_MAP(MUTEX_ENUM_ITEM)
#undef MUTEX_ENUM_ITEM
};

// The text of a result code; "Unknown error" for a code outside the family.
const char* Mutex_ResultText(int code);

// --- init / free ---

void Mutex_Reset(Mutex* m); // no handle, not valid; an earlier handle is not closed
// Resets, then makes a mutex that no thread holds: MUTEX_OK or MUTEX_ERR_CREATE.
int32_t Mutex_Create(Mutex* m);
// Resets, then opens an unnamed mutex with every right. An unnamed mutex cannot be found by anyone
// else, so this makes a new one: MUTEX_OK or MUTEX_ERR_OPEN.
int32_t Mutex_Open(Mutex* m);
void Mutex_Close(Mutex* m); // closes a valid record's handle and resets it

// --- change ---

// Waits without limit: MUTEX_OK (also for an invalid record), or MUTEX_ERR_WAIT.
int32_t Mutex_Lock(Mutex* m);
// Waits at most ms milliseconds (negative: no limit): MUTEX_OK (also for an invalid record), or
// MUTEX_ERR_WAIT on time-out or failure.
int32_t Mutex_LockTimeout(Mutex* m, int32_t ms);
// MUTEX_OK (also for an invalid record), or MUTEX_ERR_RELEASE when the calling thread does not hold it.
int32_t Mutex_Unlock(Mutex* m);

// --- query ---

uint32_t Mutex_IsValid(const Mutex* m);
