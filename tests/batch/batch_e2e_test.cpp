// End-to-end runs of the real executable, as a shell would start it, on a default template
// written by the tests' tool, in a scratch directory three levels deep, without a display.
#include "support/scratch_dir.h"
#include "support/template_craft.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

// How a program is run: stderr kept in a file (else discarded), stdout read through a pipe or given
// as a descriptor of this process (else discarded), a file-size limit and an address-space limit (0:
// none), variables added to its environment.
struct RunOptions {
    std::string stderrFile;
    std::string* stdoutText = nullptr;
    int stdoutFd = -1;
    rlim_t fileSizeLimit = 0;
    rlim_t addressLimit = 0;
    std::vector<std::pair<std::string, std::string>> env;
};

// The address space a run is given where memory must stay bounded: far more than a conversion needs,
// far less than a whole large input. AddressSanitizer reserves terabytes of address space for itself,
// so its builds run without the limit (their runs still show the outcome).
#if defined(__SANITIZE_ADDRESS__)
const rlim_t kAddressLimit = 0;
#else
const rlim_t kAddressLimit = rlim_t(1) << 30;
#endif

// Starts a program with the arguments, DISPLAY unset; answers its process id (-1 when it cannot be
// started). A name without "/" is looked up on PATH. With opt.stdoutText, *stdoutFd is the read end
// of the pipe that is its stdout.
pid_t StartProgram(const std::string& exe, const std::vector<std::string>& args, const RunOptions& opt,
                   int* stdoutFd = nullptr)
{
    int out[2] = { -1, -1 };
    if (opt.stdoutText != nullptr && pipe(out) != 0)
        return -1;
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // As a shell in the foreground starts it, whatever this process was started with.
        for (int sig : { SIGINT, SIGTERM, SIGHUP, SIGXFSZ })
            signal(sig, SIG_DFL);
        for (const auto& v : opt.env)
            setenv(v.first.c_str(), v.second.c_str(), 1);
        std::string err = opt.stderrFile.empty() ? "/dev/null" : opt.stderrFile;
        if (freopen(err.c_str(), "w", stderr) == nullptr)
            _exit(127);
        if (out[1] >= 0                ? dup2(out[1], 1) != 1
            : opt.stdoutFd >= 0 ? dup2(opt.stdoutFd, 1) != 1
                                : freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        if (out[0] >= 0) {
            close(out[0]);
            close(out[1]);
        }
        // A file-size limit stands for a full disk: the program itself must take a write past it
        // for a failed write, not be ended by the signal.
        if (opt.fileSizeLimit != 0) {
            struct rlimit lim = { opt.fileSizeLimit, opt.fileSizeLimit };
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
                _exit(127);
        }
        if (opt.addressLimit != 0) {
            struct rlimit lim = { opt.addressLimit, opt.addressLimit };
            if (setrlimit(RLIMIT_AS, &lim) != 0)
                _exit(127);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(exe.c_str(), argv.data());
        _exit(127);
    }
    if (out[1] >= 0)
        close(out[1]);
    if (stdoutFd != nullptr)
        *stdoutFd = out[0];
    return pid;
}

// Runs a program as StartProgram does and waits for it; answers the 8-bit status, or -1 when it did
// not end by exiting.
int RunProgram(const std::string& exe, const std::vector<std::string>& args, const RunOptions& opt = RunOptions())
{
    int out = -1;
    pid_t pid = StartProgram(exe, args, opt, &out);
    if (pid < 0)
        return -1;
    if (out >= 0) {
        opt.stdoutText->clear();
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0)
            opt.stdoutText->append(buf, static_cast<size_t>(n));
        close(out);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int Quillmere(const std::vector<std::string>& args, const RunOptions& opt = RunOptions())
{
    return RunProgram(QUILLMERE_EXE, args, opt);
}

bool IsLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names of the files in the working directory that begin with prefix.
std::vector<std::string> FilesStartingWith(const std::string& prefix)
{
    std::vector<std::string> names;
    DIR* d = opendir(".");
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            names.push_back(e->d_name);
    }
    closedir(d);
    return names;
}

// The names of temporary files left in the working directory.
std::vector<std::string> TemporaryFiles()
{
    return FilesStartingWith(".qm-");
}

std::string Joined(const std::vector<std::string>& args)
{
    std::string out;
    for (const std::string& a : args)
        out += a + " ";
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

// The CLI text without the two lines that show this host's clock and address.
std::string WithoutHostLines(const std::string& text)
{
    std::string out;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("TIME IAD_TIME ", 0) == 0 || line.rfind("NET WAN CURRENT_IP ", 0) == 0)
            continue;
        out += line + "\n";
    }
    return out;
}

// An independent Base64 encoder for building XML profiles by hand.
std::string Base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    if (bytes.size() - i == 1) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

class BatchRun : public ScratchDirTest {
protected:
    int ScratchDepth() const override { return 3; }

    void SetUp() override
    {
        ScratchDirTest::SetUp();
        ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "t.template" }));
        ASSERT_TRUE(Exists("t.template"));
    }

    // Writes a CLI file and converts it to a profile; answers the exit status.
    int CliToProfile(const std::string& cliText, const std::string& profile)
    {
        EXPECT_TRUE(WriteWholeFile("in.cli", cliText));
        return Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", profile, "-log", "cli.log" });
    }
};

static const char USAGE[] =
    "usage: quillmere -cli2profile TEMPLATE CLI | -profile2cli TEMPLATE PROFILE | -export TEMPLATE"
    " [-out FILE] [-log FILE]\n";

TEST_F(BatchRun, ExitStatusesAndOneLineOnStderr)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "p.profile"));
    ASSERT_TRUE(WriteWholeFile("bad.profile", "QZPR this is not a sealed profile"));
    ASSERT_EQ(0, mkdir("adir", 0700));
    // Too large to be a pack: refused by its size, before it is read (sparse, so it costs no disk).
    ASSERT_TRUE(WriteWholeFile("huge.template", ""));
    ASSERT_EQ(0, truncate("huge.template", 64 * 1024 * 1024 + 1));
    // A damaged settings file is read as far as it is sound, without a word on any run.
    ASSERT_TRUE(WriteWholeFile("s_app_cfg.ini", "[a\n=b\nfoo\n[[[\n\xff\xfe"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string stderrText;
    } cases[] = {
        { { "x" }, 255, USAGE },                                  // no conversion named
        { { "-h" }, 255, USAGE },
        { { "-out", "o.lst" }, 255, USAGE },                      // an option but no conversion
        { { "-cli2profile", "t.template" }, 255, USAGE },         // incomplete
        { { "-export", "missing.template" }, 254,
          "quillmere: missing.template: cannot load the template: not found\n" },
        { { "-export", "adir" }, 254, "quillmere: adir: cannot load the template: not a regular file\n" },
        { { "-export", "p.profile" }, 254,                        // a profile is not a template
          "quillmere: p.profile: cannot load the template: not a sound template\n" },
        { { "-export", "huge.template" }, 254,
          "quillmere: huge.template: cannot load the template: too large to be a pack\n" },
        { { "-cli2profile", "t.template", "missing.cli" }, 253,
          "quillmere: missing.cli: cannot read the CLI file: not found\n" },
        { { "-cli2profile", "t.template", "adir" }, 253,          // a directory is no CLI file
          "quillmere: adir: cannot read the CLI file: not a regular file\n" },
        { { "-profile2cli", "t.template", "bad.profile" }, 252,
          "quillmere: bad.profile: cannot use the profile: not a sound profile\n" },
        { { "-profile2cli", "t.template", "t.template" }, 252,    // a template is not a profile
          "quillmere: t.template: cannot use the profile: not a sound profile\n" },
        { { "-profile2cli", "t.template", "huge.template" }, 252,
          "quillmere: huge.template: cannot use the profile: too large to be a pack\n" },
        { { "-export", "t.template", "-out", "no/such/dir.lst" }, 251,
          "quillmere: no/such/dir.lst: cannot write the output: No such file or directory\n" },
        { { "-export", "t.template" }, 0, "" },
        { { "-cli2profile", "t.template", "in.cli" }, 0, "" },
    };
    for (const Case& c : cases) {
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(c.status, Quillmere(c.args, opt)) << Joined(c.args);
        EXPECT_EQ(c.stderrText, ReadWholeFile("err.txt")) << Joined(c.args);
    }
    // A run with arguments never makes the editor's working directories nor writes its settings.
    EXPECT_FALSE(Exists("tftp_log"));
    EXPECT_FALSE(Exists("profile"));
    EXPECT_EQ("[a\n=b\nfoo\n[[[\n\xff\xfe", ReadWholeFile("s_app_cfg.ini"));
}

// Without arguments the program is the editor, which needs a display: without one it says so in one
// line, ends with a failure and leaves the working directory as it was.
TEST_F(BatchRun, EditorWithoutDisplaySaysSoAndFails)
{
    RunOptions opt;
    opt.stderrFile = "err.txt";
    EXPECT_EQ(255, Quillmere({}, opt));
    std::vector<std::string> err = Lines(ReadWholeFile("err.txt"));
    ASSERT_EQ(1u, err.size());
    EXPECT_NE(std::string::npos, err[0].find("no display")) << err[0];
    EXPECT_FALSE(Exists("tftp_log"));
    EXPECT_FALSE(Exists("profile"));
    EXPECT_FALSE(Exists("s_app_cfg.ini"));
}

// The shared objects that one run of a program loaded, as the dynamic loader records them itself
// (LD_DEBUG=files): every file it opened, those loaded later by dlopen included.
std::vector<std::string> LoadedObjects(const std::string& exe, const std::vector<std::string>& args, int* status)
{
    static int s_runs = 0;
    std::string prefix = "ld-" + std::to_string(++s_runs); // the loader adds "." and the process id
    RunOptions opt;
    opt.env = { { "LD_DEBUG", "files" }, { "LD_DEBUG_OUTPUT", prefix } };
    *status = RunProgram(exe, args, opt);
    std::vector<std::string> names;
    for (const std::string& file : FilesStartingWith(prefix + ".")) {
        for (const std::string& line : Lines(ReadWholeFile(file))) {
            size_t at = line.find("file=");
            if (at == std::string::npos)
                continue;
            std::string name = line.substr(at + 5, line.find(' ', at) - at - 5);
            names.push_back(name.substr(name.rfind('/') + 1));
        }
    }
    return names;
}

// The names among objects that belong to the GUI toolkit or a display.
std::vector<std::string> GuiObjects(const std::vector<std::string>& objects)
{
    static const char* const kGui[] = {
        "libgtk-",      // GTK
        "libgdk",       // GDK and its pixbuf loader
        "libcairo",     // cairo, cairo-gobject
        "libpango",     // pango, pangocairo, pangoft2
        "libwx_gtk",    // wx's GUI libraries (core, html, xrc, ...); wxBase is libwx_baseu
        "libX11",       // display clients
        "libxcb",
        "libwayland-",
    };
    std::vector<std::string> found;
    for (const std::string& name : objects) {
        for (const char* gui : kGui) {
            if (name.rfind(gui, 0) == 0)
                found.push_back(name);
        }
    }
    return found;
}

