// NetSocket: the library's socket object. One record holds a TCP, UDP or reliable-UDP platform socket,
// its addresses, a receive buffer, a receive and a send ChunkQueue, byte counters and, for the reliable
// kind, a RudpSession. The owner writes into the send queue, reads from the receive queue and calls a pump
// that moves bytes between the queues and the platform socket without blocking. Also here: the two
// one-shot senders of a single zent packet over TCP.
#pragma once

#include "core/byte_buf.h"
#include "net/byte_queue.h"
#include "net/net_system.h"
#include "net/zent.h"

#include <netinet/in.h>
#include <stdint.h>

enum NetSocketType {
    NET_SOCK_TCP = 1,      // stream socket
    NET_SOCK_UDP = 2,      // datagram socket
    NET_SOCK_RUDP = 19999, // a datagram socket carrying a RudpSession (its type field holds 2)
};

#define NET_HOST_SIZE 51           // a host name: 50 characters and a NUL
#define NET_QUEUE_LIMIT_COUNT 8    // receive capacity, maximum entries, grow step, maximum bytes; then send
#define NET_RESOLVE_TIMEOUT_MS 12000
// A reliable socket stages each outgoing segment in its receive buffer and receives whole datagrams
// of up to 28 + 500 bytes into it, so its buffer must hold that much.
#define NET_RUDP_MIN_RECV_BUFFER 528
// The kernel receive buffer a reliable socket asks for: room for a full window of 1000 largest datagrams
// and the acknowledgements of the other direction, as the kernel counts them.
#define NET_RUDP_KERNEL_RECV_BUFFER (2 * 1024 * 1024)

struct NetSocket;
struct RudpSession;

// Receives the datagrams of a reliable socket that are not session packets: the sender, the parsed header
// (null when the datagram is no zent packet), a reader over the datagram (at the payload, or at 0 without a
// header) and the owner's value. Its result is not used.
typedef int (*NetSocketRawCallback)(NetSocket* sock, const struct sockaddr_in* from,
                                    const ZentHeaderInfo* info, ByteBuf* reader, uintptr_t data);

struct NetSocket {
    int32_t type;                             // NET_SOCK_TCP or NET_SOCK_UDP
    int32_t id;                               // from Net_NextSocketId when opened; sent in session packets
    int32_t port;                             // -1 unset; the stored address's port, or the bound local port
    char address[NET_IP_TEXT_SIZE];           // dotted text of the stored socket address
    char host[NET_HOST_SIZE];                 // host name when the address came from a name
    uint32_t connected;                       // TCP connected, or reliable session established
    uint32_t listening;                       // after NetSocket_Listen
    uint32_t nonBlocking;                     // after a successful NetSocket_SetNonBlocking
    PfSocket handle;                          // PF_INVALID_SOCKET when closed
    struct sockaddr_in sockAddr;              // the stored socket address
    int32_t recvLimits[4];                    // capacity, maximum entries, grow step, maximum bytes
    int32_t sendLimits[4];                    // the same for the send queue
    ChunkQueue recvQueue;                     // received, not yet read by the owner
    ChunkQueue sendQueue;                     // written by the owner, not yet sent (or cut into segments)
    uint32_t bytesReceived;                   // running totals
    uint32_t bytesSent;
    int32_t recvBufferSize;                   // size of recvBuffer
    uint8_t* recvBuffer;                      // one platform receive (C heap)
    uintptr_t userData;                       // the owner's value
    uint32_t addressReuse;                    // 1 when the address-reuse option took
    char peerAddress[NET_IP_TEXT_SIZE];       // sender of the last datagram, or the accepted peer
    int32_t peerPort;                         // its port
    RudpSession* session;                     // null unless reliable; owned
    uint32_t poolPort;                        // port taken from the port pool (a talker's), returned on close
    NetSocketRawCallback rawCallback;         // non-session datagrams of a reliable socket
    uintptr_t rawCallbackData;                // handed to rawCallback
    int32_t waitTimeout;                      // ms of the last NetSocket_WaitFor
    uint32_t receiveIdle;                     // a pump round found nothing more to read
    uint32_t sendBlocked;                     // a pump round found the socket not writable
};

