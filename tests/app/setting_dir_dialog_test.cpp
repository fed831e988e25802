// The Setting Directory dialog, run modally for real and driven through the modal script: its outcomes,
// what OK stores and writes, what Cancel and the close box leave alone, where the choosers start, the
// transfer-log window, and settings that were never loaded.
#include <functional>
#include <string>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "app/main_frame.h"
#include "app/setting_dir_dialog.h"
#include "config/app_settings.h"
#include "core/wx_text.h"
#include "dialog_layout.h"
#include "editor_fixture.h"
#include "support/recording_sink.h"
#include "widgets/tftp_log_frame.h"
#include "config/tftp_log.h"

namespace {

// Tells whether stat succeeds on the path. A directory counts as well as a file. The tests use it
// to see whether OK wrote the settings file.
bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Each test starts and ends with a fresh global AppCfg, so loaded settings never leak between
// tests. Each test also gets a parent frame for the dialogs it runs.
class SettingDirDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Resetting here, before anything else, means a test that never calls LoadSettings sees
        // unloaded settings. The unloaded-settings test depends on that.
        g_appCfg = AppCfg();
        parent = new wxFrame(nullptr, wxID_ANY, Text_ToWx("parent"));
    }
    void TearDown() override
    {
        g_appCfg = AppCfg();
        EditorTest::TearDown();
    }

    // Loads the settings from this settings file ("" for none).
    void LoadSettings(const std::string& file)
    {
        // An empty string writes no file, and Load then reads whatever is already on disk. The OK
        // test removes the file first, so there Load finds none.
        if (!file.empty()) {
            ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, file));
        }
        // Load runs even without a file. In the OK test's first case this yields ./tftp_log and
        // ./profile, which OK then writes out unchanged.
        g_appCfg.Load();
    }

    // Runs a new dialog: `drive` runs once its modal loop is up. Answers the outcome.
    DirDlgOutcome Run(const std::function<void(C_VantrelDirDialog*)>& drive)
    {
        // A fresh dialog for every Run. It is checked hidden both before the modal loop and after
        // it ends.
        C_VantrelDirDialog dialog(parent);
        EXPECT_FALSE(dialog.IsShown());
        // The drive must be registered before Run, because Run blocks in the modal loop. The
        // script hands back a wxDialog, so it is cast to the Vantrel dialog.
        script.Drive([drive](wxDialog* d) { drive(static_cast<C_VantrelDirDialog*>(d)); });
        DirDlgOutcome outcome = dialog.Run();
        EXPECT_FALSE(dialog.IsShown());
        // The returned outcome and the dialog's own m_result must agree.
        EXPECT_EQ(outcome, dialog.m_result);
        return outcome;
    }

    ModalScript script;
    wxFrame* parent = nullptr;
};

// Both keys in one settings file. Tests compare the file byte for byte against this after Cancel
// or close.
const char kStored[] = "AppCfgTftpDir=/srv/tftp\nAppCfgProfileDir=/srv/profiles\n";

} // namespace

TEST_F(SettingDirDialogTest, FieldsShowTheStoredSettingsAndOnlyTheProfileRow)
{
    LoadSettings(kStored);
    DirDlgOutcome outcome = Run([](C_VantrelDirDialog* d) {
        EXPECT_EQ("Setting Directory", d->GetTitle());
        // The size is waited for rather than read at once, since the shown dialog may reach 420 x
        // 150 only after it has been laid out.
        Gui_WaitFor([d] { return d->GetSize() == wxSize(420, 150); }, "the dialog shown at 420 x 150");
        EXPECT_EQ(wxSize(420, 150), d->GetSize());
        EXPECT_EQ("/srv/tftp", d->m_tftpDirText->GetValue());
        EXPECT_EQ("/srv/profiles", d->m_profileDirText->GetValue());
        EXPECT_FALSE(d->m_tftpDirText->IsShown());
        EXPECT_FALSE(d->m_tftpDirBrowse->IsShown());
        EXPECT_TRUE(d->m_profileDirText->IsShown());
        ExpectButtons({
            { d->m_tftpDirBrowse, DIR_DLG_TFTP_BROWSE_ID, "Browse" },
            { d->m_profileDirBrowse, DIR_DLG_PROFILE_BROWSE_ID, "Browse" },
            { d->m_okButton, DIR_DLG_OK_ID, "OK" },
            { d->m_cancelButton, DIR_DLG_CANCEL_ID, "CANCEL" },
        });
        // Read from the top: the profile directory row, then "OK" and "CANCEL".
        LaidOut field{ d->m_profileDirText, "field" };
        ExpectReadableLayout(d, { { FindLabel(d, "Profile Directory"), "label" }, field,
                                  { d->m_profileDirBrowse, "Browse" }, { d->m_okButton, "OK" },
                                  { d->m_cancelButton, "CANCEL" } });
        ExpectDirRow(d, "Profile Directory", d->m_profileDirText, d->m_profileDirBrowse);
        ExpectClosingPair(d, field, { d->m_okButton, "OK" }, { d->m_cancelButton, "CANCEL" });
        // Every drive here ends by queueing a button or a Close, so the modal loop finishes and
        // Run returns.
        Gui_QueueButton(d, DIR_DLG_CANCEL_ID);
    });
    EXPECT_EQ(DIR_DLG_CANCELLED, outcome);
}

