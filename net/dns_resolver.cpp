/*
 * A non-blocking DNS resolver over one UDP socket, built from a fixed table of query slots, a
 * server list and an optional expiring cache of answers. Dns_Submit takes a free slot and either
 * answers it from the cache or sends a query through Dns_SendQuery, which picks the next server
 * not marked as failed. Dns_Poll drains waiting datagrams, and HandleReply matches each one to a
 * slot by id, sender and echoed question; Dns_CheckTimeouts resends or fails waiting slots.
 * Dns_Fetch reads a finished slot and frees it, and Dns_ResolveBlocking chains these calls for one
 * A lookup. All state is file-level globals, and the shown code takes no lock around it.
 */
#include "net/dns_resolver.h"

#include "core/sys_util.h"
#include "net/net_system.h"
#include "platform/pf_time.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#define DNS_MAX_NAME_LENGTH 79  // longest name a query carries
#define DNS_MAX_LABEL_LENGTH 63
#define DNS_TYPE_A 1
#define DNS_TYPE_PTR 12
#define DNS_CLASS_IN 1
// A DNS header is the id, two flag bytes and four 16-bit counts; the question count sits at bytes
// 4 and 5 and the answer count at bytes 6 and 7.
#define DNS_HEADER_SIZE 12

PfSocket g_dnsSocket = PF_INVALID_SOCKET;
uint32_t g_dnsServerPort = DNS_SERVER_PORT;
int32_t g_dnsLocalPort = -1;
// Query ids run from 1 to 65535 and then wrap back to 1, so 0 is never sent (see Dns_BuildQuery).
uint16_t g_dnsNextQueryId = 1;
// Dns_Poll sets this back to DNS_POLL_WAIT_US before every wait.
long g_dnsPollTimeoutUs = DNS_POLL_WAIT_US;
char g_dnsServers[DNS_MAX_SERVERS][DNS_SERVER_TEXT_SIZE];
int32_t g_dnsServerCount = 0;
DnsQuery g_dnsQueries[DNS_MAX_QUERIES];
PtrArray g_dnsCache = {0, 0, -1, 10, nullptr};
// The cache is on only while both limits are nonzero; Dns_SetCache always sets or clears the two
// together.
int32_t g_dnsCacheMax = 0;
// This is compared against differences of NowSeconds values.
int32_t g_dnsCacheLifetime = 0;

// Every slot is free from the start, before the resolver is first opened.
static struct DnsSlotsAtStart {
    DnsSlotsAtStart()
    {
        for (DnsQuery& q : g_dnsQueries) {
            q.state = DNS_FREE;
            q.resendInterval = DNS_RESEND_INTERVAL_MS;
            q.serverInUse = -1;
        }
    }
} s_dnsSlotsAtStart;

static bool SlotValid(int slot)
{
    return slot >= 0 && slot < DNS_MAX_QUERIES;
}

static bool CacheOn(void)
{
    return g_dnsCacheMax != 0 && g_dnsCacheLifetime != 0;
}

static uint32_t NowSeconds(void)
{
    return (uint32_t)Pf_Time();
}

