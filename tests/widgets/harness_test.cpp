// The GUI harness itself: asserts, unexpected boxes and dialogs fail the test instead of waiting, a
// script answers and records boxes, drives dialogs and answers choosers, and the wait for the display
// ends once the display has answered.
#include <gtest/gtest-spi.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "core/wx_text.h"
#include "support/gui/gui_harness.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/menu.h>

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

// Answers are what the desktop's chooser gives: a name typed into it is taken from the folder it started
// in, Enter takes the proposed name there, a full path stays as it is.
TEST_F(HarnessTest, ScriptedChooserAnswersFullPathsAsTheDesktopChooserDoes)
{
    ScriptedChooser chooser;
    chooser.Choose("a.profile");
    chooser.ChooseProposed();
    chooser.Choose("/var/b.xml");
    chooser.Choose("c.profile");
    EXPECT_EQ("/tmp/a.profile", Gui_ChooseFile(nullptr, "Save", "/tmp", "x.profile", "P|*.profile", wxFD_SAVE).path);
    EXPECT_EQ("/tmp/x.profile", Gui_ChooseFile(nullptr, "Save", "/tmp/", "x.profile", "P|*.profile", wxFD_SAVE).path);
    EXPECT_EQ("/var/b.xml", Gui_ChooseFile(nullptr, "Save", "/tmp", "x.profile", "P|*.profile", wxFD_SAVE).path);
    EXPECT_EQ(Text_FromWx(wxGetCwd()) + "/c.profile",
              Text_FromWx(Gui_ChooseFile(nullptr, "Open", "", "", "P|*.profile", wxFD_OPEN).path));
}

