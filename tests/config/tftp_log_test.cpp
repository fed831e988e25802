#include "config/tftp_log.h"

#include "core/file_io.h"
#include "core/wx_text.h"
#include "platform/pf_time.h"
#include "support/child_deadline.h"
#include "support/fixed_zone.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const k_day = "260305";

// A WARN line longer than the daemon's usual lines, whose end looks like a line of its own.
std::string LongWarnLine()
{
    std::string head = "08:00:16 1200 WARN ";
    std::string line = head + std::string(98 - head.size() - 1, 'w') + " tail 9 x\n";
    return line;
}

// One day with every kind of line.
std::string FixtureDay()
{
    return "# the daemon's own comment\n"                                 // skipped
           "08:00:01 100 READ 10.0.0.5 a.profile 1024\n"
           "08:00:02 200 WRITE 10.0.0.6 up.bin 77\n"
           "08:00:03 100 OK done\n"                                       // result of PID 100's READ
           "08:00:04 300 READ 10.0.0.7 x.bin -1 file not found\n"         // reason behind "-1"
           "08:00:05 300 FAIL\n"                                          // keeps the reason
           "08:00:06 400 WARN disk  almost\tfull\n"
           "08:00:07 500 HELLO there\n"                                   // unknown keyword
           " # 600 READ 10.0.0.8 b.template 5\n"                          // "#" after a blank is a time
           "08:00:09 600 OK\r\n"                                          // CR LF; no message token
           "08:00:10 700 read 10.0.0.9 c.template.old 9\n"
           "08:00:11 700 ok\n"                                            // lower-case result
           "08:00:12 800 ERROR timeout waiting\n"                         // no entry of PID 800 yet
           "08:00:13 900 READ 10.0.0.10 a.profile.bak 3\n"
           "08:00:14 900 OK\n"
           "\n"
           "  \t \n"                                                      // no token: skipped
           "lonely\n"                                                     // one token
           "08:00:15 1000 READ 10.0.0.11 r1.bin 1\n"
           "08:00:15 1000 READ 10.0.0.11 \xC3\xA9t\xC3\xA9.bin 2\n"        // UTF-8 name
           "08:00:15 1000 OK\n"                                           // goes to the newest of 1000
           "08:00:15 1100 READ 10.0.0.12 \xE9t\xE9.bin 0\n"                // Latin-1 name
           + LongWarnLine() +
           "08:00:20 1300 WRITE 10.0.0.13 last.cfg 12";                   // no line end at the end
}

struct EntryRow {
    const char* pid;
    const char* event;
    const char* time;
    const char* ip;
    const char* fileName;
    const char* size;
    const char* result;
    const char* message;
};

class TftpLogTest : public ScratchDirTest {
protected:
    void WriteDay(const std::string& dir, const char* day, const std::string& text)
    {
        mkdir(dir.c_str(), 0700);
        ASSERT_TRUE(WriteWholeFile(dir + "/tftpd-" + day + ".log", text));
    }

    static std::vector<int32_t> Counters(const C_TftpLogData& data)
    {
        const TftpLogCounters& c = data.counters;
        return { c.profileReads, c.profileReadsOk, c.templateReads, c.templateReadsOk, c.otherReads, c.otherReadsOk };
    }
};

