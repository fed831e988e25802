#include "core/line_sink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/fixed_zone.h"
#include "support/recording_sink.h"

namespace {

typedef std::vector<std::string> Lines;

} // namespace

TEST(LineSink, AllocBufferSizes)
{
    struct Case {
        int asked, size;
    } cases[] = {{0, 1024}, {-5, 1024}, {1, 100}, {50, 100}, {99, 100}, {100, 100}, {4096, 4096}};
    for (const Case& c : cases) {
        RecordingSink sink;
        ASSERT_TRUE(sink.AllocBuffer(c.asked));
        EXPECT_EQ(c.size, sink.m_size) << c.asked;
        EXPECT_EQ(c.size - 1, sink.m_flushThreshold) << c.asked;
        EXPECT_EQ(0, sink.m_fill);
    }
    // A second allocation replaces the first (the sanitizer build reports the old one if it leaks).
    RecordingSink sink;
    sink.AllocBuffer(100);
    sink.Write("unfinished");
    ASSERT_TRUE(sink.AllocBuffer(200));
    EXPECT_EQ(200, sink.m_size);
    EXPECT_EQ(0, sink.m_fill);
}

TEST(LineSink, LongLinesArriveInPiecesOfSizeMinusOne)
{
    for (bool keep : {true, false}) {
        RecordingSink sink;
        sink.AllocBuffer(100);
        sink.SetKeepNewline(keep);
        sink.Write((std::string(99, 'a') + std::string(99, 'b') + std::string(52, 'c') + "\n").c_str());
        ASSERT_EQ(3u, sink.lines.size()) << keep;
        EXPECT_EQ(std::string(99, 'a'), sink.lines[0]);
        EXPECT_EQ(std::string(99, 'b'), sink.lines[1]);
        EXPECT_EQ(std::string(52, 'c') + (keep ? "\n" : ""), sink.lines[2]);
        EXPECT_EQ(3, sink.m_linesEmitted);
    }
}

TEST(LineSink, GathersUntilTheLineEnds)
{
    RecordingSink sink;
    sink.AllocBuffer(1024);
    sink.SetKeepNewline(false);
    sink.Write("abc");
    sink.Write("def");
    EXPECT_TRUE(sink.lines.empty());
    sink.Write("\n");  // ends "abcdef"
    sink.Write("\n");  // an empty line
    sink.Write("x\ny"); // "y" waits
    EXPECT_EQ((Lines{"abcdef", "", "x"}), sink.lines);
    sink.Write(nullptr);
    EXPECT_EQ(3, sink.m_linesEmitted);
    EXPECT_EQ(1, sink.m_fill);

    sink.FreeBuffer(); // unbuffered again: texts pass as they come
    sink.ClearLines();
    sink.Write("no line end");
    sink.Write("a\nb\n");
    EXPECT_EQ((Lines{"no line end", "a\nb\n"}), sink.lines);
}

TEST(LineSink, TimePrefixExactBytes)
{
    FixedZone zone("UTC");
    RecordingSink sink;
    const time_t when = 1700000000; // 2023-11-14 22:13:20 UTC
    EXPECT_EQ("22:13:20 ", sink.FormatTimePrefix(when).utf8_string());
    sink.SetTimeFormat("$B$i%02d$<$w:$<$i%02d$<$w:$<$i%02d$< $[");
    EXPECT_EQ("$B$i22$<$w:$<$i13$<$w:$<$i20$< $[", sink.FormatTimePrefix(when).utf8_string());
    // A prefix is cut at 49 characters.
    sink.SetTimeFormat(wxString(std::string(60, 'x')) + "%02d%02d%02d");
    EXPECT_EQ(std::string(49, 'x'), sink.FormatTimePrefix(when).utf8_string());
}

