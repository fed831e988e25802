// Process and console stand-ins: the environment table, memory status, console keys and the command
// runner.
#pragma once

#include <cstdint>

// The process environment table: "name=value" entries ending with a null entry.
char** Pf_Environment(void);

// Memory status in bytes: total and available physical memory, total and available virtual address
// space of this process. Null out-pointers are skipped. False only when nothing could be read.
bool Pf_MemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirt, uint64_t* availVirt);

// Console keys, read from standard input. On a terminal the check and the read switch off line
// buffering and echo for their duration, so a single key press counts.
bool Pf_ConsoleKeyWaiting(void); // true when a key can be read at once
int Pf_ConsoleReadKey(void);     // waits for one key; its byte value 0..255, -1 at end of input

// Runs a command line through /bin/sh with its standard input on a pipe from this process (closed at
// once), waits for it and answers its exit status; -1 when it cannot be started, is null, or does not
// exit normally. The line is run as it stands: it must never carry text from a file or the GUI.
int Pf_RunCommand(const char* commandLine);

// Test seam: read console keys from this descriptor instead of standard input (-1: standard input).
void Pf_ConsoleSetInput(int fd);
