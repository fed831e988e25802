// The file commands of the main window on the default template: open (a template, a profile on top of
// the default template, a missing or damaged default template), save, export, import and close, with
// every chooser and box answered by the test.
#include "round_trip_fixture.h"

#include "core/file_io.h"

#include <wx/notebook.h>

namespace {

class FileCommandsTest : public RoundTripTest {
protected:
    // A profile of two selected options with edited values, written through the export command.
    void WriteProfile(const char* path)
    {
        OpenDefault();
        Box(OPT_PORT)->SetValue(true);
        Text(OPT_PORT)->SetValue("5070");
        Box(OPT_PROXY)->SetValue(true);
        Text(OPT_PROXY)->SetValue("proxy.example");
        ASSERT_TRUE(m_frame->SaveFile(Text_ToWx(path), false));
        m_frame->ClearPages();
        m_frame->CloseTemplate();
        console->ClearLines();
    }

    std::string Head(const char* path, size_t n) { return ReadWholeFile(path).substr(0, n); }
};

} // namespace

TEST_F(FileCommandsTest, ExtensionsAreFoundAfterTheLastSeparator)
{
    const struct {
        const char* path;
        int dot;
        bool isTemplate;
        bool isProfile;
    } cases[] = {
        { nullptr, -1, false, false },
        { "", -1, false, false },
        { "cfg", -1, false, false },
        { "a.b/cfg", -1, false, false },          // a dot in a directory is no extension
        { "a.b\\cfg", -1, false, false },         // nor behind a backslash
        { "cfg.template", 3, true, false },
        { "dir/x.TEMPLATE", 5, true, false },     // without regard to case
        { "x.templates", 1, true, false },        // an extension that begins with "template"
        { "x.tem", 1, false, false },             // shorter than "template"
        { "x.template.profile", 10, false, true }, // the last dot counts
        { "x.", 1, false, false },
        { ".profile", 0, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "(null)" : c.path);
        EXPECT_EQ(c.dot, C_VantrelFrame::FindExtensionDot(c.path));
        EXPECT_EQ(c.isTemplate, C_VantrelFrame::IsTemplateFile(c.path));
        EXPECT_EQ(c.isProfile, C_VantrelFrame::IsProfileFile(c.path));
    }
}

TEST_F(FileCommandsTest, AProfileOpensOnTopOfTheDefaultTemplate)
{
    WriteProfile("p.profile");
    {
        ScriptedChooser chooser;
        chooser.Choose("p.profile");
        EXPECT_TRUE(m_frame->OpenTemplateDialog());
        ASSERT_EQ(1u, chooser.requests.size());
        EXPECT_EQ("Open Template", chooser.requests[0].message);
        EXPECT_EQ("Template files (*.template)|*.template", chooser.requests[0].wildcard);
    }
    EXPECT_EQ("p.profile", m_frame->m_fileName);
    EXPECT_EQ("5070", Value(OPT_PORT));
    EXPECT_EQ("5070", Text(OPT_PORT)->GetValue());
    EXPECT_EQ("proxy.example", Value(OPT_PROXY));
    EXPECT_EQ(2, FlagCount());
    EXPECT_EQ(1, Flag(OPT_PORT));
    EXPECT_EQ(1, Flag(OPT_PROXY));
    EXPECT_TRUE(Box(OPT_PORT)->GetValue());

    ScriptedChooser chooser;
    chooser.Cancel();
    wxCommandEvent save(wxEVT_MENU, CMD_SAVE_TEMPLATE);
    m_frame->GetEventHandler()->ProcessEvent(save);
    ASSERT_EQ(1u, chooser.requests.size());
    EXPECT_EQ("Save Template", chooser.requests[0].message);
    EXPECT_EQ("p.profile", chooser.requests[0].defaultFile);
}

TEST_F(FileCommandsTest, ANameWithoutExtensionOpensItsProfile)
{
    WriteProfile("cfg.profile");
    EXPECT_TRUE(m_frame->OpenTemplate("cfg", true));
    EXPECT_EQ("cfg", m_frame->m_fileName); // the name as given, as the open command shows it
    EXPECT_EQ("proxy.example", Value(OPT_PROXY));
    EXPECT_TRUE(Logged("File[$ycfg$<] loaded"));
}

