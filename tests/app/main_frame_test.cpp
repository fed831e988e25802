// The main window: what its construction builds, the CLI layer and settings it starts, and what its
// destruction saves, empties and stops. Each test deletes its window directly at the end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <regex>
#include <string>
#include <vector>
#include <wx/dir.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "config/app_settings.h"
#include "core/wx_text.h"
#include "resources/images.h"
#include "widgets/log_grid.h"
#include "widgets/tftp_log_frame.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "core/ptr_array.h"
#include "net/net_system.h"
#include "support/recording_sink.h"
#include "editor_fixture.h"

namespace {

class MainFrameTest : public EditorTest {
protected:
    static C_VantrelFrame* Open() { return new C_VantrelFrame(nullptr, "Quillmere", 800, 600); }
    static void Close() { delete g_mainFrame; }

    // Waits until the display has shown the window (at the size it was made with).
    static void WaitShown(wxFrame* frame) { Gui_WaitFor([frame] { return frame->IsShown(); }, "the window shown"); }
    // Waits until the display has given the window this size.
    static void WaitForSize(wxFrame* frame, const wxSize& size)
    {
        Gui_WaitFor([frame, size] { return frame->GetSize() == size; },
                    "the window at " + std::to_string(size.x) + " x " + std::to_string(size.y));
    }
};

struct MenuRow {
    int id; // wxID_SEPARATOR for a separator
    const char* label;
    wxItemKind kind = wxITEM_NORMAL; // a view switch is a check item, ticked at the start
};

// Same size and the same pixels (alpha included).
bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    wxImage x = a.ConvertToImage();
    wxImage y = b.ConvertToImage();
    if (x.GetSize() != y.GetSize() || x.HasAlpha() != y.HasAlpha())
        return false;
    size_t n = static_cast<size_t>(x.GetWidth()) * x.GetHeight();
    if (memcmp(x.GetData(), y.GetData(), n * 3) != 0)
        return false;
    return !x.HasAlpha() || memcmp(x.GetAlpha(), y.GetAlpha(), n) == 0;
}

void ExpectMenu(wxMenuBar* bar, int index, const char* title, const std::vector<MenuRow>& rows)
{
    SCOPED_TRACE(title);
    EXPECT_EQ(title, bar->GetMenuLabel(index));
    wxMenu* menu = bar->GetMenu(index);
    ASSERT_EQ(rows.size(), menu->GetMenuItemCount());
    for (size_t i = 0; i < rows.size(); i++) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(rows[i].id, item->GetId()) << i;
        if (rows[i].id == wxID_SEPARATOR)
            continue;
        EXPECT_EQ(rows[i].label, item->GetItemLabel()) << i;
        EXPECT_EQ(rows[i].kind, item->GetKind()) << i;
        if (rows[i].kind == wxITEM_CHECK) {
            EXPECT_TRUE(item->IsChecked()) << i;
        }
        EXPECT_EQ("", item->GetHelp()) << i;
    }
}

} // namespace

