// End-to-end runs of the real executable, as a shell would start it, on a default template
// written by the tests' tool, in a scratch directory three levels deep, without a display.
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a program with the arguments, DISPLAY unset, standard output discarded and standard error
// discarded or, when errFile is given, written to that file; answers the 8-bit status.
int RunProgram(const std::string& exe, const std::vector<std::string>& args, const char* errFile = nullptr)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (freopen("/dev/null", "w", stdout) == nullptr ||
            freopen(errFile != nullptr ? errFile : "/dev/null", "w", stderr) == nullptr)
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int Quillmere(const std::vector<std::string>& args)
{
    return RunProgram(QUILLMERE_EXE, args);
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

TEST_F(BatchRun, ExitStatusesAsTheShellSeesThem)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "p.profile"));
    ASSERT_TRUE(WriteWholeFile("bad.profile", "QZPR this is not a sealed profile"));
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        { { "x" }, 255 },                                             // no conversion named
        { { "-out", "o.lst" }, 255 },                                 // an option but no conversion
        { { "-cli2profile", "t.template" }, 255 },                    // incomplete
        { { "-export", "missing.template" }, 254 },                   // template not loadable
        { { "-export", "p.profile" }, 254 },                          // a profile is not a template
        { { "-cli2profile", "t.template", "missing.cli" }, 253 },     // CLI file missing
        { { "-profile2cli", "t.template", "bad.profile" }, 252 },     // damaged profile
        { { "-profile2cli", "t.template", "t.template" }, 252 },      // a template is not a profile
        { { "-export", "t.template", "-out", "no/such/dir.lst" }, 251 }, // output not creatable
        { { "-export", "t.template" }, 0 },
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        EXPECT_EQ(c.status, Quillmere(c.args)) << shown;
    }
    // A run with arguments never makes the editor's working directories or its settings file.
    EXPECT_FALSE(Exists("tftp_log"));
    EXPECT_FALSE(Exists("profile"));
    EXPECT_FALSE(Exists("s_app_cfg.ini"));
}

// Without arguments the program is the editor, which needs a display: without one it says so in one
// line, ends with a failure and leaves the working directory as it was.
TEST_F(BatchRun, EditorWithoutDisplaySaysSoAndFails)
{
    EXPECT_EQ(255, RunProgram(QUILLMERE_EXE, {}, "err.txt"));
    std::vector<std::string> err = Lines(ReadWholeFile("err.txt"));
    ASSERT_EQ(1u, err.size());
    EXPECT_NE(std::string::npos, err[0].find("no display")) << err[0];
    EXPECT_FALSE(Exists("tftp_log"));
    EXPECT_FALSE(Exists("profile"));
    EXPECT_FALSE(Exists("s_app_cfg.ini"));
}

