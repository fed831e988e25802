/*
 * Drives the DNS resolver through its slot calls (submit, poll, fetch, free) against FakeServer
 * sockets bound to loopback addresses on port 53. A fake clock lets each test step resend
 * intervals and time-outs exactly, while replies still travel over real sockets. Tests read the
 * resolver's globals (g_dnsQueries, g_dnsSocket, g_dnsCache) to check per-server failure marks,
 * resend counts and cache contents. SetUp opens the resolver on port 0 with three servers, and
 * TearDown closes it and frees every slot, so no query outlives its test. PollFor supplies the
 * real time a reply needs to arrive.
 */
#include "net/dns_resolver.h"
#include "net/net_system.h"
#include "platform/pf_time.h"
#include "support/private_net.h"

#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// A DNS server stand-in on a loopback address, port 53, inside the private network.
class FakeServer {
public:
    // Opens a UDP socket and binds it to ip on DNS_SERVER_PORT; bound() is true only when both
    // steps succeed, and tests that need queries to arrive assert it first.
    explicit FakeServer(const char* ip)
    {
        m_socket = Pf_SocketOpen(SOCK_DGRAM);
        struct sockaddr_in at;
        Net_MakeSockAddr(&at, ip, DNS_SERVER_PORT);
        m_bound = m_socket != PF_INVALID_SOCKET && Pf_SocketBind(m_socket, &at) == 0;
    }
    ~FakeServer() { Pf_SocketClose(m_socket); }
    bool bound() const { return m_bound; }

    // The next query, waiting up to 200 ms of real time; empty when none came.
    Bytes Receive()
    {
        // The buffer starts at DNS_RECV_SIZE bytes and is cut to the length actually received, so
        // a failed receive (n <= 0) gives an empty vector, the same as silence.
        Bytes q(DNS_RECV_SIZE);
        if (Pf_SocketWait(m_socket, PF_WAIT_READ, 200000) <= 0)
            return Bytes();
        // Records the sender in m_client, so Send answers whoever sent the last query received
        // here.
        int n = Pf_SocketRecvFrom(m_socket, q.data(), (int)q.size(), &m_client);
        q.resize(n > 0 ? (size_t)n : 0);
        return q;
    }
    // A zero wait only peeks: true when no datagram is queued, which lets a test show that a
    // server was skipped or never sent to.
    bool Idle() { return Pf_SocketWait(m_socket, PF_WAIT_READ, 0) == 0; }
    void Send(const Bytes& reply) { Pf_SocketSendTo(m_socket, reply.data(), (int)reply.size(), &m_client); }

    // A reply to a query: its header and question, then one A answer when an address is given.
    static Bytes Answer(const Bytes& query, uint8_t rcode, const uint8_t* addr = nullptr)
    {
        // The reply starts as a copy of the whole query, so its id and question echo that query
        // byte for byte; answering an older query therefore gives a reply with an old id.
        Bytes r = query;
        r[2] = 0x81;
        // The low bits of byte 3 carry rcode: the tests pass 0 for an answer, 2 for a server
        // failure and 3 for a name error.
        r[3] = (uint8_t)(0x80 | rcode);
        // Byte 7 is the low byte of the answer count, kept in step with whether a record is
        // appended below.
        r[7] = addr != nullptr ? 1 : 0;
        if (addr != nullptr) {
            const Bytes rr = {0xC0, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x04,
                              addr[0], addr[1], addr[2], addr[3]};
            r.insert(r.end(), rr.begin(), rr.end());
        }
        return r;
    }

private:
    PfSocket m_socket = PF_INVALID_SOCKET;
    bool m_bound = false;
    struct sockaddr_in m_client;
};

static const uint8_t ADDR7[4] = {10, 0, 0, 7};

class DnsResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PRIVATE_NET_OR_SKIP();
        Pf_FakeClockStart(50000, 1800000000);
        // Port 0 opens the resolver without a fixed local port; a test that needs the real port
        // reads it from g_dnsSocket.
        ASSERT_EQ(0, Dns_Open(0));
        Dns_SetCache(0, 0);
        Dns_SetServers("127.0.0.2;127.0.0.3;127.0.0.4");
    }
    void TearDown() override
    {
        // TearDown repeats the cache and server resets and frees all slots, so a test that changed
        // them or left a query busy cannot affect the next one.
        Dns_Close();
        Dns_SetCache(0, 0);
        Dns_SetServers(nullptr);
        Dns_FreeAllSlots();
        Pf_FakeClockStop();
    }
    // Polls until the slot finishes or the tries run out (each try waits a little real time).
    static int PollFor(int slot, int tries = 200)
    {
        // About 200 ms of real time by default; tests pass 5 tries when they expect nothing to
        // finish, keeping that check short.
        for (int i = 0; i < tries; i++) {
            int r = Dns_Poll(slot);
            // Dns_Poll returns the slot once its query has finished, with success or failure, and
            // -1 while it is still waiting.
            if (r == slot)
                return r;
            struct timespec ts = {0, 1000000};
            nanosleep(&ts, nullptr);
        }
        return -1;
    }
};

TEST_F(DnsResolverTest, ResendsRotateOverTheServersSkippingOnesThatFailedTheQuery)
{
    FakeServer s0("127.0.0.2"), s1("127.0.0.3"), s2("127.0.0.4");
    ASSERT_TRUE(s0.bound() && s1.bound() && s2.bound());

    // Every slot is free after SetUp, so this is slot 0, and its first send goes to server 0.
    int slot = Dns_Submit(DNS_KIND_A, "host.test", 60000);
    ASSERT_EQ(0, slot);
    Bytes q0 = s0.Receive();
    ASSERT_FALSE(q0.empty());
    EXPECT_EQ(-1, Dns_Poll(slot));
    EXPECT_TRUE(s1.Idle());

    // 6001 ms of fake time is enough for the next poll to resend, here to server 1.
    Pf_FakeClockAdvance(6001); // silence: the next server
    EXPECT_EQ(-1, Dns_Poll(slot));
    Bytes q1 = s1.Receive();
    ASSERT_FALSE(q1.empty());
    // q0[1] and q1[1] are the low bytes of the two query ids.
    EXPECT_NE(q0[1], q1[1]); // every send takes a new id

    s1.Send(FakeServer::Answer(q1, 2)); // a server failure marks server 1 for this query
    EXPECT_EQ(-1, PollFor(slot, 5));
    // failed[] is indexed by server position, so the mark sits at index 1.
    EXPECT_EQ(1, g_dnsQueries[slot].failed[1]);
    s0.Send(FakeServer::Answer(q0, 0, ADDR7)); // an answer to an old id is ignored
    EXPECT_EQ(-1, PollFor(slot, 5));

    Pf_FakeClockAdvance(6001);
    EXPECT_EQ(-1, Dns_Poll(slot));
    // The third send goes to server 2.
    Bytes q2 = s2.Receive();
    ASSERT_FALSE(q2.empty());
    Pf_FakeClockAdvance(6001); // wraps to server 0, passing over nothing
    EXPECT_EQ(-1, Dns_Poll(slot));
    Bytes q3 = s0.Receive();
    ASSERT_FALSE(q3.empty());
    Pf_FakeClockAdvance(6001); // server 1 is skipped
    EXPECT_EQ(-1, Dns_Poll(slot));
    EXPECT_TRUE(s1.Idle());
    Bytes q4 = s2.Receive();
    ASSERT_FALSE(q4.empty());
    // Four resends after the first send: to servers 1, 2, 0 and 2, with server 1 passed over once.
    EXPECT_EQ(4, g_dnsQueries[slot].resendCount);

    // Answering the newest id finishes the query; Dns_Fetch returns the slot with the submitted
    // name and the address text and frees the slot, so none stays busy.
    s2.Send(FakeServer::Answer(q4, 0, ADDR7));
    ASSERT_EQ(slot, PollFor(slot));
    char name[DNS_NAME_SIZE], result[DNS_NAME_SIZE];
    EXPECT_EQ(slot, Dns_Fetch(slot, name, sizeof(name), result, sizeof(result)));
    EXPECT_STREQ("host.test", name);
    EXPECT_STREQ("10.0.0.7", result);
    EXPECT_EQ(0, Dns_BusyCount());
}

