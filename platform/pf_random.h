// The system's random source, for seeding generators.
#pragma once

#include <cstdint>

// 64 bits from the kernel's random source (getrandom); when that cannot be read, a mix of the
// monotonic and wall clocks and the process id, so that a seed is always answered.
uint64_t Pf_RandomSeed(void);
