// The application object: the editor's start-up on the toolkit and its exit. Batch conversions never come
// here: they run in the program's entry on wxBase (app/main.cpp), and only the editor's own program
// (app/editor_main.cpp) makes this object.
#pragma once

#include <wx/app.h>

class C_VantrelApp : public wxApp {
public:
    ~C_VantrelApp() override;

    // Starts the toolkit on the display. Without one it says so in one line on stderr and answers false
    // (the program then ends with a non-zero code).
    bool Initialize(int& argc, wxChar** argv) override;

    // The editor's start-up: the socket system, the empty hidden-page list, the show list, the working
    // directories, the main window (800 x 600, maximised) and the version banner on its console. wxApp's
    // own command-line parsing is not run. Answers true.
    bool OnInit() override;
    // Stops the socket system (harmless when it is stopped already); answers 0.
    int OnExit() override;
};

extern C_VantrelApp* g_app; // set by the start-up; nothing reads it

// For the editor's own program, before the toolkit's main loop runs. SIGTERM, SIGINT and SIGHUP end the
// editor as a close does but without asking anything, whatever window or box is open: the settings are
// written (C_VantrelFrame::SaveSettings), an open document is left as its file holds it, and the
// process ends with 128 plus the signal's number, also when the display goes away with the same signal.
// The handler only notes the signal; the main loop does the rest, before anything else waiting there. A
// signal that was ignored at the start (a background job's SIGINT, nohup's SIGHUP) stays ignored.
// SIGXFSZ is ignored, so that a file-size limit fails a write like a full disk.
void App_EndOnSignals();

#define APP_BANNER "$yQuillmere$< V $y%s$<\n" // with the version
