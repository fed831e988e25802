#include "core/byte_buf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Written(const ByteBuf& b)
{
    return Bytes(b.data, b.data + b.written);
}

} // namespace

TEST(ByteBuf, IntegerByteOrder)
{
    struct Case {
        int netOrder;
        Bytes want;
    } cases[] = {
        {0, {0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0xDD, 0xCC, 0xBB, 0xAA, 0xFF}},
        {1, {0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB, 0xCC, 0xDD, 0xFF}},
    };
    for (const Case& c : cases) {
        ByteBuf b;
        if (c.netOrder)
            ByteBuf_InitWriterNet(&b, 16);
        else
            ByteBuf_InitWriter(&b, 16);
        ByteBuf_PutU16(&b, 0xFFFF0102); // only the low 16 bits
        ByteBuf_PutU32(&b, 0x01020304);
        ByteBuf_PutU32B(&b, 0xAABBCCDD);
        EXPECT_EQ(1, ByteBuf_PutU8(&b, 0x1FF)); // only the low 8 bits
        EXPECT_EQ(c.want, Written(b)) << "netOrder " << c.netOrder;
        EXPECT_EQ(11, ByteBuf_Length(&b));

        // Read back in the same order.
        ByteBuf r;
        if (c.netOrder)
            ByteBuf_InitNet(&r, c.want.data(), static_cast<int>(c.want.size()), 0);
        else
            ByteBuf_Init(&r, c.want.data(), static_cast<int>(c.want.size()), 0);
        uint16_t v16 = 0;
        uint32_t v32 = 0, w32 = 0;
        uint8_t v8 = 0;
        ByteBuf_GetU16(&r, &v16);
        ByteBuf_GetU32(&r, &v32);
        ByteBuf_GetU32(&r, &w32);
        EXPECT_EQ(1, ByteBuf_GetU8(&r, &v8));
        EXPECT_EQ(0x0102, v16);
        EXPECT_EQ(0x01020304u, v32);
        EXPECT_EQ(0xAABBCCDDu, w32);
        EXPECT_EQ(0xFF, v8);
        ByteBuf_Free(&b);
    }
}

TEST(ByteBuf, WriterGrowsByAtLeastTheStepIntoZeroedStorage)
{
    ByteBuf b;
    ByteBuf_InitWriter(&b, 4096);
    ByteBuf_PutU8(&b, 7);
    EXPECT_EQ(4096, b.size);
    for (int i = 1; i < b.size; i++)
        ASSERT_EQ(0, b.data[i]) << i;
    ByteBuf_Free(&b);

    ByteBuf_InitWriter(&b, 4096);
    std::vector<uint8_t> big(5000, 0x5A);
    ByteBuf_PutBytes(&b, big.data(), 5000);
    EXPECT_EQ(5000, b.size);
    ByteBuf_PutU8(&b, 1);
    EXPECT_EQ(9096, b.size);
    EXPECT_EQ(5001, ByteBuf_Length(&b));

    // The caller keeps the bytes: take them, null the pointer, free the record.
    uint8_t* kept = b.data;
    b.data = nullptr;
    ByteBuf_Free(&b);
    EXPECT_EQ(0, b.size);
    EXPECT_EQ(1, b.ok);
    EXPECT_EQ(0x5A, kept[4999]);
    free(kept);

    // A writer asked for a step of 0 still writes, growing by exactly what is missing.
    ByteBuf_InitWriter(&b, 0);
    EXPECT_EQ(1, ByteBuf_PutU32(&b, 1));
    EXPECT_EQ(4, b.size);
    ByteBuf_Free(&b);
}

TEST(ByteBuf, FailureIsStickyAndStopsThePosition)
{
    ByteBuf b;
    ByteBuf_InitWriter(&b, 64);
    EXPECT_EQ(1, ByteBuf_PutText(&b, ""));      // nothing written, ok kept
    EXPECT_EQ(1, ByteBuf_PutText(&b, nullptr));
    EXPECT_EQ(1, ByteBuf_Fill(&b, 0xEE, 0));   // succeeds, writes nothing
    EXPECT_EQ(1, ByteBuf_Fill(&b, 0xEE, 2));
    EXPECT_EQ(1, ByteBuf_PutText(&b, "ab"));
    EXPECT_EQ(1, ByteBuf_PutStringOrEmpty(&b, nullptr));
    EXPECT_EQ((Bytes{0xEE, 0xEE, 'a', 'b', 0}), Written(b));

    EXPECT_EQ(0, ByteBuf_PutBytes(&b, "x", 0)); // a raw write of 0 bytes fails
    EXPECT_EQ(0, ByteBuf_IsOk(&b));
    EXPECT_EQ(0, ByteBuf_PutU32(&b, 1));
    EXPECT_EQ(0, ByteBuf_PutStringOrEmpty(&b, "z"));
    EXPECT_EQ(0, ByteBuf_Fill(&b, 1, 1));
    EXPECT_EQ(5, ByteBuf_Position(&b));
    EXPECT_EQ(5, ByteBuf_Length(&b));

    ByteBuf_Reset(&b);
    EXPECT_EQ(0, ByteBuf_Fill(&b, 0, -1)); // a negative count fails
    EXPECT_EQ(0, b.ok);
    ByteBuf_Reset(&b);
    EXPECT_EQ(0, ByteBuf_Put(&b, 9, "abcd", 4)); // an unknown kind fails
    ByteBuf_Free(&b);
}