// A conversion starts like a command-line tool: the whole run, its failures included, maps no library of
// the GUI toolkit, only wxBase and what that needs.
TEST_F(BatchRun, ConversionsLoadNoGuiLibrary)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "p.profile"));
    const std::vector<std::string> cases[] = {
        { "x" },                                        // no conversion named
        { "-export", "t.template", "-out", "k.lst" },
        { "-cli2profile", "t.template", "in.cli", "-out", "q.profile" },
        { "-profile2cli", "t.template", "p.profile", "-out", "p.cli" },
        { "-export", "missing.template" },              // a failed conversion
    };
    for (const std::vector<std::string>& args : cases) {
        int status = -1;
        std::vector<std::string> objects = LoadedObjects(QUILLMERE_EXE, args, &status);
        EXPECT_NE(-1, status) << Joined(args);
        // The record is there: wxBase itself is in it.
        EXPECT_TRUE(Contains(objects, "libwx_baseu-3.2.so.0")) << Joined(args);
        EXPECT_EQ(std::vector<std::string>(), GuiObjects(objects)) << Joined(args);
    }
    // The check sees the toolkit where it is: the editor's program loads it before it looks for a display.
    int status = -1;
    std::vector<std::string> objects = LoadedObjects(QUILLMERE_EDITOR_EXE, {}, &status);
    EXPECT_EQ(255, status);
    EXPECT_TRUE(Contains(GuiObjects(objects), "libgtk-3.so.0"));
    EXPECT_TRUE(Contains(GuiObjects(objects), "libwx_gtk3u_core-3.2.so.0"));
}

bool CopyProgram(const std::string& from, const std::string& to)
{
    bool ok = false;
    std::string bytes = ReadWholeFile(from, &ok);
    return ok && WriteWholeFile(to, bytes) && chmod(to.c_str(), 0755) == 0;
}

// Without arguments the program hands over to the editor kept in the directory of its own file: found in
// an installed pair and through a link to the program from elsewhere. An editor that is missing or cannot
// be started is named in one line, with 255; the editor's program takes no conversion.
TEST_F(BatchRun, EditorIsStartedFromBesideTheProgram)
{
    char* here = realpath(".", nullptr); // the scratch directory as the program sees its own path
    ASSERT_NE(nullptr, here);
    std::string dir = here;
    free(here);
    for (const char* sub : { "inst", "linked", "alone", "noexec", "line\nend" })
        ASSERT_EQ(0, mkdir(sub, 0700));
    // Installed: a copy of the program with the editor beside it.
    ASSERT_TRUE(CopyProgram(QUILLMERE_EXE, "inst/quillmere"));
    ASSERT_EQ(0, symlink(QUILLMERE_EDITOR_EXE, "inst/quillmere-editor"));
    // A link to the build's program, as from a bin directory on PATH: the editor is beside the target.
    ASSERT_EQ(0, symlink(QUILLMERE_EXE, "linked/quillmere"));
    ASSERT_TRUE(CopyProgram(QUILLMERE_EXE, "alone/quillmere"));
    ASSERT_TRUE(CopyProgram(QUILLMERE_EXE, "noexec/quillmere"));
    ASSERT_TRUE(CopyProgram(QUILLMERE_EXE, "line\nend/quillmere"));
    ASSERT_TRUE(WriteWholeFile("noexec/quillmere-editor", "#!/bin/sh\n")); // mode 0644: not executable
    const std::string noEditor = "quillmere: cannot start the editor: " + dir;
    struct Case {
        std::string exe;
        std::vector<std::string> args;
        std::string stderrStart; // the one line on stderr begins so
    } cases[] = {
        { "inst/quillmere", {}, "quillmere: no display for the editor window" },
        { "linked/quillmere", {}, "quillmere: no display for the editor window" },
        { "alone/quillmere", {}, noEditor + "/alone/quillmere-editor: No such file or directory" },
        { "noexec/quillmere", {}, noEditor + "/noexec/quillmere-editor: Permission denied" },
        // The path is shown escaped: a line end in a folder's name does not split the line.
        { "line\nend/quillmere", {}, noEditor + "/line\\nend/quillmere-editor: No such file or directory" },
        { QUILLMERE_EDITOR_EXE, { "-export", "t.template", "-out", "k.lst" },
          "quillmere-editor: takes no arguments; batch conversions are run by quillmere" },
    };
    for (const Case& c : cases) {
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(255, RunProgram(c.exe, c.args, opt)) << c.exe;
        std::vector<std::string> err = Lines(ReadWholeFile("err.txt"));
        ASSERT_EQ(1u, err.size()) << c.exe;
        EXPECT_EQ(0u, err[0].rfind(c.stderrStart, 0)) << err[0];
    }
    EXPECT_FALSE(Exists("k.lst"));
    EXPECT_FALSE(Exists("tftp_log"));
}

// Either display counts: GTK opens a Wayland display where WAYLAND_DISPLAY names one, else the X
// display. The one line on stderr names both variables when neither is set, and the display that
// could not be opened otherwise.
TEST_F(BatchRun, EditorTakesAWaylandOrAnXDisplay)
{
    char* here = realpath(".", nullptr);
    ASSERT_NE(nullptr, here);
    const std::string runtime = std::string(here) + "/run"; // the compositor's sockets live here
    free(here);
    ASSERT_EQ(0, mkdir(runtime.c_str(), 0700));
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::string line; // the one line on stderr
    } cases[] = {
        { {}, "quillmere: no display for the editor window (neither WAYLAND_DISPLAY nor DISPLAY is set); "
              "with arguments it runs a batch conversion without one" },
        { { { "WAYLAND_DISPLAY", "" }, { "DISPLAY", "" } },
          "quillmere: no display for the editor window (neither WAYLAND_DISPLAY nor DISPLAY is set); "
          "with arguments it runs a batch conversion without one" },
        { { { "WAYLAND_DISPLAY", "no-such-wayland" } },
          "quillmere: cannot open the display \"no-such-wayland\" for the editor window" },
        { { { "WAYLAND_DISPLAY", "no-such-wayland" }, { "DISPLAY", "/no/such/x" } },
          "quillmere: cannot open the display \"no-such-wayland\" or \"/no/such/x\" for the editor window" },
    };
    for (Case& c : cases) {
        RunOptions opt;
        opt.stderrFile = "err.txt";
        opt.env = c.env;
        opt.env.push_back({ "XDG_RUNTIME_DIR", runtime });
        EXPECT_EQ(255, Quillmere({}, opt));
        EXPECT_EQ(std::vector<std::string>{ c.line }, Lines(ReadWholeFile("err.txt")));
    }
    EXPECT_FALSE(Exists("profile")); // the editor's start never came so far

    // A Wayland compositor of its own, without any output: the editor starts on it without an X display.
    RunOptions compositor;
    compositor.stderrFile = "weston.txt";
    compositor.env = { { "XDG_RUNTIME_DIR", runtime } };
    pid_t weston = StartProgram("/usr/bin/weston",
                                { "--backend=headless-backend.so", "--socket=qm-wayland", "--idle-time=0" },
                                compositor);
    ASSERT_GT(weston, 0);
    for (int i = 0; i < 3000 && !Exists(runtime + "/qm-wayland"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Exists(runtime + "/qm-wayland")) << ReadWholeFile("weston.txt");
    RunOptions opt;
    opt.stderrFile = "err.txt";
    opt.env = { { "XDG_RUNTIME_DIR", runtime }, { "WAYLAND_DISPLAY", "qm-wayland" } };
    pid_t editor = StartProgram(QUILLMERE_EXE, {}, opt);
    ASSERT_GT(editor, 0);
    // The working folders are made once the display is open, just before the window.
    int status = 0;
    bool running = true;
    for (int i = 0; i < 6000 && running && !Exists("profile"); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = waitpid(editor, &status, WNOHANG) == 0;
    }
    EXPECT_TRUE(running) << ReadWholeFile("err.txt");
    EXPECT_TRUE(Exists("profile"));
    if (running) {
        kill(editor, SIGTERM);
        waitpid(editor, &status, 0);
    }
    for (const std::string& line : Lines(ReadWholeFile("err.txt")))
        EXPECT_NE(0u, line.rfind("quillmere: ", 0)) << line; // the program's own complaints begin so
    kill(weston, SIGTERM);
    waitpid(weston, &status, 0);
}

TEST_F(BatchRun, FailedRunsLeaveNoHalfWrittenOutput)
{
    // Every key of the template in a profile, and a template that selects every key, so that even an
    // empty CLI file gives a profile far larger than the limit below.
    ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "t.template", "all.profile" }));
    ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "--select-all", "all.template" }));
    ASSERT_TRUE(WriteWholeFile("empty.cli", ""));
    ASSERT_TRUE(WriteWholeFile("bad.profile", std::string(40, 'x')));
    const rlim_t kFull = 4096; // the disk is full after this many bytes of any one file
    struct Case {
        std::vector<std::string> args; // the output is out.x, the log run.log
        rlim_t limit;
        int status;
        const char* output; // the output afterwards; null: no output file
        const char* reason; // the log's line before its last
    } cases[] = {
        // The full disk: modes 2 and 3 leave an empty output, mode 1 none, so nothing older remains.
        { { "-export", "t.template" }, kFull, 251, "", "out.x: cannot write the output: File too large" },
        { { "-profile2cli", "t.template", "all.profile" }, kFull, 252, "",
          "out.x: cannot write the output: File too large" },
        { { "-cli2profile", "all.template", "empty.cli" }, kFull, 253, nullptr,
          "out.x: cannot write the profile: File too large" },
        // Inputs that fail: the same outcome.
        { { "-profile2cli", "t.template", "bad.profile" }, 0, 252, "",
          "bad.profile: cannot use the profile: not a sound profile" },
        { { "-cli2profile", "t.template", "missing.cli" }, 0, 253, nullptr,
          "missing.cli: cannot read the CLI file: not found" },
        // A template that cannot be loaded fails the run before the output is touched: the same.
        { { "-export", "all.profile" }, 0, 254, "", "all.profile: cannot load the template: not a sound template" },
        { { "-profile2cli", "all.profile", "all.profile" }, 0, 254, "",
          "all.profile: cannot load the template: not a sound template" },
        { { "-cli2profile", "all.profile", "empty.cli" }, 0, 254, nullptr,
          "all.profile: cannot load the template: not a sound template" },
        { { "-export", "missing.template" }, 0, 254, "", "missing.template: cannot load the template: not found" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("out.x", "older output\n"));
        ASSERT_TRUE(WriteWholeFile("run.log", "Process completely - Ok\n"));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), { "-out", "out.x", "-log", "run.log" });
        RunOptions opt;
        opt.fileSizeLimit = c.limit;
        EXPECT_EQ(c.status, Quillmere(args, opt)) << Joined(args);
        if (c.output == nullptr) {
            EXPECT_FALSE(Exists("out.x")) << Joined(args);
        } else {
            bool ok = false;
            EXPECT_EQ(c.output, ReadWholeFile("out.x", &ok)) << Joined(args);
            EXPECT_TRUE(ok) << Joined(args);
        }
        // The log says why, as stderr does, and replaces an older log also when nothing else was done.
        EXPECT_EQ(std::string(c.reason) + "\nProcess completely - Failed\n", ReadWholeFile("run.log"))
            << Joined(args);
        EXPECT_TRUE(TemporaryFiles().empty()) << Joined(args);
    }
}

