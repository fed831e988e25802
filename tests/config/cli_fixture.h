// A small key table, a memory store over it and a hand-built command tree for the CLI tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/ini_file.h"
#include "config/key_table.h"

// Keys of the test table (id = row).
enum TestKey {
    TK_TIMEOUT,   // INT, range 1..60, default 30
    TK_ENABLE,    // BOOL, default 1
    TK_NAME,      // STR of 10 bytes, default "gw"
    TK_CODES,     // INT, 5 elements, default 7, no range
    TK_LINE_PORT, // INT, 32 elements, FXS and FXO ports
    TK_SECRET,    // PASS of 8 bytes
    TK_BLOB,      // RAW of 4 bytes
    TK_FXO_FLAG,  // BOOL, 1 element, FXO and third ports
    TK_WHOLE,     // INT, 4 elements, FXO and third ports, whole count
    TK_THIRD,     // INT, 32 elements, third ports
    TK_WIDE,      // INT, 64 elements, FXS ports
    TK_COUNT
};

// The test rows, ready for KeyTable_Set.
std::vector<KeyInfoRow> TestKeyRows();

// A store image with one record per row (values zero), as the store's memory form expects.
std::vector<uint8_t> BuildStoreImage(const std::vector<KeyInfoRow>& rows);

// The node at an option path below g_cliRoot ("NET WAN IP_TYPE"), names compared exactly; null when
// absent.
ConfigTreeNode* FindOption(const std::string& path);

// Starts the CLI layer on the test key table with a store holding every key at its default, and
// ends it again after the test.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A key leaf as the tree builder makes one: the key's type, count, size and range.
    ConfigTreeNode* KeyLeaf(ConfigTreeNode* parent, const char* name, int32_t key, int32_t msgId = -1);

    std::vector<KeyInfoRow> rows;
    std::vector<uint8_t> image;
    IniFile store;
};
