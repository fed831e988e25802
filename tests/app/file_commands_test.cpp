// The file commands of the main window on the default template: open (a template, a profile on top of
// the default template, a missing or damaged default template, files refused with their reason), save,
// export, import and close, with every chooser and box answered by the test. The scripted chooser answers
// as the desktop's does: full paths, a typed name taken from the folder the chooser started in.
#include "round_trip_fixture.h"

#include "core/file_io.h"
#include "core/text.h"
#include "support/template_craft.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/notebook.h>

namespace {

// The kinds of file the open chooser offers, and those of the import chooser.
const char kOpenWildcard[] = "Templates and profiles (*.template, *.profile, *.xml)|*.template;*.profile;*.xml|"
                             "Template files (*.template)|*.template|"
                             "Profile files (*.profile, *.xml)|*.profile;*.xml|"
                             "All files (*)|*";
const char kImportWildcard[] = "Profile files (*.profile, *.xml)|*.profile;*.xml|All files (*)|*";

// Opens a FIFO for writing as soon as a reader waits in it and closes it at once, so that a reader that
// would block in the open gets an empty file instead of hanging the test. Stops with the object.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const std::string& path) : m_path(path), m_thread([this] { Run(); }) {}
    ~FifoUnblocker()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run()
    {
        while (!m_stop) {
            int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK); // ENXIO while no reader waits
            if (fd >= 0)
                close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
};

// A hang guard for a write onto a FIFO that must not wait for a reader: should the writer still wait
// after kGiveUpSeconds (far above what a refusal costs), a reader comes and drains the FIFO, so that the
// test fails on what the writer reports instead of hanging. Stops with the object.
class FifoReaderAtLast {
public:
    explicit FifoReaderAtLast(const std::string& path) : m_path(path), m_thread([this] { Run(); }) {}
    ~FifoReaderAtLast()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    static constexpr int kGiveUpSeconds = 60;

    void Run()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kGiveUpSeconds);
        while (!m_stop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int fd = m_stop ? -1 : open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        char buf[4096];
        while (fd >= 0 && !m_stop) {
            if (read(fd, buf, sizeof buf) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd >= 0)
            close(fd);
    }

    std::string m_path;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
};

// Records what the toolkit logs while it lives (the harness sends it to stderr otherwise).
class ToolkitLog : public wxLog {
public:
    ToolkitLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~ToolkitLog() override { wxLog::SetActiveTarget(m_old); }
    ToolkitLog(const ToolkitLog&) = delete;
    ToolkitLog& operator=(const ToolkitLog&) = delete;

    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(Text_FromWx(message));
    }

private:
    wxLog* m_old;
};

class FileCommandsTest : public RoundTripTest {
protected:
    void TearDown() override
    {
        g_appCfg = AppCfg();
        RoundTripTest::TearDown();
    }

    // A profile of two selected options with edited values, written through the export command.
    void WriteProfile(const char* path)
    {
        OpenDefault();
        Box(OPT_PORT)->SetValue(true);
        Text(OPT_PORT)->SetValue("5070");
        Box(OPT_PROXY)->SetValue(true);
        Text(OPT_PROXY)->SetValue("proxy.example");
        ASSERT_TRUE(m_frame->SaveFile(path, false));
        m_frame->ClearPages();
        m_frame->CloseTemplate();
        console->ClearLines();
    }

    // A copy of the default template under the name, opened with its pages: a document with a file.
    void OpenCopy(const char* path)
    {
        OpenDefault();
        m_frame->ClearPages();
        m_frame->CloseTemplate();
        ASSERT_TRUE(File_Copy(path, DEFAULT_TEMPLATE_FILE, true));
        ASSERT_TRUE(m_frame->OpenTemplate(path, true));
        console->ClearLines();
    }

    void Run(int command)
    {
        wxCommandEvent event(wxEVT_MENU, command);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    std::string Head(const char* path, size_t n) { return ReadWholeFile(path).substr(0, n); }
    // The full path of a name in the scratch directory, as the choosers answer it.
    std::string Abs(const std::string& name) const { return m_dir->file(name); }
};

} // namespace

TEST_F(FileCommandsTest, AProfileOpensOnTopOfTheDefaultTemplate)
{
    WriteProfile("p.profile");
    {
        ScriptedChooser chooser;
        chooser.Choose("p.profile");
        EXPECT_TRUE(m_frame->OpenTemplateDialog());
        ASSERT_EQ(1u, chooser.requests.size());
        EXPECT_EQ("Open Template", chooser.requests[0].message);
    }
    EXPECT_EQ(Abs("p.profile"), m_frame->m_fileName);
    EXPECT_EQ("5070", Value(OPT_PORT));
    EXPECT_EQ("5070", Text(OPT_PORT)->GetValue());
    EXPECT_EQ("proxy.example", Value(OPT_PROXY));
    EXPECT_EQ(2, FlagCount());
    EXPECT_EQ(1, Flag(OPT_PORT));
    EXPECT_EQ(1, Flag(OPT_PROXY));
    EXPECT_TRUE(Box(OPT_PORT)->GetValue());

    ScriptedChooser chooser;
    chooser.Cancel();
    Run(CMD_SAVE_TEMPLATE);
    ASSERT_EQ(1u, chooser.requests.size());
    EXPECT_EQ("Save Template", chooser.requests[0].message);
    EXPECT_EQ("p.profile", chooser.requests[0].defaultFile);
    EXPECT_EQ(m_dir->path(), chooser.requests[0].defaultDir);
}

