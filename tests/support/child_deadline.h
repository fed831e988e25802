// Runs a piece of a test in a child process with a deadline, for code that could hang (a read that
// waits on a FIFO or never reaches the end of a device): such a test fails by its deadline instead of
// hanging the suite.
#pragma once

#include <functional>

enum {
    CHILD_TIMED_OUT = -1, // the child was still running at the deadline and has been killed
    CHILD_SIGNALLED = -2, // the child ended by a signal (a crash)
    CHILD_NOT_RUN = -3    // no child could be started
};

// Forks, runs body in the child and ends the child with body's answer as its exit status. Waits at
// most `seconds` for it. Answers the exit status (0..255) or one of the CHILD_ codes.
int RunInChildWithin(double seconds, const std::function<int()>& body);
