/*
 * Wraps one TCP, UDP or reliable-UDP socket in a NetSocket record that holds a platform handle, an
 * address and port, a receive buffer and two chunk queues. Opening chooses the platform socket
 * type; for the reliable kind it also creates a session and makes the socket non-blocking. Setup
 * then allocates the buffer and builds both queues from the stored limits, and a failure at any
 * step closes the record. Callers fill the send queue and drain the receive queue, while the pumps
 * (Process, ProcessUdp, WaitFor, Flush) move bytes between those queues and the kernel, handing
 * reliable sockets to the session code. Close frees everything but keeps the queue limits, so a
 * record can be reopened with the same settings.
 */
#include "net/net_socket.h"

#include "core/sys_util.h"
#include "net/dns_resolver.h"
#include "net/port_pool.h"
#include "net/rudp_session.h"
#include "platform/pf_time.h"

#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

// Default limits, copied into both the receive and send limits at init; the four values go in this
// order to ChunkQueue_Create.
static const int32_t kDefaultLimits[4] = {100, 500, 100, 307200};

// --- set-up and addresses ---

void NetSocket_Init(NetSocket* sock)
{
    if (sock == nullptr)
        return;
    // Zeroing first empties every counter, flag and text; the lines below set only the fields
    // whose empty value is not zero.
    memset(sock, 0, sizeof(*sock));
    sock->type = NET_SOCK_TCP;
    // NetSocket_IsOpen tests only this handle, so a freshly initialised record counts as closed.
    sock->handle = PF_INVALID_SOCKET;
    // Port -1 means no port yet; NetSocket_LearnLocalPort replaces any value below 1 after a bind.
    sock->port = -1;
    sock->sockAddr.sin_family = AF_INET;
    sock->sockAddr.sin_addr.s_addr = htonl(INADDR_ANY);
    memcpy(sock->recvLimits, kDefaultLimits, sizeof(kDefaultLimits));
    memcpy(sock->sendLimits, kDefaultLimits, sizeof(kDefaultLimits));
    // The queues are only reset here; NetSocket_Setup creates them once the socket is open.
    ChunkQueue_Reset(&sock->recvQueue);
    ChunkQueue_Reset(&sock->sendQueue);
}

void NetSocket_InitAddr(NetSocket* sock, const char* address, int32_t port)
{
    NetSocket_Init(sock);
    NetSocket_SetAddrPort(sock, address, port);
}

int32_t NetSocket_InitHost(NetSocket* sock, const char* host, int32_t port)
{
    NetSocket_Init(sock);
    return NetSocket_SetHostPort(sock, host, port);
}

void NetSocket_SetPort(NetSocket* sock, int32_t port)
{
    if (sock == nullptr)
        return;
    // Out-of-range ports are clamped: 0 and negatives become 0 (any port), and 70000 becomes
    // 65535.
    if (port < 1 || port > 65535)
        port = port < 1 ? 0 : 65535;
    sock->port = port;
    sock->sockAddr.sin_port = htons((uint16_t)port);
}

void NetSocket_SetAddress(NetSocket* sock, const char* text)
{
    if (sock == nullptr)
        return;
    // An empty or unparsable text falls back to the any-address with an empty address text, so a
    // bad address later binds to every interface instead of failing.
    uint32_t addr = text == nullptr || text[0] == '\0' ? INADDR_NONE : Net_InetAddr(text);
    if (addr == INADDR_NONE) {
        sock->address[0] = '\0';
        sock->sockAddr.sin_addr.s_addr = htonl(INADDR_ANY);
        return;
    }
    Net_CopyIpText(sock->address, text);
    sock->sockAddr.sin_addr.s_addr = addr;
}

void NetSocket_SetAddrPort(NetSocket* sock, const char* text, int32_t port)
{
    NetSocket_SetAddress(sock, text);
    NetSocket_SetPort(sock, port);
}

int32_t NetSocket_SetHost(NetSocket* sock, const char* host)
{
    if (sock == nullptr)
        return 0;
    if (host == nullptr) {
        NetSocket_SetAddress(sock, nullptr);
        return 0;
    }
    // The host text is kept even when the lookup below fails.
    snprintf(sock->host, sizeof(sock->host), "%s", host);
    // A dotted address is taken as it stands; only a name is looked up.
    if (Net_InetAddr(host) != INADDR_NONE) {
        NetSocket_SetAddress(sock, host);
        return 1;
    }
    char text[NET_IP_TEXT_SIZE];
    if (!Net_ResolveHost(host, text)) {
        // No address at all rather than the resolver's stand-in answer: a failure never looks like one.
        NetSocket_SetAddress(sock, nullptr);
        return 0;
    }
    NetSocket_SetAddress(sock, text);
    // The address is checked again because NetSocket_SetAddress clears it when the resolved text
    // does not parse.
    return sock->address[0] != '\0' ? 1 : 0;
}

int32_t NetSocket_SetHostPort(NetSocket* sock, const char* host, int32_t port)
{
    // The port is set first, so it is kept even when the host lookup fails and 0 is returned.
    NetSocket_SetPort(sock, port);
    return NetSocket_SetHost(sock, host);
}

int32_t Net_ResolveHost(const char* host, char* text)
{
    if (host == nullptr || text == nullptr)
        return 0;
    // Blocks for up to NET_RESOLVE_TIMEOUT_MS. Only a result of 1 counts, because on failure the
    // resolver still writes a loopback text.
    return Dns_ResolveBlocking(host, text, NET_RESOLVE_TIMEOUT_MS) == 1 ? 1 : 0;
}

void NetSocket_SetQueueLimits(NetSocket* sock, int32_t rc, int32_t rm, int32_t rg, int32_t rb, int32_t sc,
                              int32_t sm, int32_t sg, int32_t sb)
{
    if (sock == nullptr)
        return;
    // The eight limits are only stored. They take effect the next time NetSocket_Setup builds the
    // queues, so queues that already exist keep their old limits.
    const int32_t recv[4] = {rc, rm, rg, rb};
    const int32_t send[4] = {sc, sm, sg, sb};
    memcpy(sock->recvLimits, recv, sizeof(recv));
    memcpy(sock->sendLimits, send, sizeof(send));
}

