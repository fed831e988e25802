// DNS resolver: a small asynchronous client over one UDP socket that turns host names into IPv4
// addresses (A queries) and addresses into names (PTR queries), with up to 32 queries in flight, a
// rotating list of up to 10 servers, resends after silence, a total time-out per query and an
// optional answer cache; a blocking look-up is built on it. All state is process-wide.
#pragma once

#include "core/ptr_array.h"
#include "core/text.h"
#include "platform/pf_socket.h"

#include <stdint.h>

// The servers installed when the socket system starts: the resolvers of the local host, so that
// nothing is sent off the machine until the owner names other servers.
#define DNS_DEFAULT_SERVERS "127.0.0.53;127.0.0.1"

#define DNS_MAX_QUERIES 32        // query slots
#define DNS_MAX_SERVERS 10        // entries of the server list
#define DNS_NAME_SIZE 81          // a name or result: 80 characters and a NUL
#define DNS_SERVER_TEXT_SIZE 16   // a dotted server address
#define DNS_SERVER_PORT 53
#define DNS_RESEND_INTERVAL_MS 6000
#define DNS_QUERY_CAPACITY 500    // room for a query message
#define DNS_RECV_SIZE 512         // the largest plain DNS reply over UDP
#define DNS_POLL_ROUNDS 5
#define DNS_POLL_WAIT_US 50

enum DnsQueryState {
    DNS_FREE = 1,     // slot unused
    DNS_WAITING = 2,  // sent, no usable answer yet
    DNS_RESOLVED = 3, // result holds the answer
    DNS_FAILED = 4,   // time-out, no usable server, or the resolver closed
};

enum DnsQueryKind {
    DNS_KIND_A = 0,   // name to address
    DNS_KIND_PTR = 1, // address to name
};

// One query slot.
struct DnsQuery {
    uint32_t queryId;                        // id of the last query message sent for this slot
    int8_t state;                            // DnsQueryState
    uint32_t kind;                           // DnsQueryKind
    char name[DNS_NAME_SIZE];                // what is asked: a host name or a dotted address
    char result[DNS_NAME_SIZE];              // the answer: a dotted address or a name
    uint8_t resendCount;                     // successful resends
    uint32_t lastSendTick;                   // tick (ms) of the last send
    uint32_t resendInterval;                 // silence (ms) after which the query is sent again
    uint32_t totalTimeout;                   // ms from the start after which the query fails
    uint32_t startTick;                      // tick when the query was submitted
    char server[DNS_SERVER_TEXT_SIZE];       // server used last
    uint32_t nextServer;                     // where the next server search starts
    int32_t serverInUse;                     // index of the server used last, -1 before the first send
    uint8_t failed[DNS_MAX_SERVERS];         // 1 where that server gave this query an unusable answer
};

// One cached answer; the cache owns its entries.
struct DnsCacheEntry {
    uint32_t stored;               // wall-clock seconds when it was stored
    uint32_t kind;                 // DnsQueryKind of the question
    char name[DNS_NAME_SIZE];      // what was asked
    char address[DNS_NAME_SIZE];   // the answer
};

// Results of Dns_ParseResponse.
#define DNS_PARSE_RESULTS(X)                                                                       \
    X(DNS_PARSE_OK, 0, "answer found, or the name does not exist")                                 \
    X(DNS_PARSE_SHORT, -1, "shorter than a header")                                                \
    X(DNS_PARSE_NOT_RESPONSE, -11, "not a response")                                               \
    X(DNS_PARSE_SERVER_ERROR, -12, "the server reported an error")                                 \
    X(DNS_PARSE_QUESTION_COUNT, -13, "question count is not 1")                                    \
    X(DNS_PARSE_NO_ANSWER, -14, "no answer record")                                                \
    X(DNS_PARSE_QUESTION_CUT, -15, "question cut short")                                           \
    X(DNS_PARSE_ANSWER_CUT, -31, "answer record cut short")                                        \
    X(DNS_PARSE_DATA_CUT, -32, "answer data runs past the end")                                    \
    X(DNS_PARSE_DATA_LONG, -33, "answer data longer than 80 bytes")                                \
    X(DNS_PARSE_NAME_CUT, -35, "answer name runs past the end")                                    \
    X(DNS_PARSE_NO_RESULT, -99, "no answer of the kind asked")

enum DnsParseResult {
#define DNS_PARSE_ENUM(name, code, text) name = code,
    DNS_PARSE_RESULTS(DNS_PARSE_ENUM)
#undef DNS_PARSE_ENUM
};

// Failure codes of the other operations.
enum DnsResult {
    DNS_OPEN_BAD_PORT = -2,         // Dns_Open: port outside 0..65535
    DNS_OPEN_NO_SOCKET = -3,        // Dns_Open: socket creation failed
    DNS_OPEN_REUSE_FAILED = -6,     // Dns_Open: the address-reuse option failed
    DNS_OPEN_BIND_FAILED = -7,      // Dns_Open: bind failed
    DNS_SUBMIT_BAD_NAME = -1,       // Dns_Submit: no name, or longer than 80 characters
    DNS_SUBMIT_NO_SLOT = -3,        // Dns_Submit: all 32 slots taken
    DNS_SUBMIT_SEND_FAILED = -4,    // Dns_Submit: the first send failed (the slot stays free)
    DNS_FETCH_FAILED = -1,          // Dns_Fetch: the query failed
    DNS_FETCH_PENDING = -2,         // Dns_Fetch: no answer yet
    DNS_FETCH_NO_SLOT = -91,        // Dns_Fetch: slot -1
    DNS_FETCH_BAD_SLOT = -92,       // Dns_Fetch: any other slot outside 0..31
};