// Every function answers 1 or 0 (counts where it counts) and prints nothing.

// --- set-up and addresses ---

// Zeroes the record and sets the defaults: TCP, closed, port -1, any-address, both queue limit sets
// {100, 500, 100, 307200}, queues reset. The record owns nothing afterwards.
void NetSocket_Init(NetSocket* sock);
void NetSocket_InitAddr(NetSocket* sock, const char* address, int32_t port);
int32_t NetSocket_InitHost(NetSocket* sock, const char* host, int32_t port);
void NetSocket_SetPort(NetSocket* sock, int32_t port); // below 1 becomes 0
// An empty, null or invalid text clears the address text and sets the any-address; else at most 15
// characters of it and its address.
void NetSocket_SetAddress(NetSocket* sock, const char* text);
void NetSocket_SetAddrPort(NetSocket* sock, const char* text, int32_t port);
// Keeps at most 50 characters of the host and sets the address: a dotted address as it is, else the name
// looked up. 1 when set; 0 for a null host or a name that does not resolve, and then the address text is
// empty and the socket address the any-address, so the socket has no address.
int32_t NetSocket_SetHost(NetSocket* sock, const char* host);
int32_t NetSocket_SetHostPort(NetSocket* sock, const char* host, int32_t port);
// Looks the name up into text (16 bytes), waiting at most NET_RESOLVE_TIMEOUT_MS: 1 or 0.
int32_t Net_ResolveHost(const char* host, char* text);
// Receive capacity, maximum entries, grow step, maximum bytes, then the same for the send queue; used
// when the queues are next made.
void NetSocket_SetQueueLimits(NetSocket* sock, int32_t rc, int32_t rm, int32_t rg, int32_t rb, int32_t sc,
                              int32_t sm, int32_t sg, int32_t sb);
void NetSocket_SetUserData(NetSocket* sock, uintptr_t data);
NetSocket* NetSocket_SetRawCallback(NetSocket* sock, NetSocketRawCallback callback, uintptr_t data);
void NetSocket_SetPeerAddr(NetSocket* sock, const char* text, int32_t port); // the session's peer
int32_t Net_CloseSocketHandle(PfSocket handle);

// --- opening, binding, listening, accepting ---

// Opens a platform socket of the type (a reliable one gets its session first) and sets it up. A reliable
// socket needs a receive buffer of NET_RUDP_MIN_RECV_BUFFER bytes and is always non-blocking. On failure
// nothing stays open or allocated.
int32_t NetSocket_Open(NetSocket* sock, int32_t type, int32_t recvBufferSize);
// Receive buffer, both queues and the address-reuse option; on failure the socket is closed.
int32_t NetSocket_Setup(NetSocket* sock, int32_t recvBufferSize);
// Open, then bind to the any-address and port 0 (a failed bind answers 0 and leaves the socket open).
int32_t NetSocket_CreateTcp(NetSocket* sock, int32_t recvBufferSize);
int32_t NetSocket_CreateUdp(NetSocket* sock, int32_t recvBufferSize);
int32_t NetSocket_CreateRudp(NetSocket* sock, int32_t recvBufferSize);
// Open, remember the port as the pool port, bind to the address and port; any failure closes.
int32_t NetSocket_CreateBound(NetSocket* sock, int32_t type, int32_t recvBufferSize, const char* address,
                              int32_t port);
int32_t NetSocket_CreateBoundTcp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port);
int32_t NetSocket_CreateBoundUdp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port);
int32_t NetSocket_CreateBoundRudp(NetSocket* sock, int32_t recvBufferSize, const char* address, int32_t port);
// Open, set the host and bind; any failure closes.
int32_t NetSocket_CreateBoundHost(NetSocket* sock, int32_t type, int32_t recvBufferSize, const char* host,
                                  int32_t port);
