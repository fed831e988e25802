// The program's entry. With any argument it runs one batch conversion on wxBase alone and ends with that
// conversion's exit code; no display is needed and no window is made. Without arguments it starts the
// editor on the full toolkit, which needs a display (without one it says so and ends with a
// non-zero code).
#include "app/application.h"
#include "config/batch.h"

#include <cstdio>
#include <wx/init.h>

int main(int argc, char** argv)
{
    if (argc >= 2) {
        wxInitializer init(argc, argv);
        if (!init.IsOk()) {
            fprintf(stderr, "quillmere: cannot start the runtime library\n");
            return 1;
        }
        Batch_Run(argc, argv); // ends the process
    }
    // The application object is made here, not by a factory registered before main: a registered factory
    // would also be used by the batch start-up above and would start the GUI toolkit there.
    wxApp::SetInstance(new C_VantrelApp());
    return wxEntry(argc, argv);
}