TEST_F(MainFrameTest, ConstructionBuildsTheWindow)
{
    C_VantrelFrame* frame = Open();
    WaitShown(frame);

    EXPECT_EQ("Quillmere", frame->GetTitle());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->IsMaximized()); // without a window manager the size stays; the state is kept
    EXPECT_EQ(frame, g_mainFrame);
    EXPECT_EQ(frame, Console_GetTarget());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(3u, bar->GetMenuCount());
    // The items carry the ids of their commands (that each id reaches its command is tested with the
    // commands).
    ExpectMenu(bar, 0, "File (&F)",
               { { CMD_OPEN_TEMPLATE, "Open Template (&O)" }, { CMD_SAVE_TEMPLATE, "Save Template (&S)" },
                 { wxID_SEPARATOR, "" }, { CMD_IMPORT_PROFILE, "Import Profile (&I)" },
                 { CMD_EXPORT_PROFILE, "Export Profile (&X)" }, { CMD_EXPORT_PROFILE_XML, "Export Profile XML (&M)" } });
    ExpectMenu(bar, 1, "Template (&T)",
               { { CMD_UNCHECK_ALL, "Uncheck All (&U)" },
                 { CMD_MAJOR_ENTRIES, "Show Major/All Entries (&N)", wxITEM_CHECK },
                 { CMD_ALIAS_NAMES, "Display Alias/CLI Names (&A)", wxITEM_CHECK },
                 { CMD_UNCHECKED_ITEMS, "Show/Hide Unchecked Items (&C)", wxITEM_CHECK } });
    ExpectMenu(bar, 2, "Help (&H)", { { CMD_ABOUT, "About (&A)" } });

    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(tools, frame->m_toolBar);
    // Each tool carries the id of its File menu item: a click is that item's menu event.
    struct ToolRow {
        int id;
        const char* tooltip;
        const char* picture;
    } toolRows[] = {
        { CMD_OPEN_TEMPLATE, "Open Template", "#3002" },
        { CMD_SAVE_TEMPLATE, "Save Template", "#3003" },
        { CMD_IMPORT_PROFILE, "Import Profile", "#3007" },
        { CMD_EXPORT_PROFILE, "Export Profile", "#3006" },
        { CMD_EXPORT_PROFILE_XML, "Export Profile XML", "#3008" },
    };
    ASSERT_EQ(5, tools->GetToolsCount());
    for (int i = 0; i < 5; i++) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(i);
        EXPECT_EQ(toolRows[i].id, tool->GetId()) << i;
        EXPECT_EQ(toolRows[i].tooltip, tool->GetShortHelp()) << i;
        EXPECT_EQ("", tool->GetLabel()) << i;
        EXPECT_EQ(wxITEM_NORMAL, tool->GetKind()) << i;
        EXPECT_TRUE(SamePicture(Res_LoadBitmap(toolRows[i].picture, wxSize(32, 32)), tool->GetNormalBitmap()))
            << i;
    }
    EXPECT_EQ(wxSize(32, 32), tools->GetToolBitmapSize());

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(1, status->GetFieldsCount());

    ASSERT_NE(nullptr, frame->m_notebook);
    EXPECT_EQ(0u, frame->m_notebook->GetPageCount());
    wxSplitterWindow* splitter = wxDynamicCast(frame->m_notebook->GetParent(), wxSplitterWindow);
    ASSERT_NE(nullptr, splitter);
    EXPECT_EQ(wxSPLIT_VERTICAL, splitter->GetSplitMode());
    EXPECT_EQ(frame->m_notebook, splitter->GetWindow1());
    EXPECT_EQ(frame->m_console, splitter->GetWindow2());
    EXPECT_EQ(400, splitter->GetSashPosition());
    EXPECT_EQ(200, splitter->GetMinimumPaneSize());
    frame->Layout();
    EXPECT_EQ(wxRect(frame->GetClientSize()), splitter->GetRect()); // it fills the window
    EXPECT_TRUE(frame->GetIcon().IsOk());

    ASSERT_NE(nullptr, frame->m_tftpLog);
    EXPECT_EQ("TFTP LOG", frame->m_tftpLog->GetTitle());
    EXPECT_EQ(frame, frame->m_tftpLog->GetParent());
    EXPECT_FALSE(frame->m_tftpLog->IsShown());
    EXPECT_FALSE(frame->m_tftpLog->IsOpened());

    EXPECT_FALSE(frame->m_loaded);
    EXPECT_EQ("", frame->m_fileName);
    EXPECT_FALSE(frame->m_modified);
    EXPECT_TRUE(frame->m_view.majorOnly);
    EXPECT_TRUE(frame->m_view.aliasNames);
    EXPECT_TRUE(frame->m_view.uncheckedItems);
    Close();
}

// The window is never made smaller than the toolbar, both panes at their minimum width beside each
// other, the status line and a few console rows need. Grown again, it keeps its pages in sight: the
// divider never goes below the notebook pane's minimum, where it would otherwise stay.
TEST_F(MainFrameTest, AWindowMadeVerySmallKeepsItsMinimumSize)
{
    C_VantrelFrame* frame = Open();
    WaitShown(frame);
    wxSplitterWindow* splitter = wxDynamicCast(frame->m_notebook->GetParent(), wxSplitterWindow);
    ASSERT_NE(nullptr, splitter);
    ASSERT_NE(nullptr, frame->GetToolBar());
    frame->SetSize(150, 120);
    WaitForSize(frame, frame->GetMinSize());
    EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
    EXPECT_GE(frame->GetSize().GetWidth(), frame->GetToolBar()->GetBestSize().GetWidth());
    EXPECT_EQ(wxRect(frame->GetClientSize()), splitter->GetRect());
    EXPECT_GE(frame->m_notebook->GetSize().GetWidth(), MAIN_PANE_MIN_SIZE);
    EXPECT_GE(frame->m_console->GetSize().GetWidth(), MAIN_PANE_MIN_SIZE);
    EXPECT_GE(frame->m_console->GetSize().GetHeight(), MAIN_MIN_ROWS * frame->m_console->GetDefaultRowSize());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());
    frame->SetSize(800, 600);
    WaitForSize(frame, wxSize(800, 600));
    EXPECT_GE(splitter->GetSashPosition(), MAIN_PANE_MIN_SIZE);
    EXPECT_GE(frame->m_notebook->GetSize().GetWidth(), MAIN_PANE_MIN_SIZE - splitter->GetSashSize());
    EXPECT_GE(frame->m_console->GetSize().GetWidth(), MAIN_PANE_MIN_SIZE - splitter->GetSashSize());
    Close();
}

