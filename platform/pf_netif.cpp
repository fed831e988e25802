/*
 * Reads the host's IPv4 addresses and adapters through getifaddrs and its ARP table from the
 * kernel's text file, then hands the rows out through Deliver, which applies the shared capacity
 * rules. Tests can replace the address and adapter tables with fixed rows and point the ARP reader
 * at another file; Pf_NetifUseSystem removes all three.
 */
#include "platform/pf_netif.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

static const char* const ARP_KERNEL_PATH = "/proc/net/arp";

// Fake tables installed by tests; "active" false means the system is asked.
template <typename Row> struct FakeTable {
    bool active = false;
    bool fails = false;
    std::vector<Row> rows;
};

// Static state shared by every caller, set only by the test seams below.
static FakeTable<PfIpAddrRow> s_fakeAddrs;
static FakeTable<PfAdapterInfo> s_fakeAdapters;
// Empty means the kernel's own ARP file.
static std::string s_arpPath;

// Copies the collected rows into the caller's array under the rules of the readers.
template <typename Row> static int Deliver(const std::vector<Row>& got, Row* out, uint32_t* count)
{
    // 3 rows with room for 2 set *count to 3 and write nothing; an empty table with a null array
    // passes, copies nothing and answers PF_NETIF_OK with 0.
    if (got.size() > *count || (out == nullptr && !got.empty())) {
        *count = (uint32_t)got.size();
        return PF_NETIF_MORE_DATA;
    }
    std::copy(got.begin(), got.end(), out);
    *count = (uint32_t)got.size();
    return PF_NETIF_OK;
}

// The interface index of a getifaddrs name; an address label such as "eth0:1" names its interface.
static uint32_t IndexOfName(const char* name)
{
    // Names of IF_NAMESIZE bytes or more give index 0, as does a name that if_nametoindex does not
    // know.
    char base[IF_NAMESIZE];
    size_t n = strcspn(name, ":");
    if (n >= sizeof(base))
        return 0;
    memcpy(base, name, n);
    base[n] = '\0';
    return if_nametoindex(base);
}

static bool ReadSystemAddrs(std::vector<PfIpAddrRow>* out)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (struct ifaddrs* p = list; p != nullptr; p = p->ifa_next) {
        if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_INET)
            continue;
        PfIpAddrRow row;
        memset(&row, 0, sizeof(row));
        uint32_t a = ntohl(reinterpret_cast<const struct sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
        uint32_t m = 0;
        if (p->ifa_netmask != nullptr)
            m = ntohl(reinterpret_cast<const struct sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr);
        for (int i = 0; i < 4; i++) {
            row.addr[i] = (uint8_t)(a >> (24 - 8 * i));
            row.mask[i] = (uint8_t)(m >> (24 - 8 * i));
        }
        row.ifIndex = IndexOfName(p->ifa_name);
        out->push_back(row);
    }
    freeifaddrs(list);
    // A stable sort keeps the getifaddrs order among addresses of the same interface.
    std::stable_sort(out->begin(), out->end(),
                     [](const PfIpAddrRow& x, const PfIpAddrRow& y) { return x.ifIndex < y.ifIndex; });
    return true;
}

// The adapters come from the packet-level entries of getifaddrs, which see only this network
// namespace (the interface directory under /sys shows the host's).
static bool ReadSystemAdapters(std::vector<PfAdapterInfo>* out)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (struct ifaddrs* p = list; p != nullptr; p = p->ifa_next) {
        // Only AF_PACKET entries carry the hardware address; they also yield one row per interface
        // rather than one per address.
        if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_PACKET)
            continue;
        // Loopback is dropped by its flag and again by its hardware type below; an interface whose
        // address is not 6 bytes long or is all zero is skipped as well.
        if (p->ifa_flags & IFF_LOOPBACK)
            continue;
        const struct sockaddr_ll* ll = reinterpret_cast<const struct sockaddr_ll*>(p->ifa_addr);
        if (ll->sll_hatype == ARPHRD_LOOPBACK || ll->sll_halen != 6)
            continue;
        static const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
        if (memcmp(ll->sll_addr, zero, 6) == 0)
            continue;
        PfAdapterInfo info;
        memset(&info, 0, sizeof(info));
        snprintf(info.name, sizeof(info.name), "%s", p->ifa_name);
        info.ifIndex = (uint32_t)ll->sll_ifindex;
        info.addressLength = 6;
        memcpy(info.address, ll->sll_addr, 6);
        out->push_back(info);
    }
    freeifaddrs(list);
    std::stable_sort(out->begin(), out->end(),
                     [](const PfAdapterInfo& x, const PfAdapterInfo& y) { return x.ifIndex < y.ifIndex; });
    return true;
}

// Reads "aa:bb:cc:dd:ee:ff" into six bytes.
static bool ParseHwAddr(const char* text, uint8_t* mac)
{
    unsigned v[6];
    char tail;
    // A seventh conversion means text followed the sixth byte, and that count of 7 rejects the
    // address.
    if (sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) != 6)
        return false;
    for (int i = 0; i < 6; i++)
        mac[i] = (uint8_t)v[i];
    return true;
}

