/*
 * Wraps the POSIX IPv4 socket calls so that each failure records a code in a per-thread last error
 * and answers -1. FailWith and FailWithErrno are the only writers of that code. Pf_SocketMapErrno
 * folds the would-block, message-size and reset errno values into the PF_SOCKERR codes and leaves
 * the others as they are. Start-up only ignores SIGPIPE, and a test switch can make it fail.
 * Pf_SocketWait turns PF_WAIT bits into ppoll events and back, and Pf_SocketConnectDone builds on
 * it.
 */
#include "platform/pf_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

// Test switch read by Pf_SocketStartup; Pf_SocketSetStartupFails keeps it at 0 or 1.
static int s_startupFails = 0;
// Set once SIGPIPE is ignored, so later starts skip the signal call.
static int s_sigpipeIgnored = 0;
// Per-thread, so one thread's failure does not overwrite another's code. Only failures write it,
// so a success leaves the previous code in place.
static thread_local int s_lastError = PF_SOCKERR_NONE;

// Records the code of the errno left by a failed call and answers -1 for the caller to pass on.
static int FailWithErrno(void)
{
    s_lastError = Pf_SocketMapErrno(errno);
    return -1;
}

// Records a code given directly, an errno value or a PF_SOCKERR code, for failures found before
// any system call.
static int FailWith(int code)
{
    s_lastError = code;
    return -1;
}

int Pf_SocketStartup(void)
{
    // While the test switch is on, start-up fails before SIGPIPE is touched.
    if (s_startupFails)
        return -1;
    if (!s_sigpipeIgnored) {
        // A write to a closed stream must answer an error, never end the process.
        signal(SIGPIPE, SIG_IGN);
        s_sigpipeIgnored = 1;
    }
    return 0;
}

void Pf_SocketCleanup(void)
{
}

void Pf_SocketSetStartupFails(int fail)
{
    s_startupFails = fail != 0;
}

PfSocket Pf_SocketOpen(int type)
{
    // Any type other than stream or datagram fails with EINVAL without a system call.
    if (type != SOCK_STREAM && type != SOCK_DGRAM)
        return FailWith(EINVAL);
    // SOCK_CLOEXEC keeps the descriptor out of programs the process later executes.
    int s = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (s < 0)
        return FailWithErrno();
    return s;
}

