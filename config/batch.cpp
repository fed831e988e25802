#include "config/batch.h"

#include "config/app_settings.h"
#include "config/cli_builtin_tree.h"
#include "config/cli_handlers.h"
#include "config/cli_msg.h"
#include "config/cli_tree.h"
#include "config/cli_value.h"
#include "config/key_table.h"
#include "config/pack_image.h"
#include "core/file_io.h"
#include "core/text.h"
#include "platform/pf_debug.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

PackDocument g_batchDoc;

static const char LOG_OK[] = "Process completely - Ok\n";
static const char LOG_FAILED[] = "Process completely - Failed\n";
static const char SECRET_MASK[] = "********";

// Handler tables whose rows carry a secret field: their values never reach the log or the debug
// output in the clear.
static const int32_t SECRET_TABLE_SLOTS[] = {
    23, // DDNS SERVER_SETTINGS: server, host, id, password, NAT
    31, // TRANSIT_CALL PIN: code, enable, level
};
// Keys held as plain text whose values are secrets all the same: the SNMP communities grant access
// to the gateway, and a PIN code lets a caller through.
static const char* const SECRET_TEXT_KEYS[] = { "SnmpGetCommunity", "SnmpSetCommunity", "SnmpTrapCommunity",
                                                "PinCode" };

// ---------------------------------------------------------------------------------------------
// Text helpers

bool Batch_IsCommentLine(const char* line)
{
    if (line == nullptr)
        return false;
    while (*line == ' ')
        line++;
    return *line == '#';
}

void Batch_SqueezeBlanks(char* line)
{
    if (line == nullptr)
        return;
    char* out = line;
    char prev = '\0';
    for (const char* in = line; *in != '\0'; in++) {
        if (*in == '\r' || *in == '\n')
            continue;
        if (*in == ' ' && prev == ' ')
            continue;
        prev = *in;
        *out++ = *in;
    }
    *out = '\0';
}

std::string Batch_NodePath(ConfigTreeNode* node)
{
    std::string path;
    // The root is the node without a parent; its own name never enters the path.
    for (; node != nullptr && node->parent != nullptr; node = node->parent)
        path = std::string(cli_node_name(node)) + " " + path;
    return path;
}

static bool IsValueNode(ConfigTreeNode* node)
{
    int kind = cli_node_kind(node);
    return kind == CLI_KIND_KEY || (kind == CLI_KIND_DIR && node->handler != nullptr);
}

// A node whose value is, or holds, a password or another secret.
static bool IsSecretNode(ConfigTreeNode* node)
{
    if (node == nullptr)
        return false;
    if (cli_node_kind(node) == CLI_KIND_KEY) {
        if (!KeyTable_IsValidKey(node->keyIndex))
            return false;
        const KeyInfoRow& key = g_keyTable[node->keyIndex];
        if (key.type == KEYTYPE_PASS)
            return true;
        for (const char* name : SECRET_TEXT_KEYS) {
            if (key.name != nullptr && strcmp(key.name, name) == 0)
                return true;
        }
        return false;
    }
    if (node->handler == nullptr)
        return false;
    int32_t slot = cli_handler_index(node->handler);
    for (int32_t secret : SECRET_TABLE_SLOTS) {
        if (slot == secret)
            return true;
    }
    return false;
}

static void DebugLine(const std::string& line)
{
    Pf_DebugOutput(line.c_str());
}

void Batch_WriteKeyList(ConfigTreeNode* node, FILE* file)
{
    if (node == nullptr)
        return;
    if (IsValueNode(node)) {
        std::string line = Batch_NodePath(node) + "\n";
        DebugLine(line);
        if (file != nullptr)
            fputs(line.c_str(), file);
    }
    int count = PtrArray_Count(&node->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyList(static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i)), file);
}

static bool IsSelected(ConfigTreeNode* node)
{
    if (cli_node_kind(node) == CLI_KIND_KEY)
        return PackDocument_GetKeyFlag(&g_batchDoc, node->keyIndex) == 1;
    if (g_batchDoc.keyFlags == nullptr)
        return false;
    return node->handler(CLI_OP_IS_SELECTED, node, 0, g_batchDoc.keyFlags) != 0;
}

// Where the CLI text writer reports the values it leaves out, and how many it left out.
static FILE* s_writeLog = nullptr;
static int s_valuesLeftOut = 0;

// Whether the value of instance or row index of a node can stand in a CLI line and read back the same.
// A line break would end the line and make the rest a line of its own. A table row must split back
// into the very fields it holds, which its handler tells (a row shows an empty field as two blanks in a
// row and still reads back). Any other value is read back as its blank-separated words joined by single
// blanks, so it may not begin or end with a blank nor hold two in a row.
static bool ValueFitsLine(ConfigTreeNode* node, int32_t index, const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos)
        return false;
    int row = cli_row_text_reads_back(node, index, value.c_str());
    if (row >= 0)
        return row == 1;
    if (value.empty())
        return true;
    return value.front() != ' ' && value.back() != ' ' && value.find("  ") == std::string::npos;
}