void NetSocket_SetUserData(NetSocket* sock, uintptr_t data)
{
    if (sock != nullptr)
        sock->userData = data;
}

uintptr_t NetSocket_GetUserData(const NetSocket* sock)
{
    return sock == nullptr ? 0 : sock->userData;
}

NetSocket* NetSocket_SetRawCallback(NetSocket* sock, NetSocketRawCallback callback, uintptr_t data)
{
    if (sock != nullptr) {
        sock->rawCallback = callback;
        sock->rawCallbackData = data;
    }
    return sock;
}

void NetSocket_SetPeerAddr(NetSocket* sock, const char* text, int32_t port)
{
    if (sock == nullptr || sock->session == nullptr)
        return;
    // Only a reliable socket has a session peer address; for any other socket the call does
    // nothing.
    Net_MakeSockAddr(&sock->session->peerAddr, text, (uint16_t)port);
}

int32_t Net_CloseSocketHandle(PfSocket handle)
{
    return Pf_SocketClose(handle) == 0 ? 1 : 0;
}

// --- opening, binding, listening, accepting ---

int32_t NetSocket_Open(NetSocket* sock, int32_t type, int32_t recvBufferSize)
{
    // Refuses a record that is already open or still holds a session, so a socket is never opened
    // twice without NetSocket_Close in between.
    if (sock == nullptr || NetSocket_IsOpen(sock) || sock->session != nullptr)
        return 0;
    if (type != NET_SOCK_TCP && type != NET_SOCK_UDP && type != NET_SOCK_RUDP)
        return 0;
    if (type == NET_SOCK_RUDP) {
        // The reliable kind needs a receive buffer of at least NET_RUDP_MIN_RECV_BUFFER bytes; a
        // smaller size is refused before anything is allocated.
        if (recvBufferSize < NET_RUDP_MIN_RECV_BUFFER)
            return 0;
        sock->session = RudpSession_New();
        if (sock->session == nullptr)
            return 0;
    }
    sock->id = Net_NextSocketId();
    // A reliable socket is stored as UDP; NetSocket_GetType reports RUDP by looking at the session
    // instead.
    sock->type = type == NET_SOCK_TCP ? NET_SOCK_TCP : NET_SOCK_UDP;
    sock->handle = Pf_SocketOpen(type == NET_SOCK_TCP ? SOCK_STREAM : SOCK_DGRAM);
    if (sock->handle == PF_INVALID_SOCKET) {
        NetSocket_Close(sock); // frees the session made above
        return 0;
    }
    // A reliable socket's peer may send a whole window at once: let the kernel hold it rather than drop
    // it and wait out a retransmission time-out. The system may grant less; that only costs speed.
    // Its pump never waits: a receive or send that would block tells it the socket is not ready.
    if (sock->session != nullptr) {
        Pf_SocketSetRecvBuffer(sock->handle, NET_RUDP_KERNEL_RECV_BUFFER);
        if (Pf_SocketSetNonBlocking(sock->handle, 1) != 0) {
            NetSocket_Close(sock);
            return 0;
        }
        sock->nonBlocking = 1;
    }
    return NetSocket_Setup(sock, recvBufferSize);
}

int32_t NetSocket_Setup(NetSocket* sock, int32_t recvBufferSize)
{
    if (sock == nullptr)
        return 0;
    // Setup needs an open handle and a buffer size of at least 1. The buffer and both queues must
    // all be created, otherwise the socket is closed, which also frees whatever was allocated
    // here.
    bool ok = NetSocket_IsOpen(sock) && recvBufferSize >= 1;
    if (ok) {
        sock->recvBuffer = (uint8_t*)malloc((size_t)recvBufferSize);
        ok = sock->recvBuffer != nullptr;
    }
    if (ok) {
        sock->recvBufferSize = recvBufferSize;
        const int32_t* r = sock->recvLimits;
        const int32_t* s = sock->sendLimits;
        // The receive queue is created before the send queue; if the send queue fails, Close
        // destroys the receive queue as well.
        ok = ChunkQueue_Create(&sock->recvQueue, r[0], r[1], r[2], r[3]) &&
             ChunkQueue_Create(&sock->sendQueue, s[0], s[1], s[2], s[3]);
    }
    if (!ok) {
        NetSocket_Close(sock);
        return 0;
    }
    // Address reuse is best effort: a failure only leaves addressReuse at 0 and does not fail
    // setup.
    sock->addressReuse = Pf_SocketSetReuseAddr(sock->handle, 1) == 0 ? 1 : 0;
    return 1;
}

// Opens a socket of the type and binds it: to a dotted address (or the any-address) or, with byHost, to
// a host; a pool port is remembered when asked. Any failure closes the socket again.
static int32_t OpenAndBind(NetSocket* sock, int32_t type, int32_t recvBufferSize, const char* where, int32_t port,
                           bool byHost, bool poolPort)
{
    if (!NetSocket_Open(sock, type, recvBufferSize))
        return 0;
    // The pool port is recorded before binding, and a port of 0 or below records 0. If the bind
    // fails, Close re-initialises the record, which clears it again.
    if (poolPort)
        sock->poolPort = port > 0 ? (uint32_t)port : 0;
    int32_t bound = byHost ? NetSocket_BindHost(sock, where, port) : NetSocket_BindAddr(sock, where, port);
    if (!bound) {
        NetSocket_Close(sock);
        return 0;
    }
    return 1;
}

static int32_t CreateAny(NetSocket* sock, int32_t type, int32_t recvBufferSize)
{
    // Binds to the any-address on port 0, so the system picks the local port, which NetSocket_Bind
    // then reads back.
    return OpenAndBind(sock, type, recvBufferSize, nullptr, 0, false, false);
}

