// console_bench N: writes N console lines through OutputLine into a shown console view that has shown
// 100 lines already, letting it paint after every 1000 lines; prints the time spent in OutputLine and
// the time spent painting. Needs a display (bench/console_bench.py runs it under xvfb-run).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "widgets/log_grid.h"

namespace {

enum { WARM_UP_LINES = 100 };

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Lets the console paint what it holds, as the event loop would between messages.
void Settle()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

} // namespace

int main(int argc, char** argv)
{
    long lines = argc > 1 ? strtol(argv[1], nullptr, 10) : 0;
    if (lines < 1) {
        fprintf(stderr, "usage: console_bench LINES\n");
        return 2;
    }
    int wxArgc = 1;
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "console_bench: cannot start the toolkit (no display?)\n");
        return 2;
    }
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "console", wxDefaultPosition, wxSize(800, 600));
    C_LogGrid* console = new C_LogGrid(frame, wxID_ANY);
    frame->Show();
    Settle();

    char line[128];
    // The first rows drawn load the font and fill the toolkit's caches: that is paid before timing, by a
    // console that has shown a screenful already.
    for (int i = 0; i < WARM_UP_LINES; i++) {
        snprintf(line, sizeof line, "warm-up %d", i);
        console->OutputLine(line);
    }
    for (int i = 0; i < 3; i++)
        Settle();

    // The lines are timed apart from the painting between them, which depends on the display's pace.
    double lineSeconds = 0, paintSeconds = 0;
    auto mark = std::chrono::steady_clock::now();
    for (long i = 1; i <= lines; i++) {
        // A time-stamped message as the console usually shows it, with a coloured word.
        snprintf(line, sizeof line, "$B$i12$<$w:$<$i34$<$w:$<$i56$< $[message %ld: value $Rred$] done", i);
        console->OutputLine(line);
        if (i % 1000 == 0 || i == lines) {
            auto painted = std::chrono::steady_clock::now();
            lineSeconds += std::chrono::duration<double>(painted - mark).count();
            Settle();
            mark = std::chrono::steady_clock::now();
            paintSeconds += std::chrono::duration<double>(mark - painted).count();
        }
    }
    printf("lines %ld rows %d seconds %.6f paint %.6f\n", lines, console->GetRowCount(), lineSeconds, paintSeconds);

    frame->Destroy();
    Settle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