static void WriteValueLine(FILE* file, ConfigTreeNode* node, const std::string& path, int index,
                           bool withIndex, const std::string& value, bool secret)
{
    std::string number = withIndex ? std::to_string(index) + " " : std::string();
    std::string head = path + " " + number;
    if (!ValueFitsLine(node, index, value)) {
        // The line is left out; the log names the option, never the value.
        std::string line = "Can't write '" + path + number + SECRET_MASK + "' Value\n";
        DebugLine(line);
        if (s_writeLog != nullptr)
            fputs(line.c_str(), s_writeLog);
        s_valuesLeftOut++;
        return;
    }
    std::string line = head + value + "\n";
    // The file carries the value as the gateway needs it; the debug trace never shows a password.
    if (Pf_DebugOn())
        DebugLine(secret ? head + SECRET_MASK + "\n" : line);
    if (file != nullptr)
        fputs(line.c_str(), file);
}

void Batch_WriteKeyValues(ConfigTreeNode* node, FILE* file)
{
    if (node == nullptr)
        return;
    if (IsValueNode(node) && IsSelected(node)) {
        std::string path = Batch_NodePath(node);
        bool secret = IsSecretNode(node);
        // Only the rows a table holds: a row past its end would be written empty and refused when
        // the text is read back.
        int32_t rows = cli_handler_rows(node);
        if (cli_node_count(node) < 2 && rows > 0) {
            // A value whose first word is "0" would read back as the index and the rest: such a
            // value is written after its index (a row may begin with empty fields before that word).
            std::string value = cli_node_text(node, 0);
            size_t word = value.find_first_not_of(' ');
            bool withIndex = word != std::string::npos && value.compare(word, 2, "0 ") == 0;
            WriteValueLine(file, node, path, 0, withIndex, value, secret);
        } else {
            for (int32_t i = 0; i < rows; i++)
                WriteValueLine(file, node, path, i, true, cli_node_text(node, i), secret);
        }
    }
    int count = PtrArray_Count(&node->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyValues(static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i)), file);
}

// ---------------------------------------------------------------------------------------------
// Arguments

static bool IsOption(const char* arg, const char* option)
{
    return Str_EqualNoCase(arg, option);
}

// The name at argv[i] when there is one that does not begin with "-".
static bool TakeName(int argc, char** argv, int i, std::string* name)
{
    if (i >= argc || argv[i][0] == '-')
        return false;
    *name = argv[i];
    return true;
}

// The default output of an input: its name and the suffix. A name that ends in "/" names a directory
// (refused as an input before anything is written): no output name is formed inside it, or a failed
// run would empty or remove a file such as "~/.profile" that it was never given.
static void DefaultOutput(std::string* output, const std::string& input, const char* suffix)
{
    if (output->empty() && !input.empty() && input.back() != '/')
        *output = input + suffix;
}

// A conversion with a template and an input file: the cursor moves to each of the two names in
// turn, taking it when it does not begin with "-"; the output defaults to the input's name and the
// suffix. False when the cursor has moved past the last argument.
static bool ScanTemplateAndInput(BatchRequest* req, int mode, const char* suffix, int argc, char** argv,
                                 int* i)
{
    req->mode = mode;
    (*i)++;
    TakeName(argc, argv, *i, &req->tpl[mode]);
    if (*i >= argc)
        return false;
    (*i)++;
    if (TakeName(argc, argv, *i, &req->input[mode]))
        DefaultOutput(&req->output[mode], req->input[mode], suffix);
    return *i < argc;
}

void Batch_ScanArgs(BatchRequest* req, int argc, char** argv)
{
    req->mode = BATCH_MODE_NONE;
    for (int m = 0; m < BATCH_MODE_COUNT; m++) {
        req->tpl[m].clear();
        req->input[m].clear();
        req->output[m].clear();
        req->log[m].clear();
    }
    req->exitCode = 0;
    req->allLinesOk = true;
    req->nameMissing = false;

    // Each test looks at the argument where the tests before it left the cursor, so an option
    // found where a template or input name was expected is still recognised by the tests after it.
    int i = 1;
    while (i < argc) {
        // "-out" and "-log" take the next argument as their name, whatever it begins with ("-x.cli" is
        // a name); one with nothing after it leaves the command line incomplete.
        bool isOut = IsOption(argv[i], "-out");
        if (isOut || IsOption(argv[i], "-log")) {
            if (++i >= argc) {
                req->nameMissing = true;
                break;
            }
            if (req->mode != BATCH_MODE_NONE)
                (isOut ? req->output : req->log)[req->mode] = argv[i];
            i++;
            continue;
        }
        if (IsOption(argv[i], "-cli2profile") &&
            !ScanTemplateAndInput(req, BATCH_MODE_CLI2PROFILE, ".profile", argc, argv, &i))
            break;
        if (IsOption(argv[i], "-profile2cli") &&
            !ScanTemplateAndInput(req, BATCH_MODE_PROFILE2CLI, ".cli", argc, argv, &i))
            break;
        if (IsOption(argv[i], "-export")) {
            req->mode = BATCH_MODE_EXPORT;
            i++;
            if (TakeName(argc, argv, i, &req->tpl[BATCH_MODE_EXPORT]))
                DefaultOutput(&req->output[BATCH_MODE_EXPORT], req->tpl[BATCH_MODE_EXPORT], ".lst");
            if (i >= argc)
                break;
        }
        i++;
    }
}

