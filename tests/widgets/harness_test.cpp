// The GUI harness itself: asserts, unexpected boxes and dialogs fail the test instead of waiting, and a
// script answers and records boxes, drives dialogs and answers choosers.
#include <gtest/gtest-spi.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "support/gui/gui_harness.h"

using HarnessTest = GuiTest;

TEST_F(HarnessTest, WxAssertIsATestFailure)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("harness check"), "harness check");
}

TEST_F(HarnessTest, UnexpectedBoxFailsAtOnceAndIsCancelled)
{
    EXPECT_NONFATAL_FAILURE(wxMessageBox("Surprise", "Unasked", wxYES_NO), "unexpected modal dialog");
}

TEST_F(HarnessTest, ScriptAnswersAndRecordsBoxes)
{
    ModalScript modals;
    modals.Answer(wxID_YES);
    modals.Answer(wxID_NO);
    EXPECT_EQ(wxYES, wxMessageBox("First", "Caption 1", wxYES_NO | wxICON_QUESTION));
    EXPECT_EQ(wxNO, wxMessageBox("Second", "Caption 2", wxYES_NO));
    ASSERT_EQ(2u, modals.seen.size());
    EXPECT_EQ("Caption 1", modals.seen[0].caption);
    EXPECT_EQ("First", modals.seen[0].message);
    EXPECT_TRUE(modals.seen[0].style & wxICON_QUESTION);
    EXPECT_TRUE(modals.seen[1].isBox);
}

TEST_F(HarnessTest, UnusedAnswerFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modals;
            modals.Answer(wxID_OK);
        },
        "never used");
}

TEST_F(HarnessTest, DrivenDialogRunsItsOwnButtonHandler)
{
    wxDialog dialog(nullptr, wxID_ANY, "Driven");
    new wxButton(&dialog, wxID_OK, "OK");
    bool handled = false;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        handled = true;
        event.Skip(); // the dialog's default handler ends it with wxID_OK
    }, wxID_OK);
    ModalScript modals;
    modals.Drive([](wxDialog* d) { Gui_QueueButton(d, wxID_OK); });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(handled);
    ASSERT_EQ(1u, modals.seen.size());
    EXPECT_EQ("Driven", modals.seen[0].caption);
    EXPECT_FALSE(modals.seen[0].isBox);
}

TEST_F(HarnessTest, ScriptedChooserAnswersInOrder)
{
    ScriptedChooser chooser;
    chooser.Choose("/tmp/a.profile", 1);
    chooser.Cancel();
    GuiChooserAnswer first = Gui_ChooseFile(nullptr, "Save", "/tmp", "x", "A|*.a|B|*.b", 0);
    GuiChooserAnswer second = Gui_ChooseDir(nullptr, "Pick", "/var");
    EXPECT_TRUE(first.ok);
    EXPECT_EQ("/tmp/a.profile", first.path);
    EXPECT_EQ(1, first.filterIndex);
    EXPECT_FALSE(second.ok);
    ASSERT_EQ(2u, chooser.requests.size());
    EXPECT_FALSE(chooser.requests[0].directory);
    EXPECT_EQ("/var", chooser.requests[1].defaultDir);
}

TEST_F(HarnessTest, RenderToImageReadsPixels)
{
    wxImage image = Gui_RenderToImage(20, 10, [](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(10, 0, 10, 10);
    });
    EXPECT_EQ(*wxWHITE, Gui_PixelAt(image, 4, 5));
    EXPECT_EQ(wxColour(255, 0, 0), Gui_PixelAt(image, 15, 5));
}
