/*
 * Checks the packet builder and parsers against bytes built by hand, so the expected layout does
 * not come from the code under test. Header lays out the 16-byte header: the four magic bytes, a
 * 16-bit version, then the total length, command and sub-code as little-endian 16-bit fields, then
 * four zero bytes. The tests walk the size limits (the total may not pass 65535), growing a packet
 * by appending, the checks made while parsing, and the value list that packs arguments one after
 * another.
 */
#include "net/zent.h"
#include "support/le_bytes.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static Bytes Header(uint32_t length, uint32_t command, uint32_t subCode)
{
    // Only the low 16 bits of each argument are written, so the length field can hold at most
    // 65535.
    return Le().bytes("zent", 4).u16(0x0100).u16(length).u16(command).u16(subCode).u32(0).b;
}

TEST(Zent, HeaderBytesAndLengthLimits)
{
    // The third argument is the payload size, and the length field counts the header too: 16 + 12
    // = 28.
    uint8_t* p = Zent_NewPacket(0x2104, 0x1234, 12);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(Header(28, 0x2104, 0x1234), Bytes(p, p + 16));
    free(p);

    // The largest payload fills the 16-bit length exactly: 16 + 65519 = 65535, so even one more
    // appended byte is refused.
    uint8_t* max = Zent_NewPacket(1, 0, ZENT_MAX_PAYLOAD);
    ASSERT_NE(nullptr, max);
    EXPECT_EQ(65535, Zent_Length(max));
    EXPECT_EQ(65519, Zent_PayloadLength(max));
    EXPECT_EQ(nullptr, Zent_AppendPayload(max, "x", 1));
    free(max);
    EXPECT_EQ(nullptr, Zent_NewPacket(1, 0, 65520));

    uint8_t buf[20];
    // Zent_InitPacket takes a payload size like Zent_NewPacket and refuses one that would push the
    // total past 65535.
    EXPECT_EQ(0, Zent_InitPacket(buf, 1, 0, 65520));
    // Zent_InitInBuffer takes the whole buffer size instead, and it must lie between the 16-byte
    // header and 65535; the length field becomes that size and the payload is zeroed.
    EXPECT_EQ(nullptr, Zent_InitInBuffer(buf, 7, 15));
    EXPECT_EQ(nullptr, Zent_InitInBuffer(buf, 7, 65536));
    ASSERT_EQ(buf, Zent_InitInBuffer(buf, 7, 20));
    Bytes expect = Header(20, 7, 0);
    expect.resize(20, 0);
    EXPECT_EQ(expect, Bytes(buf, buf + 20));
}

TEST(Zent, AppendGrowsThePacketAndRefusesPast65535)
{
    uint8_t* p = Zent_NewPacket(0x990, 0, 0);
    // Appending may move the packet, so the answer replaces p.
    p = Zent_AppendPayload(p, "hi", 2);
    ASSERT_NE(nullptr, p);
    Bytes expect = Header(18, 0x990, 0);
    expect.push_back('h');
    expect.push_back('i');
    EXPECT_EQ(expect, Bytes(p, p + 18));
    free(p);

    uint8_t* big = Zent_NewPacket(1, 0, 65500);
    // On a refusal the old packet is left in place and still belongs to the caller, which is why
    // its length can still be read and it can still be grown.
    EXPECT_EQ(nullptr, Zent_AppendPayload(big, "x", 20)); // total would be 65536
    EXPECT_EQ(65516, Zent_Length(big));                   // unchanged and still ours
    // 65516 + 19 = 65535, the most that fits.
    uint8_t* grown = Zent_AppendPayload(big, "0123456789012345678", 19);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(65535, Zent_Length(grown));
    free(grown);
}

TEST(Zent, ParseCheckedComparesTheLengthFieldNotTheMagic)
{
    struct Case {
        const char* why;
        int size;
        uint16_t lengthField;
        bool magic;
        int32_t expect;
    } cases[] = {
        {"matching length", 20, 20, true, 1},
        {"wrong magic is not looked at", 20, 20, false, 1},
        {"length field longer than the datagram", 20, 24, true, 0},
        {"shorter than a header", 15, 15, true, 0},
    };
    for (const Case& c : cases) {
        uint8_t d[24] = {0};
        // The header is written for a 4-byte payload (length 20), then each case overwrites the
        // length field.
        Zent_InitPacket(d, 0x203, 3, 4);
        Zent_SetLength(d, c.lengthField);
        if (!c.magic)
            d[0] = 'Z';
        ZentHeaderInfo info;
        memset(&info, 0, sizeof(info));
        EXPECT_EQ(c.expect, Zent_ParseChecked(d, c.size, &info)) << c.why;
        ByteBuf reader;
        EXPECT_EQ(c.expect, Zent_ParseWithReader(d, c.size, &info, &reader)) << c.why;
        // The header fields are decoded even when the check fails, as in the 24-byte case, which
        // still reports a payload of 24 - 16 = 8.
        if (c.size >= 16) {
            EXPECT_EQ(0x203u, info.command);
            EXPECT_EQ(3u, info.subCode);
            EXPECT_EQ((uint32_t)c.lengthField - 16, info.payloadLength);
        }
        // On success the reader stands just past the header, ready for the payload.
        if (c.expect == 1) {
            EXPECT_EQ(16, ByteBuf_Position(&reader));
        }
    }
    uint8_t d[16];
    Zent_InitPacket(d, 0x203, 0, 0);
    EXPECT_EQ(1, Zent_IsCommand(d, 0x203));
    // Fifteen bytes are one short of a header.
    EXPECT_EQ(0, Zent_IsPacket(d, 15));
    EXPECT_STREQ("ZENT_CMD_SET_CFG", Zent_CommandName(0x203));
    // 0x999 has a name of its own, while 276 has none and gets "?".
    EXPECT_STREQ("ZENT_CMD_ANY", Zent_CommandName(0x999));
    EXPECT_STREQ("?", Zent_CommandName(276));
}

TEST(ValueList, PacksStringsAndNumbersInOrder)
{
    ValueList list;
    ValueList_Init(&list);
    uint32_t one = 1;
    uint16_t two = 2;
    EXPECT_NE(0, ValueList_Add(&list, "ab", BYTEKIND_STRING, 0));
    EXPECT_NE(0, ValueList_Add(&list, "", BYTEKIND_STRING, 99)); // the size of a string is its own
    EXPECT_NE(0, ValueList_Add(&list, &one, BYTEKIND_U32, 0));
    // ok stays -1 while every add has succeeded and drops to 0 after the first refused one, as
    // checked further down.
    EXPECT_EQ(-1, list.ok);
    uint8_t out[8];
    EXPECT_EQ(8, ValueList_Pack(&list, out));
    EXPECT_EQ((Bytes{0x61, 0x62, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), Bytes(out, out + 8));

    EXPECT_NE(0, ValueList_Add(&list, &two, BYTEKIND_U16, 0));
    EXPECT_EQ(0, ValueList_Add(&list, "raw", BYTEKIND_RAW, 0)); // raw needs a size
    EXPECT_EQ(0, ValueList_Add(&list, &one, 9, 4));             // unknown kind
    EXPECT_EQ(0, list.ok);
    // The two refused adds leave no trace: four values and 8 + 2 = 10 bytes.
    EXPECT_EQ(4, list.count);
    EXPECT_EQ(10, list.totalLength);
    ValueList_Free(&list);
    EXPECT_EQ(0, list.count);
}