TEST_F(SettingDirDialogTest, OkStoresBothFieldsAndWritesTheSettingsFile)
{
    const struct {
        const char* fileBefore; // "" for no settings file
        const char* tftpTyped;  // nullptr: left as shown
        const char* profileTyped;
        const char* fileAfter;
        const char* why;
    } cases[] = {
        { "", nullptr, nullptr, "AppCfgTftpDir=./tftp_log\nAppCfgProfileDir=./profile\n",
          "no change and no file: the file is made with the values it had" },
        { kStored, nullptr, "/data/$HOME/p", "AppCfgTftpDir=/srv/tftp\nAppCfgProfileDir=/data/$HOME/p\n",
          "a typed profile directory is stored as typed" },
        { kStored, "/var/log/tftp", "/data/p", "AppCfgTftpDir=/var/log/tftp\nAppCfgProfileDir=/data/p\n",
          "the hidden transfer-log field is stored too" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The file is removed and the settings reset, so each case starts only from its own
        // fileBefore. For the "" case, Load then sees no file at all.
        remove(APP_SETTINGS_FILE);
        g_appCfg = AppCfg();
        LoadSettings(c.fileBefore);
        const char* tftp = c.tftpTyped;
        const char* profile = c.profileTyped;
        DirDlgOutcome outcome = Run([tftp, profile](C_VantrelDirDialog* d) {
            if (tftp != nullptr)
                d->m_tftpDirText->SetValue(Text_ToWx(tftp));
            if (profile != nullptr)
                d->m_profileDirText->SetValue(Text_ToWx(profile));
            Gui_QueueButton(d, DIR_DLG_OK_ID);
        });
        EXPECT_EQ(DIR_DLG_ACCEPTED, outcome);
        EXPECT_EQ(c.fileAfter, ReadWholeFile(APP_SETTINGS_FILE));
        // A second AppCfg read back from the written file must match the in-memory values, so what
        // OK stored and what it wrote agree.
        AppCfg reread;
        reread.Load();
        EXPECT_EQ(g_appCfg.GetString(APPCFG_TFTP_DIR), reread.GetString(APPCFG_TFTP_DIR));
        EXPECT_EQ(g_appCfg.GetString(APPCFG_PROFILE_DIR), reread.GetString(APPCFG_PROFILE_DIR));
    }
}

// A settings file that cannot be written (a directory in its place) is told in one console line.
TEST_F(SettingDirDialogTest, OkSaysSoWhenTheSettingsFileCannotBeWritten)
{
    LoadSettings("");
    // A directory at the settings path makes the write fail. The console is captured to see the
    // one error line.
    ASSERT_EQ(0, mkdir(APP_SETTINGS_FILE, 0700));
    ConsoleCapture console(true);
    Run([](C_VantrelDirDialog* d) {
        d->m_profileDirText->SetValue(Text_ToWx("/data/p"));
        Gui_QueueButton(d, DIR_DLG_OK_ID);
    });
    ASSERT_EQ(1u, console.lines.size());
    EXPECT_NE(std::string::npos,
              console.lines[0].find("$rCannot write the settings [s_app_cfg.ini]: not a regular file$<"))
        << console.lines[0];
    // The value stays in memory even though the file could not be written.
    EXPECT_EQ("/data/p", g_appCfg.GetString(APPCFG_PROFILE_DIR)); // kept for this run
}

TEST_F(SettingDirDialogTest, CancelAndTheCloseBoxStoreNothing)
{
    LoadSettings(kStored);
    const struct {
        std::function<void(C_VantrelDirDialog*)> leave;
        DirDlgOutcome outcome;
    } ways[] = {
        { [](C_VantrelDirDialog* d) { Gui_QueueButton(d, DIR_DLG_CANCEL_ID); }, DIR_DLG_CANCELLED },
        { [](C_VantrelDirDialog* d) { d->CallAfter([d] { d->Close(); }); }, DIR_DLG_CLOSED },
    };
    for (const auto& way : ways) {
        // The lambda gets its own copy of the leave function, because way is a loop reference.
        auto leave = way.leave;
        DirDlgOutcome outcome = Run([leave](C_VantrelDirDialog* d) {
            d->m_tftpDirText->SetValue(Text_ToWx("/typed/tftp"));
            d->m_profileDirText->SetValue(Text_ToWx("/typed/profiles"));
            leave(d);
        });
        EXPECT_EQ(way.outcome, outcome);
        EXPECT_EQ("/srv/tftp", g_appCfg.GetString(APPCFG_TFTP_DIR));
        EXPECT_EQ("/srv/profiles", g_appCfg.GetString(APPCFG_PROFILE_DIR));
        // Neither field typed before leaving reaches the settings or the file.
        EXPECT_EQ(kStored, ReadWholeFile(APP_SETTINGS_FILE));
    }
}

TEST_F(SettingDirDialogTest, RunAgainKeepsTheTypedTextsAndAnswersItsOwnOutcome)
{
    LoadSettings(kStored);
    // One dialog object runs twice, so whatever was typed in its fields survives from the first
    // run into the second.
    C_VantrelDirDialog dialog(parent);
    script.Drive([](wxDialog* d) {
        static_cast<C_VantrelDirDialog*>(d)->m_profileDirText->SetValue(Text_ToWx("/typed/profiles"));
        Gui_QueueButton(d, DIR_DLG_CANCEL_ID);
    });
    EXPECT_EQ(DIR_DLG_CANCELLED, dialog.Run());
    // The first run was cancelled, so the stored profile directory is still the one from kStored.
    EXPECT_EQ("/srv/profiles", g_appCfg.GetString(APPCFG_PROFILE_DIR));
    script.Drive([](wxDialog* d) {
        // The second run shows the text typed in the first, not the stored value. OK then stores
        // it.
        EXPECT_EQ("/typed/profiles", static_cast<C_VantrelDirDialog*>(d)->m_profileDirText->GetValue());
        Gui_QueueButton(d, DIR_DLG_OK_ID);
    });
    EXPECT_EQ(DIR_DLG_ACCEPTED, dialog.Run());
    EXPECT_EQ("/typed/profiles", g_appCfg.GetString(APPCFG_PROFILE_DIR));
}

TEST_F(SettingDirDialogTest, BrowseStartsInTheStoredDirectory)
{
    LoadSettings(kStored);
    const struct {
        int button;
        // A pointer to member lets one loop cover both rows, the hidden transfer-log row included.
        wxTextCtrl* C_VantrelDirDialog::*field;
        const char* stored;
    } cases[] = {
        { DIR_DLG_PROFILE_BROWSE_ID, &C_VantrelDirDialog::m_profileDirText, "/srv/profiles" },
        { DIR_DLG_TFTP_BROWSE_ID, &C_VantrelDirDialog::m_tftpDirText, "/srv/tftp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The chooser answers its first request with "/chosen" and cancels its second.
        ScriptedChooser chooser;
        chooser.Choose("/chosen");
        chooser.Cancel();
        DirDlgOutcome outcome = Run([&c](C_VantrelDirDialog* d) {
            wxTextCtrl* field = d->*c.field;
            // The field is given text that differs from the stored value. This shows the chooser
            // starts from the stored setting, not from the field.
            field->SetValue(Text_ToWx("/typed/elsewhere"));
            Gui_QueueButton(d, c.button);
            // Each nested CallAfter runs after the previous Browse handler and its chooser have
            // returned, so the field can be checked between steps.
            d->CallAfter([d, field, &c] {
                EXPECT_EQ("/chosen", field->GetValue());
                Gui_QueueButton(d, c.button); // cancelled: the field stays
                d->CallAfter([d, field] {
                    EXPECT_EQ("/chosen", field->GetValue());
                    Gui_QueueButton(d, DIR_DLG_CANCEL_ID);
                });
            });
        });
        EXPECT_EQ(DIR_DLG_CANCELLED, outcome);
        // Both requests start at the stored directory. That includes the second, made while the
        // field already showed /chosen.
        ASSERT_EQ(2u, chooser.requests.size());
        for (const GuiChooserRequest& r : chooser.requests) {
            EXPECT_TRUE(r.directory);
            EXPECT_EQ("Select Directory", r.message);
            EXPECT_EQ(c.stored, r.defaultDir);
            EXPECT_NE(nullptr, r.parent);
        }
    }
}

TEST_F(SettingDirDialogTest, UnloadedSettingsShowEmptyFieldsAndOkStoresNothing)
{
    // No LoadSettings here, so the fixture's fresh AppCfg is never loaded.
    DirDlgOutcome outcome = Run([](C_VantrelDirDialog* d) {
        EXPECT_EQ("", d->m_tftpDirText->GetValue());
        EXPECT_EQ("", d->m_profileDirText->GetValue());
        d->m_profileDirText->SetValue(Text_ToWx("/typed/profiles"));
        Gui_QueueButton(d, DIR_DLG_OK_ID);
    });
    EXPECT_EQ(DIR_DLG_ACCEPTED, outcome); // accepted, though there was nothing to store into
    EXPECT_FALSE(g_appCfg.IsLoaded());
    EXPECT_EQ("", g_appCfg.GetString(APPCFG_PROFILE_DIR));
    // With nothing loaded, OK writes no settings file.
    EXPECT_FALSE(Exists(APP_SETTINGS_FILE));
}

TEST_F(SettingDirDialogTest, TransferLogWindowGetsTheDirectoryOnlyOnceOpened)
{
    // Only the old directory is created. The new one exists only as a path typed into the dialog.
    const std::string oldDir = m_dir->file("old-logs");
    const std::string newDir = m_dir->file("new-logs");
    ASSERT_EQ(0, mkdir(oldDir.c_str(), 0777));
    enum Window { NO_MAIN_WINDOW, NEVER_OPENED, OPENED };
    const struct {
        Window window; // the transfer-log window's state, or no main window at all
        bool loaded;   // the settings
        const char* why;
    } cases[] = {
        { NO_MAIN_WINDOW, true, "no main window, so no transfer-log window: the settings alone" },
        { NEVER_OPENED, true, "never opened: untouched" },
        { OPENED, true, "opened: its next load reads the new directory" },
        { OPENED, false, "settings not loaded: nothing stored, the window keeps its directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        C_VantrelFrame* frame = nullptr;
        C_TftpLogFrame* log = nullptr;
        if (c.window == NO_MAIN_WINDOW) {
            // Without a main window, the settings are loaded directly, as the frame would
            // otherwise do.
            g_appCfg = AppCfg();
            g_appCfg.Load();
        } else {
            frame = new C_VantrelFrame(nullptr, Text_ToWx("Quillmere"), 800, 600); // loads settings
            log = frame->m_tftpLog;
            ASSERT_NE(nullptr, log);
        }
        if (c.window == OPENED) {
            // The window is opened on the old directory, so there is a directory for OK to
            // replace.
            script.Answer(wxID_OK); // today has no log in the old directory
            log->Open(oldDir);
        }
        // Dropping the loaded settings after the window is open tests that OK on unloaded settings
        // leaves the open window alone.
        if (!c.loaded)
            g_appCfg = AppCfg();
        DirDlgOutcome outcome = Run([&newDir](C_VantrelDirDialog* d) {
            d->m_tftpDirText->SetValue(Text_ToWx(newDir));
            Gui_QueueButton(d, DIR_DLG_OK_ID);
        });
        EXPECT_EQ(DIR_DLG_ACCEPTED, outcome);
        // Traced per case: a loaded case stores newDir and writes the file. The unloaded case
        // stores "" and writes nothing.
        EXPECT_EQ(c.loaded ? newDir : "", g_appCfg.GetString(APPCFG_TFTP_DIR));
        EXPECT_EQ(c.loaded, Exists(APP_SETTINGS_FILE));
        if (c.window == OPENED) {
            ASSERT_NE(nullptr, log->GetLogData());
            // The open window follows the new directory only when settings were loaded. Otherwise
            // it keeps oldDir.
            EXPECT_EQ(c.loaded ? newDir : oldDir, log->GetLogData()->directory);
        } else if (c.window == NEVER_OPENED) {
            EXPECT_EQ(nullptr, log->GetLogData());
            EXPECT_FALSE(log->IsOpened());
            EXPECT_FALSE(log->IsShown());
        }
        // The frame is deleted and the settings file removed, so the next case starts without a
        // window or a file.
        delete frame;
        remove(APP_SETTINGS_FILE);
    }
}
