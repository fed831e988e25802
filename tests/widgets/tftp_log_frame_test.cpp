// The transfer-log window driven as the operator drives it: the first opening, days picked in the
// calendar, ReLoad, Exit and close, and a new log directory; every box answered by the modal script.
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "config/tftp_log.h"
#include "support/gui/gui_harness.h"
#include "support/scratch_dir.h"
#include "widgets/tftp_log_frame.h"
#include "widgets/tftp_log_grid.h"

namespace {

// Four transfers of 5 March 2026: a profile read that succeeded, a template read without result, a
// failed read of another file and a write (not counted).
const char* const kFixture = "# a comment\n"
                             "08:00:01 100 READ 10.0.0.5 a.profile 1024\n"
                             "08:00:02 100 OK\n"
                             "08:00:03 200 READ 10.0.0.6 b.template 10\n"
                             "08:00:04 300 READ 10.0.0.7 x.bin -1 not found\n"
                             "08:00:05 300 FAIL\n"
                             "08:00:06 400 WRITE 10.0.0.8 up.bin 5\n";
const std::vector<std::string> kFixtureCounters = { "1", "1", "1", "0", "1", "0" };
const std::vector<std::string> kZeroCounters = { "0", "0", "0", "0", "0", "0" };

class TftpLogFrameTest : public GuiTest {
protected:
    void SetUp() override
    {
        logDir = scratch.file("tftp_log");
        frame = new C_TftpLogFrame(nullptr, wxASCII_STR("TFTP LOG"));
    }

    static wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }

    void WriteDay(const std::string& dir, const char* day, const std::string& text)
    {
        mkdir(dir.c_str(), 0700);
        ASSERT_TRUE(WriteWholeFile(dir + "/tftpd-" + day + ".log", text));
    }

    // Opens the window on the log directory; today has no log there, so the box comes.
    void OpenWithoutToday(const std::string& dir)
    {
        ModalScript script;
        script.Answer(wxID_OK);
        frame->Open(dir);
        ASSERT_EQ(1u, script.seen.size());
    }

    // Double-clicks a day in the calendar, as the control reports it.
    void PickDay(int day, wxDateTime::Month month, int year)
    {
        wxDateTime date(day, month, year);
        frame->GetCalendar()->SetDate(date);
        wxCalendarEvent event(frame->GetCalendar(), date, wxEVT_CALENDAR_DOUBLECLICKED);
        frame->GetCalendar()->GetEventHandler()->ProcessEvent(event);
    }

    // Waits until the display has shown the window.
    void WaitShown()
    {
        Gui_WaitFor([this] { return frame->IsShown(); }, "the transfer log shown");
    }

