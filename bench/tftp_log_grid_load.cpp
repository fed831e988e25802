// Loads one day of a transfer log into the transfer-log window, as a double click in its calendar
// does, and prints how long that took, for bench/tftp_log_bench.py. Needs a display (xvfb-run -a).
//
// Usage: tftp_log_grid_load DIRECTORY YYYY-MM-DD
// Prints "entries N rows R load_ms L rows_ms G paint_ms P": the entries read, the rows the grid shows,
// the time of the day change (reading, counters and grid rows), of the grid part alone (all rows
// deleted and appended again, one notice per row in one batch, as the day change does) and of a
// repaint of the whole window.
// Exits 0 when the grid shows one row per entry, 1 otherwise, 2 for bad arguments or no display.

#include "widgets/tftp_log_frame.h"
#include "widgets/tftp_log_grid.h"
#include "config/tftp_log.h"

#include <chrono>
#include <cstdio>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The box of a missing day is answered at once: no one is there to read it.
class AnswerEveryBox : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Pump()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
}

} // namespace

int main(int argc, char** argv)
{
    int year = 0, month = 0, day = 0;
    if (argc != 3 || sscanf(argv[2], "%d-%d-%d", &year, &month, &day) != 3 || month < 1 || month > 12) {
        fprintf(stderr, "usage: %s DIRECTORY YYYY-MM-DD\n", argv[0]);
        return 2;
    }
    wxApp::SetInstance(new BenchApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "%s needs a display (run it under xvfb-run -a)\n", argv[0]);
        return 2;
    }
    AnswerEveryBox hook;
    hook.Register();

    int status = 1;
    {
        C_TftpLogFrame* frame = new C_TftpLogFrame(nullptr, wxASCII_STR("TFTP LOG"));
        frame->Open(argv[1]);
        Pump();

        wxDateTime date(day, static_cast<wxDateTime::Month>(month - 1), year);
        wxCalendarEvent event(frame->GetCalendar(), date, wxEVT_CALENDAR_DOUBLECLICKED);
        auto start = std::chrono::steady_clock::now();
        frame->GetCalendar()->GetEventHandler()->ProcessEvent(event);
        double loadMs = MsSince(start);

        C_TftpLogGrid* grid = frame->GetGrid();
        C_TftpLogTable* table = grid->GetLogTable();
        start = std::chrono::steady_clock::now();
        table->NotifyAllRowsDeleted();
        grid->BeginBatch();
        for (int i = 0, n = table->GetNumberRows(); i < n; i++)
            table->NotifyRowsAppended(1);
        grid->EndBatch();
        double rowsMs = MsSince(start);

        start = std::chrono::steady_clock::now();
        frame->Refresh();
        frame->Update();
        double paintMs = MsSince(start);

        int entries = frame->GetLogData()->entries.Count();
        int rows = grid->GetNumberRows();
        printf("entries %d rows %d load_ms %.3f rows_ms %.3f paint_ms %.3f\n", entries, rows, loadMs, rowsMs,
               paintMs);
        status = rows == entries ? 0 : 1;
        frame->Destroy();
        Pump();
    }
    hook.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
