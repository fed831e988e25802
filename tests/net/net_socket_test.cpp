/*
 * Exercises NetSocket over loopback: a TCP pair that moves bytes and counts them, a peer close,
 * stream reads through the datagram receive call, a non-blocking connect, UDP filtering by peer,
 * and the set-up and close rules of the RUDP kind. The TCP tests drive both ends by hand with
 * NetSocket_Process, through PumpUntil or after waiting for readability. The last test checks the
 * Zent command senders byte for byte against packets built with Le, received through a plain
 * listening socket.
 */
#include "net/dns_resolver.h"
#include "net/net_socket.h"
#include "net/rudp_session.h"
#include "net/zent.h"
#include "platform/pf_socket.h"
#include "support/le_bytes.h"
#include "support/private_net.h"

#include "scripted_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <sys/socket.h>

// Pumps both ends until the condition holds, a bounded number of times.
template <typename Done>
static bool PumpUntil(NetSocket* a, NetSocket* b, Done done)
{
    // At most 2000 rounds; each processes both ends once, and the condition is checked before and
    // after so a met condition skips the wait.
    for (int i = 0; i < 2000; i++) {
        if (done())
            return true;
        NetSocket_Process(a, -1, -1);
        NetSocket_Process(b, -1, -1);
        if (!done())
            NetSocket_WaitReadable(a, 0, 1);
    }
    // A final check lets a condition met in the last round count.
    return done();
}

// A TCP listener on 127.0.0.1 and a connected, accepted pair.
struct TcpPair {
    // The listener is bound to port 0, and the port it gets is in listener.port, which the client
    // connects to.
    NetSocket listener, client, server;
    bool Open()
    {
        // All three are initialised before any step that can fail, since the destructor closes
        // each of them whatever Open returned.
        NetSocket_Init(&listener);
        NetSocket_Init(&client);
        NetSocket_Init(&server);
        // The && chain stops at the first failing step, and Open then returns false.
        return NetSocket_CreateBoundTcp(&listener, 1024, "127.0.0.1", 0) && NetSocket_Listen(&listener, 4) &&
               NetSocket_CreateTcp(&client, 1024) && NetSocket_ConnectAddr(&client, "127.0.0.1", listener.port) &&
               NetSocket_Accept(&listener, &server, 1024);
    }
    ~TcpPair()
    {
        NetSocket_Close(&server);
        NetSocket_Close(&client);
        NetSocket_Close(&listener);
    }
};

TEST(NetSocketTcp, MovesBytesBothWaysAndCountsThem)
{
    PRIVATE_NET_OR_SKIP();
    TcpPair p;
    ASSERT_TRUE(p.Open());
    // The server side knows the client's address and local port and shares the listener's port.
    EXPECT_EQ(1u, p.client.connected);
    EXPECT_STREQ("127.0.0.1", p.server.peerAddress);
    EXPECT_EQ(NetSocket_LocalPort(&p.client), p.server.peerPort);
    EXPECT_EQ(p.listener.port, p.server.port);
    std::string sent;
    // 3000 bytes cycling through a..z, so a reordered or lost piece makes the comparison fail.
    for (int i = 0; i < 3000; i++)
        sent.push_back((char)('a' + i % 26));
    // Two writes of 1000 and 2000 bytes; they are only queued until the pump processes the client.
    ASSERT_EQ(1, NetSocket_Write(&p.client, sent.data(), 1000));
    ASSERT_EQ(1, NetSocket_Write(&p.client, sent.data() + 1000, 2000));
    ASSERT_TRUE(PumpUntil(&p.client, &p.server, [&] { return NetSocket_RecvQueued(&p.server) == 3000; }));
    std::string got(3000, '\0');
    EXPECT_EQ(3000, NetSocket_Read(&p.server, &got[0], 3000));
    EXPECT_EQ(sent, got);
    // The counters cover every byte: 1000 + 2000 sent, 3000 received, and nothing left queued to
    // send.
    EXPECT_EQ(3000u, p.client.bytesSent);
    EXPECT_EQ(3000u, p.server.bytesReceived);
    EXPECT_EQ(0, NetSocket_SendQueued(&p.client));

    // The other direction, pumped with the roles of the two ends swapped.
    ASSERT_EQ(1, NetSocket_Write(&p.server, "pong", 4));
    ASSERT_TRUE(PumpUntil(&p.server, &p.client, [&] { return NetSocket_RecvQueued(&p.client) == 4; }));
    EXPECT_EQ(4u, p.server.bytesSent);
}

