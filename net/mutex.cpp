/*
 * Wraps a platform mutex in a record whose valid flag gates every call: create and open fill it;
 * lock, timed lock and unlock reach the platform only for a valid record and otherwise report
 * MUTEX_OK; close releases the handle and then resets the record.
 */
#include "net/mutex.h"

#include <cstddef>

const char* Mutex_ResultText(int code)
{
    switch (code) {
// Expands the result map into one case per code, so the texts always match the enum values.
#define MUTEX_TEXT_ITEM(name, value, text) \
    case value:                             \
        return text;
        MUTEX_RESULT_MAP(MUTEX_TEXT_ITEM)
#undef MUTEX_TEXT_ITEM
    }
    return "Unknown error";
}

void Mutex_Reset(Mutex* m)
{
    if (m == nullptr)
        return;
    m->handle = nullptr;
    m->valid = 0;
}

// Create and open share this path and differ only in the failure code they return.
static int32_t MakeMutex(Mutex* m, int32_t failure)
{
    if (m == nullptr)
        return failure;
    Mutex_Reset(m);
    m->handle = Pf_MutexCreate();
    if (m->handle == nullptr)
        return failure;
    m->valid = 1;
    return MUTEX_OK;
}

int32_t Mutex_Create(Mutex* m)
{
    return MakeMutex(m, MUTEX_ERR_CREATE);
}

int32_t Mutex_Open(Mutex* m)
{
    return MakeMutex(m, MUTEX_ERR_OPEN);
}

void Mutex_Close(Mutex* m)
{
    if (!Mutex_IsValid(m))
        return;
    Pf_MutexClose(m->handle);
    Mutex_Reset(m);
}

int32_t Mutex_Lock(Mutex* m)
{
    return Mutex_LockTimeout(m, -1);
}

int32_t Mutex_LockTimeout(Mutex* m, int32_t ms)
{
    if (!Mutex_IsValid(m))
        return MUTEX_OK;
    return Pf_MutexLock(m->handle, ms) == PF_MUTEX_LOCKED ? MUTEX_OK : MUTEX_ERR_WAIT;
}

int32_t Mutex_Unlock(Mutex* m)
{
    if (!Mutex_IsValid(m))
        return MUTEX_OK;
    return Pf_MutexUnlock(m->handle) == 0 ? MUTEX_OK : MUTEX_ERR_RELEASE;
}

uint32_t Mutex_IsValid(const Mutex* m)
{
    return m != nullptr && m->valid != 0 && m->handle != nullptr ? 1 : 0;
}