TEST(ByteBuf, ReaderNeverWritesPastItsEnd)
{
    uint8_t mem[4] = {1, 2, 3, 4};
    ByteBuf r;
    ByteBuf_Init(&r, mem, 4, 0);
    EXPECT_EQ(1, ByteBuf_PutU16(&r, 0x0A0B)); // inside the caller's bytes
    EXPECT_EQ(0, ByteBuf_PutU32(&r, 0xFFFFFFFF));
    EXPECT_EQ(0, r.ok);
    EXPECT_EQ(mem, r.data); // never reallocated
    EXPECT_EQ((Bytes{0x0B, 0x0A, 3, 4}), Bytes(mem, mem + 4));
    ByteBuf_Free(&r); // a reader's bytes are the caller's: nothing happens
    EXPECT_EQ(mem, r.data);

    ByteBuf_Init(&r, mem, 4, 2);
    EXPECT_EQ(0, ByteBuf_Seek(&r, 5, true)); // past a reader's end
    EXPECT_EQ(2, r.position);
    EXPECT_EQ(1, r.ok);
    EXPECT_EQ(0, ByteBuf_Seek(&r, -1, true));
    EXPECT_EQ(1, r.ok);
    EXPECT_EQ(1, ByteBuf_Seek(&r, 4, false));

    // Set-up arguments that could never be read safely leave a failed reader.
    struct Case {
        const void* data;
        int length, position;
    } bad[] = {{mem, -1, 0}, {nullptr, 4, 0}, {mem, 4, -1}, {mem, 4, 5}};
    for (const Case& c : bad) {
        ByteBuf_Init(&r, c.data, c.length, c.position);
        uint8_t v = 9;
        EXPECT_EQ(0, ByteBuf_GetU8(&r, &v));
        EXPECT_EQ(0, v);
    }
}

TEST(ByteBuf, ReadLengthsFromOutsideAreBoundsChecked)
{
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    struct Case {
        int position, n;
        const char* why;
    } cases[] = {
        {4, 4, "one byte short"},
        {1, INT_MAX, "a huge count must not overflow position + n"},
        {7, 1, "nothing left"},
    };
    for (const Case& c : cases) {
        ByteBuf r;
        ByteBuf_Init(&r, data, sizeof data, c.position);
        EXPECT_EQ(0, ByteBuf_Skip(&r, c.n)) << c.why;
        EXPECT_EQ(c.position, r.position) << c.why;
        if (c.n <= 4) {
            uint8_t dest[4] = {9, 9, 9, 9};
            ByteBuf_Init(&r, data, sizeof data, c.position);
            EXPECT_EQ(0, ByteBuf_GetBytes(&r, dest, c.n)) << c.why;
            EXPECT_EQ(c.position, r.position) << c.why;
            EXPECT_EQ(0, dest[0]) << c.why; // zeroed on failure
        }
    }
    for (int n : {0, -5}) {
        ByteBuf r;
        uint8_t dest[1];
        ByteBuf_Init(&r, data, sizeof data, 0);
        EXPECT_EQ(0, ByteBuf_GetBytes(&r, dest, n)) << n;
    }

    ByteBuf r;
    ByteBuf_Init(&r, data, sizeof data, 4);
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(0, ByteBuf_GetU32(&r, &v)); // 3 bytes left
    EXPECT_EQ(0u, v);
    EXPECT_EQ(4, r.position);

    ByteBuf_Init(&r, data, sizeof data, 0);
    uint8_t dest[3] = {9, 9, 9};
    EXPECT_EQ(1, ByteBuf_Skip(&r, 0)); // nothing to do
    EXPECT_EQ(1, ByteBuf_Skip(&r, 4));
    EXPECT_EQ(1, ByteBuf_GetBytes(&r, dest, 3));
    EXPECT_EQ((Bytes{5, 6, 7}), Bytes(dest, dest + 3));
    EXPECT_EQ(0, ByteBuf_GetBytes(&r, dest, 1));
    EXPECT_EQ(0, dest[0]); // zeroed on failure
}

