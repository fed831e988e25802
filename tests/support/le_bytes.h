// An independent little-endian writer of expected bytes for tests of byte formats: it shares no
// code with the program's own byte buffer, so a wrong writer cannot agree with itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

struct Le {
    Bytes b;
    Le& u32(uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            b.push_back((uint8_t)(v >> (8 * i)));
        return *this;
    }
    Le& u16(uint32_t v)
    {
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
        return *this;
    }
    Le& str(const std::string& s) // the text and its NUL
    {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    Le& bytes(const std::string& s, size_t width) // s zero-padded (or cut) to width bytes
    {
        for (size_t i = 0; i < width; i++)
            b.push_back(i < s.size() ? (uint8_t)s[i] : 0);
        return *this;
    }
    Le& raw(const Bytes& r)
    {
        b.insert(b.end(), r.begin(), r.end());
        return *this;
    }
};
