/*
 * Checks the console key readers through an input descriptor the test sets, Pf_RunCommand's exit
 * status, and the memory figures.
 */
#include "platform/pf_sys.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(ConsoleKeys, ReadFromTheInputSeam)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // A pipe stands in for the console, so the test controls exactly what bytes arrive.
    Pf_ConsoleSetInput(fds[0]);
    EXPECT_FALSE(Pf_ConsoleKeyWaiting());
    ASSERT_EQ(2, write(fds[1], "x\xE9", 2));
    EXPECT_TRUE(Pf_ConsoleKeyWaiting());
    EXPECT_EQ('x', Pf_ConsoleReadKey());
    EXPECT_EQ(0xE9, Pf_ConsoleReadKey()); // bytes above 127 come back unsigned
    close(fds[1]);
    // With the write end closed, the empty pipe reads as end of input.
    EXPECT_EQ(-1, Pf_ConsoleReadKey()); // end of input
    // -1 gives the console back its usual input.
    Pf_ConsoleSetInput(-1);
    close(fds[0]);
}

TEST(RunCommand, AnswersTheExitStatus)
{
    struct {
        const char* line;
        int status;
    } cases[] = {
        {"true", 0},
        {"exit 3", 3},
        {"cat >/dev/null", 0},                 // its standard input is our pipe, closed at once
        {"kill -9 $$", -1},                    // killed, not exited
        {"no-such-command-here 2>/dev/null", 127},
    };
    // An exit is answered with its status, a death by signal with -1, and an unknown command with
    // 127, the shell's code for a command not found.
    for (const auto& c : cases)
        EXPECT_EQ(c.status, Pf_RunCommand(c.line)) << c.line;
    EXPECT_EQ(-1, Pf_RunCommand(nullptr));
}

TEST(MemoryStatus, ReportsPlausibleFigures)
{
    uint64_t totalPhys = 0, availPhys = 0, totalVirt = 0, availVirt = 0;
    ASSERT_TRUE(Pf_MemoryStatus(&totalPhys, &availPhys, &totalVirt, &availVirt));
    EXPECT_GT(totalPhys, 0u);
    EXPECT_LE(availPhys, totalPhys);
    EXPECT_GT(totalVirt, 0u);
    EXPECT_LT(availVirt, totalVirt); // this process maps something
    // Every pointer may be null, and then that figure is simply not reported.
    EXPECT_TRUE(Pf_MemoryStatus(nullptr, nullptr, nullptr, nullptr));
}
