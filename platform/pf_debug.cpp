/*
 * Sends debug messages either to a vector installed for tests or, when QUILLMERE_DEBUG is set and
 * not empty, to standard error. The environment is read once and cached in s_fromEnvironment until
 * Pf_DebugReadEnvironment asks for it again.
 */
#include "platform/pf_debug.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

// Owned by the caller; checked before the environment, so an installed recorder takes every
// message even with the trace off.
static std::vector<std::string>* s_recorder = nullptr;
static int s_fromEnvironment = -1; // -1 until the environment was read, then 0 or 1

static bool EnvironmentAsksForTrace(void)
{
    if (s_fromEnvironment < 0) {
        const char* value = getenv("QUILLMERE_DEBUG");
        s_fromEnvironment = value != nullptr && value[0] != '\0' ? 1 : 0;
    }
    return s_fromEnvironment == 1;
}

void Pf_DebugReadEnvironment(void)
{
    s_fromEnvironment = -1;
    EnvironmentAsksForTrace();
}

bool Pf_DebugOn(void)
{
    return s_recorder != nullptr || EnvironmentAsksForTrace();
}

void Pf_DebugOutput(const char* text)
{
    if (text == nullptr)
        return;
    // Recorded text is kept exactly as given, line ends included.
    if (s_recorder != nullptr) {
        s_recorder->push_back(text);
        return;
    }
    if (!EnvironmentAsksForTrace())
        return;
    std::string line(text);
    // Trailing line ends go first and inner ones are then escaped: "a\nb\n" is written as a\nb
    // with a literal backslash, then one newline.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::string out;
    out.reserve(line.size() + 1);
    for (char c : line) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    out += '\n';
    // One write keeps a message whole beside other writers to the same stream; a trace that cannot be
    // written is dropped.
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = write(STDERR_FILENO, out.data() + done, out.size() - done);
        // An interrupted write is retried; any other error or a zero-byte write ends the loop and
        // drops the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += (size_t)n;
    }
}

void Pf_DebugSetRecorder(std::vector<std::string>* recorder)
{
    s_recorder = recorder;
}