TEST(NetSocketTcp, PeerCloseEndsThePumpWithoutSigpipe)
{
    PRIVATE_NET_OR_SKIP();
    TcpPair p;
    ASSERT_TRUE(p.Open());
    // Closing an open socket returns 1.
    EXPECT_EQ(1, NetSocket_Close(&p.client));
    ASSERT_EQ(1, NetSocket_WaitReadable(&p.server, 1, 0));
    // Processing the end of the stream returns 0 and clears connected.
    EXPECT_EQ(0, NetSocket_Process(&p.server, -1, -1));
    EXPECT_EQ(0u, p.server.connected);
    // Writing into the closed connection fails instead of raising SIGPIPE.
    for (int i = 0; i < 3; i++)
        NetSocket_Send(&p.server, "x", 1);
    SUCCEED();
}

// A receive that also answers the sender reads a stream as it reads datagrams: the bytes land in the
// buffer and are gone from the stream. One longer than the buffer is no truncated datagram: the rest stays
// for the next receive.
TEST(NetSocketTcp, RecvFromReadsTheBytesOfAStream)
{
    PRIVATE_NET_OR_SKIP();
    TcpPair p;
    ASSERT_TRUE(p.Open());
    ASSERT_EQ(5, NetSocket_Send(&p.client, "hello", 5));
    ASSERT_EQ(1, NetSocket_WaitReadable(&p.server, 1, 0));
    char buf[8];
    memset(buf, 0, sizeof buf);
    struct sockaddr_in from;
    // Asks for 3 of the 5 queued bytes: exactly 3 are taken, and bytesReceived counts only those.
    EXPECT_EQ(3, NetSocket_RecvFrom(&p.server, &from, buf, 3));
    EXPECT_EQ(0, memcmp(buf, "hel", 3));
    EXPECT_EQ(3u, p.server.bytesReceived);
    memset(buf, 0, sizeof buf);
    ASSERT_EQ(1, NetSocket_WaitReadable(&p.server, 1, 0));
    // The remaining 2 bytes, with room for 8.
    EXPECT_EQ(2, NetSocket_Recv(&p.server, buf, sizeof buf));
    EXPECT_EQ(0, memcmp(buf, "lo", 2));
    EXPECT_EQ(5u, p.server.bytesReceived);
    EXPECT_EQ(0, NetSocket_WaitReadable(&p.server, 0, 0)); // nothing more in the stream

    ASSERT_EQ(5, NetSocket_Send(&p.server, "world", 5));
    ASSERT_EQ(1, NetSocket_WaitReadable(&p.client, 1, 0));
    memset(buf, 0, sizeof buf);
    // A null address pointer is accepted.
    EXPECT_EQ(5, NetSocket_RecvFrom(&p.client, nullptr, buf, sizeof buf));
    EXPECT_EQ(0, memcmp(buf, "world", 5));
}

TEST(NetSocketTcp, NonBlockingConnectCompletesOnceWritable)
{
    PRIVATE_NET_OR_SKIP();
    NetSocket listener, client;
    NetSocket_Init(&listener);
    NetSocket_Init(&client);
    ASSERT_EQ(1, NetSocket_CreateBoundTcp(&listener, 512, "127.0.0.1", 0));
    ASSERT_EQ(1, NetSocket_Listen(&listener, 1));
    ASSERT_EQ(1, NetSocket_CreateTcp(&client, 512));
    // Non-blocking before the connect, so the connect can be started here and completed by the
    // loop below.
    ASSERT_EQ(1u, NetSocket_SetNonBlocking(&client));
    EXPECT_EQ(0u, NetSocket_IsConnected(&client)); // no connect started: not connected
    ASSERT_EQ(1, NetSocket_ConnectAddr(&client, "127.0.0.1", listener.port));
    // Waits for writability, up to 1000 rounds, until NetSocket_IsConnected reports the
    // connection; the field check afterwards shows it was recorded on the socket.
    for (int i = 0; i < 1000 && !NetSocket_IsConnected(&client); i++)
        Pf_SocketWait(client.handle, PF_WAIT_WRITE, 1000);
    EXPECT_EQ(1u, client.connected);
    NetSocket_Close(&client);
    NetSocket_Close(&listener);
}

