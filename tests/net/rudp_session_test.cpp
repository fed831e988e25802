/*
 * Tests the reliable UDP session layer under NetSocket, talking to it through ScriptedPeer, which
 * sends hand-built datagrams and collects what arrives with their source ports, and through pairs
 * of real reliable sockets. The helpers build the little-endian wire format: a 16-byte header (a
 * four-byte tag, a fixed 16-bit value, total length, command, sub-code and a zero word) followed
 * by sender and receiver socket ids and a command-specific body. The fake clock started in SetUp
 * lets handshake retries, keep-alives, retransmission timeouts and window updates be stepped in
 * milliseconds. Every network test begins with PRIVATE_NET_OR_SKIP.
 */
#include "net/net_socket.h"
#include "net/rudp_session.h"
#include "platform/pf_time.h"
#include "support/le_bytes.h"
#include "support/private_net.h"

#include "scripted_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <thread>

// The token the scripted connector offers; every later handshake packet must carry it back.
static const uint32_t TOKEN = 0xC0FFEE01;
static const uint32_t PEER_ID = 55; // the scripted peer's socket id

// length is the whole datagram including these 16 header bytes, written as 16 bits.
static Bytes Header(size_t length, uint32_t command, uint32_t subCode)
{
    return Le().bytes("zent", 4).u16(0x0100).u16((uint32_t)length).u16(command).u16(subCode).u32(0).b;
}

// 36 bytes: header, sender id, receiver id, token, an address word that is 0 unless a test names
// another host, and the port the sender wants replies on.
static Bytes Handshake(uint32_t command, uint32_t sender, uint32_t receiver, uint32_t token, uint32_t port,
                       uint32_t address = 0)
{
    return Le().raw(Header(36, command, 0)).u32(sender).u32(receiver).u32(token).u32(address).u32(port).b;
}

// 28 bytes; parameter carries the token in welcome acks and the acknowledged sequence number in
// data acks.
static Bytes Control(uint32_t command, uint32_t subCode, uint32_t sender, uint32_t receiver, uint32_t parameter)
{
    return Le().raw(Header(28, command, subCode)).u32(sender).u32(receiver).u32(parameter).b;
}

// Sequence numbers count segments, not bytes, starting at 0 on each side.
static Bytes Data(uint32_t sender, uint32_t receiver, uint32_t sequence, const std::string& segment)
{
    return Le().raw(Header(28 + segment.size(), RUDP_DATA, 0)).u32(sender).u32(receiver).u32(sequence)
        .bytes(segment, segment.size()).b;
}

// talkers holds the sockets a listener creates for handshakes not yet taken by Accept.
static NetSocket* Talker(NetSocket* listener, int i)
{
    return (NetSocket*)PtrArray_Get(&listener->session->talkers, i);
}

class RudpTest : public ::testing::Test {
protected:
    void SetUp() override { Pf_FakeClockStart(100000, 1800000000); }
    void TearDown() override { Pf_FakeClockStop(); }

