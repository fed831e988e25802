/*
 * Exercises the line sink through RecordingSink, which stores each piece the sink emits as one
 * string in lines, and the Console_ functions, which forward to a settable global target. Once
 * AllocBuffer has run, the sink gathers text until a line end or until the buffer holds size minus
 * one bytes, and it never breaks inside a UTF-8 character or a "$" code. Without a buffer, each
 * text passes straight through as one piece. The Printf-style members cut a message at 1023 bytes
 * under the same rules and keep its line end. ConsoleCapture and ScopedConsoleTarget swap the
 * console target in and put the previous one back.
 */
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
    // A request of zero or less gives 1024 bytes, one below 100 is raised to 100, and larger ones
    // are kept; the flush threshold is always one below the size.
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
    // The unfinished text leaves m_fill above zero, so the reset to 0 shows the new buffer starts
    // empty.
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
        // 99 + 99 + 52 + 1 = 251 bytes: the 100-byte buffer flushes at 99, giving two full pieces,
        // and the line end closes the third; keep decides whether "\n" stays on it.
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
    // A null text adds nothing, and "y" is still waiting, so m_fill stays at 1.
    sink.Write(nullptr);
    EXPECT_EQ(3, sink.m_linesEmitted);
    EXPECT_EQ(1, sink.m_fill);

    // Without a buffer, each Write call becomes one entry, even when it holds line ends or none.
    sink.FreeBuffer(); // unbuffered again: texts pass as they come
    sink.ClearLines();
    sink.Write("no line end");
    sink.Write("a\nb\n");
    EXPECT_EQ((Lines{"no line end", "a\nb\n"}), sink.lines);
}