TEST_F(DnsResolverTest, RepliesFromElsewhereOrAboutAnotherQuestionAreIgnored)
{
    FakeServer s0("127.0.0.2"), other("127.0.0.4");
    ASSERT_TRUE(s0.bound() && other.bound());
    int slot = Dns_Submit(DNS_KIND_A, "host.test", 60000);
    ASSERT_EQ(0, slot);
    Bytes q = s0.Receive();
    ASSERT_FALSE(q.empty());

    // The right id from a server that was not asked: sent from 127.0.0.4 to the resolver's port.
    Bytes spoof = FakeServer::Answer(q, 0, ADDR7);
    struct sockaddr_in resolver;
    // Replies must reach the resolver's own port, read from its socket; the address part is set to
    // 127.0.0.1.
    ASSERT_EQ(0, Pf_SocketGetName(g_dnsSocket, &resolver));
    Net_MakeSockAddr(&resolver, "127.0.0.1", ntohs(resolver.sin_port));
    PfSocket from4 = Pf_SocketOpen(SOCK_DGRAM);
    struct sockaddr_in at4;
    Net_MakeSockAddr(&at4, "127.0.0.4", 5353);
    ASSERT_EQ(0, Pf_SocketBind(from4, &at4));
    ASSERT_EQ((int)spoof.size(), Pf_SocketSendTo(from4, spoof.data(), (int)spoof.size(), &resolver));
    Pf_SocketClose(from4);
    EXPECT_EQ(-1, PollFor(slot, 5));

    // The right server and id, but the question is about another name.
    Bytes otherName = spoof;
    // Byte 13 is the first letter of the question name, so the id still matches but the question
    // becomes xost.test.
    otherName[13] = 'x';
    s0.Send(otherName);
    EXPECT_EQ(-1, PollFor(slot, 5));
    // A reply about another name leaves no failure mark on server 0.
    EXPECT_EQ(0, g_dnsQueries[slot].failed[0]);

    // The echo may differ in case.
    Bytes upper = spoof;
    // Only the case changes (Host.test), and that echo is accepted.
    upper[13] = 'H';
    s0.Send(upper);
    ASSERT_EQ(slot, PollFor(slot));
    char result[16];
    // A null name buffer of size 0 is allowed; only the result is filled.
    EXPECT_EQ(slot, Dns_Fetch(slot, nullptr, 0, result, sizeof(result)));
    EXPECT_STREQ("10.0.0.7", result);
}

TEST_F(DnsResolverTest, RepliesOfUpTo512BytesAreReadAndLongerOnesDropped)
{
    // One server, so every send and reply goes through s0.
    Dns_SetServers("127.0.0.2");
    FakeServer s0("127.0.0.2");
    ASSERT_TRUE(s0.bound());
    int slot = Dns_Submit(DNS_KIND_A, "host.test", 60000);
    ASSERT_EQ(0, slot);
    Bytes q = s0.Receive();
    ASSERT_FALSE(q.empty());
    Bytes reply = FakeServer::Answer(q, 0, ADDR7);
    Bytes tooLong = reply;
    tooLong.resize(513, 0); // bytes after the answers are not looked at
    s0.Send(tooLong);
    // The 513-byte reply is dropped and the slot keeps waiting.
    EXPECT_EQ(-1, PollFor(slot, 5));
    // Exactly 512 bytes, zero-padded after the answer, is read and resolves the query.
    reply.resize(512, 0);
    s0.Send(reply);
    ASSERT_EQ(slot, PollFor(slot));
    // The result can also be read straight from the slot without fetching.
    EXPECT_STREQ("10.0.0.7", g_dnsQueries[slot].result);
}

