/*
 * Wraps a POSIX recursive mutex behind an opaque pointer, with an unbounded lock or a lock that
 * waits against a deadline on the monotonic clock.
 */
#include "platform/pf_mutex.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <time.h>

// Heap-allocated so that callers only ever see the pointer.
struct PfMutex {
    pthread_mutex_t mutex;
};

PfMutex* Pf_MutexCreate(void)
{
    PfMutex* m = (PfMutex*)malloc(sizeof(PfMutex));
    if (m == nullptr)
        return nullptr;
    pthread_mutexattr_t attr;
    bool ok = pthread_mutexattr_init(&attr) == 0;
    if (ok) {
        // Recursive, so that one thread may take it again inside its own hold; the recursive kind also
        // refuses an unlock by a thread that does not hold it.
        ok = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
             pthread_mutex_init(&m->mutex, &attr) == 0;
        pthread_mutexattr_destroy(&attr);
    }
    if (!ok) {
        free(m);
        return nullptr;
    }
    return m;
}

int Pf_MutexLock(PfMutex* m, long timeoutMs)
{
    if (m == nullptr)
        return PF_MUTEX_FAILED;
    // A negative timeout means an unbounded wait.
    if (timeoutMs < 0)
        return pthread_mutex_lock(&m->mutex) == 0 ? PF_MUTEX_LOCKED : PF_MUTEX_FAILED;
    struct timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    // Builds an absolute deadline: now at 5 s 700 ms plus 1500 ms adds 1 s and 500 ms, giving 6 s
    // 1200 ms, which the carry makes 7 s 200 ms.
    until.tv_sec += timeoutMs / 1000;
    until.tv_nsec += (timeoutMs % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec++;
        until.tv_nsec -= 1000000000L;
    }
    // The monotonic clock keeps the deadline fixed when the wall clock is changed.
    int rc = pthread_mutex_clocklock(&m->mutex, CLOCK_MONOTONIC, &until);
    if (rc == 0)
        return PF_MUTEX_LOCKED;
    // Only ETIMEDOUT counts as a timeout; every other error is a failure.
    return rc == ETIMEDOUT ? PF_MUTEX_TIMEOUT : PF_MUTEX_FAILED;
}

int Pf_MutexUnlock(PfMutex* m)
{
    if (m == nullptr)
        return -1;
    return pthread_mutex_unlock(&m->mutex) == 0 ? 0 : -1;
}

void Pf_MutexClose(PfMutex* m)
{
    if (m == nullptr)
        return;
    pthread_mutex_destroy(&m->mutex);
    free(m);
}
