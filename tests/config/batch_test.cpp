#include "config/batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

BatchRequest Scan(std::vector<const char*> args)
{
    args.insert(args.begin(), "quillmere");
    BatchRequest req;
    Batch_ScanArgs(&req, static_cast<int>(args.size()), const_cast<char**>(args.data()));
    return req;
}

TEST(BatchArgs, NamesBindToTheConversionNamedBeforeThem)
{
    BatchRequest r = Scan({ "-cli2profile", "t", "c", "-out", "o", "-log", "l" });
    EXPECT_EQ(BATCH_MODE_CLI2PROFILE, Batch_ChooseMode(&r));
    EXPECT_EQ("t", r.tpl[1]);
    EXPECT_EQ("c", r.input[1]);
    EXPECT_EQ("o", r.output[1]);
    EXPECT_EQ("l", r.log[1]);

    // An option where a name was expected is still seen by the tests after it.
    r = Scan({ "-cli2profile", "t", "-export", "x" });
    EXPECT_EQ("t", r.tpl[1]);
    EXPECT_EQ("", r.input[1]);
    EXPECT_EQ("x", r.tpl[3]);
    EXPECT_EQ("x.lst", r.output[3]);
    EXPECT_EQ(BATCH_MODE_EXPORT, Batch_ChooseMode(&r));

    // -out before any conversion is dropped; a later one overrides the default name.
    r = Scan({ "-out", "early", "-profile2cli", "t", "p" });
    EXPECT_EQ("p.cli", r.output[2]);
    r = Scan({ "-profile2cli", "t", "p", "-OUT", "late" });
    EXPECT_EQ("late", r.output[2]);

    // Names may not begin with "-"; a trailing option takes nothing.
    r = Scan({ "-export", "-t" });
    EXPECT_EQ("", r.tpl[3]);
    EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r));
    r = Scan({ "-export", "t", "-log" });
    EXPECT_EQ("", r.log[3]);
    r = Scan({ "plain" });
    EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r));
}

TEST(BatchText, CommentsAndBlankRuns)
{
    struct Case {
        const char* line;
        bool comment;
        const char* squeezed;
    } cases[] = {
        { "# x", true, "# x" },
        { "   # x", true, " # x" },     // a leading run leaves one blank
        { "\t# x", false, "\t# x" },    // a tab is an ordinary character
        { "A   B  C\r\n", false, "A B C" },
        { "", false, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.comment, Batch_IsCommentLine(c.line)) << c.line;
        std::string buf = c.line;
        Batch_SqueezeBlanks(&buf[0]);
        EXPECT_STREQ(c.squeezed, buf.c_str()) << c.line;
    }
}

} // namespace