// A request the toolkit would not take fails the test: a proposed name with a folder (the toolkit
// asserts), a starting folder that does not exist (the desktop's file chooser starts at the root), a
// wildcard with a description and no pattern, a filter index beyond the wildcard.
TEST_F(HarnessTest, ScriptedChooserFailsRequestsTheToolkitWouldNotTake)
{
    const struct {
        const char* dir;
        const char* file;
        const char* wildcard;
        int filterIndex;
        const char* problem;
    } cases[] = {
        { "/tmp", "/tmp/x.template", "T|*.template", 0, "the proposed name \"/tmp/x.template\" holds a folder" },
        { "", "sub/x.template", "T|*.template", 0, "the proposed name \"sub/x.template\" holds a folder" },
        { "/no/such/folder", "x.template", "T|*.template", 0, "the starting folder \"/no/such/folder\" does not exist" },
        { "/tmp", "x", "T|*.template|All files", 0, "has a description without a pattern" },
        { "/tmp", "x", "T|*.template||*", 0, "has an empty part" },
        { "/tmp", "x", "T|*.template", 1, "the filter index 1 names no kind" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        ScriptedChooser chooser;
        chooser.Cancel();
        EXPECT_NONFATAL_FAILURE(Gui_ChooseFile(nullptr, "Save", c.dir, c.file, c.wildcard, wxFD_SAVE, c.filterIndex),
                                c.problem);
    }
}

// The desktop's chooser shows a proposed name as text: one that is not UTF-8 is proposed with each stray
// byte read as Latin-1, and a request that still holds such a name is one the toolkit would not take.
TEST_F(HarnessTest, ChooserProposesNamesThatAreNotUtf8AsTheirLatin1Reading)
{
    const struct {
        const char* name;
        const char* proposed;
    } cases[] = {
        { "caf\xE9 latin1.template", "caf\xC3\xA9 latin1.template" },
        { "\xC3\xA9t\xE9.template", "\xC3\xA9t\xC3\xA9.template" }, // its UTF-8 characters stay
        { "x\xC3.template", "x\xC3\x83.template" },                  // a character cut short
        { "\x80\xFF", "\xC2\x80\xC3\xBF" },                          // the lowest and highest stray bytes
        { "plain.template", "plain.template" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        ScriptedChooser chooser;
        chooser.ChooseProposed();
        EXPECT_EQ(std::string("/tmp/") + c.proposed,
                  Gui_ChooseFile(nullptr, "Save", "/tmp", c.name, "T|*.template", wxFD_SAVE).path);
        ASSERT_EQ(1u, chooser.requests.size());
        EXPECT_EQ(c.proposed, chooser.requests[0].defaultFile);
    }
    GuiChooserRequest raw = { false, nullptr, "Save", "/tmp", "caf\xE9.template", "T|*.template", wxFD_SAVE, 0 };
    EXPECT_EQ("the proposed name \"caf\\xE9.template\" is not UTF-8", Text_FromWx(Gui_ChooserRequestProblem(raw)));
}

TEST_F(HarnessTest, ChooserRequestsTheToolkitTakes)
{
    const GuiChooserRequest sound[] = {
        { false, nullptr, "Open", "", "", "", wxFD_OPEN, 0 },
        { false, nullptr, "Save", "/tmp", "x.template", "T|*.template|All files (*)|*", wxFD_SAVE, 1 },
        { false, nullptr, "Save", "", "noname.profile", "P|*.profile", wxFD_SAVE, 0 },
        { true, nullptr, "Pick", "/no/such/folder", "", "", 0, 0 }, // a directory chooser starts elsewhere
    };
    for (const GuiChooserRequest& r : sound) {
        SCOPED_TRACE(Text_FromWx(r.message + " " + r.defaultDir));
        EXPECT_EQ("", Text_FromWx(Gui_ChooserRequestProblem(r)));
    }
    EXPECT_EQ("/tmp", Gui_StartDir("/tmp"));
    EXPECT_EQ(wxGetCwd(), Gui_StartDir("/no/such/folder"));
    EXPECT_EQ(wxGetCwd(), Gui_StartDir(""));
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

// The wait runs the event loop until the condition holds: here a call queued for later.
TEST_F(HarnessTest, WaitRunsTheEventLoopUntilTheConditionHolds)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "waited");
    bool called = false;
    frame->CallAfter([&called] { called = true; });
    EXPECT_TRUE(Gui_WaitFor([&called] { return called; }, "the queued call"));
    EXPECT_TRUE(called);
}

// A condition that never holds fails the test when the deadline passes, naming what was awaited.
TEST_F(HarnessTest, WaitFailsNamingWhatItAwaitedAtTheDeadline)
{
    bool answered = true;
    EXPECT_NONFATAL_FAILURE(answered = Gui_WaitFor([] { return false; }, "a state that never comes", 50),
                            "for a state that never comes");
    EXPECT_FALSE(answered);
}

// The size wx reports for a window comes at once, before the display has it; the display may then give
// another. A window too narrow for its menu bar gets the bar's width from the toolkit: the wait ends only
// once that answer is in, and none is left on its way to change the size after it.
TEST_F(HarnessTest, WaitEndsOnlyOnceTheDisplayHasAnswered)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "sized", wxDefaultPosition, wxSize(600, 200));
    wxMenuBar* bar = new wxMenuBar();
    for (const char* title : { "A rather long first menu title", "A second menu title just as long" })
        bar->Append(new wxMenu(), title);
    frame->SetMenuBar(bar);
    frame->Show();
    ASSERT_TRUE(Gui_WaitFor([frame] { return frame->IsShown(); }, "the window shown"));
    frame->SetSize(60, 200);
    EXPECT_EQ(wxSize(60, 200), frame->GetSize()); // wx's own idea, before the display answers
    ASSERT_TRUE(Gui_WaitFor([] { return true; }, "the display's answer to 60 x 200"));
    wxSize given = frame->GetSize();
    EXPECT_GT(given.x, 60);
    ASSERT_TRUE(Gui_WaitFor([] { return true; }, "the display's answers once more"));
    EXPECT_EQ(given, frame->GetSize());
}