TEST_F(DnsResolverTest, NameErrorMarksTheServerAndTheQueryFailsAtTheNextResend)
{
    Dns_SetServers("127.0.0.2");
    FakeServer s0("127.0.0.2");
    ASSERT_TRUE(s0.bound());
    int slot = Dns_Submit(DNS_KIND_A, "nosuch.test", 60000);
    ASSERT_EQ(0, slot);
    Bytes q = s0.Receive();
    ASSERT_FALSE(q.empty());
    // rcode 3 in reply to the current id.
    s0.Send(FakeServer::Answer(q, 3));
    EXPECT_EQ(-1, PollFor(slot, 5)); // not failed at once
    EXPECT_EQ(1, g_dnsQueries[slot].failed[0]);
    // With its only server marked, the next resend has nowhere to go: the poll finishes the slot
    // as failed and s0 gets nothing more.
    Pf_FakeClockAdvance(6001);
    EXPECT_EQ(slot, Dns_Poll(slot));
    EXPECT_TRUE(s0.Idle());

    char name[DNS_NAME_SIZE];
    char result[8];
    // Prefilled with 'z' to show that a failed fetch zeroes all eight result bytes, not just the
    // first.
    memset(result, 'z', sizeof(result));
    EXPECT_EQ(DNS_FETCH_FAILED, Dns_Fetch(slot, name, sizeof(name), result, sizeof(result)));
    // Even on failure the submitted name is returned.
    EXPECT_STREQ("nosuch.test", name);
    EXPECT_EQ(std::string(8, '\0'), std::string(result, 8));
    EXPECT_EQ(DNS_FETCH_PENDING, Dns_Fetch(slot, nullptr, 0, nullptr, 0)); // freed: nothing to fetch
}

TEST_F(DnsResolverTest, TotalTimeOutFailsAWaitingQuery)
{
    // The servers never answer, so only the fake clock decides the outcome.
    FakeServer s0("127.0.0.2"), s1("127.0.0.3");
    // A total time-out of 10000 ms.
    int slot = Dns_Submit(DNS_KIND_A, "slow.test", 10000);
    ASSERT_EQ(0, slot);
    Pf_FakeClockAdvance(6001);
    // At 6001 ms a resend happens and the query keeps waiting.
    EXPECT_EQ(-1, Dns_Poll(slot));
    Pf_FakeClockAdvance(3999); // exactly the time-out: still waiting
    EXPECT_EQ(-1, Dns_Poll(slot));
    // At 6001 + 3999 + 1 = 10001 ms the time-out is passed and the poll returns the slot as
    // failed.
    Pf_FakeClockAdvance(1);
    EXPECT_EQ(slot, Dns_Poll(slot));
    EXPECT_EQ(DNS_FETCH_FAILED, Dns_Fetch(slot, nullptr, 0, nullptr, 0));
}

TEST_F(DnsResolverTest, BlockingResolveOfAnUnansweredNameGivesLoopbackAfterItsTimeOut)
{
    FakeServer s0("127.0.0.2"), s1("127.0.0.3"), s2("127.0.0.4");
    uint32_t start = Pf_TickCount();
    char result[16] = "junk";
    // A failed resolve still returns 0 and writes the loopback text over the old buffer contents
    // ("junk").
    EXPECT_EQ(0, Dns_ResolveBlocking("unknown.test", result, 12000));
    EXPECT_STREQ("127.0.0.1", result);
    uint32_t took = Pf_TickCount() - start;
    // On the tick count the call ends no earlier than its 12000 ms time-out and at most 10 ms
    // after it.
    EXPECT_GE(took, 12000u);
    EXPECT_LE(took, 12010u);
    EXPECT_FALSE(s0.Receive().empty()); // the first send and one resend; failed before the second
    EXPECT_FALSE(s1.Receive().empty());
    EXPECT_TRUE(s2.Idle());
    EXPECT_EQ(0, Dns_BusyCount());
}