TEST(LineSink, TimePrefixExactBytes)
{
    // Pinning the zone makes the hour of the fixed time known.
    FixedZone zone("UTC");
    RecordingSink sink;
    const time_t when = 1700000000; // 2023-11-14 22:13:20 UTC
    EXPECT_EQ("22:13:20 ", sink.FormatTimePrefix(when).utf8_string());
    // "$" codes in the format pass through untouched; only the three %02d fields are filled with
    // hour, minute and second.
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
    // Buffered, the prefix joins the first line; the second line gets none.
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
    // The regexes accept a seconds value of 60.
    EXPECT_TRUE(std::regex_match(raw.lines[0], std::regex("[0-9]{4}/[01][0-9]/[0-3][0-9] "))) << raw.lines[0];
    EXPECT_TRUE(std::regex_match(raw.lines[1], std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9] "))) << raw.lines[1];
    EXPECT_EQ("text", raw.lines[2]);
    EXPECT_TRUE(std::regex_match(raw.FormatDateTimePrefix().utf8_string(),
                                 std::regex("[0-9]{4}/[01][0-9]/[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] ")));
    raw.SetDatePrefix(false);
    // With no date, the prefix is "HH:MM:SS " alone: nine characters.
    EXPECT_EQ(9u, raw.FormatDateTimePrefix().length());
}

TEST(LineSink, PrintfMembersCutAt1023)
{
    RecordingSink sink;
    std::string big(2000, 'm');
    // 2000 bytes are cut to 1023; NewLine then emits "\n" as a piece of its own.
    sink.Printf("%s", big.c_str());
    sink.Printf("%d-%s", 7, "x");
    sink.NewLine();
    ASSERT_EQ(3u, sink.lines.size());
    EXPECT_EQ(std::string(1023, 'm'), sink.lines[0]);
    EXPECT_EQ("7-x", sink.lines[1]);
    EXPECT_EQ("\n", sink.lines[2]);

    sink.ClearLines();
    // The time prefix arrives first, so the cut text is the second entry.
    sink.PrintfTimestamped("%s", big.c_str());
    ASSERT_EQ(2u, sink.lines.size());
    EXPECT_EQ(std::string(1023, 'm'), sink.lines[1]);
}

TEST(LineSink, ACutMessageKeepsItsLineEndAndWholeCharactersAndCodes)
{
    const std::string a1021(1021, 'a'), a1022(1022, 'a'), a1023(1023, 'a');
    const struct {
        std::string message;
        std::string shown;
        const char* quirk;
    } cases[] = {
        { a1023, a1023, "exactly 1023 bytes: nothing cut" },
        { a1022 + "\n", a1022 + "\n", "1023 bytes with the line end: nothing cut" },
        { a1023 + "b", a1023, "no line end: cut at 1023" },
        { a1023 + "\n", a1022 + "\n", "the line end survives the cut, within 1023 bytes" },
        { std::string(1500, 'a') + "\n", a1022 + "\n", "a long message ends its line" },
        { a1021 + "\xC3\xA9" "b", a1021 + "\xC3\xA9", "a 2-byte character that just fits" },
        { a1022 + "\xC3\xA9", a1022, "a 2-byte character across the bound is left out whole" },
        { a1021 + "\xE2\x82\xAC", a1021, "a 3-byte character across the bound" },
        { a1021 + "\xC3\xA9" "x\n", a1021 + "\n", "the line end takes the place the character would have" },
        { a1022 + "$$x", a1022, "a literal dollar is never halved" },
        { a1021 + "$rx", a1021 + "$r", "a colour code that just fits" },
        { a1022 + "$rx\n", a1021 + "a\n", "a colour code beyond the bound goes whole" },
        { a1021 + "$$$rx", a1021 + "$$", "codes are counted from the start: \"$$\" then \"$r\"" },
        { a1021 + "$\xC3\xA9", a1021, "a \"$\" with the character it stands for goes together" },
        { a1021 + "\xFF\xFE" "b", a1021 + "\xFF\xFE", "bytes that are not UTF-8 count one by one" },
    };
    // Each message goes out four ways: Printf (one entry), PrintfTimestamped (prefix plus text),
    // Console_Printf with no target (nothing) and Console_Printf through the scoped target (one),
    // which makes four entries, with the prefix as lines[1].
    for (const auto& c : cases) {
        RecordingSink sink; // unbuffered: the message arrives as it was cut
        sink.Printf("%s", c.message.c_str());
        sink.PrintfTimestamped("%s", c.message.c_str());
        Console_Printf("%s", c.message.c_str()); // no target: nothing
        {
            ScopedConsoleTarget scope(&sink);
            Console_Printf("%s", c.message.c_str());
        }
        ASSERT_EQ(4u, sink.lines.size()) << c.quirk;
        // For example, 1023 'a's plus "\n" is 1024 bytes, so 1022 'a's are kept and the line end
        // takes the last place.
        EXPECT_EQ(c.shown, sink.lines[0]) << c.quirk;
        EXPECT_EQ(c.shown, sink.lines[2]) << c.quirk; // after the time prefix
        EXPECT_EQ(c.shown, sink.lines[3]) << c.quirk;
    }
}

TEST(LineSink, AFullLineBreaksBeforeACharacterOrCode)
{
    const std::string a97(97, 'a'), a98(98, 'a');
    const struct {
        std::string text;
        Lines lines;
        const char* quirk;
    } cases[] = {
        { std::string(99, 'a') + "b\n", { std::string(99, 'a'), "b" }, "plain text breaks after 99 bytes" },
        { a98 + "$$b\n", { a98, "$$b" }, "a literal dollar opens the next line whole" },
        { a97 + "$rb\n", { a97 + "$r", "b" }, "a code that ends the line stays on it" },
        { a98 + "$rb\n", { a98, "$rb" }, "a code across the break moves on" },
        { a97 + "$$$rb\n", { a97 + "$$", "$rb" }, "codes are counted from the start of the line" },
        { a98 + "\xC3\xA9" "b\n", { a98, "\xC3\xA9" "b" }, "a 2-byte character moves on whole" },
        { a97 + "\xF0\x9F\x98\x80" "b\n", { a97, "\xF0\x9F\x98\x80" "b" }, "a 4-byte character" },
        { a98 + "\xFF\xFE\n", { a98 + "\xFF", "\xFE" }, "bytes that are not UTF-8 break anywhere" },
    };
    // The 100-byte buffer breaks at 99 bytes: "$r" after 97 'a's ends exactly at byte 99 and
    // stays, but after 98 'a's the "$" would sit alone at byte 99, so the code moves on whole.
    for (const auto& c : cases) {
        RecordingSink sink;
        sink.AllocBuffer(100);
        sink.SetKeepNewline(false);
        // In pieces as well as whole: a character may end one text and begin the next.
        sink.Write(c.text.substr(0, 99).c_str());
        sink.Write(c.text.substr(99).c_str());
        sink.Write(c.text.c_str());
        Lines twice = c.lines;
        twice.insert(twice.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(twice, sink.lines) << c.quirk;
        // Every text ends in "\n", so nothing is left waiting.
        EXPECT_EQ(0, sink.m_fill) << c.quirk;
    }
}

TEST(Console, ALongPathOfDollarFoldersKeepsItsLineAndColours)
{
    // A path of folders named "$rr", shown literally: each folder is "$$rr/" on the console, and the
    // message is cut. The cut message must end its console line, and no line may end inside a code
    // (a lone "$" would make the next line's "$rr" red, or show the next prefix's "$B").
    std::string path;
    // Console_Literal turns each "$rr/" into "$$rr/", five bytes.
    for (int i = 0; i < 210; i++)
        path += "$rr/";
    path += "x.template";
    std::string literal = Console_Literal(path.c_str());
    std::string folders;
    for (int i = 0; i < 201; i++)
        folders += "$$rr/";

    ConsoleCapture console(true); // as the main window's sink
    console.SetTimeFormat("$B[%02d]  $[");
    Console_PrintfTimestamped("File[$y%s$<] loaded\n", literal.c_str());
    Console_PrintfTimestamped("next\n");
    // The message is cut after 203 folders: 7 + 203 * 5 = 1022 bytes and its line end. The prefix
    // "$B[HH]  $[" (10 bytes) and "File[$y" (7) leave room for 201 folders and a lone "$" in the
    // 1023-byte line: the line breaks before that "$".
    ASSERT_EQ(3u, console.lines.size());
    ASSERT_GE(console.lines[0].size(), 10u);
    std::string hour = console.lines[0].substr(3, 2);
    EXPECT_EQ("$B[" + hour + "]  $[File[$y" + folders, console.lines[0]);
    // The two folders left over from the 203 kept come out as a line of their own, with no prefix.
    EXPECT_EQ("$$rr/$$rr/", console.lines[1]);
    // The next timestamped message starts a fresh line with its own prefix.
    EXPECT_EQ("$B[" + hour + "]  $[next", console.lines[2]);
}

TEST(LineSink, HexDumpRows)
{
    RecordingSink sink;
    sink.AllocBuffer(1024);
    // Rows hold 8 bytes: an 8-digit hex offset, the hex bytes, then a text column where bytes
    // below 0x20 and from 0x80 up show as "_", while 0x7F is shown as it is.
    const unsigned char bytes[] = {'A', 'b', ' ', 0x00, 0x1F, 0x7F, 0x80, 0xFF, '~', '0'};
    sink.HexDump(bytes, sizeof bytes);
    EXPECT_EQ((Lines{"00000000   41 62 20 00 1F 7F 80 FF  |  A b   _ _ \x7f _ _ \n",
                     "00000008   7E 30                    |  ~ 0             \n"}),
              sink.lines);
    sink.ClearLines();
    // Zero length or null data writes no row.
    sink.HexDump(bytes, 0);
    sink.HexDump(nullptr, 4);
    EXPECT_TRUE(sink.lines.empty());
}

TEST(Console, NoTargetWritesNothing)
{
    // The current target is saved and put back so later tests keep it.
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
    // With no line end, this timestamped text waits in the buffer while the raw output that
    // follows reaches lines at once.
    Console_PrintfTimestamped("waiting %d", 1);
    Console_Printf("now %s", "raw");
    Console_OutputLine("line");
    Console_NewLine();
    EXPECT_EQ((Lines{"now raw", "line", "\n"}), console.lines);
    console.Write(" done\n");
    ASSERT_EQ(4u, console.lines.size());
    // substr(9) skips the nine-byte time prefix; the waiting text comes out only once " done\n"
    // ends its line.
    EXPECT_EQ("waiting 1 done", console.lines[3].substr(9));
    Console_WriteTimestamped("plain\n");
    EXPECT_EQ("plain", console.lines[4].substr(9));
}

TEST(Console, CaptureRestoresThePreviousTarget)
{
    RecordingSink outer;
    ScopedConsoleTarget scope(&outer);
    {
        // The capture takes over as target while it lives, and its destruction brings back the
        // outer one.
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
    // A null text gives an empty string.
    EXPECT_EQ("", Console_Literal(nullptr));
}