TEST(ByteBuf, GetStringCases)
{
    const char data[] = "abcdefg\0hi\0";
    ByteBuf r;
    ByteBuf_Init(&r, data, 11, 0);
    char dest[16];
    EXPECT_EQ(4, ByteBuf_GetString(&r, dest, 4)); // cut at max, the rest skipped
    EXPECT_STREQ("abcd", dest);
    EXPECT_EQ(8, r.position);
    EXPECT_EQ(2, ByteBuf_GetStringN(&r, dest, sizeof dest));
    EXPECT_STREQ("hi", dest);
    EXPECT_EQ(11, r.position);
    strcpy(dest, "junk");
    EXPECT_EQ(15, ByteBuf_GetString(&r, dest, 15)); // at the end: max, not -1
    EXPECT_STREQ("", dest);
    EXPECT_EQ(0, r.ok);
    EXPECT_EQ(-1, ByteBuf_GetString(&r, dest, 15)); // once ok is clear

    // A string without a NUL ends at the data's end, and the next read fails.
    ByteBuf_Init(&r, "xyz", 3, 0);
    EXPECT_EQ(3, ByteBuf_GetString(&r, dest, 15));
    EXPECT_STREQ("xyz", dest);
    EXPECT_EQ(1, r.ok);
    uint8_t v;
    EXPECT_EQ(0, ByteBuf_GetU8(&r, &v));

    // A destination size below 1 fails.
    ByteBuf_Init(&r, data, 11, 0);
    EXPECT_EQ(-1, ByteBuf_GetStringN(&r, dest, 0));
    EXPECT_EQ(0, r.ok);
    ByteBuf_Init(&r, data, 11, 0);
    EXPECT_EQ(0, ByteBuf_GetStringN(&r, dest, 1)); // room for the NUL only
    EXPECT_STREQ("", dest);
    EXPECT_EQ(8, r.position);
}

TEST(ByteBuf, GetStringAlloc)
{
    const char data[] = "abcdefg\0hi";
    ByteBuf r;
    ByteBuf_Init(&r, data, 10, 0);
    char* s = nullptr;
    EXPECT_EQ(1, ByteBuf_GetStringAllocMax(&r, 4, &s));
    EXPECT_STREQ("abc", s); // max - 1 characters, the rest skipped
    free(s);
    EXPECT_EQ(8, r.position);
    EXPECT_EQ(1, ByteBuf_GetStringAlloc(&r, &s));
    EXPECT_STREQ("hi", s); // no NUL: up to the end
    char* left = s;
    EXPECT_EQ(0, ByteBuf_GetStringAlloc(&r, &s));
    EXPECT_EQ(left, s); // at the end the out-pointer is left alone
    free(left);
}

TEST(ByteBuf, AppendFormatContinuesTheString)
{
    ByteBuf b;
    ByteBuf_InitWriter(&b, 32);
    EXPECT_EQ(1, ByteBuf_AppendFormat(&b, "%s=", "key")); // at position 0: simply written
    EXPECT_EQ(1, ByteBuf_AppendFormat(&b, "%d", 42));
    EXPECT_EQ(1, ByteBuf_PutU8(&b, 'X'));
    EXPECT_EQ((Bytes{'k', 'e', 'y', '=', '4', '2', 0, 'X'}), Written(b));
    EXPECT_EQ(0, ByteBuf_AppendFormat(&b, "more")); // after a byte that is not a NUL
    EXPECT_EQ(0, b.ok);
    ByteBuf_Free(&b);

    // Longer output is cut at 256 characters.
    ByteBuf_InitWriter(&b, 32);
    std::string big(300, 'q');
    ByteBuf_AppendFormat(&b, "%s", big.c_str());
    EXPECT_EQ(257, ByteBuf_Length(&b));
    EXPECT_EQ(0, b.data[256]);
    ByteBuf_Free(&b);
}

