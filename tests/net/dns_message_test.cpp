/*
 * Tests the DNS message code. Dns_BuildQuery writes A and PTR questions into a caller's buffer and
 * takes its ID from g_dnsNextQueryId. Dns_ParseResponse checks a reply's header, question and
 * answers, and returns a DNS_PARSE code, the reply's ID and an address or name. The query tests
 * compare whole messages byte for byte. The reply tests put messages together from shared header,
 * question and answer pieces, one case per outcome.
 */
#include "net/dns_resolver.h"

#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// Dns_BuildQuery returns the message length, or 0 when it refuses. The buffer is cut to that
// length, so a refusal gives an empty vector.
static Bytes Build(int kind, const char* name, uint16_t* id = nullptr, int capacity = DNS_QUERY_CAPACITY)
{
    Bytes buf((size_t)capacity + 1, 0xEE);
    int n = Dns_BuildQuery(kind, name, buf.data(), capacity, id);
    buf.resize((size_t)n);
    return buf;
}

static Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(DnsQueryMessage, AQuestionByteForByte)
{
    g_dnsNextQueryId = 0x1234;
    uint16_t id = 0;
    Bytes got = Build(DNS_KIND_A, "ab.c", &id);
    // The flags 0x0100 set only recursion desired. Each label is written as its length and then
    // its characters, and the name ends with a zero byte.
    const Bytes want = {
        0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header, RD
        0x02, 'a', 'b', 0x01, 'c', 0x00,                                         // labels
        0x00, 0x01, 0x00, 0x01,                                                  // type A, class IN
    };
    EXPECT_EQ(want, got);
    EXPECT_EQ(0x1234, id);
    // Each built query uses the current ID and advances it by one.
    EXPECT_EQ(0x1235, g_dnsNextQueryId);
}

TEST(DnsQueryMessage, PtrQuestionReversesTheAddressUnderInAddrArpa)
{
    g_dnsNextQueryId = 7;
    Bytes got = Build(DNS_KIND_PTR, "10.1.2.3");
    const Bytes want = {
        0x00, 0x07, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, '3', 0x01, '2', 0x01, '1', 0x02, '1', '0',
        0x07, 'i', 'n', '-', 'a', 'd', 'd', 'r', 0x04, 'a', 'r', 'p', 'a', 0x00,
        0x00, 0x0C, 0x00, 0x01, // type PTR, class IN
    };
    EXPECT_EQ(want, got);
}

TEST(DnsQueryMessage, IdAfter65535IsOneAndRefusalsUseNoId)
{
    g_dnsNextQueryId = 65535;
    uint16_t id = 0;
    ASSERT_FALSE(Build(DNS_KIND_A, "x", &id).empty());
    EXPECT_EQ(65535, id);
    // The ID that follows 65535 is 1, not 0. A refused name takes no ID, so the counter stays at
    // 1.
    EXPECT_EQ(1, g_dnsNextQueryId);
    EXPECT_TRUE(Build(DNS_KIND_A, "").empty());
    EXPECT_EQ(1, g_dnsNextQueryId);
}

