#include "app/application.h"

#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/line_sink.h"
#include "core/text.h"
#include "core/ptr_array.h"
#include "net/net_system.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <glib-unix.h>
#include <unistd.h>
#include <wx/log.h>

C_VantrelApp* g_app = nullptr;

// Runs in the main loop (or the loop of an open box) once one of the ending signals has come.
static gboolean EndOnSignal(gpointer data)
{
    int sig = GPOINTER_TO_INT(data);
    // Once the window is gone its destruction has written the settings already.
    if (g_mainFrame != nullptr)
        g_mainFrame->SaveSettings();
    fflush(nullptr);
    // The windows are not closed: an open box or chooser would hold their close up, and the close of
    // the main window asks about an edited document.
    _exit(128 + sig);
    return G_SOURCE_REMOVE;
}

void App_EndOnSignals()
{
    for (int sig : { SIGTERM, SIGINT, SIGHUP }) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        // Ahead of the display's events: a display that goes away with the session ends the toolkit.
        g_unix_signal_add_full(G_PRIORITY_HIGH, sig, EndOnSignal, GINT_TO_POINTER(sig), nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
}

C_VantrelApp::~C_VantrelApp() = default;

bool C_VantrelApp::Initialize(int& argc, wxChar** argv)
{
    bool ok;
    {
        wxLogNull quiet; // the toolkit's own complaint is replaced by the line below
        ok = wxApp::Initialize(argc, argv);
    }
    if (!ok) {
        // GTK opens a Wayland display where one is named, else the X display.
        const char* wayland = getenv("WAYLAND_DISPLAY");
        const char* x11 = getenv("DISPLAY");
        bool haveWayland = wayland != nullptr && wayland[0] != '\0';
        bool haveX11 = x11 != nullptr && x11[0] != '\0';
        if (!haveWayland && !haveX11)
            fprintf(stderr, "quillmere: no display for the editor window (neither WAYLAND_DISPLAY nor DISPLAY "
                            "is set); with arguments it runs a batch conversion without one\n");
        else if (haveWayland && haveX11)
            fprintf(stderr, "quillmere: cannot open the display \"%s\" or \"%s\" for the editor window\n",
                    Str_ShowName(wayland).c_str(), Str_ShowName(x11).c_str());
        else
            fprintf(stderr, "quillmere: cannot open the display \"%s\" for the editor window\n",
                    Str_ShowName(haveWayland ? wayland : x11).c_str());
    }
    return ok;
}

bool C_VantrelApp::OnInit()
{
    g_app = this;
    Net_Init(); // a failed start leaves the editor usable: only the address look-ups need it
    ShowList_Load();
    App_CreateWorkDirs();
    new C_VantrelFrame(nullptr, APP_TITLE, 800, 600);
    Console_PrintfTimestamped(APP_BANNER, APP_VERSION);
    return true;
}

int C_VantrelApp::OnExit()
{
    Net_Cleanup();
    return 0;
}