TEST_F(BatchRun, OutputsThatAreNoPlainFilesAreKept)
{
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", "in.profile" }));
    struct Mode {
        std::vector<std::string> args;
        int refused; // the status when the output may not be written
    } modes[] = {
        { { "-export", "t.template" }, 251 },
        { { "-profile2cli", "t.template", "in.profile" }, 252 },
        { { "-cli2profile", "t.template", "in.cli" }, 253 },
    };
    for (const Mode& m : modes) {
        auto run = [&](const std::string& out) {
            std::vector<std::string> args = m.args;
            args.insert(args.end(), { "-out", out });
            return Quillmere(args);
        };
        std::string what = Joined(m.args);
        ASSERT_EQ(0, run("plain.x")) << what;
        std::string expected = WithoutHostLines(ReadWholeFile("plain.x"));

        // A device is written in place, never replaced (the superuser included).
        EXPECT_EQ(0, run("/dev/null")) << what;
        struct stat st;
        ASSERT_EQ(0, stat("/dev/null", &st));
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << what;

        // A symbolic link keeps pointing where it did; the file it points to gets the result.
        ASSERT_TRUE(WriteWholeFile("pointed.x", "older output\n"));
        ASSERT_EQ(0, symlink("pointed.x", "link.x"));
        EXPECT_EQ(0, run("link.x")) << what;
        EXPECT_TRUE(IsLink("link.x")) << what;
        EXPECT_EQ(expected, WithoutHostLines(ReadWholeFile("pointed.x"))) << what;
        ASSERT_EQ(0, unlink("link.x"));

        // A FIFO is written in place for the reader at its other end.
        ASSERT_EQ(0, mkfifo("fifo.x", 0600));
        std::string received;
        std::thread reader([&] { received = ReadWholeFile("fifo.x"); });
        EXPECT_EQ(0, run("fifo.x")) << what;
        reader.join();
        EXPECT_EQ(expected, WithoutHostLines(received)) << what;
        ASSERT_EQ(0, lstat("fifo.x", &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << what;
        ASSERT_EQ(0, unlink("fifo.x"));

        // A read-only file is refused, as it is by its mode bits, even for the superuser.
        ASSERT_TRUE(WriteWholeFile("ro.x", "older output\n"));
        ASSERT_EQ(0, chmod("ro.x", 0444));
        EXPECT_EQ(m.refused, run("ro.x")) << what;
        EXPECT_EQ("older output\n", ReadWholeFile("ro.x")) << what;
        ASSERT_EQ(0, stat("ro.x", &st));
        EXPECT_EQ(0444u, st.st_mode & 0777) << what;
        ASSERT_EQ(0, unlink("ro.x"));
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

// A link or FIFO that another user planted in a sticky, world-writable folder (/tmp, here one of the
// test's own that the superuser owns) is used only where the system's rule for such folders allows,
// whatever the machine's setting for it: the run refuses it with one line, and the link, the file it
// points to and the FIFO stay as they were, on the failure paths that empty or remove an older output
// too. One's own link there works as anywhere.
TEST_F(BatchRun, LinksAndFifosPlantedInAStickyFolderAreRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to hand files to another user";
    const uid_t kPlanter = 65534;
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, mkdir("tmp", 0700));
    ASSERT_EQ(0, chmod("tmp", 01777));
    ASSERT_EQ(0, symlink("../victim", "tmp/x.lst"));
    ASSERT_EQ(0, mkfifo("tmp/f.lst", 0666));
    ASSERT_EQ(0, symlink("../mine", "tmp/mine.lst"));
    for (const char* planted : { "tmp/x.lst", "tmp/f.lst" })
        ASSERT_EQ(0, lchown(planted, kPlanter, kPlanter));
    // A reader at the FIFO: a run that wrote into it would be seen, not left waiting.
    int reader = open("tmp/f.lst", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string kRefused = ": Permission denied";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line; // on stderr
    } cases[] = {
        { { "-export", "t.template", "-out", "tmp/x.lst" }, 251,
          "tmp/x.lst: cannot write the output" + kRefused },
        { { "-export", "t.template", "-out", "tmp/f.lst" }, 251,
          "tmp/f.lst: cannot write the output" + kRefused },
        { { "-export", "t.template", "-out", "out.x", "-log", "tmp/x.lst" }, 251,
          "tmp/x.lst: cannot write the log" + kRefused },
        { { "-export", "t.template", "-out", "out.x", "-log", "tmp/f.lst" }, 251,
          "tmp/f.lst: cannot write the log" + kRefused },
        { { "-cli2profile", "t.template", "in.cli", "-out", "tmp/x.lst" }, 253,
          "tmp/x.lst: cannot write the profile" + kRefused },
        { { "-cli2profile", "t.template", "in.cli", "-out", "tmp/f.lst" }, 253,
          "tmp/f.lst: cannot write the profile" + kRefused },
        // Failed runs that remove or empty the older output leave the planted link's file alone.
        { { "-cli2profile", "t.template", "missing.cli", "-out", "tmp/x.lst" }, 253,
          "missing.cli: cannot read the CLI file: not found" },
        { { "-export", "missing.template", "-out", "tmp/x.lst" }, 254,
          "missing.template: cannot load the template: not found" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("victim", "precious\n"));
        ASSERT_TRUE(WriteWholeFile("out.x", "older output\n"));
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(c.status, Quillmere(c.args, opt)) << Joined(c.args);
        EXPECT_EQ("quillmere: " + c.line + "\n", ReadWholeFile("err.txt")) << Joined(c.args);
        EXPECT_EQ("precious\n", ReadWholeFile("victim")) << Joined(c.args);
        EXPECT_EQ("older output\n", ReadWholeFile("out.x")) << Joined(c.args);
        char byte;
        EXPECT_GE(0, read(reader, &byte, 1)) << Joined(c.args) << ": the FIFO was written";
        for (const char* planted : { "tmp/x.lst", "tmp/f.lst" }) {
            struct stat st;
            ASSERT_EQ(0, lstat(planted, &st));
            EXPECT_EQ(kPlanter, st.st_uid) << planted;
            EXPECT_TRUE(planted[4] == 'x' ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode)) << planted;
        }
        EXPECT_TRUE(TemporaryFiles().empty()) << Joined(c.args);
    }
    close(reader);
    ASSERT_EQ(0, chdir("tmp"));
    EXPECT_TRUE(TemporaryFiles().empty());
    ASSERT_EQ(0, chdir(".."));

    // One's own link in the folder is followed as anywhere.
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "plain.lst" }));
    EXPECT_EQ(0, Quillmere({ "-export", "t.template", "-out", "tmp/mine.lst" }));
    EXPECT_TRUE(IsLink("tmp/mine.lst"));
    EXPECT_EQ(ReadWholeFile("plain.lst"), ReadWholeFile("mine"));
}

TEST_F(BatchRun, DefaultOutputNamesAndOptionBinding)
{
    // Without -out each conversion writes next to its input.
    ASSERT_EQ(0, Quillmere({ "-export", "t.template" }));
    EXPECT_TRUE(Exists("t.template.lst"));
    ASSERT_TRUE(WriteWholeFile("a.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "a.cli" }));
    EXPECT_TRUE(Exists("a.cli.profile"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "a.cli.profile" }));
    EXPECT_TRUE(Exists("a.cli.profile.cli"));

    // An -out before any conversion is ignored; one after it overrides the default; options in
    // capitals count the same.
    ASSERT_EQ(0, Quillmere({ "-out", "ignored.lst", "-EXPORT", "t.template" }));
    EXPECT_FALSE(Exists("ignored.lst"));
    ASSERT_EQ(0, Quillmere({ "-Export", "t.template", "-LOG", "x.log", "-Out", "named.lst" }));
    EXPECT_TRUE(Exists("named.lst"));
    EXPECT_EQ("Process completely - Ok\n", ReadWholeFile("x.log"));
    EXPECT_EQ(ReadWholeFile("t.template.lst"), ReadWholeFile("named.lst"));

    // An incomplete -cli2profile beside a complete -export runs the export; when both CLI
    // conversions are complete, -cli2profile runs whatever the order.
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "-export", "t.template", "-out", "both.lst" }));
    EXPECT_TRUE(Exists("both.lst"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "a.cli.profile", "-out", "p2c.cli",
                             "-cli2profile", "t.template", "a.cli", "-out", "c2p.profile" }));
    EXPECT_TRUE(Exists("c2p.profile"));
    EXPECT_FALSE(Exists("p2c.cli"));
}

TEST_F(BatchRun, KeyListHasEveryValueNodeWithTrailingBlank)
{
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    std::vector<std::string> lines = Lines(ReadWholeFile("keys.lst"));
    ASSERT_GT(lines.size(), 200u);
    for (const std::string& l : lines)
        EXPECT_EQ(' ', l.back()) << l;
    EXPECT_TRUE(Contains(lines, "SIP OUTBOUND_PROXY PORT "));
    EXPECT_FALSE(Contains(lines, "SIP ")); // directories get no line
}

TEST_F(BatchRun, CliLinesAreLoggedExactly)
{
    struct Line {
        const char* text;   // one line of the CLI file
        const char* logged; // its log line; null: none
    } lines[] = {
        { "# a comment", nullptr },
        { "   # an indented comment", nullptr },
        { "", "Can't find '' Key" },
        { "SIP   OUTBOUND_PROXY  PORT   5070  ", "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok" }, // blank runs
        { "sip outbound_proxy port 5071\r", "Set 'sip outbound_proxy port 5071' Ok" },      // any case, CR LF
        { "SIP", "Set 'SIP' Ok" },                       // a directory: changes nothing
        // Only the names up to the one not found: what follows may be a mistyped password.
        { "SIP NO_SUCH_NAME 1", "Can't find 'SIP NO_SUCH_NAME' Key" },
        { "NET WAN PPPOE PPPOE_PASWORD MyTypoSecret", "Can't find 'NET WAN PPPOE PPPOE_PASWORD' Key" },
        // A password is masked whole, blanks and all; an index it was read with stays.
        { "NET WAN PPPOE PPPOE_PASSWORD 0 zero secret", "Set 'NET WAN PPPOE PPPOE_PASSWORD 0 ********' Ok" },
        { "NET WAN PPPOE PPPOE_PASSWORD correct horse", "Set 'NET WAN PPPOE PPPOE_PASSWORD ********' Ok" },
        { "SIP OUTBOUND_PROXY PORT abc", "Set 'SIP OUTBOUND_PROXY PORT abc' Failed" },
        // A single option takes everything after its name as the value, or its index 0 and the value.
        { "SIP OUTBOUND_PROXY PORT 0 5072", "Set 'SIP OUTBOUND_PROXY PORT 0 5072' Ok" },
        { "SIP OUTBOUND_PROXY PORT 1 5072", "Set 'SIP OUTBOUND_PROXY PORT 1 5072' Failed" },
        { "NET WAN PPPOE PPPOE_ACCOUNT 0 0 zero", "Set 'NET WAN PPPOE PPPOE_ACCOUNT 0 0 zero' Ok" },
        // An option of eight instances: index and value; an index and a blank empties the instance.
        { "IPSEC SHARE_KEY 1 ", "Set 'IPSEC SHARE_KEY 1 ' Ok" },
        { "IPSEC SHARE_KEY 2 two words", "Set 'IPSEC SHARE_KEY 2 ********' Ok" },
        { "IPSEC SHARE_KEY 5", "Set 'IPSEC SHARE_KEY ********' Ok" },       // one token: instance 0
        // A word that is not an index of the option may be part of the secret: all of it is masked.
        { "IPSEC SHARE_KEY 8 x", "Set 'IPSEC SHARE_KEY ********' Failed" },   // no instance 8
        { "IPSEC SHARE_KEY 9 ", "Set 'IPSEC SHARE_KEY ********' Failed" },
        { "IPSEC SHARE_KEY x y", "Set 'IPSEC SHARE_KEY ********' Failed" },   // no index
        { "IPSEC SHARE_KEY my secret key", "Set 'IPSEC SHARE_KEY ********' Failed" },
        { "SIP OUTBOUND_PROXY PORT 5073", "Set 'SIP OUTBOUND_PROXY PORT 5073' Ok" },
    };
    std::string cli, log;
    for (const Line& l : lines) {
        cli += std::string(l.text) + "\n";
        if (l.logged != nullptr)
            log += std::string(l.logged) + "\n";
    }
    cli.pop_back(); // the last line without a line feed
    ASSERT_EQ(0, CliToProfile(cli, "p.profile"));
    EXPECT_EQ(log + "Process completely - Failed\n", ReadWholeFile("cli.log"));

    // The values as set, in the CLI text the profile gives back.
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.profile", "-out", "p.cli" }));
    std::vector<std::string> written = Lines(ReadWholeFile("p.cli"));
    for (const char* expect : { "SIP OUTBOUND_PROXY PORT  5073", "NET WAN PPPOE PPPOE_PASSWORD  correct horse",
                                "IPSEC SHARE_KEY  0 5", "IPSEC SHARE_KEY  1 ", "IPSEC SHARE_KEY  2 two words",
                                // a value whose first word is "0" is written after its index
                                "NET WAN PPPOE PPPOE_ACCOUNT  0 0 zero" })
        EXPECT_TRUE(Contains(written, expect)) << expect;

    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "q.profile"));
    EXPECT_EQ("Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\nProcess completely - Ok\n", ReadWholeFile("cli.log"));
}

