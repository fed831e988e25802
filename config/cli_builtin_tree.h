// Built-in command tree: the gateway's option tree carried as data beside the built-in key table, and
// the builder that adds it under the root that cli_init made.
#pragma once

#include <cstdint>

#include "config/cli_tree.h"

// --- init ---

// Adds every directory, key leaf and handler node of the built-in tree below g_cliRoot, then numbers
// the tree in pre-order. withoutRtpCli nonzero leaves out the RTP and CLI directories; grouped nonzero
// builds every table option as an option group of key leaves instead of one table handler node. The
// program always passes 0 for both. A key that shows no instance gets no leaf, a directory that cannot
// be made takes its subtree with it, and nothing is reported except a group whose member counts differ.
// Does nothing while no root exists.
void cli_build_option_tree(int withoutRtpCli, int grouped);

// A key leaf for a key of the current table, showing the instances that cli_key_visible_count gives
// (null when it gives none, for a key outside the table or when out of memory). Its type, element size
// and range are the key's; its help text is the key's own label unless a message id is given.
ConfigTreeNode* cli_new_key_leaf(ConfigTreeNode* parent, const char* name, int32_t key);
ConfigTreeNode* cli_new_key_leaf_msg(ConfigTreeNode* parent, const char* name, int32_t key, int32_t msgId);
