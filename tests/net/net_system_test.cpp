/*
 * Covers the network helpers that need no server: parsing, formatting and comparing IPv4 text,
 * socket address conversions, MAC checks, the socket id counter, and local-host queries answered
 * from fake address tables, adapter lists and an ARP file through FakeNetifTest. It then starts
 * and stops the network layer with its resolver and port pool, and reads the real providers inside
 * the private network. The NetBIOS part builds node-status replies byte by byte, serves them from
 * FakeNameService on a thread, and checks what NetBios_QueryNode extracts and which replies it
 * refuses.
 */
#include "net/dns_resolver.h"
#include "net/net_system.h"
#include "net/port_pool.h"
#include "support/fake_netif.h"
#include "support/private_net.h"
#include "support/scratch_dir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

typedef std::vector<uint8_t> Bytes;

TEST(NetAddressText, ParseIpAcceptsDottedQuadsOnly)
{
    struct Case {
        const char* text;
        uint32_t ok;
        uint8_t bytes[4];
    } cases[] = {
        {"10.0.0.1", 1, {10, 0, 0, 1}},
        {"255.255.255.255", 1, {255, 255, 255, 255}},
        {"010.000.001.099", 1, {10, 0, 1, 99}}, // leading zeros are decimal
        {"10.0.0", 0, {0, 0, 0, 0}},
        {"10.0.0.1.5", 0, {0, 0, 0, 0}},        // a fourth dot
        {"256.1.1.1", 0, {0, 0, 0, 0}},
        {"1..2.3", 0, {0, 0, 0, 0}},
        {"a.b.c.d", 0, {0, 0, 0, 0}},
        {"1.2.3.", 0, {0, 0, 0, 0}},            // last part empty
        {" 1.2.3.4", 0, {0, 0, 0, 0}},
        {"", 0, {0, 0, 0, 0}},
        {nullptr, 0, {0, 0, 0, 0}},
    };
    // got starts as 9s, so each refused case also shows that all four bytes are set to 0, not left
    // as they were.
    for (const Case& c : cases) {
        uint8_t got[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.ok, Net_ParseIp(got, c.text)) << (c.text ? c.text : "(null)");
        EXPECT_EQ(0, memcmp(got, c.bytes, 4)) << (c.text ? c.text : "(null)");
    }
    char text[NET_IP_TEXT_SIZE];
    const uint8_t b[4] = {192, 168, 0, 255};
    Net_FormatIp(b, text);
    EXPECT_STREQ("192.168.0.255", text);
    const uint8_t lower[4] = {192, 168, 0, 254};
    // The two addresses differ only in the last byte, 254 against 255, which decides the sign.
    EXPECT_EQ(0, Net_IpCompare(b, b));
    EXPECT_LT(Net_IpCompare(lower, b), 0);
    EXPECT_GT(Net_IpCompare(b, lower), 0);
}

TEST(NetAddressText, CopyIpTextCutsAtFifteenAndClearsForNull)
{
    char field[NET_IP_TEXT_SIZE];
    // Filled with 'x' so a missing terminator would show.
    memset(field, 'x', sizeof(field));
    // 19 digits are cut to the first 15.
    Net_CopyIpText(field, "1234567890123456789");
    EXPECT_STREQ("123456789012345", field);
    Net_CopyIpText(field, nullptr);
    EXPECT_STREQ("", field);
}

TEST(NetAddressText, SocketAddressesBothWays)
{
    struct sockaddr_in a;
    // Empty text and null both give INADDR_ANY; the port is stored in network byte order.
    EXPECT_EQ(1u, Net_MakeSockAddr(&a, "", 53));
    EXPECT_EQ(htonl(INADDR_ANY), a.sin_addr.s_addr);
    EXPECT_EQ(htons(53), a.sin_port);
    EXPECT_EQ(AF_INET, a.sin_family);
    EXPECT_EQ(1u, Net_MakeSockAddr(&a, nullptr, 0));
    EXPECT_EQ(0u, Net_MakeSockAddr(&a, "255.255.255.255", 53)); // the value that stands for no address
    // A name is not looked up: only dotted text is accepted.
    EXPECT_EQ(0u, Net_MakeSockAddr(&a, "host.test", 53));
    ASSERT_EQ(1u, Net_MakeSockAddr(&a, "127.0.0.5", 4321));

    char text[NET_IP_TEXT_SIZE];
    uint16_t port = 0;
    // Back to text and a host-order port.
    Net_SplitSockAddr(&a, text, &port);
    EXPECT_STREQ("127.0.0.5", text);
    EXPECT_EQ(4321, port);
    // INADDR_NONE turns into empty text.
    a.sin_addr.s_addr = INADDR_NONE;
    Net_SockAddrToText(&a, text, &port);
    EXPECT_STREQ("", text);
    // Net_InetAddr gives network byte order.
    EXPECT_EQ(htonl(0x7F000001), Net_InetAddr("127.0.0.1"));
    Net_Ntoa(text, htonl(0x0A000102));
    EXPECT_STREQ("10.0.1.2", text);
}