int Pf_SocketClose(PfSocket s)
{
    // A negative handle such as PF_INVALID_SOCKET fails with EBADF instead of reaching close.
    if (s < 0)
        return FailWith(EBADF);
    if (close(s) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketSetReuseAddr(PfSocket s, int on)
{
    int value = on ? 1 : 0;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value)) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketSetRecvBuffer(PfSocket s, int bytes)
{
    // Zero or negative sizes fail with EINVAL.
    if (bytes < 1)
        return FailWith(EINVAL);
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketSetNonBlocking(PfSocket s, int on)
{
    // Reads the current status flags so that only O_NONBLOCK changes.
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0)
        return FailWithErrno();
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(s, F_SETFL, flags) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketBind(PfSocket s, const struct sockaddr_in* addr)
{
    if (addr == nullptr)
        return FailWith(EINVAL);
    if (bind(s, reinterpret_cast<const struct sockaddr*>(addr), sizeof(*addr)) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketListen(PfSocket s, int backlog)
{
    if (listen(s, backlog) != 0)
        return FailWithErrno();
    return 0;
}

PfSocket Pf_SocketAccept(PfSocket s, struct sockaddr_in* peer)
{
    struct sockaddr_in from;
    socklen_t len = sizeof(from);
    // Zeroed so that any bytes the kernel leaves unfilled are 0 in the caller's copy.
    memset(&from, 0, sizeof(from));
    int a = accept4(s, reinterpret_cast<struct sockaddr*>(&from), &len, SOCK_CLOEXEC);
    if (a < 0)
        return FailWithErrno();
    // The peer is copied only after a successful accept; on failure *peer is left untouched.
    if (peer != nullptr)
        *peer = from;
    return a;
}

int Pf_SocketConnect(PfSocket s, const struct sockaddr_in* addr)
{
    if (addr == nullptr)
        return FailWith(EINVAL);
    if (connect(s, reinterpret_cast<const struct sockaddr*>(addr), sizeof(*addr)) != 0)
        return FailWithErrno();
    return 0;
}

int Pf_SocketConnectDone(PfSocket s, long timeoutUs)
{
    // A wait failure passes -1 on with its last error already set. A timeout without writability
    // answers 0.
    int ready = Pf_SocketWait(s, PF_WAIT_WRITE, timeoutUs);
    if (ready < 0)
        return -1;
    if ((ready & PF_WAIT_WRITE) == 0)
        return 0;
    // Writable alone also means "failed": only a clear socket error makes the connect done.
    int err = 0;
    socklen_t len = sizeof(err);
    // SO_ERROR holds the outcome of the connect; a refused connect, for example, gives
    // ECONNREFUSED, which is recorded through the map.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return FailWithErrno();
    if (err != 0)
        return FailWith(Pf_SocketMapErrno(err));
    // A stream socket that never connected is writable with no error too: only one with a peer is done.
    struct sockaddr_in peer;
    socklen_t peerLen = sizeof(peer);
    // ENOTCONN here means writable with no error and no peer, which is answered as still in
    // progress rather than failed.
    if (getpeername(s, reinterpret_cast<struct sockaddr*>(&peer), &peerLen) != 0)
        return errno == ENOTCONN ? 0 : FailWithErrno();
    return 1;
}

int Pf_SocketGetName(PfSocket s, struct sockaddr_in* addr)
{
    if (addr == nullptr)
        return FailWith(EINVAL);
    struct sockaddr_in local;
    socklen_t len = sizeof(local);
    memset(&local, 0, sizeof(local));
    if (getsockname(s, reinterpret_cast<struct sockaddr*>(&local), &len) != 0)
        return FailWithErrno();
    *addr = local;
    return 0;
}

int Pf_SocketWait(PfSocket s, int events, long timeoutUs)
{
    // Negative handles fail before ppoll.
    if (s < 0)
        return FailWith(EBADF);
    struct pollfd p;
    p.fd = s;
    p.events = 0;
    p.revents = 0;
    if (events & PF_WAIT_READ)
        p.events |= POLLIN;
    if (events & PF_WAIT_WRITE)
        p.events |= POLLOUT;
    if (events & PF_WAIT_EXCEPT)
        p.events |= POLLPRI;
    // A negative timeout becomes 0, a poll that returns at once.
    if (timeoutUs < 0)
        timeoutUs = 0;
    struct timespec ts;
    // Example: 1500000 us gives 1 s and 500000000 ns.
    ts.tv_sec = timeoutUs / 1000000;
    ts.tv_nsec = (timeoutUs % 1000000) * 1000;
    int n;
    do {
        // An interrupted wait is restarted until it answers a count or another error.
        n = ppoll(&p, 1, &ts, nullptr);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return FailWithErrno();
    if (n == 0)
        return 0;
    // POLLNVAL means the descriptor is not open, so it is reported as EBADF, like a negative
    // handle.
    if (p.revents & POLLNVAL)
        return FailWith(EBADF);
    int ready = 0;
    // An error or hang-up makes the socket readable (the read reports it) and writable (the write
    // fails), as the select that the callers were written for does.
    if ((events & PF_WAIT_READ) && (p.revents & (POLLIN | POLLERR | POLLHUP)))
        ready |= PF_WAIT_READ;
    if ((events & PF_WAIT_WRITE) && (p.revents & (POLLOUT | POLLERR | POLLHUP)))
        ready |= PF_WAIT_WRITE;
    // A hang-up alone does not set the exceptional bit; urgent data or an error does.
    if ((events & PF_WAIT_EXCEPT) && (p.revents & (POLLPRI | POLLERR)))
        ready |= PF_WAIT_EXCEPT;
    // Only the bits that were asked for can be set in the answer.
    return ready;
}

int Pf_SocketSend(PfSocket s, const void* data, int length)
{
    if (data == nullptr || length < 0)
        return FailWith(EINVAL);
    // MSG_NOSIGNAL keeps SIGPIPE away even when start-up was never called.
    ssize_t n = send(s, data, (size_t)length, MSG_NOSIGNAL);
    if (n < 0)
        return FailWithErrno();
    return (int)n;
}

int Pf_SocketRecv(PfSocket s, void* buffer, int size, int peek)
{
    if (buffer == nullptr || size < 0)
        return FailWith(EINVAL);
    // With peek the bytes stay queued for the next receive.
    ssize_t n = recv(s, buffer, (size_t)size, peek ? MSG_PEEK : 0);
    if (n < 0)
        return FailWithErrno();
    return (int)n;
}

int Pf_SocketSendTo(PfSocket s, const void* data, int length, const struct sockaddr_in* to)
{
    if (data == nullptr || length < 0 || to == nullptr)
        return FailWith(EINVAL);
    ssize_t n = sendto(s, data, (size_t)length, MSG_NOSIGNAL, reinterpret_cast<const struct sockaddr*>(to),
                       sizeof(*to));
    if (n < 0)
        return FailWithErrno();
    return (int)n;
}

int Pf_SocketRecvFrom(PfSocket s, void* buffer, int size, struct sockaddr_in* from)
{
    if (buffer == nullptr || size < 0)
        return FailWith(EINVAL);
    // On a datagram socket MSG_TRUNC makes the answer the datagram's real length, so that one too long
    // for the buffer is told apart; on a stream it would read the bytes and throw them away.
    int type = 0;
    socklen_t typeLen = sizeof(type);
    // The type is asked of the socket on every call.
    if (getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &typeLen) != 0)
        return FailWithErrno();
    int flags = type == SOCK_DGRAM ? MSG_TRUNC : 0;
    struct sockaddr_in sender;
    socklen_t len = sizeof(sender);
    memset(&sender, 0, sizeof(sender));
    ssize_t n = recvfrom(s, buffer, (size_t)size, flags, reinterpret_cast<struct sockaddr*>(&sender), &len);
    if (n < 0)
        return FailWithErrno();
    if (from != nullptr)
        *from = sender;
    // Example: a 2000-byte datagram into a 1500-byte buffer. recvfrom answers 2000, the first 1500
    // bytes are copied and the rest are dropped, and the call fails with PF_SOCKERR_MSGSIZE while
    // *from is still filled.
    if (n > size)
        return FailWith(PF_SOCKERR_MSGSIZE);
    return (int)n;
}

uint32_t Pf_InetAddr(const char* text)
{
    // Null text answers INADDR_NONE, like unparsable text; inet_addr also answers that value for
    // 255.255.255.255.
    if (text == nullptr)
        return INADDR_NONE;
    return inet_addr(text);
}

void Pf_InetNtoa(uint32_t addr, char* text)
{
    if (text == nullptr)
        return;
    struct in_addr in;
    in.s_addr = addr;
    // 16 bytes holds the longest dotted form, 15 characters plus the terminator. On failure an
    // empty string is written.
    if (inet_ntop(AF_INET, &in, text, 16) == nullptr)
        text[0] = '\0';
}

int Pf_SocketLastError(void)
{
    // Keeps the code of the last failure on this thread, not of the last call.
    return s_lastError;
}

int Pf_SocketMapErrno(int err)
{
    switch (err) {
    case 0:
        return PF_SOCKERR_NONE;
    // Connects in progress or already pending count as would-block, alongside EAGAIN.
    case EINPROGRESS:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Listed only where the two values differ, since duplicate case labels do not compile.
    case EWOULDBLOCK:
#endif
    case EALREADY:
        return PF_SOCKERR_WOULDBLOCK;
    case EMSGSIZE:
        return PF_SOCKERR_MSGSIZE;
    case ECONNRESET:
        return PF_SOCKERR_CONNRESET;
    default:
        // Other errno values pass through unchanged.
        return err;
    }
}

const char* Pf_SocketErrorText(int code)
{
    switch (code) {
#define PF_SOCKERR_TEXT(name, value, text)                                                         \
    case value:                                                                                    \
        return text;
        // The macro expands to one case per PF_SOCKERR_MAP entry, so the texts stay matched to the
        // enumerators.
        PF_SOCKERR_MAP(PF_SOCKERR_TEXT)
#undef PF_SOCKERR_TEXT
    default:
        // Plain errno values land here.
        return "unknown error";
    }
}