// Every file an open loads is named on the console by its full path: the profile the chooser answered
// and the default template it is shown on.
TEST_F(FileCommandsTest, AProfileOpenNamesEveryFileLoadedByItsFullPath)
{
    WriteProfile("p.profile");
    {
        ScriptedChooser chooser;
        chooser.Choose("p.profile");
        Run(CMD_OPEN_TEMPLATE);
    }
    ASSERT_TRUE(m_frame->m_loaded);
    EXPECT_TRUE(Logged("File[$y" + Abs("p.profile") + "$<] loaded")) << ::testing::PrintToString(console->lines);
    EXPECT_TRUE(Logged("File[$y" + Abs(DEFAULT_TEMPLATE_FILE) + "$<] loaded"));
    EXPECT_EQ(2, CountStarting("File["));
}

// The name that loaded is the one remembered: Save Template proposes the profile, and accepting it writes
// the profile, not a template named after the name typed.
TEST_F(FileCommandsTest, ANameWithoutExtensionOpensItsProfileAndKeepsItsName)
{
    WriteProfile("cfg.profile");
    EXPECT_TRUE(m_frame->OpenTemplate("cfg", true));
    EXPECT_EQ("cfg.profile", m_frame->m_fileName);
    EXPECT_EQ("proxy.example", Value(OPT_PROXY));
    EXPECT_TRUE(Logged("File[$y" + Abs("cfg.profile") + "$<] loaded"));
    Text(OPT_PORT)->SetValue("5075");
    ModalScript script; // the open file itself: no overwrite question
    ScriptedChooser chooser;
    chooser.ChooseProposed();
    Run(CMD_SAVE_TEMPLATE);
    EXPECT_EQ("cfg.profile", chooser.requests.at(0).defaultFile);
    EXPECT_EQ("QZPR", Head("cfg.profile", 4));
    EXPECT_FALSE(File_Exists("cfg.template"));
    EXPECT_FALSE(File_Exists("cfg"));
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

// Every refusal says why, in the box and on the console. Only regular files are read, and nothing above
// 64 MiB: a FIFO never stalls the open and an oversized file is not read at all.
TEST_F(FileCommandsTest, AFileThatCannotBeOpenedIsReportedWithItsReason)
{
    OpenDefault();
    std::string tpl = ReadWholeFile(DEFAULT_TEMPLATE_FILE);
    m_frame->ClearPages();
    m_frame->CloseTemplate();
    ASSERT_TRUE(WriteWholeFile("empty.template", ""));
    ASSERT_EQ(0, mkdir("dir.template", 0755));
    ASSERT_EQ(0, mkfifo("fifo.template", 0644));
    ASSERT_TRUE(WriteWholeFile("huge.template", ""));
    ASSERT_EQ(0, truncate("huge.template", PACK_FILE_MAX + 1)); // sparse: nothing is written
    ASSERT_TRUE(WriteWholeFile("text.template", "hello\n"));
    ASSERT_TRUE(WriteWholeFile("page.xml", "<?xml version=\"1.0\"?>\n<page/>\n"));
    ASSERT_TRUE(WriteWholeFile("cut.template", tpl.substr(0, tpl.size() / 2)));
    ASSERT_TRUE(WriteWholeFile("bad.profile", "QZPR not a profile at all"));
    ASSERT_TRUE(WriteWholeFile("cfg.profile", "QZPR not a profile at all"));
    ASSERT_TRUE(WriteWholeFile("locked.template", tpl));
    ASSERT_EQ(0, chmod("locked.template", 0));
    // Sound seals over hostile bodies: a table of 16,777,216 rows in a few bytes, a name with a line end.
    using namespace craft;
    Bytes rows = Le().raw(Dir("/", 1)).raw(Node("T", kNone, 9, kTable, 1 << 24, 0, 0)).b;
    ASSERT_TRUE(WriteWholeFile("rows.template", Sealed(Body(rows))));
    ASSERT_TRUE(WriteWholeFile("name.template", Sealed(Body(Le().raw(Dir("/", 1)).raw(Leaf("K\nSIP")).b))));
    const struct {
        const char* path;
        const char* reason;
        bool needsNonRoot; // the superuser reads a file of mode 0 all the same
    } cases[] = {
        { "none.template", "not found", false },
        { "empty.template", "empty", false },
        { "dir.template", "not a regular file", false },
        { "fifo.template", "not a regular file", false },                 // no writer: an open would wait
        { "huge.template", "too large (more than 64 MiB)", false },       // refused before it is read
        { "text.template", "not a template or profile", false },
        { "page.xml", "not a template or profile", false },              // XML, but no profile in it
        { "cut.template", "damaged", false },                             // truncated
        { "bad.profile", "damaged", false },
        { "cfg", "cfg.profile: damaged", false },                         // the name tried with ".profile"
        { "rows.template", "damaged", false },                            // declares more than it can describe
        { "name.template", "damaged", false },                            // a node name with a line end
        { "locked.template", "permission denied", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.needsNonRoot && geteuid() == 0)
            continue;
        FifoUnblocker unblock("fifo.template");
        ModalScript script;
        script.Answer(wxID_OK);
        console->ClearLines();
        EXPECT_FALSE(m_frame->OpenTemplate(c.path, true));
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ("Warning", script.seen[0].caption);
        EXPECT_EQ(std::string("Open Template[") + c.path + "] Failed!\n" + c.reason + "\n",
                  Text_FromWx(script.seen[0].message));
        EXPECT_TRUE(Logged(std::string("$rOpen Template[") + c.path + "] Failed: " + c.reason + "$<"));
        EXPECT_FALSE(m_frame->m_loaded);
    }
}

// An XML profile opens as a binary one does: on top of the default template.
TEST_F(FileCommandsTest, AnXmlProfileOpens)
{
    OpenDefault();
    Box(OPT_PROXY)->SetValue(true);
    Text(OPT_PROXY)->SetValue("xml.example");
    ASSERT_TRUE(m_frame->SaveFile("p.xml", true));
    m_frame->ClearPages();
    m_frame->CloseTemplate();
    ASSERT_TRUE(m_frame->OpenTemplate("p.xml", true));
    EXPECT_EQ("p.xml", m_frame->m_fileName);
    EXPECT_EQ("xml.example", Value(OPT_PROXY));
    EXPECT_EQ(1, Flag(OPT_PROXY));
}

TEST_F(FileCommandsTest, SavingUnderTheCurrentNameAsksNothingAndOverAnotherFileAsks)
{
    OpenDefault();
    Box(OPT_PORT)->SetValue(true);
    {
        ScriptedChooser chooser;
        chooser.Choose("mine"); // the template dialog gives a bare name its extension
        EXPECT_TRUE(m_frame->Save(m_frame->m_fileName, false));
        EXPECT_EQ("noname.template", chooser.requests.at(0).defaultFile);
    }
    EXPECT_EQ(Abs("mine.template"), m_frame->m_fileName);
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
    EXPECT_EQ("File[" + Abs("other.template") + "] already exists, overwrite?", Text_FromWx(script.seen[0].message));
    EXPECT_EQ("keep me", ReadWholeFile("other.template"));
    EXPECT_TRUE(Logged("User abort"));
    EXPECT_EQ(Abs("mine.template"), m_frame->m_fileName);
}

// Save Template proposes the open file in its own folder, and accepting the proposal writes that file:
// no copy in AppCfgProfileDir, no overwrite question. The close question's Yes takes the same road.
TEST_F(FileCommandsTest, SaveTemplateWritesTheOpenFileInItsOwnFolder)
{
    ASSERT_EQ(0, mkdir("work", 0755));
    ASSERT_EQ(0, mkdir("profile", 0755));
    OpenDefault();
    m_frame->ClearPages();
    m_frame->CloseTemplate();
    ASSERT_TRUE(File_Copy("work/mine.template", DEFAULT_TEMPLATE_FILE, false));
    {
        ScriptedChooser chooser;
        chooser.Choose("work/mine.template");
        Run(CMD_OPEN_TEMPLATE);
    }
    ASSERT_EQ(Abs("work/mine.template"), m_frame->m_fileName);
    auto expectOwnFileProposed = [this](const ScriptedChooser& chooser) {
        ASSERT_EQ(1u, chooser.requests.size());
        EXPECT_EQ("Save Template", chooser.requests[0].message);
        EXPECT_EQ(Abs("work"), chooser.requests[0].defaultDir);
        EXPECT_EQ("mine.template", chooser.requests[0].defaultFile);
    };
    Text(OPT_PORT)->SetValue("5091");
    {
        ModalScript script; // no overwrite question: it is the open file
        ScriptedChooser chooser;
        chooser.ChooseProposed();
        Run(CMD_SAVE_TEMPLATE);
        expectOwnFileProposed(chooser);
    }
    EXPECT_EQ(Abs("work/mine.template"), m_frame->m_fileName);
    Text(OPT_PORT)->SetValue("5092");
    {
        ModalScript script;
        script.Answer(wxID_YES);
        ScriptedChooser chooser;
        chooser.ChooseProposed();
        EXPECT_TRUE(m_frame->QueryCloseTemplate());
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ("Save File[" + Abs("work/mine.template") + "]?", Text_FromWx(script.seen[0].message));
        expectOwnFileProposed(chooser);
    }
    EXPECT_FALSE(File_Exists("profile/mine.template"));
    ASSERT_TRUE(m_frame->OpenTemplate(Abs("work/mine.template"), true));
    EXPECT_EQ("5092", Value(OPT_PORT));
}

// A known extension decides what is written, whatever the dialog; a bare name gets the dialog's
// extension, and a name with any other extension the dialog's kind.
TEST_F(FileCommandsTest, ExportsWriteTheKindTheirNameGives)
{
    OpenDefault();
    Box(OPT_PORT)->SetValue(true);
    const struct {
        int command;
        const char* chosen;
        const char* written;
        const char* head;
    } cases[] = {
        { CMD_EXPORT_PROFILE, "a", "a.profile", "QZPR" },
        { CMD_EXPORT_PROFILE, "b.TEMPLATE", "b.TEMPLATE", "QZPT" },
        { CMD_EXPORT_PROFILE, "c.bin", "c.bin", "QZPR" },
        { CMD_EXPORT_PROFILE, "bin.xml", "bin.xml", "<?xml" },        // ".xml" writes XML from any dialog
        { CMD_EXPORT_PROFILE, "x.templates", "x.templates", "QZPR" }, // no prefix match
        { CMD_EXPORT_PROFILE_XML, "d", "d.xml", "<?xml" },
        { CMD_EXPORT_PROFILE_XML, "e.template", "e.template", "QZPT" },
        { CMD_EXPORT_PROFILE_XML, "x.profile", "x.profile", "QZPR" },  // ".profile" writes binary
        { CMD_SAVE_TEMPLATE, "f.profile", "f.profile", "QZPR" },
        { CMD_SAVE_TEMPLATE, "g.bin", "g.bin", "QZPT" },                // the dialog's kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedChooser chooser;
        chooser.Choose(c.chosen);
        console->ClearLines();
        Run(c.command);
        EXPECT_EQ(std::string(c.head), Head(c.written, strlen(c.head)));
        EXPECT_TRUE(Logged("File[$y" + Abs(c.written) + "$<] saved $yOK$<"));
    }
}

TEST_F(FileCommandsTest, SavingWithoutADocumentOrNameIsRefused)
{
    console->ClearLines();
    EXPECT_TRUE(m_frame->Save("noname.xml", true));
    EXPECT_TRUE(Logged("$rNo file loaded$<"));
    OpenDefault();
    ScriptedChooser chooser;
    chooser.Choose("");
    EXPECT_FALSE(m_frame->Save("noname.profile", false));
    EXPECT_TRUE(Logged("Bad filename "));
    EXPECT_EQ("Export Profile", chooser.requests.at(0).message);
}

// A failed write says why on the console; the file is not made.
TEST_F(FileCommandsTest, AWriteFailureSaysWhy)
{
    OpenDefault();
    Box(OPT_PORT)->SetValue(true);
    ASSERT_EQ(0, mkdir("dir.profile", 0755));
    const struct {
        const char* chosen;
        bool asks; // an existing name: the overwrite question comes first
        const char* reason;
    } cases[] = {
        { "none/x.profile", false, "No such file or directory" },
        { "dir.profile", true, "Is a directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ModalScript script;
        if (c.asks)
            script.Answer(wxID_YES);
        ScriptedChooser chooser;
        chooser.Choose(c.chosen);
        console->ClearLines();
        Run(CMD_EXPORT_PROFILE);
        EXPECT_TRUE(Logged("File[$y" + Abs(c.chosen) + "$<] saved $R$yfailed$<$[: " + c.reason));
    }
}

// The editor never waits on an output: a FIFO that nobody reads is refused at once, whatever the
// command writes, with one console line that names it and says why; one whose reader is there is
// written.
TEST_F(FileCommandsTest, AFifoWithoutAReaderIsRefusedAtOnce)
{
    OpenDefault();
    Box(OPT_PORT)->SetValue(true);
    const struct {
        int command;
        const char* chosen; // an existing FIFO: the overwrite question is answered Yes
        bool reader;        // a reader has the FIFO open and reads everything
        const char* head;   // what the reader receives first; null: the write is refused
    } cases[] = {
        { CMD_EXPORT_PROFILE, "fifo.profile", false, nullptr },
        { CMD_EXPORT_PROFILE_XML, "fifo.xml", false, nullptr },
        { CMD_SAVE_TEMPLATE, "fifo.template", false, nullptr },
        { CMD_EXPORT_PROFILE, "read.profile", true, "QZPR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_EQ(0, mkfifo(c.chosen, 0644));
        int fd = c.reader ? open(c.chosen, O_RDONLY | O_NONBLOCK) : -1;
        std::string received;
        std::thread reader;
        if (c.reader) {
            ASSERT_GE(fd, 0);
            reader = std::thread([&] {
                char buf[4096];
                for (;;) {
                    struct pollfd ready = { fd, POLLIN, 0 };
                    poll(&ready, 1, -1); // no end before a writer has come and gone
                    ssize_t n = read(fd, buf, sizeof buf);
                    if (n == 0 || (n < 0 && errno != EAGAIN))
                        break;
                    if (n > 0)
                        received.append(buf, static_cast<size_t>(n));
                }
            });
        }
        {
            FifoReaderAtLast guard(c.chosen);
            ModalScript script;
            script.Answer(wxID_YES);
            ScriptedChooser chooser;
            chooser.Choose(c.chosen);
            console->ClearLines();
            Run(c.command);
            EXPECT_EQ(1u, script.seen.size()); // the overwrite question, and no box after it
        }
        if (reader.joinable())
            reader.join();
        if (fd >= 0)
            close(fd);
        std::string name = "File[$y" + Abs(c.chosen) + "$<] saved ";
        if (c.head == nullptr) {
            EXPECT_TRUE(Logged(name + "$R$yfailed$<$[: no reader ready"));
            EXPECT_EQ(1, CountStarting("File["));
        } else {
            EXPECT_TRUE(Logged(name + "$yOK$<"));
            EXPECT_EQ(c.head, received.substr(0, strlen(c.head)));
        }
        struct stat st;
        ASSERT_EQ(0, lstat(c.chosen, &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

TEST_F(FileCommandsTest, ImportRefusesWhatItCannotUseWithItsReasonAndAppliesAProfile)
{
    WriteProfile("p.profile");
    EXPECT_FALSE(m_frame->ImportProfile());
    EXPECT_TRUE(Logged("$rYou have to open a template first$<"));
    OpenDefault();
    Box(OPT_ENABLE)->SetValue(true);
    m_frame->UpdateDataFromControls();
    ASSERT_TRUE(WriteWholeFile("bad.profile", "QZPR not a profile at all"));
    ASSERT_TRUE(WriteWholeFile("text.xml", "<?xml version=\"1.0\"?>\n<page/>\n"));
    ASSERT_EQ(0, mkfifo("fifo.profile", 0644));
    ASSERT_TRUE(WriteWholeFile("huge.profile", ""));
    ASSERT_EQ(0, truncate("huge.profile", PACK_FILE_MAX + 1));
    const struct {
        const char* path;
        const char* line; // after "[full path"
    } refusals[] = {
        { "missing.profile", "$rLoad Profile[%s] failed: not found$<" },
        { "fifo.profile", "$rLoad Profile[%s] failed: not a regular file$<" }, // never waits for a writer
        { "huge.profile", "$rLoad Profile[%s] failed: too large (more than 64 MiB)$<" },
        { "bad.profile", "$rBad Profile[%s]: damaged$<" },
        { "text.xml", "$rBad Profile[%s]: not a profile$<" },
        { DEFAULT_TEMPLATE_FILE, "$rBad Profile[%s]: not a profile$<" },          // a template
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.path);
        FifoUnblocker unblock("fifo.profile");
        ScriptedChooser chooser;
        chooser.Choose(r.path);
        console->ClearLines();
        EXPECT_FALSE(m_frame->ImportProfile());
        EXPECT_TRUE(Logged(Text_FromWx(wxString::Format(Text_ToWx(r.line), Text_ToWx(Abs(r.path))))));
        EXPECT_EQ(1, Flag(OPT_ENABLE)); // the selection and the pages as they were
        EXPECT_TRUE(Box(OPT_ENABLE)->GetValue());
    }
    ScriptedChooser chooser;
    chooser.Choose("p.profile");
    console->ClearLines();
    EXPECT_TRUE(m_frame->ImportProfile());
    EXPECT_EQ("Import Profile", chooser.requests.at(0).message);
    EXPECT_TRUE(Logged("Profile[$y" + Abs("p.profile") + "$<] import OK"));
    EXPECT_EQ(2, FlagCount()); // exactly the profile's keys
    EXPECT_EQ("5070", Text(OPT_PORT)->GetValue());
}

// Edits not yet read back survive an import: the pages are read back first, and the import changes only
// what the profile holds.
TEST_F(FileCommandsTest, ImportKeepsTheEditsOfThePages)
{
    WriteProfile("p.profile");
    OpenDefault();
    C_VantrelCheckBox* enable = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(OPT_ENABLE)));
    ASSERT_NE(nullptr, enable);
    bool edited = !enable->GetValue();
    enable->SetValue(edited);
    ScriptedChooser chooser;
    chooser.Choose("p.profile");
    EXPECT_TRUE(m_frame->ImportProfile());
    EXPECT_EQ(edited ? "1" : "0", Value(OPT_ENABLE));
    EXPECT_EQ(edited, dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(OPT_ENABLE)))->GetValue());
    EXPECT_EQ("5070", Value(OPT_PORT));
}

// A profile without an option is almost always a mistake: the export asks first, and writes it only when
// the operator goes on.
TEST_F(FileCommandsTest, AnExportWithNothingSelectedAsksFirst)
{
    OpenDefault();
    const struct {
        int command;
        const char* written;
        const char* caption;
        int answer;
    } cases[] = {
        { CMD_EXPORT_PROFILE, "empty.profile", "Export Profile", wxID_NO },
        { CMD_EXPORT_PROFILE, "empty.profile", "Export Profile", wxID_YES },
        { CMD_EXPORT_PROFILE_XML, "empty.xml", "Export Profile XML", wxID_YES },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ModalScript script;
        script.Answer(c.answer);
        ScriptedChooser chooser;
        chooser.Choose(c.written);
        console->ClearLines();
        Run(c.command);
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ(c.caption, script.seen[0].caption);
        EXPECT_EQ("No option is selected: File[" + Abs(c.written) + "] would hold no option. Write it anyway?",
                  Text_FromWx(script.seen[0].message));
        EXPECT_EQ(c.answer == wxID_YES, File_Exists(c.written));
        EXPECT_EQ(c.answer == wxID_NO, Logged("User abort"));
    }
    EXPECT_EQ("QZPR", Head("empty.profile", 4));
}

// Every command reads the pages back once, so each value it refuses is one console line, however many
// questions come before the write.
TEST_F(FileCommandsTest, EachCommandReportsARefusedValueOnce)
{
    const char* const port = "/NET/WAN/LISTEN_PORT";
    const std::string refused = std::string("$r") + port + "$< [6x] refused: ";
    OpenDefault();
    const struct {
        int command;
        const char* chosen; // the chooser's answer; null: the command opens no chooser
        bool tick;          // the option is selected first
        int answer;         // the answer to the box the command asks; 0: no box
    } cases[] = {
        { CMD_EXPORT_PROFILE, "r.profile", false, wxID_YES }, // read back before the question, not again
        { CMD_EXPORT_PROFILE_XML, "r.xml", true, 0 },         // an option selected: no question
        { CMD_SAVE_TEMPLATE, "r.template", false, 0 },        // the whole template, selection and all
        { CMD_IMPORT_PROFILE, "r.profile", false, 0 },        // read back before the profile is applied
        { CMD_ALIAS_NAMES, nullptr, false, 0 },               // a view switch rebuilds the pages
        { CMD_UNCHECK_ALL, nullptr, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Rebuilt pages show the stored value again: the text is typed anew for every command.
        ASSERT_NE(nullptr, Text(port));
        Box(port)->SetValue(c.tick);
        Text(port)->SetValue("6x");
        ModalScript script;
        if (c.answer != 0)
            script.Answer(c.answer);
        ScriptedChooser chooser;
        if (c.chosen != nullptr)
            chooser.Choose(c.chosen);
        console->ClearLines();
        Run(c.command);
        EXPECT_EQ(c.answer != 0 ? 1u : 0u, script.seen.size());
        EXPECT_EQ(1, CountStarting(refused));
        EXPECT_EQ(1, m_frame->m_refusals);
    }
}

// Open and Import offer every kind they take and an "all files" entry; the profile choosers start in
// AppCfgProfileDir, or in the working directory while it does not exist; Open starts in the working
// directory, where the default template is.
TEST_F(FileCommandsTest, ChoosersOfferWhatTheyTakeAndStartWhereTheFilesAre)
{
    OpenDefault();
    std::string cwd = Text_FromWx(wxGetCwd());
    const struct {
        int command;
        const char* message;
        bool inProfileDir;
        const char* wildcard;
        const char* proposed;
    } cases[] = {
        { CMD_OPEN_TEMPLATE, "Open Template", false, kOpenWildcard, "" },
        { CMD_IMPORT_PROFILE, "Import Profile", true, kImportWildcard, "" },
        { CMD_EXPORT_PROFILE, "Export Profile", true, "Profile files (*.profile)|*.profile", "noname.profile" },
        { CMD_EXPORT_PROFILE_XML, "Export Profile XML", true, "Profile XML files (*.xml)|*.xml", "noname.xml" },
        { CMD_SAVE_TEMPLATE, "Save Template", true, "Template files (*.template)|*.template", "noname.template" },
    };
    for (bool profileDirExists : { false, true }) {
        if (profileDirExists) {
            ASSERT_EQ(0, mkdir("profile", 0755));
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.message) + (profileDirExists ? " with" : " without") + " profile/");
            if (!m_frame->m_loaded)
                OpenDefault();
            ScriptedChooser chooser;
            chooser.Cancel();
            Run(c.command);
            ASSERT_EQ(1u, chooser.requests.size());
            const GuiChooserRequest& r = chooser.requests[0];
            EXPECT_EQ(c.message, r.message);
            EXPECT_EQ(c.inProfileDir && profileDirExists ? "./profile" : cwd, Text_FromWx(r.defaultDir));
            EXPECT_EQ(c.wildcard, r.wildcard);
            EXPECT_EQ(c.proposed, r.defaultFile);
        }
    }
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
    chooser.ChooseProposed();
    EXPECT_TRUE(m_frame->QueryCloseTemplate());
    EXPECT_EQ("QZPT", Head("t.template", 4));
}

// Every command that reads the pages back copies the edits into the document, where the pages no longer
// show them as edits: the window still knows that the document differs from its file, and closing asks.
TEST_F(FileCommandsTest, EditsReadBackIntoTheDocumentAreNotLostOnClose)
{
    WriteProfile("p.profile");
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        { "a view switch, twice", [this] {
              m_frame->ToggleAliasNames();
              m_frame->ToggleAliasNames();
          } },
        { "an export", [this] {
              ScriptedChooser chooser;
              chooser.Choose("x.profile");
              Run(CMD_EXPORT_PROFILE);
          } },
        { "an import", [this] {
              ScriptedChooser chooser;
              chooser.Choose("p.profile");
              Run(CMD_IMPORT_PROFILE);
          } },
        { "Uncheck All", [this] { Run(CMD_UNCHECK_ALL); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCopy("t.template");
        Box(OPT_ENABLE)->SetValue(true);
        C_VantrelCheckBox* enable = dynamic_cast<C_VantrelCheckBox*>(EditorOf(Node(OPT_ENABLE)));
        bool edited = !enable->GetValue();
        enable->SetValue(edited);
        c.act();
        EXPECT_EQ(edited ? "1" : "0", Value(OPT_ENABLE)); // in the document, shown as it is
        EXPECT_FALSE(Modified());
        ModalScript script;
        script.Answer(wxID_NO);
        EXPECT_TRUE(m_frame->QueryCloseTemplate());
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ("Save File[t.template]?", script.seen[0].message);
    }
    // A selection alone counts too: "( Page Select All )" ticks the page, the export reads it back.
    OpenCopy("t.template");
    Click(Box("/SIP"), true);
    {
        ScriptedChooser chooser;
        chooser.Choose("sip.profile");
        Run(CMD_EXPORT_PROFILE);
    }
    EXPECT_EQ(1, Flag(OPT_PORT));
    ModalScript script;
    script.Answer(wxID_NO);
    EXPECT_TRUE(m_frame->QueryCloseTemplate());
    EXPECT_EQ(1u, script.seen.size());
}

// The document's change is forgotten when it is saved into its file or another file is opened, and a
// read-back that changes nothing (the gateway's computed time and address included) makes none.
TEST_F(FileCommandsTest, TheDocumentChangeEndsWithASaveAndNeedsARealChange)
{
    OpenCopy("t.template");
    m_frame->ToggleAliasNames();
    m_frame->ToggleAliasNames();
    {
        ModalScript script; // nothing asked
        EXPECT_TRUE(m_frame->QueryCloseTemplate());
    }
    OpenCopy("t.template");
    Text(OPT_PORT)->SetValue("5093");
    m_frame->ToggleAliasNames();
    {
        ModalScript script;
        ScriptedChooser chooser;
        chooser.ChooseProposed();
        Run(CMD_SAVE_TEMPLATE);
        EXPECT_TRUE(m_frame->QueryCloseTemplate());
    }
    ASSERT_TRUE(m_frame->OpenTemplate("t.template", true));
    EXPECT_EQ("5093", Value(OPT_PORT));
    Text(OPT_PORT)->SetValue("5094");
    m_frame->ToggleAliasNames();
    {
        ModalScript script; // another file: the question first; No drops the change
        script.Answer(wxID_NO);
        ScriptedChooser chooser;
        chooser.Choose("t.template");
        Run(CMD_OPEN_TEMPLATE);
        EXPECT_EQ(1u, script.seen.size());
    }
    EXPECT_EQ("5093", Value(OPT_PORT));
    ModalScript script;
    EXPECT_TRUE(m_frame->QueryCloseTemplate());
}

// A file's name may hold any byte but "/" and NUL. The console and the boxes show it escaped, so that
// a line end or tab in it can neither split a console line nor pass for a line of its own.
TEST_F(FileCommandsTest, ControlCharactersInNamesAreShownEscaped)
{
    OpenDefault();
    const char* name = "a\tb\n12:00:00 File[x] saved OK$r.template";
    const std::string shown = Abs("a\\tb\\n12:00:00 File[x] saved OK$$r.template");
    ASSERT_TRUE(WriteWholeFile(name, ReadWholeFile(DEFAULT_TEMPLATE_FILE)));
    console->ClearLines();
    {
        ScriptedChooser chooser;
        chooser.Choose(name);
        Run(CMD_OPEN_TEMPLATE);
        chooser.Choose(name);
        Run(CMD_SAVE_TEMPLATE);
    }
    EXPECT_TRUE(Logged("File[$y" + shown + "$<] loaded")) << ::testing::PrintToString(console->lines);
    EXPECT_TRUE(Logged("File[$y" + shown + "$<] saved $yOK$<"));
    EXPECT_EQ(0, CountStarting("File[x]"));

    ModalScript script;
    script.Answer(wxID_OK);
    console->ClearLines();
    EXPECT_FALSE(m_frame->OpenTemplate("gone\r\x1b[2J.template", true));
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ("Open Template[gone\\r\\x1B[2J.template] Failed!\nnot found\n", Text_FromWx(script.seen[0].message));
    EXPECT_TRUE(Logged("$rOpen Template[gone\\r\\x1B[2J.template] Failed: not found$<"));
}

// A name that is not UTF-8 (here a Latin-1 "é") is opened, saved, exported and imported under its exact
// bytes, and shown with the byte escaped.
TEST_F(FileCommandsTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    OpenDefault();
    ASSERT_TRUE(WriteWholeFile("bad\xE9.template", ReadWholeFile(DEFAULT_TEMPLATE_FILE)));
    console->ClearLines();
    {
        ScriptedChooser chooser;
        chooser.Choose("bad\xE9.template");
        Run(CMD_OPEN_TEMPLATE);
        ASSERT_TRUE(m_frame->m_loaded);
        EXPECT_EQ(Abs("bad\xE9.template"), m_frame->m_fileName);
        Box(OPT_PORT)->SetValue(true);
        Text(OPT_PORT)->SetValue("5070");
        // The desktop's save chooser shows the proposed name as text: the operator types another name
        // that is not UTF-8 (here through the scripted chooser).
        chooser.Choose("out\xE9.template");
        Run(CMD_SAVE_TEMPLATE);
        EXPECT_EQ("bad\xC3\xA9.template", chooser.requests.at(1).defaultFile);
        EXPECT_EQ(m_dir->path(), chooser.requests.at(1).defaultDir);
        chooser.Choose("p\xE9.profile");
        Run(CMD_EXPORT_PROFILE);
        chooser.Choose("x\xE9");
        Run(CMD_EXPORT_PROFILE_XML);
        chooser.Choose("p\xE9.profile");
        Run(CMD_IMPORT_PROFILE);
    }
    EXPECT_EQ("QZPT", Head("out\xE9.template", 4));
    EXPECT_EQ("QZPR", Head("p\xE9.profile", 4));
    EXPECT_EQ("<?xml", Head("x\xE9.xml", 5));
    EXPECT_EQ(Abs("out\xE9.template"), m_frame->m_fileName);
    for (const char* line : { "File[$y%s$<] loaded", "File[$y%s$<] saved $yOK$<", "Profile[$y%s$<] import OK" }) {
        const char* file = strstr(line, "Profile") != nullptr ? "p\\xE9.profile"
                           : strstr(line, "loaded") != nullptr ? "bad\\xE9.template"
                                                                : "out\\xE9.template";
        std::string expected = line;
        expected.replace(expected.find("%s"), 2, Abs(file));
        EXPECT_TRUE(Logged(expected)) << expected << "\n" << ::testing::PrintToString(console->lines);
    }
    EXPECT_TRUE(Logged("File[$y" + Abs("x\\xE9.xml") + "$<] saved $yOK$<"));

    // The close question names the file as it is shown.
    m_frame->m_docChanged = true;
    {
        ModalScript script;
        script.Answer(wxID_NO);
        EXPECT_TRUE(m_frame->QueryCloseTemplate());
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ("Save File[" + Abs("out\\xE9.template") + "]?", Text_FromWx(script.seen[0].message));
    }

    // A refusal shows the name in the box too.
    ModalScript script;
    script.Answer(wxID_OK);
    ScriptedChooser chooser;
    chooser.Choose("gone\xE9.template");
    Run(CMD_OPEN_TEMPLATE);
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ("Open Template[" + Abs("gone\\xE9.template") + "] Failed!\nnot found\n",
              Text_FromWx(script.seen[0].message));
}

// A file whose name is not UTF-8 is saved through the name the chooser proposes: the toolkit is handed
// the name with each stray byte read as Latin-1, which it can show, and the chooser's answer is that
// name in the folder, whose bytes are kept. The file that was opened stays as it was.
TEST_F(FileCommandsTest, AFileWhoseNameIsNotUtf8IsSavedUnderTheNameTheChooserShows)
{
    OpenDefault();
    const std::string tpl = ReadWholeFile(DEFAULT_TEMPLATE_FILE);
    m_frame->ClearPages();
    m_frame->CloseTemplate();
    ASSERT_EQ(0, mkdir("d\xE9", 0700));
    const struct {
        const char* opened;   // in the scratch folder
        const char* proposed; // the name the chooser is given
        const char* saved;    // the file the proposal names
        bool onClose;         // saved by the close question's Yes, else by Save Template
    } cases[] = {
        { "caf\xE9 latin1.template", "caf\xC3\xA9 latin1.template", "caf\xC3\xA9 latin1.template", false },
        { "caf\xE9 latin1.template", "caf\xC3\xA9 latin1.template", "caf\xC3\xA9 latin1.template", true },
        // A folder that is not UTF-8 keeps its bytes; the name's UTF-8 characters stay as they are.
        { "d\xE9/\xC3\xA9t\xE9.template", "\xC3\xA9t\xC3\xA9.template", "d\xE9/\xC3\xA9t\xC3\xA9.template", false },
        { "d\xE9/\xC3\xA9t\xE9.template", "\xC3\xA9t\xC3\xA9.template", "d\xE9/\xC3\xA9t\xC3\xA9.template", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str_ShowName(c.opened) + (c.onClose ? " on close" : " by Save Template"));
        remove(c.saved);
        ASSERT_TRUE(WriteWholeFile(c.opened, tpl));
        {
            ScriptedChooser chooser;
            chooser.Choose(c.opened);
            Run(CMD_OPEN_TEMPLATE);
        }
        ASSERT_TRUE(m_frame->m_loaded);
        ASSERT_EQ(Abs(c.opened), m_frame->m_fileName);
        Box(OPT_PORT)->SetValue(true);
        Text(OPT_PORT)->SetValue("5070");
        console->ClearLines();
        ToolkitLog log;
        ScriptedChooser chooser;
        chooser.ChooseProposed();
        ModalScript script;
        if (c.onClose) {
            script.Answer(wxID_YES);
            EXPECT_TRUE(m_frame->QueryCloseTemplate());
            ASSERT_EQ(1u, script.seen.size());
            EXPECT_EQ("Save File[" + Str_ShowName(Abs(c.opened).c_str()) + "]?", Text_FromWx(script.seen[0].message));
        } else {
            Run(CMD_SAVE_TEMPLATE);
            EXPECT_EQ(Abs(c.saved), m_frame->m_fileName);
        }
        ASSERT_EQ(1u, chooser.requests.size());
        EXPECT_EQ(c.proposed, chooser.requests[0].defaultFile);
        std::string opened = Abs(c.opened);
        EXPECT_EQ(opened.substr(0, opened.rfind('/')), chooser.requests[0].defaultDir);
        EXPECT_TRUE(Logged("File[$y" + Str_ShowName(Abs(c.saved).c_str()) + "$<] saved $yOK$<"))
            << ::testing::PrintToString(console->lines);
        EXPECT_EQ(std::vector<std::string>(), log.messages);
        EXPECT_EQ(tpl, ReadWholeFile(c.opened));
        // The saved template holds the edit.
        m_frame->ClearPages();
        m_frame->CloseTemplate();
        ASSERT_TRUE(m_frame->OpenTemplate(c.saved, true));
        EXPECT_EQ("5070", Value(OPT_PORT));
        EXPECT_EQ(1, Flag(OPT_PORT));
        m_frame->ClearPages();
        m_frame->CloseTemplate();
    }
}
