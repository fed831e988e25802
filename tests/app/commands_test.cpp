// The main window's commands: menu items and tools, the view switches, the About box, the Setting Directory
// dialog, the close of the window, the ids no menu or tool gives, and the whole road from the default
// template to a profile that the batch converter reads back.
#include "round_trip_fixture.h"

#include "app/setting_dir_dialog.h"
#include "widgets/gui_util.h"
#include "widgets/tftp_log_frame.h"

#include <spawn.h>
#include <sys/wait.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

extern char** environ;

namespace {

class CommandsTest : public RoundTripTest {
protected:
    void TearDown() override
    {
        g_appCfg = AppCfg();
        RoundTripTest::TearDown();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
};

// The CLI text without the lines of the values the program computes at each run (the gateway's time and
// address), which two runs need not agree on.
std::string WithoutComputedLines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        if (line.rfind("TIME IAD_TIME ", 0) != 0 && line.rfind("NET WAN CURRENT_IP ", 0) != 0)
            out += line;
        start = end;
    }
    return out;
}

// Runs the program with the arguments; its exit status, or -1.
int RunQuillmere(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string exe = QUILLMERE_EXE;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// A tool and the menu item of the same command run the same handler: each asks for its file with its
// own chooser. The tool is clicked the way the toolbar reports a click.
TEST_F(CommandsTest, EachToolDoesWhatItsMenuItemDoes)
{
    const struct {
        int id;
        const char* chooser;
    } cases[] = {
        { CMD_SAVE_TEMPLATE, "Save Template" },
        { CMD_EXPORT_PROFILE, "Export Profile" },
        { CMD_EXPORT_PROFILE_XML, "Export Profile XML" },
        { CMD_IMPORT_PROFILE, "Import Profile" },
        { CMD_OPEN_TEMPLATE, "Open Template" },
    };
    wxToolBar* tools = m_frame->GetToolBar();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(static_cast<int>(sizeof cases / sizeof cases[0]), tools->GetToolsCount());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooser);
        ASSERT_NE(nullptr, m_frame->GetMenuBar()->FindItem(c.id));
        ASSERT_NE(nullptr, tools->FindById(c.id));
        for (bool byTool : { false, true }) {
            SCOPED_TRACE(byTool ? "tool" : "menu item");
            if (!m_frame->m_loaded)
                OpenDefault();
            ScriptedChooser chooser;
            chooser.Cancel();
            if (byTool)
                tools->OnLeftClick(c.id, false);
            else
                Command(c.id);
            ASSERT_EQ(1u, chooser.requests.size());
            EXPECT_EQ(c.chooser, chooser.requests[0].message);
        }
    }
}