int32_t NetSocket_CreateTcp(NetSocket* sock, int32_t recvBufferSize)
{
    return CreateAny(sock, NET_SOCK_TCP, recvBufferSize);
}

int32_t NetSocket_CreateUdp(NetSocket* sock, int32_t recvBufferSize)
{
    return CreateAny(sock, NET_SOCK_UDP, recvBufferSize);
}

int32_t NetSocket_CreateRudp(NetSocket* sock, int32_t recvBufferSize)
{
    return CreateAny(sock, NET_SOCK_RUDP, recvBufferSize);
}

int32_t NetSocket_CreateBound(NetSocket* sock, int32_t type, int32_t recvBufferSize, const char* address,
                              int32_t port)
{
    // Only the address variants record the port as a pool port; the host variants do not.
    return OpenAndBind(sock, type, recvBufferSize, address, port, false, true);
}

int32_t NetSocket_CreateBoundTcp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port)
{
    return NetSocket_CreateBound(sock, NET_SOCK_TCP, recvBufferSize, address, port);
}

int32_t NetSocket_CreateBoundUdp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port)
{
    return NetSocket_CreateBound(sock, NET_SOCK_UDP, recvBufferSize, address, port);
}

int32_t NetSocket_CreateBoundRudp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port)
{
    return NetSocket_CreateBound(sock, NET_SOCK_RUDP, recvBufferSize, address, port);
}

int32_t NetSocket_CreateBoundHost(NetSocket* sock, int32_t type, int32_t recvBufferSize, const char* host,
                                  int32_t port)
{
    return OpenAndBind(sock, type, recvBufferSize, host, port, true, false);
}

int32_t NetSocket_CreateBoundHostTcp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port)
{
    return NetSocket_CreateBoundHost(sock, NET_SOCK_TCP, recvBufferSize, host, port);
}

int32_t NetSocket_CreateBoundHostUdp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port)
{
    return NetSocket_CreateBoundHost(sock, NET_SOCK_UDP, recvBufferSize, host, port);
}

int32_t NetSocket_CreateBoundHostRudp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port)
{
    return NetSocket_CreateBoundHost(sock, NET_SOCK_RUDP, recvBufferSize, host, port);
}

int32_t NetSocket_Bind(NetSocket* sock)
{
    if (!NetSocket_IsOpen(sock) || Pf_SocketBind(sock->handle, &sock->sockAddr) != 0)
        return 0;
    // After a successful bind the system-chosen port replaces a port of 0 or -1.
    NetSocket_LearnLocalPort(sock);
    return 1;
}

int32_t NetSocket_BindAddr(NetSocket* sock, const char* address, int32_t port)
{
    if (sock == nullptr)
        return 0;
    // A bad address text binds to the any-address (see NetSocket_SetAddress) rather than failing.
    NetSocket_SetAddrPort(sock, address, port);
    return NetSocket_Bind(sock);
}

int32_t NetSocket_BindHost(NetSocket* sock, const char* host, int32_t port)
{
    if (sock == nullptr)
        return 0;
    NetSocket_SetPort(sock, port);
    // Unlike a bad address, a host that cannot be resolved fails the bind.
    if (!NetSocket_SetHost(sock, host))
        return 0;
    return NetSocket_Bind(sock);
}

void NetSocket_LearnLocalPort(NetSocket* sock)
{
    // Only a port below 1 is replaced, so an explicit port stays; a failed query (-1) leaves the
    // port unchanged.
    if (sock == nullptr || sock->port >= 1)
        return;
    int32_t local = NetSocket_LocalPort(sock);
    if (local > 0)
        NetSocket_SetPort(sock, local);
}

int32_t NetSocket_LocalPort(NetSocket* sock)
{
    struct sockaddr_in local;
    if (!NetSocket_IsOpen(sock) || Pf_SocketGetName(sock->handle, &local) != 0)
        return -1;
    return ntohs(local.sin_port);
}

uint32_t NetSocket_SetNonBlocking(NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    if (NetSocket_IsOpen(sock) && Pf_SocketSetNonBlocking(sock->handle, 1) == 0)
        sock->nonBlocking = 1;
    // Returns the flag, which keeps its earlier value when the socket is closed or the platform
    // call fails.
    return sock->nonBlocking;
}

int32_t NetSocket_Listen(NetSocket* sock, int32_t backlog)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    // A reliable socket listens only within its session: the state moves from idle to listening,
    // and the backlog becomes its talker limit. No platform listen call is made.
    if (sock->session != nullptr) {
        if (sock->session->state != RUDP_STATE_IDLE)
            return 0;
        sock->session->maxTalkers = backlog;
        sock->session->state = RUDP_STATE_LISTENING;
    } else if (sock->type != NET_SOCK_TCP || Pf_SocketListen(sock->handle, backlog) != 0) {
        return 0;
    }
    sock->listening = 1;
    return 1;
}

int32_t NetSocket_AcceptRaw(NetSocket* sock, PfSocket* handle, struct sockaddr_in* addr)
{
    if (!NetSocket_IsOpen(sock) || handle == nullptr)
        return 0;
    *handle = Pf_SocketAccept(sock->handle, addr);
    return *handle != PF_INVALID_SOCKET ? 1 : 0;
}

int32_t NetSocket_Adopt(NetSocket* sock, PfSocket handle, const struct sockaddr_in* addr, int32_t recvBufferSize)
{
    // Adopt takes an accepted handle into a closed record.
    if (sock == nullptr || handle == PF_INVALID_SOCKET || addr == nullptr || NetSocket_IsOpen(sock))
        return 0;
    // From here the record owns the handle. If setup fails, NetSocket_Setup closes the handle
    // through NetSocket_Close.
    sock->handle = handle;
    sock->type = NET_SOCK_TCP;
    sock->id = Net_NextSocketId();
    sock->sockAddr = *addr;
    if (!NetSocket_Setup(sock, recvBufferSize))
        return 0;
    sock->connected = 1;
    uint16_t port = 0;
    // The address and port fields first hold the peer; NetSocket_Accept later replaces the port
    // with the local one.
    Net_SplitSockAddr(addr, sock->address, &port);
    sock->port = port;
    return 1;
}

