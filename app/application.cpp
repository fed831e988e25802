#include "app/application.h"

#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/line_sink.h"
#include "core/text.h"
#include "core/ptr_array.h"
#include "net/net_system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>
#include <wx/log.h>

C_VantrelApp* g_app = nullptr;

// ---------------------------------------------------------------------------------------------------
// Ending on a signal
//
// The handler only notes the signal; the main loop ends the editor. A signal that ends a session often
// ends its display at the same moment (Ctrl-C reaches the virtual X server of `make run` too), and the
// toolkit ends the program as soon as it finds its display gone, without a word and without the
// settings. So the signal is noted in this thread before any other code of the program runs again, and
// the main loop's source for it is ready from its very first look, at a priority above the display's:
// the loop then looks at nothing else.

namespace {

volatile sig_atomic_t s_endSignal = 0; // the first ending signal that came; 0 while none
int s_wakeFds[2] = { -1, -1 };         // the handler writes a byte, so that a waiting main loop wakes

void NoteEndSignal(int sig)
{
    int saved = errno;
    if (s_endSignal == 0)
        s_endSignal = sig;
    char byte = 0;
    ssize_t written = write(s_wakeFds[1], &byte, 1); // a full pipe has woken the loop already
    (void)written;
    errno = saved;
}

gboolean EndSignalPrepare(GSource*, gint* timeout)
{
    *timeout = -1;
    return s_endSignal != 0;
}

gboolean EndSignalCheck(GSource*)
{
    return s_endSignal != 0;
}

gboolean EndSignalDispatch(GSource*, GSourceFunc, gpointer)
{
    // Once the window is gone its destruction has written the settings already.
    if (g_mainFrame != nullptr)
        g_mainFrame->SaveSettings();
    fflush(nullptr);
    // The windows are not closed: an open box or chooser would hold their close up, and the close of
    // the main window asks about an edited document.
    _exit(128 + s_endSignal);
    return G_SOURCE_REMOVE;
}

GSourceFuncs s_endSignalFuncs = { EndSignalPrepare, EndSignalCheck, EndSignalDispatch, nullptr, nullptr, nullptr };

} // namespace

void App_EndOnSignals()
{
    if (pipe2(s_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        s_wakeFds[0] = s_wakeFds[1] = -1; // the loop then wakes when the signal breaks its wait
    GSource* source = g_source_new(&s_endSignalFuncs, sizeof(GSource));
    g_source_set_priority(source, G_PRIORITY_HIGH);
    if (s_wakeFds[0] >= 0)
        g_source_add_unix_fd(source, s_wakeFds[0], G_IO_IN);
    g_source_attach(source, nullptr);
    g_source_unref(source);
    for (int sig : { SIGTERM, SIGINT, SIGHUP }) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction act;
        memset(&act, 0, sizeof act);
        act.sa_handler = NoteEndSignal;
        act.sa_flags = SA_RESTART;
        sigemptyset(&act.sa_mask);
        sigaction(sig, &act, nullptr);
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
