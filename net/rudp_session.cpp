/*
 * Runs a reliable, ordered byte stream over a UDP NetSocket. RudpSession_Process drives it on each
 * call: it drains datagrams through HandleDatagram and Dispatch, delivers reordered segments, runs
 * the state's timer, cuts the socket's send queue into sequenced packets on the resend list, sends
 * what the window allows and adapts the window. A connect sends a handshake with a random token; a
 * listener answers itself or through a talker socket on a pool port, both sides exchange WELCOME
 * handshakes, and an acknowledgement completes the exchange. Sent packets stay on the resend list
 * until acknowledged, and acknowledgements feed the round-trip average that sets the
 * retransmission time-out.
 */
#include "net/rudp_session.h"

#include "core/byte_buf.h"
#include "core/sys_util.h"
#include "net/net_socket.h"
#include "net/port_pool.h"
#include "net/zent.h"
#include "platform/pf_random.h"

#include <atomic>
#include <mutex>
#include <stdlib.h>
#include <string.h>

const char* const g_rudpStateNames[RUDP_STATE_NAME_COUNT] = {
    "???", "IDLE", "CONNECTING", "LISTENING", "CONNECTED", "WELCOME", "WAIT_CONNECTED",
};

#define ROUNDS_UNLIMITED 10000
#define TALKER_ROUNDS 10
#define CLOSE_NOTICES 5
#define NO_RECEIVER 0xFFFFFFFFu

const char* RudpSession_StateName(uint32_t state)
{
    // State n is named by entry n + 1, since entry 0 is the name for any value out of range.
    return state < RUDP_STATE_NAME_COUNT - 1 ? g_rudpStateNames[state + 1] : g_rudpStateNames[0];
}

