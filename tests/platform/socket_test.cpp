/*
 * Checks the socket wrapper: the mapping from errno to the error codes that callers compare
 * against, startup and its test switch, argument checks made before any system call, and real
 * loopback traffic inside a private network. The datagram test covers reading from an empty
 * non-blocking socket and a datagram too large for the buffer. The stream test covers a
 * non-blocking connect, both when it succeeds and when it is refused.
 */
#include "platform/pf_socket.h"
#include "support/private_net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>

// Builds an IPv4 address; port 0 asks bind to pick a free port.
static struct sockaddr_in Loopback(const char* ip, uint16_t port)
{
    struct sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(ip);
    return a;
}

TEST(SocketError, ErrnoMapsToTheCodesCallersTestFor)
{
    struct Case {
        int err;
        int code;
    } cases[] = {
        {0, 0},
        {EINPROGRESS, 10035}, // a non-blocking connect under way
        {EAGAIN, 10035},
        {EWOULDBLOCK, 10035},
        {EALREADY, 10035},    // a second connect while the first is under way
        {EMSGSIZE, 10040},
        {ECONNRESET, 10054},
        {ECONNREFUSED, ECONNREFUSED}, // everything else keeps its errno value
        {EBADF, EBADF},
    };
    // Only the listed errno values are mapped; any other one is answered unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, Pf_SocketMapErrno(c.err)) << "errno " << c.err;
    EXPECT_STREQ("operation would block or is in progress", Pf_SocketErrorText(10035));
    // Codes that are not mapped have no text of their own.
    EXPECT_STREQ("unknown error", Pf_SocketErrorText(ECONNREFUSED));
}

TEST(SocketStartup, SwitchMakesStartupFailAndStartupIgnoresSigpipe)
{
    // The switch makes the next startup fail without calling the system.
    Pf_SocketSetStartupFails(1);
    EXPECT_EQ(-1, Pf_SocketStartup());
    Pf_SocketSetStartupFails(0);
    EXPECT_EQ(0, Pf_SocketStartup());
    struct sigaction now;
    ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &now));
    // A successful startup ignores SIGPIPE, so a write to a closed stream answers an error instead
    // of ending the process.
    EXPECT_EQ(SIG_IGN, now.sa_handler);
    Pf_SocketCleanup();
}

TEST(SocketCalls, RefuseBadArgumentsWithoutTouchingTheSystem)
{
    char buf[4];
    // 12345 is not a socket type.
    EXPECT_EQ(PF_INVALID_SOCKET, Pf_SocketOpen(12345));
    EXPECT_EQ(-1, Pf_SocketClose(PF_INVALID_SOCKET));
    EXPECT_EQ(-1, Pf_SocketWait(PF_INVALID_SOCKET, PF_WAIT_READ, 0));
    // Descriptor 3 is never used: the null address and the null buffer are refused first.
    EXPECT_EQ(-1, Pf_SocketSendTo(3, buf, 4, nullptr));
    EXPECT_EQ(-1, Pf_SocketRecvFrom(3, nullptr, 4, nullptr));
    EXPECT_EQ(0xFFFFFFFFu, Pf_InetAddr(nullptr));
    // An octet above 255 makes the text invalid, which is answered with all bits set, the same as
    // for null.
    EXPECT_EQ(0xFFFFFFFFu, Pf_InetAddr("1.2.3.256"));
    char text[16];
    // Pf_InetNtoa takes the address in network byte order.
    Pf_InetNtoa(htonl(0x7F000001), text);
    EXPECT_STREQ("127.0.0.1", text);
}