TEST_F(CommandsTest, ViewSwitchesWithoutATemplateOnlyFlipAndSay)
{
    const struct {
        int id;
        const char* first;
        const char* second;
    } cases[] = {
        { CMD_UNCHECK_ALL, "$rNo Template loaded$<", "$rNo Template loaded$<" },
        { CMD_MAJOR_ENTRIES, "Show All Entries", "Show Major Entries" },
        { CMD_ALIAS_NAMES, "Display CLI Names", "Display Alias Names" },
        { CMD_UNCHECKED_ITEMS, "Hide Unchecked Items", "Show Unchecked Items" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        console->ClearLines();
        Command(c.id);
        Command(c.id);
        ASSERT_EQ(2u, console->lines.size());
        EXPECT_EQ(c.first, Bare(console->lines[0]));
        EXPECT_EQ(c.second, Bare(console->lines[1]));
        EXPECT_EQ(0u, m_frame->m_notebook->GetPageCount());
    }
}

// The view switches are check items of the Template menu that show the state each switch is in.
TEST_F(CommandsTest, TheViewSwitchesShowTheirState)
{
    OpenDefault();
    const struct {
        int id;
        const bool* state;
    } switches[] = {
        { CMD_MAJOR_ENTRIES, &m_frame->m_view.majorOnly },
        { CMD_ALIAS_NAMES, &m_frame->m_view.aliasNames },
        { CMD_UNCHECKED_ITEMS, &m_frame->m_view.uncheckedItems },
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(s.id);
        ASSERT_NE(nullptr, item);
        ASSERT_TRUE(item->IsCheckable());
        EXPECT_TRUE(*s.state);
        EXPECT_TRUE(item->IsChecked());
        Command(s.id);
        EXPECT_FALSE(*s.state);
        EXPECT_FALSE(item->IsChecked());
        Command(s.id);
        EXPECT_TRUE(*s.state);
        EXPECT_TRUE(item->IsChecked());
    }
}

// The status line names a page or an option of the document; once the document is closed it is empty.
TEST_F(CommandsTest, TheStatusLineIsEmptiedWhenTheDocumentCloses)
{
    auto status = [this]() { return Text_FromWx(m_frame->GetStatusBar()->GetStatusText(0)); };
    const struct {
        const char* shown;
        bool option; // an option's text, else the page's title
    } cases[] = {
        { "the title of the page in view", false },
        { "the text of the option given the focus", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        OpenDefault();
        Gui_ProcessEvents();
        if (c.option)
            Text(OPT_PORT)->SetFocus();
        EXPECT_EQ(c.option ? "PORT: " : "NET: ", status().substr(0, c.option ? 6 : 5));
        EXPECT_TRUE(m_frame->QueryCloseTemplate()); // nothing edited: no question
        ASSERT_FALSE(m_frame->m_loaded);
        EXPECT_EQ("", status());
    }
}

// After the pages are built the status line shows the title of the page in view ("name: description"
// of its top-level node), not what the build happened to touch last; so it does when another page is
// chosen.
TEST_F(CommandsTest, TheStatusLineShowsThePageTitleAfterARebuild)
{
    auto status = [this]() { return Text_FromWx(m_frame->GetStatusBar()->GetStatusText(0)); };
    OpenDefault();
    Gui_ProcessEvents();
    EXPECT_EQ("NET: Network Settings", status());
    Command(CMD_ALIAS_NAMES);
    Gui_ProcessEvents();
    EXPECT_EQ("NET: Network Settings", status());
    m_frame->m_notebook->SetSelection(2);
    Gui_ProcessEvents();
    std::string page = Text_FromWx(m_frame->m_notebook->GetPageText(2));
    EXPECT_EQ(page + ": " + cli_node_description(Node("/" + page)), status());
    Command(CMD_ALIAS_NAMES);
}

// A file's name is outside text: the console shows it as it is, a "$" in it never read as a colour code.
TEST_F(CommandsTest, FileNamesWithDollarsAreShownAsTheyAre)
{
    OpenDefault();
    const char* name = "a$r$B$[b.template";
    ASSERT_TRUE(WriteWholeFile(name, ReadWholeFile(DEFAULT_TEMPLATE_FILE)));
    {
        ScriptedChooser chooser;
        chooser.Choose(name);
        Command(CMD_OPEN_TEMPLATE);
        chooser.Choose(name);
        Command(CMD_SAVE_TEMPLATE);
    }
    ASSERT_TRUE(m_frame->m_loaded);
    std::string shown = Text_FromWx(Util_GetCurrentDir()) + "/a$$r$$B$$[b.template"; // the chooser's full path
    EXPECT_TRUE(Logged("File[$y" + shown + "$<] loaded")) << ::testing::PrintToString(console->lines);
    EXPECT_TRUE(Logged("File[$y" + shown + "$<] saved $yOK$<"));
}

TEST_F(CommandsTest, TheAboutBoxShowsNameAndVersion)
{
    ModalScript script;
    script.Answer(wxID_OK);
    Command(CMD_ABOUT);
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ("About Quillmere", script.seen[0].caption);
    EXPECT_EQ("  Quillmere  \n\n  Version : 1.3.13.0  \n", script.seen[0].message);
    EXPECT_EQ(static_cast<long>(wxOK | wxICON_NONE), script.seen[0].style & (wxOK | wxYES_NO | wxCANCEL | wxICON_MASK));
}

// New Template, Close Template and Show Transfer Log have handlers, but no menu item or tool carries
// their ids: no event reaches them, while the dispatcher itself runs them.
TEST_F(CommandsTest, IdsThatNoMenuOrToolCarriesDoNothing)
{
    OpenDefault();
    ASSERT_NE(nullptr, m_frame->m_tftpLog);
    {
        ModalScript script;
        ScriptedChooser chooser;
        for (int id : { CMD_NEW_TEMPLATE, CMD_CLOSE_TEMPLATE, CMD_SHOW_TFTP_LOG })
            Command(id);
        EXPECT_TRUE(m_frame->m_loaded);
        EXPECT_TRUE(console->lines.empty());
        EXPECT_FALSE(m_frame->m_tftpLog->IsShown());
        EXPECT_TRUE(script.seen.empty());
        EXPECT_TRUE(chooser.requests.empty());
    }
    {
        ModalScript script;
        script.Answer(wxID_OK); // the window says that today's log does not exist
        wxCommandEvent show(wxEVT_MENU, CMD_SHOW_TFTP_LOG);
        m_frame->OnCommand(show);
        EXPECT_TRUE(m_frame->m_tftpLog->IsShown());
    }
    wxCommandEvent close(wxEVT_MENU, CMD_CLOSE_TEMPLATE);
    m_frame->OnCommand(close);
    EXPECT_FALSE(m_frame->m_loaded);
}

TEST_F(CommandsTest, ClosingTheWindowWithAModifiedTemplate)
{
    OpenDefault();
    m_frame->m_fileName = "t.template";
    Text(OPT_PORT)->SetValue("5090");
    {
        ModalScript script;
        script.Answer(wxID_CANCEL);
        EXPECT_FALSE(m_frame->Close(false));
        Gui_ProcessEvents();
        EXPECT_EQ(m_frame, g_mainFrame);
        EXPECT_TRUE(m_frame->m_loaded);
    }
    console.reset(); // the window is the console again when it goes
    ModalScript script;
    script.Answer(wxID_NO);
    EXPECT_TRUE(m_frame->Close(false));
    Gui_ProcessEvents();
    EXPECT_EQ(nullptr, g_mainFrame);
    EXPECT_FALSE(File_Exists("t.template"));
}

TEST_F(CommandsTest, SettingDirectoryStartsInTheStoredDirectoryAndWritesOnOk)
{
    ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, "AppCfgTftpDir=logs\nAppCfgProfileDir=/srv/profiles\n"));
    g_appCfg = AppCfg();
    g_appCfg.Load();
    ScriptedChooser chooser;
    chooser.Choose("/srv/other");
    ModalScript script;
    script.Drive([](wxDialog* d) {
        Gui_QueueButton(d, DIR_DLG_PROFILE_BROWSE_ID);
        Gui_QueueButton(d, DIR_DLG_OK_ID);
    });
    m_frame->ShowSettingDirectory();
    ASSERT_EQ(1u, chooser.requests.size());
    EXPECT_EQ("/srv/profiles", chooser.requests[0].defaultDir);
    EXPECT_EQ("/srv/other", g_appCfg.GetString(APPCFG_PROFILE_DIR));
    EXPECT_NE(std::string::npos, ReadWholeFile(APP_SETTINGS_FILE).find("AppCfgProfileDir=/srv/other"));
    // Never opened: left alone.
    EXPECT_TRUE(m_frame->m_tftpLog == nullptr || !m_frame->m_tftpLog->IsOpened());
}

