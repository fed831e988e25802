#include "platform/pf_debug.h"

#include <gtest/gtest.h>

TEST(DebugOutput, RecorderTakesMessagesInOrderAndIgnoresNull)
{
    std::vector<std::string> got;
    Pf_DebugSetRecorder(&got);
    Pf_DebugOutput("first");
    Pf_DebugOutput(nullptr);
    Pf_DebugOutput("second\n");
    Pf_DebugSetRecorder(nullptr);
    Pf_DebugOutput("to syslog, not recorded");
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("first", got[0]);
    EXPECT_EQ("second\n", got[1]);
}