// The kernel's ARP file: a header line, then "address type flags hwaddress mask device" per entry.
// Lines that do not read as such are skipped.
static bool ReadArpFile(const char* path, std::vector<PfArpRow>* out)
{
    FILE* f = fopen(path, "rb");
    if (f == nullptr)
        return false;
    char line[512];
    // The first line is the column header and is skipped unread.
    bool header = true;
    while (fgets(line, sizeof(line), f) != nullptr) {
        if (header) {
            header = false;
            continue;
        }
        char ip[32], hw[32], mask[32], dev[32];
        unsigned hwType = 0, flags = 0;
        // A line with fewer than six fields is skipped rather than failing the whole read.
        if (sscanf(line, "%31s %x %x %31s %31s %31s", ip, &hwType, &flags, hw, mask, dev) != 6)
            continue;
        struct in_addr in;
        if (inet_pton(AF_INET, ip, &in) != 1)
            continue;
        PfArpRow row;
        memset(&row, 0, sizeof(row));
        // Rows whose hardware address does not parse are left out of the table.
        if (!ParseHwAddr(hw, row.phys))
            continue;
        row.physLength = 6;
        uint32_t a = ntohl(in.s_addr);
        for (int i = 0; i < 4; i++)
            row.addr[i] = (uint8_t)(a >> (24 - 8 * i));
        row.ifIndex = if_nametoindex(dev);
        // A permanent entry counts as static even when it is also complete; an entry with neither
        // flag is incomplete.
        if (flags & ATF_PERM)
            row.type = PF_ARP_STATIC;
        else if (flags & ATF_COM)
            row.type = PF_ARP_DYNAMIC;
        else
            row.type = PF_ARP_INVALID;
        out->push_back(row);
    }
    // Ends on a read error as well as at end of file, so the error state decides success.
    bool ok = ferror(f) == 0;
    fclose(f);
    return ok;
}

int Pf_GetIpAddrTable(struct PfIpAddrRow* rows, uint32_t* count)
{
    if (count == nullptr)
        return PF_NETIF_FAILED;
    std::vector<PfIpAddrRow> got;
    bool ok;
    // A fake table is copied out exactly as installed, with no sorting.
    if (s_fakeAddrs.active) {
        ok = !s_fakeAddrs.fails;
        got = s_fakeAddrs.rows;
    } else {
        ok = ReadSystemAddrs(&got);
    }
    if (!ok) {
        *count = 0;
        return PF_NETIF_FAILED;
    }
    return Deliver(got, rows, count);
}

int Pf_GetAdapters(struct PfAdapterInfo* list, uint32_t* count)
{
    if (count == nullptr)
        return PF_NETIF_FAILED;
    std::vector<PfAdapterInfo> got;
    bool ok;
    if (s_fakeAdapters.active) {
        ok = !s_fakeAdapters.fails;
        got = s_fakeAdapters.rows;
    } else {
        ok = ReadSystemAdapters(&got);
    }
    if (!ok) {
        *count = 0;
        return PF_NETIF_FAILED;
    }
    // Unlike the other two readers, an empty adapter list is PF_NETIF_NO_DATA rather than
    // PF_NETIF_OK.
    if (got.empty()) {
        *count = 0;
        return PF_NETIF_NO_DATA;
    }
    return Deliver(got, list, count);
}

int Pf_GetArpTable(struct PfArpRow* rows, uint32_t* count, int sorted)
{
    if (count == nullptr)
        return PF_NETIF_FAILED;
    std::vector<PfArpRow> got;
    // The ARP table has no fake rows; tests supply a file in the kernel's format instead.
    if (!ReadArpFile(s_arpPath.empty() ? ARP_KERNEL_PATH : s_arpPath.c_str(), &got)) {
        *count = 0;
        return PF_NETIF_FAILED;
    }
    if (sorted)
        std::stable_sort(got.begin(), got.end(),
                         [](const PfArpRow& x, const PfArpRow& y) { return memcmp(x.addr, y.addr, 4) < 0; });
    return Deliver(got, rows, count);
}

void Pf_NetifSetFakeIpAddrTable(const struct PfIpAddrRow* rows, int count)
{
    s_fakeAddrs.active = true;
    // A negative count installs a table whose reads fail; a count of 0 installs an empty table
    // that reads successfully.
    s_fakeAddrs.fails = count < 0;
    s_fakeAddrs.rows.clear();
    if (rows != nullptr && count > 0)
        s_fakeAddrs.rows.assign(rows, rows + count);
}

void Pf_NetifSetFakeAdapters(const struct PfAdapterInfo* list, int count)
{
    s_fakeAdapters.active = true;
    s_fakeAdapters.fails = count < 0;
    s_fakeAdapters.rows.clear();
    if (list != nullptr && count > 0)
        s_fakeAdapters.rows.assign(list, list + count);
}

void Pf_NetifSetArpPath(const char* path)
{
    s_arpPath = path != nullptr ? path : "";
}

// Assigning fresh tables clears both the active flags and the stored rows.
void Pf_NetifUseSystem(void)
{
    s_fakeAddrs = FakeTable<PfIpAddrRow>();
    s_fakeAdapters = FakeTable<PfAdapterInfo>();
    s_arpPath.clear();
}

const char* Pf_NetifResultText(int result)
{
    switch (result) {
// Expands the PF_NETIF_RESULTS list into one case per result, so the texts stay in step with the
// enum.
#define PF_NETIF_TEXT(name, code, text)                                                            \
    case code:                                                                                     \
        return text;
        PF_NETIF_RESULTS(PF_NETIF_TEXT)
#undef PF_NETIF_TEXT
    default:
        return "unknown result";
    }
}
