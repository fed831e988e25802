// Debug output: the program's debug trace. Silent and free unless the environment variable
// QUILLMERE_DEBUG is set and not empty; then every message goes to standard error as one line.
// Nothing ever goes to the system log: the trace carries configuration values.
#pragma once

#include <string>
#include <vector>

// Writes one message to the debug output: its trailing line ends are dropped, a line end inside it is
// shown as "\n" or "\r", and the result goes out as one line in a single write. A null text does
// nothing.
void Pf_DebugOutput(const char* text);
// Whether anything takes the trace (a recorder, or QUILLMERE_DEBUG as it was at the first call), so
// that callers can skip building messages nobody reads.
bool Pf_DebugOn(void);

// Reads QUILLMERE_DEBUG again (the first message reads it otherwise); for tests that change it.
void Pf_DebugReadEnvironment(void);

// Test seam: while a recorder is installed, messages go to it, unchanged, instead of standard error.
// Pass null to go back. The recorder is owned by the caller.
void Pf_DebugSetRecorder(std::vector<std::string>* recorder);