TEST(NetSocketUdp, ProcessUdpTakesOnlyThePeerAndSkipsEmptyDatagrams)
{
    PRIVATE_NET_OR_SKIP();
    NetSocket sock, peer;
    NetSocket_Init(&sock);
    ASSERT_EQ(1, NetSocket_CreateBoundUdp(&sock, 512, "127.0.0.1", 0));
    EXPECT_EQ(0, NetSocket_Listen(&sock, 1)); // a plain UDP socket does not listen
    ScriptedPeer good, other;
    // peer holds good's address and port, the only source ProcessUdp takes datagrams from.
    NetSocket_InitAddr(&peer, "127.0.0.1", good.port);
    // Four datagrams in order: "one", an empty one, "bad" from another port, and "two".
    good.SendTo((uint16_t)sock.port, Bytes{'o', 'n', 'e'});
    good.SendTo((uint16_t)sock.port, Bytes{});
    other.SendTo((uint16_t)sock.port, Bytes{'b', 'a', 'd'});
    good.SendTo((uint16_t)sock.port, Bytes{'t', 'w', 'o'});
    int32_t rejected = -1, rejectedPort = 0;
    char rejectedAddress[16] = "";
    // One datagram refused, and the out parameters name its sender's address and port.
    EXPECT_EQ(1, NetSocket_ProcessUdp(&sock, &peer, 10, 0, 0, &rejected, rejectedAddress, &rejectedPort));
    EXPECT_EQ(1, rejected);
    EXPECT_STREQ("127.0.0.1", rejectedAddress);
    EXPECT_EQ(other.port, rejectedPort);
    char buf[16];
    // The empty datagram left no chunk: the two reads give "one" and "two", and the queue is then
    // empty.
    EXPECT_EQ(3, NetSocket_ReadChunk(&sock, buf, sizeof(buf)));
    EXPECT_EQ(3, NetSocket_ReadChunk(&sock, buf, sizeof(buf)));
    EXPECT_EQ(0, memcmp(buf, "two", 3));
    EXPECT_EQ(0, NetSocket_RecvQueued(&sock));

    // Two writes queue two chunks, which ProcessUdp sends as two datagrams from sock's own port to
    // peer.
    ASSERT_EQ(1, NetSocket_Write(&sock, "abc", 3));
    ASSERT_EQ(1, NetSocket_Write(&sock, "de", 2));
    // Null out parameters are accepted when no refusal report is wanted.
    EXPECT_EQ(1, NetSocket_ProcessUdp(&sock, &peer, 0, 5, 0, nullptr, nullptr, nullptr));
    std::vector<Datagram> got = good.Drain();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ((Bytes{'a', 'b', 'c'}), got[0].bytes);
    EXPECT_EQ((Bytes{'d', 'e'}), got[1].bytes);
    EXPECT_EQ(sock.port, got[0].fromPort);
    NetSocket_Close(&sock);
}

TEST(NetSocket, SetUpRulesAndCloseKeepsLimits)
{
    PRIVATE_NET_OR_SKIP();
    NetSocket sock;
    NetSocket_Init(&sock);
    // One byte below NET_RUDP_MIN_RECV_BUFFER is refused and leaves no open socket and no session.
    EXPECT_EQ(0, NetSocket_CreateRudp(&sock, NET_RUDP_MIN_RECV_BUFFER - 1));
    EXPECT_EQ(0, NetSocket_IsOpen(&sock));
    EXPECT_EQ(nullptr, sock.session);

    // A dotted text is used as it stands; a host that cannot be set leaves no address at all.
    EXPECT_EQ(1, NetSocket_SetHostPort(&sock, "127.0.0.9", 7000));
    EXPECT_STREQ("127.0.0.9", sock.address);
    EXPECT_EQ(1, NetSocket_HasAddress(&sock));
    // An empty host is refused and clears both the text and the socket address, to INADDR_ANY.
    EXPECT_EQ(0, NetSocket_SetHost(&sock, ""));
    EXPECT_STREQ("", sock.address);
    EXPECT_EQ(htonl(INADDR_ANY), sock.sockAddr.sin_addr.s_addr);
    EXPECT_EQ(0, NetSocket_HasAddress(&sock));
    Dns_Close(); // the failed look-up opened the resolver

    // Set before creation; once created, recvQueue.maxBytes holds the fourth value (4).
    NetSocket_SetQueueLimits(&sock, 1, 2, 3, 4, 5, 6, 7, 8);
    ASSERT_EQ(1, NetSocket_CreateRudp(&sock, NET_RUDP_MIN_RECV_BUFFER));
    // For this kind, GetType and the type field differ: RUDP from the call, UDP in the field.
    EXPECT_EQ(NET_SOCK_RUDP, NetSocket_GetType(&sock));
    EXPECT_EQ(NET_SOCK_UDP, sock.type);
    EXPECT_EQ(4, sock.recvQueue.maxBytes);
    // Listen succeeds with a backlog of 0 here, unlike the plain UDP socket above.
    EXPECT_EQ(1, NetSocket_Listen(&sock, 0));
    NetSocket other;
    NetSocket_Init(&other);
    EXPECT_EQ(0, NetSocket_Accept(&sock, &other, 600)); // no connected talker
    // Closing twice gives 1, then 0.
    EXPECT_EQ(1, NetSocket_Close(&sock));
    EXPECT_EQ(0, NetSocket_Close(&sock));
    // The limits survive the close: the first four are the receive limits, the last four the send
    // limits, and the port is reset to -1.
    const int32_t limits[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, memcmp(limits, sock.recvLimits, sizeof(sock.recvLimits)));
    EXPECT_EQ(0, memcmp(limits + 4, sock.sendLimits, sizeof(sock.sendLimits)));
    EXPECT_EQ(-1, sock.port);
}