int Batch_ChooseMode(const BatchRequest* req)
{
    if (req->nameMissing)
        return BATCH_MODE_NONE;
    if (!req->tpl[BATCH_MODE_CLI2PROFILE].empty() && !req->input[BATCH_MODE_CLI2PROFILE].empty())
        return BATCH_MODE_CLI2PROFILE;
    if (!req->tpl[BATCH_MODE_PROFILE2CLI].empty() && !req->input[BATCH_MODE_PROFILE2CLI].empty())
        return BATCH_MODE_PROFILE2CLI;
    if (!req->tpl[BATCH_MODE_EXPORT].empty())
        return BATCH_MODE_EXPORT;
    return BATCH_MODE_NONE;
}

// ---------------------------------------------------------------------------------------------
// The conversions

// The most of one CLI line that the debug trace shows; the log gets the whole line.
static const size_t DEBUG_LINE_MAX = 4096;

// True when writing the name would write the template or the input file of the mode, by any name: a
// descriptor name (/dev/stdout) counts as the file the shell opened on it.
static bool NamesInput(const BatchRequest* req, int mode, const std::string& name)
{
    return File_WritesInput(name.c_str(), req->tpl[mode].c_str()) ||
           File_WritesInput(name.c_str(), req->input[mode].c_str());
}

// The exit code of a failed conversion of the mode (beyond its template).
static int ModeExitCode(int mode)
{
    return mode == BATCH_MODE_CLI2PROFILE   ? BATCH_EXIT_CLI2PROFILE
           : mode == BATCH_MODE_PROFILE2CLI ? BATCH_EXIT_PROFILE2CLI
                                            : BATCH_EXIT_EXPORT;
}

static void LogText(FILE* log, const char* text)
{
    if (log != nullptr)
        fputs(text, log);
}

// Ends the run with a failure: the exit code, the file and reason in the log (as on stderr) before
// its last line, and the first failure's file and reason for the one line on stderr.
static void Fail(BatchRequest* req, FILE* log, int code, const std::string& file, const std::string& reason)
{
    req->exitCode = code;
    if (req->failFile.empty()) {
        req->failFile = file;
        req->failReason = reason;
    }
    LogText(log, (Str_ShowName(file.c_str()) + ": " + reason + "\n").c_str());
    LogText(log, LOG_FAILED);
}

// The one line on stderr of a run that failed: the file, shown so that no byte of its name can split
// the line or pass for another character, and the reason.
static void PrintFailure(const std::string& file, const std::string& reason)
{
    fprintf(stderr, "quillmere: %s: %s\n", Str_ShowName(file.c_str()).c_str(), reason.c_str());
}

static std::string ErrorText(int error)
{
    return strerror(error != 0 ? error : EIO);
}

// Opens the log of the mode when one is named: an output like the others, written beside its file and
// put in place when the run ends (a device or FIFO is written where it is). False, with the reason and
// nothing made, for a log that would overwrite an input or the output, or that cannot be made.
static bool OpenLog(const BatchRequest* req, int mode, FileOutput* log, std::string* reason)
{
    *log = FileOutput();
    const std::string& path = req->log[mode];
    if (path.empty())
        return true;
    if (NamesInput(req, mode, path)) {
        *reason = "the log would overwrite an input";
        return false;
    }
    if (File_SameTarget(path.c_str(), req->output[mode].c_str())) {
        *reason = "the log would overwrite the output";
        return false;
    }
    if (!FileOutput_Open(log, path.c_str())) {
        *reason = "cannot write the log: " + ErrorText(log->error);
        return false;
    }
    return true;
}

// Leaves no older output behind a failed run: -cli2profile's is removed, the others' emptied. Only a
// regular file is: a device, a FIFO or a descriptor of the process (/dev/stdout) is left as it is,
// and never opened again, so that a FIFO whose reader has gone cannot hold the run.
static void DiscardOutput(const BatchRequest* req, int mode)
{
    if (mode == BATCH_MODE_CLI2PROFILE)
        File_Remove(req->output[mode].c_str());
    else
        File_Empty(req->output[mode].c_str());
}

