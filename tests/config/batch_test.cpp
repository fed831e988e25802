#include "config/batch.h"

#include "config/cli_builtin_tree.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_ids.h"
#include "config/template_pack.h"
#include "platform/pf_debug.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include "cli_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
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

    // A template or input name may not begin with "-".
    r = Scan({ "-export", "-t" });
    EXPECT_EQ("", r.tpl[3]);
    EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r));
    r = Scan({ "plain" });
    EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r));
}

TEST(BatchArgs, OutAndLogTakeTheNextArgumentWhateverItIs)
{
    BatchRequest r = Scan({ "-profile2cli", "t", "p", "-out", "-x.cli", "-log", "-cli2profile" });
    EXPECT_EQ(BATCH_MODE_PROFILE2CLI, Batch_ChooseMode(&r));
    EXPECT_EQ("-x.cli", r.output[2]);
    EXPECT_EQ("-cli2profile", r.log[2]); // a name, not an option
    // Before any conversion the name is taken and dropped, so it names no conversion either.
    r = Scan({ "-out", "-export", "t" });
    EXPECT_EQ("", r.tpl[3]);
    EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r));
    // One with nothing after it leaves the command line incomplete, however complete the rest is.
    for (const char* option : { "-out", "-log", "-LOG" }) {
        r = Scan({ "-export", "t", option });
        EXPECT_EQ(BATCH_MODE_NONE, Batch_ChooseMode(&r)) << option;
    }
}

