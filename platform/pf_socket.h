// Sockets: the process's IPv4 socket calls over POSIX, with the socket system's start-up switch and
// the last-error codes that the network library tests for.
#pragma once

#include <netinet/in.h>
#include <stdint.h>

typedef int PfSocket; // a socket handle; PF_INVALID_SOCKET when there is none

#define PF_INVALID_SOCKET (-1)

// Last-error codes. Errors other than these three keep their errno value, which never collides.
#define PF_SOCKERR_MAP(X)                                                                          \
    X(PF_SOCKERR_NONE, 0, "no error")                                                              \
    X(PF_SOCKERR_WOULDBLOCK, 10035, "operation would block or is in progress")                    \
    X(PF_SOCKERR_MSGSIZE, 10040, "datagram too long for the buffer")                               \
    X(PF_SOCKERR_CONNRESET, 10054, "connection reset by the peer")

enum PfSocketError {
#define PF_SOCKERR_ENUM(name, code, text) name = code,
    PF_SOCKERR_MAP(PF_SOCKERR_ENUM)
#undef PF_SOCKERR_ENUM
};

// Readiness bits for Pf_SocketWait.
enum PfWaitEvents {
    PF_WAIT_READ = 1,   // data (or a connection, or the peer's close) can be read
    PF_WAIT_WRITE = 2,  // data can be sent
    PF_WAIT_EXCEPT = 4, // an error or urgent data is pending
};

// Start and stop ------------------------------------------------------------------------------------

// Starts the socket system: answers 0, or -1 while the test switch makes start-up fail.
// The first successful start ignores SIGPIPE for the process.
int Pf_SocketStartup(void);

// Stops the socket system; there is nothing to release here.
void Pf_SocketCleanup(void);

// Test seam: while fail is non-zero, Pf_SocketStartup answers -1.
void Pf_SocketSetStartupFails(int fail);

// Sockets -------------------------------------------------------------------------------------------

// Opens an IPv4 socket of the type SOCK_STREAM or SOCK_DGRAM (close-on-exec); PF_INVALID_SOCKET on
// failure.
PfSocket Pf_SocketOpen(int type);

// Closes a socket: 0 done, -1 failed or no socket.
int Pf_SocketClose(PfSocket s);

// Socket options: 0 done, -1 failed.
int Pf_SocketSetReuseAddr(PfSocket s, int on);
int Pf_SocketSetNonBlocking(PfSocket s, int on);
// Asks for a kernel receive buffer of at least bytes (the system may cap it): 0 done, -1 failed.
int Pf_SocketSetRecvBuffer(PfSocket s, int bytes);

// Binding, listening, accepting and connecting: 0 done, -1 failed (see Pf_SocketLastError).
int Pf_SocketBind(PfSocket s, const struct sockaddr_in* addr);
int Pf_SocketListen(PfSocket s, int backlog);
PfSocket Pf_SocketAccept(PfSocket s, struct sockaddr_in* peer); // peer may be null
// A non-blocking connect that has not finished answers -1 with last error PF_SOCKERR_WOULDBLOCK.
int Pf_SocketConnect(PfSocket s, const struct sockaddr_in* addr);
// Whether a non-blocking connect has finished: 1 connected (writable, no pending socket error and a
// peer), 0 still in progress after waiting up to timeoutUs microseconds (or never started), -1 failed.
int Pf_SocketConnectDone(PfSocket s, long timeoutUs);
// The local address a socket is bound to: 0 done, -1 failed.
int Pf_SocketGetName(PfSocket s, struct sockaddr_in* addr);

// Waits up to timeoutUs microseconds (0: just looks) for any of the PF_WAIT_* events and answers the
// ready ones, 0 when none, -1 on error or for no socket.
int Pf_SocketWait(PfSocket s, int events, long timeoutUs);

// Sending and receiving: the byte count, or -1 on failure (see Pf_SocketLastError). A receive of 0
// on a stream means the peer closed it.
int Pf_SocketSend(PfSocket s, const void* data, int length);
int Pf_SocketRecv(PfSocket s, void* buffer, int size, int peek);
int Pf_SocketSendTo(PfSocket s, const void* data, int length, const struct sockaddr_in* to);
// Receives one datagram; from may be null. A datagram longer than size is consumed and answers -1
// with last error PF_SOCKERR_MSGSIZE. On a stream socket it is a plain receive of up to size bytes (the
// rest stays for the next receive); a stream names no sender, so from is zeroed.
int Pf_SocketRecvFrom(PfSocket s, void* buffer, int size, struct sockaddr_in* from);

// Address conversions -------------------------------------------------------------------------------

// The network-order address of a dotted text, 0xFFFFFFFF (INADDR_NONE) when it is none.
uint32_t Pf_InetAddr(const char* text);
// Writes the dotted text of a network-order address into text (16 bytes).
void Pf_InetNtoa(uint32_t addr, char* text);

// Query ---------------------------------------------------------------------------------------------

// The code of the last failed socket call on this thread (PF_SOCKERR_* or an errno value).
int Pf_SocketLastError(void);
// The code that an errno value maps to.
int Pf_SocketMapErrno(int err);
// A short text for a code; "unknown error" for an errno value.
const char* Pf_SocketErrorText(int code);
