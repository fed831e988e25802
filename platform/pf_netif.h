// Network interfaces: the host's IPv4 address table, its adapter list with hardware addresses and its
// ARP table, read from the system, with fixed tables in their place for tests.
#pragma once

#include <stdint.h>

#define PF_ADAPTER_NAME_SIZE 16 // interface names, terminated
#define PF_HWADDR_SIZE 8        // room for a hardware address; Ethernet uses 6 bytes

// One local IPv4 address.
struct PfIpAddrRow {
    uint8_t addr[4];  // address bytes, first byte of the dotted text first
    uint8_t mask[4];  // netmask bytes, same order
    uint32_t ifIndex; // index of the interface that holds it
};

// One network adapter with a hardware address.
struct PfAdapterInfo {
    char name[PF_ADAPTER_NAME_SIZE]; // interface name, for example "eth0"
    uint32_t ifIndex;                // interface index
    uint32_t addressLength;          // bytes used in address (6)
    uint8_t address[PF_HWADDR_SIZE]; // hardware address
};

// One row of the ARP table.
struct PfArpRow {
    uint32_t ifIndex;                 // interface index, 0 when the interface is unknown
    uint32_t physLength;              // bytes used in phys (6)
    uint8_t phys[PF_HWADDR_SIZE];     // hardware address
    uint8_t addr[4];                  // IPv4 address bytes, first byte of the dotted text first
    uint32_t type;                    // PF_ARP_* kind of entry
};

enum PfArpType {
    PF_ARP_OTHER = 1,   // none of the below
    PF_ARP_INVALID = 2, // incomplete: no hardware address learned
    PF_ARP_DYNAMIC = 3, // learned
    PF_ARP_STATIC = 4,  // set by the administrator
};

// Results of the table readers.
#define PF_NETIF_RESULTS(X)                                                                        \
    X(PF_NETIF_OK, 0, "ok")                                                                        \
    X(PF_NETIF_MORE_DATA, 1, "buffer too small")                                                   \
    X(PF_NETIF_NO_DATA, 2, "no entries")                                                           \
    X(PF_NETIF_FAILED, 3, "the table cannot be read")

enum PfNetifResult {
#define PF_NETIF_ENUM(name, code, text) name = code,
    PF_NETIF_RESULTS(PF_NETIF_ENUM)
#undef PF_NETIF_ENUM
};

// Readers --------------------------------------------------------------------------------------------
// Each takes the capacity of the caller's array in *count (the array may be null with a capacity of
// 0). PF_NETIF_OK: *count rows were written. PF_NETIF_MORE_DATA: nothing written, *count is the
// number of rows needed. PF_NETIF_FAILED: nothing written, *count is 0.

// The local IPv4 addresses, 127.0.0.1 included, in interface-index order. An empty table is
// PF_NETIF_OK with a count of 0.
int Pf_GetIpAddrTable(struct PfIpAddrRow* rows, uint32_t* count);

// The adapters with a 6-byte hardware address, loopback and all-zero addresses left out, in
// interface-index order. No adapter at all answers PF_NETIF_NO_DATA with a count of 0.
int Pf_GetAdapters(struct PfAdapterInfo* list, uint32_t* count);

// The ARP table, in the kernel's order or, when sorted is non-zero, by address. An empty table is
// PF_NETIF_OK with a count of 0.
int Pf_GetArpTable(struct PfArpRow* rows, uint32_t* count, int sorted);

// Test seams -----------------------------------------------------------------------------------------

// Installs a copy of rows in place of the system's address table; a negative count makes every read
// fail. Pf_NetifUseSystem goes back to the system.
void Pf_NetifSetFakeIpAddrTable(const struct PfIpAddrRow* rows, int count);
// The same for the adapter list.
void Pf_NetifSetFakeAdapters(const struct PfAdapterInfo* list, int count);
// Reads the ARP table from a file of the kernel's format at path (null: the kernel's own).
void Pf_NetifSetArpPath(const char* path);
// Drops every fake table.
void Pf_NetifUseSystem(void);

// Query ----------------------------------------------------------------------------------------------

const char* Pf_NetifResultText(int result);