    // A reliable socket on 127.0.0.1 connected to the scripted peer, which played the listener.
    void ConnectToScripted(NetSocket* sock, ScriptedPeer& peer)
    {
        NetSocket_Init(sock);
        ASSERT_EQ(1, NetSocket_CreateBoundRudp(sock, 528, "127.0.0.1", 0));
        ASSERT_EQ(1, NetSocket_ConnectAddr(sock, "127.0.0.1", peer.port));
        std::vector<Datagram> got = peer.Drain();
        ASSERT_EQ(1u, got.size());
        // The connect request names receiver 0xFFFFFFFF because the peer's id is not known yet,
        // and carries the session's own token and port.
        EXPECT_EQ(Handshake(RUDP_CONNECT, sock->id, 0xFFFFFFFF, sock->session->token, sock->port), got[0].bytes);
        uint32_t token = sock->session->token;
        // Processing the echoed welcome moves the session to WAIT_CONNECTED and makes it answer
        // with its own welcome, but Process still returns 0 because it is not connected yet.
        peer.SendTo((uint16_t)sock->port, Handshake(RUDP_WELCOME, PEER_ID, sock->id, token, peer.port));
        EXPECT_EQ(0, NetSocket_Process(sock, -1, -1));
        EXPECT_EQ(RUDP_STATE_WAIT_CONNECTED, sock->session->state);
        got = peer.Drain();
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(Handshake(RUDP_WELCOME, sock->id, PEER_ID, token, sock->port), got[0].bytes);
        // The welcome ack carrying the token completes the handshake; Process then returns 1 for a
        // connected session.
        peer.SendTo((uint16_t)sock->port, Control(RUDP_WELCOME, RUDP_ACK, PEER_ID, sock->id, token));
        EXPECT_EQ(1, NetSocket_Process(sock, -1, -1));
        ASSERT_EQ(RUDP_STATE_CONNECTED, sock->session->state);
    }
};

TEST_F(RudpTest, ListenerHandshakeWithAScriptedConnector)
{
    PRIVATE_NET_OR_SKIP();
    NetSocket listener, accepted;
    NetSocket_Init(&listener);
    NetSocket_Init(&accepted);
    ASSERT_EQ(1, NetSocket_CreateBoundRudp(&listener, 600, "127.0.0.1", 0));
    ASSERT_EQ(1, NetSocket_Listen(&listener, 2));
    ScriptedPeer c;
    // One connect request makes the listener create a talker socket with its own id and port,
    // inheriting the listener's 600-byte receive buffer.
    c.SendTo((uint16_t)listener.port, Handshake(RUDP_CONNECT, PEER_ID, 0xFFFFFFFF, TOKEN, c.port));
    NetSocket_Process(&listener, -1, -1);
    ASSERT_EQ(1, PtrArray_Count(&listener.session->talkers));
    NetSocket* t = Talker(&listener, 0);
    EXPECT_EQ(RUDP_STATE_WELCOME, t->session->state);
    EXPECT_EQ(600, t->recvBufferSize); // the listener's

    // The welcome goes out from the talker, from the listener's port, and from the talker again.
    Bytes welcome = Handshake(RUDP_WELCOME, t->id, PEER_ID, TOKEN, t->port);
    std::vector<Datagram> got = c.Drain();
    ASSERT_EQ(3u, got.size());
    const int fromPorts[3] = {t->port, listener.port, t->port};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(welcome, got[i].bytes) << i;
        EXPECT_EQ(fromPorts[i], got[i].fromPort) << i;
    }

    // A repeated request makes the same talker answer again at once.
    c.SendTo((uint16_t)listener.port, Handshake(RUDP_CONNECT, PEER_ID, 0xFFFFFFFF, TOKEN, c.port));
    NetSocket_Process(&listener, -1, -1);
    EXPECT_EQ(1, PtrArray_Count(&listener.session->talkers));
    EXPECT_EQ(3u, c.Drain().size());

    // The connector's welcome goes to the talker's port; until the talker has acked it, nothing is
    // waiting to be accepted.
    c.SendTo((uint16_t)t->port, Handshake(RUDP_WELCOME, PEER_ID, t->id, TOKEN, c.port));
    EXPECT_EQ(0, NetSocket_HasIncoming(&listener));
    NetSocket_Process(&listener, -1, -1);
    got = c.Drain();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Control(RUDP_WELCOME, RUDP_ACK, t->id, PEER_ID, TOKEN), got[0].bytes);
    EXPECT_EQ(t->port, got[0].fromPort);
    EXPECT_EQ(1, NetSocket_HasIncoming(&listener));
    int talkerId = t->id, talkerPort = t->port;
    // Accept moves the talker into accepted with its id, applies the new buffer size and removes
    // it from talkers.
    ASSERT_EQ(1, NetSocket_Accept(&listener, &accepted, 1000));
    EXPECT_EQ(0, PtrArray_Count(&listener.session->talkers));
    EXPECT_EQ(talkerId, accepted.id);
    EXPECT_EQ(1u, accepted.connected);
    EXPECT_EQ(1000, accepted.recvBufferSize);

    // Segments 0, 2, 1: each acknowledged as it is stored, delivered in order.
    for (const auto& seg : {std::make_pair(0u, "A"), std::make_pair(2u, "C"), std::make_pair(1u, "B")}) {
        c.SendTo((uint16_t)talkerPort, Data(PEER_ID, talkerId, seg.first, seg.second));
        NetSocket_Process(&accepted, -1, -1);
        got = c.Drain();
        ASSERT_EQ(1u, got.size()) << seg.first;
        EXPECT_EQ(Control(RUDP_DATA, RUDP_ACK, talkerId, PEER_ID, seg.first), got[0].bytes);
    }
    // The zero-filled buffer keeps the three bytes read NUL-terminated for the string comparison.
    char buf[8] = {0};
    EXPECT_EQ(3, NetSocket_Read(&accepted, buf, sizeof(buf)));
    EXPECT_STREQ("ABC", buf);

    // Next expected is 3 and the reorder list is empty: 200 ahead of its end is the limit.
    struct Case {
        uint32_t sequence;
        size_t acks;
    } cases[] = {{3 + 200, 0}, {3 + 199, 1}, {3 + 199, 1}, {2, 1}};
    for (const Case& k : cases) {
        c.SendTo((uint16_t)talkerPort, Data(PEER_ID, talkerId, k.sequence, "x"));
        NetSocket_Process(&accepted, -1, -1);
        EXPECT_EQ(k.acks, c.Drain().size()) << k.sequence;
    }
    EXPECT_EQ(200, PtrArray_Count(&accepted.session->reorder));
    // Segment 202 cannot be delivered while 3 to 201 are missing, so input stays pending.
    EXPECT_EQ(1, NetSocket_HasPendingInput(&accepted));
    NetSocket_Close(&accepted);
    NetSocket_Close(&listener);
}

