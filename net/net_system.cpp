/*
 * Wraps the platform socket and interface calls for the rest of the network library. Net_Init
 * starts the platform sockets and opens the resolver once, guarded by g_netInitialized, and
 * Net_Cleanup undoes both; the id counter it seeds is handed out by Net_NextSocketId. The
 * local-host functions read the platform's address and adapter tables by a size query followed by
 * a read into a heap buffer, and the address helpers convert between dotted text, four bytes and
 * sockaddr_in. The LAN look-ups copy the valid rows of the ARP table, or send a NetBIOS
 * node-status request by UDP and unpack the host's names and hardware address from its reply.
 */
#include "net/net_system.h"

#include "core/line_sink.h"
#include "core/sys_util.h"
#include "core/text.h"
#include "net/dns_resolver.h"
#include "net/port_pool.h"
#include "platform/pf_debug.h"

#include <arpa/inet.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#define NET_ARP_MAX_ROWS 257        // the one buffer the ARP table is read into
#define NETBIOS_REPLY_SIZE 1000
#define NETBIOS_MAX_STRAY 16        // datagrams from elsewhere ignored before giving up
#define NETBIOS_QUERY_ID 0xA248
// Reply layout as NetBios_QueryNode reads it: the name count is the byte at offset 56, entries of
// 18 bytes start at 57, and the six-byte hardware address follows the last entry.
#define NETBIOS_NAME_COUNT_AT 56
#define NETBIOS_NAMES_AT 57
#define NETBIOS_ENTRY_SIZE 18
#define NETBIOS_MIN_REPLY 75

const uint8_t NET_MAKER_OUI[3] = {0x02, 0x51, 0x4D};

uint32_t g_netInitialized = 0;
uint32_t g_netBigEndian = 0;
int32_t g_netSocketIdCounter = 0;
long g_netBiosWaitUs = 10000;

// The node-status request for the wildcard name "*": header, encoded name, type NBSTAT, class IN.
static const uint8_t NETBIOS_STATUS_REQUEST[NETBIOS_REQUEST_SIZE] = {
    0xA2, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20,
    'C',  'K',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',
    'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',  'A',
    'A',  'A',  'A',  'A',  'A',  'A',  0x00, 0x00, 0x21, 0x00, 0x01,
};

uint32_t Net_Init(void)
{
    // A second call returns 1 without reseeding the id counter or reopening the resolver.
    if (g_netInitialized)
        return 1;
    // The port pool is set up once, statically, so that its registrations outlive a stop and a
    // start of the socket system.
    srand(Tick_Now());
    g_netSocketIdCounter = rand();
    // After a failed start-up g_netInitialized stays 0, so a later call tries again.
    if (Pf_SocketStartup() != 0) {
        Pf_SocketCleanup();
        return 0;
    }
    Dns_Open(0);
    Dns_SetServers(DNS_DEFAULT_SERVERS);
    // The first byte in memory of 0x1234 is 0x12 only on a big-endian host; the flag is only
    // reported here.
    uint16_t probe = 0x1234;
    uint8_t first;
    memcpy(&first, &probe, 1);
    g_netBigEndian = first == 0x12 ? 1 : 0;
    if (g_netBigEndian)
        Console_Printf("***** ERROR: SHOULD %s#define WORDS_BIGENDIAN!!", "");
    if (sizeof(int) != 4)
        Pf_DebugOutput("sizeof(int) != 4\n");
    g_netInitialized = 1;
    return 1;
}

uint32_t Net_Cleanup(void)
{
    if (g_netInitialized) {
        Dns_Close();
        Pf_SocketCleanup();
        g_netInitialized = 0;
    }
    return 1;
}

