// Socket system: start and stop of the process's sockets (with the resolver's socket and servers),
// the local host's addresses and adapters, address texts and socket addresses, and two look-ups of
// other hosts on the LAN (the ARP table and a NetBIOS node-status query).
#pragma once

#include "platform/pf_netif.h"
#include "platform/pf_socket.h"

#include <netinet/in.h>
#include <stdint.h>

#define NET_IP_TEXT_SIZE 16  // a dotted IPv4 text: 15 characters and a NUL
#define NET_MAC_SIZE 6       // a hardware address
#define NETBIOS_NAME_SIZE 16 // a NetBIOS name: 15 characters and a NUL
#define NETBIOS_PORT 137     // NetBIOS name service
#define NETBIOS_REQUEST_SIZE 50

// The device maker's organisationally unique identifier: the first three bytes of the hardware
// addresses of its devices.
extern const uint8_t NET_MAKER_OUI[3];

// What a host reports about itself in a node-status reply.
struct NetBiosNodeInfo {
    uint8_t mac[NET_MAC_SIZE];         // the adapter's hardware address
    char computer[NETBIOS_NAME_SIZE];  // computer name, trailing blanks cut
    char user[NETBIOS_NAME_SIZE];      // logged-on user, cut at its last "$"
    char workgroup[NETBIOS_NAME_SIZE]; // workgroup or domain
};

// One row of the ARP table.
struct ArpEntry {
    char ip[NET_IP_TEXT_SIZE]; // dotted address
    uint8_t mac[NET_MAC_SIZE]; // hardware address
};

// Process-wide state.
extern uint32_t g_netInitialized;    // 1 between a successful Net_Init and the next Net_Cleanup
extern uint32_t g_netBigEndian;      // 1 on a big-endian host (found by Net_Init)
extern int32_t g_netSocketIdCounter; // source of socket ids, seeded at random by Net_Init
extern long g_netBiosWaitUs;         // how long a status query waits for its reply: 10 ms

// Start and stop --------------------------------------------------------------------------------------

// Opens the socket system, the resolver on any local port and its default servers: 1 when the
// system is open (also when it already was), 0 when the socket start-up failed.
uint32_t Net_Init(void);
// Closes an open system and the resolver; nothing on a closed one. Always 1. The port pool keeps its
// registrations and the id counter its value.
uint32_t Net_Cleanup(void);

// Local host ------------------------------------------------------------------------------------------

// The address of the interface named: the first digit of the name (0 when none) numbers the
// non-loopback addresses of the table from 0. The text (16 bytes) is emptied first: 1 found, 0 not.
uint32_t Net_GetIfAddr(const char* name, char* text);
uint32_t Net_LookupIfAddr(const char* name, char* text);
// Copies the 6-byte hardware address of the adapter at index (0-based): 1, or 0 with mac untouched.
uint32_t Net_GetAdapterMac(int index, uint8_t* mac);
// Number of adapters, 0 when none or on failure.
int32_t Net_AdapterCount(void);
// The adapter list as a heap array that the caller frees; *count receives Net_AdapterCount first.
// Null when there is no adapter or the list cannot be read.
PfAdapterInfo* Net_GetAdapters(int32_t* count);
// The WAN address: "ppp0" for a non-zero flag, else "eth0", where "1.0.0.0" counts as none.
uint32_t Net_GetWanIp(int wanSide, char* text);
// Fixed answers "255.255.255.0" and "192.168.1.254": 1.
uint32_t Net_GetNetmask(int ignored, char* text);
uint32_t Net_GetGateway(char* text);

// Addresses -------------------------------------------------------------------------------------------

// Fills a 16-byte field with at most 15 characters of text and a NUL; null text empties it.
void Net_CopyIpText(char* field, const char* text);
// Dotted text to four bytes: 1, or 0 with the bytes zeroed.
uint32_t Net_ParseIp(uint8_t* bytes, const char* text);
// "%u.%u.%u.%u" of four bytes into text (16 bytes).
void Net_FormatIp(const uint8_t* bytes, char* text);
// Byte-wise comparison: 0 equal, else negative or positive.
int32_t Net_IpCompare(const uint8_t* a, const uint8_t* b);
// An IPv4 socket address of a dotted text (empty or null: any address) and a port: 1, or 0 for a text
// that is no address (including "255.255.255.255").
uint32_t Net_MakeSockAddr(struct sockaddr_in* addr, const char* text, uint16_t port);
// The dotted text (16 bytes; empty for the all-ones address) and host-order port of a socket address.
void Net_SplitSockAddr(const struct sockaddr_in* addr, char* text, uint16_t* port);
void Net_SockAddrToText(const struct sockaddr_in* addr, char* text, uint16_t* port);
// The network-order address of a dotted text; 0xFFFFFFFF when it is none.
uint32_t Net_InetAddr(const char* text);
// The dotted text (16 bytes) of a network-order address.
void Net_Ntoa(char* text, uint32_t addr);
// 0 for six zero bytes or six 0xFF bytes, else 1.
int32_t Net_IsValidMac(const uint8_t* mac);
// 1 when the address begins with NET_MAKER_OUI; 0 otherwise and for null.
int32_t Net_IsMakerMac(const uint8_t* mac);
// "10.%d.%d.%d" of the last six hexadecimal digits of a hardware-address text: 1, or 0 writing
// nothing.
uint32_t Net_MacToPrivateIp(const char* macText, char* text);

// Sockets ---------------------------------------------------------------------------------------------

// Whether a zero-time-out wait finds the socket readable, or writable.
int32_t Net_IsReadable(PfSocket s);
int32_t Net_IsWritable(PfSocket s);
// The next socket id: positive, increasing, back to 1 after the largest value.
int32_t Net_NextSocketId(void);
// Installs the resolver's server list (see Dns_SetServers).
uint32_t Net_SetDnsServers(const char* list);

// LAN look-ups ----------------------------------------------------------------------------------------

// The ARP rows with a valid hardware address as a heap array that the caller frees; *count is its
// length. Null (count 0) when the table cannot be read or holds no such row.
ArpEntry* Net_GetArpTable(int32_t* count);
// Asks the host (dotted text) for its node status: 1 when info was filled from a valid reply, else 0.
// info is zeroed first in every case.
uint32_t NetBios_QueryNode(const char* host, NetBiosNodeInfo* info);
// Sends the status request (written into buffer, which must hold NETBIOS_REQUEST_SIZE bytes) to the
// host's port 137 and waits up to g_netBiosWaitUs for the host's answer to it: the reply's length (at most
// size), 0 when none came.
uint32_t NetBios_SendStatusQuery(const char* host, uint8_t* buffer, int size);
// Copies at most 15 characters of a NetBIOS name, terminates and cuts trailing blanks.
void NetBios_CopyName(char* dst, const char* src);