// Accepts a TCP connection into sock (initialised here, with the limits when given).
static int32_t AcceptTcp(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize, const int32_t* limits)
{
    NetSocket_Init(sock);
    // The limits are applied before NetSocket_Adopt, because its setup builds the queues from
    // them; NetSocket_Init above has just reset them to the defaults.
    if (limits != nullptr)
        NetSocket_SetQueueLimits(sock, limits[0], limits[1], limits[2], limits[3], limits[4], limits[5],
                                 limits[6], limits[7]);
    struct sockaddr_in peer;
    PfSocket handle;
    if (!NetSocket_AcceptRaw(listener, &handle, &peer))
        return 0;
    if (!NetSocket_Adopt(sock, handle, &peer, recvBufferSize))
        return 0;
    // The peer fields keep the remote side, so the address and port fields can be reused
    // afterwards.
    Net_CopyIpText(sock->peerAddress, sock->address);
    sock->peerPort = sock->port;
    return 1;
}

int32_t NetSocket_Accept(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize)
{
    if (!NetSocket_IsOpen(listener) || sock == nullptr || NetSocket_IsOpen(sock))
        return 0;
    // A reliable listener hands out one of its session's talkers instead of accepting at platform
    // level.
    if (listener->session != nullptr)
        return RudpSession_AcceptTalker(listener, sock, recvBufferSize);
    if (!AcceptTcp(listener, sock, recvBufferSize, nullptr))
        return 0;
    // The peer goes to the peer fields; the port field holds the new socket's own port.
    sock->port = NetSocket_LocalPort(sock);
    return 1;
}

int32_t NetSocket_AcceptWithLimits(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize, int32_t rc,
                                   int32_t rm, int32_t rg, int32_t rb, int32_t sc, int32_t sm, int32_t sg,
                                   int32_t sb)
{
    // A reliable listener is refused here; its talkers can only be taken through NetSocket_Accept.
    if (!NetSocket_IsOpen(listener) || listener->session != nullptr || sock == nullptr || NetSocket_IsOpen(sock))
        return 0;
    // The order is four receive limits, then four send limits, matching NetSocket_SetQueueLimits.
    const int32_t limits[NET_QUEUE_LIMIT_COUNT] = {rc, rm, rg, rb, sc, sm, sg, sb};
    return AcceptTcp(listener, sock, recvBufferSize, limits);
}

int32_t NetSocket_ReserveRecvBuffer(NetSocket* sock, int32_t size)
{
    if (sock == nullptr)
        return 0;
    // The buffer never shrinks: a size that is not larger succeeds with no change. If realloc
    // fails, the old buffer stays in place and remains valid.
    if (size <= sock->recvBufferSize)
        return 1;
    uint8_t* grown = (uint8_t*)realloc(sock->recvBuffer, (size_t)size);
    if (grown == nullptr)
        return 0;
    sock->recvBuffer = grown;
    sock->recvBufferSize = size;
    return 1;
}

// --- connecting, probing, direct sends and receives ---

int32_t NetSocket_Connect(NetSocket* sock, const struct sockaddr_in* addr)
{
    if (!NetSocket_IsOpen(sock) || addr == nullptr)
        return 0;
    if (sock->session != nullptr)
        return RudpSession_Connect(sock, addr);
    if (sock->type != NET_SOCK_TCP)
        return 0;
    if (Pf_SocketConnect(sock->handle, addr) == 0) {
        sock->connected = 1;
        return 1;
    }
    // On a non-blocking socket a connect still in progress counts as success;
    // NetSocket_IsConnected sets connected once it completes.
    return sock->nonBlocking && Pf_SocketLastError() == PF_SOCKERR_WOULDBLOCK ? 1 : 0;
}

int32_t NetSocket_ConnectAddr(NetSocket* sock, const char* address, int32_t port)
{
    struct sockaddr_in addr;
    if (address == nullptr || address[0] == '\0' || port < 1 || port > 65535 ||
        !Net_MakeSockAddr(&addr, address, (uint16_t)port))
        return 0;
    return NetSocket_Connect(sock, &addr);
}

int32_t NetSocket_ConnectTo(NetSocket* sock, const NetSocket* holder)
{
    return holder == nullptr ? 0 : NetSocket_Connect(sock, &holder->sockAddr);
}

static int32_t Ready(NetSocket* sock, int event)
{
    // A zero wait only samples the current state; the result must include the event that was asked
    // for.
    int ready = Pf_SocketWait(sock->handle, event, 0);
    return ready > 0 && (ready & event) != 0 ? 1 : 0;
}

int32_t NetSocket_CanRead(NetSocket* sock)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    // An unconnected TCP socket that is neither listening nor non-blocking is not polled and
    // reports 0 at once.
    if (!sock->connected && !sock->listening && sock->type != NET_SOCK_UDP && !sock->nonBlocking)
        return 0;
    return Ready(sock, PF_WAIT_READ);
}

int32_t NetSocket_CanWrite(NetSocket* sock)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    if (!sock->connected && sock->type != NET_SOCK_UDP && !sock->nonBlocking)
        return 0;
    return Ready(sock, PF_WAIT_WRITE);
}

int32_t NetSocket_HasException(NetSocket* sock)
{
    if (!NetSocket_IsOpen(sock) || (!sock->connected && sock->type != NET_SOCK_UDP))
        return 0;
    return Ready(sock, PF_WAIT_EXCEPT);
}

int32_t NetSocket_WaitReadable(NetSocket* sock, int32_t seconds, int32_t milliseconds)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    // Seconds and milliseconds add up, so 1 s and 500 ms give 1,500,000 µs. A negative total polls
    // without waiting.
    long us = (long)seconds * 1000000L + (long)milliseconds * 1000L;
    int ready = Pf_SocketWait(sock->handle, PF_WAIT_READ, us < 0 ? 0 : us);
    return ready > 0 && (ready & PF_WAIT_READ) != 0 ? 1 : 0;
}