// Puts the log in place. A log that did not reach its file whole fails the run as its output would:
// the output is discarded and the log left empty, so that neither is taken for this run's.
static void CloseLog(BatchRequest* req, int mode, FileOutput* log)
{
    if (log->file == nullptr || FileOutput_Commit(log))
        return;
    std::string reason = "cannot write the log: " + ErrorText(log->error);
    if (req->exitCode == BATCH_EXIT_OK)
        req->exitCode = ModeExitCode(mode);
    if (req->failFile.empty()) {
        req->failFile = req->log[mode];
        req->failReason = reason;
    }
    DiscardOutput(req, mode);
    File_Empty(req->log[mode].c_str());
}

// Opens the output of mode 2 or 3; on failure the run ends with code and the output is untouched.
static bool OpenOutput(BatchRequest* req, FILE* log, int mode, int code, FileOutput* out)
{
    const std::string& path = req->output[mode];
    if (!FileOutput_Open(out, path.c_str())) {
        Fail(req, log, code, path, "cannot write the output: " + ErrorText(out->error));
        return false;
    }
    return true;
}

// Completes the output of mode 2 or 3 when ok; otherwise, or when that fails, leaves it empty so that
// no older contents are taken for this run's. An output that failed to take what was written is never
// opened again: a FIFO whose reader went away would wait for another for ever.
static void CloseOutput(BatchRequest* req, FILE* log, int mode, int code, FileOutput* out, bool ok)
{
    if (!ok) {
        FileOutput_Abandon(out, true);
        return;
    }
    if (FileOutput_Commit(out))
        return;
    Fail(req, log, code, req->output[mode], "cannot write the output: " + ErrorText(out->error));
    DiscardOutput(req, mode);
}

// Writes "Set '<shown>' Ok|Failed" or "Can't find '<shown>' Key" to the log, where shown is the first
// n characters of the line, followed by the mask when mask is set; "Set" lines also go to the debug
// output.
static void LogLine(FILE* log, const char* head, const char* line, size_t n, bool mask, const char* tail)
{
    if (log != nullptr) {
        fputs(head, log);
        fwrite(line, 1, n, log);
        if (mask)
            fputs(SECRET_MASK, log);
        fputs(tail, log);
    }
    if (head[0] == 'S' && Pf_DebugOn()) {
        std::string trace = std::string(head) + std::string(line, n < DEBUG_LINE_MAX ? n : DEBUG_LINE_MAX);
        if (mask)
            trace += SECRET_MASK;
        DebugLine(trace + tail);
    }
}

static char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the first n bytes of word are name, ASCII case ignored.
static bool BeginsNoCase(const char* word, const char* name, size_t n)
{
    for (size_t k = 0; k < n; k++) {
        if (AsciiLower(word[k]) != AsciiLower(name[k]))
            return false;
    }
    return true;
}

// The characters option names are made of.
static bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// How much of a name that was not found under parent the log may show (n bytes at word): no value can
// follow a secret option's name there, whatever separates them ("PPPOE_PASSWORD<TAB>x", "AUTH_PWD=x",
// or nothing at all). The name of a secret child that begins the word, or else the word's lead of
// the characters that names are made of.
static size_t ShownNameLength(ConfigTreeNode* parent, const char* word, size_t n)
{
    size_t shown = 0;
    int count = PtrArray_Count(&parent->children);
    for (int i = 0; i < count; i++) {
        ConfigTreeNode* child = static_cast<ConfigTreeNode*>(PtrArray_Get(&parent->children, i));
        const char* name = cli_node_name(child);
        size_t length = strlen(name);
        if (length > shown && length <= n && IsSecretNode(child) && BeginsNoCase(word, name, length))
            shown = length;
    }
    if (shown > 0)
        return shown;
    while (shown < n && IsNameChar(word[shown]))
        shown++;
    return shown;
}

// Sets a table row from its line as the writer wrote it, before runs of blanks were squeezed: there
// every blank after the value's start separates two fields, so an empty field shows as two blanks in
// a row or a blank at either end. skip is the number of names (and index) before the value; the writer
// puts two blanks between the last name and the value, one after an index. A line that gives the row
// more fields this way than it holds is refused whole, never cut to the row.
static int SetRowFromWrittenLine(ConfigTreeNode* node, int32_t index, const char* raw, int skip, bool indexed)
{
    const char* p = raw;
    for (int k = 0; k < skip; k++) {
        while (*p == ' ')
            p++;
        while (*p != '\0' && *p != ' ')
            p++;
    }
    for (int b = 0; b < (indexed ? 1 : 2) && *p == ' '; b++)
        p++;
    std::string value(p);
    std::vector<char*> fields(1, &value[0]);
    for (size_t k = 0; k < value.size(); k++) {
        if (value[k] == ' ') {
            value[k] = '\0';
            fields.push_back(&value[k + 1]);
        }
    }
    char** savedArgv = g_cliArgv;
    int32_t savedArgc = g_cliArgc;
    int32_t savedFirst = g_cliFirstValueArg;
    g_cliArgv = fields.data();
    g_cliArgc = static_cast<int32_t>(fields.size());
    g_cliFirstValueArg = 0;
    int ok = cli_node_set_text(node, index, p);
    g_cliArgv = savedArgv;
    g_cliArgc = savedArgc;
    g_cliFirstValueArg = savedFirst;
    return ok;
}