uint32_t Net_LookupIfAddr(const char* name, char* text)
{
    // The interface is chosen by the first decimal digit in the name, not by the name itself:
    // "eth1" and "ppp1" both ask for the second non-loopback address, and a name without digits,
    // or null, asks for the first.
    int wanted = 0;
    if (name != nullptr) {
        for (const char* p = name; *p != '\0'; p++)
            if (*p >= '0' && *p <= '9') {
                wanted = *p - '0';
                break;
            }
    }
    if (text == nullptr)
        return 0;
    text[0] = '\0';
    uint32_t count = 0;
    // The first call, with no buffer, only reports the row count; any other answer than "more
    // data" means no rows or an unreadable table.
    if (Pf_GetIpAddrTable(nullptr, &count) != PF_NETIF_MORE_DATA)
        return 0; // empty, or unreadable
    PfIpAddrRow* rows = (PfIpAddrRow*)calloc(count, sizeof(PfIpAddrRow));
    if (rows == nullptr)
        return 0;
    uint32_t found = 0;
    if (Pf_GetIpAddrTable(rows, &count) == PF_NETIF_OK) {
        int number = 0;
        for (uint32_t i = 0; i < count; i++) {
            const uint8_t* a = rows[i].addr;
            if (a[0] == 127 && a[1] == 0 && a[2] == 0 && a[3] == 1)
                continue;
            if (number++ == wanted) {
                snprintf(text, NET_IP_TEXT_SIZE, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
                found = 1;
                break;
            }
        }
    }
    free(rows);
    return found;
}

uint32_t Net_GetIfAddr(const char* name, char* text)
{
    if (text != nullptr)
        text[0] = '\0';
    return Net_LookupIfAddr(name, text);
}

int32_t Net_AdapterCount(void)
{
    uint32_t count = 0;
    if (Pf_GetAdapters(nullptr, &count) != PF_NETIF_MORE_DATA)
        return 0;
    // A count that does not fit an int32_t is reported as 0, like no adapter.
    return count > INT32_MAX ? 0 : (int32_t)count;
}

PfAdapterInfo* Net_GetAdapters(int32_t* count)
{
    int32_t n = Net_AdapterCount();
    if (count != nullptr)
        *count = n;
    if (n <= 0)
        return nullptr;
    PfAdapterInfo* list = (PfAdapterInfo*)calloc((size_t)n, sizeof(PfAdapterInfo));
    if (list == nullptr)
        return nullptr;
    // The list is sized by the earlier count; got then holds how many adapters the platform wrote,
    // and that replaces *count.
    uint32_t got = (uint32_t)n;
    if (Pf_GetAdapters(list, &got) != PF_NETIF_OK) {
        free(list);
        return nullptr;
    }
    if (count != nullptr)
        *count = (int32_t)got;
    return list;
}

uint32_t Net_GetAdapterMac(int index, uint8_t* mac)
{
    if (index < 0 || mac == nullptr)
        return 0;
    int32_t count = 0;
    PfAdapterInfo* list = Net_GetAdapters(&count);
    if (list == nullptr)
        return 0;
    uint32_t ok = 0;
    if (index < count) {
        memcpy(mac, list[index].address, NET_MAC_SIZE);
        ok = 1;
    }
    free(list);
    return ok;
}

uint32_t Net_GetWanIp(int wanSide, char* text)
{
    if (wanSide)
        return Net_GetIfAddr("ppp0", text);
    if (!Net_GetIfAddr("eth0", text))
        return 0;
    if (strcmp(text, "1.0.0.0") == 0) {
        text[0] = '\0';
        return 0;
    }
    return 1;
}

uint32_t Net_GetNetmask(int ignored, char* text)
{
    if (text == nullptr)
        return 0;
    strcpy(text, "255.255.255.0");
    return 1;
}

uint32_t Net_GetGateway(char* text)
{
    if (text == nullptr)
        return 0;
    strcpy(text, "192.168.1.254");
    return 1;
}

void Net_CopyIpText(char* field, const char* text)
{
    Str_CopyBounded(field, text, NET_IP_TEXT_SIZE);
}

uint32_t Net_ParseIp(uint8_t* bytes, const char* text)
{
    return Ip_Parse(text, bytes) ? 1 : 0;
}

void Net_FormatIp(const uint8_t* bytes, char* text)
{
    if (text == nullptr || bytes == nullptr)
        return;
    snprintf(text, NET_IP_TEXT_SIZE, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

int32_t Net_IpCompare(const uint8_t* a, const uint8_t* b)
{
    // A null pointer sorts before any address and two nulls compare equal, so these cases give -1,
    // 1 or 0.
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return memcmp(a, b, 4);
}

uint32_t Net_MakeSockAddr(struct sockaddr_in* addr, const char* text, uint16_t port)
{
    if (addr == nullptr)
        return 0;
    memset(addr, 0, sizeof(*addr));
    addr->sin_family = AF_INET;
    addr->sin_port = htons(port);
    if (text == nullptr || text[0] == '\0') {
        addr->sin_addr.s_addr = htonl(INADDR_ANY);
        return 1;
    }
    addr->sin_addr.s_addr = Pf_InetAddr(text);
    return addr->sin_addr.s_addr != INADDR_NONE ? 1 : 0;
}

void Net_SplitSockAddr(const struct sockaddr_in* addr, char* text, uint16_t* port)
{
    if (addr == nullptr)
        return;
    if (text != nullptr) {
        if (addr->sin_addr.s_addr == INADDR_NONE)
            text[0] = '\0';
        else
            Pf_InetNtoa(addr->sin_addr.s_addr, text);
    }
    if (port != nullptr)
        *port = ntohs(addr->sin_port);
}

void Net_SockAddrToText(const struct sockaddr_in* addr, char* text, uint16_t* port)
{
    Net_SplitSockAddr(addr, text, port);
}

uint32_t Net_InetAddr(const char* text)
{
    return Pf_InetAddr(text);
}

void Net_Ntoa(char* text, uint32_t addr)
{
    Pf_InetNtoa(addr, text);
}

int32_t Net_IsValidMac(const uint8_t* mac)
{
    if (mac == nullptr)
        return 0;
    // Both flags start true and each byte can only clear them, so after six bytes they tell
    // whether every byte was 0x00 or every byte 0xFF.
    bool zeros = true, ones = true;
    for (int i = 0; i < NET_MAC_SIZE; i++) {
        zeros = zeros && mac[i] == 0x00;
        ones = ones && mac[i] == 0xFF;
    }
    return zeros || ones ? 0 : 1;
}

int32_t Net_IsMakerMac(const uint8_t* mac)
{
    if (mac == nullptr)
        return 0;
    return memcmp(mac, NET_MAKER_OUI, sizeof(NET_MAKER_OUI)) == 0 ? 1 : 0;
}

uint32_t Net_MacToPrivateIp(const char* macText, char* text)
{
    if (macText == nullptr || text == nullptr)
        return 0;
    size_t len = strlen(macText);
    if (len < 6)
        return 0;
    const char* tail = macText + len - 6;
    int bytes[3];
    for (int i = 0; i < 3; i++) {
        int hi = Hex_DigitValue(tail[2 * i]);
        int lo = Hex_DigitValue(tail[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return 0;
        bytes[i] = hi * 16 + lo;
    }
    snprintf(text, NET_IP_TEXT_SIZE, "10.%d.%d.%d", bytes[0], bytes[1], bytes[2]);
    return 1;
}

int32_t Net_IsReadable(PfSocket s)
{
    int ready = Pf_SocketWait(s, PF_WAIT_READ, 0);
    // Pf_SocketWait may return a negative error; only a positive result with the read bit set
    // counts.
    return ready > 0 && (ready & PF_WAIT_READ) ? 1 : 0;
}

int32_t Net_IsWritable(PfSocket s)
{
    int ready = Pf_SocketWait(s, PF_WAIT_WRITE, 0);
    return ready > 0 && (ready & PF_WAIT_WRITE) ? 1 : 0;
}

int32_t Net_NextSocketId(void)
{
    // A counter never seeded, or seeded by rand() with 0 or less, starts at 1, so every id handed
    // out is positive.
    if (g_netSocketIdCounter < 1)
        g_netSocketIdCounter = 1;
    int32_t id = g_netSocketIdCounter;
    // Back to 1 after the largest value instead of overflowing.
    g_netSocketIdCounter = id == INT32_MAX ? 1 : id + 1;
    return id;
}

uint32_t Net_SetDnsServers(const char* list)
{
    return (uint32_t)Dns_SetServers(list);
}

ArpEntry* Net_GetArpTable(int32_t* count)
{
    if (count != nullptr)
        *count = 0;
    // One fixed buffer of NET_ARP_MAX_ROWS rows is passed; n holds its capacity on entry and the
    // number of rows written on return.
    PfArpRow* rows = (PfArpRow*)calloc(NET_ARP_MAX_ROWS, sizeof(PfArpRow));
    if (rows == nullptr)
        return nullptr;
    uint32_t n = NET_ARP_MAX_ROWS;
    ArpEntry* entries = nullptr;
    // Valid rows are counted first so the result array holds exactly them; the second pass fills
    // it in table order.
    if (Pf_GetArpTable(rows, &n, 1) == PF_NETIF_OK) {
        int valid = 0;
        for (uint32_t i = 0; i < n; i++)
            if (Net_IsValidMac(rows[i].phys))
                valid++;
        // With no valid row no array is allocated, so the caller gets null with *count still 0.
        if (valid > 0)
            entries = (ArpEntry*)calloc((size_t)valid, sizeof(ArpEntry));
        if (entries != nullptr) {
            int k = 0;
            for (uint32_t i = 0; i < n; i++) {
                if (!Net_IsValidMac(rows[i].phys))
                    continue;
                Net_FormatIp(rows[i].addr, entries[k].ip);
                memcpy(entries[k].mac, rows[i].phys, NET_MAC_SIZE);
                k++;
            }
            if (count != nullptr)
                *count = valid;
        }
    }
    free(rows);
    return entries;
}

void NetBios_CopyName(char* dst, const char* src)
{
    if (dst == nullptr)
        return;
    Str_CopyBounded(dst, src, NETBIOS_NAME_SIZE);
    size_t n = strlen(dst);
    // NetBIOS names are padded with spaces to their fixed length; this cuts "SERVER" followed by
    // nine blanks down to "SERVER".
    while (n > 0 && dst[n - 1] == ' ')
        n--;
    dst[n] = '\0';
}

uint32_t NetBios_SendStatusQuery(const char* host, uint8_t* buffer, int size)
{
    // The same buffer receives the reply, so size bounds how much of a reply is kept.
    if (host == nullptr || host[0] == '\0' || buffer == nullptr || size < NETBIOS_REQUEST_SIZE)
        return 0;
    struct sockaddr_in to;
    if (!Net_MakeSockAddr(&to, host, NETBIOS_PORT))
        return 0;
    memcpy(buffer, NETBIOS_STATUS_REQUEST, NETBIOS_REQUEST_SIZE);
    PfSocket s = Pf_SocketOpen(SOCK_DGRAM);
    if (s == PF_INVALID_SOCKET)
        return 0;
    if (Pf_SocketSendTo(s, buffer, NETBIOS_REQUEST_SIZE, &to) != NETBIOS_REQUEST_SIZE) {
        Pf_SocketClose(s);
        return 0;
    }
    uint32_t answer = 0;
    uint32_t start = Tick_Now();
    // The loop ends at the deadline, at the first reply that passes the checks below, on a wait or
    // receive error, or after NETBIOS_MAX_STRAY datagrams that fail them.
    for (int stray = 0; stray < NETBIOS_MAX_STRAY; stray++) {
        // Tick differences are in milliseconds and the budget in microseconds: with
        // g_netBiosWaitUs at 10000 and 4 ms gone, the wait below gets 6000.
        long waited = (long)Tick_Diff(Tick_Now(), start) * 1000;
        if (waited >= g_netBiosWaitUs)
            break;
        int ready = Pf_SocketWait(s, PF_WAIT_READ | PF_WAIT_EXCEPT, g_netBiosWaitUs - waited);
        if (ready <= 0 || (ready & PF_WAIT_READ) == 0)
            break;
        struct sockaddr_in from;
        int n = Pf_SocketRecvFrom(s, buffer, size, &from);
        if (n < 0)
            break;
        // Only the queried host's name service may answer, and only to this request.
        if (from.sin_addr.s_addr != to.sin_addr.s_addr || from.sin_port != to.sin_port || n < 2 ||
            ((unsigned)buffer[0] << 8 | buffer[1]) != NETBIOS_QUERY_ID)
            continue;
        answer = (uint32_t)n;
        break;
    }
    Pf_SocketClose(s);
    return answer;
}

uint32_t NetBios_QueryNode(const char* host, NetBiosNodeInfo* info)
{
    if (info == nullptr)
        return 0;
    memset(info, 0, sizeof(*info));
    uint8_t* reply = (uint8_t*)calloc(1, NETBIOS_REPLY_SIZE);
    if (reply == nullptr)
        return 0;
    uint32_t length = NetBios_SendStatusQuery(host, reply, NETBIOS_REPLY_SIZE);
    // The count byte is read only when the reply reaches it; a shorter reply gives 0 names and is
    // refused below.
    uint32_t names = length > NETBIOS_NAME_COUNT_AT ? reply[NETBIOS_NAME_COUNT_AT] : 0;
    // The name table and the hardware address behind it must both lie inside the reply.
    uint64_t needed = NETBIOS_NAMES_AT + (uint64_t)NETBIOS_ENTRY_SIZE * names + NET_MAC_SIZE;
    // For 3 names, needed is 57 + 3 × 18 + 6 = 117 bytes, so a 100-byte reply is refused although
    // it passes the minimum length.
    if (length < NETBIOS_MIN_REPLY || names < 1 || length < needed) {
        free(reply);
        return 0;
    }
    char name[NETBIOS_NAME_SIZE];
    bool haveGroup = false;
    for (uint32_t i = 0; i < names; i++) {
        const uint8_t* entry = reply + NETBIOS_NAMES_AT + NETBIOS_ENTRY_SIZE * i;
        // An entry holds 15 name characters, then a suffix byte and a flags byte; the name is
        // copied out so it can be terminated without touching the reply.
        memcpy(name, entry, 15);
        name[15] = '\0';
        uint8_t suffix = entry[15];
        uint8_t flags = entry[16];
        if (i == 0)
            NetBios_CopyName(info->computer, name);
        // Only the first entry with the top flag bit set and suffix 0 becomes the workgroup.
        if (!haveGroup && (flags & 0x80) && suffix == 0x00) {
            NetBios_CopyName(info->workgroup, name);
            haveGroup = true;
        }
        // Every entry with suffix 0x03 overwrites user, so the last such entry wins; it is cut at
        // its last "$" before its trailing blanks are cut.
        if (suffix == 0x03) {
            char* dollar = strrchr(name, '$');
            if (dollar != nullptr)
                *dollar = '\0';
            NetBios_CopyName(info->user, name);
        }
    }
    // The hardware address is read right after the last entry, inside the bounds checked above.
    memcpy(info->mac, reply + NETBIOS_NAMES_AT + NETBIOS_ENTRY_SIZE * names, NET_MAC_SIZE);
    free(reply);
    return 1;
}