// The debug trace is off unless QUILLMERE_DEBUG is set and not empty; then it goes to stderr, one
// message a line, with passwords masked as in the log.
TEST_F(BatchRun, DebugTraceGoesToStderrOnlyWhenAskedFor)
{
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\nNET WAN PPPOE PPPOE_PASSWORD correct horse\n"));
    const std::vector<std::string> toProfile = { "-cli2profile", "t.template", "in.cli", "-out", "p.profile" };
    const std::vector<std::string> toCli = { "-profile2cli", "t.template", "p.profile", "-out", "p.cli" };
    for (const char* value : { static_cast<const char*>(nullptr), "" }) {
        RunOptions opt;
        opt.stderrFile = "err.txt";
        if (value != nullptr)
            opt.env.push_back({ "QUILLMERE_DEBUG", value });
        ASSERT_EQ(0, Quillmere(toProfile, opt));
        EXPECT_EQ("", ReadWholeFile("err.txt"));
        ASSERT_EQ(0, Quillmere(toCli, opt));
        EXPECT_EQ("", ReadWholeFile("err.txt"));
    }

    RunOptions opt;
    opt.stderrFile = "err.txt";
    opt.env.push_back({ "QUILLMERE_DEBUG", "1" });
    ASSERT_EQ(0, Quillmere(toProfile, opt));
    EXPECT_EQ("Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\nSet 'NET WAN PPPOE PPPOE_PASSWORD ********' Ok\n",
              ReadWholeFile("err.txt"));
    ASSERT_EQ(0, Quillmere(toCli, opt));
    std::string err = ReadWholeFile("err.txt");
    std::vector<std::string> traced = Lines(err);
    EXPECT_TRUE(Contains(traced, "SIP OUTBOUND_PROXY PORT  5070")) << err.substr(0, 2000);
    EXPECT_TRUE(Contains(traced, "NET WAN PPPOE PPPOE_PASSWORD  ********")) << err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, err.find("correct horse"));
    EXPECT_EQ(Lines(ReadWholeFile("p.cli")).size(), traced.size()); // one message a line, no other text
}

TEST_F(BatchRun, LongLinesAreReadWhole)
{
    // A line longer than any reading piece is one line, and fails as one line.
    std::string longValue(300, 'a');
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT " + longValue + "\nSIP OUTBOUND_PROXY PORT 5070\n",
                              "p.profile"));
    EXPECT_EQ("Set 'SIP OUTBOUND_PROXY PORT " + longValue + "' Failed\n"
              "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\n"
              "Process completely - Failed\n",
              ReadWholeFile("cli.log"));
}

TEST_F(BatchRun, ProfileCliProfileRoundTrip)
{
    // The profile of every key on the default template, which selects nothing: every option, tables
    // included, comes out as CLI text, and that text selects every option again. Some instances of a
    // multi-instance password and some table rows are filled and emptied on top.
    ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "t.template", "all.profile" }));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "all.profile", "-out", "c0.cli" }));
    std::string written = WithoutHostLines(ReadWholeFile("c0.cli"));
    std::string c0 = ReadWholeFile("c0.cli") +
                     "IPSEC SHARE_KEY 0 first key\n"
                     "IPSEC SHARE_KEY 1 \n"
                     "IPSEC SHARE_KEY 7 last\n"
                     "CALLER_FILTER FILTER 2 1 10.1.2.3 255.255.0.0\n"
                     "CALLER_FILTER FILTER 3 0  \n"
                     "ROUTE ROUTE 1 10.0.0.0 255.0.0.0 10.0.0.1 1\n"
                     "PHONE_BOOK PHONE_BOOK 4 (desk) () (10.0.0.9) (5060)\n";
    ASSERT_TRUE(WriteWholeFile("c0.cli", c0));

    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "c0.cli", "-out", "p1.profile", "-log", "1.log" }));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p1.profile", "-out", "c1.cli", "-log", "c1.log" }));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "c1.cli", "-out", "p2.profile", "-log", "2.log" }));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p2.profile", "-out", "c2.cli" }));
    EXPECT_EQ(ReadWholeFile("p1.profile"), ReadWholeFile("p2.profile"));
    std::string c1 = WithoutHostLines(ReadWholeFile("c1.cli"));
    EXPECT_EQ(c1, WithoutHostLines(ReadWholeFile("c2.cli")));
    // The text written from the profile of every option is the text of every key's profile.
    EXPECT_EQ(Lines(written).size(), Lines(c1).size());
    for (const char* expect : { "IPSEC SHARE_KEY  0 first key", "IPSEC SHARE_KEY  1 ", "IPSEC SHARE_KEY  7 last",
                                "CALLER_FILTER FILTER  2 1 10.1.2.3 255.255.0.0", "CALLER_FILTER FILTER  3 0  ",
                                "ROUTE ROUTE  1 10.0.0.0 255.0.0.0 10.0.0.1 1",
                                "PHONE_BOOK PHONE_BOOK  4 (desk) () (10.0.0.9) (5060)" })
        EXPECT_TRUE(Contains(Lines(c1), expect)) << expect;

    // Every line the program wrote reads back, in both rounds: no table is written past the rows it
    // holds (the digit map's node counts 60 rows, its table 50).
    EXPECT_EQ("Process completely - Ok\n", ReadWholeFile("c1.log"));
    for (const char* log : { "1.log", "2.log" }) {
        for (const std::string& line : Lines(ReadWholeFile(log))) {
            bool ok = line.size() > 4 && line.compare(line.size() - 4, 4, "' Ok") == 0;
            EXPECT_TRUE(ok || line == "Process completely - Ok") << log << ": " << line;
        }
    }
    EXPECT_FALSE(Contains(Lines(c1), "DIGITMAP DIGITMAP  50 "));
    EXPECT_TRUE(Contains(Lines(c1), "DIGITMAP DIGITMAP  49 0 () 10 0"));
}

// What a CLI file selects: the profile carries an option exactly when the template selects it or a line
// stores a value of it, and -profile2cli shows it with the value the profile holds.
TEST_F(BatchRun, SelectionFollowsTheStoredValues)
{
    ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "--select", "OutboundProxyPort", "port.template" }));
    struct Case {
        const char* tpl;                  // the template the CLI text is applied to
        const char* cli;                  // the CLI file
        const char* log;                  // the log it gives, "Process completely" line included
        std::vector<std::string> present; // lines of the profile's CLI text
        std::vector<std::string> absent;  // beginnings that no line of it has
    } cases[] = {
        // A table row is stored, selects its table and reads back; the other rows come with it.
        { "t.template", "DIGITMAP DIGITMAP 0 1 (99) 4 2\n",
          "Set 'DIGITMAP DIGITMAP 0 1 (99) 4 2' Ok\nProcess completely - Ok\n",
          { "DIGITMAP DIGITMAP  0 1 (99) 4 2", "DIGITMAP DIGITMAP  1 1 (19) 4 2" }, {} },
        // A refused row stores nothing and selects nothing.
        { "t.template", "DIGITMAP DIGITMAP 0 1 (99) four 2\n",
          "Set 'DIGITMAP DIGITMAP 0 1 (99) four 2' Failed\nProcess completely - Failed\n", {},
          { "DIGITMAP DIGITMAP " } },
        // A row set as the writer writes it, an empty field kept in its place.
        { "t.template", "PHONE_BOOK PHONE_BOOK 4 (desk) () (10.0.0.9) (5060)\n",
          "Set 'PHONE_BOOK PHONE_BOOK 4 (desk) () (10.0.0.9) (5060)' Ok\nProcess completely - Ok\n",
          { "PHONE_BOOK PHONE_BOOK  4 (desk) () (10.0.0.9) (5060)" }, { "SPEEDDIAL " } },
        { "t.template", "VIRTUAL_SERVER VIRTUAL_SERVER 3 80 81 8080 8081 1 192.168.8.10\n",
          "Set 'VIRTUAL_SERVER VIRTUAL_SERVER 3 80 81 8080 8081 1 192.168.8.10' Ok\nProcess completely - Ok\n",
          { "VIRTUAL_SERVER VIRTUAL_SERVER  3 80 81 8080 8081 1 192.168.8.10" }, {} },
        // The six levels of a long-distance list are one key: a code selects all of them.
        { "t.template", "LONG_CONTROL 2_LEVEL 3 0086\n",
          "Set 'LONG_CONTROL 2_LEVEL 3 0086' Ok\nProcess completely - Ok\n",
          { "LONG_CONTROL 2_LEVEL  3 0086", "LONG_CONTROL 0_LEVEL  0 ", "LONG_CONTROL 5_LEVEL  19 " },
          { "LONG_EXCEPTION " } },
        // A refused value leaves the template's selection and value as they were.
        { "port.template", "SIP OUTBOUND_PROXY PORT 0x10\n",
          "Set 'SIP OUTBOUND_PROXY PORT 0x10' Failed\nProcess completely - Failed\n",
          { "SIP OUTBOUND_PROXY PORT  5060" }, {} },
        // ... and the value a line before it stored.
        { "port.template", "SIP OUTBOUND_PROXY PORT 5070\nSIP OUTBOUND_PROXY PORT 0x10\n",
          "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\nSet 'SIP OUTBOUND_PROXY PORT 0x10' Failed\n"
          "Process completely - Failed\n",
          { "SIP OUTBOUND_PROXY PORT  5070" }, {} },
        // On a template that does not select it, a refused value selects nothing either.
        { "t.template", "SIP OUTBOUND_PROXY PORT 0x10\n",
          "Set 'SIP OUTBOUND_PROXY PORT 0x10' Failed\nProcess completely - Failed\n", {},
          { "SIP OUTBOUND_PROXY PORT " } },
        // The gateway's current address and time are accepted and never stored.
        { "t.template", "NET WAN CURRENT_IP 10.0.0.1\nTIME IAD_TIME 2001/02/03 04:05:06\n",
          "Set 'NET WAN CURRENT_IP 10.0.0.1' Ok\nSet 'TIME IAD_TIME 2001/02/03 04:05:06' Ok\n"
          "Process completely - Ok\n",
          {}, { "TIME IAD_TIME 2001", "NET WAN CURRENT_IP  10.0.0.1" } },
    };
    // What an empty profile gives: only the options whose value is computed or belongs to the command
    // line, never a table nor any key of the template.
    const std::vector<std::string> unstored = { "NET WAN CURRENT_IP ", "TIME IAD_TIME ", "CLI RESTORE_CONFIRM ",
                                                "CLI KEYBOARD_IDLE_TIMEOUT " };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cli);
        ASSERT_TRUE(WriteWholeFile("in.cli", c.cli));
        ASSERT_EQ(0, Quillmere({ "-cli2profile", c.tpl, "in.cli", "-out", "p.profile", "-log", "cli.log" }));
        EXPECT_EQ(c.log, ReadWholeFile("cli.log"));
        ASSERT_EQ(0, Quillmere({ "-profile2cli", c.tpl, "p.profile", "-out", "p.cli" }));
        std::vector<std::string> lines = Lines(ReadWholeFile("p.cli"));
        for (const std::string& line : c.present)
            EXPECT_TRUE(Contains(lines, line)) << line;
        std::string unexpected;
        for (const std::string& line : lines) {
            for (const std::string& start : c.absent)
                unexpected += line.rfind(start, 0) == 0 ? line + "\n" : "";
        }
        EXPECT_EQ("", unexpected);
    }

    ASSERT_TRUE(WriteWholeFile("empty.cli", ""));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "empty.cli", "-out", "empty.profile" }));
    EXPECT_EQ(18u, ReadWholeFile("empty.profile").size());
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "empty.profile", "-out", "empty.cli" }));
    std::vector<std::string> lines = Lines(ReadWholeFile("empty.cli"));
    EXPECT_EQ(unstored.size(), lines.size());
    for (const std::string& line : lines) {
        bool known = false;
        for (const std::string& start : unstored)
            known = known || line.rfind(start, 0) == 0;
        EXPECT_TRUE(known) << line;
    }
    // So is the profile of the computed options: nothing of them is stored.
    ASSERT_TRUE(WriteWholeFile("computed.cli", "NET WAN CURRENT_IP 10.0.0.1\nTIME IAD_TIME 2001/02/03 04:05:06\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "computed.cli", "-out", "computed.profile" }));
    EXPECT_EQ(ReadWholeFile("empty.profile"), ReadWholeFile("computed.profile"));
}

TEST_F(BatchRun, ValuesThatCannotStandInALineAreLeftOut)
{
    struct Case {
        const char* key;   // a text key of instance 0
        const char* value; // a value the CLI text cannot carry
        const char* path;  // the option's path
    } cases[] = {
        { "PppoeUser", "someone\nNET WAN PPPOE PPPOE_PASSWORD injected", "NET WAN PPPOE PPPOE_ACCOUNT" },
        { "PppoeUser", "someone\rinjected", "NET WAN PPPOE PPPOE_ACCOUNT" },
        { "PppoePassword", "two  blanks", "NET WAN PPPOE PPPOE_PASSWORD" }, // would read back with one
        { "PppoePassword", " leading", "NET WAN PPPOE PPPOE_PASSWORD" },
        { "PppoePassword", "trailing ", "NET WAN PPPOE PPPOE_PASSWORD" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "t.template", "v.profile", c.key, c.value }));
        ASSERT_TRUE(WriteWholeFile("v.cli", "older output\n"));
        EXPECT_EQ(0, Quillmere({ "-profile2cli", "t.template", "v.profile", "-out", "v.cli", "-log", "v.log" }));
        std::string log = ReadWholeFile("v.log");
        EXPECT_EQ("Can't write '" + std::string(c.path) + " ********' Value\nProcess completely - Failed\n", log);
        std::string cli = ReadWholeFile("v.cli");
        EXPECT_EQ(std::string::npos, cli.find("injected")) << c.value;
        EXPECT_EQ(std::string::npos, cli.find(std::string(c.path) + " ")) << c.value;
        EXPECT_NE(std::string::npos, cli.find("SIP OUTBOUND_PROXY PORT  5060\n")); // the rest is there
    }
}

