// Fixture of the editing round trip: a main window in a scratch directory whose default template the
// editor writes itself on the first open, the console captured line by line, and short ways to reach the
// controls of a node.
#pragma once

#include <memory>
#include <string>

#include "page_fixture.h"
#include "config/key_table.h"
#include "core/file_io.h"

class RoundTripTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        console.reset(new ConsoleCapture(true));
    }
    void TearDown() override
    {
        console.reset();
        PageTest::TearDown();
    }

    // Opens the default template (written by the editor when it is missing) with its pages.
    void OpenDefault()
    {
        ASSERT_TRUE(m_frame->LoadDefaultTemplate(true));
        ASSERT_TRUE(File_Exists(DEFAULT_TEMPLATE_FILE));
        console->ClearLines();
    }

    static C_VantrelTextCtrl* Text(const char* path)
    {
        ConfigTreeNode* node = Node(path);
        return node != nullptr ? dynamic_cast<C_VantrelTextCtrl*>(EditorOf(node)) : nullptr;
    }
    static C_VantrelCheckBox* Box(const char* path)
    {
        ConfigTreeNode* node = Node(path);
        return node != nullptr ? BoxOf(node) : nullptr;
    }
    static C_VantrelGrid* Grid(const char* path)
    {
        ConfigTreeNode* node = Node(path);
        return node != nullptr ? dynamic_cast<C_VantrelGrid*>(EditorOf(node)) : nullptr;
    }
    static std::string Value(const char* path, int instance = 0)
    {
        return cli_node_text(Node(path), instance);
    }
    int Flag(const char* path) { return PackDocument_GetKeyFlag(&m_frame->m_doc, Node(path)->keyIndex); }
    int FlagCount()
    {
        int n = 0;
        for (int k = 0; k < g_keyCount; k++)
            n += m_frame->m_doc.keyFlags[k] != 0 ? 1 : 0;
        return n;
    }
    bool Modified()
    {
        m_frame->m_modified = false;
        m_frame->CheckModified();
        return m_frame->m_modified;
    }
    // A console line without its time prefix ("hh:mm:ss ").
    static std::string Bare(const std::string& line)
    {
        bool stamped = line.size() >= 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ';
        return stamped ? line.substr(9) : line;
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : console->lines) {
            if (Bare(l) == line)
                return true;
        }
        return false;
    }
    int CountStarting(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& l : console->lines)
            n += Bare(l).compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<ConsoleCapture> console;
};

// Options of the default template the tests edit.
#define OPT_PORT "/SIP/OUTBOUND_PROXY/PORT"     // INT key leaf, text field
#define OPT_PROXY "/SIP/OUTBOUND_PROXY/IP"      // STR key leaf, text field
#define OPT_ENABLE "/SIP/OUTBOUND_PROXY/ENABLE" // BOOL key leaf, value box
#define OPT_GRID "/TIME/SERVER"                 // master of a group grid (one column)
#define OPT_FILTER "/CALLER_FILTER/FILTER"      // a table whose rows a handler owns
#define OPT_IAD_TIME "/TIME/IAD_TIME"           // computed: the gateway's time
#define OPT_CURRENT_IP "/NET/WAN/CURRENT_IP"    // computed: the gateway's address