// Resolver state.
extern PfSocket g_dnsSocket;        // the UDP socket, PF_INVALID_SOCKET when closed
extern uint32_t g_dnsServerPort;    // server port, 53
extern int32_t g_dnsLocalPort;      // local port asked for at open (0 = any), -1 when closed
extern uint16_t g_dnsNextQueryId;   // id of the next query: 1..65535, never 0
extern long g_dnsPollTimeoutUs;     // wait of one poll round
extern char g_dnsServers[DNS_MAX_SERVERS][DNS_SERVER_TEXT_SIZE]; // server addresses
extern int32_t g_dnsServerCount;    // valid entries of g_dnsServers
extern DnsQuery g_dnsQueries[DNS_MAX_QUERIES]; // the query slots
extern PtrArray g_dnsCache;         // DnsCacheEntry pointers, oldest first
extern int32_t g_dnsCacheMax;       // most cached answers; 0 = cache off
extern int32_t g_dnsCacheLifetime;  // seconds a cached answer lives; 0 = cache off

// Open and close --------------------------------------------------------------------------------------

// Opens the socket on a local port (0: any) and frees every slot: 0, also when it is open on that
// port already (then nothing changes); otherwise a DNS_OPEN_* code.
int Dns_Open(int localPort);
// Frees the cached entries and closes the socket; the slots stay as they are.
void Dns_Close(void);

// Servers and cache -----------------------------------------------------------------------------------

// Installs the ";"-separated server list (blanks removed, empty entries skipped, at most 10, not
// checked to be addresses) and restarts the server rotation of every slot: the number of servers.
int Dns_SetServers(const char* list);
// Splits a list at ";" into at most 10 tokens: their number.
int Dns_ParseServerList(const char* list, TokenList* tokens);
// Keeps up to maximum answers for lifetime seconds; 0 for either turns the cache off. Any change
// empties the cache. 1 done, 0 for a negative argument.
int Dns_SetCache(int maximum, int lifetime);

// Queries (submit, poll until the slot index comes back, fetch once) ----------------------------------

// Starts a query of the kind for the name with a total time-out in ms: the slot index, or a
// DNS_SUBMIT_* code. A cached answer resolves the slot at once, without a message.
int Dns_Submit(int kind, const char* name, uint32_t totalTimeoutMs);
// Reads what arrived, resends and times out: the slot index once it is resolved or failed, -1 while
// it waits. A slot outside 0..31 is answered unchanged.
int Dns_Poll(int slot);
// Copies the name and result of a finished slot and frees it: the slot index when resolved, else a
// DNS_FETCH_* code. The result buffer is cleared first; buffers may be null.
int Dns_Fetch(int slot, char* name, int nameSize, char* result, int resultSize);
// Resolves a name to an address (16-byte result), waiting up to the time-out: 1, or 0 with the
// result "127.0.0.1" (empty when nothing could be submitted).
int Dns_ResolveBlocking(const char* name, char* result, uint32_t totalTimeoutMs);
// Frees a slot in use: 1, or 0 for an index outside 0..31 or a free slot.
int Dns_FreeSlot(int slot);
// Frees every slot: 0.
int Dns_FreeAllSlots(void);

// Inner steps, open for tests and for clients that drive the resolver themselves ----------------------

void Dns_InitSlot(int slot);
void Dns_ResetServerRotation(int slot);
// Sends the slot's query to its next usable server: 0, or -1.
int Dns_SendQuery(int slot);
// Writes a query message for the name into buffer: its length, or 0 when the name is refused (empty,
// over 79 characters, an empty label or one over 63 characters, a PTR name that is not a dotted
// address) or the message does not fit. On success *id (may be null) is the id used.
int Dns_BuildQuery(int kind, const char* name, uint8_t* buffer, int capacity, uint16_t* id);
// Fails waiting slots past their total time-out and resends those silent for the resend interval.
void Dns_CheckTimeouts(void);
// Reads a reply: a DnsParseResult. *id receives the reply's id when the header is whole; result
// (81 bytes) receives the answer on DNS_PARSE_OK.
int Dns_ParseResponse(const uint8_t* message, int length, uint16_t* id, char* result);
// The cached answer of (kind, name), expired entries removed first: 1 found (address filled), 0 not.
int Dns_CacheLookup(int kind, const char* name, char* address);
// Removes the expired entries: their number.
int Dns_CacheExpire(void);

// Query -----------------------------------------------------------------------------------------------

int Dns_IsOpen(void);
int Dns_ServerCount(void);
// The server at index; outside 0..count-1 the first address of DNS_DEFAULT_SERVERS.
const char* Dns_Server(int index);
// Slots that are not DNS_FREE.
int Dns_BusyCount(void);
const char* Dns_ParseResultText(int code);