TEST_F(TftpLogTest, FixtureDayGivesEntriesAndCounters)
{
    WriteDay("logs", k_day, FixtureDay());
    C_TftpLogData data("logs");
    data.day = k_day;
    ASSERT_TRUE(data.Load());
    EXPECT_FALSE(data.missing);

    std::string longMessage = std::string(98 - 19 - 1, 'w') + " tail 9 x ";
    const EntryRow rows[] = {
        // PID, Event, Time, IP, FileName, Size, Result, Message
        { "100", "READ", "08:00:03", "10.0.0.5", "a.profile", "1024", "OK", "done" },
        { "200", "WRITE", "08:00:02", "10.0.0.6", "up.bin", "77", "", "" },
        { "300", "READ", "08:00:05", "10.0.0.7", "x.bin", "-1", "FAIL", "file not found " },
        { "400", "WARN", "08:00:06", "", "", "", "", "disk almost full " }, // runs of blanks are one
        { "500", "", "08:00:07", "", "", "", "", "unknow event" },
        { "600", "READ", "08:00:09", "10.0.0.8", "b.template", "5", "OK", "" }, // OK clears the message
        { "700", "read", "08:00:11", "10.0.0.9", "c.template.old", "9", "ok", "" },
        { "800", "", "08:00:12", "", "", "", "ERROR", "timeout waiting " },
        { "900", "READ", "08:00:14", "10.0.0.10", "a.profile.bak", "3", "OK", "" },
        { "", "", "lonely", "", "", "", "", "unknow event" }, // one token: no keyword
        { "1000", "READ", "08:00:15", "10.0.0.11", "r1.bin", "1", "", "" }, // the older READ of 1000
        { "1000", "READ", "08:00:15", "10.0.0.11", "\xC3\xA9t\xC3\xA9.bin", "2", "OK", "" },
        { "1100", "READ", "08:00:15", "10.0.0.12", "\xE9t\xE9.bin", "0", "", "" }, // Latin-1, as written
        { "1200", "WARN", "08:00:16", "", "", "", "", longMessage.c_str() }, // the whole line
        { "1300", "WRITE", "08:00:20", "10.0.0.13", "last.cfg", "12", "", "" },
    };
    const int n = sizeof rows / sizeof rows[0];
    ASSERT_EQ(n, data.entries.Count());
    for (int i = 0; i < n; i++) {
        const C_TftpLogEntry* e = data.entries.GetEntry(i);
        const EntryRow& r = rows[i];
        EXPECT_EQ(r.pid, e->PID) << i;
        EXPECT_EQ(r.event, e->Event) << i;
        EXPECT_EQ(k_day, e->Date) << i;
        EXPECT_EQ(r.time, e->Time) << i;
        EXPECT_EQ(r.ip, e->IP) << i;
        EXPECT_EQ(r.fileName, e->FileName) << i;
        EXPECT_EQ(r.size, e->Size) << i;
        EXPECT_EQ(r.result, e->Result) << i;
        EXPECT_EQ(r.message, e->Message) << i;
    }
    // The UTF-8 name and the Latin-1 one show as the same text in the grid.
    EXPECT_EQ(wxString::FromUTF8("\xC3\xA9t\xC3\xA9.bin"), Text_ToWx(data.entries.GetEntry(11)->FileName));
    EXPECT_EQ(wxString::FromUTF8("\xC3\xA9t\xC3\xA9.bin"), Text_ToWx(data.entries.GetEntry(12)->FileName));
    // Profiles: a.profile (OK), a.profile.bak (OK). Templates: b.template (OK), c.template.old (a
    // lower-case "ok" is no success). Others: x.bin (FAIL), r1.bin, the UTF-8 name (OK), the Latin-1 one.
    // WRITE, WARN, ERROR-only and unknown entries are not counted.
    EXPECT_EQ((std::vector<int32_t>{ 2, 2, 2, 1, 4, 1 }), Counters(data));
}

// Each entry in short: "PID/Event/FileName/Size/Result/Message".
std::vector<std::string> Short(const C_TftpLogData& data)
{
    std::vector<std::string> out;
    for (int i = 0; i < data.entries.Count(); i++) {
        const C_TftpLogEntry* e = data.entries.GetEntry(i);
        out.push_back(e->PID + "/" + e->Event + "/" + e->FileName + "/" + e->Size + "/" + e->Result + "/" + e->Message);
    }
    return out;
}