TEST_F(DnsResolverTest, FailedFirstSendsLeaveNoSlotTaken)
{
    // With no servers there is nowhere to send, so the submit fails without taking a slot.
    Dns_SetServers(nullptr);
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, Dns_Submit(DNS_KIND_A, "host.test", 1000));
    Dns_SetServers("127.0.0.2");
    FakeServer s0("127.0.0.2");
    // 80 characters with a dot at index 40: labels of 40 and 39 letters.
    std::string longest(80, 'a');
    longest[40] = '.';
    // An 80-character name gets past the name check yet still fails at send; one more character
    // (81) is refused as a bad name.
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, Dns_Submit(DNS_KIND_A, longest.c_str(), 1000));
    EXPECT_EQ(DNS_SUBMIT_BAD_NAME, Dns_Submit(DNS_KIND_A, (longest + "a").c_str(), 1000));
    // A 64-letter label and an empty label (a..test) also fail at send.
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, Dns_Submit(DNS_KIND_A, (std::string(64, 'a') + ".test").c_str(), 1000));
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, Dns_Submit(DNS_KIND_A, "a..test", 1000));
    EXPECT_TRUE(s0.Idle()); // nothing was sent
    EXPECT_EQ(0, Dns_BusyCount());
    // An entry that is not an address is stored in the list but cannot be sent to.
    Dns_SetServers("not-an-address");
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, Dns_Submit(DNS_KIND_A, "host.test", 1000));
    EXPECT_EQ(0, Dns_BusyCount());
}

TEST_F(DnsResolverTest, SlotsRunOutAtThirtyTwoAndSlotArgumentsAreChecked)
{
    FakeServer s0("127.0.0.2");
    // Fills all DNS_MAX_QUERIES slots in index order.
    for (int i = 0; i < DNS_MAX_QUERIES; i++)
        ASSERT_EQ(i, Dns_Submit(DNS_KIND_A, "host.test", 60000));
    // The 33rd submit finds no free slot.
    EXPECT_EQ(DNS_SUBMIT_NO_SLOT, Dns_Submit(DNS_KIND_A, "host.test", 60000));
    EXPECT_EQ(32, Dns_BusyCount());
    // Freeing a busy slot returns 1; freeing a free slot, or index 32, which is out of range,
    // returns 0.
    EXPECT_EQ(1, Dns_FreeSlot(5));
    EXPECT_EQ(0, Dns_FreeSlot(5));
    EXPECT_EQ(0, Dns_FreeSlot(32));
    // The lowest free slot, 5, is reused.
    EXPECT_EQ(5, Dns_Submit(DNS_KIND_A, "host.test", 60000));

    // An out-of-range index comes back unchanged from Dns_Poll.
    EXPECT_EQ(40, Dns_Poll(40));
    // The negative index and the index past the end get different codes.
    EXPECT_EQ(DNS_FETCH_NO_SLOT, Dns_Fetch(-1, nullptr, 0, nullptr, 0));
    EXPECT_EQ(DNS_FETCH_BAD_SLOT, Dns_Fetch(32, nullptr, 0, nullptr, 0));
    char result[4] = "abc";
    // Slot 3 is still waiting: the fetch reports pending and clears the result buffer to an empty
    // string.
    EXPECT_EQ(DNS_FETCH_PENDING, Dns_Fetch(3, nullptr, 0, result, sizeof(result)));
    EXPECT_STREQ("", result);
    EXPECT_EQ(0, Dns_FreeAllSlots());
    EXPECT_EQ(0, Dns_BusyCount());
}