static int32_t RecvCore(NetSocket* sock, void* buffer, int32_t length, int peek)
{
    if (!NetSocket_IsOpen(sock) || buffer == nullptr || length < 1)
        return -1;
    int n = Pf_SocketRecv(sock->handle, buffer, length, peek);
    // Peeked bytes stay in the kernel, so they are counted only when they are actually read.
    if (n > 0 && !peek)
        sock->bytesReceived += (uint32_t)n;
    // Any result of 0 or less, meaning the peer closed or an error occurred, clears connected; a
    // peek does the same.
    if (n <= 0)
        sock->connected = 0;
    return n;
}

int32_t NetSocket_Recv(NetSocket* sock, void* buffer, int32_t length)
{
    return RecvCore(sock, buffer, length, 0);
}

int32_t NetSocket_RecvPeek(NetSocket* sock, void* buffer, int32_t length)
{
    return RecvCore(sock, buffer, length, 1);
}

int32_t NetSocket_RecvFrom(NetSocket* sock, struct sockaddr_in* from, void* buffer, int32_t length)
{
    if (!NetSocket_IsOpen(sock) || buffer == nullptr || length < 1)
        return -1;
    int n = Pf_SocketRecvFrom(sock->handle, buffer, length, from);
    if (n > 0)
        sock->bytesReceived += (uint32_t)n;
    return n;
}

int32_t NetSocket_RecvFromPeer(NetSocket* sock, NetSocket* holder, void* buffer, int32_t length)
{
    struct sockaddr_in from;
    // Zeroed so that a failed receive leaves no stale data in from; the holder is updated only
    // when n is 0 or more.
    memset(&from, 0, sizeof(from));
    int32_t n = NetSocket_RecvFrom(sock, &from, buffer, length);
    // A result of 0 still updates the holder, because an empty datagram still has a sender.
    if (n >= 0 && holder != nullptr) {
        holder->sockAddr = from;
        uint16_t port = 0;
        Net_SplitSockAddr(&from, holder->address, &port);
        holder->port = port;
    }
    return n;
}

int32_t NetSocket_Send(NetSocket* sock, const void* data, int32_t length)
{
    if (!NetSocket_IsOpen(sock) || data == nullptr || length < 1)
        return -1;
    int n = Pf_SocketSend(sock->handle, data, length);
    if (n > 0)
        sock->bytesSent += (uint32_t)n;
    return n;
}

int32_t NetSocket_SendToAddr(NetSocket* sock, const struct sockaddr_in* to, const void* data, int32_t length)
{
    if (!NetSocket_IsOpen(sock) || to == nullptr || data == nullptr || length < 1)
        return -1;
    int n = Pf_SocketSendTo(sock->handle, data, length, to);
    if (n > 0)
        sock->bytesSent += (uint32_t)n;
    return n;
}

int32_t NetSocket_SendToPeer(NetSocket* sock, const NetSocket* holder, const void* data, int32_t length)
{
    return holder == nullptr ? -1 : NetSocket_SendToAddr(sock, &holder->sockAddr, data, length);
}

int32_t NetSocket_SendToHost(NetSocket* sock, const char* address, int32_t port, const void* data,
                             int32_t length)
{
    struct sockaddr_in to;
    if (port < 1 || port > 65535 || !Net_MakeSockAddr(&to, address, (uint16_t)port))
        return -1;
    return NetSocket_SendToAddr(sock, &to, data, length);
}

uint32_t NetSocket_IsConnected(NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    // Only an open TCP socket without a session is probed; UDP, reliable and closed sockets report
    // the stored flag as it is.
    if (sock->type != NET_SOCK_TCP || sock->session != nullptr || !NetSocket_IsOpen(sock))
        return sock->connected;
    if (sock->connected) {
        uint8_t byte;
        // A readable socket whose one-byte peek returns 0 or less has been closed by the peer. The
        // peek leaves the byte in the kernel.
        if (NetSocket_CanRead(sock) && NetSocket_RecvPeek(sock, &byte, 1) <= 0)
            sock->connected = 0;
    } else if (sock->nonBlocking && !sock->listening) {
        // A non-blocking connect has finished once the socket is writable without an error.
        sock->connected = Pf_SocketConnectDone(sock->handle, 0) == 1 ? 1 : 0;
    }
    return sock->connected;
}

uint32_t NetSocket_GetConnected(NetSocket* sock)
{
    return sock == nullptr ? 0 : sock->connected;
}

// --- queues ---

int32_t NetSocket_Write(NetSocket* sock, const void* data, int32_t length)
{
    return sock == nullptr ? 0 : ChunkQueue_PushCopy(&sock->sendQueue, data, length);
}

int32_t NetSocket_WriteDrop(NetSocket* sock, const void* data, int32_t length)
{
    return sock == nullptr ? 0 : ChunkQueue_PushCopyDrop(&sock->sendQueue, data, length);
}

int32_t NetSocket_WriteTake(NetSocket* sock, void* data, int32_t length)
{
    return sock == nullptr ? 0 : ChunkQueue_PushTake(&sock->sendQueue, data, length);
}

int32_t NetSocket_WriteTakeDrop(NetSocket* sock, void* data, int32_t length)
{
    return sock == nullptr ? 0 : ChunkQueue_PushTakeDrop(&sock->sendQueue, data, length);
}

int32_t NetSocket_Read(NetSocket* sock, void* dest, int32_t n)
{
    return sock == nullptr ? 0 : ChunkQueue_Read(&sock->recvQueue, dest, n);
}

uint8_t* NetSocket_ReadAlloc(NetSocket* sock, int32_t n, int32_t* length)
{
    return sock == nullptr ? nullptr : ChunkQueue_ReadAlloc(&sock->recvQueue, n, length);
}

