/*
 * Sinks that capture console output: each constructor saves the current console target and
 * installs its sink, and each destructor reinstalls the saved one, so nested captures must end in
 * reverse order.
 */
#include "support/recording_sink.h"

void RecordingSink::OutputLine(const char* text)
{
    lines.push_back(text);
}

std::string RecordingSink::Joined() const
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

ScopedConsoleTarget::ScopedConsoleTarget(C_LineSink* sink) : m_previous(Console_GetTarget())
{
    Console_SetTarget(sink);
}

ScopedConsoleTarget::~ScopedConsoleTarget()
{
    Console_SetTarget(m_previous);
}

ConsoleCapture::ConsoleCapture(bool buffered) : m_previous(Console_GetTarget())
{
    if (buffered) {
        AllocBuffer(1024);
        SetKeepNewline(false);
    }
    Console_SetTarget(this);
}

ConsoleCapture::~ConsoleCapture()
{
    Console_SetTarget(m_previous);
}