TEST_F(DnsResolverTest, OpenAndCloseRules)
{
    // -1 and 65536 are both refused.
    EXPECT_EQ(DNS_OPEN_BAD_PORT, Dns_Open(-1));
    EXPECT_EQ(DNS_OPEN_BAD_PORT, Dns_Open(65536));
    // Kept so the unchanged reopen below can be compared against it.
    PfSocket before = g_dnsSocket;
    FakeServer s0("127.0.0.2");
    int slot = Dns_Submit(DNS_KIND_A, "host.test", 60000);
    ASSERT_EQ(0, slot);
    EXPECT_EQ(0, Dns_Open(0)); // already open on that port: nothing changes
    EXPECT_EQ(before, g_dnsSocket);
    EXPECT_EQ(1, Dns_BusyCount());
    EXPECT_EQ(0, Dns_Open(5300)); // another port: reopened, every slot free
    EXPECT_EQ(5300, g_dnsLocalPort);
    EXPECT_EQ(0, Dns_BusyCount());

    // A query on the reopened resolver, then left busy by Dns_Close.
    slot = Dns_Submit(DNS_KIND_A, "host.test", 60000);
    Dns_Close();
    EXPECT_EQ(0, Dns_IsOpen());
    EXPECT_EQ(1, Dns_BusyCount()); // closing leaves the slots
    EXPECT_EQ(slot, Dns_Poll(slot)); // a closed resolver fails the polled slot
    EXPECT_EQ(DNS_FETCH_FAILED, Dns_Fetch(slot, nullptr, 0, nullptr, 0));
}

TEST_F(DnsResolverTest, ServerListParsing)
{
    // Blanks around entries are trimmed and empty entries skipped, leaving two servers.
    EXPECT_EQ(2, Dns_SetServers(" 127.0.0.2 ; ;127.0.0.3;"));
    EXPECT_STREQ("127.0.0.3", Dns_Server(1));
    EXPECT_STREQ("127.0.0.53", Dns_Server(2)); // outside the list: the first default server
    EXPECT_STREQ("127.0.0.53", Dns_Server(-1));
    // Of twelve entries the first ten are kept, and entries are not checked to be addresses.
    EXPECT_EQ(10, Dns_SetServers("1.1.1.1;2;3;4;5;6;7;8;9;10;11;12"));
    EXPECT_STREQ("10", Dns_Server(9));
    // An 18-character entry still counts as one server.
    EXPECT_EQ(1, Dns_SetServers("123456789012345678"));
    EXPECT_STREQ("123456789012345", Dns_Server(0)); // cut to 15 characters
    // Empty text, and text of only blanks and separators, both give zero servers.
    EXPECT_EQ(0, Dns_SetServers(""));
    EXPECT_EQ(0, Dns_ServerCount());
    EXPECT_EQ(0, Dns_SetServers(" ; "));
}

