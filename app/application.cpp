#include "app/application.h"

#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/line_sink.h"
#include "core/text.h"
#include "core/ptr_array.h"
#include "net/net_system.h"

#include <cstdio>
#include <cstdlib>
#include <wx/log.h>

C_VantrelApp* g_app = nullptr;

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