TEST_F(TftpLogTest, LinesEndAtCrLfOrCrLfAndAreReadWholeUpToTheirLimit)
{
    const std::string head = "1 6 WARN ";
    const std::string longRest(70000, 'w');
    const size_t keep = TFTPLOG_LINE_MAX - head.size(); // the characters of the long line's message kept
    const std::string fits(TFTPLOG_LINE_MAX - head.size() - 2, 'w');
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        { "LF", "1 4 READ ip a.bin 1\n2 4 OK done\n", { "4/READ/a.bin/1/OK/done" } },
        { "CR only: no line is lost", "1 4 READ ip a.bin 1\r2 4 OK done\r3 5 WRITE ip b.cfg 2\r",
          { "4/READ/a.bin/1/OK/done", "5/WRITE/b.cfg/2//" } },
        { "CR LF", "1 4 READ ip a.bin 1\r\n2 4 OK done\r\n", { "4/READ/a.bin/1/OK/done" } },
        { "mixed ends and empty lines", "\r\n1 4 READ ip a.bin 1\r\r\n\n\r2 4 FAIL no  such\r\n#\r",
          { "4/READ/a.bin/1/FAIL/no such " } },
        { "no line end at the end", "1 4 READ ip a.bin 1\n2 4 OK", { "4/READ/a.bin/1/OK/" } },
        { "a line above the limit is cut, and its rest is never a line",
          head + longRest + " 9 4 OK forged\n1 4 READ ip a.bin 1\n",
          { "6/WARN////" + std::string(keep, 'w') + " ", "4/READ/a.bin/1//" } },
        { "a line of exactly the limit is read whole", head + fits + " z\n1 4 READ ip a.bin 1\n",
          { "6/WARN////" + fits + " z ", "4/READ/a.bin/1//" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteDay("logs", k_day, c.text);
        C_TftpLogData data("logs");
        data.day = k_day;
        ASSERT_TRUE(data.Load());
        EXPECT_EQ(c.entries, Short(data));
    }
}

// A client that asks for a file whose name holds blanks and looks like a log line must not be able to
// write a line of its own: here it would turn PID 4's failure into a success.
TEST_F(TftpLogTest, AClientChosenFileNameCannotForgeALine)
{
    const char* dir = getenv("QUILLMERE_TEST_DATA");
    std::string fixture = ReadWholeFile(std::string(dir != nullptr ? dir : "tests/data") + "/tftpd-forged.log");
    ASSERT_FALSE(fixture.empty());
    WriteDay("logs", k_day, fixture);
    C_TftpLogData data("logs");
    data.day = k_day;
    ASSERT_TRUE(data.Load());
    EXPECT_EQ((std::vector<std::string>{ "4/READ/a.profile/512/FAIL/timeout ",
                                         "5/READ/" + std::string(73, 'x') + "/10:00:01//" }),
              Short(data));
    EXPECT_EQ((std::vector<int32_t>{ 1, 0, 0, 0, 1, 0 }), Counters(data));
}

// Nothing but a regular file of at most TFTPLOG_FILE_MAX bytes is read: a FIFO without a writer would
// block the open, a link to an endless device would be read for ever, and a huge file would take memory
// without bound. Each load runs in a child that must be done within its deadline.
TEST_F(TftpLogTest, OnlyARegularFileWithinTheCapIsReadWithoutWaiting)
{
    mkdir("logs", 0700);
    ASSERT_EQ(0, mkfifo("logs/tftpd-260301.log", 0600));
    ASSERT_EQ(0, symlink("/dev/zero", "logs/tftpd-260302.log"));
    ASSERT_EQ(0, mkdir("logs/tftpd-260303.log", 0700));
    ASSERT_TRUE(WriteWholeFile("logs/tftpd-260304.log", ""));
    ASSERT_EQ(0, truncate("logs/tftpd-260304.log", TFTPLOG_FILE_MAX + 1)); // sparse: no disk used
    struct Case {
        const char* day;
        int error;
        const char* why;
    } cases[] = {
        { "260301", FILE_READ_NOT_REGULAR, "a FIFO without a writer" },
        { "260302", FILE_READ_NOT_REGULAR, "a link to /dev/zero" },
        { "260303", FILE_READ_NOT_REGULAR, "a directory" },
        { "260304", FILE_READ_TOO_LARGE, "a file above the cap" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int status = RunInChildWithin(10, [&c] {
            C_TftpLogData data("logs");
            data.day = c.day;
            bool loaded = data.Load();
            return !loaded && data.missing && data.entries.Count() == 0 ? data.readError : 100;
        });
        EXPECT_EQ(c.error, status);
    }
}

// A stream that fails while it is read gives no day at all, never the part before the failure.
TEST_F(TftpLogTest, AReadErrorIsAFailedLoad)
{
    WriteDay("logs", k_day, "1 4 READ ip a.profile 1\n2 4 OK\n");
    C_TftpLogData data("logs");
    data.day = k_day;
    ASSERT_TRUE(data.Load());
    FILE* failing = fopen("logs", "rb"); // a directory opens, and every read of it fails
    ASSERT_NE(nullptr, failing);
    EXPECT_FALSE(data.ReadStream(failing));
    fclose(failing);
    EXPECT_EQ(0, data.entries.Count());
    EXPECT_EQ((std::vector<int32_t>{ 1, 1, 0, 0, 0, 0 }), Counters(data));
}

TEST_F(TftpLogTest, MissingFileFailsKeepingCountersAndEmptyFileCountsZero)
{
    WriteDay("logs", k_day, FixtureDay());
    WriteDay("logs", "260306", "");
    mkdir("logs/tftpd-260307.log", 0700); // a directory is no log
    C_TftpLogData data("logs");
    data.day = k_day;
    ASSERT_TRUE(data.Load());
    const std::vector<int32_t> before = Counters(data);

    for (const char* day : { "260308", "260307" }) {
        data.day = day;
        EXPECT_FALSE(data.Load()) << day;
        EXPECT_TRUE(data.missing) << day;
        EXPECT_EQ(0, data.entries.Count()) << day;
        EXPECT_EQ(before, Counters(data)) << day;
    }

    data.day = "260306";
    EXPECT_TRUE(data.Load());
    EXPECT_EQ(0, data.entries.Count());
    EXPECT_EQ((std::vector<int32_t>(6, 0)), Counters(data));
    EXPECT_TRUE(data.missing); // stays set once a load has missed its file
}

TEST_F(TftpLogTest, FilePathJoinsWithOneSlash)
{
    struct Case {
        const char* dir;
        const char* path;
    } cases[] = {
        { "./tftp_log", "./tftp_log/tftpd-260305.log" },
        { "logs/", "logs/tftpd-260305.log" }, // no second "/"
        { "", "tftpd-260305.log" },           // the working directory, never the root
        { "/", "/tftpd-260305.log" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, TftpLog_FilePath(c.dir, k_day)) << c.dir;

    // An empty directory setting reads the working directory's file.
    ASSERT_TRUE(WriteWholeFile(std::string("tftpd-") + k_day + ".log", "1 2 READ ip f.profile 3\n"));
    C_TftpLogData data("");
    data.day = k_day;
    EXPECT_TRUE(data.Load());
    EXPECT_EQ(1, data.counters.profileReads);
}

TEST_F(TftpLogTest, EmptyDayBecomesTodayAndStays)
{
    FixedZone zone("UTC0");
    Pf_FakeClockStart(1, 1797163200); // 2026-12-13 12:00:00 UTC
    WriteDay("logs", "261213", "1 2 READ ip f.template 3\n");
    C_TftpLogData data("logs");
    bool loaded = data.Load();
    Pf_FakeClockAdvance(86400u * 1000u);
    bool reloaded = data.Load();
    Pf_FakeClockStop();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(reloaded); // the next day's load still reads the day first chosen
    EXPECT_EQ("261213", data.day);
    EXPECT_EQ(1, data.counters.templateReads);
}

} // namespace