int32_t NetSocket_CreateBoundHostTcp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port);
int32_t NetSocket_CreateBoundHostUdp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port);
int32_t NetSocket_CreateBoundHostRudp(NetSocket* sock, int32_t recvBufferSize, const char* host, int32_t port);
int32_t NetSocket_Bind(NetSocket* sock); // to the stored address, then learns the local port
int32_t NetSocket_BindAddr(NetSocket* sock, const char* address, int32_t port);
int32_t NetSocket_BindHost(NetSocket* sock, const char* host, int32_t port); // 0 when the host cannot be set
void NetSocket_LearnLocalPort(NetSocket* sock); // when the port is below 1
int32_t NetSocket_LocalPort(NetSocket* sock);   // host order, -1 on error
uint32_t NetSocket_SetNonBlocking(NetSocket* sock); // the non-blocking flag afterwards
// Refused for a closed socket and a plain UDP one. A reliable socket keeps the backlog as its number of
// talkers and starts accepting connect requests.
int32_t NetSocket_Listen(NetSocket* sock, int32_t backlog);
int32_t NetSocket_AcceptRaw(NetSocket* sock, PfSocket* handle, struct sockaddr_in* addr);
// Takes over an accepted handle into an initialised record (-1 answers 0); a failed set-up closes it.
int32_t NetSocket_Adopt(NetSocket* sock, PfSocket handle, const struct sockaddr_in* addr, int32_t recvBufferSize);
// TCP: accepts a connection. Reliable: moves the first connected talker into sock. sock must be an
// initialised or closed record; an open one is refused (0).
int32_t NetSocket_Accept(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize);
int32_t NetSocket_AcceptWithLimits(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize, int32_t rc,
                                   int32_t rm, int32_t rg, int32_t rb, int32_t sc, int32_t sm, int32_t sg,
                                   int32_t sb);
// Grows the receive buffer to size: 1, or 0 when memory is short (the old buffer is kept).
int32_t NetSocket_ReserveRecvBuffer(NetSocket* sock, int32_t size);

// --- connecting, probing, direct sends and receives ---

// TCP connects (a non-blocking connect in progress answers 1 with connected 0); a reliable socket starts
// its handshake.
int32_t NetSocket_Connect(NetSocket* sock, const struct sockaddr_in* addr);
int32_t NetSocket_ConnectAddr(NetSocket* sock, const char* address, int32_t port);
int32_t NetSocket_ConnectTo(NetSocket* sock, const NetSocket* holder);
int32_t NetSocket_CanRead(NetSocket* sock);
int32_t NetSocket_CanWrite(NetSocket* sock);
int32_t NetSocket_HasException(NetSocket* sock);
int32_t NetSocket_WaitReadable(NetSocket* sock, int32_t seconds, int32_t milliseconds);
int32_t NetSocket_Recv(NetSocket* sock, void* buffer, int32_t length);     // 0 or less clears connected
int32_t NetSocket_RecvPeek(NetSocket* sock, void* buffer, int32_t length); // the same, not consuming
int32_t NetSocket_RecvFrom(NetSocket* sock, struct sockaddr_in* from, void* buffer, int32_t length);
int32_t NetSocket_RecvFromPeer(NetSocket* sock, NetSocket* holder, void* buffer, int32_t length);
int32_t NetSocket_Send(NetSocket* sock, const void* data, int32_t length);
int32_t NetSocket_SendToAddr(NetSocket* sock, const struct sockaddr_in* to, const void* data, int32_t length);
int32_t NetSocket_SendToPeer(NetSocket* sock, const NetSocket* holder, const void* data, int32_t length);
int32_t NetSocket_SendToHost(NetSocket* sock, const char* address, int32_t port, const void* data,
                             int32_t length);
uint32_t NetSocket_IsConnected(NetSocket* sock);  // after a liveness probe (TCP)
uint32_t NetSocket_GetConnected(NetSocket* sock); // the flag

// --- queues and pumps ---