// At most size - 1 bytes are copied and the result is always terminated, so size must be at least
// 1. For example, size 4 and "abcdef" give "abc".
static void CopyBounded(char* dst, const char* src, size_t size)
{
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Bytes are in network order (big-endian): 0x12 0x34 reads as 0x1234.
static unsigned ReadU16(const uint8_t* p)
{
    return ((unsigned)p[0] << 8) | p[1];
}

static void WriteU16(uint8_t* p, unsigned v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

static int AsciiLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// The name a query of the kind carries: the name itself, or for PTR the reversed address under
// in-addr.arpa. False when the name is refused.
static bool QueryName(int kind, const char* name, char* out, size_t size)
{
    // The length limit is checked for both kinds before anything else, so an over-long name is
    // refused even for PTR.
    size_t len = strlen(name);
    if (len < 1 || len > DNS_MAX_NAME_LENGTH)
        return false;
    if (kind == DNS_KIND_A) {
        CopyBounded(out, name, size);
        return true;
    }
    if (kind != DNS_KIND_PTR)
        return false;
    int a, b, c, d;
    if (sscanf(name, "%d.%d.%d.%d", &a, &b, &c, &d) != 4)
        return false;
    int n = snprintf(out, size, "%d.%d.%d.%d.in-addr.arpa", d, c, b, a);
    // snprintf returns the length it wanted to write, so n >= size means the text was cut and the
    // name is refused.
    return n > 0 && (size_t)n < size;
}

// Writes the question (labels, zero byte, type, class) for the kind and name at buffer: its length, or
// 0 when the name is refused or it does not fit in capacity bytes.
static int WriteQuestion(int kind, const char* name, uint8_t* buffer, int capacity)
{
    char qname[DNS_NAME_SIZE + 32];
    if (!QueryName(kind, name, qname, sizeof(qname)))
        return 0;
    int pos = 0;
    const char* label = qname;
    for (;;) {
        const char* dot = strchr(label, '.');
        size_t len = dot != nullptr ? (size_t)(dot - label) : strlen(label);
        // An empty label would end the name early; a long one would read as a compression mark.
        if (len < 1 || len > DNS_MAX_LABEL_LENGTH)
            return 0;
        // pos never exceeds capacity, so the unsigned difference is the room left, which must hold
        // the length byte plus the label.
        if ((size_t)capacity - pos < len + 1)
            return 0;
        buffer[pos++] = (uint8_t)len;
        memcpy(buffer + pos, label, len);
        pos += (int)len;
        if (dot == nullptr)
            break;
        label = dot + 1;
    }
    // The terminating zero byte and the 4-byte type and class are each checked for room before
    // they are written.
    if (capacity - pos < 1)
        return 0;
    buffer[pos++] = 0;
    if (capacity - pos < 4)
        return 0;
    WriteU16(buffer + pos, kind == DNS_KIND_PTR ? DNS_TYPE_PTR : DNS_TYPE_A);
    WriteU16(buffer + pos + 2, DNS_CLASS_IN);
    return pos + 4;
}

// Whether a reply's question echoes the one the slot asked (names compared without case).
static bool QuestionMatches(const uint8_t* message, int length, const DnsQuery* q)
{
    // The expected question is rebuilt from the slot's kind and name, using the same writer that
    // built the sent query.
    uint8_t expected[DNS_QUERY_CAPACITY];
    int n = WriteQuestion((int)q->kind, q->name, expected, sizeof(expected));
    // The reply must carry exactly one question and be long enough to hold all n bytes of it after
    // the header.
    if (n == 0 || length < DNS_HEADER_SIZE || ReadU16(message + 4) != 1 || n > length - DNS_HEADER_SIZE)
        return false;
    // Label length bytes are at most 63, so they never fall in 'A'..'Z' and lowering leaves them
    // unchanged; only name letters compare without regard to case.
    for (int i = 0; i < n; i++)
        if (AsciiLower(message[DNS_HEADER_SIZE + i]) != AsciiLower(expected[i]))
            return false;
    return true;
}

// Steps over a name at *pos: labels up to a zero byte or a compression pointer. False when the
// message ends first (then *pos is the length).
static bool SkipName(const uint8_t* message, int length, int* pos)
{
    int p = *pos;
    while (p < length) {
        unsigned b = message[p];
        if (b == 0) {
            *pos = p + 1;
            return true;
        }
        // A byte with both top bits set starts a two-byte compression pointer, and the pointer
        // ends the name.
        if ((b & 0xC0) == 0xC0) {
            if (length - p < 2)
                break;
            *pos = p + 2;
            return true;
        }
        // A label of length b needs b bytes after its length byte.
        if (length - p - 1 < (int)b)
            break;
        p += 1 + (int)b;
    }
    *pos = length;
    return false;
}

static void CacheFreeAll(void)
{
    PtrArray_Clear(&g_dnsCache, 1);
}

static void CacheStore(int kind, const char* name, const char* address)
{
    char known[DNS_NAME_SIZE];
    // Storing is skipped when the cache is off or already holds this kind and name. The lookup
    // expires stale entries first, so an expired entry can be replaced.
    if (!CacheOn() || Dns_CacheLookup(kind, name, known))
        return;
    DnsCacheEntry* e = (DnsCacheEntry*)calloc(1, sizeof(DnsCacheEntry));
    if (e == nullptr)
        return;
    e->stored = NowSeconds();
    e->kind = (uint32_t)kind;
    CopyBounded(e->name, name, sizeof(e->name));
    CopyBounded(e->address, address, sizeof(e->address));
    // A nonzero result is taken to mean the entry was not kept, so it is freed here.
    if (PtrArray_AddDropOldest(&g_dnsCache, e, 1) != 0)
        free(e);
}

// Handles one datagram that came from `from`, for Dns_Poll.
static void HandleReply(const uint8_t* message, int length, const struct sockaddr_in* from)
{
    uint16_t id = 0;
    char result[DNS_NAME_SIZE];
    // Zeroing the buffer keeps the result empty when the parse writes nothing, as for a
    // nonexistent name.
    memset(result, 0, sizeof(result));
    int code = Dns_ParseResponse(message, length, &id, result);
    // Negative codes above DNS_PARSE_SERVER_ERROR are dropped; success and codes at or below it go
    // on to be matched to a slot.
    if (code < 0 && code > DNS_PARSE_SERVER_ERROR)
        return; // not a reply we can attribute
    DnsQuery* q = nullptr;
    // Only waiting slots are searched, and the first one with this id wins.
    for (DnsQuery& s : g_dnsQueries)
        if (s.state == DNS_WAITING && s.queryId == id) {
            q = &s;
            break;
        }
    if (q == nullptr)
        return;
    // Only the server and port the query went to may answer it, and only about what was asked.
    struct sockaddr_in server;
    if (!Net_MakeSockAddr(&server, q->server, (uint16_t)g_dnsServerPort) ||
        from->sin_addr.s_addr != server.sin_addr.s_addr || from->sin_port != server.sin_port ||
        !QuestionMatches(message, length, q))
        return;
    // A name that does not exist parses as DNS_PARSE_OK with an empty result, so it counts as
    // unusable. For an A query the result must also be address text.
    bool usable = code == DNS_PARSE_OK &&
                  (q->kind == DNS_KIND_A ? Ip_IsText(result) != 0 : result[0] != '\0');
    if (usable) {
        CopyBounded(q->result, result, sizeof(q->result));
        q->state = DNS_RESOLVED;
        CacheStore((int)q->kind, q->name, q->result);
    } else if (q->serverInUse >= 0 && q->serverInUse < DNS_MAX_SERVERS) {
        // Marking the server as failed leaves the slot waiting. The next resend in
        // Dns_CheckTimeouts skips this server, or fails the slot once every server is marked.
        q->failed[q->serverInUse] = 1;
    }
}

static bool SlotFinished(int slot)
{
    return g_dnsQueries[slot].state == DNS_RESOLVED || g_dnsQueries[slot].state == DNS_FAILED;
}

int Dns_Open(int localPort)
{
    if (localPort < 0 || localPort > 65535)
        return DNS_OPEN_BAD_PORT;
    // The server port returns to the default on every open.
    g_dnsServerPort = DNS_SERVER_PORT;
    // Reopening on the same port keeps the socket and all slots. A different port closes first,
    // which also empties the cache.
    if (g_dnsSocket != PF_INVALID_SOCKET) {
        if (g_dnsLocalPort == localPort)
            return 0;
        Dns_Close();
    }
    PfSocket s = Pf_SocketOpen(SOCK_DGRAM);
    if (s == PF_INVALID_SOCKET)
        return DNS_OPEN_NO_SOCKET;
    if (Pf_SocketSetReuseAddr(s, 1) != 0) {
        Pf_SocketClose(s);
        return DNS_OPEN_REUSE_FAILED;
    }
    struct sockaddr_in any;
    Net_MakeSockAddr(&any, nullptr, (uint16_t)localPort);
    if (Pf_SocketBind(s, &any) != 0) {
        Pf_SocketClose(s);
        return DNS_OPEN_BIND_FAILED;
    }
    // Each poll round has looked for readability already; a receive must never wait.
    Pf_SocketSetNonBlocking(s, 1);
    g_dnsSocket = s;
    g_dnsLocalPort = localPort;
    // A new socket starts with every slot reset, so any pending query is dropped.
    for (int i = 0; i < DNS_MAX_QUERIES; i++)
        Dns_InitSlot(i);
    return 0;
}

void Dns_Close(void)
{
    // Only the entries are freed; the limits stay, so the cache stays on with no entries. Waiting
    // slots fail at their next Dns_Poll because the socket is gone.
    CacheFreeAll();
    if (g_dnsSocket != PF_INVALID_SOCKET)
        Pf_SocketClose(g_dnsSocket);
    g_dnsSocket = PF_INVALID_SOCKET;
    g_dnsLocalPort = -1;
}

int Dns_IsOpen(void)
{
    return g_dnsSocket != PF_INVALID_SOCKET ? 1 : 0;
}

int Dns_ParseServerList(const char* list, TokenList* tokens)
{
    if (list == nullptr || tokens == nullptr)
        return 0;
    if (!TokenList_SplitSet(list, ";", DNS_MAX_SERVERS, tokens))
        return 0;
    return tokens->count;
}

int Dns_SetServers(const char* list)
{
    int count = 0;
    if (list != nullptr) {
        // Spaces and tabs are removed before splitting, so "a; b" yields "a" and "b".
        char* copy = (char*)malloc(strlen(list) + 1);
        if (copy != nullptr) {
            size_t n = 0;
            for (const char* p = list; *p != '\0'; p++)
                if (*p != ' ' && *p != '\t')
                    copy[n++] = *p;
            copy[n] = '\0';
            TokenList tokens;
            TokenList_Init(&tokens);
            count = Dns_ParseServerList(copy, &tokens);
            for (int i = 0; i < count; i++)
                Net_CopyIpText(g_dnsServers[i], tokens.items[i]);
            TokenList_Free(&tokens);
            free(copy);
        }
    }
    // Unused entries are emptied. A null list therefore clears every server.
    for (int i = count; i < DNS_MAX_SERVERS; i++)
        g_dnsServers[i][0] = '\0';
    g_dnsServerCount = count;
    // Every slot's rotation and failed marks are reset, because server indices now refer to the
    // new list.
    for (int i = 0; i < DNS_MAX_QUERIES; i++)
        Dns_ResetServerRotation(i);
    return count;
}

int Dns_ServerCount(void)
{
    return g_dnsServerCount;
}

const char* Dns_Server(int index)
{
    // An out-of-range index gives the first entry of DNS_DEFAULT_SERVERS, cut to fit this static
    // buffer, which each such call overwrites.
    static char first[DNS_SERVER_TEXT_SIZE];
    if (index >= 0 && index < g_dnsServerCount)
        return g_dnsServers[index];
    const char* list = DNS_DEFAULT_SERVERS;
    size_t n = strcspn(list, ";");
    if (n >= sizeof(first))
        n = sizeof(first) - 1;
    memcpy(first, list, n);
    first[n] = '\0';
    return first;
}

int Dns_SetCache(int maximum, int lifetime)
{
    if (maximum < 0 || lifetime < 0)
        return 0;
    // Changing the settings always discards the entries of a cache that is on.
    if (CacheOn()) {
        CacheFreeAll();
        g_dnsCacheMax = 0;
        g_dnsCacheLifetime = 0;
    }
    // Zero in either value leaves the cache off and counts as success.
    if (maximum == 0 || lifetime == 0)
        return 1;
    PtrArray_Destroy(&g_dnsCache, 1);
    // The third argument is maximum / 2 + 1 below 10 (4 gives 3), otherwise 10. On failure 0 is
    // returned and the cache stays off.
    if (PtrArray_Init(&g_dnsCache, maximum, maximum < 10 ? maximum / 2 + 1 : 10) != 0)
        return 0;
    g_dnsCacheMax = maximum;
    g_dnsCacheLifetime = lifetime;
    return 1;
}

int Dns_CacheExpire(void)
{
    if (!CacheOn())
        return 0;
    uint32_t now = NowSeconds();
    int removed = 0;
    // The walk goes backwards so that RemoveAt never shifts an entry that has not been visited
    // yet.
    for (int i = PtrArray_Count(&g_dnsCache) - 1; i >= 0; i--) {
        DnsCacheEntry* e = (DnsCacheEntry*)PtrArray_Get(&g_dnsCache, i);
        // The difference is taken in 64 bits. With a lifetime of 60 and stored 100, the entry is
        // kept at now 160 and removed at 161. Null entries are removed as well.
        if (e != nullptr && (int64_t)now - (int64_t)e->stored <= g_dnsCacheLifetime)
            continue;
        free(e);
        PtrArray_RemoveAt(&g_dnsCache, i);
        removed++;
    }
    return removed;
}

int Dns_CacheLookup(int kind, const char* name, char* address)
{
    // Expiring first means a stale entry is never returned. Names match exactly, with case, and
    // address must hold DNS_NAME_SIZE bytes.
    Dns_CacheExpire();
    if (name == nullptr || !CacheOn())
        return 0;
    int n = PtrArray_Count(&g_dnsCache);
    for (int i = 0; i < n; i++) {
        DnsCacheEntry* e = (DnsCacheEntry*)PtrArray_Get(&g_dnsCache, i);
        if (e != nullptr && e->kind == (uint32_t)kind && strcmp(e->name, name) == 0) {
            if (address != nullptr)
                CopyBounded(address, e->address, DNS_NAME_SIZE);
            return 1;
        }
    }
    return 0;
}

void Dns_InitSlot(int slot)
{
    if (!SlotValid(slot))
        return;
    DnsQuery* q = &g_dnsQueries[slot];
    q->queryId = 0;
    q->state = DNS_FREE;
    q->kind = DNS_KIND_A;
    memset(q->name, 0, sizeof(q->name));
    memset(q->result, 0, sizeof(q->result));
    q->resendCount = 0;
    // Dns_Submit copies this stamp into startTick, so the total timeout counts from
    // initialization.
    q->lastSendTick = Tick_Now();
    q->resendInterval = DNS_RESEND_INTERVAL_MS;
    q->totalTimeout = 0;
    q->startTick = 0;
    memset(q->server, 0, sizeof(q->server));
    Dns_ResetServerRotation(slot);
}

void Dns_ResetServerRotation(int slot)
{
    if (!SlotValid(slot))
        return;
    DnsQuery* q = &g_dnsQueries[slot];
    q->nextServer = 0;
    q->serverInUse = -1;
    memset(q->failed, 0, sizeof(q->failed));
}

int Dns_BuildQuery(int kind, const char* name, uint8_t* buffer, int capacity, uint16_t* id)
{
    if (name == nullptr || buffer == nullptr || capacity < DNS_HEADER_SIZE)
        return 0;
    // The question is written first, so a refused name uses no query id.
    int qlen = WriteQuestion(kind, name, buffer + DNS_HEADER_SIZE, capacity - DNS_HEADER_SIZE);
    if (qlen == 0)
        return 0;
    uint16_t used = g_dnsNextQueryId;
    memset(buffer, 0, DNS_HEADER_SIZE);
    WriteU16(buffer, used);
    // 0x01 in the first flag byte sets only recursion desired. The four counts are zeroed by the
    // memset, and then the question count is set to 1.
    buffer[2] = 0x01; // a standard query, recursion desired
    buffer[3] = 0x00;
    WriteU16(buffer + 4, 1);
    if (id != nullptr)
        *id = used;
    // 65535 wraps to 1, skipping 0.
    g_dnsNextQueryId = used == 65535 ? 1 : (uint16_t)(used + 1);
    return DNS_HEADER_SIZE + qlen;
}

int Dns_SendQuery(int slot)
{
    if (!SlotValid(slot) || g_dnsSocket == PF_INVALID_SOCKET)
        return -1;
    DnsQuery* q = &g_dnsQueries[slot];
    if (g_dnsServerCount <= 0) {
        q->state = DNS_FAILED;
        return -1;
    }
    // The search starts at nextServer, or at 0 once that has run past the list.
    int start = q->nextServer < (uint32_t)g_dnsServerCount ? (int)q->nextServer : 0;
    int chosen = start;
    // Failed servers are skipped in a circle. With 3 servers, nextServer 2 and server 2 failed,
    // server 0 is chosen; if all are failed the slot becomes DNS_FAILED.
    while (q->failed[chosen]) {
        chosen = (chosen + 1) % g_dnsServerCount;
        if (chosen == start) {
            q->state = DNS_FAILED;
            return -1;
        }
    }
    Net_CopyIpText(q->server, g_dnsServers[chosen]);
    q->serverInUse = chosen;
    // The next send starts after this server, so the sends rotate even when no server has failed.
    q->nextServer = (uint32_t)chosen + 1;

    uint8_t message[DNS_QUERY_CAPACITY];
    memset(message, 0, sizeof(message));
    uint16_t id = 0;
    int length = Dns_BuildQuery((int)q->kind, q->name, message, sizeof(message), &id);
    // Failures from here on return -1 without changing the state, so a waiting slot stays waiting
    // and is tried again on the next resend.
    if (length == 0)
        return -1;
    // A server entry that is no address is never sent to (its all-ones value would be a broadcast).
    struct sockaddr_in to;
    if (!Net_MakeSockAddr(&to, q->server, (uint16_t)g_dnsServerPort))
        return -1;
    if (Pf_SocketSendTo(g_dnsSocket, message, length, &to) != length)
        return -1;
    // Every send takes a new id, so a late reply to an earlier send no longer matches in
    // HandleReply.
    q->state = DNS_WAITING;
    q->queryId = id;
    q->lastSendTick = Tick_Now();
    return 0;
}

void Dns_CheckTimeouts(void)
{
    for (int i = 0; i < DNS_MAX_QUERIES; i++) {
        DnsQuery* q = &g_dnsQueries[i];
        if (q->state != DNS_WAITING)
            continue;
        uint32_t now = Tick_Now();
        // The total timeout counts from startTick; the resend interval counts from the last send.
        if (Tick_Diff(now, q->startTick) > q->totalTimeout) {
            q->state = DNS_FAILED;
        } else if (Tick_Diff(now, q->lastSendTick) > q->resendInterval) {
            q->resendInterval = DNS_RESEND_INTERVAL_MS;
            // resendCount counts only resends that were actually sent.
            if (Dns_SendQuery(i) == 0)
                q->resendCount++;
        }
    }
}

int Dns_Submit(int kind, const char* name, uint32_t totalTimeoutMs)
{
    // Up to DNS_NAME_SIZE - 1 bytes are taken here, but QueryName refuses names over 79, which
    // ends in DNS_SUBMIT_SEND_FAILED.
    if (name == nullptr || strlen(name) > DNS_NAME_SIZE - 1)
        return DNS_SUBMIT_BAD_NAME;
    Dns_CheckTimeouts();
    int slot = -1;
    for (int i = 0; i < DNS_MAX_QUERIES; i++)
        if (g_dnsQueries[i].state == DNS_FREE) {
            slot = i;
            break;
        }
    if (slot < 0)
        return DNS_SUBMIT_NO_SLOT;
    Dns_InitSlot(slot);
    DnsQuery* q = &g_dnsQueries[slot];
    q->startTick = q->lastSendTick;
    q->totalTimeout = totalTimeoutMs;
    q->kind = (uint32_t)kind;
    CopyBounded(q->name, name, sizeof(q->name));
    // A cache hit resolves the slot at once, without contacting any server.
    if (Dns_CacheLookup(kind, name, q->result)) {
        q->state = DNS_RESOLVED;
    } else if (Dns_SendQuery(slot) != 0) {
        // Its index is not given out, so nobody could free the slot later.
        Dns_InitSlot(slot);
        return DNS_SUBMIT_SEND_FAILED;
    }
    q->resendInterval = DNS_RESEND_INTERVAL_MS;
    return slot;
}

int Dns_Poll(int slot)
{
    // An invalid slot, -1 included, is returned unchanged.
    if (!SlotValid(slot))
        return slot;
    if (g_dnsSocket == PF_INVALID_SOCKET) {
        g_dnsQueries[slot].state = DNS_FAILED;
        return slot;
    }
    // Each round waits up to DNS_POLL_WAIT_US and handles one datagram, for whichever slot it
    // answers. The loop stops at the first wait that finds nothing.
    for (int round = 0; round < DNS_POLL_ROUNDS; round++) {
        g_dnsPollTimeoutUs = DNS_POLL_WAIT_US;
        int ready = Pf_SocketWait(g_dnsSocket, PF_WAIT_READ, g_dnsPollTimeoutUs);
        if (ready <= 0)
            break;
        uint8_t message[DNS_RECV_SIZE];
        memset(message, 0, sizeof(message));
        struct sockaddr_in from;
        memset(&from, 0, sizeof(from));
        int length = Pf_SocketRecvFrom(g_dnsSocket, message, sizeof(message), &from);
        if (length <= 0)
            continue;
        HandleReply(message, length, &from);
    }
    // -1 means still pending. The slot number comes back once the slot is resolved or failed, with
    // its server marks cleared.
    if (!SlotFinished(slot)) {
        Dns_CheckTimeouts();
        if (!SlotFinished(slot))
            return -1;
    }
    Dns_ResetServerRotation(slot);
    return slot;
}

int Dns_Fetch(int slot, char* name, int nameSize, char* result, int resultSize)
{
    // -1, which Dns_Poll returns while a query is pending, gets its own code ahead of the range
    // check.
    if (slot == -1)
        return DNS_FETCH_NO_SLOT;
    if (!SlotValid(slot))
        return DNS_FETCH_BAD_SLOT;
    if (result != nullptr && resultSize > 0)
        result[0] = '\0';
    DnsQuery* q = &g_dnsQueries[slot];
    if (q->state != DNS_RESOLVED && q->state != DNS_FAILED)
        return DNS_FETCH_PENDING;
    // The name is copied only when it fits whole; otherwise the buffer is left as it is.
    if (name != nullptr && nameSize > 0 && strlen(q->name) < (size_t)nameSize)
        strcpy(name, q->name);
    int answer;
    if (q->state == DNS_RESOLVED) {
        if (result != nullptr && resultSize > 0 && strlen(q->result) < (size_t)resultSize)
            strcpy(result, q->result);
        answer = slot;
    } else {
        if (result != nullptr && resultSize > 0)
            memset(result, 0, (size_t)resultSize);
        answer = DNS_FETCH_FAILED;
    }
    // Every fetched finished slot is freed, so a second fetch finds it free and returns
    // DNS_FETCH_PENDING.
    q->state = DNS_FREE;
    return answer;
}

int Dns_ResolveBlocking(const char* name, char* result, uint32_t totalTimeoutMs)
{
    if (result == nullptr)
        return 0;
    result[0] = '\0';
    // If the socket is not open yet, it is opened here on local port 0.
    if (g_dnsSocket == PF_INVALID_SOCKET)
        Dns_Open(0);
    if (g_dnsSocket == PF_INVALID_SOCKET)
        return 0;
    int slot = Dns_Submit(DNS_KIND_A, name, totalTimeoutMs);
    if (slot < 0)
        return 0;
    // The loop ends only when the slot finishes, which the slot's total timeout guarantees through
    // Dns_CheckTimeouts.
    while (Dns_Poll(slot) != slot)
        Pf_Sleep(1);
    // result must hold NET_IP_TEXT_SIZE bytes.
    if (Dns_Fetch(slot, nullptr, 0, result, NET_IP_TEXT_SIZE) == slot)
        return 1;
    // On a failed lookup the result is the loopback text and 0 is returned; the earlier failures
    // leave the result empty.
    strcpy(result, "127.0.0.1");
    return 0;
}

int Dns_BusyCount(void)
{
    int busy = 0;
    // Busy slots are waiting, resolved or failed ones that have not been fetched yet.
    for (const DnsQuery& q : g_dnsQueries)
        if (q.state != DNS_FREE)
            busy++;
    return busy;
}

int Dns_FreeSlot(int slot)
{
    if (!SlotValid(slot) || g_dnsQueries[slot].state == DNS_FREE)
        return 0;
    // A late reply to a freed slot matches nothing, because HandleReply searches only waiting
    // slots.
    g_dnsQueries[slot].state = DNS_FREE;
    return 1;
}

int Dns_FreeAllSlots(void)
{
    for (DnsQuery& q : g_dnsQueries)
        q.state = DNS_FREE;
    return 0;
}

int Dns_ParseResponse(const uint8_t* message, int length, uint16_t* id, char* result)
{
    char scratch[DNS_NAME_SIZE];
    // With a null result the answer goes to scratch, so a caller can check a reply without keeping
    // its result.
    if (result == nullptr)
        result = scratch;
    if (message == nullptr || length < DNS_HEADER_SIZE)
        return DNS_PARSE_SHORT;
    // The id is read before any other check, so a caller can attribute even a reply that fails
    // later checks.
    if (id != nullptr)
        *id = (uint16_t)ReadU16(message);
    // The top bit of the first flag byte marks a response.
    if ((message[2] & 0x80) == 0)
        return DNS_PARSE_NOT_RESPONSE;
    unsigned rcode = message[3] & 0x0F;
    if (rcode == 3)
        return DNS_PARSE_OK; // the name does not exist: no result
    if (rcode != 0)
        return DNS_PARSE_SERVER_ERROR;
    if (ReadU16(message + 4) != 1)
        return DNS_PARSE_QUESTION_COUNT;
    unsigned answers = ReadU16(message + 6);
    if (answers < 1)
        return DNS_PARSE_NO_ANSWER;
    int pos = DNS_HEADER_SIZE;
    // The result is ignored here: a cut name leaves pos at length, and the next check catches
    // that.
    SkipName(message, length, &pos);
    if (length - pos < 4)
        return DNS_PARSE_QUESTION_CUT;
    // The question type decides how answers are read; the class is skipped.
    unsigned qtype = ReadU16(message + pos);
    pos += 4;
    for (unsigned a = 0; a < answers; a++) {
        if (length - pos < 12)
            return DNS_PARSE_ANSWER_CUT;
        if (!SkipName(message, length, &pos))
            return DNS_PARSE_NAME_CUT;
        if (length - pos < 10)
            return DNS_PARSE_ANSWER_CUT;
        // A record's fixed part is type (+0), class (+2), TTL (+4) and data length (+8).
        unsigned type = ReadU16(message + pos);
        int dataLength = (int)ReadU16(message + pos + 8);
        pos += 10;
        if (dataLength > length - pos)
            return DNS_PARSE_DATA_CUT;
        if (dataLength > DNS_NAME_SIZE - 1)
            return DNS_PARSE_DATA_LONG;
        const uint8_t* data = message + pos;
        // For a PTR question, the first answer's data is taken whatever its type.
        if (qtype == DNS_TYPE_PTR) {
            // The name is taken as its bytes: label lengths become dots.
            int written = 0;
            for (int i = 0; i < dataLength && data[i] != 0; i++) {
                if (data[i] >= 32)
                    result[written++] = (char)data[i];
                else if (written > 0)
                    result[written++] = '.';
            }
            result[written] = '\0';
            return DNS_PARSE_OK;
        }
        // Only an A record with 4 data bytes is used; any other record is stepped over by its data
        // length.
        if (type == DNS_TYPE_A && dataLength == 4) {
            snprintf(result, DNS_NAME_SIZE, "%d.%d.%d.%d", data[0], data[1], data[2], data[3]);
            return DNS_PARSE_OK;
        }
        pos += dataLength;
    }
    return DNS_PARSE_NO_RESULT;
}

const char* Dns_ParseResultText(int code)
{
    switch (code) {
// Each entry of DNS_PARSE_RESULTS becomes one case that returns its text.
#define DNS_PARSE_TEXT(name, value, text)                                                          \
    case value:                                                                                    \
        return text;
        DNS_PARSE_RESULTS(DNS_PARSE_TEXT)
#undef DNS_PARSE_TEXT
    default:
        return "unknown result";
    }
}