TEST_F(RudpTest, ListenerIgnoresConnectorsBeyondItsBacklog)
{
    PRIVATE_NET_OR_SKIP();
    NetSocket listener;
    NetSocket_Init(&listener);
    ASSERT_EQ(1, NetSocket_CreateBoundRudp(&listener, 600, "127.0.0.1", 0));
    ASSERT_EQ(1, NetSocket_Listen(&listener, 2));
    ScriptedPeer a, b, c;
    // A connect request shorter than 36 bytes is not one.
    Bytes shortConnect = Handshake(RUDP_CONNECT, 9, 0xFFFFFFFF, 9, c.port);
    // Truncated to 32 bytes, with the low byte of the header's length patched to 32, so the length
    // field agrees and only the size is short.
    shortConnect.resize(32);
    shortConnect[6] = 32;
    c.SendTo((uint16_t)listener.port, shortConnect);
    NetSocket_Process(&listener, -1, -1);
    EXPECT_EQ(0, PtrArray_Count(&listener.session->talkers));
    EXPECT_EQ(0u, c.Drain().size());

    ScriptedPeer* peers[3] = {&a, &b, &c};
    // With a backlog of 2, the first two requests get talkers and three welcomes each; the third
    // gets no talker and no reply.
    for (int i = 0; i < 3; i++)
        peers[i]->SendTo((uint16_t)listener.port,
                         Handshake(RUDP_CONNECT, PEER_ID + i, 0xFFFFFFFF, TOKEN + i, peers[i]->port));
    NetSocket_Process(&listener, -1, -1);
    EXPECT_EQ(2, PtrArray_Count(&listener.session->talkers));
    EXPECT_EQ(3u, a.Drain().size());
    EXPECT_EQ(3u, b.Drain().size());
    EXPECT_EQ(0u, c.Drain().size());
    NetSocket_Close(&listener);
    EXPECT_EQ(0, NetSocket_IsOpen(&listener));
}

