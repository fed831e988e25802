// The Setting Directory dialog, run modally for real by its constructor and driven through the modal
// script: what OK stores and writes, what Cancel and the close box leave alone, where the choosers start,
// the transfer-log window, and settings that were never loaded.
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
#include "editor_fixture.h"
#include "support/recording_sink.h"
#include "widgets/tftp_log_frame.h"
#include "config/tftp_log.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class SettingDirDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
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
        if (!file.empty()) {
            ASSERT_TRUE(WriteWholeFile(APP_SETTINGS_FILE, file));
        }
        g_appCfg.Load();
    }

    // Constructs the dialog, which runs itself; `drive` runs once its modal loop is up.
    void Run(const std::function<void(C_VantrelDirDialog*)>& drive)
    {
        script.Drive([drive](wxDialog* d) { drive(static_cast<C_VantrelDirDialog*>(d)); });
        C_VantrelDirDialog dialog(parent);
        EXPECT_FALSE(dialog.IsShown());
    }

    ModalScript script;
    wxFrame* parent = nullptr;
};

const char kStored[] = "AppCfgTftpDir=/srv/tftp\nAppCfgProfileDir=/srv/profiles\n";

} // namespace

TEST_F(SettingDirDialogTest, FieldsShowTheStoredSettingsAndOnlyTheProfileRow)
{
    LoadSettings(kStored);
    Run([](C_VantrelDirDialog* d) {
        EXPECT_EQ("Setting Directory", d->GetTitle());
        EXPECT_EQ(wxSize(420, 150), d->GetSize());
        EXPECT_EQ("/srv/tftp", d->m_tftpDirText->GetValue());
        EXPECT_EQ("/srv/profiles", d->m_profileDirText->GetValue());
        EXPECT_FALSE(d->m_tftpDirText->IsShown());
        EXPECT_FALSE(d->m_tftpDirBrowse->IsShown());
        EXPECT_TRUE(d->m_profileDirText->IsShown());
        const struct {
            wxButton* button;
            int id;
            const char* label;
        } buttons[] = {
            { d->m_tftpDirBrowse, DIR_DLG_TFTP_BROWSE_ID, "Browse" },
            { d->m_profileDirBrowse, DIR_DLG_PROFILE_BROWSE_ID, "Browse" },
            { d->m_okButton, DIR_DLG_OK_ID, "OK" },
            { d->m_cancelButton, DIR_DLG_CANCEL_ID, "CANCEL" },
        };
        for (const auto& b : buttons) {
            EXPECT_EQ(b.id, b.button->GetId()) << b.label;
            EXPECT_EQ(b.label, b.button->GetLabel()) << b.label;
        }
        wxSize client = d->GetClientSize();
        wxRect field = d->m_profileDirText->GetRect();
        wxRect cancel = d->m_cancelButton->GetRect();
        EXPECT_EQ(wxPoint(20, 20 + 18 + 5), field.GetPosition());
        EXPECT_EQ(wxRect(field.GetRight() + 1 + 10, field.y, 60, 18), d->m_profileDirBrowse->GetRect());
        EXPECT_EQ(wxPoint(client.x - 10 - cancel.width, client.y - 40), cancel.GetPosition());
        EXPECT_EQ(cancel.x - 10, d->m_okButton->GetRect().GetRight() + 1);
        Gui_QueueButton(d, DIR_DLG_CANCEL_ID);
    });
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
        remove(APP_SETTINGS_FILE);
        g_appCfg = AppCfg();
        LoadSettings(c.fileBefore);
        const char* tftp = c.tftpTyped;
        const char* profile = c.profileTyped;
        Run([tftp, profile](C_VantrelDirDialog* d) {
            if (tftp != nullptr)
                d->m_tftpDirText->SetValue(Text_ToWx(tftp));
            if (profile != nullptr)
                d->m_profileDirText->SetValue(Text_ToWx(profile));
            Gui_QueueButton(d, DIR_DLG_OK_ID);
        });
        EXPECT_EQ(c.fileAfter, ReadWholeFile(APP_SETTINGS_FILE));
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
    EXPECT_EQ("/data/p", g_appCfg.GetString(APPCFG_PROFILE_DIR)); // kept for this run
}