int32_t NetSocket_Write(NetSocket* sock, const void* data, int32_t length);
int32_t NetSocket_WriteDrop(NetSocket* sock, const void* data, int32_t length);
int32_t NetSocket_WriteTake(NetSocket* sock, void* data, int32_t length);
int32_t NetSocket_WriteTakeDrop(NetSocket* sock, void* data, int32_t length);
int32_t NetSocket_Read(NetSocket* sock, void* dest, int32_t n);
uint8_t* NetSocket_ReadAlloc(NetSocket* sock, int32_t n, int32_t* length);
int32_t NetSocket_Skip(NetSocket* sock, int32_t n);
int32_t NetSocket_DropChunk(NetSocket* sock);
int32_t NetSocket_ReadChunk(NetSocket* sock, void* dest, int32_t size);
uint8_t* NetSocket_PopChunk(NetSocket* sock, int32_t* length);
int32_t NetSocket_Peek(NetSocket* sock, void* dest, int32_t n);
uint8_t* NetSocket_PeekAlloc(NetSocket* sock, int32_t n, int32_t* length);
int32_t NetSocket_PeekExact(NetSocket* sock, void* dest, int32_t n);
uint8_t* NetSocket_PeekExactAlloc(NetSocket* sock, int32_t n);
int32_t NetSocket_RecvQueued(NetSocket* sock);
int32_t NetSocket_SendQueued(NetSocket* sock);
int32_t NetSocket_HasPendingInput(NetSocket* sock);  // receive queue or reorder list not empty
int32_t NetSocket_HasPendingOutput(NetSocket* sock); // send queue or resend queue not empty
// TCP: a connection waits; reliable: a listening session has a connected talker.
int32_t NetSocket_HasIncoming(NetSocket* sock);
// Moves bytes between the queues and the platform socket (a negative round count: no limit for TCP,
// 10000 for a reliable socket): the connected flag afterwards, 0 when the peer closed.
int32_t NetSocket_Process(NetSocket* sock, int32_t recvRounds, int32_t sendRounds);
// The pump of a plain UDP socket: datagrams from the peer (or anyone, with acceptAny or no peer) into the
// receive queue, the send queue's chunks to the peer one datagram each. Datagrams from others are counted
// into *rejected and the last one's sender written to rejectedAddress (16 bytes) and *rejectedPort. Empty
// datagrams are skipped. 1, or 0 for a closed socket.
int32_t NetSocket_ProcessUdp(NetSocket* sock, NetSocket* peer, int32_t recvRounds, int32_t sendRounds,
                             int32_t acceptAny, int32_t* rejected, char* rejectedAddress, int32_t* rejectedPort);
// Pumps until the pump answers 0, the mode holds after a round (1 receive idle, 2 send blocked, 3 both)
// or the time-out has passed: the last pump result.
int32_t NetSocket_WaitFor(NetSocket* sock, int32_t recvRounds, int32_t sendRounds, int32_t timeoutMs,
                          int32_t mode);
// Pumps until nothing is left to send (for a reliable socket: until all of it is acknowledged), pausing
// between rounds: 1, or 0 once more than the time-out has passed.
int32_t NetSocket_Flush(NetSocket* sock, int32_t timeoutMs, int32_t pauseMs);
// Closes and re-initialises the record, keeping its queue limits: 1 when an open platform socket was
// closed. A connected reliable socket tells its peer first.
int32_t NetSocket_Close(NetSocket* sock);

// --- query ---

int32_t NetSocket_IsOpen(const NetSocket* sock);
int32_t NetSocket_GetType(const NetSocket* sock); // NET_SOCK_RUDP when a session is attached
int32_t NetSocket_HasAddress(const NetSocket* sock);
uintptr_t NetSocket_GetUserData(const NetSocket* sock);

// --- one-shot senders ---

// Each sends one zent packet (sub-code 0) over a new TCP connection to a dotted address, trying to
// connect up to tries times with the pause between failed attempts: 1 when the whole packet went out.
// Command 276: texts a, b, c, number a, text d, number b, texts e, f, numbers c, d; command 277: texts a,
// b, c. Texts go with their NULs, numbers as 4 bytes. No reply is read.
int32_t Zent_SendCommand276(const char* host, int32_t port, int32_t tries, int32_t pauseMs, const char* textA,
                            const char* textB, const char* textC, uint32_t numberA, const char* textD,
                            uint32_t numberB, const char* textE, const char* textF, uint32_t numberC,
                            uint32_t numberD);
int32_t Zent_SendCommand277(const char* host, int32_t port, int32_t tries, int32_t pauseMs, const char* textA,
                            const char* textB, const char* textC);