// One CLI entry line, normalised (single blanks, at most one leading and one trailing), of length
// len: walks the option path and sets the value. The line is worked on in place, without copies, so
// that memory stays bounded by the longest line.
//
// The tokens after the option: for an option with more than one instance or row, an index and the
// value ("PATH n " sets instance n to the empty text, as the writer writes it) or a single token,
// the value of instance 0; for any other option all of them, joined by single blanks, are the value,
// unless the first is "0" and more follow: then that is the index of the one instance.
// A trailing blank means something only after an index. A table row that has too few fields this
// way is read again from raw, the line before squeezing (null when squeezing changed nothing), where
// empty fields keep their place.
static void CliApplyLine(BatchRequest* req, FILE* log, char* line, size_t len, const char* raw)
{
    auto tokenEnd = [&](size_t at, size_t limit) {
        const void* blank = memchr(line + at, ' ', limit - at);
        return blank != nullptr ? static_cast<size_t>(static_cast<const char*>(blank) - line) : limit;
    };

    ConfigTreeNode* node = g_cliRoot;
    ConfigTreeNode* parent = g_cliRoot; // the node under which the last name was looked for
    size_t missAt = 0;     // where the name not found begins
    size_t walked = 0;     // end of the last name looked at
    int names = 0;         // names walked
    size_t valueAt = len;  // where the tokens after the option begin
    PtrArray found;
    PtrArray_Init(&found, -1, 1);
    for (size_t at = 0; at <= len;) {
        size_t end = tokenEnd(at, len);
        if (end > at) {
            char saved = line[end];
            line[end] = '\0';
            int matched = cli_find_child(node, line + at, &found);
            line[end] = saved;
            walked = end;
            names++;
            if (matched != 1) {
                parent = node;
                missAt = at;
                node = nullptr;
                break;
            }
            node = static_cast<ConfigTreeNode*>(PtrArray_Get(&found, 0));
            if (IsValueNode(node)) {
                valueAt = end < len ? end + 1 : len;
                break;
            }
        }
        at = end + 1;
    }
    PtrArray_Destroy(&found, false);

    bool trailing = len > 0 && line[len - 1] == ' ';
    size_t trimmed = trailing ? len - 1 : len;
    if (node == nullptr || node == g_cliRoot) {
        // Only the names up to the one not found, and of that one no more than a name: whatever
        // follows may be a value, even a password.
        size_t shown = node == nullptr ? missAt + ShownNameLength(parent, line + missAt, walked - missAt) : walked;
        LogLine(log, "Can't find '", line, shown, shown < walked, "' Key\n");
        req->allLinesOk = false;
        return;
    }

    bool ok = true;
    bool wellFormed = true;
    bool indexed = false;  // the word after the option is taken as its index
    size_t valueStart = valueAt < trimmed ? valueAt : trimmed;
    size_t shownEnd = trimmed;
    if (!IsValueNode(node)) {
        // A path that ends at a directory names nothing to set.
        ok = cli_node_set_text(node, 0, "") != 0;
    } else {
        int32_t index = 0;
        int32_t count = cli_node_count(node);
        if (count >= 2 && valueAt < trimmed) {
            size_t end = tokenEnd(valueAt, trimmed);
            bool single = end >= trimmed;
            if (!single || trailing) {
                // The index must be a plain decimal number naming an instance of the option.
                size_t digits = end - valueAt;
                wellFormed = digits <= 9;
                for (size_t k = valueAt; wellFormed && k < end; k++)
                    wellFormed = line[k] >= '0' && line[k] <= '9';
                if (wellFormed) {
                    index = static_cast<int32_t>(strtol(line + valueAt, nullptr, 10));
                    wellFormed = index < count;
                }
                indexed = true;
                valueStart = single ? trimmed : end + 1;
                if (single)
                    shownEnd = len; // the blank after the index is what empties the instance
            }
        } else if (valueAt < trimmed) {
            // One instance: "PATH 0 value" names it by its index, as a CLI line may; any other
            // words are the value, blanks and all.
            size_t end = tokenEnd(valueAt, trimmed);
            if (end < trimmed && end == valueAt + 1 && line[valueAt] == '0') {
                indexed = true;
                valueStart = end + 1;
            }
        }
        if (wellFormed) {
            char saved = line[trimmed];
            line[trimmed] = '\0';
            g_cliError = 0;
            ok = cli_node_set_text(node, index, line + valueStart) != 0;
            line[trimmed] = saved;
            if (!ok && raw != nullptr && node->handler != nullptr && g_cliError == CLI_MSG_TOO_FEW_PARAMETERS)
                ok = SetRowFromWrittenLine(node, index, raw, names + (indexed ? 1 : 0), indexed) != 0;
            // A stored value selects its option, a table row its table. A refused one stores nothing
            // and leaves the selection as it was: the template's value, or one an earlier line stored,
            // is still what the profile carries.
            if (ok && cli_node_kind(node) == CLI_KIND_KEY)
                PackDocument_SetKeyFlag(&g_batchDoc, node->keyIndex, 1);
            else if (ok && g_batchDoc.keyFlags != nullptr)
                node->handler(CLI_OP_SELECT, node, 1, g_batchDoc.keyFlags);
        } else {
            // A malformed line changes nothing, not even the selection.
            ok = false;
        }
    }

    // Every word after a password's path is masked, blanks and all: only an index that the line was
    // read with stays, as any other word may be part of the secret.
    size_t secretAt = indexed && wellFormed ? valueStart : valueAt;
    bool mask = IsSecretNode(node) && secretAt < trimmed;
    size_t shown = mask ? secretAt : shownEnd;
    LogLine(log, "Set '", line, shown, mask, ok ? "' Ok\n" : "' Failed\n");
    if (!ok)
        req->allLinesOk = false;
}

