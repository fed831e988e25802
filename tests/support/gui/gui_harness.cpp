/*
 * Sends every modal dialog through one registered wxModalDialogHook, whose queue of steps is
 * filled by the live ModalScript, and swaps the desktop file chooser for a queue held by
 * ScriptedChooser. GuiHarness_Install must run before scripts are used: until the hook exists,
 * Answer and Drive queue nothing and Pending reports 0. The file-scope pointers s_hook and
 * s_script are the state the hook and script share. Gui_WaitFor polls the wx event loop and the X
 * display through GTK until the caller's condition holds and every shown top-level window has the
 * same size in GDK, GTK and wx.
 */
#include "support/gui/gui_harness.h"

#include <chrono>
#include <deque>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "core/wx_text.h"

// The watchdog's message divides this by 1000 to print whole seconds.
enum { DRIVE_TIMEOUT_MS = 10000 };

namespace {

// One queued reply: a result code that ShowModal returns at once, or wxID_NONE with a callback
// that works the real dialog.
struct Step {
    int answer;                              // wxID_NONE: drive instead
    std::function<void(wxDialog*)> drive;
};

// Ends a driven dialog that is still open after the time-out.
class DriveWatchdog : public wxTimer {
public:
    // Holds the dialog without owning it; the hook's map destroys the watchdog, and with it the
    // timer, when the dialog's modal loop exits.
    explicit DriveWatchdog(wxDialog* dialog) : m_dialog(dialog) {}
    void Notify() override
    {
        // A dialog that is no longer modal has already been ended, so nothing happens.
        if (m_dialog->IsModal()) {
            ADD_FAILURE() << "dialog \"" << Text_FromWx(m_dialog->GetTitle()) << "\" still open "
                          << DRIVE_TIMEOUT_MS / 1000 << " s after it was driven";
            // Ending with Cancel lets ShowModal return, so the test goes on instead of hanging.
            m_dialog->EndModal(wxID_CANCEL);
        }
    }

private:
    wxDialog* m_dialog;
};

class HarnessHook : public wxModalDialogHook {
public:
    // Replies in order, one taken for each dialog as it opens.
    std::deque<Step> steps;
    // Points at the current ModalScript's seen vector, or null while no script lives.
    std::vector<ModalRecord>* seen = nullptr;
    // One watchdog for each driven dialog still in its modal loop.
    std::map<wxDialog*, std::unique_ptr<DriveWatchdog>> watchdogs;

protected:
    // A value other than wxID_NONE makes ShowModal return it without showing the dialog; wxID_NONE
    // lets the dialog run for real.
    int Enter(wxDialog* dialog) override
    {
        // Dialogs that are not message boxes keep their title as caption, an empty message and
        // style 0.
        ModalRecord record = { dialog->GetTitle(), wxString(), 0, false };
        if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            record.caption = box->GetCaption();
            record.message = box->GetMessage();
            record.style = box->GetMessageDialogStyle();
            record.isBox = true;
        }
        // Recorded before the answer is chosen, so unexpected dialogs appear in seen too.
        if (seen != nullptr)
            seen->push_back(record);
        // With no script, or with its steps used up, failing and returning Cancel keeps ShowModal
        // from blocking.
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: caption \"" << Text_FromWx(record.caption)
                          << "\", text \"" << Text_FromWx(record.message) << "\" (answered Cancel)";
            return wxID_CANCEL;
        }
        // Copied before pop_front, which destroys the front element.
        Step step = steps.front();
        steps.pop_front();
        if (step.answer != wxID_NONE)
            return step.answer;
        std::function<void(wxDialog*)> drive = step.drive;
        // CallAfter runs the callback from the dialog's own modal loop, which starts only after
        // Enter returns wxID_NONE.
        dialog->CallAfter([dialog, drive] { drive(dialog); });
        auto dog = std::make_unique<DriveWatchdog>(dialog);
        // The timer starts now, so the 10 s cover both the wait for the loop and the drive itself.
        dog->StartOnce(DRIVE_TIMEOUT_MS);
        watchdogs[dialog] = std::move(dog);
        return wxID_NONE;
    }

    // Erasing the entry destroys its timer, so it cannot fire on a closed dialog; for a dialog
    // that has no entry, erase does nothing.
    void Exit(wxDialog* dialog) override { watchdogs.erase(dialog); }
};

// Set only between GuiHarness_Install and GuiHarness_Uninstall.
HarnessHook* s_hook = nullptr;
ModalScript* s_script = nullptr;
ScriptedChooser* s_chooser = nullptr;

// Installed as wx's assert handler: records a non-fatal gtest failure at the asserting file and
// line, and the test goes on.
void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(Text_FromWx(file).c_str(), line)
        << "wx assert in " << Text_FromWx(func) << ": " << Text_FromWx(cond) << " " << Text_FromWx(msg);
}

} // namespace