TEST(SocketDatagram, TruncatedDatagramAnswersMinusOneWithMessageSize)
{
    PRIVATE_NET_OR_SKIP();
    PfSocket rx = Pf_SocketOpen(SOCK_DGRAM);
    PfSocket tx = Pf_SocketOpen(SOCK_DGRAM);
    ASSERT_NE(PF_INVALID_SOCKET, rx);
    ASSERT_NE(PF_INVALID_SOCKET, tx);
    struct sockaddr_in at = Loopback("127.0.0.1", 0);
    ASSERT_EQ(0, Pf_SocketBind(rx, &at));
    // The port is learned only after the bind, because port 0 was asked for.
    ASSERT_EQ(0, Pf_SocketGetName(rx, &at));
    ASSERT_NE(0, at.sin_port);
    ASSERT_EQ(0, Pf_SocketSetNonBlocking(rx, 1));

    char buf[8];
    EXPECT_EQ(0, Pf_SocketWait(rx, PF_WAIT_READ, 0));
    // With nothing queued, a non-blocking read fails with the would-block code instead of waiting.
    EXPECT_EQ(-1, Pf_SocketRecvFrom(rx, buf, sizeof(buf), nullptr));
    EXPECT_EQ(PF_SOCKERR_WOULDBLOCK, Pf_SocketLastError());

    ASSERT_EQ(9, Pf_SocketSendTo(tx, "123456789", 9, &at));
    ASSERT_EQ(8, Pf_SocketSendTo(tx, "abcdefgh", 8, &at));
    EXPECT_EQ(PF_WAIT_READ, Pf_SocketWait(rx, PF_WAIT_READ | PF_WAIT_EXCEPT, 1000000));
    struct sockaddr_in from;
    // The 9-byte datagram does not fit the 8-byte buffer: the call answers -1 with the
    // message-size code, yet the sender's address is still filled in.
    EXPECT_EQ(-1, Pf_SocketRecvFrom(rx, buf, sizeof(buf), &from));
    EXPECT_EQ(PF_SOCKERR_MSGSIZE, Pf_SocketLastError());
    EXPECT_EQ(htonl(0x7F000001), from.sin_addr.s_addr);
    // The datagram that fits exactly comes whole, and the cut one is gone.
    EXPECT_EQ(8, Pf_SocketRecvFrom(rx, buf, sizeof(buf), &from));
    EXPECT_EQ(0, memcmp(buf, "abcdefgh", 8));
    EXPECT_EQ(0, Pf_SocketClose(rx));
    EXPECT_EQ(0, Pf_SocketClose(tx));
}

TEST(SocketStream, NonBlockingConnectIsDoneOnlyWhenItSucceeded)
{
    PRIVATE_NET_OR_SKIP();
    PfSocket listener = Pf_SocketOpen(SOCK_STREAM);
    ASSERT_NE(PF_INVALID_SOCKET, listener);
    ASSERT_EQ(0, Pf_SocketSetReuseAddr(listener, 1));
    struct sockaddr_in at = Loopback("127.0.0.1", 0);
    ASSERT_EQ(0, Pf_SocketBind(listener, &at));
    ASSERT_EQ(0, Pf_SocketGetName(listener, &at));
    ASSERT_EQ(0, Pf_SocketListen(listener, 4));

    PfSocket c = Pf_SocketOpen(SOCK_STREAM);
    ASSERT_EQ(0, Pf_SocketSetNonBlocking(c, 1));
    // On loopback a non-blocking connect may finish at once, so both outcomes are accepted.
    if (Pf_SocketConnect(c, &at) != 0) {
        EXPECT_EQ(PF_SOCKERR_WOULDBLOCK, Pf_SocketLastError());
    }
    // 1 means the connect has succeeded.
    EXPECT_EQ(1, Pf_SocketConnectDone(c, 1000000));
    struct sockaddr_in peer;
    PfSocket a = Pf_SocketAccept(listener, &peer);
    ASSERT_NE(PF_INVALID_SOCKET, a);
    EXPECT_EQ(htonl(0x7F000001), peer.sin_addr.s_addr);

    EXPECT_EQ(5, Pf_SocketSend(c, "hello", 5));
    char buf[8] = {0};
    ASSERT_EQ(PF_WAIT_READ, Pf_SocketWait(a, PF_WAIT_READ, 1000000));
    // The last argument 1 makes the read a peek.
    EXPECT_EQ(2, Pf_SocketRecv(a, buf, 2, 1)); // a peek leaves the bytes
    EXPECT_EQ(5, Pf_SocketRecv(a, buf, sizeof(buf), 0));
    EXPECT_EQ(0, memcmp(buf, "hello", 5));
    Pf_SocketClose(c);
    EXPECT_EQ(0, Pf_SocketRecv(a, buf, sizeof(buf), 0)); // the peer closed
    Pf_SocketClose(a);

    // A refused connect is writable too, yet not done.
    PfSocket r = Pf_SocketOpen(SOCK_STREAM);
    ASSERT_EQ(0, Pf_SocketSetNonBlocking(r, 1));
    Pf_SocketClose(listener);
    // With the listener closed, nothing is listening on that port any more.
    Pf_SocketConnect(r, &at);
    // ConnectDone answers -1 and leaves the refusal's errno as the last error, since that value is
    // not mapped.
    EXPECT_EQ(-1, Pf_SocketConnectDone(r, 1000000));
    EXPECT_EQ(ECONNREFUSED, Pf_SocketLastError());
    Pf_SocketClose(r);
}
