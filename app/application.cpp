#include "app/application.h"

#include "app/main_frame.h"
#include "config/app_settings.h"
#include "core/line_sink.h"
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
        const char* display = getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0')
            fprintf(stderr, "quillmere: no display for the editor window (DISPLAY is not set); "
                            "with arguments it runs a batch conversion without one\n");
        else
            fprintf(stderr, "quillmere: cannot open the display \"%s\" for the editor window\n", display);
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
