// The Save Profile dialog, run modally for real and driven through the modal script: its outcomes, its
// refusals with their boxes, the overwrite question with the backup, and the directory chooser.
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "app/save_profile_dialog.h"
#include "config/app_settings.h"
#include "core/wx_text.h"
#include "dialog_layout.h"
#include "editor_fixture.h"

namespace {

const char kMac[] = "00a0b1c2d3e4";

bool IsDir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

struct Outcome {
    int result;
    std::string path;
};

class SaveProfileDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        g_appCfg = AppCfg();
        g_appCfg.Load();
        profileDir = m_dir->file("profiles");
        ASSERT_EQ(0, mkdir(profileDir.c_str(), 0777));
        g_appCfg.SetString(APPCFG_PROFILE_DIR, profileDir);
        parent = new wxFrame(nullptr, wxID_ANY, Text_ToWx("parent"));
    }
    void TearDown() override
    {
        g_appCfg = AppCfg();
        EditorTest::TearDown();
    }

    // Runs a new dialog: `drive` runs once its modal loop is up; the boxes it raises are answered in
    // order from `boxAnswers`. The result string starts as "unset", so that every way out shows it wrote.
    Outcome Run(const std::function<void(C_VantrelSaveDialog*)>& drive, const std::vector<int>& boxAnswers = {})
    {
        C_VantrelSaveDialog* dialog = new C_VantrelSaveDialog(parent);
        script.Drive([drive](wxDialog* d) { drive(static_cast<C_VantrelSaveDialog*>(d)); });
        for (int answer : boxAnswers)
            script.Answer(answer);
        wxString out = Text_ToWx("unset");
        int result = dialog->Run(&out);
        EXPECT_FALSE(dialog->IsShown());
        dialog->Destroy();
        return Outcome{ result, Text_FromWx(out) };
    }

    // The boxes seen so far (the dialog itself is left out).
    std::vector<ModalRecord> Boxes() const
    {
        std::vector<ModalRecord> boxes;
        for (const ModalRecord& r : script.seen)
            if (r.isBox)
                boxes.push_back(r);
        return boxes;
    }

    ModalScript script;
    std::string profileDir;
    wxFrame* parent = nullptr;
};

void Fill(C_VantrelSaveDialog* d, const std::string& dir, const std::string& name)
{
    d->m_dirText->SetValue(Text_ToWx(dir));
    d->m_nameText->SetValue(Text_ToWx(name));
}

// Queued after the events already queued: checks that the dialog is still open with this outcome and
// result string so far, then presses "NO".
void ExpectOpenThenNo(C_VantrelSaveDialog* d, int result, const std::string& path)
{
    d->CallAfter([d, result, path] {
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(result, d->m_result);
        EXPECT_EQ(path, Text_FromWx(*d->m_outPath));
        Gui_QueueButton(d, SAVE_DLG_NO_ID);
    });
}

} // namespace

TEST_F(SaveProfileDialogTest, ConstructionPlacesTheControls)
{
    C_VantrelSaveDialog* d = new C_VantrelSaveDialog(parent);
    EXPECT_FALSE(d->IsShown());
    EXPECT_EQ("Save Profile", d->GetTitle());
    EXPECT_EQ("dialog", d->GetName());
    EXPECT_EQ(wxSize(400, 250), d->GetSize());
    EXPECT_EQ(SAVE_DLG_CLOSED, d->m_result);
    EXPECT_EQ(Text_ToWx(profileDir), d->m_dirText->GetValue());
    EXPECT_TRUE(d->m_profileRadio->GetValue());
    EXPECT_FALSE(d->m_templateRadio->GetValue());
    EXPECT_FALSE(d->m_spareText->IsShown());
    EXPECT_EQ(nullptr, d->FindWindow(wxID_OK));
    EXPECT_EQ(nullptr, d->FindWindow(wxID_CANCEL));

    // The name field takes no more than 12 characters.
    d->m_nameText->WriteText(Text_ToWx(kMac));
    d->m_nameText->WriteText(Text_ToWx("f"));
    EXPECT_EQ(kMac, Text_FromWx(d->m_nameText->GetValue()));

    ExpectButtons({
        { d->m_browseButton, SAVE_DLG_BROWSE_ID, "Browse" },
        { d->m_yesButton, SAVE_DLG_YES_ID, "YES" },
        { d->m_noButton, SAVE_DLG_NO_ID, "NO" },
    });

    // Read from the top: the directory row, "Profile" with the name field on its line, "Template", then
    // "YES" and "NO".
    LaidOut profile{ d->m_profileRadio, "Profile" };
    LaidOut templ{ d->m_templateRadio, "Template" };
    ExpectReadableLayout(d, { { FindLabel(d, "Save Directory"), "label" }, { d->m_dirText, "directory" },
                              { d->m_browseButton, "Browse" }, profile, { d->m_nameText, "name" }, templ,
                              { d->m_yesButton, "YES" }, { d->m_noButton, "NO" } });
    ExpectDirRow(d, "Save Directory", d->m_dirText, d->m_browseButton);
    EXPECT_TRUE(Beside(profile, { d->m_nameText, "name" }));
    EXPECT_TRUE(Below(profile, templ));
    ExpectClosingPair(d, templ, { d->m_yesButton, "YES" }, { d->m_noButton, "NO" });
    // The name field shows a whole hardware address.
    wxClientDC dc(d->m_nameText);
    dc.SetFont(d->m_nameText->GetFont());
    EXPECT_LT(dc.GetTextExtent(Text_ToWx("DDDDDDDDDDDD")).x, d->m_nameText->GetClientSize().x);
    d->Destroy();
}

