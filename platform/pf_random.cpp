/*
 * Produces a 64-bit seed from getrandom, or from the clocks and the process id when getrandom
 * cannot fill it.
 */
#include "platform/pf_random.h"

#include <errno.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

uint64_t Pf_RandomSeed(void)
{
    uint64_t seed = 0;
    ssize_t n;
    do {
        n = getrandom(&seed, sizeof(seed), 0);
    } while (n < 0 && errno == EINTR);
    // A short read counts as failure rather than a partial seed.
    if (n == (ssize_t)sizeof(seed))
        return seed;
    struct timespec mono, wall;
    clock_gettime(CLOCK_MONOTONIC, &mono);
    clock_gettime(CLOCK_REALTIME, &wall);
    return ((uint64_t)mono.tv_nsec << 32) ^ (uint64_t)wall.tv_sec * 1000003u ^ (uint64_t)wall.tv_nsec ^
           ((uint64_t)getpid() << 48);
}