// Without a window manager nothing holds the window at its minimum: the display gives it any size asked
// for, for a moment. The panes then keep the smallest area and are cut off at the window's edge, rather
// than being squeezed below what the toolkit can lay out.
TEST_F(MainFrameTest, PanesKeepTheirLeastSizeInAWindowMadeSmallerStill)
{
    C_VantrelFrame* frame = Open();
    WaitShown(frame);
    wxSplitterWindow* splitter = wxDynamicCast(frame->m_notebook->GetParent(), wxSplitterWindow);
    ASSERT_NE(nullptr, splitter);
    wxSize least = frame->WindowToClientSize(frame->GetMinSize());
    frame->SetMinSize(wxDefaultSize); // what a display without a window manager does
    frame->SetSize(150, 120);
    // The display gives the least size the toolkit lays out, whatever that is on this desktop.
    Gui_WaitFor([&] { return frame->GetClientSize().GetWidth() < least.GetWidth(); },
                "the window narrower than its panes");
    ASSERT_LT(frame->GetClientSize().GetWidth(), least.GetWidth());
    EXPECT_EQ(least, splitter->GetSize());
    EXPECT_GE(frame->m_notebook->GetSize().GetWidth(), MAIN_PANE_MIN_SIZE - splitter->GetSashSize());
    EXPECT_GE(frame->m_console->GetSize().GetHeight(), MAIN_MIN_ROWS * frame->m_console->GetDefaultRowSize());
    frame->SetSize(800, 600);
    WaitForSize(frame, wxSize(800, 600));
    EXPECT_EQ(wxRect(frame->GetClientSize()), splitter->GetRect());
    Close();
}