int32_t NetSocket_Skip(NetSocket* sock, int32_t n)
{
    return sock == nullptr ? 0 : ChunkQueue_Skip(&sock->recvQueue, n);
}

int32_t NetSocket_DropChunk(NetSocket* sock)
{
    return sock == nullptr ? 0 : ChunkQueue_DropFirst(&sock->recvQueue);
}

int32_t NetSocket_ReadChunk(NetSocket* sock, void* dest, int32_t size)
{
    return sock == nullptr ? 0 : ChunkQueue_PopInto(&sock->recvQueue, dest, size);
}

uint8_t* NetSocket_PopChunk(NetSocket* sock, int32_t* length)
{
    return sock == nullptr ? nullptr : ChunkQueue_PopChunk(&sock->recvQueue, length);
}

int32_t NetSocket_Peek(NetSocket* sock, void* dest, int32_t n)
{
    return sock == nullptr ? 0 : ChunkQueue_Peek(&sock->recvQueue, dest, n);
}

uint8_t* NetSocket_PeekAlloc(NetSocket* sock, int32_t n, int32_t* length)
{
    return sock == nullptr ? nullptr : ChunkQueue_PeekAlloc(&sock->recvQueue, n, length);
}

int32_t NetSocket_PeekExact(NetSocket* sock, void* dest, int32_t n)
{
    return sock == nullptr ? 0 : ChunkQueue_PeekExact(&sock->recvQueue, dest, n);
}

uint8_t* NetSocket_PeekExactAlloc(NetSocket* sock, int32_t n)
{
    return sock == nullptr ? nullptr : ChunkQueue_PeekExactAlloc(&sock->recvQueue, n);
}

int32_t NetSocket_RecvQueued(NetSocket* sock)
{
    return sock == nullptr ? 0 : ChunkQueue_TotalBytes(&sock->recvQueue);
}

int32_t NetSocket_SendQueued(NetSocket* sock)
{
    return sock == nullptr ? 0 : ChunkQueue_TotalBytes(&sock->sendQueue);
}

int32_t NetSocket_HasPendingInput(NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    if (ChunkQueue_Count(&sock->recvQueue) > 0)
        return 1;
    // Reliable sockets also count data held back for reordering as pending input.
    return sock->session != nullptr && PtrArray_Count(&sock->session->reorder) > 0 ? 1 : 0;
}

int32_t NetSocket_HasPendingOutput(NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    if (ChunkQueue_Count(&sock->sendQueue) > 0)
        return 1;
    // Reliable sockets also count packets that wait for acknowledgement as pending output.
    return sock->session != nullptr && PtrArray_Count(&sock->session->resend) > 0 ? 1 : 0;
}

int32_t NetSocket_HasIncoming(NetSocket* sock)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    if (sock->session != nullptr) {
        RudpSession* s = sock->session;
        if (s->state != RUDP_STATE_LISTENING)
            return 0;
        // A reliable listener has an incoming connection once any talker in its session is
        // connected.
        for (int i = 0; i < PtrArray_Count(&s->talkers); i++) {
            const NetSocket* t = (const NetSocket*)PtrArray_Get(&s->talkers, i);
            if (t != nullptr && t->connected)
                return 1;
        }
        return 0;
    }
    // A readable TCP listener has a connection waiting to be accepted.
    return sock->type == NET_SOCK_TCP ? NetSocket_CanRead(sock) : 0;
}

// --- pumps ---

// The first chunk of a queue without taking it; false when the queue is empty.
static bool FirstChunk(ChunkQueue* q, ChunkItem* item)
{
    // Reads only the chunk's descriptor from the ring, without removing it; the chunk's data stays
    // owned by the queue.
    return RingQueue_Peek(&q->ring, 0, item, (int32_t)sizeof(*item)) == (int32_t)sizeof(*item);
}

static int32_t ProcessTcp(NetSocket* sock, int32_t recvRounds, int32_t sendRounds)
{
    // NetSocket_IsConnected both checks and refreshes the state, so a peer that has closed ends
    // the pump before any reading.
    if (!NetSocket_IsConnected(sock))
        return 0;
    // A negative round count means no limit: the loop runs until the queue is full, nothing is
    // readable, or a receive or push fails.
    for (int32_t round = 0; recvRounds < 0 || round < recvRounds; round++) {
        if (ChunkQueue_IsFull(&sock->recvQueue))
            break;
        if (!NetSocket_CanRead(sock)) {
            sock->receiveIdle = 1;
            break;
        }
        // Take no more than the queue will accept, so that nothing received is ever refused.
        int32_t want = sock->recvBufferSize;
        const ChunkQueue* q = &sock->recvQueue;
        // A negative maxBytes means there is no byte limit. For example, with maxBytes 1000,
        // totalBytes 900 and a 512-byte buffer, at most 100 bytes are read.
        if (q->maxBytes >= 0 && q->maxBytes - q->totalBytes < want)
            want = q->maxBytes - q->totalBytes;
        int32_t n = NetSocket_Recv(sock, sock->recvBuffer, want);
        // A 0 from the receive means the peer closed, so the pump reports 0 at once.
        if (n == 0)
            return 0;
        if (n < 0 || !ChunkQueue_PushCopy(&sock->recvQueue, sock->recvBuffer, n))
            break;
    }
    for (int32_t round = 0; sendRounds < 0 || round < sendRounds; round++) {
        if (!NetSocket_CanWrite(sock)) {
            sock->sendBlocked = 1;
            break;
        }
        ChunkItem item;
        if (!FirstChunk(&sock->sendQueue, &item))
            break;
        int32_t n = NetSocket_Send(sock, item.data, (int32_t)item.length);
        if (n < 1)
            break;
        // When only part of the chunk was sent, the sent bytes are skipped so the next pump
        // resumes with the rest, and sending stops for this pump.
        if (n < (int32_t)item.length) {
            ChunkQueue_Skip(&sock->sendQueue, n);
            break;
        }
        ChunkQueue_DropFirst(&sock->sendQueue);
        if (!NetSocket_IsConnected(sock))
            break;
    }
    return (int32_t)NetSocket_IsConnected(sock);
}

