// The editor's entry (quillmere-editor). The operator starts it as `quillmere` without arguments, which
// hands over to this program with its arguments and environment; conversions never come here. It starts
// the editor on the full toolkit, which needs a display (without one it says so and ends with 255).
#include "app/application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc >= 2) {
        fprintf(stderr, "quillmere-editor: takes no arguments; batch conversions are run by quillmere\n");
        return 255;
    }
    // An own main rather than the toolkit's macro: arguments are refused above, before the toolkit starts.
    App_EndOnSignals();
    wxApp::SetInstance(new C_VantrelApp());
    return wxEntry(argc, argv);
}