// A tiling window manager keeps the window at its tile's size, however far below its minimum: the panes
// keep their least width and the divider gives way to the console. When the window is wide again, the
// divider goes back where it was, and where the operator last put it at a size it fitted.
TEST_F(MainFrameTest, TheDividerGoesBackWhereItWasAfterTheWindowWasSqueezed)
{
    C_VantrelFrame* frame = Open();
    WaitShown(frame);
    wxSplitterWindow* splitter = frame->m_splitter;
    ASSERT_EQ(MAIN_SASH_POSITION, splitter->GetSashPosition());
    frame->SetMinSize(wxDefaultSize); // a tile's size counts for more than the window's minimum
    const int least = frame->m_sizing.GetLeastClient().GetWidth();
    struct Step {
        int width, height;
        int drag;     // where the operator puts the divider at this size; 0: nowhere
        int expected; // the divider's position; 0: as far right as the console's minimum width lets it
        const char* why;
    } steps[] = {
        { 300, 500, 0, 0, "a tile narrower than both panes" },
        { 1000, 700, 0, MAIN_SASH_POSITION, "wide again: the position the window started with" },
        { 1000, 700, 600, 600, "the operator moves the divider" },
        { 300, 500, 0, 0, "squeezed again" },
        { 1100, 600, 0, 600, "the operator's position comes back" },
        { 700, 500, 0, 0, "wider than the panes, too narrow for the divider's place" },
        { 1000, 700, 0, 600, "its place again" },
        { 1000, 300, 450, 450, "moved in a window too low for the panes: kept too" },
        { 300, 300, 0, 0, "squeezed both ways" },
        { 1000, 700, 0, 450, "back where the operator left it" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        const wxSize size(step.width, step.height);
        frame->SetSize(size);
        WaitForSize(frame, size);
        ASSERT_EQ(size, frame->GetSize());
        if (step.drag != 0) {
            splitter->SetSashPosition(step.drag); // where a drag of the divider leaves it
            Gui_ProcessEvents();
        }
        if (step.expected != 0) {
            EXPECT_EQ(step.expected, splitter->GetSashPosition());
        } else {
            EXPECT_EQ(splitter->GetSize().GetWidth() - MAIN_PANE_MIN_SIZE - splitter->GetSashSize(),
                      splitter->GetSashPosition());
        }
        EXPECT_EQ(std::max(least, frame->GetClientSize().GetWidth()), splitter->GetSize().GetWidth());
    }
    // The size the window was made after the last step, too.
    frame->SendSizeEvent();
    Gui_ProcessEvents();
    EXPECT_EQ(450, splitter->GetSashPosition());
}

// The display gives the window sizes. One below the minimum is asked away once: without a window manager
// the display then gives the minimum. A window manager that keeps the window there gives the same size
// again, and the window takes it rather than ask for ever.
TEST(FrameSizingTest, ASizeBelowTheMinimumIsAskedAwayOncePerSize)
{
    C_FrameSizing sizing; // not holding a window: the toolkit's least size is the minimum
    const wxSize least(405, 300);
    const wxSize take(0, 0);
    struct Step {
        wxSize given;
        wxSize answer;
        const char* why;
    } steps[] = {
        { wxSize(800, 600), take, "at least the minimum" },
        { wxSize(100, 60), least, "below it: the minimum is asked for" },
        { least, take, "given without a window manager" },
        { wxSize(100, 60), least, "below it again, from outside again" },
        { wxSize(316, 780), wxSize(405, 780), "a tile: asked away once" },
        { wxSize(316, 780), take, "refused: taken" },
        { wxSize(316, 780), take, "and taken again without a question" },
        { wxSize(252, 780), wxSize(405, 780), "a narrower tile: asked away once more" },
        { wxSize(252, 780), take, "refused: taken" },
        { wxSize(1276, 780), take, "the tile grows" },
        { wxSize(252, 780), wxSize(405, 780), "a new squeeze is asked away again" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        EXPECT_EQ(step.answer, sizing.TakeDisplaySize(step.given, least));
    }
}

// Every console message reaches the console view as one row per line, behind the coloured time prefix.
TEST_F(MainFrameTest, ConsoleMessagesBecomeRowsWithTheTimePrefix)
{
    C_VantrelFrame* frame = Open();
    ASSERT_EQ(0, frame->m_console->GetRowCount());
    Console_PrintfTimestamped("Profile[$y%s$<] import OK\n", "a.profile");
    Console_PrintfTimestamped("two\nlines\n");
    ASSERT_EQ(3, frame->m_console->GetRowCount());
    const std::regex prefix(R"(\$B\$i[0-2][0-9]\$<\$w:\$<\$i[0-5][0-9]\$<\$w:\$<\$i[0-6][0-9]\$< \$\[)");
    std::string first = Text_FromWx(frame->m_console->GetTable()->GetValue(0, 0));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m, prefix, std::regex_constants::match_continuous)) << first;
    EXPECT_EQ("Profile[$ya.profile$<] import OK", m.suffix().str());
    // Only the line a message begins in carries the prefix.
    EXPECT_TRUE(std::regex_search(Text_FromWx(frame->m_console->GetTable()->GetValue(1, 0)), prefix));
    EXPECT_EQ("lines", frame->m_console->GetTable()->GetValue(2, 0));
    Close();
}

TEST_F(MainFrameTest, ConstructionStartsTheCliLayerOnTheBuiltInTree)
{
    Open();
    ASSERT_NE(nullptr, g_cliRoot);
    EXPECT_EQ(35, PtrArray_Count(&g_cliRoot->children));
    EXPECT_EQ(1u, g_netInitialized);
    EXPECT_TRUE(g_appCfg.IsLoaded());
    EXPECT_EQ("./tftp_log", g_appCfg.GetString(APPCFG_TFTP_DIR));
    EXPECT_FALSE(wxFileExists(APP_SETTINGS_FILE)); // written at the end, not at the start
    Close();
}