// The whole road: the default template opened through the menu, two options ticked and edited in their
// controls, exported as a binary and an XML profile through the menu, and both read back by the batch
// converter into the same CLI text holding the two values.
TEST_F(CommandsTest, AnExportedProfileReadsBackThroughTheBatchConverter)
{
    ASSERT_TRUE(m_frame->LoadDefaultTemplate(false)); // the chooser offers only files that exist
    m_frame->CloseTemplate();
    {
        ScriptedChooser chooser;
        chooser.Choose(DEFAULT_TEMPLATE_FILE);
        Command(CMD_OPEN_TEMPLATE);
    }
    ASSERT_TRUE(m_frame->m_loaded);
    Click(Box(OPT_PORT), true);
    Text(OPT_PORT)->SetValue("5070");
    Click(Box(OPT_PROXY), true);
    Text(OPT_PROXY)->SetValue("proxy.example");
    {
        ScriptedChooser chooser;
        chooser.Choose("road");
        Command(CMD_EXPORT_PROFILE);
        chooser.Choose("road");
        Command(CMD_EXPORT_PROFILE_XML);
    }
    ASSERT_EQ(0, RunQuillmere({ "-profile2cli", DEFAULT_TEMPLATE_FILE, "road.profile", "-out", "bin.cli" }));
    ASSERT_EQ(0, RunQuillmere({ "-profile2cli", DEFAULT_TEMPLATE_FILE, "road.xml", "-out", "xml.cli" }));
    std::string cli = ReadWholeFile("bin.cli");
    EXPECT_NE(std::string::npos, cli.find("SIP OUTBOUND_PROXY PORT  5070\n")) << cli;
    EXPECT_NE(std::string::npos, cli.find("SIP OUTBOUND_PROXY IP  proxy.example\n")) << cli;
    EXPECT_EQ(WithoutComputedLines(cli), WithoutComputedLines(ReadWholeFile("xml.cli")));
}
