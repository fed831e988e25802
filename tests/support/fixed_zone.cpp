/*
 * Swaps TZ for the object's lifetime and calls tzset after each change, so local-time conversions
 * use the zone now set.
 */
#include "support/fixed_zone.h"

#include <cstdlib>
#include <ctime>

FixedZone::FixedZone(const char* zone)
{
    const char* old = getenv("TZ");
    m_had = old != nullptr;
    if (m_had)
        m_old = old;
    setenv("TZ", zone, 1);
    tzset();
}

FixedZone::~FixedZone()
{
    if (m_had)
        setenv("TZ", m_old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