// The settings file after the window is gone: both keys, whatever the file held before.
TEST_F(MainFrameTest, DestructionSavesTheSettings)
{
    const std::string both = "AppCfgTftpDir=./tftp_log\nAppCfgProfileDir=./profile\n";
    struct Case {
        const char* before; // null: no file
        std::string after;
        const char* why;
    } cases[] = {
        { nullptr, both, "the first exit creates the file with the defaults" },
        { "AppCfgProfileDir=/srv/p\n", "AppCfgProfileDir=/srv/p\nAppCfgTftpDir=./tftp_log\n",
          "a missing key is added with its default, the other kept" },
        { "AppCfgTftpDir=$HOME/logs\nAppCfgProfileDir=/srv/p\n",
          "AppCfgTftpDir=$HOME/logs\nAppCfgProfileDir=/srv/p\n", "values are kept as written" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        remove(APP_SETTINGS_FILE);
        if (c.before != nullptr) {
            ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, c.before));
        }
        Open();
        Close();
        EXPECT_EQ(c.after, ReadWholeFile(APP_SETTINGS_FILE));
    }
}

// A damaged settings file opens the editor and closes it without a box, an assertion or a word (the
// harness fails the test on any of them, and the toolkit's log goes to stderr); it is written back with
// both settings.
TEST_F(MainFrameTest, DamagedSettingsAreReadAndSavedSilently)
{
    const char* files[] = { "=x\n", "[broken\n", "AppCfgTftpDir=/a\nAppCfgTftpDir=/b\n", "[a\n=b\nfoo\n[[[\n\xff\xfe" };
    for (const char* before : files) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, before));
        testing::internal::CaptureStderr();
        Open();
        Close();
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        std::string after = ReadWholeFile(APP_SETTINGS_FILE);
        EXPECT_EQ(0u, after.find(before)) << after; // every line it held stays
        EXPECT_NE(std::string::npos, after.find("AppCfgProfileDir=./profile\n")) << after;
    }
}

// A settings file that cannot be written (here a directory in its place) costs one line on stderr at
// exit, and leaves no temporary file.
TEST_F(MainFrameTest, SettingsThatCannotBeWrittenGetOneLineOnStderr)
{
    ASSERT_EQ(0, mkdir(APP_SETTINGS_FILE, 0700));
    Open();
    testing::internal::CaptureStderr();
    Close();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("quillmere: " + AppCfg::GetFilePath() + ": cannot write the settings: not a regular file\n",
              err);
    std::vector<std::string> left;
    wxString name;
    wxDir dir(wxGetCwd());
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        left.push_back(Text_FromWx(name));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(std::vector<std::string>{ "s_app_cfg.ini" }, left);
}

// The settings path on that line is shown escaped: a working directory with a line end in its name
// does not split the line, and a byte that is not UTF-8 is written as its escape.
TEST_F(MainFrameTest, TheSettingsLineShowsThePathEscaped)
{
    ASSERT_EQ(0, mkdir("run\n\xE9", 0700));
    ASSERT_EQ(0, chdir("run\n\xE9"));
    ASSERT_EQ(0, mkdir(APP_SETTINGS_FILE, 0700));
    Open();
    testing::internal::CaptureStderr();
    Close();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(0, chdir(m_dir->path().c_str()));
    EXPECT_EQ("quillmere: " + m_dir->path() + "/run\\n\\xE9/" APP_SETTINGS_FILE ": cannot write the settings: "
              "not a regular file\n", err);
}

TEST_F(MainFrameTest, DestructionEmptiesTheListsAndStopsTheCliLayer)
{
    Open();
    char line[] = "SIP  Phone calls";
    ASSERT_TRUE(ShowList_ParseLine(line));
    Close();

    EXPECT_EQ(nullptr, g_mainFrame);
    EXPECT_EQ(nullptr, Console_GetTarget());
    EXPECT_EQ(0, PtrArray_Count(&g_showList));
    EXPECT_EQ(nullptr, g_cliRoot);
    EXPECT_EQ(0u, g_netInitialized);
}

// The window stops being the console when it goes, but a console installed after it took over stays.
TEST_F(MainFrameTest, DestructionLeavesAConsoleItDoesNotOwn)
{
    Open();
    ConsoleCapture console;
    Close();
    EXPECT_EQ(nullptr, g_mainFrame);
    EXPECT_EQ(&console, Console_GetTarget());
    console.ClearLines();
    Console_OutputLine("after the window");
    EXPECT_EQ(std::vector<std::string>{ "after the window" }, console.lines);
}
