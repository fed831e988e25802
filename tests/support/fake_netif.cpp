/*
 * Restores the system interface tables after each test and builds zeroed address-table rows.
 */
#include "support/fake_netif.h"

#include <cstring>

void FakeNetifTest::TearDown()
{
    // The system tables come back before the scratch directory is removed.
    Pf_NetifUseSystem();
    ScratchDirTest::TearDown();
}

PfIpAddrRow FakeAddrRow(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t ifIndex)
{
    PfIpAddrRow r;
    memset(&r, 0, sizeof(r));
    r.addr[0] = a;
    r.addr[1] = b;
    r.addr[2] = c;
    r.addr[3] = d;
    r.ifIndex = ifIndex;
    return r;
}