// A missing or unreadable default template is written anew (an unreadable one kept as the backup) while
// a profile opens; the pages are built once, with the profile's values.
TEST_F(FileCommandsTest, AProfileOpensWhileTheDefaultTemplateIsRegenerated)
{
    const struct {
        const char* name;
        const char* content; // of default.template; null: missing
        const char* backup;  // of default.template.bak afterwards; null: none
    } cases[] = {
        { "missing", nullptr, nullptr },
        { "damaged", "QZPT not a template", "QZPT not a template" },
    };
    WriteProfile("p.profile");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remove(DEFAULT_TEMPLATE_BACKUP);
        if (c.content == nullptr)
            ASSERT_EQ(0, remove(DEFAULT_TEMPLATE_FILE));
        else
            ASSERT_TRUE(WriteWholeFile(DEFAULT_TEMPLATE_FILE, c.content));
        console->ClearLines();
        ASSERT_TRUE(m_frame->OpenTemplate("p.profile", true));
        EXPECT_EQ(1, CountStarting("File[")); // only the profile's "loaded" line
        EXPECT_EQ(1, CountStarting("$y==>$< SIP$y/$<OUTBOUND_PROXY$y/$<PORT"));
        EXPECT_EQ(35u, m_frame->m_notebook->GetPageCount());
        EXPECT_EQ("5070", Text(OPT_PORT)->GetValue());
        EXPECT_EQ("QZPT", Head(DEFAULT_TEMPLATE_FILE, 4));
        if (c.backup != nullptr)
            EXPECT_EQ(c.backup, ReadWholeFile(DEFAULT_TEMPLATE_BACKUP));
        else
            EXPECT_FALSE(File_Exists(DEFAULT_TEMPLATE_BACKUP));
        m_frame->ClearPages();
        m_frame->CloseTemplate();
    }
}

TEST_F(FileCommandsTest, AFileThatCannotBeOpenedIsReported)
{
    ModalScript script;
    script.Answer(wxID_OK);
    EXPECT_FALSE(m_frame->OpenTemplate("none.template", true));
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ("Warning", script.seen[0].caption);
    EXPECT_EQ("Open Template[none.template] Failed!\n", script.seen[0].message);
    EXPECT_FALSE(m_frame->m_loaded);
}

TEST_F(FileCommandsTest, SavingUnderTheCurrentNameAsksNothingAndOverAnotherFileAsks)
{
    OpenDefault();
    {
        ScriptedChooser chooser;
        chooser.Choose("mine"); // the template dialog gives a bare name its extension
        EXPECT_TRUE(m_frame->Save(m_frame->m_fileName, false));
        EXPECT_EQ("noname.template", chooser.requests.at(0).defaultFile);
    }
    EXPECT_EQ("mine.template", m_frame->m_fileName);
    EXPECT_EQ("QZPT", Head("mine.template", 4));
    {
        ModalScript script; // no box: the file is the template's own
        ScriptedChooser chooser;
        chooser.Choose("mine.template");
        EXPECT_TRUE(m_frame->Save(m_frame->m_fileName, false));
    }
    ASSERT_TRUE(WriteWholeFile("other.template", "keep me"));
    ModalScript script;
    script.Answer(wxID_NO);
    ScriptedChooser chooser;
    chooser.Choose("other.template");
    console->ClearLines();
    EXPECT_FALSE(m_frame->Save(m_frame->m_fileName, false));
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ("Save Template", script.seen[0].caption);
    EXPECT_EQ("File[other.template] already exists, overwrite?", script.seen[0].message);
    EXPECT_EQ("keep me", ReadWholeFile("other.template"));
    EXPECT_TRUE(Logged("User abort"));
    EXPECT_EQ("mine.template", m_frame->m_fileName);
}

