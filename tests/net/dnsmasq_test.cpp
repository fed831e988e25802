// The resolver against a real DNS server (Debian's dnsmasq) on a loopback address of the test's
// private network.
#include "net/dns_resolver.h"
#include "platform/pf_time.h"
#include "support/private_net.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const char* const DNSMASQ = "/usr/sbin/dnsmasq";

static void SleepRealMs(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

// Whether something listens on UDP 127.0.0.2:53 in this network.
static bool ListeningOn127002Port53()
{
    FILE* f = fopen("/proc/net/udp", "rb");
    if (f == nullptr)
        return false;
    char line[512];
    bool found = false;
    while (!found && fgets(line, sizeof(line), f) != nullptr)
        found = strstr(line, " 0200007F:0035 ") != nullptr;
    fclose(f);
    return found;
}

class DnsmasqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PRIVATE_NET_OR_SKIP();
        ASSERT_EQ(0, access(DNSMASQ, X_OK)) << DNSMASQ << " is missing: install dnsmasq-base";
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            // In the foreground, with no configuration, upstream servers or hosts file of the machine:
            // it knows one name and refuses every other.
            execl(DNSMASQ, DNSMASQ, "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
                  "--listen-address=127.0.0.2", "--bind-interfaces", "--port=53",
                  "--host-record=alpha.test,127.0.0.9", "--pid-file=", (char*)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 500 && !ListeningOn127002Port53(); i++)
            SleepRealMs(10);
        ASSERT_TRUE(ListeningOn127002Port53()) << "dnsmasq did not start";
        Pf_FakeClockStart(10000, 1800000000);
        ASSERT_EQ(0, Dns_Open(0));
        ASSERT_EQ(1, Dns_SetServers("127.0.0.2"));
    }
    void TearDown() override
    {
        Dns_Close();
        Dns_SetServers(nullptr);
        Dns_FreeAllSlots();
        Pf_FakeClockStop();
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Polls with real pauses until the slot finishes: its index, or -1 after about 5 s.
    static int PollFor(int slot)
    {
        for (int i = 0; i < 5000; i++) {
            if (Dns_Poll(slot) == slot)
                return slot;
            SleepRealMs(1);
        }
        return -1;
    }
    pid_t m_pid = -1;
};

TEST_F(DnsmasqTest, AddressAndNameLookupsReachFetch)
{
    int slot = Dns_Submit(DNS_KIND_A, "alpha.test", 60000);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(slot, PollFor(slot));
    char name[DNS_NAME_SIZE], result[DNS_NAME_SIZE];
    ASSERT_EQ(slot, Dns_Fetch(slot, name, sizeof(name), result, sizeof(result)));
    EXPECT_STREQ("alpha.test", name);
    EXPECT_STREQ("127.0.0.9", result);

    slot = Dns_Submit(DNS_KIND_PTR, "127.0.0.9", 60000);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(slot, PollFor(slot));
    ASSERT_EQ(slot, Dns_Fetch(slot, name, sizeof(name), result, sizeof(result)));
    EXPECT_STREQ("127.0.0.9", name);
    EXPECT_STREQ("alpha.test", result);
}

TEST_F(DnsmasqTest, RefusedNameFailsCleanly)
{
    int slot = Dns_Submit(DNS_KIND_A, "nosuch.test", 60000);
    ASSERT_GE(slot, 0);
    // The refusal marks the only server; the query then fails at its next resend.
    for (int i = 0; i < 5000 && !g_dnsQueries[slot].failed[0]; i++) {
        EXPECT_EQ(-1, Dns_Poll(slot));
        SleepRealMs(1);
    }
    ASSERT_EQ(1, g_dnsQueries[slot].failed[0]);
    Pf_FakeClockAdvance(DNS_RESEND_INTERVAL_MS + 1);
    ASSERT_EQ(slot, Dns_Poll(slot));
    char result[DNS_NAME_SIZE] = "stale";
    EXPECT_EQ(DNS_FETCH_FAILED, Dns_Fetch(slot, nullptr, 0, result, sizeof(result)));
    EXPECT_STREQ("", result);
    EXPECT_EQ(0, Dns_BusyCount());
}
