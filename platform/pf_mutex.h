// Mutexes: unnamed recursive mutexes over POSIX threads, with a timed lock on the monotonic clock.
#pragma once

struct PfMutex; // an opaque mutex; made by Pf_MutexCreate, released by Pf_MutexClose

// Wait results of Pf_MutexLock.
enum PfMutexWait {
    PF_MUTEX_LOCKED = 0,   // the caller now holds the mutex (once more, when it held it already)
    PF_MUTEX_TIMEOUT = 1,  // the time ran out first
    PF_MUTEX_FAILED = -1,  // no mutex, or the wait failed
};

// A new unlocked recursive mutex that no thread holds; null when it cannot be made.
PfMutex* Pf_MutexCreate(void);
// Waits up to timeoutMs milliseconds (negative: without limit) and answers a PfMutexWait value.
int Pf_MutexLock(PfMutex* m, long timeoutMs);
// Releases one hold: 0 done, -1 when the calling thread does not hold the mutex or there is none.
int Pf_MutexUnlock(PfMutex* m);
// Destroys and frees the mutex; null is ignored. It must not be held.
void Pf_MutexClose(PfMutex* m);
