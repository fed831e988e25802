// A line sink for tests: records every text that reaches OutputLine, in order, and can stand in as the
// console target for the length of a test.
#pragma once

#include <string>
#include <vector>

#include "core/line_sink.h"

class RecordingSink : public C_LineSink {
public:
    void OutputLine(const char* text) override;
    std::string Joined() const; // every recorded text run together
    void ClearLines() { lines.clear(); }

    std::vector<std::string> lines; // every text handed to OutputLine
};

// Installs a sink as the console target and puts the previous target back when it goes out of scope.
class ScopedConsoleTarget {
public:
    explicit ScopedConsoleTarget(C_LineSink* sink);
    ~ScopedConsoleTarget();
    ScopedConsoleTarget(const ScopedConsoleTarget&) = delete;
    ScopedConsoleTarget& operator=(const ScopedConsoleTarget&) = delete;

private:
    C_LineSink* m_previous;
};

// A recording sink that is the console target while it lives. Unbuffered (the default) every text
// arrives as it was handed over, a time prefix and its message as separate entries; buffered it is set
// up as the main window's sink (1024-byte buffer, no kept "\n"): each finished line is one entry.
class ConsoleCapture : public RecordingSink {
public:
    explicit ConsoleCapture(bool buffered = false);
    ~ConsoleCapture() override;

private:
    C_LineSink* m_previous;
};