// Drops steps left from before and points the hook's record list at this script's seen vector.
ModalScript::ModalScript()
{
    // s_script only detects the overlap; the second script still takes over the hook.
    if (s_script != nullptr)
        ADD_FAILURE() << "two ModalScripts at once";
    s_script = this;
    if (s_hook != nullptr) {
        s_hook->steps.clear();
        s_hook->seen = &seen;
    }
}

ModalScript::~ModalScript()
{
    // An unused answer means a dialog the test expected never opened.
    if (Pending() != 0)
        ADD_FAILURE() << Pending() << " modal answer(s) never used";
    // Clearing here keeps leftover steps from answering the next test's dialogs.
    if (s_hook != nullptr) {
        s_hook->steps.clear();
        s_hook->seen = nullptr;
    }
    s_script = nullptr;
}

void ModalScript::Answer(int id)
{
    // Without an installed hook the answer is dropped.
    if (s_hook != nullptr)
        s_hook->steps.push_back(Step{ id, nullptr });
}

void ModalScript::Drive(std::function<void(wxDialog*)> drive)
{
    if (s_hook != nullptr)
        s_hook->steps.push_back(Step{ wxID_NONE, std::move(drive) });
}

size_t ModalScript::Pending() const
{
    return s_hook != nullptr ? s_hook->steps.size() : 0;
}

namespace {

// The full path a desktop chooser answers for a name typed into it (or proposed by it), byte for byte.
std::string ChooserPath(const GuiChooserRequest& request, const std::string& name)
{
    // An empty name stays empty; a relative name is resolved against the absolute start folder:
    // defaultDir "a", working directory /w and name "f.txt" give /w/a/f.txt, while an absolute
    // name is kept.
    if (name.empty())
        return name;
    // DirName reads the folder as a directory even without a trailing slash; with no defaultDir
    // the working directory is used.
    wxFileName folder = wxFileName::DirName(request.defaultDir.empty() ? wxGetCwd() : Text_PathToWx(request.defaultDir));
    folder.MakeAbsolute();
    wxFileName path(Text_PathToWx(name));
    path.MakeAbsolute(folder.GetPath());
    return Text_PathFromWx(path.GetFullPath());
}

} // namespace

ScriptedChooser::ScriptedChooser()
{
    s_chooser = this;
    // The lambda captures this, so it must not stay installed after the object dies; the
    // destructor reinstalls m_previous.
    m_previous = Gui_SetChooser([this](const GuiChooserRequest& request) {
        requests.push_back(request);
        wxString problem = Gui_ChooserRequestProblem(request);
        // A request with a problem fails the test but is still answered from the queue.
        if (!problem.empty())
            ADD_FAILURE() << "chooser \"" << Text_FromWx(request.message) << "\": " << Text_FromWx(problem);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected chooser \"" << Text_FromWx(request.message) << "\" (cancelled)";
            // The cancelled answer keeps the request's filter index.
            return GuiChooserAnswer{ false, std::string(), request.filterIndex };
        }
        Reply step = m_answers.front();
        m_answers.erase(m_answers.begin());
        GuiChooserAnswer answer = step.answer;
        // -1, as ChooseProposed and Cancel queue it, echoes the request's filter: request filter 2
        // gives answer filter 2.
        if (answer.filterIndex < 0)
            answer.filterIndex = request.filterIndex;
        // The desktop's chooser shows the proposed name as text: one that is not UTF-8 comes back changed.
        if (step.proposed && !request.defaultFile.empty() &&
            wxString::FromUTF8(request.defaultFile.data(), request.defaultFile.size()).empty())
            ADD_FAILURE() << "chooser \"" << Text_FromWx(request.message)
                          << "\": the desktop cannot give back the proposed name, it is not UTF-8";
        // Only successful answers are resolved; a cancelled one keeps its empty path.
        if (answer.ok)
            answer.path = ChooserPath(request, step.proposed ? request.defaultFile : answer.path);
        return answer;
    });
}

ScriptedChooser::~ScriptedChooser()
{
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " chooser answer(s) never used";
    Gui_SetChooser(m_previous);
    s_chooser = nullptr;
}

void ScriptedChooser::Choose(const std::string& path, int filterIndex)
{
    // filterIndex defaults to 0, so a plain Choose reports the first filter.
    m_answers.push_back(Reply{ GuiChooserAnswer{ true, path, filterIndex }, false });
}

void ScriptedChooser::ChooseProposed()
{
    // The path stays empty here and is taken from the request's defaultFile when the answer is
    // used.
    m_answers.push_back(Reply{ GuiChooserAnswer{ true, std::string(), -1 }, true });
}

void ScriptedChooser::Cancel()
{
    m_answers.push_back(Reply{ GuiChooserAnswer{ false, std::string(), -1 }, false });
}

