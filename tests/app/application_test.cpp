// The editor's start-up and exit, run on an application object of the test's own while the harness's
// application stays the toolkit's.
#include <regex>
#include <string>
#include <sys/stat.h>
#include <wx/notebook.h>

#include "app/application.h"
#include "config/app_settings.h"
#include "core/ptr_array.h"
#include "core/wx_text.h"
#include "net/net_system.h"
#include "widgets/log_grid.h"
#include "editor_fixture.h"

namespace {

// Making an application object makes it the toolkit's instance: the harness's is put back at once, and
// again when the object is deleted.
class EditorApp {
public:
    EditorApp()
    {
        wxAppConsole* harness = wxApp::GetInstance();
        app = new C_VantrelApp();
        wxApp::SetInstance(harness);
    }
    ~EditorApp()
    {
        wxAppConsole* harness = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(harness);
    }
    EditorApp(const EditorApp&) = delete;
    EditorApp& operator=(const EditorApp&) = delete;

    C_VantrelApp* app;
};

bool IsDir(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

using ApplicationTest = EditorTest;

} // namespace

TEST_F(ApplicationTest, StartUpOpensTheEditorWithItsBanner)
{
    ASSERT_TRUE(WriteWholeFile(APP_SHOW_LIST_FILE, "SIP\n#NET\n"));
    EditorApp editor;
    ASSERT_TRUE(editor.app->OnInit());

    EXPECT_EQ(editor.app, g_app);
    C_VantrelFrame* frame = g_mainFrame;
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("Quillmere", frame->GetTitle());
    EXPECT_EQ(0u, frame->m_notebook->GetPageCount());
    // One console row: the banner with the version, behind the time prefix.
    ASSERT_EQ(1, frame->m_console->GetRowCount());
    std::string banner = Text_FromWx(frame->m_console->GetTable()->GetValue(0, 0));
    EXPECT_TRUE(std::regex_match(
        banner, std::regex(R"(\$B(\$i\d\d\$<\$w:\$<){2}\$i\d\d\$< \$\[\$yQuillmere\$< V \$y1\.3\.13\.0\$<)")))
        << banner;
    EXPECT_TRUE(IsDir(APP_TFTP_WORK_DIR));
    EXPECT_TRUE(IsDir(APP_PROFILE_WORK_DIR));
    EXPECT_EQ(2, PtrArray_Count(&g_showList));
    EXPECT_TRUE(frame->m_pages.HiddenPages().empty());
    EXPECT_EQ(1u, g_netInitialized);
    EXPECT_FALSE(wxFileExists(APP_SETTINGS_FILE));

    delete frame;
    EXPECT_TRUE(wxFileExists(APP_SETTINGS_FILE));
    EXPECT_EQ(0, PtrArray_Count(&g_showList));
    EXPECT_EQ(0, editor.app->OnExit());
    EXPECT_EQ(0u, g_netInitialized);
}

TEST_F(ApplicationTest, ExitStopsTheSocketSystemOnceAndAgainHarmlessly)
{
    EditorApp editor;
    ASSERT_EQ(1u, Net_Init());
    EXPECT_EQ(0, editor.app->OnExit());
    EXPECT_EQ(0u, g_netInitialized);
    EXPECT_EQ(0, editor.app->OnExit()); // already stopped
    EXPECT_EQ(0u, g_netInitialized);
}