TEST_F(RudpTest, ConnectorRetriesEveryFiveSecondsAndGivesUpAfterAMinute)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer silent;
    NetSocket sock;
    NetSocket_Init(&sock);
    // An unbound reliable socket; connecting sends one request at once.
    ASSERT_EQ(1, NetSocket_CreateRudp(&sock, 528));
    ASSERT_EQ(1, NetSocket_ConnectAddr(&sock, "127.0.0.1", silent.port));
    EXPECT_EQ(1u, silent.Drain().size());
    struct Step {
        uint32_t advance;
        size_t sent;
        int open;
    } steps[] = {
        {5000, 0, 1},  // 5000 ms is not more than 5000
        {1, 1, 1},     // 5001
        {5001, 1, 1},  // 10002
        {49998, 1, 1}, // 60000 since the start: not yet given up
        {1, 0, 0},     // 60001: closed
    };
    // A retry goes out once more than 5000 ms have passed since the last send, and the socket
    // closes once more than 60000 ms have passed since the connect; Process returns 0 throughout
    // because the handshake never completes.
    for (const Step& s : steps) {
        Pf_FakeClockAdvance(s.advance);
        EXPECT_EQ(0, NetSocket_Process(&sock, -1, -1));
        EXPECT_EQ(s.sent, silent.Drain().size()) << s.advance;
        EXPECT_EQ(s.open, NetSocket_IsOpen(&sock)) << s.advance;
    }
    // Giving up releases the session.
    EXPECT_EQ(nullptr, sock.session);
}

TEST_F(RudpTest, KeepAliveAtSixtySecondsAndIdleAtNinety)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer peer;
    NetSocket sock;
    ConnectToScripted(&sock, peer);
    // After 59999 ms of silence nothing is sent; at 60000 one keep-alive goes out and
    // keepAlivePending is set.
    Pf_FakeClockAdvance(59999);
    EXPECT_EQ(1, NetSocket_Process(&sock, -1, -1));
    EXPECT_EQ(0u, peer.Drain().size());
    Pf_FakeClockAdvance(1);
    EXPECT_EQ(1, NetSocket_Process(&sock, -1, -1));
    std::vector<Datagram> got = peer.Drain();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Control(RUDP_KEEPALIVE, 0, sock.id, PEER_ID, 0), got[0].bytes);
    EXPECT_EQ(1u, sock.session->keepAlivePending);
    // With no answer, 30000 ms after the keep-alive (90000 ms in all) the session falls to IDLE
    // and Process returns 0.
    Pf_FakeClockAdvance(29999);
    EXPECT_EQ(1, NetSocket_Process(&sock, -1, -1));
    Pf_FakeClockAdvance(1);
    EXPECT_EQ(0, NetSocket_Process(&sock, -1, -1));
    EXPECT_EQ(RUDP_STATE_IDLE, sock.session->state);
    NetSocket_Close(&sock);
}

