// Fake interface tables for tests: a fixture that puts the system's tables back, and a row builder.
#pragma once

#include <cstdint>

#include "platform/pf_netif.h"
#include "support/scratch_dir.h"

// Fixture: every test runs in a fresh scratch directory (for fake ARP files) and the system's
// interface tables are in use again after it, whatever fake tables it installed.
class FakeNetifTest : public ScratchDirTest {
protected:
    void TearDown() override;
};

// An address-table row for a.b.c.d on interface ifIndex, every other field zero.
PfIpAddrRow FakeAddrRow(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t ifIndex = 0);
