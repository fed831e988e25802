// Batch conversions: one conversion per process, run from the command line without any window,
// between CLI text files, profiles and key lists on a template, with a log file and an exit code.
//
// CLI text (".cli"): one entry per line, the option path (node names from a top-level directory down
// to a key leaf or handler node, each followed by one blank), a second blank, then the value, or for an
// option of more than one instance the instance index, a blank and the value (which may be empty).
// Lines whose first non-blank character is "#" are comments. A line holds at most BATCH_CLI_LINE_MAX
// bytes besides its line end (LF or CR LF).
// Key list (".lst"): the option path of every key leaf and handler node, one per line.
#pragma once

#include "config/pack_document.h"

#include <cstdio>
#include <string>

struct ConfigTreeNode;

// Exit codes of a batch run (the shell sees them modulo 256: 255, 254, ...).
enum BatchExitCode {
    BATCH_EXIT_OK = 0,
    BATCH_EXIT_NO_MODE = -1,       // no conversion is completely named
    BATCH_EXIT_BAD_TEMPLATE = -2,  // the template cannot be loaded (or is not a template)
    BATCH_EXIT_CLI2PROFILE = -3,   // the CLI file cannot be opened, or the profile cannot be saved
    BATCH_EXIT_PROFILE2CLI = -4,   // the output cannot be made, or the profile is unusable
    BATCH_EXIT_EXPORT = -5         // the key list cannot be made
};

enum {
    BATCH_CLI_LINE_MAX = 64 * 1024 // longest CLI line read, without its line end
};

enum BatchMode {
    BATCH_MODE_NONE = 0,
    BATCH_MODE_CLI2PROFILE = 1, // "-cli2profile" template cli
    BATCH_MODE_PROFILE2CLI = 2, // "-profile2cli" template profile
    BATCH_MODE_EXPORT = 3,      // "-export" template
    BATCH_MODE_COUNT = 4
};

// What the argument scan found. Each mode keeps its own names; a name never given is empty.
struct BatchRequest {
    int mode;                            // the conversion named last; routes "-out" and "-log"
    std::string tpl[BATCH_MODE_COUNT];   // template of each mode
    std::string input[BATCH_MODE_COUNT]; // CLI file (mode 1) or profile (mode 2)
    std::string output[BATCH_MODE_COUNT];
    std::string log[BATCH_MODE_COUNT];
    int exitCode;                        // starts at 0
    bool allLinesOk;                     // mode 1: every entry line was set
    bool nameMissing;                    // "-out" or "-log" ended the arguments: nothing runs
    std::string failFile;                // the file named by the first failure that ends the run
    std::string failReason;              // what went wrong with it
};

extern PackDocument g_batchDoc; // the one document of a batch run

// --- the run ---
// Scans the arguments, runs the one conversion and ends the process with its exit code.
[[noreturn]] void Batch_Run(int argc, char** argv);
// The same without ending the process: answers the exit code.
int Batch_Execute(int argc, char** argv);
// Fills req from the arguments (argv[0] is the program's own name).
void Batch_ScanArgs(BatchRequest* req, int argc, char** argv);
// The mode that runs: the first complete one in the order 1, 2, 3; BATCH_MODE_NONE when none is, or
// when an "-out" or "-log" lacks its name.
int Batch_ChooseMode(const BatchRequest* req);
// Reads CLI text from cli line by line and applies each entry line to the store g_cliStore and the
// selection of g_batchDoc, with its "Set" or "Can't find" line in log (when given) and the debug
// output; a line that is not set clears req->allLinesOk. False, with the reason, on a read error or
// a line longer than BATCH_CLI_LINE_MAX (named by its number): nothing after it is read, the lines
// before it have been applied. Memory stays bounded whatever the file holds.
bool Batch_ApplyCliText(BatchRequest* req, FILE* cli, FILE* log, std::string* reason);

// --- text helpers ---
// True when the first character of the line that is not a blank is "#".
bool Batch_IsCommentLine(const char* line);
// In place: drops CR and LF and every blank that follows a blank.
void Batch_SqueezeBlanks(char* line);
// The option path of a node in its written form: every name from the top-level directory down to
// the node, each followed by one blank. The walk stops below the root, whatever the root is named.
std::string Batch_NodePath(ConfigTreeNode* node);
// Writes the option path of every key leaf and handler node at and below node, a node before its
// children, to the debug output and, when file is given, to file.
void Batch_WriteKeyList(ConfigTreeNode* node, FILE* file);
// Writes the CLI text of every selected key leaf and handler node at and below node, a table only up to
// the rows it holds, so that the text reads back line by line. A value that the text cannot carry as it
// is (a line break; a table row whose text would not split back into the fields it holds; any other
// value with a leading, trailing or doubled blank) is left out and reported to the run's log.
void Batch_WriteKeyValues(ConfigTreeNode* node, FILE* file);