TEST_F(BatchRun, DamagedProfileLeavesEmptyOutputAndFailedLog)
{
    ASSERT_TRUE(WriteWholeFile("bad.profile", std::string(40, 'x')));
    ASSERT_EQ(252, Quillmere({ "-profile2cli", "t.template", "bad.profile", "-log", "run.log" }));
    bool ok = false;
    EXPECT_EQ("", ReadWholeFile("bad.profile.cli", &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("Process completely - Failed\n", ReadWholeFile("run.log"));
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
    std::string cli =
        "# a comment\n"
        "   # an indented comment\n"
        "\n"
        "SIP   OUTBOUND_PROXY  PORT   5070  \n"    // runs of blanks and trailing blanks
        "sip outbound_proxy port 5071\r\n"        // names in any case, CRLF
        "SIP\n"                                   // a directory: changes nothing, logged Ok
        "SIP NO_SUCH_NAME 1\n"                    // unknown name
        "SIP OUTBOUND_PROXY PORT abc\n"           // refused value: clears the key's selection
        "SIP OUTBOUND_PROXY PORT 0 5072\n"        // index 0 of a single option
        "SIP OUTBOUND_PROXY PORT 1 5073\n"        // index out of range: changes nothing
        "SIP OUTBOUND_PROXY PORT x 5074\n"        // index that is no number: changes nothing
        "SIP OUTBOUND_PROXY PORT 0 5075 extra";   // too many values, no line feed at the end
    ASSERT_EQ(0, CliToProfile(cli, "p.profile"));
    EXPECT_EQ("Can't find '' Key\n"
              "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\n"
              "Set 'sip outbound_proxy port 5071' Ok\n"
              "Set 'SIP' Ok\n"
              "Can't find 'SIP NO_SUCH_NAME 1' Key\n"
              "Set 'SIP OUTBOUND_PROXY PORT abc' Failed\n"
              "Set 'SIP OUTBOUND_PROXY PORT 0 5072' Ok\n"
              "Set 'SIP OUTBOUND_PROXY PORT 1 5073' Failed\n"
              "Set 'SIP OUTBOUND_PROXY PORT x 5074' Failed\n"
              "Set 'SIP OUTBOUND_PROXY PORT 0 5075 extra' Failed\n"
              "Process completely - Failed\n",
              ReadWholeFile("cli.log"));
    // The malformed lines after it changed nothing: the last good value stands, still selected.
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.profile", "-out", "p.cli" }));
    std::vector<std::string> lines = Lines(ReadWholeFile("p.cli"));
    EXPECT_TRUE(Contains(lines, "SIP OUTBOUND_PROXY PORT  5072"));

    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n", "q.profile"));
    EXPECT_EQ("Set 'SIP OUTBOUND_PROXY PORT 5070' Ok\nProcess completely - Ok\n", ReadWholeFile("cli.log"));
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

TEST_F(BatchRun, PasswordsAreMaskedInTheLogButNotInTheCliText)
{
    ASSERT_EQ(0, CliToProfile("NET WAN PPPOE PPPOE_PASSWORD s3cret\n", "p.profile"));
    std::string log = ReadWholeFile("cli.log");
    EXPECT_EQ(std::string::npos, log.find("s3cret")) << log;
    EXPECT_EQ("Set 'NET WAN PPPOE PPPOE_PASSWORD ********' Ok\nProcess completely - Ok\n", log);
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p.profile", "-out", "p.cli" }));
    EXPECT_TRUE(Contains(Lines(ReadWholeFile("p.cli")), "NET WAN PPPOE PPPOE_PASSWORD  s3cret"));
}

TEST_F(BatchRun, ProfileCliProfileRoundTrip)
{
    ASSERT_EQ(0, CliToProfile("SIP OUTBOUND_PROXY PORT 5070\n"
                              "NET WAN PPPOE PPPOE_ACCOUNT someone\n"
                              "NET WAN PPPOE PPPOE_PASSWORD s3cret\n",
                              "p1.profile"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p1.profile", "-out", "c1.cli" }));
    ASSERT_EQ(0, Quillmere({ "-cli2profile", "t.template", "c1.cli", "-out", "p2.profile", "-log", "2.log" }));
    // Key leaves read back; table rows, whose values hold blanks, are refused and change nothing.
    std::vector<std::string> log = Lines(ReadWholeFile("2.log"));
    EXPECT_TRUE(Contains(log, "Set 'SIP OUTBOUND_PROXY PORT 5070' Ok"));
    EXPECT_TRUE(Contains(log, "Set 'NET WAN PPPOE PPPOE_ACCOUNT someone' Ok"));
    EXPECT_TRUE(Contains(log, "Set 'NET WAN PPPOE PPPOE_PASSWORD ********' Ok"));
    ASSERT_EQ(0, Quillmere({ "-profile2cli", "t.template", "p2.profile", "-out", "c2.cli" }));
    std::string c1 = WithoutHostLines(ReadWholeFile("c1.cli"));
    EXPECT_EQ(c1, WithoutHostLines(ReadWholeFile("c2.cli")));
    EXPECT_EQ(ReadWholeFile("p1.profile"), ReadWholeFile("p2.profile"));
    EXPECT_TRUE(Contains(Lines(c1), "SIP OUTBOUND_PROXY PORT  5070"));
    EXPECT_TRUE(Contains(Lines(c1), "NET WAN PPPOE PPPOE_ACCOUNT  someone"));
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
    } cases[] = {
        { { "-export", "t.template", "-out", "t.template", "-log", "r.log" }, 251 },
        { { "-cli2profile", "t.template", "a.cli", "-out", "a.cli", "-log", "r.log" }, 253 },
        { { "-cli2profile", "t.template", "a.cli", "-out", "./t.template", "-log", "r.log" }, 253 },
        { { "-profile2cli", "t.template", "p.profile", "-out", "p.profile", "-log", "r.log" }, 252 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, Quillmere(c.args)) << c.args[0];
        EXPECT_EQ("Process completely - Failed\n", ReadWholeFile("r.log"));
    }
    EXPECT_EQ(tpl, ReadWholeFile("t.template"));
    EXPECT_EQ(cli, ReadWholeFile("a.cli"));
    EXPECT_EQ(profile, ReadWholeFile("p.profile"));
    // A log that names an input is not made: the input survives and the run goes on.
    ASSERT_EQ(0, Quillmere({ "-export", "t.template", "-out", "k.lst", "-log", "t.template" }));
    EXPECT_EQ(tpl, ReadWholeFile("t.template"));
    EXPECT_TRUE(Exists("k.lst"));
}

} // namespace