int32_t NetSocket_Process(NetSocket* sock, int32_t recvRounds, int32_t sendRounds)
{
    if (sock == nullptr)
        return 0;
    // Both flags are cleared on every pump, so NetSocket_WaitFor sees only what this pump found.
    sock->receiveIdle = 0;
    sock->sendBlocked = 0;
    if (sock->session != nullptr)
        return RudpSession_Process(sock, recvRounds, sendRounds);
    // A plain UDP socket is not pumped here; NetSocket_ProcessUdp moves its data. This call only
    // reports the stored flag.
    if (sock->type == NET_SOCK_UDP)
        return (int32_t)sock->connected;
    return ProcessTcp(sock, recvRounds, sendRounds);
}

int32_t NetSocket_ProcessUdp(NetSocket* sock, NetSocket* peer, int32_t recvRounds, int32_t sendRounds,
                             int32_t acceptAny, int32_t* rejected, char* rejectedAddress, int32_t* rejectedPort)
{
    if (!NetSocket_IsOpen(sock))
        return 0;
    sock->receiveIdle = 0;
    sock->sendBlocked = 0;
    // rejected is reset only when receiving. rejectedAddress and rejectedPort end up holding the
    // last rejected sender of this call.
    if (recvRounds > 0) {
        if (rejected != nullptr)
            *rejected = 0;
        NetSocket sender;
        NetSocket_Init(&sender);
        for (int32_t round = 0; round < recvRounds; round++) {
            if (!NetSocket_CanRead(sock)) {
                sock->receiveIdle = 1;
                break;
            }
            int32_t n = NetSocket_RecvFromPeer(sock, &sender, sock->recvBuffer, sock->recvBufferSize);
            if (n == 0)
                continue; // an empty datagram is legal and carries nothing
            if (n < 0)
                break;
            // Without acceptAny, only datagrams from the peer's exact address and port are queued;
            // all others are counted and dropped.
            if (!acceptAny && peer != nullptr &&
                (sender.port != peer->port || strcmp(sender.address, peer->address) != 0)) {
                if (rejected != nullptr)
                    (*rejected)++;
                if (rejectedAddress != nullptr)
                    Net_CopyIpText(rejectedAddress, sender.address);
                if (rejectedPort != nullptr)
                    *rejectedPort = sender.port;
                continue;
            }
            if (!ChunkQueue_PushCopyDrop(&sock->recvQueue, sock->recvBuffer, n))
                break;
        }
    }
    // Without a peer there is no destination, so nothing is sent.
    if (peer == nullptr)
        return 1;
    for (int32_t round = 0; round < sendRounds; round++) {
        if (!NetSocket_CanWrite(sock)) {
            sock->sendBlocked = 1;
            // Unlike the TCP pump, a blocked round continues, so every remaining round is spent
            // checking writability again.
            continue;
        }
        ChunkItem item;
        if (!FirstChunk(&sock->sendQueue, &item))
            return 1;
        int32_t n = NetSocket_SendToPeer(sock, peer, item.data, (int32_t)item.length);
        if (n < 1)
            return 1;
        if (n < (int32_t)item.length) {
            ChunkQueue_Skip(&sock->sendQueue, n);
            return 1;
        }
        ChunkQueue_DropFirst(&sock->sendQueue);
    }
    return 1;
}

int32_t NetSocket_WaitFor(NetSocket* sock, int32_t recvRounds, int32_t sendRounds, int32_t timeoutMs,
                          int32_t mode)
{
    if (sock == nullptr)
        return 0;
    sock->waitTimeout = timeoutMs;
    uint32_t start = Tick_Now();
    for (;;) {
        int32_t result = NetSocket_Process(sock, recvRounds, sendRounds);
        if (result == 0)
            return 0;
        bool idle = sock->receiveIdle != 0, blocked = sock->sendBlocked != 0;
        // Mode 1 returns once receiving found nothing to read, mode 2 once sending was blocked,
        // and mode 3 once both happened in one pump. Any other mode ends only on time-out or
        // close.
        if ((mode == 1 && idle) || (mode == 2 && blocked) || (mode == 3 && idle && blocked))
            return result;
        // The time-out is checked after each pump, so at least one pump always runs.
        if ((int64_t)Tick_Diff(Tick_Now(), start) > (int64_t)timeoutMs)
            return result;
    }
}

// Whether a flush still has work: bytes not yet sent, or for a reliable socket not yet acknowledged.
static bool FlushPending(NetSocket* sock)
{
    // A reliable socket is flushed only when its queue is empty and every packet has been
    // acknowledged.
    if (sock->session != nullptr)
        return NetSocket_HasPendingOutput(sock) != 0;
    return ChunkQueue_Count(&sock->sendQueue) > 0;
}

int32_t NetSocket_Flush(NetSocket* sock, int32_t timeoutMs, int32_t pauseMs)
{
    if (sock == nullptr)
        return 0;
    uint32_t start = Tick_Now();
    while (FlushPending(sock)) {
        // Each pass pumps one receive round and five send rounds, then pauses for pauseMs.
        NetSocket_Process(sock, 1, 5);
        // Returns 0 when the time-out passes with work left; the queued data stays for a later
        // pump.
        if ((int64_t)Tick_Diff(Tick_Now(), start) > (int64_t)timeoutMs)
            return 0;
        Pf_Sleep(pauseMs > 0 ? (uint32_t)pauseMs : 0);
    }
    return 1;
}

