// Debug output: the program's debug trace, sent to syslog at debug priority under the ident "quillmere".
#pragma once

#include <string>
#include <vector>

// Writes one message to the debug output. A null text does nothing.
void Pf_DebugOutput(const char* text);

// Test seam: while a recorder is installed, messages go to it instead of syslog.
// Pass null to go back to syslog. The recorder is owned by the caller.
void Pf_DebugSetRecorder(std::vector<std::string>* recorder);