TEST(DnsQueryMessage, RefusedNames)
{
    std::string label63(63, 'a');
    std::string label64(64, 'a');
    struct Case {
        int kind;
        std::string name;
        bool built;
        const char* why;
    } cases[] = {
        {DNS_KIND_A, std::string(79, 'a').replace(40, 1, "."), true, "79 characters is the longest"},
        {DNS_KIND_A, std::string(80, 'a').replace(40, 1, "."), false, "80 characters"},
        {DNS_KIND_A, label63 + ".com", true, "a label of 63"},
        {DNS_KIND_A, label64 + ".com", false, "a label of 64 would read as a compression mark"},
        {DNS_KIND_A, "a..b", false, "an empty label would end the name early"},
        {DNS_KIND_A, ".a", false, "leading dot"},
        {DNS_KIND_A, "a.", false, "trailing dot"},
        {DNS_KIND_PTR, "host.example", false, "a PTR name must be a dotted address"},
        {7, "a.b", false, "unknown kind"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, !Build(c.kind, c.name.c_str()).empty()) << c.why;
    // "ab.c" needs 12 header bytes, 6 name bytes and 4 type and class bytes, which is 22 bytes. A
    // capacity of 21 is refused, and so is 11, which is smaller than the header.
    EXPECT_TRUE(Build(DNS_KIND_A, "ab.c", nullptr, 22).size() == 22); // exactly fits
    EXPECT_TRUE(Build(DNS_KIND_A, "ab.c", nullptr, 21).empty());
    EXPECT_TRUE(Build(DNS_KIND_A, "ab.c", nullptr, 11).empty());
    EXPECT_EQ(0, Dns_BuildQuery(DNS_KIND_A, nullptr, nullptr, 100, nullptr));
}

// Building blocks of replies.
static const Bytes HEADER_OK = {0xBE, 0xEF, 0x81, 0x80, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
// The question host.test, type A, class IN.
static const Bytes QUESTION_A = {0x04, 'h', 'o', 's', 't', 0x04, 't', 'e', 's', 't', 0x00, 0x00, 0x01, 0x00, 0x01};
static const Bytes QUESTION_PTR = {0x01, '7', 0x01, '0', 0x01, '0', 0x02, '1', '0', 0x07, 'i', 'n', '-', 'a', 'd',
                                   'd', 'r', 0x04, 'a', 'r', 'p', 'a', 0x00, 0x00, 0x0C, 0x00, 0x01};
// The answer name 0xC0 0x0C points back to offset 12, the question's name. It is followed by type
// A, class IN, TTL 3600, a data length of 4 and the address 10.0.0.7.
static const Bytes ANSWER_A = {0xC0, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x0E, 0x10, 0x00, 0x04, 10, 0, 0, 7};

// flags2 is the high flags byte, where 0x81 sets response and recursion desired. flags3 is the low
// byte: 0x80 is recursion available, and its low four bits are the reply code, for example 3 for a
// name error, 2 for a server failure and 5 for refused.
static Bytes Header(uint8_t flags3, uint16_t qd, uint16_t an, uint8_t flags2 = 0x81)
{
    return {0xBE, 0xEF, flags2, flags3, (uint8_t)(qd >> 8), (uint8_t)qd, (uint8_t)(an >> 8), (uint8_t)an,
            0x00, 0x00, 0x00, 0x00};
}

TEST(DnsReply, ParseResultsForEachKindOfMessage)
{
    // A CNAME (type 5) whose 4 data bytes are the label "w" and then a pointer to offset 12.
    const Bytes cname = {0xC0, 0x0C, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x04,
                         0x01, 'w', 0xC0, 0x0C};
    const Bytes aaaa = {0xC0, 0x0C, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x10,
                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const Bytes plainName = {0x04, 'h', 'o', 's', 't', 0x04, 't', 'e', 's', 't', 0x00,
                             0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x04, 192, 0, 2, 1};
    const Bytes partlyCompressed = {0x03, 'w', 'w', 'w', 0xC0, 0x0C, 0x00, 0x01, 0x00, 0x01,
                                    0x00, 0x00, 0x00, 0x3C, 0x00, 0x04, 10, 1, 1, 1};
    const Bytes ptrData = {0xC0, 0x0C, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x0C,
                           0x05, 'a', 'l', 'p', 'h', 'a', 0x04, 't', 'e', 's', 't', 0x00};
    // Type 0x10 with a data length of 81, filled with 81 'x' bytes, which the parser refuses as
    // too long.
    Bytes longData = {0xC0, 0x0C, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 81};
    longData.resize(longData.size() + 81, 'x');
    // The data length says 5, but only 4 bytes follow.
    const Bytes dataPastEnd = {0xC0, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x05, 1, 2, 3, 4};
    // Labels that run to the message's end with no zero byte to close the name.
    const Bytes nameNoEnd = {0x03, 'a', 'b', 'c', 0x03, 'd', 'e', 'f', 0x03, 'g', 'h', 'i'};

    struct Case {
        Bytes message;
        int code;
        const char* result;
        const char* why;
    } cases[] = {
        {Bytes(HEADER_OK.begin(), HEADER_OK.begin() + 11), DNS_PARSE_SHORT, "", "shorter than a header"},
        {Cat({Header(0x80, 1, 1, 0x01), QUESTION_A, ANSWER_A}), DNS_PARSE_NOT_RESPONSE, "", "a query, not a reply"},
        {Cat({Header(0x83, 1, 0), QUESTION_A}), DNS_PARSE_OK, "", "name error: no result, code 0"},
        {Cat({Header(0x82, 1, 0), QUESTION_A}), DNS_PARSE_SERVER_ERROR, "", "server failure"},
        {Cat({Header(0x85, 1, 0), QUESTION_A}), DNS_PARSE_SERVER_ERROR, "", "refused"},
        {Cat({Header(0x80, 2, 1), QUESTION_A, ANSWER_A}), DNS_PARSE_QUESTION_COUNT, "", "two questions"},
        {Cat({Header(0x80, 1, 0), QUESTION_A}), DNS_PARSE_NO_ANSWER, "", "no answer"},
        {Cat({Header(0x80, 1, 1), Bytes(QUESTION_A.begin(), QUESTION_A.end() - 1)}), DNS_PARSE_QUESTION_CUT, "",
         "question class cut"},
        {Cat({Header(0x80, 1, 1), {0x04, 'h', 'o'}}), DNS_PARSE_QUESTION_CUT, "", "question name cut"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, Bytes(ANSWER_A.begin(), ANSWER_A.begin() + 11)}),
         DNS_PARSE_ANSWER_CUT, "", "answer shorter than 12 bytes"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, nameNoEnd}), DNS_PARSE_NAME_CUT, "", "answer name without end"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, dataPastEnd}), DNS_PARSE_DATA_CUT, "", "data runs past the end"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, longData}), DNS_PARSE_DATA_LONG, "", "81 bytes of data"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, cname}), DNS_PARSE_NO_RESULT, "", "only a CNAME"},
        {Cat({Header(0x80, 1, 2), QUESTION_A, aaaa, ANSWER_A}), DNS_PARSE_OK, "10.0.0.7",
         "a 16-byte answer is skipped"},
        {Cat({Header(0x80, 1, 2), QUESTION_A, cname, ANSWER_A}), DNS_PARSE_OK, "10.0.0.7",
         "CNAME first, compressed answer name"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, plainName}), DNS_PARSE_OK, "192.0.2.1", "uncompressed answer name"},
        {Cat({Header(0x80, 1, 1), QUESTION_A, partlyCompressed}), DNS_PARSE_OK, "10.1.1.1",
         "labels ending in a compression pointer"},
        {Cat({Header(0x80, 1, 1), QUESTION_PTR, ptrData}), DNS_PARSE_OK, "alpha.test", "PTR name"},
    };
    for (const Case& c : cases) {
        uint16_t id = 0;
        char result[DNS_NAME_SIZE];
        // The result is cleared before each case so that a case expecting "" shows whether
        // anything was written.
        memset(result, 0, sizeof(result));
        EXPECT_EQ(c.code, Dns_ParseResponse(c.message.data(), (int)c.message.size(), &id, result)) << c.why;
        EXPECT_STREQ(c.result, result) << c.why;
        // Shorter messages have no full header to take an ID from. The query case still expects
        // 0xBEEF, so the ID is reported even when the message is refused.
        if (c.message.size() >= 12) {
            EXPECT_EQ(0xBEEF, id) << c.why;
        }
    }
}

TEST(DnsReply, PtrDataStaysWithinItsLength)
{
    // Data of 4 bytes without a zero: the copy stops at the data's end, not at the message's.
    const Bytes msg = Cat({Header(0x80, 1, 1), QUESTION_PTR,
                           {0xC0, 0x0C, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x04, 0x03, 'a', 'b', 'c',
                            'X', 'Y', 'Z'}});
    char result[DNS_NAME_SIZE] = "";
    // A null ID pointer is accepted. The 4 data bytes hold the label "abc" with no closing zero,
    // and the bytes "XYZ" that follow the data must not reach the result.
    EXPECT_EQ(DNS_PARSE_OK, Dns_ParseResponse(msg.data(), (int)msg.size(), nullptr, result));
    EXPECT_STREQ("abc", result);
}