TEST(NetAddressText, MacChecks)
{
    const uint8_t zeros[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t ones[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t some[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // All-zero and all-0xFF MACs are invalid.
    EXPECT_EQ(0, Net_IsValidMac(zeros));
    EXPECT_EQ(0, Net_IsValidMac(ones));
    EXPECT_EQ(1, Net_IsValidMac(some));
    // The first three bytes match NET_MAKER_OUI; flipping the lowest bit of the third byte breaks
    // the match.
    uint8_t maker[6] = {NET_MAKER_OUI[0], NET_MAKER_OUI[1], NET_MAKER_OUI[2], 0, 0, 1};
    EXPECT_EQ(1, Net_IsMakerMac(maker));
    maker[2] ^= 1;
    EXPECT_EQ(0, Net_IsMakerMac(maker));
    EXPECT_EQ(0, Net_IsMakerMac(nullptr));
}

TEST(NetAddressText, MacToPrivateIpUsesTheLastSixHexDigits)
{
    struct Case {
        const char* mac;
        uint32_t ok;
        const char* text;
    } cases[] = {
        {"001122ABCDEF", 1, "10.171.205.239"},
        {"001122abcdef", 1, "10.171.205.239"},
        {"00:11:22:AB:CD:EF", 0, "untouched"}, // colons among the last six characters
        {"0A0B0C", 1, "10.10.11.12"},
        {"ABCDE", 0, "untouched"},             // too short
        {"00112233445G", 0, "untouched"},
    };
    for (const Case& c : cases) {
        char text[NET_IP_TEXT_SIZE] = "untouched";
        EXPECT_EQ(c.ok, Net_MacToPrivateIp(c.mac, text)) << c.mac;
        EXPECT_STREQ(c.text, text) << c.mac;
    }
}

TEST(NetSocketIds, WrapBackToOneWithoutOverflow)
{
    // Each call returns the counter and then advances it; after INT_MAX it goes back to 1 instead
    // of overflowing, and a negative counter restarts at 1.
    g_netSocketIdCounter = INT_MAX - 1;
    EXPECT_EQ(INT_MAX - 1, Net_NextSocketId());
    EXPECT_EQ(INT_MAX, Net_NextSocketId());
    EXPECT_EQ(1, Net_NextSocketId());
    EXPECT_EQ(2, Net_NextSocketId());
    g_netSocketIdCounter = -5;
    EXPECT_EQ(1, Net_NextSocketId());
}

using NetLocalHostTest = FakeNetifTest;

TEST_F(NetLocalHostTest, InterfaceAddressIsTheNumberedNonLoopbackRow)
{
    const PfIpAddrRow table[5] = {FakeAddrRow(127, 0, 0, 1), FakeAddrRow(192, 168, 0, 5), FakeAddrRow(10, 1, 1, 1),
                                  FakeAddrRow(127, 0, 0, 2), FakeAddrRow(172, 16, 0, 9)};
    Pf_NetifSetFakeIpAddrTable(table, 5);
    struct Case {
        const char* name;
        uint32_t ok;
        const char* text;
    } cases[] = {
        {"eth0", 1, "192.168.0.5"},
        {"ppp0", 1, "192.168.0.5"},  // only the digit counts
        {"lan", 1, "192.168.0.5"},   // no digit: number 0
        {nullptr, 1, "192.168.0.5"},
        {"eth1", 1, "10.1.1.1"},
        {"lan2", 1, "127.0.0.2"},    // only 127.0.0.1 is skipped
        {"wan3", 1, "172.16.0.9"},
        {"eth4", 0, ""},
        {"x12", 1, "10.1.1.1"},      // the first digit alone
    };
    for (const Case& c : cases) {
        char text[NET_IP_TEXT_SIZE] = "stale";
        EXPECT_EQ(c.ok, Net_GetIfAddr(c.name, text)) << (c.name ? c.name : "(null)");
        EXPECT_STREQ(c.text, text) << (c.name ? c.name : "(null)");
    }

    Pf_NetifSetFakeIpAddrTable(table, 1); // only 127.0.0.1
    char text[NET_IP_TEXT_SIZE] = "stale";
    EXPECT_EQ(0u, Net_GetIfAddr("eth0", text));
    EXPECT_STREQ("", text);
    // A count of -1 also gives 0.
    Pf_NetifSetFakeIpAddrTable(nullptr, -1);
    EXPECT_EQ(0u, Net_GetIfAddr("eth0", text));
    // An empty table gives 0 from Net_LookupIfAddr as well.
    Pf_NetifSetFakeIpAddrTable(nullptr, 0);
    EXPECT_EQ(0u, Net_LookupIfAddr("eth0", text));
}

TEST_F(NetLocalHostTest, WanAddressAndFixedAnswers)
{
    const PfIpAddrRow one[2] = {FakeAddrRow(127, 0, 0, 1), FakeAddrRow(1, 0, 0, 0)};
    Pf_NetifSetFakeIpAddrTable(one, 2);
    char text[NET_IP_TEXT_SIZE];
    EXPECT_EQ(0u, Net_GetWanIp(0, text)); // "1.0.0.0" on the LAN side counts as none
    EXPECT_STREQ("", text);
    EXPECT_EQ(1u, Net_GetWanIp(1, text));
    EXPECT_STREQ("1.0.0.0", text);
    // With this table the netmask and gateway come back as these texts.
    EXPECT_EQ(1u, Net_GetNetmask(0, text));
    EXPECT_STREQ("255.255.255.0", text);
    EXPECT_EQ(1u, Net_GetGateway(text));
    EXPECT_STREQ("192.168.1.254", text);
}

TEST_F(NetLocalHostTest, AdapterMacByIndex)
{
    PfAdapterInfo list[2];
    memset(list, 0, sizeof(list));
    const uint8_t mac0[6] = {0x02, 0x51, 0x4D, 0x00, 0x00, 0x01};
    const uint8_t mac1[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    strcpy(list[0].name, "eth0");
    memcpy(list[0].address, mac0, 6);
    strcpy(list[1].name, "eth1");
    memcpy(list[1].address, mac1, 6);
    list[0].addressLength = list[1].addressLength = 6;
    Pf_NetifSetFakeAdapters(list, 2);

    EXPECT_EQ(2, Net_AdapterCount());
    uint8_t mac[6];
    memset(mac, 0xAB, sizeof(mac));
    // Index 1 copies mac1 over the 0xAB fill.
    EXPECT_EQ(1u, Net_GetAdapterMac(1, mac));
    EXPECT_EQ(0, memcmp(mac, mac1, 6));
    uint8_t untouched[6];
    memset(untouched, 0xAB, sizeof(untouched));
    memcpy(mac, untouched, 6);
    // -1, and 2 (the count itself), are out of range and leave mac unchanged.
    EXPECT_EQ(0u, Net_GetAdapterMac(-1, mac));
    EXPECT_EQ(0u, Net_GetAdapterMac(2, mac)); // the count itself
    EXPECT_EQ(0, memcmp(mac, untouched, 6));

    int32_t count = -1;
    // A heap copy of the list with its count, which the caller releases with free.
    PfAdapterInfo* got = Net_GetAdapters(&count);
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(2, count);
    EXPECT_STREQ("eth1", got[1].name);
    free(got);

    // An empty list gives a null copy and a count of 0.
    Pf_NetifSetFakeAdapters(nullptr, 0);
    EXPECT_EQ(0, Net_AdapterCount());
    EXPECT_EQ(nullptr, Net_GetAdapters(&count));
    EXPECT_EQ(0, count);
    // A count of -1 makes the MAC lookup fail.
    Pf_NetifSetFakeAdapters(nullptr, -1);
    EXPECT_EQ(0u, Net_GetAdapterMac(0, mac));
}

TEST_F(NetLocalHostTest, ArpTableKeepsRowsWithValidMacsSortedByAddress)
{
    // Four rows; those with an all-zero or all-0xFF MAC are dropped, leaving two.
    ASSERT_TRUE(WriteWholeFile("arp",
        "IP address       HW type     Flags       HW address            Mask     Device\n"
        "192.168.1.20     0x1         0x2         aa:bb:cc:dd:ee:0f     *        eth0\n"
        "192.168.1.9      0x1         0x0         00:00:00:00:00:00     *        eth0\n"
        "192.168.1.3      0x1         0x6         00:11:22:33:44:55     *        eth0\n"
        "192.168.1.4      0x1         0x2         ff:ff:ff:ff:ff:ff     *        eth0\n"));
    Pf_NetifSetArpPath(scratch->file("arp").c_str());
    int32_t count = -1;
    ArpEntry* rows = Net_GetArpTable(&count);
    ASSERT_NE(nullptr, rows);
    ASSERT_EQ(2, count);
    EXPECT_STREQ("192.168.1.3", rows[0].ip);
    EXPECT_STREQ("192.168.1.20", rows[1].ip);
    const uint8_t mac[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x0F};
    // The lowercase hex MAC is parsed into bytes.
    EXPECT_EQ(0, memcmp(rows[1].mac, mac, 6));
    free(rows);

    ASSERT_TRUE(WriteWholeFile("arp", "IP address       HW type     Flags       HW address            Mask     Device\n"
                                      "192.168.1.9      0x1         0x0         00:00:00:00:00:00     *        eth0\n"));
    // With no row left, the result is null with a count of 0; a missing file also gives null.
    EXPECT_EQ(nullptr, Net_GetArpTable(&count));
    EXPECT_EQ(0, count);
    Pf_NetifSetArpPath(scratch->file("missing").c_str());
    EXPECT_EQ(nullptr, Net_GetArpTable(&count));
}

TEST(NetSystem, StartAndStopAreIdempotentAndKeepThePortPool)
{
    PRIVATE_NET_OR_SKIP();
    // With socket start-up made to fail, Net_Init returns 0, leaves g_netInitialized at 0 and does
    // not open the resolver.
    Pf_SocketSetStartupFails(1);
    EXPECT_EQ(0u, Net_Init());
    EXPECT_EQ(0u, g_netInitialized);
    EXPECT_EQ(0, Dns_IsOpen());
    Pf_SocketSetStartupFails(0);

    ASSERT_EQ(1u, Net_Init());
    EXPECT_EQ(1u, g_netInitialized);
    EXPECT_EQ(0u, g_netBigEndian);
    EXPECT_EQ(1, Dns_IsOpen());
    EXPECT_EQ(0, g_dnsLocalPort);
    EXPECT_EQ(2, Dns_ServerCount());
    EXPECT_STREQ("127.0.0.53", Dns_Server(0));
    EXPECT_STREQ("127.0.0.1", Dns_Server(1));
    PfSocket resolver = g_dnsSocket;
    EXPECT_EQ(1u, Net_Init()); // already open: nothing is started again
    EXPECT_EQ(resolver, g_dnsSocket);

    // Registered before the cleanup to show that Net_Cleanup and Net_Init keep it.
    ASSERT_EQ(1, PortPool_Register(6100, 2));
    // Cleanup closes the resolver and returns 1 again when repeated.
    EXPECT_EQ(1u, Net_Cleanup());
    EXPECT_EQ(0, Dns_IsOpen());
    EXPECT_EQ(1u, Net_Cleanup());
    EXPECT_EQ(1u, Net_Init());
    EXPECT_NE(nullptr, PortPool_Find(6100, 2)); // registrations outlive a restart
    EXPECT_EQ(1u, Net_Cleanup());
    // Unregistered so the registration does not outlive this test.
    PortPool_Unregister(6100, 2);
}

TEST(NetSystem, RealProvidersInsideAPrivateNetworkSeeOnlyLoopback)
{
    PRIVATE_NET_OR_SKIP();
    // Switches from the fake tables to the system's providers.
    Pf_NetifUseSystem();
    char text[NET_IP_TEXT_SIZE] = "stale";
    EXPECT_EQ(0u, Net_GetIfAddr("eth0", text)); // 127.0.0.1 is the only address
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, Net_AdapterCount());
    uint8_t mac[6];
    EXPECT_EQ(0u, Net_GetAdapterMac(0, mac));
    int32_t count = -1;
    EXPECT_EQ(nullptr, Net_GetArpTable(&count));
    EXPECT_EQ(0, count);

    // A UDP socket bound to port 0 on loopback; its real port is read back so it can send to
    // itself.
    PfSocket s = Pf_SocketOpen(SOCK_DGRAM);
    struct sockaddr_in at;
    Net_MakeSockAddr(&at, "127.0.0.1", 0);
    ASSERT_EQ(0, Pf_SocketBind(s, &at));
    ASSERT_EQ(0, Pf_SocketGetName(s, &at));
    // With nothing queued it is not readable, but it is writable.
    EXPECT_EQ(0, Net_IsReadable(s));
    EXPECT_EQ(1, Net_IsWritable(s));
    // After sending one byte to its own address it is readable.
    ASSERT_EQ(1, Pf_SocketSendTo(s, "x", 1, &at));
    EXPECT_EQ(1, Net_IsReadable(s));
    Pf_SocketClose(s);
}

// NetBIOS ---------------------------------------------------------------------------------------------

static const Bytes STATUS_REQUEST = {
    0xA2, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20,
    'C', 'K', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
    0x00, 0x00, 0x21, 0x00, 0x01,
};

// One name-table entry: 15-byte name padded with blanks, suffix, two flag bytes.
static Bytes Entry(const char* name, uint8_t suffix, uint8_t flags)
{
    // The name overwrites the start of 15 blanks, so a shorter name stays blank-padded; with the
    // suffix and two flag bytes each entry is 18 bytes.
    Bytes e(15, ' ');
    memcpy(e.data(), name, strlen(name));
    e.push_back(suffix);
    e.push_back(flags);
    e.push_back(0x00);
    return e;
}

// A node-status reply with the given entries and hardware address.
static Bytes StatusReply(const std::vector<Bytes>& entries, const Bytes& mac, uint16_t id = 0xA248)
{
    // The id is split high byte first; the rest of the 12-byte header is fixed.
    Bytes r = {(uint8_t)(id >> 8), (uint8_t)id, 0x84, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    r.reserve(256);
    // Bytes 12 to 45 of the request, 34 in all, become the reply's name.
    r.insert(r.end(), STATUS_REQUEST.begin() + 12, STATUS_REQUEST.begin() + 46); // the name
    const Bytes rest = {0x00, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    r.insert(r.end(), rest.begin(), rest.end()); // type, class, TTL, data length (unused here)
    // The entry count sits at index 56 (12 + 34 + 10), the byte the no-names case overwrites.
    r.push_back((uint8_t)entries.size());
    for (const Bytes& e : entries)
        r.insert(r.end(), e.begin(), e.end());
    // The six MAC bytes end the reply; with one entry it is 12 + 34 + 10 + 1 + 18 + 6 = 81 bytes.
    r.insert(r.end(), mac.begin(), mac.end());
    return r;
}

// A name service on host:137 that answers the first request with the given datagrams, each sent
// from the address it names.
class FakeNameService {
public:
    struct Datagram {
        const char* fromIp;
        uint16_t fromPort;
        Bytes bytes;
    };
    explicit FakeNameService(const char* ip) : m_ip(ip)
    {
        m_socket = Pf_SocketOpen(SOCK_DGRAM);
        struct sockaddr_in at;
        Net_MakeSockAddr(&at, ip, NETBIOS_PORT);
        m_bound = Pf_SocketBind(m_socket, &at) == 0;
    }
    ~FakeNameService()
    {
        // Joined before the close, so the thread never uses a closed socket.
        if (m_thread.joinable())
            m_thread.join();
        Pf_SocketClose(m_socket);
    }
    bool bound() const { return m_bound; }
    void Answer(std::vector<Datagram> replies)
    {
        // Serves only the first request, on its own thread so the query under test can run on the
        // caller's.
        m_thread = std::thread([this, replies]() {
            // Gives up after 2 s without a request, sending nothing.
            if (Pf_SocketWait(m_socket, PF_WAIT_READ, 2000000) <= 0)
                return;
            // Keeps up to 100 bytes of the request for Request() to return.
            m_request.resize(100);
            struct sockaddr_in client;
            int n = Pf_SocketRecvFrom(m_socket, m_request.data(), (int)m_request.size(), &client);
            m_request.resize(n > 0 ? (size_t)n : 0);
            for (const Datagram& d : replies) {
                PfSocket s = m_socket;
                // A datagram from another address or port leaves from a fresh socket bound there,
                // so the querier sees the source the case names; one from the service's own
                // address and port goes out on m_socket.
                if (strcmp(d.fromIp, m_ip) != 0 || d.fromPort != NETBIOS_PORT) {
                    s = Pf_SocketOpen(SOCK_DGRAM);
                    struct sockaddr_in from;
                    Net_MakeSockAddr(&from, d.fromIp, d.fromPort);
                    Pf_SocketBind(s, &from);
                }
                Pf_SocketSendTo(s, d.bytes.data(), (int)d.bytes.size(), &client);
                if (s != m_socket)
                    Pf_SocketClose(s);
            }
        });
    }
    Bytes Request()
    {
        // Joins the thread first, so the request has been recorded and every reply sent.
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    const char* m_ip;
    PfSocket m_socket = PF_INVALID_SOCKET;
    bool m_bound = false;
    std::thread m_thread;
    Bytes m_request;
};

static const Bytes HOST_MAC = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// A reply is awaited for 10 ms; tests that expect one allow a loaded machine more.
class NetBiosWait {
public:
    // Sets the wait for the scope of a test; the destructor puts back 10000, even when an
    // assertion ends the test early.
    explicit NetBiosWait(long us) { g_netBiosWaitUs = us; }
    ~NetBiosWait() { g_netBiosWaitUs = 10000; }
};

TEST(NetBios, NodeStatusQueryFillsNamesAndMacFromTheReply)
{
    PRIVATE_NET_OR_SKIP();
    NetBiosWait wait(2000000);
    FakeNameService svc("127.0.0.9");
    ASSERT_TRUE(svc.bound());
    svc.Answer({{"127.0.0.9", NETBIOS_PORT,
                 StatusReply({Entry("PC-ALPHA", 0x00, 0x04), Entry("PC-ALPHA", 0x20, 0x04),
                              Entry("OFFICE", 0x00, 0x84), Entry("ALICE$", 0x03, 0x04),
                              Entry("OTHERGROUP", 0x00, 0x84), Entry("BOB", 0x03, 0x04)},
                             HOST_MAC)}});
    NetBiosNodeInfo info;
    // Filled with 0x5A so every field checked below must have been written.
    memset(&info, 0x5A, sizeof(info));
    ASSERT_EQ(1u, NetBios_QueryNode("127.0.0.9", &info));
    EXPECT_EQ(STATUS_REQUEST, svc.Request());
    EXPECT_STREQ("PC-ALPHA", info.computer);
    EXPECT_STREQ("OFFICE", info.workgroup); // the first group name with suffix 0
    EXPECT_STREQ("BOB", info.user);         // the last name with suffix 3
    EXPECT_EQ(0, memcmp(info.mac, HOST_MAC.data(), 6));
}

TEST(NetBios, UserNameIsCutAtItsLastDollar)
{
    PRIVATE_NET_OR_SKIP();
    NetBiosWait wait(2000000);
    FakeNameService svc("127.0.0.9");
    ASSERT_TRUE(svc.bound());
    svc.Answer({{"127.0.0.9", NETBIOS_PORT, StatusReply({Entry("PC", 0x00, 0x04), Entry("A$B$C", 0x03, 0x04)}, HOST_MAC)}});
    NetBiosNodeInfo info;
    ASSERT_EQ(1u, NetBios_QueryNode("127.0.0.9", &info));
    // Cut at the last '$' only, and with no group entry the workgroup is empty.
    EXPECT_STREQ("A$B", info.user);
    EXPECT_STREQ("", info.workgroup);
}

TEST(NetBios, RepliesFromElsewhereWithAnotherIdOrTooShortAreRefused)
{
    PRIVATE_NET_OR_SKIP();
    // good has one entry, so it is 81 bytes.
    const Bytes good = StatusReply({Entry("PC-ALPHA", 0x00, 0x04)}, HOST_MAC);
    Bytes cut = good;
    cut.resize(good.size() - 1); // the hardware address does not fit
    Bytes noNames = good;
    // Index 56 is the entry count, set to no names.
    noNames[56] = 0;
    struct Case {
        std::vector<FakeNameService::Datagram> replies;
        uint32_t ok;
        const char* why;
    } cases[] = {
        {{{"127.0.0.8", NETBIOS_PORT, good}}, 0, "another host"},
        {{{"127.0.0.9", 1137, good}}, 0, "another port of the host"},
        {{{"127.0.0.9", NETBIOS_PORT, StatusReply({Entry("PC-ALPHA", 0x00, 0x04)}, HOST_MAC, 0x1234)}}, 0,
         "another id"},
        {{{"127.0.0.9", NETBIOS_PORT, cut}}, 0, "no room for the hardware address"},
        {{{"127.0.0.9", NETBIOS_PORT, noNames}}, 0, "no names"},
        {{{"127.0.0.9", NETBIOS_PORT, Bytes(good.begin(), good.begin() + 74)}}, 0, "shorter than 75 bytes"},
        {{{"127.0.0.8", NETBIOS_PORT, good}, {"127.0.0.9", NETBIOS_PORT, good}}, 1,
         "a stray datagram, then the host's answer"},
    };
    // Every case but the last is refused; the last shows that a stray datagram does not end the
    // wait, so the host's answer after it is still taken.
    for (const Case& c : cases) {
        // Refusals are seen within the normal wait; an answer may take longer on a loaded machine.
        NetBiosWait wait(c.ok ? 2000000 : 10000);
        FakeNameService svc("127.0.0.9");
        ASSERT_TRUE(svc.bound());
        svc.Answer(c.replies);
        NetBiosNodeInfo info;
        EXPECT_EQ(c.ok, NetBios_QueryNode("127.0.0.9", &info)) << c.why;
        // Waits until the service thread has sent all its replies.
        svc.Request();
        if (!c.ok) {
            NetBiosNodeInfo zero;
            memset(&zero, 0, sizeof(zero));
            // A refused query leaves info entirely zeroed.
            EXPECT_EQ(0, memcmp(&zero, &info, sizeof(info))) << c.why;
        }
    }
}

TEST(NetBios, SilenceAndBadArgumentsAnswerZero)
{
    PRIVATE_NET_OR_SKIP();
    uint8_t buffer[NETBIOS_REQUEST_SIZE];
    EXPECT_EQ(0u, NetBios_SendStatusQuery("127.0.0.9", buffer, NETBIOS_REQUEST_SIZE)); // nobody listens
    // Even when unanswered, the buffer holds the exact request.
    EXPECT_EQ(0, memcmp(buffer, STATUS_REQUEST.data(), NETBIOS_REQUEST_SIZE));
    uint8_t small[NETBIOS_REQUEST_SIZE - 1];
    memset(small, 0x77, sizeof(small));
    EXPECT_EQ(0u, NetBios_SendStatusQuery("127.0.0.9", small, sizeof(small)));
    EXPECT_EQ(0x77, small[0]); // nothing written into a buffer that is too small
    // Empty text and the broadcast address are refused.
    EXPECT_EQ(0u, NetBios_SendStatusQuery("", buffer, NETBIOS_REQUEST_SIZE));
    EXPECT_EQ(0u, NetBios_SendStatusQuery("255.255.255.255", buffer, NETBIOS_REQUEST_SIZE));
    NetBiosNodeInfo info;
    // A null host answers 0.
    EXPECT_EQ(0u, NetBios_QueryNode(nullptr, &info));

    char name[NETBIOS_NAME_SIZE];
    // Cut to 15 characters; trailing blanks are trimmed, so a name of only blanks becomes empty.
    NetBios_CopyName(name, "ABCDEFGHIJKLMNOPQ");
    EXPECT_STREQ("ABCDEFGHIJKLMNO", name);
    NetBios_CopyName(name, "PC1   ");
    EXPECT_STREQ("PC1", name);
    NetBios_CopyName(name, nullptr); // a null name clears the field
    EXPECT_STREQ("", name);
    NetBios_CopyName(name, "    "); // only padding
    EXPECT_STREQ("", name);
}
