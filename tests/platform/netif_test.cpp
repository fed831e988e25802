/*
 * Checks the interface readers against fake tables installed by the test and, inside a private
 * network, against the system's own tables. The address table and the adapter list follow one
 * protocol: a null buffer or a count that is too small answers PF_NETIF_MORE_DATA with the needed
 * count, and a fake count of -1 makes the reader fail. The ARP reader parses a text file whose
 * path the test sets, and it skips rows it cannot parse. The fixture puts the system tables back
 * after each test.
 */
#include "platform/pf_netif.h"
#include "support/fake_netif.h"
#include "support/private_net.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <string.h>

using NetifTest = FakeNetifTest;

TEST_F(NetifTest, FakeAddressTableFollowsTheReaderRules)
{
    PfIpAddrRow fake[2] = {FakeAddrRow(127, 0, 0, 1, 1), FakeAddrRow(192, 168, 0, 5, 2)};
    Pf_NetifSetFakeIpAddrTable(fake, 2);

    uint32_t count = 0;
    // A null buffer is the way to ask for the size: nothing is read, and count becomes the number
    // of rows.
    EXPECT_EQ(PF_NETIF_MORE_DATA, Pf_GetIpAddrTable(nullptr, &count));
    EXPECT_EQ(2u, count);
    PfIpAddrRow rows[3];
    count = 1; // too small: nothing is written
    EXPECT_EQ(PF_NETIF_MORE_DATA, Pf_GetIpAddrTable(rows, &count));
    EXPECT_EQ(2u, count);
    count = 3;
    ASSERT_EQ(PF_NETIF_OK, Pf_GetIpAddrTable(rows, &count));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(0, memcmp(rows[1].addr, fake[1].addr, 4));
    EXPECT_EQ(2u, rows[1].ifIndex);

    Pf_NetifSetFakeIpAddrTable(nullptr, 0); // an empty table succeeds without a buffer
    count = 0;
    EXPECT_EQ(PF_NETIF_OK, Pf_GetIpAddrTable(nullptr, &count));
    EXPECT_EQ(0u, count);
    // A count of -1 makes the fake fail, and the reader then sets count to 0.
    Pf_NetifSetFakeIpAddrTable(nullptr, -1);
    count = 3;
    EXPECT_EQ(PF_NETIF_FAILED, Pf_GetIpAddrTable(rows, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(PF_NETIF_FAILED, Pf_GetIpAddrTable(rows, nullptr));
}

TEST_F(NetifTest, FakeAdapterListAndItsEmptyAndFailedForms)
{
    PfAdapterInfo one;
    memset(&one, 0, sizeof(one));
    strcpy(one.name, "eth0");
    one.addressLength = 6;
    const uint8_t mac[6] = {0x02, 0x51, 0x4D, 0x01, 0x02, 0x03};
    memcpy(one.address, mac, 6);
    Pf_NetifSetFakeAdapters(&one, 1);
    uint32_t count = 0;
    EXPECT_EQ(PF_NETIF_MORE_DATA, Pf_GetAdapters(nullptr, &count));
    EXPECT_EQ(1u, count);
    PfAdapterInfo got;
    ASSERT_EQ(PF_NETIF_OK, Pf_GetAdapters(&got, &count));
    EXPECT_STREQ("eth0", got.name);
    EXPECT_EQ(0, memcmp(got.address, mac, 6));

    Pf_NetifSetFakeAdapters(nullptr, 0);
    count = 0;
    // An empty adapter list answers PF_NETIF_NO_DATA, unlike an empty address table, which
    // succeeds.
    EXPECT_EQ(PF_NETIF_NO_DATA, Pf_GetAdapters(nullptr, &count));
    Pf_NetifSetFakeAdapters(nullptr, -1);
    EXPECT_EQ(PF_NETIF_FAILED, Pf_GetAdapters(nullptr, &count));
}

TEST_F(NetifTest, ArpFileRowsAreReadSkippingLinesThatDoNotParse)
{
    ASSERT_TRUE(WriteWholeFile("arp",
        "IP address       HW type     Flags       HW address            Mask     Device\n"
        "192.168.1.20     0x1         0x2         aa:bb:cc:dd:ee:0f     *        nosuchif0\n"
        "192.168.1.3      0x1         0x6         00:11:22:33:44:55     *        nosuchif0\n"
        "192.168.1.9      0x1         0x0         00:00:00:00:00:00     *        nosuchif0\n"
        "garbage line\n"
        "10.0.0.1         0x1         0x2         zz:bb:cc:dd:ee:ff     *        nosuchif0\n"));
    // The header line, the garbage line and the row whose hardware address has a bad digit are
    // skipped, which leaves three rows in file order.
    Pf_NetifSetArpPath(scratch->file("arp").c_str());

    PfArpRow rows[8];
    uint32_t count = 8;
    ASSERT_EQ(PF_NETIF_OK, Pf_GetArpTable(rows, &count, 0));
    ASSERT_EQ(3u, count);
    const uint8_t first[4] = {192, 168, 1, 20};
    const uint8_t firstMac[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x0F};
    EXPECT_EQ(0, memcmp(rows[0].addr, first, 4));
    EXPECT_EQ(0, memcmp(rows[0].phys, firstMac, 6));
    EXPECT_EQ(6u, rows[0].physLength);
    // In this file, flags 0x2 read as dynamic, 0x6 as static and 0x0 as invalid.
    EXPECT_EQ((uint32_t)PF_ARP_DYNAMIC, rows[0].type);
    EXPECT_EQ((uint32_t)PF_ARP_STATIC, rows[1].type);
    EXPECT_EQ((uint32_t)PF_ARP_INVALID, rows[2].type);
    // The device named in the file does not exist, so no interface index is found and it stays 0.
    EXPECT_EQ(0u, rows[0].ifIndex);

    count = 8;
    // Addresses are compared as numbers, not as text; as text, .20 would sort before .3.
    ASSERT_EQ(PF_NETIF_OK, Pf_GetArpTable(rows, &count, 1)); // sorted by address: .3, .9, .20
    EXPECT_EQ(3, rows[0].addr[3]);
    EXPECT_EQ(9, rows[1].addr[3]);
    EXPECT_EQ(20, rows[2].addr[3]);
    count = 2;
    // Too small a buffer works the same here as for the address table: the needed count comes
    // back.
    EXPECT_EQ(PF_NETIF_MORE_DATA, Pf_GetArpTable(rows, &count, 1));
    EXPECT_EQ(3u, count);

    Pf_NetifSetArpPath(scratch->file("missing").c_str());
    EXPECT_EQ(PF_NETIF_FAILED, Pf_GetArpTable(rows, &count, 1));
}

TEST_F(NetifTest, SystemTablesInsideAPrivateNetworkHoldOnlyLoopback)
{
    // Inside the private network only loopback is up, so the results can be exact.
    PRIVATE_NET_OR_SKIP();
    PfIpAddrRow rows[4];
    uint32_t count = 4;
    ASSERT_EQ(PF_NETIF_OK, Pf_GetIpAddrTable(rows, &count));
    ASSERT_EQ(1u, count);
    const uint8_t lo[4] = {127, 0, 0, 1};
    const uint8_t mask[4] = {255, 0, 0, 0};
    EXPECT_EQ(0, memcmp(rows[0].addr, lo, 4));
    EXPECT_EQ(0, memcmp(rows[0].mask, mask, 4));
    // Loopback's index depends on the system and is only checked to be set.
    EXPECT_NE(0u, rows[0].ifIndex);

    count = 0;
    // Loopback alone does not count as an adapter.
    EXPECT_EQ(PF_NETIF_NO_DATA, Pf_GetAdapters(nullptr, &count));
    PfArpRow arp[2];
    count = 2;
    EXPECT_EQ(PF_NETIF_OK, Pf_GetArpTable(arp, &count, 1));
    EXPECT_EQ(0u, count);
}