// Reads a text file line by line through one buffer of fixed size, so that memory stays the same
// whatever the file holds: a line ends at LF or at the end of the file, and a line longer than
// BATCH_CLI_LINE_MAX (without its LF and a CR before it) is refused before more of it is read.
struct CliLineReader {
    FILE* file;
    char* buf;      // CLI_BUFFER_SIZE bytes and one for the NUL after a last line without LF
    size_t start;   // where the next line begins
    size_t end;     // the bytes held
    bool atEnd;     // the file has no more bytes
    long line;      // number of the line handed out last, or refused
    int error;      // errno of a failed read; 0 for a line too long
};

enum { CLI_READ_CHUNK = 64 * 1024, CLI_BUFFER_SIZE = BATCH_CLI_LINE_MAX + 2 + CLI_READ_CHUNK };

// Answers 1 with the next line in *text (NUL-terminated in place, without its LF; a CR before it
// stays), 0 at the end of the file, -1 for a read error or a line too long.
static int NextCliLine(CliLineReader* r, char** text)
{
    for (;;) {
        char* begin = r->buf + r->start;
        size_t held = r->end - r->start;
        char* lf = static_cast<char*>(memchr(begin, '\n', held));
        if (lf != nullptr || r->atEnd) {
            if (lf == nullptr && held == 0)
                return 0;
            size_t n = lf != nullptr ? static_cast<size_t>(lf - begin) : held;
            r->line++;
            if ((n > 0 && begin[n - 1] == '\r' ? n - 1 : n) > BATCH_CLI_LINE_MAX)
                return -1;
            begin[n] = '\0';
            r->start += lf != nullptr ? n + 1 : n;
            *text = begin;
            return 1;
        }
        // No line end yet: a line that has outgrown the limit already is not read on.
        if (held > BATCH_CLI_LINE_MAX + 1) {
            r->line++;
            return -1;
        }
        memmove(r->buf, begin, held);
        r->start = 0;
        r->end = held;
        errno = 0;
        size_t got = fread(r->buf + r->end, 1, CLI_BUFFER_SIZE - r->end, r->file);
        r->end += got;
        if (got == 0) {
            // A failed read is never taken for the end of the file.
            if (ferror(r->file)) {
                r->error = errno != 0 ? errno : EIO;
                return -1;
            }
            r->atEnd = true;
        }
    }
}

bool Batch_ApplyCliText(BatchRequest* req, FILE* cli, FILE* log, std::string* reason)
{
    CliLineReader reader = { cli, static_cast<char*>(malloc(CLI_BUFFER_SIZE + 1)), 0, 0, false, 0, 0 };
    if (reader.buf == nullptr) {
        *reason = ErrorText(ENOMEM);
        return false;
    }
    std::string unsqueezed;
    char* raw = nullptr;
    int got;
    while ((got = NextCliLine(&reader, &raw)) > 0) {
        if (Batch_IsCommentLine(raw))
            continue;
        // A NUL inside a line ends the line there, as it ends any text. Only a line with a run of
        // blanks is kept as it was, for the table rows that need it.
        bool runs = strstr(raw, "  ") != nullptr;
        unsqueezed.clear();
        for (const char* c = raw; runs && *c != '\0'; c++) {
            if (*c != '\r' && *c != '\n')
                unsqueezed.push_back(*c);
        }
        Batch_SqueezeBlanks(raw);
        CliApplyLine(req, log, raw, strlen(raw), runs ? unsqueezed.c_str() : nullptr);
    }
    free(reader.buf);
    if (got == 0)
        return true;
    if (reader.error != 0)
        *reason = ErrorText(reader.error);
    else
        *reason = "line " + std::to_string(reader.line) + " is longer than " + std::to_string(BATCH_CLI_LINE_MAX) +
                  " bytes";
    return false;
}

