// main() of every GUI test executable: lists tests without a display (test discovery at build time),
// and otherwise starts the toolkit once on $DISPLAY, installs the harness and runs the tests.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "support/gui/gui_harness.h"

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; } // the tests' arguments are not the toolkit's
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char* display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        fprintf(stderr, "GUI tests need a display: run them under xvfb-run -a (ctest gives each one of its own)\n");
        return 2;
    }
    wxApp::SetInstance(new GuiTestApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "GUI tests cannot start the toolkit on display %s\n", display);
        return 2;
    }
    GuiHarness_Install();
    int result = RUN_ALL_TESTS();
    GuiHarness_Uninstall();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