int32_t NetSocket_Close(NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    // The limits are saved because NetSocket_Init below resets them to the defaults.
    int32_t limits[NET_QUEUE_LIMIT_COUNT];
    memcpy(limits, sock->recvLimits, sizeof(sock->recvLimits));
    memcpy(limits + 4, sock->sendLimits, sizeof(sock->sendLimits));
    int32_t closed = 0;
    RudpSession* session = sock->session;
    if (session != nullptr) {
        // A close message is sent only while the socket is open and connected.
        if (NetSocket_IsOpen(sock) && sock->connected)
            RudpSession_SendClose(sock);
        // A talker's pool port is marked as no longer in use in the port pool.
        if (session->talker && sock->poolPort > 0)
            PortPool_SetInUse(sock->poolPort, NET_SOCK_UDP, 0);
        RudpSession_Free(session);
        free(session);
        sock->session = nullptr;
    }
    free(sock->recvBuffer);
    sock->recvBuffer = nullptr;
    ChunkQueue_Destroy(&sock->recvQueue);
    ChunkQueue_Destroy(&sock->sendQueue);
    // closed stays 0 when the record had no open handle.
    if (NetSocket_IsOpen(sock))
        closed = Net_CloseSocketHandle(sock->handle);
    NetSocket_Init(sock);
    NetSocket_SetQueueLimits(sock, limits[0], limits[1], limits[2], limits[3], limits[4], limits[5], limits[6],
                             limits[7]);
    return closed;
}

// --- query ---

int32_t NetSocket_IsOpen(const NetSocket* sock)
{
    return sock != nullptr && sock->handle != PF_INVALID_SOCKET ? 1 : 0;
}

int32_t NetSocket_GetType(const NetSocket* sock)
{
    if (sock == nullptr)
        return 0;
    // A reliable socket is stored with type UDP, so the session decides what is reported.
    return sock->session != nullptr ? NET_SOCK_RUDP : sock->type;
}

int32_t NetSocket_HasAddress(const NetSocket* sock)
{
    return sock != nullptr && sock->port >= 1 && sock->address[0] != '\0' ? 1 : 0;
}

// --- one-shot senders ---

// Sends a packed value list as one zent packet over a new TCP connection; frees nothing of the caller's.
static int32_t SendOnePacket(const char* host, int32_t port, int32_t tries, int32_t pauseMs, uint16_t command,
                             ValueList* list)
{
    // A list that failed to build, or has a negative length, is never sent.
    if (!list->ok || list->totalLength < 0)
        return 0;
    uint8_t* packet = Zent_NewPacket(command, 0, (uint32_t)list->totalLength);
    if (packet == nullptr)
        return 0;
    // The values are packed right after the header, into the body sized by totalLength.
    ValueList_Pack(list, packet + ZENT_HEADER_SIZE);
    int32_t length = Zent_Length(packet);
    int32_t done = 0;
    NetSocket sock;
    NetSocket_Init(&sock);
    // A blocking TCP socket with a 512-byte receive buffer, bound to any local port.
    if (NetSocket_CreateTcp(&sock, 512)) {
        bool connected = false;
        // Connecting is tried up to tries times, with a pause between tries but none after the
        // last one.
        for (int32_t i = 0; i < tries && !connected; i++) {
            connected = NetSocket_ConnectAddr(&sock, host, port) != 0;
            if (!connected && pauseMs != 0 && i + 1 < tries)
                Pf_Sleep((uint32_t)pauseMs);
        }
        bool writable = false;
        for (int32_t i = 0; connected && i < tries && !writable; i++) {
            writable = NetSocket_CanWrite(&sock) != 0;
            if (!writable && pauseMs != 0 && i + 1 < tries)
                Pf_Sleep((uint32_t)pauseMs);
        }
        // Success needs the whole packet to go out in one send; a partial send counts as failure.
        if (writable)
            done = NetSocket_Send(&sock, packet, length) == length ? 1 : 0;
        // The socket and packet are freed on every path; the list stays with the caller, who frees
        // it.
        NetSocket_Close(&sock);
    }
    free(packet);
    return done;
}

int32_t Zent_SendCommand276(const char* host, int32_t port, int32_t tries, int32_t pauseMs, const char* textA,
                            const char* textB, const char* textC, uint32_t numberA, const char* textD,
                            uint32_t numberB, const char* textE, const char* textF, uint32_t numberC,
                            uint32_t numberD)
{
    ValueList list;
    ValueList_Init(&list);
    // Values are packed in the order they are added, so this order is the body of packet 276:
    // three strings, number A, a string, number B, two strings, then numbers C and D. Each number
    // takes 4 bytes.
    ValueList_Add(&list, textA, BYTEKIND_STRING, 0);
    ValueList_Add(&list, textB, BYTEKIND_STRING, 0);
    ValueList_Add(&list, textC, BYTEKIND_STRING, 0);
    ValueList_Add(&list, &numberA, BYTEKIND_U32, 4);
    ValueList_Add(&list, textD, BYTEKIND_STRING, 0);
    ValueList_Add(&list, &numberB, BYTEKIND_U32, 4);
    ValueList_Add(&list, textE, BYTEKIND_STRING, 0);
    ValueList_Add(&list, textF, BYTEKIND_STRING, 0);
    ValueList_Add(&list, &numberC, BYTEKIND_U32, 4);
    ValueList_Add(&list, &numberD, BYTEKIND_U32, 4);
    // The list is freed here whether or not the send succeeded.
    int32_t done = SendOnePacket(host, port, tries, pauseMs, 276, &list);
    ValueList_Free(&list);
    return done;
}

int32_t Zent_SendCommand277(const char* host, int32_t port, int32_t tries, int32_t pauseMs, const char* textA,
                            const char* textB, const char* textC)
{
    ValueList list;
    ValueList_Init(&list);
    // Packet 277 carries the three strings in this order.
    ValueList_Add(&list, textA, BYTEKIND_STRING, 0);
    ValueList_Add(&list, textB, BYTEKIND_STRING, 0);
    ValueList_Add(&list, textC, BYTEKIND_STRING, 0);
    int32_t done = SendOnePacket(host, port, tries, pauseMs, 277, &list);
    ValueList_Free(&list);
    return done;
}