static void Batch_CliToProfile(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_CLI2PROFILE;
    const std::string& output = req->output[m];
    g_cliStore = &g_batchDoc.store;
    // Only a regular file: a FIFO or a device such as /dev/zero could stall or never end the run.
    int error = FILE_READ_OK;
    FILE* cli = File_OpenRegular(req->input[m].c_str(), &error);
    if (cli == nullptr) {
        Fail(req, log, BATCH_EXIT_CLI2PROFILE, req->input[m],
             std::string("cannot read the CLI file: ") + File_ReadErrorText(error));
        File_Remove(output.c_str());
        return;
    }
    // The selection starts as the template brought it: the profile carries the keys the template
    // selects plus those the CLI text sets.
    std::string reason;
    bool read = Batch_ApplyCliText(req, cli, log, &reason);
    fclose(cli);
    if (!read) {
        Fail(req, log, BATCH_EXIT_CLI2PROFILE, req->input[m], "cannot read the CLI file: " + reason);
        File_Remove(output.c_str());
        return;
    }

    errno = 0;
    if (!PackDocument_SaveProfile(&g_batchDoc, output.c_str())) {
        Fail(req, log, BATCH_EXIT_CLI2PROFILE, output, "cannot write the profile: " + ErrorText(errno));
        File_Remove(output.c_str());
        return;
    }
    LogText(log, req->allLinesOk ? LOG_OK : LOG_FAILED);
}

// Reads a pack file whole: only a regular file, refused before it is read when it is too large to
// be a pack.
static uint8_t* LoadPackFile(const std::string& path, int* size, std::string* reason)
{
    int error = FILE_READ_OK;
    uint8_t* image = static_cast<uint8_t*>(File_LoadRegular(path.c_str(), PACK_FILE_MAX, size, &error));
    if (image == nullptr)
        *reason = error == FILE_READ_TOO_LARGE ? "too large to be a pack" : File_ReadErrorText(error);
    return image;
}

static void Batch_ProfileToCli(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_PROFILE2CLI;
    FileOutput out;
    if (!OpenOutput(req, log, m, BATCH_EXIT_PROFILE2CLI, &out))
        return;
    int size = 0;
    std::string reason;
    uint8_t* image = LoadPackFile(req->input[m], &size, &reason);
    bool ok = image != nullptr && size > 0;
    if (ok && !Pack_Verify(image, &size, false)) {
        ok = false;
        reason = "not a sound profile";
    }
    if (ok) {
        if (g_batchDoc.keyFlags != nullptr && g_batchDoc.recordCount > 0)
            memset(g_batchDoc.keyFlags, 0, static_cast<size_t>(g_batchDoc.recordCount));
        int applied = PackDocument_ApplyProfile(&g_batchDoc, image, size, g_batchDoc.keyFlags);
        g_cliStore = &g_batchDoc.store;
        ok = applied == PROFILE_APPLY_UNCHANGED || applied == PROFILE_APPLY_CHANGED;
        if (!ok)
            reason = "the profile does not fit the template";
    }
    free(image);
    if (!ok) {
        Fail(req, log, BATCH_EXIT_PROFILE2CLI, req->input[m], "cannot use the profile: " + reason);
        CloseOutput(req, log, m, BATCH_EXIT_PROFILE2CLI, &out, false);
        return;
    }
    s_writeLog = log;
    s_valuesLeftOut = 0;
    int count = PtrArray_Count(&g_cliRoot->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyValues(static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, i)), out.file);
    s_writeLog = nullptr;
    CloseOutput(req, log, m, BATCH_EXIT_PROFILE2CLI, &out, true);
    if (req->exitCode == BATCH_EXIT_OK)
        LogText(log, s_valuesLeftOut == 0 ? LOG_OK : LOG_FAILED);
}

static void Batch_ExportKeyList(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_EXPORT;
    FileOutput out;
    if (!OpenOutput(req, log, m, BATCH_EXIT_EXPORT, &out))
        return;
    int count = PtrArray_Count(&g_cliRoot->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyList(static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, i)), out.file);
    CloseOutput(req, log, m, BATCH_EXIT_EXPORT, &out, true);
    if (req->exitCode == BATCH_EXIT_OK)
        LogText(log, LOG_OK);
}

