// Fixture of the editor's tests: each test runs in a scratch directory of its own, and the main window
// it leaves (g_mainFrame) is deleted directly at the end, also when the test failed half-way.
#pragma once

#include "app/main_frame.h"
#include "support/gui/gui_harness.h"
#include "support/scratch_dir.h"

class EditorTest : public GuiTest {
protected:
    void SetUp() override { m_dir = new ScratchDir(); }
    void TearDown() override
    {
        delete g_mainFrame;
        GuiTest::TearDown();
        delete m_dir;
    }

    // What the main window's pages keep for a node.
    static C_VantrelCheckBox* BoxOf(const ConfigTreeNode* node) { return g_mainFrame->m_pages.CheckBoxOf(node); }
    static wxWindow* EditorOf(const ConfigTreeNode* node) { return g_mainFrame->m_pages.EditorOf(node); }
    static bool HiddenOf(const ConfigTreeNode* node) { return g_mainFrame->m_pages.IsHidden(node); }

    ScratchDir* m_dir = nullptr;
};