// The path's extension decides what is written; a bare name gets the dialog's own kind.
TEST_F(FileCommandsTest, ExportsWriteTheKindTheirNameGives)
{
    OpenDefault();
    const struct {
        int command;
        const char* chosen;
        const char* written;
        const char* head;
    } cases[] = {
        { CMD_EXPORT_PROFILE, "a", "a.profile", "QZPR" },
        { CMD_EXPORT_PROFILE, "b.TEMPLATE", "b.TEMPLATE", "QZPT" },
        { CMD_EXPORT_PROFILE, "c.bin", "c.bin", "QZPR" },
        { CMD_EXPORT_PROFILE_XML, "d", "d.xml", "<?xml" },
        { CMD_EXPORT_PROFILE_XML, "e.template", "e.template", "QZPT" },
        { CMD_SAVE_TEMPLATE, "f.profile", "f.profile", "QZPR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedChooser chooser;
        chooser.Choose(c.chosen);
        console->ClearLines();
        wxCommandEvent event(wxEVT_MENU, c.command);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(std::string(c.head), Head(c.written, strlen(c.head)));
        EXPECT_TRUE(Logged(std::string("File[$y") + c.written + "$<] saved $yOK$<"));
    }
}

TEST_F(FileCommandsTest, SavingWithoutADocumentOrNameIsRefused)
{
    console->ClearLines();
    EXPECT_TRUE(m_frame->Save(Text_ToWx("noname.xml"), true));
    EXPECT_TRUE(Logged("$rNo file loaded$<"));
    OpenDefault();
    ScriptedChooser chooser;
    chooser.Choose("");
    EXPECT_FALSE(m_frame->Save(Text_ToWx("noname.profile"), false));
    EXPECT_TRUE(Logged("Bad filename "));
    EXPECT_EQ("Export Profile", chooser.requests.at(0).message);
}

TEST_F(FileCommandsTest, ImportRefusesWhatItCannotUseAndAppliesAProfile)
{
    WriteProfile("p.profile");
    EXPECT_FALSE(m_frame->ImportProfile());
    EXPECT_TRUE(Logged("$rYou have to open a template first$<"));
    OpenDefault();
    Box(OPT_ENABLE)->SetValue(true);
    m_frame->UpdateDataFromControls();
    ASSERT_TRUE(WriteWholeFile("bad.profile", "QZPR not a profile at all"));
    const struct {
        const char* path;
        const char* line;
    } refusals[] = {
        { "missing.profile", "$rLoad Profile[missing.profile] failed$<" },
        { "bad.profile", "$rBad Profile" },
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.path);
        ScriptedChooser chooser;
        chooser.Choose(r.path);
        console->ClearLines();
        EXPECT_FALSE(m_frame->ImportProfile());
        EXPECT_TRUE(Logged(r.line));
        EXPECT_EQ(1, Flag(OPT_ENABLE)); // the selection and the pages as they were
        EXPECT_TRUE(Box(OPT_ENABLE)->GetValue());
    }
    ScriptedChooser chooser;
    chooser.Choose("p.profile");
    console->ClearLines();
    EXPECT_TRUE(m_frame->ImportProfile());
    EXPECT_EQ("Import Profile", chooser.requests.at(0).message);
    EXPECT_EQ("Profile files (*.profile, *.xml)|*.profile;*.xml", chooser.requests.at(0).wildcard);
    EXPECT_TRUE(Logged("Profile[$yp.profile$<] import OK"));
    EXPECT_EQ(2, FlagCount()); // exactly the profile's keys
    EXPECT_EQ("5070", Text(OPT_PORT)->GetValue());
}

TEST_F(FileCommandsTest, ClosingAsksOnlyForAModifiedTemplate)
{
    OpenDefault();
    {
        ModalScript script;
        ScriptedChooser chooser;
        EXPECT_TRUE(m_frame->QueryCloseTemplate()); // unmodified: nothing asked
    }
    OpenDefault();
    Text(OPT_PORT)->SetValue("5080");
    {
        ScriptedChooser chooser; // untitled: straight to the save dialog; cancelled, it stays open
        chooser.Cancel();
        EXPECT_FALSE(m_frame->QueryCloseTemplate());
        EXPECT_EQ("Save Template", chooser.requests.at(0).message);
        EXPECT_TRUE(m_frame->m_loaded);
    }
    m_frame->m_fileName = "t.template";
    const struct {
        int answer;
        bool closed;
    } cases[] = { { wxID_CANCEL, false }, { wxID_NO, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ModalScript script;
        script.Answer(c.answer);
        EXPECT_EQ(c.closed, m_frame->QueryCloseTemplate());
        EXPECT_EQ(!c.closed, m_frame->m_loaded);
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ("Save File", script.seen[0].caption);
        EXPECT_EQ("Save File[t.template]?", script.seen[0].message);
    }
    EXPECT_FALSE(File_Exists("t.template"));
    OpenDefault();
    Text(OPT_PORT)->SetValue("5081");
    m_frame->m_fileName = "t.template";
    ModalScript script;
    script.Answer(wxID_YES);
    ScriptedChooser chooser;
    chooser.Choose("t.template");
    EXPECT_TRUE(m_frame->QueryCloseTemplate());
    EXPECT_EQ("QZPT", Head("t.template", 4));
}