TEST_F(SaveProfileDialogTest, TemplateIsAcceptedWhateverTheFieldsHold)
{
    Outcome out = Run([](C_VantrelSaveDialog* d) {
        Fill(d, "/no/such/dir", "not a mac");
        d->m_templateRadio->SetValue(true);
        Gui_QueueButton(d, SAVE_DLG_YES_ID);
    });
    EXPECT_EQ(SAVE_DLG_TEMPLATE, out.result);
    EXPECT_EQ("default.template", out.path);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveProfileDialogTest, ProfileNamedByTheAddressIsAccepted)
{
    const struct {
        const char* dirSuffix;
        const char* name;
        const char* why;
    } cases[] = {
        { "", kMac, "directory without a trailing slash gets one" },
        { "/", kMac, "a trailing slash gets no second one" },
        { "", "00A0B1C2D3E4", "upper-case digits, kept as typed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string dir = profileDir + c.dirSuffix;
        std::string name = c.name;
        Outcome out = Run([dir, name](C_VantrelSaveDialog* d) {
            Fill(d, dir, name);
            Gui_QueueButton(d, SAVE_DLG_YES_ID);
        });
        EXPECT_EQ(SAVE_DLG_PROFILE, out.result);
        EXPECT_EQ(profileDir + "/" + name + ".profile", out.path);
        EXPECT_FALSE(Exists(out.path)); // the caller writes it, not the dialog
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveProfileDialogTest, RefusalsKeepTheDialogOpen)
{
    ASSERT_TRUE(WriteWholeFile(m_dir->file("plain"), "x"));
    const struct {
        std::string dir;
        const char* name;
        std::string warning; // "" for none
        const char* why;
    } cases[] = {
        { m_dir->file("missing"), kMac, "[" + m_dir->file("missing") + "] not exist", "missing directory" },
        { m_dir->file("plain"), kMac, "[" + m_dir->file("plain") + "] not exist", "a file is no directory" },
        { "", kMac, "[] not exist", "empty directory text" },
        { profileDir, "", "", "empty name: no box at all" },
        { profileDir, "00a0b1c2d3e", "[00a0b1c2d3e] must be MAC format", "11 digits" },
        { profileDir, "00-a0-b1-c2", "[00-a0-b1-c2] must be MAC format", "separators" },
        { profileDir, "00a0b1c2d3eg", "[00a0b1c2d3eg] must be MAC format", "not hexadecimal" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        script.seen.clear();
        std::string dir = c.dir;
        std::string name = c.name;
        std::vector<int> answers;
        if (!c.warning.empty())
            answers.push_back(wxID_OK);
        Outcome out = Run(
            [dir, name](C_VantrelSaveDialog* d) {
                Fill(d, dir, name);
                Gui_QueueButton(d, SAVE_DLG_YES_ID);
                ExpectOpenThenNo(d, SAVE_DLG_CLOSED, "");
            },
            answers);
        EXPECT_EQ(SAVE_DLG_NO, out.result);
        EXPECT_EQ("", out.path);
        std::vector<ModalRecord> boxes = Boxes();
        if (c.warning.empty()) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Warning", boxes[0].caption);
        EXPECT_EQ(c.warning, Text_FromWx(boxes[0].message));
        EXPECT_TRUE(boxes[0].style & wxICON_EXCLAMATION);
    }
}

TEST_F(SaveProfileDialogTest, OverwriteConfirmedMovesTheOldFileToItsBackup)
{
    std::string target = profileDir + "/" + kMac + ".profile";
    ASSERT_TRUE(WriteWholeFile(target, "old profile"));
    ASSERT_TRUE(WriteWholeFile(target + ".bak", "older backup"));
    std::string dir = profileDir;
    Outcome out = Run(
        [dir](C_VantrelSaveDialog* d) {
            Fill(d, dir, kMac);
            Gui_QueueButton(d, SAVE_DLG_YES_ID);
        },
        { wxID_YES });
    EXPECT_EQ(SAVE_DLG_PROFILE, out.result);
    EXPECT_EQ(target, out.path);
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ("old profile", ReadWholeFile(target + ".bak"));

    std::vector<ModalRecord> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Save Profile", boxes[0].caption);
    EXPECT_EQ(target + " already exists.\nDo you want to overwrite it?", Text_FromWx(boxes[0].message));
    EXPECT_TRUE(boxes[0].style & wxYES_NO);
}

TEST_F(SaveProfileDialogTest, OverwriteDeclinedOrBackupFailedKeepsTheDialogOpen)
{
    std::string target = profileDir + "/" + kMac + ".profile";
    const struct {
        bool bakIsDir;   // a directory stands where the backup goes
        int answer;      // to the overwrite question
        const char* why;
    } cases[] = {
        { false, wxID_NO, "declined" },
        { true, wxID_YES, "confirmed, but the backup cannot be made" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        script.seen.clear();
        ASSERT_TRUE(WriteWholeFile(target, "old profile"));
        std::vector<int> answers = { c.answer };
        if (c.bakIsDir) {
            ASSERT_EQ(0, mkdir((target + ".bak").c_str(), 0777));
            answers.push_back(wxID_OK);
        }
        std::string dir = profileDir;
        Outcome out = Run(
            [dir, target](C_VantrelSaveDialog* d) {
                Fill(d, dir, kMac);
                Gui_QueueButton(d, SAVE_DLG_YES_ID);
                // The outcome of the accepted name stays until the next button.
                ExpectOpenThenNo(d, SAVE_DLG_PROFILE, target);
            },
            answers);
        EXPECT_EQ(SAVE_DLG_NO, out.result);
        EXPECT_EQ("", out.path);
        EXPECT_EQ("old profile", ReadWholeFile(target));
        EXPECT_EQ(c.bakIsDir, IsDir(target + ".bak"));
        EXPECT_EQ(c.bakIsDir, Exists(target + ".bak"));

        std::vector<ModalRecord> boxes = Boxes();
        ASSERT_EQ(c.bakIsDir ? 2u : 1u, boxes.size());
        EXPECT_EQ("Save Profile", boxes[0].caption);
        if (c.bakIsDir) {
            EXPECT_EQ("Warning", boxes[1].caption);
            EXPECT_EQ("[" + target + "] backup failed", Text_FromWx(boxes[1].message));
        }
    }
}

TEST_F(SaveProfileDialogTest, CloseBoxAnswersClosedWithAnEmptyPath)
{
    std::string target = profileDir + "/" + kMac + ".profile";
    ASSERT_TRUE(WriteWholeFile(target, "old profile"));
    std::string dir = profileDir;
    // A declined overwrite has set the profile outcome first; the close box sets its own.
    Outcome out = Run(
        [dir](C_VantrelSaveDialog* d) {
            Fill(d, dir, kMac);
            Gui_QueueButton(d, SAVE_DLG_YES_ID);
            d->CallAfter([d] { d->Close(); });
        },
        { wxID_NO });
    EXPECT_EQ(SAVE_DLG_CLOSED, out.result);
    EXPECT_EQ("", out.path);
    EXPECT_EQ("old profile", ReadWholeFile(target));
}

TEST_F(SaveProfileDialogTest, BrowseStartsInTheProfileDirectorySetting)
{
    ScriptedChooser chooser;
    chooser.Choose(m_dir->file("chosen"));
    chooser.Cancel();
    Outcome out = Run([this](C_VantrelSaveDialog* d) {
        d->m_dirText->SetValue(Text_ToWx("/typed/elsewhere"));
        Gui_QueueButton(d, SAVE_DLG_BROWSE_ID);
        d->CallAfter([this, d] {
            EXPECT_EQ(m_dir->file("chosen"), Text_FromWx(d->m_dirText->GetValue()));
            Gui_QueueButton(d, SAVE_DLG_BROWSE_ID); // cancelled: the field stays
            d->CallAfter([this, d] {
                EXPECT_EQ(m_dir->file("chosen"), Text_FromWx(d->m_dirText->GetValue()));
                Gui_QueueButton(d, SAVE_DLG_NO_ID);
            });
        });
    });
    EXPECT_EQ(SAVE_DLG_NO, out.result);
    ASSERT_EQ(2u, chooser.requests.size());
    for (const GuiChooserRequest& r : chooser.requests) {
        EXPECT_TRUE(r.directory);
        EXPECT_EQ("Select Directory", r.message);
        EXPECT_EQ(Text_ToWx(profileDir), r.defaultDir);
        EXPECT_NE(nullptr, r.parent);
    }
}