TEST_F(DnsResolverTest, CacheKeepsTheLatestAnswersPerKindAndName)
{
    Dns_SetServers("127.0.0.2");
    FakeServer s0("127.0.0.2");
    ASSERT_TRUE(s0.bound());
    // A negative size is refused; 2 entries with a 600 s lifetime is accepted.
    EXPECT_EQ(0, Dns_SetCache(-1, 10));
    ASSERT_EQ(1, Dns_SetCache(2, 600));
    const char* names[3] = {"one.test", "two.test", "three.test"};
    // Resolves three names in turn; with room for two, one.test is pushed out when three.test is
    // stored.
    for (int i = 0; i < 3; i++) {
        int slot = Dns_Submit(DNS_KIND_A, names[i], 60000);
        ASSERT_GE(slot, 0);
        Bytes q = s0.Receive();
        ASSERT_FALSE(q.empty());
        uint8_t addr[4] = {10, 0, 0, (uint8_t)(i + 1)};
        s0.Send(FakeServer::Answer(q, 0, addr));
        ASSERT_EQ(slot, PollFor(slot));
        ASSERT_EQ(slot, Dns_Fetch(slot, nullptr, 0, nullptr, 0));
    }
    EXPECT_EQ(2, PtrArray_Count(&g_dnsCache));

    // A cached name resolves at submit, without a message.
    int slot = Dns_Submit(DNS_KIND_A, "three.test", 60000);
    ASSERT_GE(slot, 0);
    // The state is DNS_RESOLVED straight after Dns_Submit, before any poll.
    EXPECT_EQ(DNS_RESOLVED, g_dnsQueries[slot].state);
    EXPECT_EQ(slot, Dns_Poll(slot));
    char result[DNS_NAME_SIZE];
    EXPECT_EQ(slot, Dns_Fetch(slot, nullptr, 0, result, sizeof(result)));
    EXPECT_STREQ("10.0.0.3", result);
    EXPECT_TRUE(s0.Idle());

    // The oldest was dropped; and a PTR question is never answered from an A entry.
    slot = Dns_Submit(DNS_KIND_A, "one.test", 60000);
    // one.test is no longer cached, so a query goes out.
    EXPECT_FALSE(s0.Receive().empty());
    // Freed unanswered so its slot is free again.
    Dns_FreeSlot(slot);
    slot = Dns_Submit(DNS_KIND_PTR, "two.test", 60000);
    EXPECT_EQ(DNS_SUBMIT_SEND_FAILED, slot); // not a dotted address: refused, not served from cache

    // Entries expire after their lifetime.
    Pf_FakeClockAdvance(601 * 1000);
    // Both remaining entries are removed and counted.
    EXPECT_EQ(2, Dns_CacheExpire());
    EXPECT_EQ(0, Dns_CacheLookup(DNS_KIND_A, "three.test", result));
    // Size 0 is accepted, unlike -1; with nothing cached the next expiry removes nothing.
    EXPECT_EQ(1, Dns_SetCache(0, 600));
    EXPECT_EQ(0, Dns_CacheExpire());
}

TEST_F(DnsResolverTest, PtrAnswerIsNotCachedForAnAddressQueryOfTheSameText)
{
    Dns_SetServers("127.0.0.2");
    FakeServer s0("127.0.0.2");
    ASSERT_TRUE(s0.bound());
    ASSERT_EQ(1, Dns_SetCache(5, 600));
    // A PTR query takes a dotted address as its name.
    int slot = Dns_Submit(DNS_KIND_PTR, "10.0.0.7", 60000);
    ASSERT_GE(slot, 0);
    Bytes q = s0.Receive();
    ASSERT_FALSE(q.empty());
    // Built with no address record, then the answer count is set to 1 by hand for the record
    // appended below.
    Bytes r = FakeServer::Answer(q, 0);
    r[7] = 1;
    const Bytes rr = {0xC0, 0x0C, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x0B,
                      0x04, 'h', 'o', 's', 't', 0x04, 't', 'e', 's', 't', 0x00};
    r.insert(r.end(), rr.begin(), rr.end());
    s0.Send(r);
    ASSERT_EQ(slot, PollFor(slot));
    char result[DNS_NAME_SIZE];
    ASSERT_EQ(slot, Dns_Fetch(slot, nullptr, 0, result, sizeof(result)));
    // The name from the PTR record is the fetched result.
    EXPECT_STREQ("host.test", result);

    // Same text, other kind: the cached PTR entry does not answer an A query, so the slot waits
    // and a query is sent.
    slot = Dns_Submit(DNS_KIND_A, "10.0.0.7", 60000);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(DNS_WAITING, g_dnsQueries[slot].state);
    EXPECT_FALSE(s0.Receive().empty());
    // The PTR entry is still in the cache.
    EXPECT_EQ(1, Dns_CacheLookup(DNS_KIND_PTR, "10.0.0.7", result));
}