// A table row whose text would not split back into its fields is left out like any value the CLI text
// cannot carry, and the rest reads back whole; a row line with more fields than its row holds fails.
TEST_F(BatchRun, RowsThatWouldNotReadBackAreLeftOut)
{
    // Row 0 of three tables: a DDNS id with a blank, a phone-book name that would close its parentheses
    // early, and a speed-dial number with a blank inside its parentheses, which travels.
    ASSERT_EQ(0, RunProgram(DEFAULT_TEMPLATE_TOOL, { "t.template", "r.profile", "DdnsId", "John Smith", "PhoneBookName",
                                                     "a) (b", "SpeedDialAlias", "0912 345" }));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "r.profile", "-out", "r.cli", "-log", "r.log" }));
    EXPECT_EQ("Can't write 'NAT_DDNS DDNS SERVER_SETTINGS 0 ********' Value\n"
              "Can't write 'PHONE_BOOK PHONE_BOOK 0 ********' Value\n"
              "Process completely - Failed\n",
              ReadWholeFile("r.log"));
    std::vector<std::string> lines = Lines(ReadWholeFile("r.cli"));
    EXPECT_TRUE(Contains(lines, "SPEEDDIAL SPEEDDIAL  0 (70?) (0912 345)"));
    EXPECT_TRUE(Contains(lines, "NAT_DDNS DDNS SERVER_SETTINGS  1 members.dyndns.org dyndns.org   0")); // empty fields
    for (const std::string& line : lines) {
        EXPECT_NE(0u, line.rfind("NAT_DDNS DDNS SERVER_SETTINGS  0 ", 0)) << line;
        EXPECT_NE(0u, line.rfind("PHONE_BOOK PHONE_BOOK  0 ", 0)) << line;
    }
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "r.cli", "-out", "back.profile", "-log", "back.log" }));
    for (const std::string& line : Lines(ReadWholeFile("back.log"))) {
        bool ok = line.size() > 4 && line.compare(line.size() - 4, 4, "' Ok") == 0;
        EXPECT_TRUE(ok || line == "Process completely - Ok") << line;
    }

    // Five fields where the caller filter holds three: nothing is stored, so the profile carries no row.
    ASSERT_EQ(0, CliToProfile("CALLER_FILTER FILTER 0 1    2.2.2.2\n", "f.profile"));
    EXPECT_EQ("Set 'CALLER_FILTER FILTER 0 1 2.2.2.2' Failed\nProcess completely - Failed\n", ReadWholeFile("cli.log"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "f.profile", "-out", "f.cli" }));
    EXPECT_EQ(std::string::npos, ReadWholeFile("f.cli").find("CALLER_FILTER"));
}

TEST_F(BatchRun, BinaryAndXmlProfilesGiveTheSameCliText)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\nNET WAN PPPOE PPPOE_ACCOUNT someone\n", "p.profile"));
    std::string xml = "<?xml version=\"1.0\"?><EncryptedData><CipherData><CipherValue>" +
                      Base64(ReadWholeFile("p.profile")) +
                      "</CipherValue></CipherData></EncryptedData>";
    ASSERT_TRUE(WriteWholeFile("p.xml", xml));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.profile", "-out", "bin.cli" }));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.xml", "-out", "xml.cli" }));
    std::string bin = WithoutHostLines(ReadWholeFile("bin.cli"));
    EXPECT_NE(std::string::npos, bin.find("SIP OUTBOUND_PROXY PORT  5070\n"));
    EXPECT_EQ(bin, WithoutHostLines(ReadWholeFile("xml.cli")));
}

TEST_F(BatchRun, OutputThatNamesAnInputIsRefused)
{
    ASSERT_TRUE(WriteWholeFile("a.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "a.cli", "-out", "p.profile" }));
    std::string tpl = ReadWholeFile("t.template");
    std::string cli = ReadWholeFile("a.cli");
    std::string profile = ReadWholeFile("p.profile");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output; // the name as given
    } cases[] = {
        { { "-export", "t.template", "-out", "t.template", "-log", "r.log" }, 251, "t.template" },
        { { "-cli2profile", "t.template", "a.cli", "-out", "a.cli", "-log", "r.log" }, 253, "a.cli" },
        { { "-cli2profile", "t.template", "a.cli", "-out", "./t.template", "-log", "r.log" }, 253, "./t.template" },
        { { "-profile2cli", "t.template", "p.profile", "-out", "p.profile", "-log", "r.log" }, 252, "p.profile" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, Quillmere(c.args)) << c.args[0];
        EXPECT_EQ(std::string(c.output) + ": the output would overwrite an input\nProcess completely - Failed\n",
                  ReadWholeFile("r.log"));
    }
    EXPECT_EQ(tpl, ReadWholeFile("t.template"));
    EXPECT_EQ(cli, ReadWholeFile("a.cli"));
    EXPECT_EQ(profile, ReadWholeFile("p.profile"));
}

// The log is an output like the others: one that would overwrite an input or the output, or cannot be
// made, is refused before anything is written, and one that cannot be written fails the run.
TEST_F(BatchRun, LogIsAnOutputLikeTheOthers)
{
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", "in.profile" }));
    ASSERT_TRUE(WriteWholeFile("ro.log", "older log\n"));
    ASSERT_EQ(0, chmod("ro.log", 0444));
    const std::vector<std::string> kExport = { "-export", "t.template" };
    const std::vector<std::string> kToCli = { "-profile2cli", "t.template", "in.profile" };
    const std::vector<std::string> kToProfile = { "-cli2profile", "t.template", "in.cli" };
    struct Case {
        std::vector<std::string> args; // the output is out.x, which holds an older output
        std::string log;
        int status;
        const char* output; // the output afterwards; null: none
        std::string stderrText;
    } cases[] = {
        // Refused before anything is written: the older output stays.
        { kExport, "/nonexistent/x.log", 251, "older output\n",
          "quillmere: /nonexistent/x.log: cannot write the log: No such file or directory\n" },
        { kToProfile, "in.cli", 253, "older output\n", "quillmere: in.cli: the log would overwrite an input\n" },
        { kToCli, "./in.profile", 252, "older output\n",
          "quillmere: ./in.profile: the log would overwrite an input\n" },
        { kExport, "t.template", 251, "older output\n", "quillmere: t.template: the log would overwrite an input\n" },
        { kExport, "out.x", 251, "older output\n", "quillmere: out.x: the log would overwrite the output\n" },
        { kToProfile, "./out.x", 253, "older output\n", "quillmere: ./out.x: the log would overwrite the output\n" },
        { kToCli, "ro.log", 252, "older output\n", "quillmere: ro.log: cannot write the log: Permission denied\n" },
        { kExport, "adir", 251, "older output\n", "quillmere: adir: cannot write the log: Is a directory\n" },
        // A log whose lines do not reach it fails the run as a failed output does.
        { kExport, "/dev/full", 251, "", "quillmere: /dev/full: cannot write the log: No space left on device\n" },
        { kToCli, "/dev/full", 252, "", "quillmere: /dev/full: cannot write the log: No space left on device\n" },
        { kToProfile, "/dev/full", 253, nullptr,
          "quillmere: /dev/full: cannot write the log: No space left on device\n" },
    };
    ASSERT_EQ(0, mkdir("adir", 0700));
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("out.x", "older output\n"));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), { "-out", "out.x", "-log", c.log });
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(c.status, Quillmere(args, opt)) << Joined(args);
        EXPECT_EQ(c.stderrText, ReadWholeFile("err.txt")) << Joined(args);
        if (c.output == nullptr) {
            EXPECT_FALSE(Exists("out.x")) << Joined(args);
        } else {
            EXPECT_EQ(c.output, ReadWholeFile("out.x")) << Joined(args);
        }
        EXPECT_TRUE(TemporaryFiles().empty()) << Joined(args);
    }
    EXPECT_EQ("SIP OUTBOUND_PROXY PORT 5070\n", ReadWholeFile("in.cli"));
    EXPECT_EQ("older log\n", ReadWholeFile("ro.log"));
    EXPECT_FALSE(Exists("/nonexistent"));

    // A log and an output not made yet, named two ways: nothing is made.
    EXPECT_EQ(251, Quillmere({ "-export", "t.template", "-out", "new.lst", "-log", "./new.lst" }));
    EXPECT_FALSE(Exists("new.lst"));
    // Devices take both: the output and the log of one run may both go to /dev/null.
    EXPECT_EQ(0, Quillmere({ "-export", "t.template", "-out", "/dev/null", "-log", "/dev/null" }));
}

