// Reliable UDP sessions: an ordered byte stream over UDP between two reliable NetSockets. The engine runs
// inside NetSocket_Process: it answers and drives a token handshake, acknowledges and reorders data
// segments, cuts the send queue into segments of at most 500 bytes, sends them through a window with
// retransmission on a measured time-out, keeps an idle connection alive and drops a silent one. A
// listening socket makes one "talker" socket per connecting peer; NetSocket_Accept hands them out.
//
// Every packet is a zent packet; the payload's numbers are u32, little-endian:
//   control (close, keep-alive, acknowledgement), 28 bytes: sender id, receiver id, parameter
//   data, 28 + n bytes (1 <= n <= 500): sender id, receiver id, sequence, the segment
//   handshake (connect, welcome), 36 bytes: sender id, receiver id (0xFFFFFFFF in a connect), token,
//   address (sent as 0), the sender's port
// Only the peer steers a session: packets from another address, with other ids or another token are
// ignored.
#pragma once

#include "core/ptr_array.h"

#include <netinet/in.h>
#include <stdint.h>

struct NetSocket;

enum RudpState {
    RUDP_STATE_IDLE = 0,           // no session
    RUDP_STATE_CONNECTING = 1,     // connect request sent, waiting for the welcome
    RUDP_STATE_LISTENING = 2,      // accepting connect requests
    RUDP_STATE_CONNECTED = 3,      // data may flow
    RUDP_STATE_WELCOME = 4,        // accepting side has sent its welcome, waiting for the connector's
    RUDP_STATE_WAIT_CONNECTED = 5, // connector has sent its welcome, waiting for its acknowledgement
};

// The state names: a header row "???" and then one row per state, by value + 1.
#define RUDP_STATE_NAME_COUNT 7
extern const char* const g_rudpStateNames[RUDP_STATE_NAME_COUNT];

enum RudpPacketType {
    RUDP_CONNECT = 0x2101,
    RUDP_CLOSE = 0x2102,
    RUDP_KEEPALIVE = 0x2103,
    RUDP_DATA = 0x2104,
    RUDP_WELCOME = 0x2105,
};

#define RUDP_ACK 0x1234              // sub-code: the acknowledgement of the packet with that command
#define RUDP_CONTROL_SIZE 28         // control packet
#define RUDP_DATA_HEADER_SIZE 28     // data packet without its segment
#define RUDP_HANDSHAKE_SIZE 36       // connect and welcome
#define RUDP_SEGMENT_MAX 500         // largest segment
#define RUDP_DATAGRAM_MAX (RUDP_DATA_HEADER_SIZE + RUDP_SEGMENT_MAX)
#define RUDP_REORDER_AHEAD_MAX 200   // a segment further ahead of the reorder list is dropped
#define RUDP_HANDSHAKE_RESEND_MS 5000
#define RUDP_HANDSHAKE_TIMEOUT_MS 60000
#define RUDP_KEEPALIVE_MS 60000
#define RUDP_SILENCE_MS 90000
#define RUDP_WINDOW_PERIOD_MS 100
#define RUDP_RTT_SAMPLES_MAX 30

// One resend-queue entry, followed in the same block by its packet.
struct RudpPacket {
    uint32_t command;   // RudpPacketType
    uint32_t sequence;  // data sequence; 0 for a keep-alive
    uint32_t firstSend; // tick of making, then of the first counted send
    uint32_t lastSend;  // tick of the last send; 0 = never
    uint32_t sendCount; // counted sends
    uint32_t length;    // bytes of the packet
};

// One reorder-list slot, followed in the same block by its segment.
struct RudpReorderSlot {
    uint32_t sequence;
    uint32_t receiveTick;
    uint32_t length;
};

