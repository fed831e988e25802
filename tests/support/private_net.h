// Private network for network tests: moves the test process into a network namespace of its own in
// which only the loopback interface exists, so that no packet of a test can leave the machine.
#pragma once

#include <string>

// Answers true when the process is inside its private network (now or from an earlier call); on
// false, *why (when given) says what the system refused.
bool PrivateNet_Enter(std::string* why = nullptr);

// For the start of a test body: skips the test, with the reason, where no private network can be made.
#define PRIVATE_NET_OR_SKIP()                                                                      \
    do {                                                                                           \
        std::string privateNetWhy_;                                                                \
        if (!PrivateNet_Enter(&privateNetWhy_))                                                    \
            GTEST_SKIP() << "no private network namespace on this machine: " << privateNetWhy_;    \
    } while (0)