// Tokens come from one generator for the process, seeded once from the system's random source, so that
// a connection attempt cannot be guessed from the clock or from socket set-up.
static uint32_t NextToken(void)
{
    // Each call advances a shared 64-bit counter by a fixed step and mixes the new value with two
    // multiply and xor-shift rounds, keeping the top 32 bits; the atomic add gives concurrent
    // callers distinct counter values, and call_once seeds it exactly once.
    static std::once_flag seeded;
    static std::atomic<uint64_t> state{0};
    std::call_once(seeded, [] { state.store(Pf_RandomSeed()); });
    uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

static uint8_t* EntryBytes(RudpPacket* entry)
{
    // Packet bytes live in the same allocation, right after the struct, which is why
    // RudpSession_QueueData allocates sizeof(RudpPacket) plus the length and one free releases
    // both.
    return reinterpret_cast<uint8_t*>(entry + 1);
}

static uint8_t* SlotBytes(RudpReorderSlot* slot)
{
    return reinterpret_cast<uint8_t*>(slot + 1);
}

static bool SameAddr(const struct sockaddr_in* a, const struct sockaddr_in* b)
{
    return a->sin_addr.s_addr == b->sin_addr.s_addr && a->sin_port == b->sin_port;
}

// Sends bytes from sock to addr: true when all of them went out.
static bool SendWhole(NetSocket* sock, const struct sockaddr_in* addr, const uint8_t* data, uint32_t length)
{
    // An empty packet counts as not sent, which also covers a handshake never prepared
    // (pendingLength 0).
    return length > 0 && NetSocket_SendToAddr(sock, addr, data, (int32_t)length) == (int32_t)length;
}

// --- init / free ---

RudpSession* RudpSession_New(void)
{
    // calloc leaves counters, sequences, ids and time stamps at 0; only the non-zero defaults
    // follow: an RTT average of 100 from one sample, a time-out of 5000 and a window of 128.
    RudpSession* s = (RudpSession*)calloc(1, sizeof(RudpSession));
    if (s == nullptr)
        return nullptr;
    s->state = RUDP_STATE_IDLE;
    s->peerAddr.sin_family = AF_INET;
    PtrArray_Init(&s->talkers, -1, 10);
    PtrArray_Init(&s->reorder, -1, 64);
    PtrArray_Init(&s->resend, -1, 64);
    s->reorderMax = 1000;
    s->resendMax = 1000;
    s->rto = 5000;
    s->rttSum = 100;
    s->rttAverage = 100;
    s->rttSamples = 1;
    s->window = 128;
    return s;
}

void RudpSession_Free(RudpSession* session)
{
    if (session == nullptr)
        return;
    free(session->pendingHandshake);
    session->pendingHandshake = nullptr;
    session->pendingLength = 0;
    for (int i = 0; i < PtrArray_Count(&session->talkers); i++) {
        NetSocket* talker = (NetSocket*)PtrArray_Get(&session->talkers, i);
        NetSocket_Close(talker);
        free(talker);
    }
    PtrArray_Destroy(&session->talkers, false);
    PtrArray_Destroy(&session->reorder, true);
    PtrArray_Destroy(&session->resend, true);
}

// --- packets ---

uint8_t* RudpSession_BuildControl(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t parameter,
                                  uint32_t* length)
{
    // Control packets carry three 32-bit fields after the header: this socket's id, the peer's id
    // and the parameter; the size check keeps them exactly RUDP_CONTROL_SIZE. The caller frees the
    // packet.
    if (length != nullptr)
        *length = 0;
    if (sock == nullptr || sock->session == nullptr)
        return nullptr;
    uint32_t own = (uint32_t)sock->id, peer = (uint32_t)sock->session->peerSocketId;
    FieldList fields;
    FieldList_Init(&fields);
    FieldList_AddU32(&fields, &own);
    FieldList_AddU32(&fields, &peer);
    FieldList_AddU32(&fields, &parameter);
    uint8_t* packet = nullptr;
    if (fields.ok && FieldList_Total(&fields) == RUDP_CONTROL_SIZE - ZENT_HEADER_SIZE)
        packet = Zent_NewPacket(command, subCode, (uint32_t)FieldList_Total(&fields));
    if (packet != nullptr) {
        FieldList_Pack(&fields, packet + ZENT_HEADER_SIZE);
        if (length != nullptr)
            *length = RUDP_CONTROL_SIZE;
    }
    FieldList_Free(&fields);
    return packet;
}

int32_t RudpSession_SendAck(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t parameter)
{
    uint32_t length = 0;
    uint8_t* packet = RudpSession_BuildControl(sock, command, subCode, parameter, &length);
    if (packet == nullptr)
        return 0;
    bool whole = SendWhole(sock, &sock->session->peerAddr, packet, length);
    free(packet);
    return whole ? 1 : 0;
}

int32_t RudpSession_SendClose(NetSocket* sock)
{
    uint32_t length = 0;
    uint8_t* packet = RudpSession_BuildControl(sock, RUDP_CLOSE, 0, 0, &length);
    if (packet == nullptr)
        return 0;
    int32_t any = 0;
    // Up to CLOSE_NOTICES copies go out while the socket stays writable, since a close is neither
    // queued for resending nor acknowledged.
    for (int i = 0; i < CLOSE_NOTICES && NetSocket_CanWrite(sock); i++)
        if (SendWhole(sock, &sock->session->peerAddr, packet, length))
            any = 1;
    free(packet);
    return any;
}

uint8_t* RudpSession_PrepareHandshake(NetSocket* sock, uint16_t command, uint16_t subCode, uint32_t receiverId,
                                      uint32_t token)
{
    if (sock == nullptr || sock->session == nullptr)
        return nullptr;
    RudpSession* s = sock->session;
    // An earlier handshake is dropped first, so the session holds at most one; the new packet
    // belongs to the session, freed by the next call or RudpSession_Free, not by the caller.
    free(s->pendingHandshake);
    s->pendingHandshake = nullptr;
    s->pendingLength = 0;
    // Handshakes carry five fields: own id, the receiver's id, the token, a zero and the local
    // port, which OnWelcome uses to follow a talker to its own port.
    uint32_t own = (uint32_t)sock->id, zero = 0, port = sock->port > 0 ? (uint32_t)sock->port : 0;
    FieldList fields;
    FieldList_Init(&fields);
    FieldList_AddU32(&fields, &own);
    FieldList_AddU32(&fields, &receiverId);
    FieldList_AddU32(&fields, &token);
    FieldList_AddU32(&fields, &zero);
    FieldList_AddU32(&fields, &port);
    uint8_t* packet = nullptr;
    if (fields.ok && FieldList_Total(&fields) == RUDP_HANDSHAKE_SIZE - ZENT_HEADER_SIZE)
        packet = Zent_NewPacket(command, subCode, (uint32_t)FieldList_Total(&fields));
    if (packet != nullptr) {
        FieldList_Pack(&fields, packet + ZENT_HEADER_SIZE);
        s->pendingHandshake = packet;
        s->pendingLength = RUDP_HANDSHAKE_SIZE;
    }
    FieldList_Free(&fields);
    return packet;
}

void RudpSession_SendHandshake(NetSocket* sock, const struct sockaddr_in* addr)
{
    if (sock == nullptr || sock->session == nullptr || addr == nullptr)
        return;
    RudpSession* s = sock->session;
    uint32_t now = Tick_Now();
    s->handshakeStart = now;
    // A failed send leaves lastHandshakeSend at 0, which makes the handshake timer resend on its
    // next run.
    s->lastHandshakeSend = SendWhole(sock, addr, s->pendingHandshake, s->pendingLength) ? now : 0;
}

int32_t RudpSession_QueueData(NetSocket* sock, const void* data, int32_t length, bool ready, int32_t command,
                              int64_t sequence)
{
    if (sock == nullptr || sock->session == nullptr || data == nullptr || length < 1)
        return 0;
    RudpSession* s = sock->session;
    if (PtrArray_Count(&s->resend) >= s->resendMax)
        return 0;
    if (!ready && length > RUDP_SEGMENT_MAX)
        return 0;
    // A negative sequence draws the next one; the counter moves only once the entry is on the
    // list, so a failed call skips no sequence number.
    bool drawn = sequence < 0;
    uint32_t seq = drawn ? s->nextSendSequence : (uint32_t)sequence;
    // Ready data is already a whole packet and is kept as given; otherwise the data header (own
    // id, peer id, sequence) precedes the payload.
    uint32_t packetLength = ready ? (uint32_t)length : (uint32_t)(RUDP_DATA_HEADER_SIZE + length);
    RudpPacket* entry = (RudpPacket*)malloc(sizeof(RudpPacket) + packetLength);
    if (entry == nullptr)
        return 0;
    // Command -1 means RUDP_DATA; command and sequence together pick the acknowledgement that
    // removes the entry.
    entry->command = command == -1 ? (uint32_t)RUDP_DATA : (uint32_t)command;
    entry->sequence = seq;
    entry->firstSend = Tick_Now();
    entry->lastSend = 0;
    entry->sendCount = 0;
    entry->length = packetLength;
    uint8_t* bytes = EntryBytes(entry);
    if (ready) {
        memcpy(bytes, data, (size_t)length);
    } else {
        ByteBuf writer;
        ByteBuf_Init(&writer, bytes, (int)packetLength, ZENT_HEADER_SIZE);
        Zent_InitPacket(bytes, RUDP_DATA, 0, packetLength - ZENT_HEADER_SIZE);
        ByteBuf_PutU32(&writer, (uint32_t)sock->id);
        ByteBuf_PutU32(&writer, (uint32_t)s->peerSocketId);
        ByteBuf_PutU32(&writer, seq);
        ByteBuf_PutBytes(&writer, data, length);
        if (!ByteBuf_IsOk(&writer)) {
            free(entry);
            return 0;
        }
    }
    if (PtrArray_Add(&s->resend, entry) != PTRARRAY_OK) {
        free(entry);
        return 0;
    }
    if (drawn)
        s->nextSendSequence++;
    return 1;
}

int32_t RudpSession_Transmit(NetSocket* sock, RudpSession* session, RudpPacket* entry, bool counted, uint32_t now)
{
    if (sock == nullptr || session == nullptr || entry == nullptr)
        return 0;
    // The socket is non-blocking: a send that would block is how it reports not being writable.
    if (!SendWhole(sock, &session->peerAddr, EntryBytes(entry), entry->length)) {
        // sendBlocked is cleared at the start of RudpSession_Process, so it reports a block within
        // the current call only.
        if (Pf_SocketLastError() == PF_SOCKERR_WOULDBLOCK)
            sock->sendBlocked = 1;
        return 0;
    }
    // Uncounted sends, such as a keep-alive repeat of the oldest entry, change neither the
    // statistics nor the entry's timing.
    if (counted) {
        entry->lastSend = now;
        entry->sendCount++;
        session->sent++;
        // The first counted send restarts firstSend, so a round-trip sample is measured from the
        // first transmission, or from the first after AdjustWindow reset sendCount.
        if (entry->sendCount == 1)
            entry->firstSend = now;
        else
            session->resent++;
    }
    return 1;
}

void RudpSession_OnAck(NetSocket* sock, uint32_t now, PtrArray* resend, uint32_t command, uint32_t sequence)
{
    if (sock == nullptr || sock->session == nullptr || resend == nullptr)
        return;
    RudpSession* s = sock->session;
    // Only the first entry matching command and sequence is removed; an acknowledgement without a
    // match, such as a repeat, changes nothing.
    for (int i = 0; i < PtrArray_Count(resend); i++) {
        RudpPacket* entry = (RudpPacket*)PtrArray_Get(resend, i);
        if (entry == nullptr || entry->command != command || entry->sequence != sequence)
            continue;
        s->acknowledged++;
        int64_t sample = Tick_Diff(now, entry->firstSend);
        int64_t sum = s->rttSum;
        // Below the sample maximum the sum just grows; at it, each new sample replaces one average
        // share. From the defaults (sum 100, one sample) an acknowledgement 300 ticks after the
        // first send gives sum 400 over two samples, average 200 and rto 1200.
        if (s->rttSamples < RUDP_RTT_SAMPLES_MAX) {
            s->rttSamples++;
            sum += sample;
        } else {
            sum = (RUDP_RTT_SAMPLES_MAX - 1) * sum / RUDP_RTT_SAMPLES_MAX + sample;
        }
        if (sum > INT32_MAX)
            sum = INT32_MAX;
        s->rttSum = (int32_t)sum;
        s->rttAverage = s->rttSum / s->rttSamples;
        s->rto = s->rttAverage > INT32_MAX - 1000 ? INT32_MAX : s->rttAverage + 1000;
        free(entry);
        PtrArray_RemoveAt(resend, i);
        return;
    }
}

int32_t RudpSession_StoreOutOfOrder(RudpSession* session, uint32_t sequence, const void* data, int32_t length)
{
    if (session == nullptr || data == nullptr || length < 1)
        return 0;
    // Slot i of the reorder list stands for sequence nextExpected + i; the wrapped difference
    // turns older sequences negative. Storing needs a null slot that ReceiveSegment made
    // beforehand.
    int32_t index = (int32_t)(sequence - session->nextExpected);
    if (index < 0 || index >= PtrArray_Count(&session->reorder) || PtrArray_Get(&session->reorder, index) != nullptr)
        return 0;
    RudpReorderSlot* slot = (RudpReorderSlot*)malloc(sizeof(RudpReorderSlot) + (size_t)length);
    if (slot == nullptr)
        return 0;
    slot->sequence = sequence;
    slot->receiveTick = Tick_Now();
    slot->length = (uint32_t)length;
    memcpy(SlotBytes(slot), data, (size_t)length);
    PtrArray_Set(&session->reorder, index, slot);
    return 1;
}

uint32_t RudpSession_AllocTalkerPort(RudpSession* session)
{
    return session == nullptr ? 0 : PortPool_Alloc(NET_SOCK_UDP);
}

// --- the engine ---

int32_t RudpSession_Connect(NetSocket* sock, const struct sockaddr_in* addr)
{
    if (!NetSocket_IsOpen(sock) || sock->session == nullptr || addr == nullptr)
        return 0;
    RudpSession* s = sock->session;
    // Only an idle session may connect; the token ties the later WELCOME to this attempt, and the
    // receiver id stays NO_RECEIVER until the WELCOME names it.
    if (s->state != RUDP_STATE_IDLE)
        return 0;
    s->peerAddr = *addr;
    s->token = NextToken();
    if (RudpSession_PrepareHandshake(sock, RUDP_CONNECT, 0, NO_RECEIVER, s->token) == nullptr)
        return 0;
    s->state = RUDP_STATE_CONNECTING;
    // The handshake timer resends the CONNECT until a WELCOME arrives or the handshake time-out
    // closes the socket.
    RudpSession_SendHandshake(sock, addr);
    return 1;
}

// One received session packet, its fields read within its length.
struct Incoming {
    struct sockaddr_in from;
    const uint8_t* data;
    int32_t size;
    ZentHeaderInfo info;
    uint32_t senderId;
    uint32_t receiverId;
    uint32_t parameter;
    // Read only from datagrams at least a handshake long; otherwise both stay 0.
    uint32_t addressField; // handshake packets only
    uint32_t portField;
};

// Whether a packet is from the session's peer: its address and both socket ids.
static bool FromPeer(const NetSocket* sock, const Incoming& in)
{
    const RudpSession* s = sock->session;
    return SameAddr(&in.from, &s->peerAddr) && in.receiverId == (uint32_t)sock->id &&
           in.senderId == (uint32_t)s->peerSocketId;
}

static bool IsHandshake(const Incoming& in)
{
    // Any non-acknowledgement at least a handshake long counts, whatever its command.
    return in.info.subCode != RUDP_ACK && in.size >= RUDP_HANDSHAKE_SIZE;
}

// Hands a non-session datagram to the raw callback.
static void HandRaw(NetSocket* sock, const Incoming& in, bool withHeader)
{
    if (sock->rawCallback == nullptr)
        return;
    ByteBuf reader;
    // Without a header the reader starts at byte 0 and the callback gets no header info.
    ByteBuf_Init(&reader, in.data, in.size, withHeader ? ZENT_HEADER_SIZE : 0);
    sock->rawCallback(sock, &in.from, withHeader ? &in.info : nullptr, &reader, sock->rawCallbackData);
}

static void DeliverInOrder(NetSocket* sock, RudpSession* s)
{
    // Stops at the first gap (a null slot) or when the receive queue refuses a copy, leaving that
    // slot for a later call.
    while (PtrArray_Count(&s->reorder) > 0) {
        RudpReorderSlot* slot = (RudpReorderSlot*)PtrArray_Get(&s->reorder, 0);
        if (slot == nullptr || !ChunkQueue_PushCopy(&sock->recvQueue, SlotBytes(slot), (int32_t)slot->length))
            return;
        free(slot);
        PtrArray_RemoveAt(&s->reorder, 0);
        s->nextExpected++;
    }
}

static void ReceiveSegment(NetSocket* sock, RudpSession* s, uint32_t q, const uint8_t* bytes, int32_t length)
{
    // The difference is taken as signed 32-bit so sequences may wrap: with nextExpected 5,
    // sequence 3 gives -2 and is acknowledged again as a duplicate.
    int64_t ahead = (int32_t)(q - s->nextExpected);
    int32_t k = PtrArray_Count(&s->reorder);
    if (ahead < 0) { // an old duplicate
        RudpSession_SendAck(sock, RUDP_DATA, RUDP_ACK, q);
        return;
    }
    if (ahead == 0) {
        // A stored slot 0 means this sequence already arrived and waits for queue room.
        if (k > 0 && PtrArray_Get(&s->reorder, 0) != nullptr) {
            RudpSession_SendAck(sock, RUDP_DATA, RUDP_ACK, q);
            return;
        }
        if (ChunkQueue_PushCopy(&sock->recvQueue, bytes, length)) {
            s->nextExpected++;
            // Slot 0 can only be a null gap here; removing it keeps slot i matched to nextExpected
            // + i.
            if (k > 0)
                PtrArray_RemoveAt(&s->reorder, 0); // the gap this segment filled
            RudpSession_SendAck(sock, RUDP_DATA, RUDP_ACK, q);
            DeliverInOrder(sock, s);
            return;
        }
        // The receive queue is full: keep the segment in the reorder list instead.
    }
    // d null slots are appended so index ahead exists: with 2 slots and ahead 3, d is 2; with no
    // slots and ahead 3, d is 4. Growth past RUDP_REORDER_AHEAD_MAX or reorderMax is skipped, and
    // the segment is then dropped unacknowledged for the sender to resend.
    int64_t d = k > 0 ? ahead - (k - 1) : ahead + 1;
    if (d >= 1 && d <= RUDP_REORDER_AHEAD_MAX && k + d <= s->reorderMax)
        for (int64_t i = 0; i < d; i++)
            if (PtrArray_Add(&s->reorder, nullptr) != PTRARRAY_OK)
                break;
    if (ahead < PtrArray_Count(&s->reorder)) {
        // A segment already stored is acknowledged again; a new one only once stored.
        if (PtrArray_Get(&s->reorder, (int)ahead) != nullptr || RudpSession_StoreOutOfOrder(s, q, bytes, length))
            RudpSession_SendAck(sock, RUDP_DATA, RUDP_ACK, q);
    }
    DeliverInOrder(sock, s);
}

// Makes a talker for a new connect request at a listening socket.
static void AddTalker(NetSocket* listener, const Incoming& in, uint32_t now)
{
    RudpSession* s = listener->session;
    NetSocket* talker = (NetSocket*)malloc(sizeof(NetSocket));
    if (talker == nullptr)
        return;
    NetSocket_Init(talker);
    // If socket creation fails the pool port is returned here; after creation NetSocket_Close does
    // so.
    uint32_t port = RudpSession_AllocTalkerPort(s);
    if (!NetSocket_CreateBound(talker, NET_SOCK_RUDP, listener->recvBufferSize, nullptr, (int32_t)port)) {
        if (port > 0)
            PortPool_SetInUse(port, NET_SOCK_UDP, 0);
        free(talker);
        return;
    }
    RudpSession* ts = talker->session;
    ts->talker = 1;
    // The talker adopts the connector's token and answers its id, so the connector's checks in
    // OnWelcome accept the talker's WELCOME.
    ts->token = in.parameter;
    if (RudpSession_PrepareHandshake(talker, RUDP_WELCOME, 0, in.senderId, in.parameter) == nullptr ||
        PtrArray_Add(&s->talkers, talker) != PTRARRAY_OK) {
        NetSocket_Close(talker); // returns the pool port
        free(talker);
        return;
    }
    ts->parent = listener;
    ts->peerAddr = in.from;
    uint16_t senderPort = 0;
    Net_SplitSockAddr(&in.from, talker->peerAddress, &senderPort);
    Net_CopyIpText(talker->address, talker->peerAddress);
    talker->peerPort = senderPort;
    ts->handshakeStart = now;
    // lastHandshakeSend 0 lets the talker's timer send the WELCOME on its first run.
    ts->lastHandshakeSend = 0;
    ts->peerSocketId = (int32_t)in.senderId;
    ts->state = RUDP_STATE_WELCOME;
}

static void OnConnect(NetSocket* sock, const Incoming& in, uint32_t now)
{
    RudpSession* s = sock->session;
    if (s->state != RUDP_STATE_LISTENING || !IsHandshake(in))
        return;
    // With no talkers allowed the listener takes the connection itself and leaves the listening
    // state, so later connect requests are ignored.
    if (s->maxTalkers < 1) {
        // The listening socket answers by itself.
        s->token = in.parameter;
        s->peerSocketId = (int32_t)in.senderId;
        s->peerAddr = in.from;
        s->handshakeStart = now;
        s->lastHandshakeSend = 0;
        if (RudpSession_PrepareHandshake(sock, RUDP_WELCOME, 0, in.senderId, in.parameter) != nullptr)
            s->state = RUDP_STATE_WELCOME;
        return;
    }
    // A repeated request (same token, same sender) makes its talker send the welcome again at once.
    for (int i = 0; i < PtrArray_Count(&s->talkers); i++) {
        NetSocket* t = (NetSocket*)PtrArray_Get(&s->talkers, i);
        if (t == nullptr || t->session == nullptr || t->session->token != in.parameter ||
            !SameAddr(&t->session->peerAddr, &in.from))
            continue;
        if (!t->connected)
            t->session->lastHandshakeSend = 0;
        return;
    }
    // Requests beyond maxTalkers unaccepted talkers are ignored; the connector keeps resending
    // until its time-out.
    if (PtrArray_Count(&s->talkers) < s->maxTalkers)
        AddTalker(sock, in, now);
}

static void OnWelcome(NetSocket* sock, const Incoming& in, uint32_t now)
{
    RudpSession* s = sock->session;
    switch (s->state) {
    case RUDP_STATE_CONNECTING: {
        // Only the host connected to may answer, with this attempt's token, naming this socket; it may
        // move the session to another of its ports (the talker's).
        if (!IsHandshake(in) || in.parameter != s->token || in.receiverId != (uint32_t)sock->id ||
            in.from.sin_addr.s_addr != s->peerAddr.sin_addr.s_addr)
            return;
        // The port field replaces the sender's port when it names another valid port: a WELCOME
        // sent from the listener's port 5000 with port field 5001 makes the session talk to 5001.
        s->peerAddr = in.from;
        uint16_t senderPort = ntohs(in.from.sin_port);
        if (in.portField >= 1 && in.portField <= 65535 && in.portField != senderPort)
            s->peerAddr.sin_port = htons((uint16_t)in.portField);
        s->peerSocketId = (int32_t)in.senderId;
        s->nextSendSequence = 0;
        s->state = RUDP_STATE_WAIT_CONNECTED;
        // The connector answers with its own WELCOME handshake carrying the token and the peer's
        // id; clearing lastHandshakeSend makes the timer send it at once.
        RudpSession_PrepareHandshake(sock, RUDP_WELCOME, 0, in.senderId, s->token);
        s->lastHandshakeSend = 0;
        return;
    }
    case RUDP_STATE_WAIT_CONNECTED:
        // The acknowledgement of the connector's WELCOME completes the exchange; its parameter
        // must echo the token.
        if (in.info.subCode != RUDP_ACK || in.parameter != s->token || !FromPeer(sock, in))
            return;
        sock->connected = 1;
        s->nextSendSequence = 0;
        s->state = RUDP_STATE_CONNECTED;
        s->lastReceive = now;
        RudpSession_OnAck(sock, now, &s->resend, RUDP_WELCOME, in.parameter);
        return;
    case RUDP_STATE_WELCOME:
    case RUDP_STATE_CONNECTED:
        if (!IsHandshake(in) || in.parameter != s->token || !FromPeer(sock, in))
            return;
        // A talker, or a self-answering listener, becomes connected on the connector's WELCOME; a
        // repeat of that WELCOME later is only answered with the acknowledgement again.
        if (s->state == RUDP_STATE_WELCOME) {
            sock->connected = 1;
            s->nextSendSequence = 0;
            s->nextExpected = 0;
            s->state = RUDP_STATE_CONNECTED;
            s->lastReceive = now;
        }
        RudpSession_SendAck(sock, RUDP_WELCOME, RUDP_ACK, s->token);
        return;
    default:
        return;
    }
}

static void Dispatch(NetSocket* sock, const Incoming& in, uint32_t now)
{
    RudpSession* s = sock->session;
    switch (in.info.command) {
    case RUDP_CONNECT:
        OnConnect(sock, in, now);
        return;
    case RUDP_WELCOME:
        OnWelcome(sock, in, now);
        return;
    case RUDP_CLOSE:
        // A CLOSE counts only from the connected peer; the socket stays open but idle.
        if (s->state == RUDP_STATE_CONNECTED && FromPeer(sock, in)) {
            s->state = RUDP_STATE_IDLE;
            sock->connected = 0;
        }
        return;
    default: // RUDP_KEEPALIVE, RUDP_DATA
        break;
    }
    if (s->state != RUDP_STATE_CONNECTED || !FromPeer(sock, in))
        return;
    // Any packet from the peer counts as a sign of life and lifts a pending keep-alive.
    s->keepAlivePending = 0;
    s->lastReceive = now;
    if (in.info.subCode == RUDP_ACK) {
        RudpSession_OnAck(sock, now, &s->resend, in.info.command, in.parameter);
        return;
    }
    if (in.info.command == RUDP_KEEPALIVE) {
        RudpSession_SendAck(sock, RUDP_KEEPALIVE, RUDP_ACK, in.parameter);
        return;
    }
    // A data packet with no payload after its header is ignored and not acknowledged.
    int32_t length = in.size - RUDP_DATA_HEADER_SIZE;
    if (length >= 1)
        ReceiveSegment(sock, s, in.parameter, in.data + RUDP_DATA_HEADER_SIZE, length);
}

static void HandleDatagram(NetSocket* sock, const struct sockaddr_in& from, int32_t size, uint32_t now)
{
    Incoming in;
    memset(&in, 0, sizeof(in));
    in.from = from;
    in.data = sock->recvBuffer;
    in.size = size;
    ByteBuf reader;
    // Datagrams that do not parse as this protocol's packets go to the raw callback whole.
    if (!Zent_ParseWithReader(in.data, size, &in.info, &reader)) {
        HandRaw(sock, in, false);
        return;
    }
    ByteBuf_GetU32(&reader, &in.senderId);
    ByteBuf_GetU32(&reader, &in.receiverId);
    ByteBuf_GetU32(&reader, &in.parameter);
    // Only commands from RUDP_CONNECT to RUDP_WELCOME belong to the session; others, and packets
    // too short for three fields, go to the raw callback with their header.
    bool session = in.info.command >= RUDP_CONNECT && in.info.command <= RUDP_WELCOME;
    if (!ByteBuf_IsOk(&reader) || !session) {
        HandRaw(sock, in, true);
        return;
    }
    if (size >= RUDP_HANDSHAKE_SIZE) {
        ByteBuf_GetU32(&reader, &in.addressField);
        ByteBuf_GetU32(&reader, &in.portField);
    }
    Dispatch(sock, in, now);
}

// The timer of the session's state. Answers false when it closed the socket. *keepAlive is set when
// a keep-alive is due.
static bool RunTimer(NetSocket* sock, uint32_t now, bool* keepAlive)
{
    RudpSession* s = sock->session;
    switch (s->state) {
    case RUDP_STATE_CONNECTED: {
        // RUDP_KEEPALIVE_MS of silence asks for one keep-alive until a packet clears
        // keepAlivePending; RUDP_SILENCE_MS ends the connection without sending a close.
        uint32_t silent = Tick_Diff(now, s->lastReceive);
        if (silent >= RUDP_KEEPALIVE_MS) {
            if (silent >= RUDP_SILENCE_MS) {
                s->state = RUDP_STATE_IDLE;
                sock->connected = 0;
            } else if (!s->keepAlivePending) {
                *keepAlive = true;
            }
        }
        return true;
    }
    case RUDP_STATE_LISTENING:
        // The listener runs each talker for a bounded number of rounds, and i advances only when
        // the talker is kept.
        for (int i = 0; i < PtrArray_Count(&s->talkers);) {
            NetSocket* t = (NetSocket*)PtrArray_Get(&s->talkers, i);
            if (NetSocket_IsOpen(t))
                NetSocket_Process(t, TALKER_ROUNDS, TALKER_ROUNDS);
            // A talker that closed, or ended idle before it was accepted, is of no use to anyone.
            if (!NetSocket_IsOpen(t) || t->session == nullptr || t->session->state == RUDP_STATE_IDLE) {
                NetSocket_Close(t);
                free(t);
                PtrArray_RemoveAt(&s->talkers, i);
            } else {
                i++;
            }
        }
        return true;
    case RUDP_STATE_CONNECTING:
    case RUDP_STATE_WAIT_CONNECTED:
        // Both handshake states give up RUDP_HANDSHAKE_TIMEOUT_MS after handshakeStart, closing
        // the socket; the session must not be used afterwards.
        if (Tick_Diff(now, s->handshakeStart) > RUDP_HANDSHAKE_TIMEOUT_MS) {
            NetSocket_Close(sock);
            return false;
        }
        if (s->lastHandshakeSend == 0 || Tick_Diff(now, s->lastHandshakeSend) > RUDP_HANDSHAKE_RESEND_MS)
            if (SendWhole(sock, &s->peerAddr, s->pendingHandshake, s->pendingLength))
                s->lastHandshakeSend = now;
        return true;
    case RUDP_STATE_WELCOME: {
        if (sock->connected)
            return true;
        // Between sends a WELCOME waits the retransmission time-out rather than the fixed
        // handshake interval.
        if (s->lastHandshakeSend != 0 && (int64_t)Tick_Diff(now, s->lastHandshakeSend) <= (int64_t)s->rto)
            return true;
        if (Tick_Diff(now, s->handshakeStart) > RUDP_HANDSHAKE_TIMEOUT_MS) {
            NetSocket_Close(sock);
            return false;
        }
        // A talker also answers from its listener's port, which the connector is sure to reach.
        NetSocket* parent = s->parent;
        bool viaParent = s->talker && parent != nullptr && parent->session != nullptr &&
                         parent->session->maxTalkers > 0;
        // With a parent, the WELCOME goes out from the talker, then the listener, then the talker
        // again; lastHandshakeSend is stamped if any of them succeeded.
        NetSocket* senders[3] = {sock, viaParent ? parent : nullptr, viaParent ? sock : nullptr};
        for (NetSocket* from : senders)
            if (from != nullptr && SendWhole(from, &s->peerAddr, s->pendingHandshake, s->pendingLength))
                s->lastHandshakeSend = now;
        return true;
    }
    default:
        return true;
    }
}

static void CutSegments(NetSocket* sock, RudpSession* s, int32_t rounds)
{
    // The receive buffer serves as scratch, so a segment is at most recvBufferSize bytes; bytes
    // leave the send queue only after their packet is on the resend list, so a failed step loses
    // none.
    for (int32_t r = 0; r < rounds && PtrArray_Count(&s->resend) < s->resendMax; r++) {
        int32_t n = ChunkQueue_TotalBytes(&sock->sendQueue);
        if (n > RUDP_SEGMENT_MAX)
            n = RUDP_SEGMENT_MAX;
        if (n < 1 || n > sock->recvBufferSize)
            return;
        if (ChunkQueue_Peek(&sock->sendQueue, sock->recvBuffer, n) < n)
            return;
        if (!RudpSession_QueueData(sock, sock->recvBuffer, n, false, -1, -1))
            return;
        ChunkQueue_Skip(&sock->sendQueue, n);
    }
}

// Sends what the window allows: how many packets went out.
static int32_t TransmitWindow(NetSocket* sock, RudpSession* s, uint32_t now)
{
    int32_t k = PtrArray_Count(&s->resend);
    // Only the first window entries are considered, oldest first, and the average of this count
    // feeds AdjustWindow's growth rule.
    if (k > s->window)
        k = s->window;
    s->queueSamples++;
    s->queueSum += k;
    int32_t sentNow = 0;
    for (int32_t i = 0; i < k; i++) {
        RudpPacket* entry = (RudpPacket*)PtrArray_Get(&s->resend, i);
        // An entry is sent when never sent or when rto has passed since its last send; the first
        // failed send ends the round.
        if (entry->lastSend != 0 && (int64_t)Tick_Diff(now, entry->lastSend) < (int64_t)s->rto)
            continue;
        if (!RudpSession_Transmit(sock, s, entry, true, now))
            break;
        sentNow++;
    }
    return sentNow;
}

static void SendKeepAlive(NetSocket* sock, RudpSession* s, uint32_t now)
{
    // With nothing outstanding a keep-alive with sequence 0 is queued so its acknowledgement
    // removes it; otherwise the oldest entry is resent uncounted, and any reply from the peer
    // clears keepAlivePending.
    if (PtrArray_Count(&s->resend) == 0) {
        uint32_t length = 0;
        uint8_t* packet = RudpSession_BuildControl(sock, RUDP_KEEPALIVE, 0, 0, &length);
        if (packet == nullptr)
            return;
        int32_t queued = RudpSession_QueueData(sock, packet, (int32_t)length, true, RUDP_KEEPALIVE, 0);
        free(packet);
        if (!queued)
            return;
        s->keepAlivePending = 1;
        RudpPacket* entry = (RudpPacket*)PtrArray_Get(&s->resend, PtrArray_Count(&s->resend) - 1);
        RudpSession_Transmit(sock, s, entry, true, now);
        return;
    }
    RudpSession_Transmit(sock, s, (RudpPacket*)PtrArray_Get(&s->resend, 0), false, now);
}

static void AdjustWindow(RudpSession* s, uint32_t now)
{
    // Runs at most once per RUDP_WINDOW_PERIOD_MS and judges the counts gathered since the last
    // run, which are reset at the end.
    if (Tick_Diff(now, s->lastWindowAdjust) <= RUDP_WINDOW_PERIOD_MS)
        return;
    s->lastWindowAdjust = now;
    // Any resend shrinks the window by the acknowledged share: window 128 with 100 sent and 75
    // acknowledged becomes 96, and entries from index 96 on get sendCount 0.
    if (s->resent > 0) {
        s->growthExponent = 0;
        if (s->acknowledged < s->sent) {
            int64_t window = (int64_t)s->window * s->acknowledged / s->sent;
            if (window < 1)
                window = 1;
            if (window < s->window) {
                // Packets beyond the smaller window start over: their next send counts as a first.
                for (int i = (int)window; i < PtrArray_Count(&s->resend); i++)
                    ((RudpPacket*)PtrArray_Get(&s->resend, i))->sendCount = 0;
            }
            s->window = (int32_t)window;
        }
    } else if (s->sent > 0 && (int64_t)s->acknowledged * 10 > (int64_t)s->sent * 8 && s->queueSamples > 0) {
        s->averageQueue = s->queueSum / s->queueSamples;
        if ((int64_t)s->averageQueue * 10 >= (int64_t)s->window * 9 && s->growthExponent < 10) {
            s->window += 1 << s->growthExponent;
            s->growthExponent++;
            if (s->window > s->resendMax)
                s->window = s->resendMax;
        }
    }
    s->queueSamples = 0;
    s->queueSum = 0;
    s->acknowledged = 0;
    s->resent = 0;
    s->sent = 0;
}

int32_t RudpSession_Process(NetSocket* sock, int32_t recvRounds, int32_t sendRounds)
{
    // Both flags report this call only, so they are cleared before any early return.
    sock->receiveIdle = 0;
    sock->sendBlocked = 0;
    if (!NetSocket_IsOpen(sock) || sock->session == nullptr)
        return 0;
    uint32_t now = Tick_Now();
    if (recvRounds < 0)
        recvRounds = ROUNDS_UNLIMITED;
    if (sendRounds < 0)
        sendRounds = ROUNDS_UNLIMITED;
    for (int32_t round = 0; round < recvRounds; round++) {
        // The socket is non-blocking: a receive that would block finds it not readable.
        struct sockaddr_in from;
        memset(&from, 0, sizeof(from));
        // The receive buffer holds one datagram, read in place by HandleDatagram before the next
        // receive overwrites it.
        int32_t n = NetSocket_RecvFrom(sock, &from, sock->recvBuffer, sock->recvBufferSize);
        if (n == 0)
            continue; // an empty datagram carries nothing
        if (n < 0) {
            int error = Pf_SocketLastError();
            if (error == PF_SOCKERR_MSGSIZE)
                continue; // too long for any session packet: dropped
            if (error == PF_SOCKERR_WOULDBLOCK)
                sock->receiveIdle = 1;
            break;
        }
        uint16_t port = 0;
        // The sender of every datagram, session packet or not, is recorded on the socket.
        Net_SplitSockAddr(&from, sock->peerAddress, &port);
        sock->peerPort = port;
        HandleDatagram(sock, from, n, now);
        if (!NetSocket_IsOpen(sock) || sock->session == nullptr)
            return 0; // the raw callback closed it
    }
    RudpSession* s = sock->session;
    // Segments held back by a full receive queue on an earlier call are delivered once the queue
    // has room.
    DeliverInOrder(sock, s);
    bool keepAlive = false;
    if (!RunTimer(sock, now, &keepAlive))
        return 0; // closed by its handshake timer: the session is gone
    // Sending runs only while connected; a listener handles its talkers in RunTimer and then
    // returns 0 here.
    if (!sock->connected)
        return 0;
    CutSegments(sock, s, sendRounds);
    int32_t sentNow = TransmitWindow(sock, s, now);
    // A keep-alive goes out only in a call that sent nothing else.
    if (keepAlive && sentNow == 0)
        SendKeepAlive(sock, s, now);
    AdjustWindow(s, now);
    return (int32_t)sock->connected;
}

int32_t RudpSession_AcceptTalker(NetSocket* listener, NetSocket* sock, int32_t recvBufferSize)
{
    if (listener == nullptr || listener->session == nullptr || sock == nullptr)
        return 0;
    RudpSession* s = listener->session;
    for (int i = 0; i < PtrArray_Count(&s->talkers); i++) {
        NetSocket* t = (NetSocket*)PtrArray_Get(&s->talkers, i);
        // The first connected talker is taken, in the order the talkers were added.
        if (t == nullptr || !t->connected)
            continue;
        *sock = *t; // the record moves: its buffers, queues and session now belong to sock
        free(t);
        PtrArray_RemoveAt(&s->talkers, i);
        sock->session->parent = nullptr; // the listener may go away; the handshake is over
        // The receive buffer is resized for the accepting caller; the talker's size came from the
        // listener.
        NetSocket_ReserveRecvBuffer(sock, recvBufferSize);
        return 1;
    }
    return 0;
}