// The CLI file is read line by line through a buffer of fixed size: a read error of any kind, a line
// above 64 KiB or a file that is no regular file fails the run, in little memory whatever the file holds.
TEST_F(BatchRun, CliFileReadErrorsFailTheRun)
{
    const std::string kLine = "SIP OUTBOUND_PROXY PORT 5070\n";
    // One short line and a sparse rest of 3 GB without a line end (it costs no disk).
    ASSERT_TRUE(WriteWholeFile("sparse.cli", kLine));
    ASSERT_EQ(0, truncate("sparse.cli", off_t(3) << 30));
    // The third line one byte over the limit.
    ASSERT_TRUE(WriteWholeFile("long.cli", "# a comment\n" + kLine + std::string(65537, 'x') + "\n" + kLine));
    struct Case {
        std::string cli;
        std::string reason; // why the file cannot be read
        bool firstLineSet;  // the line before the failure is in the log
    } cases[] = {
        { "sparse.cli", "line 2 is longer than 65536 bytes", true },
        { "long.cli", "line 3 is longer than 65536 bytes", true },
        // Never waits on a FIFO's writer nor reads a device without end.
        { "/dev/zero", "not a regular file", false },
        // A regular file whose read fails: never taken for the end of the file.
        { "/proc/self/mem", "Input/output error", false },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("out.x", "older output\n"));
        RunOptions opt;
        opt.stderrFile = "err.txt";
        opt.addressLimit = kAddressLimit;
        std::vector<std::string> args = { "-cli2profile", "t.template", c.cli, "-out", "out.x", "-log", "run.log" };
        EXPECT_EQ(253, Quillmere(args, opt)) << c.cli;
        std::string why = c.cli + ": cannot read the CLI file: " + c.reason;
        EXPECT_EQ("quillmere: " + why + "\n", ReadWholeFile("err.txt")) << c.cli;
        std::string set = c.firstLineSet ? "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\n" : "";
        EXPECT_EQ(set + why + "\nProcess completely - Failed\n", ReadWholeFile("run.log")) << c.cli;
        EXPECT_FALSE(Exists("out.x")) << c.cli;
    }
}

// An input that is a directory, or named as one with a trailing "/" ("$DIR/$NAME" with an empty name),
// fails the run before any output or log is touched: no default output is formed inside it, and no
// file it was never given is emptied or removed.
TEST_F(BatchRun, DirectoryInputsAreRefusedBeforeAnythingIsTouched)
{
    ASSERT_EQ(0, mkdir("d", 0700));
    const char* const kept[] = { "d/.profile", "d/.cli", "d/.lst", "d.profile", "d.cli", "d.lst", "run.log" };
    for (const char* name : kept)
        ASSERT_TRUE(WriteWholeFile(name, "keep\n"));
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    const std::string kCli = "cannot read the CLI file: ", kProfile = "cannot use the profile: ",
                      kTemplate = "cannot load the template: ";
    struct Case {
        std::vector<std::string> args; // run with "-log run.log"
        int status;
        std::string stderrText;
    } cases[] = {
        { { "-cli2profile", "t.template", "d/" }, 253, "d/: " + kCli + "not a regular file" },
        { { "-cli2profile", "t.template", "d" }, 253, "d: " + kCli + "not a regular file" },
        { { "-cli2profile", "t.template", "nothere/" }, 253, "nothere/: " + kCli + "not found" },
        { { "-profile2cli", "t.template", "d/" }, 252, "d/: " + kProfile + "not a regular file" },
        { { "-profile2cli", "t.template", "d" }, 252, "d: " + kProfile + "not a regular file" },
        { { "-export", "d/" }, 254, "d/: " + kTemplate + "not a regular file" },
        { { "-export", "d" }, 254, "d: " + kTemplate + "not a regular file" },
        { { "-export", "t.template/" }, 254, "t.template/: " + kTemplate + "not found" },
        { { "-cli2profile", "d/", "in.cli", "-out", "d.profile" }, 254, "d/: " + kTemplate + "not a regular file" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), { "-log", "run.log" });
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(c.status, Quillmere(args, opt)) << Joined(args);
        EXPECT_EQ("quillmere: " + c.stderrText + "\n", ReadWholeFile("err.txt")) << Joined(args);
        for (const char* name : kept)
            EXPECT_EQ("keep\n", ReadWholeFile(name)) << Joined(args) << ": " << name;
        EXPECT_FALSE(Exists("in.cli.profile"));
        EXPECT_TRUE(TemporaryFiles().empty()) << Joined(args);
    }
}

// "-out" and "-log" take the next argument as the name, whatever it begins with; one that ends the
// command line refuses it with the usage line.
TEST_F(BatchRun, OutAndLogNamesMayBeginWithADash)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "p.profile"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.profile", "-out", "-x.cli", "-log", "-x.log" }));
    EXPECT_TRUE(Contains(Lines(ReadWholeFile("-x.cli")), "SIP OUTBOUND_PROXY PORT  5070"));
    EXPECT_EQ("Process completely - Ok\n", ReadWholeFile("-x.log"));
    EXPECT_FALSE(Exists("p.profile.cli"));
    for (const char* option : { "-out", "-log" }) {
        RunOptions opt;
        opt.stderrFile = "err.txt";
        EXPECT_EQ(255, Quillmere({ "-export", "t.template", option }, opt)) << option;
        EXPECT_EQ(USAGE, ReadWholeFile("err.txt")) << option;
        EXPECT_FALSE(Exists("t.template.lst")) << option;
    }
}

