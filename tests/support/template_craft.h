// Hand-made template packs for tests of the template reader and of the program that loads them: node
// records, the sections that follow the tree, and the seal (checksum and running-key scramble), all
// written byte by byte here without the program's own writer, so that a wrong writer cannot agree
// with itself and a body can say what the program's writer never would.
#pragma once

#include <cstdint>
#include <string>

#include "support/le_bytes.h"

namespace craft {

const uint32_t kNone = 0xffffffff; // -1: no key, no message, no handler; the end of the group links

// Value types as the records carry them.
enum : uint32_t { kRaw = 0, kInt = 1, kStr = 2, kBool = 3, kPass = 4, kTable = 1999 };

// One node record without its children: the name, key index, message id, handler slot, type, count
// and element size, the type's data (default 0 and no range for INT, no default text for STR and
// PASS, default 0 for BOOL), one field per row, and the number of child records that follow.
inline Bytes Node(const std::string& name, uint32_t key, uint32_t slot, uint32_t type, uint32_t count,
                  uint32_t elemSize, uint32_t children)
{
    Le r;
    r.str(name).u32(key).u32(kNone).u32(slot).u32(type).u32(count).u32(elemSize);
    if (type == kInt)
        r.u32(0).u32(0);
    else if (type == kStr || type == kPass || type == kBool)
        r.u32(0);
    return r.u32(1).u32(children).b;
}

// A directory: no key, no handler, count 1.
inline Bytes Dir(const std::string& name, uint32_t children)
{
    return Node(name, kNone, kNone, kInt, 1, 4, children);
}

// A key leaf of key 0 with count instances.
inline Bytes Leaf(const std::string& name, uint32_t count = 1)
{
    return Node(name, 0, kNone, kInt, count, 4, 0);
}

// A TREE section: the tag, the records (the root's first, in pre-order), no group links.
inline Bytes Tree(const Bytes& records)
{
    return Le().str("TREE").raw(records).u32(kNone).b;
}

// The sections after the tree of a template with one key, "K" (INT, count 1, default 0, no range, in
// defaults category 3, which a profile carries), one message in each table, no stored value and no
// update list.
inline Bytes AfterTree()
{
    Le s;
    s.str("XMSG").u32(1).u32(1).u32(0).str("m");
    s.str("CMSG").u32(1).u32(1).u32(0).str("c");
    s.str("KEYS").u32(1).u32(1).str("K").u32(0).u32(0).u32(kInt).u32(4).u32(0).u32(6).u32(0).u32(0).u32(3);
    s.str("INIS").u32(kNone).str("END");
    return s.b;
}

// A whole template body: a TREE of the records and the sections above.
inline Bytes Body(const Bytes& records)
{
    return Le().raw(Tree(records)).raw(AfterTree()).b;
}

// The sealed pack of a body: the 18-byte header ("QZPT", total size, version 1.0, checksum, key count,
// header size 18), the checksum the XOR of every byte into four (byte i into byte i mod 4, taken with
// the checksum field zero), then the body scrambled: each byte XORed with the scrambled byte four
// before it, the first four with the bytes of the total size.
inline std::string Sealed(const Bytes& body, uint16_t keyCount = 1)
{
    uint32_t total = (uint32_t)(18 + body.size());
    Le h;
    h.raw(Bytes{'Q', 'Z', 'P', 'T'}).u32(total).u16(0x0100).u32(0).u16(keyCount).u16(18);
    Bytes pack = h.raw(body).b;
    uint8_t sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < pack.size(); i++)
        sum[i % 4] ^= pack[i];
    for (int i = 0; i < 4; i++)
        pack[10 + i] = sum[i];
    for (size_t i = 18; i < pack.size(); i++)
        pack[i] ^= i < 22 ? pack[4 + (i - 18)] : pack[i - 4];
    return std::string(pack.begin(), pack.end());
}

} // namespace craft