// Accepts one connection at a plain listening socket and reads everything the sender sent.
static Bytes ReceiveAll(PfSocket listener)
{
    Bytes got;
    struct sockaddr_in peer;
    // Blocks until a connection arrives; if accept fails, nothing is read and the result is empty.
    PfSocket c = Pf_SocketAccept(listener, &peer);
    if (c == PF_INVALID_SOCKET)
        return got;
    uint8_t buf[512];
    int n;
    // Reads until the peer closes, a receive fails or the wait for data runs out.
    while (Pf_SocketWait(c, PF_WAIT_READ, 1000000) > 0 && (n = Pf_SocketRecv(c, buf, sizeof(buf), 0)) > 0)
        got.insert(got.end(), buf, buf + n);
    Pf_SocketClose(c);
    return got;
}

TEST(ZentSender, CommandPacketsArriveByteExact)
{
    PRIVATE_NET_OR_SKIP();
    PfSocket listener = Pf_SocketOpen(SOCK_STREAM);
    // Port 0; the port the system picks is read back with Pf_SocketGetName.
    struct sockaddr_in addr = ScriptedPeer::Loopback(0);
    ASSERT_EQ(0, Pf_SocketBind(listener, &addr));
    ASSERT_EQ(0, Pf_SocketListen(listener, 4));
    Pf_SocketGetName(listener, &addr);
    int port = ntohs(addr.sin_port);

    // The third argument is the number of tries; with 0, below, no connection is made.
    ASSERT_EQ(1, Zent_SendCommand276("127.0.0.1", port, 3, 0, "a", "bc", "", 0x01020304, "d", 7, "e", "f", 8,
                                     0xFFFFFFFF));
    Bytes payload = Le().str("a").str("bc").str("").u32(0x01020304).str("d").u32(7).str("e").str("f").u32(8)
                        .u32(0xFFFFFFFF).b;
    // The header is 16 bytes: "zent" (4), then 0x0100, the total length, the command number and a
    // zero (2 each), then a zero u32 (4); for a payload of p bytes the length field is 16 + p.
    Bytes expect = Le().bytes("zent", 4).u16(0x0100).u16(16 + payload.size()).u16(276).u16(0).u32(0).raw(payload).b;
    EXPECT_EQ(expect, ReceiveAll(listener));

    ASSERT_EQ(1, Zent_SendCommand277("127.0.0.1", port, 1, 0, "x", "yz", "w"));
    payload = Le().str("x").str("yz").str("w").b;
    expect = Le().bytes("zent", 4).u16(0x0100).u16(16 + payload.size()).u16(277).u16(0).u32(0).raw(payload).b;
    EXPECT_EQ(expect, ReceiveAll(listener));

    EXPECT_EQ(0, Zent_SendCommand277("127.0.0.1", port, 0, 0, "x", "y", "z")); // no try, no connection
    // The listener has no pending connection.
    EXPECT_EQ(0, Pf_SocketWait(listener, PF_WAIT_READ, 0));
    // A null string argument makes the send fail.
    EXPECT_EQ(0, Zent_SendCommand277("127.0.0.1", port, 1, 0, nullptr, "y", "z")); // a value is missing
    Pf_SocketClose(listener);
    // With the listener closed, two tries still return 0.
    EXPECT_EQ(0, Zent_SendCommand277("127.0.0.1", port, 2, 0, "x", "y", "z")); // nobody listens
}