TEST_F(RudpTest, RoundTripSampleSetsTheRetransmissionTimeOut)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer peer;
    NetSocket sock;
    ConnectToScripted(&sock, peer);
    ASSERT_EQ(1, NetSocket_Write(&sock, "hello", 5));
    NetSocket_Process(&sock, -1, -1);
    std::vector<Datagram> got = peer.Drain();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Data(sock.id, PEER_ID, 0, "hello"), got[0].bytes);
    // The segment stays on the resend list until it is acknowledged.
    EXPECT_EQ(1, NetSocket_HasPendingOutput(&sock));
    Pf_FakeClockAdvance(300);
    peer.SendTo((uint16_t)sock.port, Control(RUDP_DATA, RUDP_ACK, PEER_ID, sock.id, 0));
    NetSocket_Process(&sock, -1, -1);
    RudpSession* s = sock.session;
    // The 300 ms round trip brings the session to two samples summing 400 ms, an average of 200
    // and an rto of 1200 ms.
    EXPECT_EQ(2, s->rttSamples);
    EXPECT_EQ(400, s->rttSum);
    EXPECT_EQ(200, s->rttAverage);
    EXPECT_EQ(1200, s->rto);
    EXPECT_EQ(0, NetSocket_HasPendingOutput(&sock));

    // The next segment goes out again once it is 1200 ms old, not before.
    ASSERT_EQ(1, NetSocket_Write(&sock, "x", 1));
    NetSocket_Process(&sock, -1, -1);
    EXPECT_EQ(1u, peer.Drain().size());
    Pf_FakeClockAdvance(1199);
    NetSocket_Process(&sock, -1, -1);
    EXPECT_EQ(0u, peer.Drain().size());
    Pf_FakeClockAdvance(1);
    NetSocket_Process(&sock, -1, -1);
    got = peer.Drain();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Data(sock.id, PEER_ID, 1, "x"), got[0].bytes);
    // Closing a connected socket tells the peer, five times over.
    int id = sock.id;
    NetSocket_Close(&sock);
    got = peer.Drain();
    ASSERT_EQ(5u, got.size());
    // The last of the five close notices is checked against the expected bytes.
    EXPECT_EQ(Control(RUDP_CLOSE, 0, id, PEER_ID, 0), got[4].bytes);
}

TEST_F(RudpTest, WindowHalvesOnLossAndGrowsToTheResendMaximum)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer peer;
    NetSocket sock;
    ConnectToScripted(&sock, peer);
    RudpSession* s = sock.session;
    ASSERT_EQ(128, s->window);
    // One resend in a round with 128 segments sent and 64 acked counts as loss; each 101 ms step
    // lets a window update run, and this one halves the window to 64.
    s->resent = 1;
    s->sent = 128;
    s->acknowledged = 64;
    Pf_FakeClockAdvance(101);
    NetSocket_Process(&sock, -1, -1);
    EXPECT_EQ(64, s->window);
    // Each lossless round doubles the increment: 64 grows by 1, 2, 4 and so on up to 256, reaching
    // 575, then stops at the 1000 cap.
    const int grown[] = {65, 67, 71, 79, 95, 127, 191, 319, 575, 1000, 1000};
    for (int expect : grown) {
        s->sent = 10;
        s->acknowledged = 10;
        s->queueSamples = 1;
        s->queueSum = 2 * s->window; // with this round's empty sample: an average of the window
        Pf_FakeClockAdvance(101);
        NetSocket_Process(&sock, -1, -1);
        EXPECT_EQ(expect, s->window);
    }
    NetSocket_Close(&sock);
}

