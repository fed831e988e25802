// Fixture of the page tests: a main window over a small command tree of the test's own (or the default
// template), a show list written as "show.txt" and read as the start-up reads it, and lookups of the
// fixture's nodes by item path.
#pragma once

#include <string>

#include "app/bound_controls.h"
#include "app/page_builder.h"
#include "config/show_filter.h"
#include "config/app_settings.h"
#include "config/cli_builtin_tree.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_ids.h"
#include "config/pack_document.h"
#include "core/wx_text.h"
#include "editor_fixture.h"
#include "support/recording_sink.h"
#include "support/tree_fixture.h"

#include <wx/notebook.h>

class PageTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_frame = new C_VantrelFrame(nullptr, "Quillmere", 800, 600);
        // The window as the operator finds it: shown by the display at its size and layout, and holding
        // the keyboard focus, so that a control's focus events come as soon as it is given the focus.
        Gui_WaitFor([this] { return m_frame->IsShown() && m_frame->IsActive(); },
                    "the editor's window shown and active");
        ShowList_Free();
    }
    void TearDown() override
    {
        if (g_mainFrame != nullptr)
            g_mainFrame->ClearPages();
        EditorTest::TearDown();
    }

    // Replaces the built-in tree by the fixture tree:
    //   SIP (dir)          SIP_PROXY (Ip, STR 15), SIP_PORT (FirstDtmfTimeout, INT 1..60),
    //                      SIP_EXTRA (UsesDhcp, BOOL)
    //   LAN (dir)          IP (Mask, STR 15)
    //   TONE (dir)         LOW (key 64, master), HIGH (key 65), OTHER (Gateway, STR 15)
    //   MISC (dir)         X (Dns, STR 15)
    // Every key gets a selection flag (all clear); there is no store, so every value text is empty.
    static void BuildFixtureTree()
    {
        ClearTree();
        ConfigTreeNode* sip = Dir(g_cliRoot, "SIP");
        cli_new_key_leaf(sip, "SIP_PROXY", KEY_Ip);
        cli_new_key_leaf(sip, "SIP_PORT", KEY_FirstDtmfTimeout);
        cli_new_key_leaf(sip, "SIP_EXTRA", KEY_UsesDhcp);
        cli_new_key_leaf(Dir(g_cliRoot, "LAN"), "IP", KEY_Mask);
        ConfigTreeNode* tone = Dir(g_cliRoot, "TONE");
        ConfigTreeNode* low = cli_group_begin(cli_new_key_leaf(tone, "LOW", KEY_TrunkCptLowFrequency));
        cli_group_add(low, cli_new_key_leaf(tone, "HIGH", KEY_TrunkCptHighFrequency));
        cli_new_key_leaf(tone, "OTHER", KEY_Gateway);
        cli_new_key_leaf(Dir(g_cliRoot, "MISC"), "X", KEY_Dns);
        cli_number_nodes();
        AllocFlags();
    }

    // One clear selection flag per key of the current table.
    static void AllocFlags()
    {
        PackDocument_AllocImage(&g_mainFrame->m_doc, 16);
        g_mainFrame->m_doc.holdsTemplate = 1;
    }

    static void WriteShowList(const std::string& text)
    {
        WriteWholeFile(APP_SHOW_LIST_FILE, text);
        ShowList_Load();
    }

    // A click on a selection box that makes it `state`.
    static void Click(C_VantrelCheckBox* box, bool state)
    {
        box->SetValue(state);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(state ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }

    C_VantrelFrame* m_frame = nullptr;
};