// Whether the template or the input of the mode names a directory (also a name ending in "/", whatever
// is there): the name in *name and the line's reason, as a failed read of it would give them.
static bool NamesDirectory(const BatchRequest* req, int mode, std::string* name, std::string* reason)
{
    const std::string* inputs[] = { &req->tpl[mode], &req->input[mode] };
    for (const std::string* input : inputs) {
        struct stat st;
        bool isDir = stat(input->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (input->empty() || (!isDir && input->back() != '/'))
            continue;
        int error = FILE_READ_NOT_REGULAR;
        if (!isDir) {
            FILE* f = File_OpenRegular(input->c_str(), &error);
            if (f != nullptr)
                fclose(f);
        }
        *name = *input;
        *reason = input == &req->tpl[mode]                ? "cannot load the template: "
                  : mode == BATCH_MODE_CLI2PROFILE ? "cannot read the CLI file: "
                                                   : "cannot use the profile: ";
        *reason += File_ReadErrorText(error);
        return true;
    }
    return false;
}

// Whether the log and the output of the mode may be written where their names say: a name of one of
// the process's own descriptors (/dev/fd/3) must name one the program was started with, open for
// writing. False, with the name and the line's reason, for the first that may not.
static bool DescriptorsWritable(const BatchRequest* req, int mode, std::string* name, std::string* reason)
{
    const std::string* outputs[] = { &req->log[mode], &req->output[mode] };
    for (const std::string* output : outputs) {
        int why = File_CheckDescriptor(output->c_str());
        if (why == FILE_DESCRIPTOR_OK)
            continue;
        *name = *output;
        *reason = output == &req->log[mode]           ? "cannot write the log: "
                  : mode == BATCH_MODE_CLI2PROFILE ? "cannot write the profile: "
                                                   : "cannot write the output: ";
        *reason += File_DescriptorErrorText(why);
        return false;
    }
    return true;
}

static const char USAGE[] =
    "usage: quillmere -cli2profile TEMPLATE CLI | -profile2cli TEMPLATE PROFILE | -export TEMPLATE"
    " [-out FILE] [-log FILE]\n";

int Batch_Execute(int argc, char** argv)
{
    BatchRequest req;
    Batch_ScanArgs(&req, argc, argv);
    int mode = Batch_ChooseMode(&req);
    FileOutput log;
    std::string reason;
    if (mode == BATCH_MODE_NONE) {
        // The log named with the last conversion still says that nothing was done.
        if (req.mode != BATCH_MODE_NONE && OpenLog(&req, req.mode, &log, &reason)) {
            LogText(log.file, LOG_FAILED);
            FileOutput_Commit(&log);
        }
        fputs(USAGE, stderr);
        return BATCH_EXIT_NO_MODE;
    }
    // An input that is a directory ends the run before any output or log is touched.
    std::string directory;
    if (NamesDirectory(&req, mode, &directory, &reason)) {
        PrintFailure(directory, reason);
        return directory == req.tpl[mode] ? BATCH_EXIT_BAD_TEMPLATE : ModeExitCode(mode);
    }
    // So does a descriptor name (/dev/fd/3) of a descriptor that was not open for writing at the start,
    // as the shell's own redirection would fail: what its number holds now is not the caller's.
    std::string name;
    if (!DescriptorsWritable(&req, mode, &name, &reason)) {
        PrintFailure(name, reason);
        return ModeExitCode(mode);
    }
    // The log is an output like the others: one that cannot be made, or would overwrite an input or
    // the output, ends the run before anything is written.
    if (!OpenLog(&req, mode, &log, &reason)) {
        PrintFailure(req.log[mode], reason);
        return ModeExitCode(mode);
    }
    const std::string& output = req.output[mode];
    if (NamesInput(&req, mode, output)) {
        Fail(&req, log.file, ModeExitCode(mode), output, "the output would overwrite an input");
    } else {
        PackDocument_Reset(&g_batchDoc);
        cli_init();
        g_appCfg.Load(); // as far as the file is sound, without a word
        cli_build_option_tree(0, 0);
        const std::string& tpl = req.tpl[mode];
        int tplSize = 0;
        uint8_t* image = LoadPackFile(tpl, &tplSize, &reason);
        bool loaded = image != nullptr;
        if (loaded && (!PackDocument_LoadImage(&g_batchDoc, image, tplSize) || !g_batchDoc.holdsTemplate)) {
            // Only a template will do here: a profile would be written through as if it were one.
            loaded = false;
            reason = "not a sound template";
        }
        if (!loaded) {
            Fail(&req, log.file, BATCH_EXIT_BAD_TEMPLATE, tpl, "cannot load the template: " + reason);
            DiscardOutput(&req, mode);
        } else {
            switch (mode) {
            case BATCH_MODE_CLI2PROFILE:
                Batch_CliToProfile(&req, log.file);
                break;
            case BATCH_MODE_PROFILE2CLI:
                Batch_ProfileToCli(&req, log.file);
                break;
            default:
                Batch_ExportKeyList(&req, log.file);
                break;
            }
        }
        PackDocument_Free(&g_batchDoc);
        g_cliStore = nullptr;
        cli_exit();
    }
    CloseLog(&req, mode, &log);
    if (req.exitCode != BATCH_EXIT_OK)
        PrintFailure(req.failFile, req.failReason);
    return req.exitCode;
}

void Batch_Run(int argc, char** argv)
{
    // An interrupted run leaves no temporary file, and a file-size limit is a failed write.
    File_CleanUpOnSignals();
    int code = Batch_Execute(argc, argv);
    exit(code);
}
