/*
 * Checks the debug trace's two sinks. A recorder set by the test takes each message as given.
 * Without one, the environment variable read by Pf_DebugReadEnvironment decides whether messages
 * reach standard error, one line per message.
 */
#include "platform/pf_debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

TEST(DebugOutput, RecorderTakesMessagesInOrderAndIgnoresNull)
{
    std::vector<std::string> got;
    Pf_DebugSetRecorder(&got);
    // Setting a recorder is enough to switch the trace on.
    EXPECT_TRUE(Pf_DebugOn());
    Pf_DebugOutput("first");
    Pf_DebugOutput(nullptr);
    Pf_DebugOutput("second\n");
    Pf_DebugSetRecorder(nullptr);
    Pf_DebugOutput("not recorded");
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("first", got[0]);
    EXPECT_EQ("second\n", got[1]);
}

// What reaches standard error with the variable as given: nothing unless it is set and not empty,
// then one line a message.
static std::string StderrWith(const char* value)
{
    // The variable is read only when Pf_DebugReadEnvironment is called, so it is called again
    // after each change.
    if (value != nullptr)
        setenv("QUILLMERE_DEBUG", value, 1);
    else
        unsetenv("QUILLMERE_DEBUG");
    Pf_DebugReadEnvironment();
    char name[] = "/tmp/qm-debug-XXXXXX";
    int file = mkstemp(name);
    EXPECT_GE(file, 0);
    // Flushing first keeps anything still buffered from landing in the capture file.
    fflush(stderr);
    int saved = dup(2);
    dup2(file, 2);
    bool on = Pf_DebugOn();
    Pf_DebugOutput("plain");
    Pf_DebugOutput("ends in a line end\r\n");
    Pf_DebugOutput("two\nlines\rin one");
    Pf_DebugOutput("");
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buf[256];
    ssize_t n;
    lseek(file, 0, SEEK_SET);
    while ((n = read(file, buf, sizeof buf)) > 0)
        text.append(buf, (size_t)n);
    close(file);
    unlink(name);
    // The variable is cleared and read again so that later tests start with the trace off.
    unsetenv("QUILLMERE_DEBUG");
    Pf_DebugReadEnvironment();
    EXPECT_EQ(on, !text.empty()) << "Pf_DebugOn must tell whether the trace goes anywhere";
    return text;
}

TEST(DebugOutput, GoesToStderrOneLineAMessageOnlyWhenAsked)
{
    EXPECT_EQ("", StderrWith(nullptr));
    EXPECT_EQ("", StderrWith(""));
    // A trailing line end, CR LF included, turns into a single newline, while line breaks inside a
    // message are written as \n and \r, and an empty message gives an empty line.
    EXPECT_EQ("plain\nends in a line end\ntwo\\nlines\\rin one\n\n", StderrWith("1"));
}
