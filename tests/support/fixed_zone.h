// A fixed time zone for tests whose results depend on local time.
#pragma once

#include <string>

// Sets TZ to zone while it lives; the destructor puts back the previous TZ (or its absence).
class FixedZone {
public:
    explicit FixedZone(const char* zone);
    ~FixedZone();
    FixedZone(const FixedZone&) = delete;
    FixedZone& operator=(const FixedZone&) = delete;

private:
    bool m_had;         // whether TZ was set before
    std::string m_old;  // its value then
};
