// The harness of the GUI tests. Each GUI test executable starts the toolkit once (gui_test_main.cpp),
// on the display it is given (under ctest a virtual display of its own); a wx assert is a test
// failure, wx logging goes to stderr, and no dialog ever waits for a person: every modal box or dialog
// is answered or driven by the test's ModalScript, and one the test did not expect fails the test and
// is answered Cancel.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include "widgets/gui_chooser.h"

class wxDialog;
class wxDC;
class wxWindow;

// What the harness saw of one modal dialog.
struct ModalRecord {
    wxString caption; // the box's caption or the dialog's title
    wxString message; // the box's text ("" for other dialogs)
    long style;       // the box's style flags (0 for other dialogs)
    bool isBox;       // a message box (wxMessageDialog)
};

// The answers to the modal dialogs of one test, in order. Only one script lives at a time; while none
// lives, every modal dialog is unexpected. The destructor fails the test for answers never used.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next modal dialog is not shown: ShowModal answers `id` (wxID_YES, wxID_NO, wxID_OK,
    // wxID_CANCEL ...). For message boxes; a dialog's own OK handler does not run.
    void Answer(int id);
    // The next modal dialog is shown for real and `drive` runs once its modal loop is up; it sets fields
    // and queues button events (Gui_QueueButton). A dialog still open 10 s later fails the test and is
    // ended with wxID_CANCEL.
    void Drive(std::function<void(wxDialog*)> drive);

    std::vector<ModalRecord> seen; // every modal dialog shown while the script lived, in order
    size_t Pending() const;        // answers not used yet
};

// A chooser that answers from a queue; installed while it lives. Each request is recorded and checked as
// the toolkit would take it (Gui_ChooserRequestProblem): a request the toolkit would assert on or start
// in the wrong place fails the test. Answers are what the desktop's chooser gives: a full path, a
// relative one taken from the folder the chooser started in (the working directory when it had none).
class ScriptedChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser(); // fails the test for answers never used; puts the previous chooser back
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    void Choose(const std::string& path, int filterIndex = 0); // the next chooser answers this path (bytes)
    void ChooseProposed(); // the next chooser answers the name it proposes, in its folder (Enter)
    void Cancel();         // the next chooser is cancelled

    std::vector<GuiChooserRequest> requests; // every request, in order

private:
    struct Reply {
        GuiChooserAnswer answer;
        bool proposed; // answer the request's own folder and name
    };
    std::vector<Reply> m_answers;
    GuiChooser m_previous;
};

// Queues a click of the button with this id in the window (processed by the running event loop).
void Gui_QueueButton(wxWindow* window, int id);
// Runs the pending events and idle handlers once (deferred deletes and CallAfter included). Enough for
// what the program does at once; what the display does (a size, a window shown, focus) takes its own
// time, and a test waits for it with Gui_WaitFor.
void Gui_ProcessEvents();

// Long enough for any display on any machine the tests run on, the sanitizer build on a busy one too;
// it only stops a test that would otherwise hang.
enum { GUI_WAIT_DEADLINE_MS = 30000 };

// Runs the event loop until `done` answers true at a moment when the display has answered every
// request made of the shown top-level windows: each is mapped, and the size the display gave it is the
// one the toolkit has laid out and the one wx reports. Each pass runs the pending events and idle
// handlers, sends what the toolkit has queued for the display, takes in the display's answers, and
// sleeps a few milliseconds. For what the display does after the program asked (SetSize, Show, Raise,
// SetFocus ...): the test then checks the state with its own assertions. Answers false, and fails the
// test naming `what` ("the window at 300 x 300"), when `deadlineMs` passes first.
bool Gui_WaitFor(const std::function<bool()>& done, const std::string& what,
                 int deadlineMs = GUI_WAIT_DEADLINE_MS);

// Pixels: draws into a w x h memory bitmap cleared to `background` and answers it as an image.
wxImage Gui_RenderToImage(int width, int height, const std::function<void(wxDC&)>& draw,
                          const wxColour& background = *wxWHITE);
wxColour Gui_PixelAt(const wxImage& image, int x, int y);

// Fixture for GUI tests: deletes every top-level window a test left behind.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override;
};

// Called once by the GUI test main after the toolkit has started.
void GuiHarness_Install();
void GuiHarness_Uninstall();