void Gui_QueueButton(wxWindow* window, int id)
{
    // QueueEvent takes ownership of the heap event; its event object is the child with this id
    // when the window has one, else the window itself.
    wxCommandEvent* event = new wxCommandEvent(wxEVT_BUTTON, id);
    event->SetEventObject(window->FindWindow(id) != nullptr ? window->FindWindow(id) : window);
    // Only queued: the click runs when an event loop next dispatches pending events.
    window->GetEventHandler()->QueueEvent(event);
}

void Gui_ProcessEvents()
{
    // Three rounds let work queued by one round's handlers, such as a CallAfter that posts
    // another, run in a later round.
    for (int i = 0; i < 3; i++) {
        wxTheApp->ProcessPendingEvents();
        // Passing true makes Yield return quietly instead of asserting when a yield is already
        // running, as inside a modal loop.
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

namespace {

// Every shown top-level window is mapped on the display, and the toolkit has laid out the size the display
// last gave it, and wx reports that size: no answer of the display to an earlier request is still on its
// way to the window. (A size wx was just asked for is reported at once, before the display has it.)
bool DisplayHasAnswered()
{
    // Returns false at the first shown window that disagrees; hidden windows and windows that are
    // not top-level are skipped.
    for (wxWindow* window : wxTopLevelWindows) {
        wxTopLevelWindow* top = wxDynamicCast(window, wxTopLevelWindow);
        if (top == nullptr || !top->IsShown())
            continue;
        GtkWidget* widget = top->GetHandle();
        GdkWindow* shown = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
        // A window with no GDK window, or one still withdrawn, has not been mapped yet.
        if (shown == nullptr || (gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN) != 0)
            return false;
        int width = gtk_widget_get_allocated_width(widget);
        int height = gtk_widget_get_allocated_height(widget);
        // GDK's size of the window lags the GTK allocation until the display confirms a resize.
        if (gdk_window_get_width(shown) != width || gdk_window_get_height(shown) != height)
            return false;
        // wx counts a window manager's frame in, which the toolkit leaves out.
        wxSize frame(top->m_decorSize.left + top->m_decorSize.right, top->m_decorSize.top + top->m_decorSize.bottom);
        // The frame comes from the GTK port's m_decorSize: a 300 x 200 allocation with 5-pixel
        // side borders, a 30-pixel top and no bottom border must report 310 x 230.
        if (top->GetSize() != wxSize(width, height) + frame)
            return false;
    }
    return true;
}

// One pass of the event loop that also takes in every answer to what was sent to the display.
void RunEventsAndDisplay()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    gdk_display_sync(gdk_display_get_default()); // the display has answered everything sent so far
    // The second Yield and ProcessPendingEvents deliver the events the sync has just pulled in.
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
}

} // namespace

bool Gui_WaitFor(const std::function<bool()>& done, const std::string& what, int deadlineMs)
{
    // steady_clock, so changes to the wall clock cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    for (;;) {
        RunEventsAndDisplay();
        // done runs only once the display has settled, so it never reads a size that is still in
        // flight.
        if (DisplayHasAnswered() && done())
            return true;
        // The deadline is checked after a pass, so at least one pass runs even when deadlineMs is
        // 0 or less.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        wxMilliSleep(5); // the toolkit sends its queued requests on its frame clock's timer
    }
    // Dividing by 1000.0 keeps fractions: 2500 prints 2.5.
    ADD_FAILURE() << "waited " << deadlineMs / 1000.0 << " s for " << what
                  << (DisplayHasAnswered() ? "" : " (the display had not answered every request of the shown windows)");
    return false;
}

wxImage Gui_RenderToImage(int width, int height, const std::function<void(wxDC&)>& draw, const wxColour& background)
{
    // At depth 24, ConvertToImage gives plain RGB pixels for Gui_PixelAt to read.
    wxBitmap bitmap(width, height, 24);
    {
        // Closing this scope destroys the memory DC, which releases the bitmap before it is
        // converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour Gui_PixelAt(const wxImage& image, int x, int y)
{
    // x and y must lie inside the image.
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void GuiTest::TearDown()
{
    // Copy first: destroying a window changes the list.
    std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    // Destroy defers deletion; the idle processing in Gui_ProcessEvents then deletes the windows.
    for (wxWindow* w : windows)
        w->Destroy();
    Gui_ProcessEvents();
}

void GuiHarness_Install()
{
    wxSetAssertHandler(OnAssert);
    // SetActiveTarget returns the old target, which is deleted here.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    s_hook = new HarnessHook();
    // From here on the hook sees every modal dialog of the process.
    s_hook->Register();
}

void GuiHarness_Uninstall()
{
    // A second call finds s_hook null and does nothing.
    if (s_hook != nullptr) {
        s_hook->Unregister();
        delete s_hook;
        s_hook = nullptr;
    }
}