// An output or log that is no regular file, /dev/stdout in a pipeline among them, is written straight
// through; the output and the log may share it.
TEST_F(BatchRun, OutputsAndLogsGoThroughAPipe)
{
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    const std::string keys = ReadWholeFile("keys.lst");
    ASSERT_FALSE(keys.empty());
    struct Case {
        std::vector<std::string> args;
        std::string piped; // what reaches the pipe that is stdout
    } cases[] = {
        { { "-out", "/dev/stdout" }, keys },
        { { "-out", "/dev/fd/1" }, keys },
        { { "-out", "/dev/stdout", "-log", "/dev/stdout" }, keys + "Process completely - Ok\n" },
        { { "-out", "/dev/null", "-log", "/dev/stdout" }, "Process completely - Ok\n" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = { "-export", "t.template" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string piped;
        RunOptions opt;
        opt.stderrFile = "err.txt";
        opt.stdoutText = &piped;
        EXPECT_EQ(0, Quillmere(args, opt)) << Joined(args);
        EXPECT_EQ("", ReadWholeFile("err.txt")) << Joined(args);
        EXPECT_EQ(c.piped, piped) << Joined(args);
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

// A name of one of the program's own descriptors is written through that descriptor where it points,
// as cat writes: stdout opened by the shell with ">>" gets the output at the file's end, and one a
// subshell shares ("( echo header; quillmere ...; echo footer ) > file") gets it between the lines of
// the commands before and after. The file is never replaced, on success or failure.
TEST_F(BatchRun, DescriptorNamesWriteWhereTheShellPointsThem)
{
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    const std::string keys = ReadWholeFile("keys.lst");
    ASSERT_FALSE(keys.empty());
    const std::string kOk = "Process completely - Ok\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string written; // what the run adds to stdout's file
    } cases[] = {
        { { "-export", "t.template", "-out", "/dev/stdout" }, 0, keys },
        { { "-export", "t.template", "-out", "/dev/fd/1" }, 0, keys },
        { { "-export", "t.template", "-out", "/proc/self/fd/1" }, 0, keys },
        { { "-export", "t.template", "-out", "/dev/stdout", "-log", "/dev/stdout" }, 0, keys + kOk },
        { { "-export", "t.template", "-out", "k.lst", "-log", "/dev/stdout" }, 0, kOk },
        // Failed runs leave stdout's file as it was, but for what they log there.
        { { "-export", "missing.template", "-out", "/dev/stdout" }, 254, "" },
        { { "-profile2cli", "t.template", "missing.profile", "-out", "/dev/stdout" }, 252, "" },
        { { "-cli2profile", "t.template", "missing.cli", "-out", "/dev/stdout" }, 253, "" },
        { { "-export", "missing.template", "-out", "k.lst", "-log", "/dev/stdout" }, 254,
          "missing.template: cannot load the template: not found\nProcess completely - Failed\n" },
    };
    for (const Case& c : cases) {
        for (bool append : { true, false }) {
            std::string what = Joined(c.args) + (append ? ">> cap.txt" : "in ( ... ) > cap.txt");
            ASSERT_TRUE(WriteWholeFile("cap.txt", "before\n"));
            int fd = open("cap.txt", O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC));
            ASSERT_GE(fd, 0);
            struct stat before;
            ASSERT_EQ(0, fstat(fd, &before));
            std::string expected = append ? "before\n" : "header\n";
            if (!append) {
                ASSERT_EQ(7, write(fd, "header\n", 7));
            }
            RunOptions opt;
            opt.stderrFile = "err.txt";
            opt.stdoutFd = fd;
            EXPECT_EQ(c.status, Quillmere(c.args, opt)) << what << ": " << ReadWholeFile("err.txt");
            expected += c.written;
            if (!append) {
                ASSERT_EQ(7, write(fd, "footer\n", 7));
                expected += "footer\n";
            }
            close(fd);
            EXPECT_EQ(expected, ReadWholeFile("cap.txt")) << what;
            struct stat after;
            ASSERT_EQ(0, stat("cap.txt", &after));
            EXPECT_EQ(before.st_ino, after.st_ino) << what << ": replaced";
            EXPECT_TRUE(TemporaryFiles().empty()) << what;
        }
    }
}

// Names reach stderr and the log with their control characters and their bytes that are not UTF-8
// escaped ("\n", "\t", "\r", "\xNN"), so that no name splits the one line or passes for other text;
// a name that is not UTF-8 is converted like any other, without a word from the toolkit.
TEST_F(BatchRun, NamesInMessagesAreShownEscaped)
{
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    const std::string latin1 = "caf\xe9";
    ASSERT_TRUE(WriteWholeFile(latin1 + ".template", ReadWholeFile("t.template")));
    ASSERT_TRUE(WriteWholeFile(latin1 + ".cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    RunOptions opt;
    opt.stderrFile = "err.txt";
    EXPECT_EQ(0, Quillmere({ "-export", latin1 + ".template", "-out", latin1 + ".lst", "-log", latin1 + ".log" }, opt));
    EXPECT_EQ("", ReadWholeFile("err.txt"));
    EXPECT_EQ(ReadWholeFile("keys.lst"), ReadWholeFile(latin1 + ".lst"));
    EXPECT_EQ("Process completely - Ok\n", ReadWholeFile(latin1 + ".log"));
    EXPECT_EQ(0, Quillmere({ "-cli2profile", latin1 + ".template", latin1 + ".cli" }, opt));
    EXPECT_EQ("", ReadWholeFile("err.txt"));
    EXPECT_TRUE(Exists(latin1 + ".cli.profile"));

    struct Case {
        std::vector<std::string> args; // run with "-log run.log" unless the log is named
        int status;
        std::string line; // on stderr after "quillmere: ", and in the log
        bool logged;
    } cases[] = {
        { { "-export", "no\nsuch.template" }, 254, "no\\nsuch.template: cannot load the template: not found", true },
        { { "-export", "bad\xff\t\x1b[2J.template" }, 254,
          "bad\\xFF\\t\\x1B[2J.template: cannot load the template: not found", true },
        { { "-cli2profile", "t.template", "in\r.cli" }, 253, "in\\r.cli: cannot read the CLI file: not found", true },
        { { "-export", "t.template", "-out", "no/dir\n/k.lst" }, 251,
          "no/dir\\n/k.lst: cannot write the output: No such file or directory", true },
        { { "-profile2cli", "t.template", "d\n/" }, 252, "d\\n/: cannot use the profile: not found", false },
        { { "-export", "t.template", "-log", "no/dir\n/x.log" }, 251,
          "no/dir\\n/x.log: cannot write the log: No such file or directory", false },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("run.log", ""));
        std::vector<std::string> args = c.args;
        if (args[args.size() - 2] != "-log")
            args.insert(args.end(), { "-log", "run.log" });
        EXPECT_EQ(c.status, Quillmere(args, opt)) << c.line;
        EXPECT_EQ("quillmere: " + c.line + "\n", ReadWholeFile("err.txt"));
        EXPECT_EQ(c.logged ? c.line + "\nProcess completely - Failed\n" : "", ReadWholeFile("run.log"));
    }
}

// How long a run may take before the tests call it hung: far above what any run here costs, also on
// a busy machine with the sanitizer build.
const int kHangSeconds = 30;

// Waits up to kHangSeconds for a started program to end; answers whether it did, with its wait status.
// One that did not is killed, so that no test leaves it behind.
bool EndsInTime(pid_t pid, int* status)
{
    for (int i = 0; i < kHangSeconds * 100; i++) {
        if (waitpid(pid, status, WNOHANG) == pid)
            return true;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return false;
}

// Waits up to kHangSeconds until a temporary file shows in the working directory (a run makes its
// log's first, beside it); answers how many there are then.
size_t WaitForTemporaryFile()
{
    for (int i = 0; i < kHangSeconds * 200 && TemporaryFiles().empty(); i++)
        usleep(5000);
    return TemporaryFiles().size();
}

// The first child of a process, or -1, found through every process's status line.
pid_t ChildOf(pid_t parent)
{
    DIR* d = opendir("/proc");
    pid_t child = -1;
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        std::string stat = ReadWholeFile(std::string("/proc/") + e->d_name + "/stat");
        size_t close = stat.rfind(')'); // after the command's name, which may hold anything
        int ppid = 0;
        if (close != std::string::npos && sscanf(stat.c_str() + close + 1, " %*c %d", &ppid) == 1 && ppid == parent) {
            child = atoi(e->d_name);
            break;
        }
    }
    closedir(d);
    return child;
}

// An interrupted run takes its temporary files with it and ends as the signal says; a file-size limit
// is a failed write, with the mode's code, as a full disk is.
TEST_F(BatchRun, InterruptedRunsLeaveNoTemporaryFiles)
{
    ASSERT_EQ(0, mkfifo("reader.fifo", 0600));
    for (int sig : { SIGINT, SIGTERM, SIGHUP }) {
        ASSERT_TRUE(WriteWholeFile("run.log", "older log\n"));
        // The log is made first, beside its file; the output, a FIFO without a reader, holds the run.
        RunOptions opt;
        pid_t pid = StartProgram(QUILLMERE_EXE, { "-export", "t.template", "-out", "reader.fifo", "-log", "run.log" },
                                 opt);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(1u, WaitForTemporaryFile()) << sig;
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " status " << status;
        EXPECT_TRUE(TemporaryFiles().empty()) << sig;
        EXPECT_EQ("older log\n", ReadWholeFile("run.log")) << sig;
    }
}

// The first process of a PID namespace (a container's entrypoint, stopped by "docker stop") is spared
// a signal's default action by the kernel: interrupted, the run still takes its temporary files with
// it, keeps the older log and output, and ends at once, with 128 and the signal's number.
TEST_F(BatchRun, InterruptedRunsEndAsTheFirstProcessOfAPidNamespace)
{
    if (RunProgram("unshare", { "-pf", "--mount-proc", "true" }) != 0)
        GTEST_SKIP() << "unshare -pf --mount-proc is refused here";
    ASSERT_EQ(0, mkfifo("reader.fifo", 0600));
    for (int sig : { SIGINT, SIGTERM, SIGHUP }) {
        ASSERT_TRUE(WriteWholeFile("run.log", "older log\n"));
        RunOptions opt;
        opt.stderrFile = "err.txt";
        pid_t pid = StartProgram("unshare", { "-pf", "--mount-proc", QUILLMERE_EXE, "-export", "t.template", "-out",
                                              "reader.fifo", "-log", "run.log" },
                                 opt);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(1u, WaitForTemporaryFile()) << sig;
        pid_t first = ChildOf(pid); // the program, process 1 of its namespace
        ASSERT_GT(first, 0) << sig;
        kill(first, sig);
        int status = 0;
        ASSERT_TRUE(EndsInTime(pid, &status)) << sig;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << sig << " status " << status;
        EXPECT_EQ("", ReadWholeFile("err.txt")) << sig;
        EXPECT_TRUE(TemporaryFiles().empty()) << sig;
        EXPECT_EQ("older log\n", ReadWholeFile("run.log")) << sig;
        struct stat st;
        ASSERT_EQ(0, lstat("reader.fifo", &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << sig;
    }
}

// Whether the process sleeps in the open of a FIFO, waiting for a process at its other end.
bool WaitsForFifoPartner(pid_t pid)
{
    std::string wchan = ReadWholeFile("/proc/" + std::to_string(pid) + "/wchan");
    return wchan == "wait_for_partner" || wchan == "fifo_open";
}

// Waits until the process sleeps in the open of a FIFO; false when it has not within kHangSeconds.
bool WaitUntilItWaitsForFifoPartner(pid_t pid)
{
    for (int i = 0; i < kHangSeconds * 200; i++) {
        if (WaitsForFifoPartner(pid))
            return true;
        usleep(5000);
    }
    return false;
}

// A FIFO whose reader goes away before anything is written fails the run at once, with the mode's
// code and the reason on stderr and in the log, and is never opened again (where it would wait for a
// reader for ever); a log FIFO the same. Nothing is left behind.
TEST_F(BatchRun, AFifoWhoseReaderGoesAwayFailsTheRun)
{
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", "in.profile" }));
    ASSERT_TRUE(WriteWholeFile("note.cli", "# sets nothing, so that the log holds only the failure\n"));
    ASSERT_EQ(0, mkfifo("gone.fifo", 0600));
    const std::string kOutputGone = "gone.fifo: cannot write the output: Broken pipe";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string reason;  // on stderr and in the log
        const char* output;  // the regular output afterwards (out.x); null: none given
    } cases[] = {
        { { "-export", "t.template", "-out", "gone.fifo", "-log", "run.log" }, 251, kOutputGone, nullptr },
        { { "-profile2cli", "t.template", "in.profile", "-out", "gone.fifo", "-log", "run.log" }, 252, kOutputGone,
          nullptr },
        { { "-cli2profile", "t.template", "note.cli", "-out", "gone.fifo", "-log", "run.log" }, 253,
          "gone.fifo: cannot write the profile: Broken pipe", nullptr },
        { { "-export", "t.template", "-out", "out.x", "-log", "gone.fifo" }, 251,
          "gone.fifo: cannot write the log: Broken pipe", "" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("out.x", "older output\n"));
        RunOptions opt;
        opt.stderrFile = "err.txt";
        pid_t pid = StartProgram(QUILLMERE_EXE, c.args, opt);
        ASSERT_GT(pid, 0);
        // The reader comes while the run waits for it in the open, and is gone before anything is written.
        EXPECT_TRUE(WaitUntilItWaitsForFifoPartner(pid)) << Joined(c.args);
        int reader = open("gone.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        close(reader);
        int status = 0;
        ASSERT_TRUE(EndsInTime(pid, &status)) << Joined(c.args) << ": hangs";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << Joined(c.args) << " status " << status;
        EXPECT_EQ("quillmere: " + c.reason + "\n", ReadWholeFile("err.txt")) << Joined(c.args);
        if (c.output == nullptr) {
            EXPECT_EQ(c.reason + "\nProcess completely - Failed\n", ReadWholeFile("run.log")) << Joined(c.args);
        } else {
            EXPECT_EQ(c.output, ReadWholeFile("out.x")) << Joined(c.args);
        }
        EXPECT_TRUE(TemporaryFiles().empty()) << Joined(c.args);
        struct stat st;
        ASSERT_EQ(0, lstat("gone.fifo", &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << Joined(c.args);
    }
}

// A template whose tree declares more than its body can describe (a line per instance, each with its
// option path), or whose node names would split a CLI line or a word, is damaged: each conversion
// refuses it with 254 before anything is written, so that a few kilobytes never make megabytes of
// output nor a line that was not in the template.
TEST_F(BatchRun, HostileTemplatesAreRefusedBeforeAnythingIsWritten)
{
    using namespace craft;
    // A sound template with the one key, "K", and its profile with a value for it.
    ASSERT_TRUE(WriteWholeFile("sound.template", Sealed(Body(Le().raw(Dir("/", 1)).raw(Leaf("K")).b))));
    ASSERT_TRUE(WriteWholeFile("k.cli", "K 5\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "sound.template", "k.cli", "-out", "k.profile" }));
    const std::string forged = "PORT\nNET WAN PPPOE PPPOE_PASSWORD forged";
    Le deep; // 60 levels of 250-byte names, 1,000 key leaves below: a path of 15 KB on each line
    for (int i = 0; i < 60; i++)
        deep.raw(Dir(std::string(250, 'D'), i < 59 ? 1 : 1000));
    for (int i = 0; i < 1000; i++)
        deep.raw(Leaf("K"));
    Le wide; // a directory name of 1 MiB over ten leaves
    wide.raw(Dir(std::string(1 << 20, 'W'), 10));
    for (int i = 0; i < 10; i++)
        wide.raw(Leaf("K"));
    struct Case {
        const char* quirk;
        Bytes records; // below a root of one child
        std::vector<std::string> args;
    } cases[] = {
        { "the one key's leaf declaring 1,000,000 instances", Leaf("K", 1000000),
          { "-profile2cli", "h.template", "k.profile", "-out", "o.cli" } },
        { "1,000 lines of a 15 KB path", deep.b, { "-export", "h.template", "-out", "o.lst" } },
        { "a name of 1 MiB on ten lines", wide.b, { "-export", "h.template", "-out", "o.lst" } },
        { "a name that forges a password line", Le().raw(Dir(forged, 1)).raw(Leaf("X")).b,
          { "-profile2cli", "h.template", "k.profile", "-out", "o.cli" } },
        { "the same name in the key list", Le().raw(Dir(forged, 1)).raw(Leaf("X")).b,
          { "-export", "h.template", "-out", "o.lst" } },
        { "the same name read with CLI text", Le().raw(Dir(forged, 1)).raw(Leaf("X")).b,
          { "-cli2profile", "h.template", "k.cli", "-out", "o.profile" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        ASSERT_TRUE(WriteWholeFile("h.template", Sealed(Body(Le().raw(Dir("/", 1)).raw(c.records).b))));
        RunOptions opt;
        opt.stderrFile = "err.txt";
        opt.fileSizeLimit = 64 << 20; // what an unbounded run would write stops here
        EXPECT_EQ(254, Quillmere(c.args, opt));
        EXPECT_EQ("quillmere: h.template: cannot load the template: not a sound template\n", ReadWholeFile("err.txt"));
        // A failed -profile2cli or -export leaves an empty output, a failed -cli2profile none.
        const std::string& out = c.args.back();
        struct stat st;
        bool exists = stat(out.c_str(), &st) == 0;
        EXPECT_EQ(c.args[0] != "-cli2profile", exists);
        EXPECT_EQ(0, exists ? st.st_size : 0) << "bytes in " << out;
        remove(out.c_str());
    }
}

// Every entry of a directory with its contents ("<not a regular file>" for anything else).
std::map<std::string, std::string> FilesIn(const std::string& dir)
{
    std::map<std::string, std::string> files;
    DIR* d = opendir(dir.c_str());
    while (struct dirent* e = d != nullptr ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        bool regular = lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        files[name] = regular ? ReadWholeFile(dir + "/" + name) : "<not a regular file>";
    }
    if (d != nullptr)
        closedir(d);
    return files;
}

// Runs a shell script with the program as "$Q", under a file-size limit that keeps a run which
// would grow a file without end from filling the disk; answers the 8-bit status, -1 for a hang.
int RunScript(const std::string& script, const std::string& stderrFile)
{
    RunOptions opt;
    opt.stderrFile = stderrFile;
    opt.fileSizeLimit = 4 << 20;
    opt.env = { { "Q", QUILLMERE_EXE } };
    pid_t pid = StartProgram("sh", { "-c", script }, opt);
    if (pid < 0)
        return -1;
    int status = 0;
    for (int i = 0; i < kHangSeconds * 100; i++) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    // Hung: the program first, then its shell, so that neither is left behind.
    pid_t program = ChildOf(pid);
    if (program > 0)
        kill(program, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Runs one row of a table of scripts in a folder of its own (row<n>) that holds the fixtures: checks the
// exit status, the whole of stderr, and every file of the folder afterwards (no other may appear).
void ExpectScriptRow(int row, const std::map<std::string, std::string>& fixtures, const std::string& script,
                     int status, const std::string& stderrText, const std::map<std::string, std::string>& after)
{
    std::string dir = "row" + std::to_string(row);
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    for (const auto& f : fixtures)
        ASSERT_TRUE(WriteWholeFile(dir + "/" + f.first, f.second));
    EXPECT_EQ(status, RunScript("cd " + dir + " && " + script, "err.txt")) << script;
    EXPECT_EQ(stderrText, ReadWholeFile("err.txt")) << script;
    EXPECT_TRUE(after == FilesIn(dir)) << script;
}

// A name of one of the program's own descriptors is checked by the file the shell opened on it: one
// onto an input, or onto the file that a named output or log of the run is, is refused before anything
// is written, with the line and code that the file's own name gets there, and every file stays as it
// was. Two descriptor names onto one open file stay allowed.
TEST_F(BatchRun, DescriptorsOntoTheRunsOwnFilesAreRefused)
{
    std::string cli, log;
    for (int port = 5000; port < 5200; port++) {
        cli += "SIP OUTBOUND_PROXY PORT " + std::to_string(port) + "\n";
        log += "Set 'SIP OUTBOUND_PROXY PORT " + std::to_string(port) + "' Ok\n";
    }
    log += "Process completely - Ok\n";
    ASSERT_TRUE(WriteWholeFile("in.cli", cli));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", "in.profile" }));
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    const std::string profile = ReadWholeFile("in.profile");
    const std::string keys = ReadWholeFile("keys.lst");
    const std::string kOk = "Process completely - Ok\n";
    // What every run starts with: the inputs, older default outputs and an older log.
    const std::map<std::string, std::string> kFixtures = {
        { "t.template", ReadWholeFile("t.template") },
        { "in.cli", cli },
        { "in.profile", profile },
        { "in.cli.profile", "older output\n" },
        { "t.template.lst", "older output\n" },
        { "run.log", "older log\n" },
    };
    struct Case {
        const char* script;
        int status;
        std::string stderrText;
        std::map<std::string, std::string> changed; // files that differ from the fixtures afterwards
    } cases[] = {
        // The log appended to the CLI file while it is read, as "-log in.cli" is refused.
        { "\"$Q\" -cli2profile t.template in.cli -log /dev/stdout >> in.cli", 253,
          "quillmere: /dev/stdout: the log would overwrite an input\n", {} },
        // The same through the CLI file read by its descriptor name.
        { "\"$Q\" -cli2profile t.template /dev/stdin -out p.profile -log /dev/stdout < in.cli >> in.cli", 253,
          "quillmere: /dev/stdout: the log would overwrite an input\n", {} },
        // A shell loop whose glob picks up the file the loop writes: that run alone is refused.
        { "for f in *.cli; do \"$Q\" -cli2profile t.template \"$f\" -log /dev/stdout; done > out.cli", 253,
          "quillmere: /dev/stdout: the log would overwrite an input\n",
          { { "in.cli.profile", profile }, { "out.cli", log } } },
        // The output onto the named log, as "-out r.log -log r.log" is refused; the shell made r.log.
        { "\"$Q\" -export t.template -out /dev/stdout -log r.log > r.log", 251,
          "quillmere: r.log: the log would overwrite the output\n", { { "r.log", "" } } },
        { "\"$Q\" -export t.template -out run.log -log /dev/stdout >> run.log", 251,
          "quillmere: /dev/stdout: the log would overwrite the output\n", {} },
        // The output onto the template, as "-out t.template" is refused; the log says so as it does there.
        { "\"$Q\" -export t.template -out /dev/stdout 1<> t.template", 251,
          "quillmere: /dev/stdout: the output would overwrite an input\n", {} },
        { "\"$Q\" -export t.template -out /dev/stdout -log run.log 1<> t.template", 251,
          "quillmere: /dev/stdout: the output would overwrite an input\n",
          { { "run.log", "/dev/stdout: the output would overwrite an input\nProcess completely - Failed\n" } } },
        { "\"$Q\" -profile2cli t.template in.profile -out /dev/fd/3 3>> in.profile", 252,
          "quillmere: /dev/fd/3: the output would overwrite an input\n", {} },
        // Two descriptor names onto one open file: written one after the other.
        { "\"$Q\" -export t.template -out /dev/stdout -log /dev/stdout > k.txt", 0, "",
          { { "k.txt", keys + kOk } } },
        { "\"$Q\" -export t.template -out /dev/stdout -log /dev/stderr > k.txt 2>&1", 0, "",
          { { "k.txt", keys + kOk } } },
    };
    int row = 0;
    for (const Case& c : cases) {
        std::map<std::string, std::string> expected = kFixtures;
        for (const auto& f : c.changed)
            expected[f.first] = f.second;
        ExpectScriptRow(row++, kFixtures, c.script, c.status, c.stderrText, expected);
    }
}

// A descriptor name means the descriptor the program was started with. One that was not open then
// (also stdout closed with ">&-", where /dev/null now holds the number) or that is open only for reading
// fails the run as a redirection of the shell would: the mode's code and one line naming it, before
// anything is written, so that its bytes go to no other file and the older log and outputs stay.
TEST_F(BatchRun, DescriptorsThatWereNotOpenForWritingAreRefused)
{
    ASSERT_TRUE(WriteWholeFile("in.cli", "SIP OUTBOUND_PROXY PORT 5070\n"));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "in.cli", "-out", "in.profile" }));
    const std::map<std::string, std::string> kFixtures = {
        { "t.template", ReadWholeFile("t.template") },
        { "in.cli", "SIP OUTBOUND_PROXY PORT 5070\n" },
        { "in.profile", ReadWholeFile("in.profile") },
        { "in.cli.profile", "older output\n" },
        { "out.x", "older output\n" },
        { "run.log", "older log\n" },
    };
    const std::string kBad = "Bad file descriptor\n";
    struct Case {
        const char* script;
        int status;
        std::string stderrText;
    } cases[] = {
        { "\"$Q\" -export t.template -out /dev/fd/3 -log run.log 3>&-", 251,
          "quillmere: /dev/fd/3: cannot write the output: " + kBad },
        { "\"$Q\" -export t.template -out /dev/stdout -log run.log >&-", 251,
          "quillmere: /dev/stdout: cannot write the output: " + kBad },
        { "\"$Q\" -profile2cli t.template in.profile -out /proc/self/fd/3 -log run.log 3>&-", 252,
          "quillmere: /proc/self/fd/3: cannot write the output: " + kBad },
        { "\"$Q\" -cli2profile t.template in.cli -out /dev/fd/3 -log run.log 3>&-", 253,
          "quillmere: /dev/fd/3: cannot write the profile: " + kBad },
        { "\"$Q\" -export t.template -out out.x -log /dev/stdout >&-", 251,
          "quillmere: /dev/stdout: cannot write the log: " + kBad },
        { "\"$Q\" -cli2profile t.template in.cli -log /dev/stderr 2>&-", 253, "" }, // its line goes nowhere
        { "\"$Q\" -export t.template -out /dev/fd/3 -log run.log 3< in.cli", 251,
          "quillmere: /dev/fd/3: cannot write the output: open only for reading\n" },
    };
    int row = 0;
    for (const Case& c : cases)
        ExpectScriptRow(row++, kFixtures, c.script, c.status, c.stderrText, kFixtures); // all as it was
}

// Standard descriptors closed at the start are held by /dev/null, so that no file of the run takes
// their numbers; the run goes on as with them open.
TEST_F(BatchRun, ClosedStandardDescriptorsAreHeldByDevNull)
{
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "keys.lst" }));
    const std::string keys = ReadWholeFile("keys.lst");
    ASSERT_EQ(0, mkfifo("reader.fifo", 0600));
    RunOptions opt;
    opt.env = { { "Q", QUILLMERE_EXE } };
    // The output, a FIFO without a reader, holds the run while its descriptors are looked at.
    pid_t pid = StartProgram(
        "sh", { "-c", "exec \"$Q\" -export t.template -out reader.fifo -log run.log <&- >&- 2>&-" }, opt);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitUntilItWaitsForFifoPartner(pid));
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
    for (int fd = 0; fd <= 2; fd++) {
        char target[PATH_MAX] = {};
        EXPECT_LT(0, readlink((fds + std::to_string(fd)).c_str(), target, sizeof target - 1)) << fd;
        EXPECT_STREQ("/dev/null", target) << fd;
    }
    std::string received;
    std::thread reader([&] { received = ReadWholeFile("reader.fifo"); });
    int status = 0;
    bool ended = EndsInTime(pid, &status);
    reader.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(keys, received);
    EXPECT_EQ("Process completely - Ok\n", ReadWholeFile("run.log"));
    EXPECT_TRUE(TemporaryFiles().empty());
}

} // namespace
