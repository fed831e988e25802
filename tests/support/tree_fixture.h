// Helpers for tests over a hand-built command tree: the show list the filter and name tests share, and
// lookups of nodes by item path. Header-only, for the test executables that link config/.
#pragma once

#include <string>

#include "config/cli_tree.h"
#include "core/ptr_array.h"

// A show list over the fixture tree (SIP, LAN, TONE with a group, MISC), one line per quirk.
constexpr char kFixtureShowList[] =
    "/SIP  Voice Protocol\n"
    "/SIP/SIP_PROXY  Proxy Server\n"
    "/SIP/SIP_PORT\n"      // visible first, hidden below: the hidden entry wins
    "#/SIP/SIP_PORT\n"
    "#/LAN/IP\n"           // hidden first, visible below
    "/LAN/IP\n"
    "/LAN\n"
    "/TONE\n"
    "/TONE/HIGH\n"         // a listed member of a group whose master is not listed
    "/TONE/OTHER\n"
    "/MISC/X\n";           // listed below an unlisted directory

// Frees every top-level node of g_cliRoot.
inline void ClearTree()
{
    while (PtrArray_Count(&g_cliRoot->children) > 0)
        cli_free_node(static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, 0)));
}

inline ConfigTreeNode* Dir(ConfigTreeNode* parent, const char* name)
{
    return cli_new_dir(parent, name, nullptr, -1, -1);
}

// The node at an item path below g_cliRoot ("/SIP/SIP_PORT"), or null.
inline ConfigTreeNode* Node(const std::string& path)
{
    ConfigTreeNode* node = g_cliRoot;
    size_t start = 1;
    while (node != nullptr && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        node = cli_node_child(node, name.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return node;
}