TEST_F(RudpTest, ForgedAndMalformedDatagramsLeaveTheSessionAlone)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer peer, forger;
    NetSocket sock;
    ConnectToScripted(&sock, peer);
    ASSERT_EQ(1, NetSocket_Write(&sock, "data", 4));
    NetSocket_Process(&sock, -1, -1);
    peer.Drain();
    RudpSession* s = sock.session;
    struct sockaddr_in peerAddr = s->peerAddr;
    uint32_t token = s->token;
    // 600 bytes exceed the socket's 528-byte receive buffer.
    Bytes oversized(600, 'z');
    // Each datagram comes from the forger's port, not the peer's, and must change nothing and draw
    // no reply.
    const Bytes forged[] = {
        Handshake(RUDP_WELCOME, PEER_ID, sock.id, token, forger.port),
        Control(RUDP_WELCOME, RUDP_ACK, PEER_ID, sock.id, token),
        Control(RUDP_DATA, RUDP_ACK, PEER_ID, sock.id, 0),
        Control(RUDP_CLOSE, 0, PEER_ID, sock.id, 0),
        Control(RUDP_KEEPALIVE, 0, PEER_ID, sock.id, 0),
        Data(PEER_ID, sock.id, 0, "forged"),
        Bytes{},
        oversized,
    };
    for (const Bytes& b : forged) {
        forger.SendTo((uint16_t)sock.port, b);
        EXPECT_EQ(1, NetSocket_Process(&sock, -1, -1));
        EXPECT_EQ(RUDP_STATE_CONNECTED, s->state);
        EXPECT_EQ(0, memcmp(&peerAddr, &s->peerAddr, sizeof(peerAddr)));
        EXPECT_EQ(1, PtrArray_Count(&s->resend));
        // nextExpected stays 0, so not even the forged data segment was accepted.
        EXPECT_EQ(0u, s->nextExpected);
        EXPECT_EQ(0u, forger.Drain().size());
        EXPECT_EQ(0u, peer.Drain().size());
    }
    // Right port, wrong ids: ignored too; then the real peer still gets through.
    peer.SendTo((uint16_t)sock.port, Data(PEER_ID + 1, sock.id, 0, "no"));
    peer.SendTo((uint16_t)sock.port, Data(PEER_ID, sock.id + 1, 0, "no"));
    peer.SendTo((uint16_t)sock.port, Data(PEER_ID, sock.id, 0, "yes"));
    NetSocket_Process(&sock, -1, -1);
    // Only the genuine segment is queued: the three bytes of "yes".
    EXPECT_EQ(3, NetSocket_RecvQueued(&sock));
    NetSocket_Close(&sock);
}

TEST_F(RudpTest, ConnectorTakesAWelcomeOnlyFromTheHostItCalled)
{
    PRIVATE_NET_OR_SKIP();
    ScriptedPeer listener, elsewhere("127.0.0.2");
    NetSocket sock;
    NetSocket_Init(&sock);
    ASSERT_EQ(1, NetSocket_CreateBoundRudp(&sock, 528, "127.0.0.1", 0));
    ASSERT_EQ(1, NetSocket_ConnectAddr(&sock, "127.0.0.1", listener.port));
    listener.Drain();
    uint32_t token = sock.session->token;
    elsewhere.SendTo((uint16_t)sock.port, Handshake(RUDP_WELCOME, PEER_ID, sock.id, token, elsewhere.port));
    listener.SendTo((uint16_t)sock.port, Handshake(RUDP_WELCOME, PEER_ID, sock.id, token + 1, listener.port));
    NetSocket_Process(&sock, -1, -1);
    EXPECT_EQ(RUDP_STATE_CONNECTING, sock.session->state);

    // The address field names another host: the session stays with the sender, on the port it names.
    ScriptedPeer talker;
    listener.SendTo((uint16_t)sock.port,
                    Handshake(RUDP_WELCOME, PEER_ID, sock.id, token, talker.port, inet_addr("127.0.0.9")));
    NetSocket_Process(&sock, -1, -1);
    EXPECT_EQ(RUDP_STATE_WAIT_CONNECTED, sock.session->state);
    EXPECT_EQ(inet_addr("127.0.0.1"), sock.session->peerAddr.sin_addr.s_addr);
    EXPECT_EQ(htons(talker.port), sock.session->peerAddr.sin_port);
    EXPECT_EQ(1u, talker.Drain().size()); // its welcome went to the talker's port
    NetSocket_Close(&sock);
}