TEST_F(SettingDirDialogTest, CancelAndTheCloseBoxStoreNothing)
{
    LoadSettings(kStored);
    const std::function<void(C_VantrelDirDialog*)> ways[] = {
        [](C_VantrelDirDialog* d) { Gui_QueueButton(d, DIR_DLG_CANCEL_ID); },
        [](C_VantrelDirDialog* d) { d->CallAfter([d] { d->Close(); }); },
    };
    for (const auto& way : ways) {
        Run([way](C_VantrelDirDialog* d) {
            d->m_tftpDirText->SetValue(Text_ToWx("/typed/tftp"));
            d->m_profileDirText->SetValue(Text_ToWx("/typed/profiles"));
            way(d);
        });
        EXPECT_EQ("/srv/tftp", g_appCfg.GetString(APPCFG_TFTP_DIR));
        EXPECT_EQ("/srv/profiles", g_appCfg.GetString(APPCFG_PROFILE_DIR));
        EXPECT_EQ(kStored, ReadWholeFile(APP_SETTINGS_FILE));
    }
}

TEST_F(SettingDirDialogTest, BrowseStartsInTheStoredDirectory)
{
    LoadSettings(kStored);
    const struct {
        int button;
        wxTextCtrl* C_VantrelDirDialog::*field;
        const char* stored;
    } cases[] = {
        { DIR_DLG_PROFILE_BROWSE_ID, &C_VantrelDirDialog::m_profileDirText, "/srv/profiles" },
        { DIR_DLG_TFTP_BROWSE_ID, &C_VantrelDirDialog::m_tftpDirText, "/srv/tftp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ScriptedChooser chooser;
        chooser.Choose(Text_ToWx("/chosen"));
        chooser.Cancel();
        Run([&c](C_VantrelDirDialog* d) {
            wxTextCtrl* field = d->*c.field;
            field->SetValue(Text_ToWx("/typed/elsewhere"));
            Gui_QueueButton(d, c.button);
            d->CallAfter([d, field, &c] {
                EXPECT_EQ("/chosen", field->GetValue());
                Gui_QueueButton(d, c.button); // cancelled: the field stays
                d->CallAfter([d, field] {
                    EXPECT_EQ("/chosen", field->GetValue());
                    Gui_QueueButton(d, DIR_DLG_CANCEL_ID);
                });
            });
        });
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
    Run([](C_VantrelDirDialog* d) {
        EXPECT_EQ("", d->m_tftpDirText->GetValue());
        EXPECT_EQ("", d->m_profileDirText->GetValue());
        d->m_profileDirText->SetValue(Text_ToWx("/typed/profiles"));
        Gui_QueueButton(d, DIR_DLG_OK_ID);
    });
    EXPECT_FALSE(g_appCfg.IsLoaded());
    EXPECT_EQ("", g_appCfg.GetString(APPCFG_PROFILE_DIR));
    EXPECT_FALSE(Exists(APP_SETTINGS_FILE));
}

TEST_F(SettingDirDialogTest, TransferLogWindowGetsTheDirectoryOnlyOnceOpened)
{
    const std::string oldDir = m_dir->file("old-logs");
    const std::string newDir = m_dir->file("new-logs");
    ASSERT_EQ(0, mkdir(oldDir.c_str(), 0777));
    const struct {
        bool opened;
        bool loaded; // the settings
        const char* why;
    } cases[] = {
        { false, true, "never opened: untouched" },
        { true, true, "opened: its next load reads the new directory" },
        { true, false, "settings not loaded: nothing stored, the window keeps its directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        C_VantrelFrame* frame = new C_VantrelFrame(nullptr, Text_ToWx("Quillmere"), 800, 600); // loads settings
        if (frame->m_tftpLog == nullptr)
            frame->m_tftpLog = new C_TftpLogFrame(frame, Text_ToWx("TFTP LOG"));
        C_TftpLogFrame* log = frame->m_tftpLog;
        if (c.opened) {
            script.Answer(wxID_OK); // today has no log in the old directory
            log->Open(Text_ToWx(oldDir));
        }
        if (!c.loaded)
            g_appCfg = AppCfg();
        Run([&newDir](C_VantrelDirDialog* d) {
            d->m_tftpDirText->SetValue(Text_ToWx(newDir));
            Gui_QueueButton(d, DIR_DLG_OK_ID);
        });
        EXPECT_EQ(c.loaded ? newDir : "", Text_FromWx(g_appCfg.GetString(APPCFG_TFTP_DIR)));
        EXPECT_EQ(c.loaded, Exists(APP_SETTINGS_FILE));
        if (c.opened) {
            ASSERT_NE(nullptr, log->GetLogData());
            EXPECT_EQ(c.loaded ? newDir : oldDir, Text_FromWx(log->GetLogData()->directory));
        } else {
            EXPECT_EQ(nullptr, log->GetLogData());
            EXPECT_FALSE(log->IsOpened());
            EXPECT_FALSE(log->IsShown());
        }
        delete frame;
        remove(APP_SETTINGS_FILE);
    }
}