struct RudpSession {
    uint32_t state;            // RudpState
    uint32_t token;            // the connector's random number for this connection attempt
    struct sockaddr_in peerAddr; // where session packets go
    int32_t peerSocketId;      // the peer socket's id
    NetSocket* parent;         // the listening socket of a talker until it is accepted
    PtrArray talkers;          // NetSocket pointers of a listening socket; owned
    int32_t maxTalkers;        // the listen backlog
    uint32_t lastReceive;      // tick of the last valid data, keep-alive or handshake completion
    uint32_t keepAlivePending; // a keep-alive is waiting for its acknowledgement
    uint32_t handshakeStart;   // tick the handshake began (or the talker was made)
    uint32_t lastHandshakeSend; // tick the pending handshake packet last went out whole; 0 = next round
    uint8_t* pendingHandshake; // the prepared connect or welcome packet (C heap)
    uint32_t pendingLength;
    int32_t reorderMax;        // largest length of the reorder list
    PtrArray reorder;          // RudpReorderSlot pointers; slot i is sequence nextExpected + i, null = gap
    uint32_t nextExpected;     // sequence of the next segment to deliver
    int32_t resendMax;         // largest number of packets waiting for acknowledgement
    PtrArray resend;           // RudpPacket pointers in sending order
    uint32_t nextSendSequence; // sequence of the next data segment
    int32_t rto;               // ms: a packet is sent again when its last send is at least this old
    uint32_t talker;           // 1 for a talker made by a listener
    int32_t rttSum;            // ms, decayed once RUDP_RTT_SAMPLES_MAX samples are held
    int32_t rttAverage;        // ms
    int32_t rttSamples;
    int32_t window;            // most resend-queue packets considered in one round
    uint32_t lastWindowAdjust; // tick
    int32_t resent;            // retransmissions in the current period
    int32_t sent;              // counted transmissions in the current period
    int32_t queueSum;          // sum of the per-round transmission counts considered
    int32_t queueSamples;      // rounds in the current period
    int32_t averageQueue;      // queueSum / queueSamples at the last growth check
    int32_t growthExponent;    // the next growth of the window is 2 to this power
    int32_t acknowledged;      // acknowledgements matched in the current period
};

// --- init / free ---

RudpSession* RudpSession_New(void); // C heap, initial values; null when memory is short
// Frees the pending packet, closes and frees every talker, frees the reorder and resend entries and
// destroys the lists; the block itself stays (NetSocket_Close frees it).
void RudpSession_Free(RudpSession* session);

// --- packets ---

// A new C-heap control packet {own id, peer id, parameter}; *length receives its size. Null when short
// of memory.
uint8_t* RudpSession_BuildControl(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t parameter,
                                  uint32_t* length);
// Sends a control packet to the peer: 1 when it went out whole.
int32_t RudpSession_SendAck(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t parameter);
// Sends the close notice up to 5 times while the socket is writable: 1 when one went out whole.
int32_t RudpSession_SendClose(NetSocket* sock);
// Replaces the pending handshake packet with {own id, receiver id, token, 0, own port}: the packet, or
// null.
uint8_t* RudpSession_PrepareHandshake(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t receiverId,
                                      uint32_t token);
// Sends the pending packet to addr and starts the handshake clock.
void RudpSession_SendHandshake(NetSocket* sock, const struct sockaddr_in* addr);
// Appends a resend entry: a data packet around data (ready false) or a copy of a complete packet (ready
// true). command -1 means RUDP_DATA; a negative sequence takes the next send sequence. 1 when appended.
int32_t RudpSession_QueueData(NetSocket* sock, const void* data, int32_t length, bool ready, int32_t command,
                              int64_t sequence);
// Sends an entry to the peer: 1 when it went out whole. counted: it counts as a (re)transmission.
int32_t RudpSession_Transmit(NetSocket* sock, RudpSession* session, RudpPacket* entry, bool counted,
                             uint32_t now);
// Removes the entry the acknowledgement names and takes a round-trip sample from it.
void RudpSession_OnAck(NetSocket* sock, uint32_t now, PtrArray* resend, uint32_t command, uint32_t sequence);
// Stores a copy in the empty reorder slot of the sequence: 1, or 0 (no such slot, filled, no memory).
int32_t RudpSession_StoreOutOfOrder(RudpSession* session, uint32_t sequence, const void* data, int32_t length);
uint32_t RudpSession_AllocTalkerPort(RudpSession* session); // a UDP pool port, 0 when none

// --- the engine (called by NetSocket) ---

// Starts the handshake of an open reliable socket towards addr: 1 when the connect request is prepared.
int32_t RudpSession_Connect(NetSocket* sock, const struct sockaddr_in* addr);
// One pump of a reliable socket: the connected flag; 0 when the socket closed during the pump.
int32_t RudpSession_Process(NetSocket* sock, int32_t recvRounds, int32_t sendRounds);
// Moves the first connected talker of a listening socket into sock (an initialised record): 1, or 0.
int32_t RudpSession_AcceptTalker(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize);
// The name of a state ("???" for a value outside them).
const char* RudpSession_StateName(uint32_t state);