TEST(BatchArgs, NoDefaultOutputIsFormedInsideADirectory)
{
    struct Case {
        std::vector<const char*> args;
        int mode;
        const char* output;
    } cases[] = {
        { { "-cli2profile", "t", "dir/" }, BATCH_MODE_CLI2PROFILE, "" }, // "$DIR/$NAME" with an empty name
        { { "-profile2cli", "t", "/" }, BATCH_MODE_PROFILE2CLI, "" },
        { { "-export", "dir/" }, BATCH_MODE_EXPORT, "" },
        { { "-export", "dir/t" }, BATCH_MODE_EXPORT, "dir/t.lst" },      // a file in a directory is fine
    };
    for (const Case& c : cases) {
        BatchRequest r = Scan(c.args);
        EXPECT_EQ(c.mode, Batch_ChooseMode(&r)) << c.args.back();
        EXPECT_EQ(c.output, r.output[c.mode]) << c.args.back();
    }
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

// The batch document on the default template, as a -cli2profile run has it, with its log kept in memory
// and the debug trace recorded.
class BatchCliText : public ::testing::Test {
protected:
    ScratchDir dir{3}; // store creation writes its key-definition file two levels up
    std::vector<std::string> trace;

    void SetUp() override
    {
        PackDocument_Reset(&g_batchDoc);
        cli_init();
        cli_build_option_tree(0, 0);
        ASSERT_TRUE(PackDocument_WriteDefaultTemplate(&g_batchDoc, "default.template"));
        ASSERT_TRUE(PackDocument_LoadFile(&g_batchDoc, "default.template"));
        g_cliStore = &g_batchDoc.store;
        Pf_DebugSetRecorder(&trace);
    }
    void TearDown() override
    {
        Pf_DebugSetRecorder(nullptr);
        PackDocument_Free(&g_batchDoc);
        g_cliStore = nullptr;
        tpl_reset_to_builtin();
        cli_exit();
    }

    // Applies the text; answers whether it was read to its end, with the log and the reason.
    bool Apply(const std::string& text, std::string* log, std::string* reason)
    {
        BatchRequest req;
        req.allLinesOk = true;
        FILE* cli = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        char* logText = nullptr;
        size_t logSize = 0;
        FILE* logFile = open_memstream(&logText, &logSize);
        EXPECT_TRUE(cli != nullptr && logFile != nullptr);
        reason->clear();
        bool read = Batch_ApplyCliText(&req, cli, logFile, reason);
        fclose(cli);
        fclose(logFile);
        *log = std::string(logText, logSize);
        free(logText);
        return read;
    }
};

// Nothing that may be a value reaches the log or the trace after a secret option's name, whatever
// stands between them; the SNMP communities and the transit-call PINs are secrets as passwords are.
TEST_F(BatchCliText, NoSecretReachesTheLogOrTheTrace)
{
    struct Case {
        const char* line;
        const char* shown;  // the log's line
        bool traced = true; // "Set" lines go to the trace as well, "Can't find" lines do not
    } cases[] = {
        // An option of eight instances given words that are no index: none of them is shown.
        { "IPSEC SHARE_KEY my secret key", "Set 'IPSEC SHARE_KEY ********' Failed" },
        { "IPSEC SHARE_KEY 8 secret", "Set 'IPSEC SHARE_KEY ********' Failed" }, // no instance 8
        { "IPSEC SHARE_KEY 9 ", "Set 'IPSEC SHARE_KEY ********' Failed" },
        { "IPSEC SHARE_KEY secret", "Set 'IPSEC SHARE_KEY ********' Ok" },       // one word: instance 0
        // The index a value was set with stays; nothing after it does.
        { "IPSEC SHARE_KEY 2 two secret words", "Set 'IPSEC SHARE_KEY 2 ********' Ok" },
        { "NET WAN PPPOE PPPOE_PASSWORD 0 secret", "Set 'NET WAN PPPOE PPPOE_PASSWORD 0 ********' Ok" },
        { "NET WAN PPPOE PPPOE_PASSWORD a secret", "Set 'NET WAN PPPOE PPPOE_PASSWORD ********' Ok" },
        // Nothing to hide: an instance emptied, or a path alone.
        { "IPSEC SHARE_KEY 1 ", "Set 'IPSEC SHARE_KEY 1 ' Ok" },
        // Secrets held as text.
        { "SNMP GET_COMMUNITY secret", "Set 'SNMP GET_COMMUNITY ********' Ok" },
        { "SNMP SET_COMMUNITY secret", "Set 'SNMP SET_COMMUNITY ********' Ok" },
        { "SNMP TRAP_COMMUNITY secret", "Set 'SNMP TRAP_COMMUNITY ********' Ok" },
        { "TRANSIT_CALL PIN 0 secret 1 1", "Set 'TRANSIT_CALL PIN 0 ********' Ok" },
        { "TRANSIT_CALL PIN 3 4242 1 1", "Set 'TRANSIT_CALL PIN 3 ********' Ok" },
        // A name not found shows no more than a name, and of a secret child's name no more than it.
        { "NET WAN PPPOE PPPOE_PASSWORD\tsecret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key", false },
        { "NET WAN PPPOE PPPOE_PASSWORD\vsecret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key", false },
        { "NET WAN PPPOE PPPOE_PASSWORD\xc2\xa0secret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key",
          false },                                                                   // a no-break space
        { "NET WAN PPPOE PPPOE_PASSWORD:secret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key", false },
        { "NET WAN PPPOE PPPOE_PASSWORDsecret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key", false },
        { "NET WAN PPPOE PPPOE_PASSWORD_secret", "Can't find 'NET WAN PPPOE PPPOE_PASSWORD********' Key", false },
        { "RIP AUTH_PWD=secret", "Can't find 'RIP AUTH_PWD********' Key", false },
        { "NET WAN PPPOE PPPOE_PASWORD=secret", "Can't find 'NET WAN PPPOE PPPOE_PASWORD********' Key", false },
        { "NET\tWAN PPPOE PPPOE_PASSWORD secret", "Can't find 'NET********' Key", false },
        { "SNMP GET_COMMUNITY=secret", "Can't find 'SNMP GET_COMMUNITY********' Key", false },
        { "SIP NO_SUCH_NAME secret", "Can't find 'SIP NO_SUCH_NAME' Key", false }, // a plain name stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        trace.clear();
        std::string log, reason;
        ASSERT_TRUE(Apply(std::string(c.line) + "\n", &log, &reason));
        EXPECT_EQ(std::string(c.shown) + "\n", log);
        ASSERT_EQ(c.traced ? 1u : 0u, trace.size());
        std::string traced = c.traced ? trace[0] : std::string();
        if (c.traced) {
            EXPECT_EQ(std::string(c.shown) + "\n", traced);
        }
        for (const char* secret : { "secret", "4242" })
            EXPECT_EQ(std::string::npos, (log + traced).find(secret)) << secret;
    }
}

TEST_F(BatchCliText, LinesUpTo64KiBAreReadAndALongerOneEndsTheReading)
{
    const std::string kHead = "SIP OUTBOUND_PROXY PORT ";
    auto line = [&](size_t bytes) { return kHead + std::string(bytes - kHead.size(), '7'); };
    const std::string kSet = "SIP OUTBOUND_PROXY PORT 5070\n";
    struct Case {
        const char* quirk;
        std::string text;
        bool read;
        size_t logLines; // lines logged, all before a refused line
        const char* reason;
    } cases[] = {
        { "65536 bytes and LF", line(65536) + "\n" + kSet, true, 2, "" },
        { "65536 bytes and CR LF", line(65536) + "\r\n" + kSet, true, 2, "" },
        { "65536 bytes at the end, no line end", kSet + line(65536), true, 2, "" },
        { "65536 bytes and a CR at the end", kSet + line(65536) + "\r", true, 2, "" },
        { "65537 bytes and LF", kSet + line(65537) + "\n" + kSet, false, 1, "line 2 is longer than 65536 bytes" },
        { "65537 bytes and CR LF", line(65537) + "\r\n", false, 0, "line 1 is longer than 65536 bytes" },
        { "65537 bytes at the end", kSet + kSet + line(65537), false, 2, "line 3 is longer than 65536 bytes" },
        { "comments count as lines", "# x\n#\n" + line(200000), false, 0, "line 3 is longer than 65536 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        std::string log, reason;
        EXPECT_EQ(c.read, Apply(c.text, &log, &reason));
        EXPECT_EQ(c.reason, reason);
        size_t lines = 0;
        for (char ch : log)
            lines += ch == '\n';
        EXPECT_EQ(c.logLines, lines);
    }
}

// A row is written only when its text splits back into the very fields it holds, as the reader splits
// it; every other row is left out with a "Can't write" line. What is written reads back.
TEST_F(BatchCliText, TableRowsAreWrittenOnlyWhenTheyReadBack)
{
    struct Case {
        const char* quirk;
        const char* path;            // the option
        int32_t row;                 // the row or instance written
        int32_t instance;            // the keys' element that holds it
        std::vector<int32_t> keys;   // the keys of its fields, in field order
        std::vector<const char*> fields;
        const char* written;         // the line written; null: left out
    } cases[] = {
        { "a blank inside a field of a blank-separated row: one field too many", "NAT_DDNS DDNS SERVER_SETTINGS", 0,
          0, { KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect },
          { "members.example.net", "host.example.net", "John Smith", "pw", "1" }, nullptr },
        { "a blank inside a field beside an empty one: the fields would shift unseen",
          "NAT_DDNS DDNS SERVER_SETTINGS", 1, 1,
          { KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect },
          { "a", "", "John Smith", "pw", "1" }, nullptr },
        { "empty fields are two blanks in a row and keep their places", "NAT_DDNS DDNS SERVER_SETTINGS", 2, 2,
          { KEY_DdnsServer, KEY_DdnsDomain, KEY_DdnsId, KEY_DdnsPassword, KEY_IpAutoDetect },
          { "", "", "me", "", "0" }, "NAT_DDNS DDNS SERVER_SETTINGS  2   me  0" },
        { "an empty last field is a blank at the end", "CALLER_FILTER FILTER", 0, 0,
          { KEY_AclRuleEnable, KEY_AclRuleIp, KEY_AclRuleMask }, { "1", "10.0.0.1", "" },
          "CALLER_FILTER FILTER  0 1 10.0.0.1 " },
        { "a field in parentheses that holds \") \" would end early", "PHONE_BOOK PHONE_BOOK", 0, 0,
          { KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort }, { "a) (b", "", "", "1720" },
          nullptr },
        { "a blank inside parentheses travels", "PHONE_BOOK PHONE_BOOK", 1, 1,
          { KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort },
          { "John Smith", "", "10.0.0.9", "5060" }, "PHONE_BOOK PHONE_BOOK  1 (John Smith) () (10.0.0.9) (5060)" },
        { "two blanks in a row inside parentheses would read back as one", "PHONE_BOOK PHONE_BOOK", 2, 2,
          { KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort },
          { "John  Smith", "", "", "1720" }, nullptr },
        { "parentheses that end no field travel", "PHONE_BOOK PHONE_BOOK", 3, 3,
          { KEY_PhoneBookName, KEY_PhoneBookAlias, KEY_PhoneBookIp, KEY_PhoneBookPort }, { "(x", "f(y)", "", "1720" },
          "PHONE_BOOK PHONE_BOOK  3 ((x) (f(y)) () (1720)" },
        { "the digit map's prefix is the field in parentheses", "DIGITMAP DIGITMAP", 5, 5,
          { KEY_DialingPlanEnable, KEY_DialingPlanPrefix, KEY_DialingPlanLength, KEY_DialingPlanInterface },
          { "1", "9) (8", "4", "2" }, nullptr },
        { "a table of one text per row: words read back joined by single blanks", "LONG_CONTROL 2_LEVEL", 3, 43,
          { KEY_LongDistanceControl }, { "00 86" }, "LONG_CONTROL 2_LEVEL  3 00 86" },
        { "... so two blanks in a row would read back as one", "LONG_CONTROL 2_LEVEL", 4, 44,
          { KEY_LongDistanceControl }, { "00  87" }, nullptr },
        { "an option of one text that begins with a blank", "SIP COUNTRY COUNTRY_CODE", 0, 0,
          { KEY_CountryCode, KEY_CountryCodeStr }, { "0", " 1" }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quirk);
        ConfigTreeNode* node = FindOption(c.path);
        ASSERT_NE(nullptr, node);
        for (size_t f = 0; f < c.keys.size(); f++)
            ASSERT_EQ(1, cli_set_key_text(c.keys[f], c.instance, c.fields[f])) << c.fields[f];
        node->handler(CLI_OP_SELECT, node, 1, g_batchDoc.keyFlags);

        char* text = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&text, &size);
        ASSERT_NE(nullptr, out);
        trace.clear();
        Batch_WriteKeyValues(node, out);
        fclose(out);
        std::string written(text, size);
        free(text);

        std::string head = Batch_NodePath(node) + " " + (node->count >= 2 ? std::to_string(c.row) + " " : "");
        std::string line;
        for (size_t at = 0; at < written.size(); at = written.find('\n', at) + 1) {
            if (written.compare(at, head.size(), head) == 0)
                line = written.substr(at, written.find('\n', at) - at);
        }
        std::string leftOut = "Can't write '" + Batch_NodePath(node) +
                              (node->count >= 2 ? std::to_string(c.row) + " " : "") + "********' Value\n";
        bool reported = false;
        for (const std::string& t : trace)
            reported = reported || t == leftOut;
        if (c.written == nullptr) {
            EXPECT_EQ("", line);
            EXPECT_TRUE(reported) << leftOut;
            continue;
        }
        EXPECT_EQ(c.written, line);
        EXPECT_FALSE(reported);

        // Read back over the keys' defaults, the line gives the row its fields again.
        for (int32_t key : c.keys)
            cli_key_restore(key, c.instance);
        std::string log, reason;
        ASSERT_TRUE(Apply(line + "\n", &log, &reason));
        EXPECT_EQ("' Ok\n", log.substr(log.size() - 5)) << log;
        for (size_t f = 0; f < c.keys.size(); f++)
            EXPECT_STREQ(c.fields[f], cli_key_text(c.keys[f], c.instance));
    }
}

// A row line that gives the row more fields than it holds fails and stores nothing, also where the
// line is read again as written for its empty fields; none is dropped unseen.
TEST_F(BatchCliText, RowLinesWithFieldsTooManyFail)
{
    struct Case {
        const char* line;
        const char* logged;
        const char* ip;   // what row 0 then holds
        const char* mask;
    } cases[] = {
        // Too few fields with single blanks, five when every blank ends a field.
        { "CALLER_FILTER FILTER 0 1    2.2.2.2", "Set 'CALLER_FILTER FILTER 0 1 2.2.2.2' Failed", "", "" },
        // Blanks at the end of a row short of a field are empty fields too: here two of them.
        { "CALLER_FILTER FILTER 0 1 10.0.0.1  ", "Set 'CALLER_FILTER FILTER 0 1 10.0.0.1' Failed", "", "" },
        { "CALLER_FILTER FILTER 0 1 10.0.0.1 255.0.0.0 x", "Set 'CALLER_FILTER FILTER 0 1 10.0.0.1 255.0.0.0 x' Failed",
          "", "" },
        // One empty field in its place, and blanks after a whole row: read as they are meant.
        { "CALLER_FILTER FILTER 0 1  255.0.0.0", "Set 'CALLER_FILTER FILTER 0 1 255.0.0.0' Ok", "", "255.0.0.0" },
        { "CALLER_FILTER FILTER 0 1 10.0.0.1 255.0.0.0   ", "Set 'CALLER_FILTER FILTER 0 1 10.0.0.1 255.0.0.0' Ok",
          "10.0.0.1", "255.0.0.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cli_key_restore(KEY_AclRuleIp, 0);
        cli_key_restore(KEY_AclRuleMask, 0);
        std::string log, reason;
        ASSERT_TRUE(Apply(std::string(c.line) + "\n", &log, &reason));
        EXPECT_EQ(std::string(c.logged) + "\n", log);
        EXPECT_STREQ(c.ip, cli_key_text(KEY_AclRuleIp, 0));
        EXPECT_STREQ(c.mask, cli_key_text(KEY_AclRuleMask, 0));
    }
}

} // namespace