TEST(LineSink, TimestampedWritesPrefixOnlyTheFirstLine)
{
    RecordingSink sink;
    sink.AllocBuffer(1024);
    sink.SetKeepNewline(false);
    sink.SetTimeFormat("<%02d|%02d|%02d> ");
    sink.WriteTimestamped("first\nsecond\n");
    ASSERT_EQ(2u, sink.lines.size());
    EXPECT_TRUE(std::regex_match(sink.lines[0], std::regex("<[0-2][0-9]\\|[0-5][0-9]\\|[0-6][0-9]> first")))
        << sink.lines[0];
    EXPECT_EQ("second", sink.lines[1]);

    // Unbuffered, the date prefix, the time prefix and the text arrive as three calls.
    RecordingSink raw;
    raw.SetDatePrefix(true);
    raw.WriteTimestamped("text");
    ASSERT_EQ(3u, raw.lines.size());
    EXPECT_TRUE(std::regex_match(raw.lines[0], std::regex("[0-9]{4}/[01][0-9]/[0-3][0-9] "))) << raw.lines[0];
    EXPECT_TRUE(std::regex_match(raw.lines[1], std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9] "))) << raw.lines[1];
    EXPECT_EQ("text", raw.lines[2]);
    EXPECT_TRUE(std::regex_match(raw.FormatDateTimePrefix().utf8_string(),
                                 std::regex("[0-9]{4}/[01][0-9]/[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] ")));
    raw.SetDatePrefix(false);
    EXPECT_EQ(9u, raw.FormatDateTimePrefix().length());
}

TEST(LineSink, PrintfMembersCutAt1023)
{
    RecordingSink sink;
    std::string big(2000, 'm');
    sink.Printf("%s", big.c_str());
    sink.Printf("%d-%s", 7, "x");
    sink.NewLine();
    ASSERT_EQ(3u, sink.lines.size());
    EXPECT_EQ(std::string(1023, 'm'), sink.lines[0]);
    EXPECT_EQ("7-x", sink.lines[1]);
    EXPECT_EQ("\n", sink.lines[2]);

    sink.ClearLines();
    sink.PrintfTimestamped("%s", big.c_str());
    ASSERT_EQ(2u, sink.lines.size());
    EXPECT_EQ(std::string(1023, 'm'), sink.lines[1]);
}

TEST(LineSink, HexDumpRows)
{
    RecordingSink sink;
    sink.AllocBuffer(1024);
    const unsigned char bytes[] = {'A', 'b', ' ', 0x00, 0x1F, 0x7F, 0x80, 0xFF, '~', '0'};
    sink.HexDump(bytes, sizeof bytes);
    EXPECT_EQ((Lines{"00000000   41 62 20 00 1F 7F 80 FF  |  A b   _ _ \x7f _ _ \n",
                     "00000008   7E 30                    |  ~ 0             \n"}),
              sink.lines);
    sink.ClearLines();
    sink.HexDump(bytes, 0);
    sink.HexDump(nullptr, 4);
    EXPECT_TRUE(sink.lines.empty());
}

TEST(Console, NoTargetWritesNothing)
{
    C_LineSink* saved = Console_GetTarget();
    Console_SetTarget(nullptr);
    Console_OutputLine("x");
    Console_WriteTimestamped("x");
    Console_Printf("%s", "x");
    Console_PrintfTimestamped("%s", "x");
    Console_NewLine(); // reaching a null sink would crash here
    Console_SetTarget(saved);
}

TEST(Console, RawOutputOvertakesAnUnfinishedTimestampedLine)
{
    ConsoleCapture console(true);
    Console_PrintfTimestamped("waiting %d", 1);
    Console_Printf("now %s", "raw");
    Console_OutputLine("line");
    Console_NewLine();
    EXPECT_EQ((Lines{"now raw", "line", "\n"}), console.lines);
    console.Write(" done\n");
    ASSERT_EQ(4u, console.lines.size());
    EXPECT_EQ("waiting 1 done", console.lines[3].substr(9));
    Console_WriteTimestamped("plain\n");
    EXPECT_EQ("plain", console.lines[4].substr(9));
}

TEST(Console, CaptureRestoresThePreviousTarget)
{
    RecordingSink outer;
    ScopedConsoleTarget scope(&outer);
    {
        ConsoleCapture inner;
        Console_OutputLine("inner");
        EXPECT_EQ((Lines{"inner"}), inner.lines);
    }
    EXPECT_EQ(&outer, Console_GetTarget());
    Console_OutputLine("outer");
    EXPECT_EQ((Lines{"outer"}), outer.lines);
}

TEST(Console, LiteralDoublesEveryDollar)
{
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        { "plain.template", "plain.template" },             // nothing to double
        { "a$r$B$[b.template", "a$$r$$B$$[b.template" },     // colour and attribute codes
        { "$$", "$$$$" },                                    // a dollar already doubled stays two
        { "end$", "end$$" },                                 // a final "$" would be dropped
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.literal, Console_Literal(c.text)) << c.text;
    EXPECT_EQ("", Console_Literal(nullptr));
}