// Two real reliable sockets: a connector and the talker it reached, accepted.
struct RudpPair {
    NetSocket listener, connector, accepted;
    // Steps both sockets with 10 ms clock advances until the listener has a completed connection,
    // for at most 100 rounds, then accepts it and requires the connector to report connected.
    bool Open()
    {
        NetSocket_Init(&listener);
        NetSocket_Init(&connector);
        NetSocket_Init(&accepted);
        if (!NetSocket_CreateBoundRudp(&listener, 528, "127.0.0.1", 0) || !NetSocket_Listen(&listener, 1) ||
            !NetSocket_CreateBoundRudp(&connector, 528, "127.0.0.1", 0) ||
            !NetSocket_ConnectAddr(&connector, "127.0.0.1", listener.port))
            return false;
        for (int i = 0; i < 100 && !NetSocket_HasIncoming(&listener); i++) {
            NetSocket_Process(&listener, -1, -1);
            NetSocket_Process(&connector, -1, -1);
            Pf_FakeClockAdvance(10);
        }
        return NetSocket_Accept(&listener, &accepted, 528) && NetSocket_Process(&connector, -1, -1) == 1;
    }
    ~RudpPair()
    {
        NetSocket_Close(&accepted);
        NetSocket_Close(&connector);
        NetSocket_Close(&listener);
    }
};

static std::string Pattern(size_t n, int seed)
{
    // Bytes depend on index and seed; the i / 500 term keeps the pattern from repeating every 256
    // bytes, so a misplaced block shows up in the comparison.
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)((i * 131 + (size_t)seed * 7 + i / 500) & 0xFF);
    return s;
}

TEST_F(RudpTest, TwoHundredKilobytesEachWayInSmallDatagrams)
{
    PRIVATE_NET_OR_SKIP();
    RudpPair p;
    ASSERT_TRUE(p.Open());
    const size_t size = 200 * 1024;
    std::string there = Pattern(size, 1), back = Pattern(size, 2);
    ASSERT_EQ(1, NetSocket_Write(&p.connector, there.data(), (int32_t)size));
    ASSERT_EQ(1, NetSocket_Write(&p.accepted, back.data(), (int32_t)size));
    std::string gotThere, gotBack;
    char buf[4096];
    // Both receive buffers hold 528 bytes: a longer datagram would be dropped and the transfer never end.
    for (int i = 0; i < 20000 && (gotThere.size() < size || gotBack.size() < size); i++) {
        NetSocket_Process(&p.connector, -1, -1);
        NetSocket_Process(&p.accepted, -1, -1);
        int32_t n;
        while ((n = NetSocket_Read(&p.accepted, buf, sizeof(buf))) > 0)
            gotThere.append(buf, (size_t)n);
        while ((n = NetSocket_Read(&p.connector, buf, sizeof(buf))) > 0)
            gotBack.append(buf, (size_t)n);
        Pf_FakeClockAdvance(1);
    }
    EXPECT_TRUE(gotThere == there);
    EXPECT_TRUE(gotBack == back);
    EXPECT_EQ(1u, p.connector.connected);
}

TEST_F(RudpTest, FlushThenCloseLosesNothing)
{
    PRIVATE_NET_OR_SKIP();
    RudpPair p;
    ASSERT_TRUE(p.Open());
    const size_t size = 50 * 1024;
    std::string sent = Pattern(size, 3);
    ASSERT_EQ(1, NetSocket_Write(&p.connector, sent.data(), (int32_t)size));
    std::string got;
    int lastResult = 1;
    // The receiver runs on its own thread so that its acknowledgements reach the connector while
    // Flush blocks this one; it stops once Process returns 0.
    std::thread receiver([&] {
        char buf[4096];
        for (int i = 0; i < 2000000 && lastResult != 0; i++) {
            lastResult = NetSocket_Process(&p.accepted, -1, -1);
            int32_t n;
            while ((n = NetSocket_Read(&p.accepted, buf, sizeof(buf))) > 0)
                got.append(buf, (size_t)n);
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });
    // Flush is given a limit of 60000 and reports 1 when the written data has gone out; only then
    // does Close send the close notice.
    int flushed = NetSocket_Flush(&p.connector, 60000, 1);
    NetSocket_Close(&p.connector);
    receiver.join();
    EXPECT_EQ(1, flushed);
    EXPECT_EQ(0, lastResult); // the close notice ended the session
    EXPECT_TRUE(got == sent);
}