    void Click(int id)
    {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    std::vector<std::string> Counters()
    {
        std::vector<std::string> out;
        for (int i = 0; i < TFTPLOG_COUNTS; i++)
            out.push_back(frame->GetCounterText(i)->GetLabel().utf8_string());
        return out;
    }

    int Rows() { return frame->GetGrid()->GetNumberRows(); }

    ScratchDir scratch;
    std::string logDir;
    C_TftpLogFrame* frame = nullptr;
};

TEST_F(TftpLogFrameTest, FirstOpeningWithoutALogShowsAnEmptyDayAndSaysSo)
{
    EXPECT_FALSE(frame->IsShown());
    EXPECT_FALSE(frame->IsOpened());
    EXPECT_TRUE(frame->HasFlag(wxCLOSE_BOX));
    ModalScript script;
    script.Answer(wxID_OK);
    frame->Open(logDir);
    EXPECT_TRUE(frame->IsOpened());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(0, Rows());
    EXPECT_EQ(kZeroCounters, Counters());
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_TRUE(script.seen[0].isBox);
    EXPECT_EQ(wxString(), script.seen[0].caption);
    EXPECT_EQ(Wx("[" + logDir + "] does not exist"), script.seen[0].message);
}

TEST_F(TftpLogFrameTest, PickedDaysLoadTheirLogOrKeepTheLastCounters)
{
    WriteDay(logDir, "260305", kFixture);
    OpenWithoutToday(logDir);

    // March is month 2 to the calendar and 03 in the file name.
    PickDay(5, wxDateTime::Mar, 2026);
    EXPECT_EQ("260305", frame->GetLogData()->day);
    EXPECT_EQ(4, Rows());
    EXPECT_EQ(4, frame->GetLogData()->entries.Count());
    EXPECT_EQ(kFixtureCounters, Counters());

    // A day that cannot be read: an empty grid, the earlier counters, and the box saying why.
    ASSERT_EQ(0, mkdir((logDir + "/tftpd-260307.log").c_str(), 0700));
    struct Case {
        int day;
        std::string message;
        const char* why;
    } cases[] = {
        { 6, "[" + logDir + "] does not exist", "no log file" },
        { 7, "[" + logDir + "/tftpd-260307.log] not a regular file", "a directory in the file's place" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ModalScript script;
        script.Answer(wxID_OK);
        PickDay(c.day, wxDateTime::Mar, 2026);
        EXPECT_EQ(0, Rows());
        EXPECT_EQ(kFixtureCounters, Counters());
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ(Wx(c.message), script.seen[0].message);
    }
}

TEST_F(TftpLogFrameTest, ReLoadReadsTheDayAgainFromTheNewDirectory)
{
    const std::string otherDir = scratch.file("other logs");
    WriteDay(logDir, "261231", kFixture);
    WriteDay(otherDir, "261231", "09:00:00 500 READ 10.0.0.9 c.profile 1\n");
    OpenWithoutToday(logDir);
    PickDay(31, wxDateTime::Dec, 2026);
    ASSERT_EQ(4, Rows());

    frame->SetLogDir(otherDir);
    Click(TFTPLOG_ID_RELOAD);
    EXPECT_EQ(1, Rows());
    EXPECT_EQ(std::vector<std::string>({ "1", "0", "0", "0", "0", "0" }), Counters());
    EXPECT_EQ("c.profile", frame->GetGrid()->GetLogTable()->GetEntry(0)->FileName);

    // Lines the daemon appends show up at the next ReLoad.
    WriteDay(otherDir, "261231", "09:00:00 500 READ 10.0.0.9 c.profile 1\n09:00:01 500 OK\n"
                                 "09:00:02 600 READ 10.0.0.9 d.bin 1\n");
    Click(TFTPLOG_ID_RELOAD);
    EXPECT_EQ(2, Rows());
    EXPECT_EQ(std::vector<std::string>({ "1", "1", "0", "0", "1", "0" }), Counters());
}

TEST_F(TftpLogFrameTest, CloseAndExitOnlyHideTheWindow)
{
    WriteDay(logDir, "260305", kFixture);
    OpenWithoutToday(logDir);
    PickDay(5, wxDateTime::Mar, 2026);
    ASSERT_EQ(4, Rows());
    // The display shows the window before it is closed: a map notice of the showing that GTK delivers
    // after the close would mark the hidden frame shown again (only the flag; the window stays unmapped).
    WaitShown();

    EXPECT_TRUE(frame->Close(false));
    EXPECT_FALSE(frame->IsShown());
    Gui_ProcessEvents();
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    // The entries are gone; the grid keeps its rows (drawn white) and the counters stay.
    EXPECT_EQ(0, frame->GetLogData()->entries.Count());
    EXPECT_EQ(4, Rows());
    EXPECT_EQ(kFixtureCounters, Counters());

    // Shown again, a day change fills it again; Exit hides it the same way.
    frame->Show();
    WaitShown();
    PickDay(5, wxDateTime::Mar, 2026);
    EXPECT_EQ(4, frame->GetLogData()->entries.Count());
    Click(TFTPLOG_ID_EXIT);
    EXPECT_FALSE(frame->IsShown());
    Gui_ProcessEvents();
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_EQ(0, frame->GetLogData()->entries.Count());
}

TEST_F(TftpLogFrameTest, EverythingBeforeTheFirstOpeningIsHarmless)
{
    WriteDay(logDir, "260305", kFixture);
    frame->SetLogDir(logDir);
    PickDay(5, wxDateTime::Mar, 2026);
    Click(TFTPLOG_ID_RELOAD);
    frame->UpdateStats();
    Click(TFTPLOG_ID_EXIT);
    frame->Close(true);
    Gui_ProcessEvents();
    EXPECT_EQ(nullptr, frame->GetLogData());
    EXPECT_EQ(0, Rows());
    EXPECT_EQ(kZeroCounters, Counters());
    EXPECT_FALSE(frame->IsShown());
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_FALSE(frame->IsOpened());
}

} // namespace