TEST(ByteBuf, SeekInAWriter)
{
    ByteBuf b;
    ByteBuf_InitWriter(&b, 8);
    ByteBuf_PutU32(&b, 0x11111111);
    EXPECT_EQ(1, ByteBuf_Seek(&b, 6, false)); // inside the storage
    EXPECT_EQ(6, ByteBuf_Length(&b));
    EXPECT_EQ(0, ByteBuf_Seek(&b, 12, false)); // beyond, growth not allowed
    EXPECT_EQ(6, b.position);
    EXPECT_EQ(1, ByteBuf_Seek(&b, 12, true)); // beyond: zero bytes up to the target
    EXPECT_EQ(12, b.position);
    ByteBuf_PutU8(&b, 0xAB);
    EXPECT_EQ((Bytes{0x11, 0x11, 0x11, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB}), Written(b));
    EXPECT_EQ(1, ByteBuf_Seek(&b, 2, false));
    ByteBuf_PutU16(&b, 0x2233);
    EXPECT_EQ(0x33, b.data[2]);
    EXPECT_EQ(13, ByteBuf_Length(&b)); // the written length stays the highest reached
    ByteBuf_Free(&b);
}

// ---------------------------------------------------------------------------------------------------

TEST(FieldList, PacksReferencedValuesAtPackTime)
{
    for (int net : {0, 1}) {
        FieldList f;
        FieldList_Init(&f);
        if (net)
            FieldList_SetNetOrder(&f);
        uint16_t v16 = 1;
        uint32_t v32 = 1;
        uint32_t copied = 0x0A0B0C0D;
        char name[] = "ab";
        EXPECT_EQ(-1, FieldList_AddU16(&f, &v16));
        FieldList_AddU32(&f, &v32);
        FieldList_AddU32BCopy(&f, &copied);
        FieldList_AddString(&f, name);
        FieldList_AddBytesCopy(&f, "\x01\x02", 2);
        EXPECT_EQ(5, FieldList_Count(&f));
        EXPECT_EQ(2 + 4 + 4 + 3 + 2, FieldList_Total(&f));
        v16 = 0x1234; // by reference: the values now are the ones packed
        v32 = 0x56789ABC;
        copied = 0; // copied: the value at the addition is packed
        name[1] = 'z';
        Bytes want = net ? Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x0A, 0x0B, 0x0C, 0x0D, 'a', 'z', 0, 1, 2}
                         : Bytes{0x34, 0x12, 0xBC, 0x9A, 0x78, 0x56, 0x0D, 0x0C, 0x0B, 0x0A, 'a', 'z', 0, 1, 2};
        uint8_t out[15];
        EXPECT_EQ(15, FieldList_Pack(&f, out));
        EXPECT_EQ(want, Bytes(out, out + 15)) << "net " << net;
        uint8_t* block = static_cast<uint8_t*>(FieldList_PackAlloc(&f, true));
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(want, Bytes(block, block + 15));
        free(block);
        FieldList_Free(&f);
        EXPECT_EQ(0, FieldList_Count(&f));
        EXPECT_EQ(nullptr, FieldList_PackAlloc(&f, true)); // total below 1
    }
}

TEST(FieldList, BadAdditionsFailTheList)
{
    struct Case {
        const void* bytes;
        int n;
        const char* why;
    } cases[] = {{nullptr, 4, "a null pointer"}, {"abcd", 0, "a length of 0"}, {"abcd", -3, "a negative length"}};
    for (const Case& c : cases) {
        FieldList f;
        FieldList_Init(&f);
        EXPECT_EQ(0, FieldList_AddBytes(&f, c.bytes, c.n)) << c.why;
        EXPECT_EQ(0, f.ok) << c.why;
        uint32_t v = 1;
        EXPECT_EQ(0, FieldList_AddU32Copy(&f, &v)) << c.why; // later additions do nothing
        EXPECT_EQ(0, FieldList_Count(&f)) << c.why;
        FieldList_Free(&f);
        EXPECT_EQ(0, f.ok); // Free keeps the flag
    }
    FieldList f;
    FieldList_Init(&f);
    EXPECT_EQ(0, FieldList_Add(&f, "abcd", 7, 4)); // an unknown kind
    FieldList_Free(&f);
    FieldList_Init(&f);
    EXPECT_EQ(nullptr, FieldList_AppendEntry(&f, "ab", BYTEKIND_U32, 2)); // a fixed kind with a wrong length
    EXPECT_EQ(nullptr, FieldList_AppendEntry(&f, "ab", BYTEKIND_RAW, 0));
    FieldEntry* e = FieldList_AppendEntry(&f, "ab", BYTEKIND_RAW, 2);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(0, e->owned);
    EXPECT_EQ(2, FieldList_Total(&f));
    f.extraBuffer = malloc(8); // owned by the list: freed by FieldList_Free
    FieldList_Free(&f);
    EXPECT_EQ(nullptr, f.extraBuffer);
}
