#include "config/batch.h"

#include "config/app_settings.h"
#include "config/cli_builtin_tree.h"
#include "config/cli_handlers.h"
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

// Handler tables whose rows carry a password field: their values never reach the log or the
// debug output in the clear.
static const int32_t SECRET_TABLE_SLOTS[] = { 23 }; // DDNS SERVER_SETTINGS: server, host, id, password, NAT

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

// A node whose value is, or holds, a password.
static bool IsSecretNode(ConfigTreeNode* node)
{
    if (node == nullptr)
        return false;
    if (cli_node_kind(node) == CLI_KIND_KEY) {
        return KeyTable_IsValidKey(node->keyIndex) && g_keyTable[node->keyIndex].type == KEYTYPE_PASS;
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

static void WriteValueLine(FILE* file, const std::string& path, int index, bool withIndex,
                           const char* value, bool secret)
{
    std::string head = path + " ";
    if (withIndex)
        head += std::to_string(index) + " ";
    std::string line = head + value + "\n";
    // The file carries the value as the gateway needs it; the debug trace never shows a password.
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
        int32_t count = cli_node_count(node);
        if (count < 2) {
            WriteValueLine(file, path, 0, false, cli_node_text(node, 0), secret);
        } else {
            for (int32_t i = 0; i < count; i++)
                WriteValueLine(file, path, i, true, cli_node_text(node, i), secret);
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
    if (TakeName(argc, argv, *i, &req->input[mode]) && req->output[mode].empty())
        req->output[mode] = req->input[mode] + suffix;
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

    // Each test looks at the argument where the tests before it left the cursor, so an option
    // found where a name was expected is still recognised by the tests after it.
    int i = 1;
    while (i < argc) {
        std::string name;
        if (IsOption(argv[i], "-out")) {
            i++;
            if (TakeName(argc, argv, i, &name) && req->mode != BATCH_MODE_NONE)
                req->output[req->mode] = name;
            if (i >= argc)
                break;
        }
        if (IsOption(argv[i], "-log")) {
            i++;
            if (TakeName(argc, argv, i, &name) && req->mode != BATCH_MODE_NONE)
                req->log[req->mode] = name;
            if (i >= argc)
                break;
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
            if (TakeName(argc, argv, i, &req->tpl[BATCH_MODE_EXPORT]) &&
                req->output[BATCH_MODE_EXPORT].empty())
                req->output[BATCH_MODE_EXPORT] = req->tpl[BATCH_MODE_EXPORT] + ".lst";
            if (i >= argc)
                break;
        }
        i++;
    }
}

int Batch_ChooseMode(const BatchRequest* req)
{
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

// True when both names reach the same existing file.
static bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when the name reaches the template or the input file of the mode.
static bool NamesInput(const BatchRequest* req, int mode, const std::string& name)
{
    return SameFile(name, req->tpl[mode]) || SameFile(name, req->input[mode]);
}

static void LogText(FILE* log, const char* text)
{
    if (log != nullptr)
        fputs(text, log);
}

// Removes the old output and creates it empty; null when that fails.
static FILE* CreateOutput(const std::string& path)
{
    unlink(path.c_str());
    return fopen(path.c_str(), "w");
}

// One CLI entry line, already normalised: walks the option path and sets the value.
static void CliApplyLine(BatchRequest* req, FILE* log, const std::string& normalised)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        size_t blank = normalised.find(' ', start);
        tokens.push_back(normalised.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }

    ConfigTreeNode* node = g_cliRoot;
    size_t valueAt = tokens.size();
    PtrArray found;
    PtrArray_Init(&found, -1, 1);
    for (size_t t = 0; t < tokens.size() && node != nullptr; t++) {
        if (tokens[t].empty())
            continue;
        if (cli_find_child(node, tokens[t].c_str(), &found) != 1) {
            node = nullptr;
            break;
        }
        node = static_cast<ConfigTreeNode*>(PtrArray_Get(&found, 0));
        if (IsValueNode(node)) {
            valueAt = t + 1;
            break;
        }
    }
    PtrArray_Destroy(&found, false);

    if (node == nullptr || node == g_cliRoot) {
        std::string line = "Can't find '" + normalised + "' Key\n";
        LogText(log, line.c_str());
        req->allLinesOk = false;
        return;
    }

    std::vector<std::string> values;
    for (size_t t = valueAt; t < tokens.size(); t++) {
        if (!tokens[t].empty())
            values.push_back(tokens[t]);
    }

    bool ok;
    bool touchFlags = true;
    if (!IsValueNode(node)) {
        // A path that ends at a directory names nothing to set.
        ok = cli_node_set_text(node, 0, "") != 0;
        touchFlags = false;
    } else {
        int32_t index = 0;
        std::string value;
        bool wellFormed = true;
        if (values.size() == 1) {
            value = values[0];
        } else if (values.size() == 2) {
            // The index must be a plain decimal number naming an instance of the option.
            wellFormed = Str_IsNumber(values[0].c_str()) && values[0].size() <= 9;
            if (wellFormed) {
                index = static_cast<int32_t>(strtol(values[0].c_str(), nullptr, 10));
                wellFormed = index < cli_node_count(node);
            }
            value = values[1];
        } else if (values.size() > 2) {
            wellFormed = false;
        }
        if (wellFormed) {
            ok = cli_node_set_text(node, index, value.c_str()) != 0;
        } else {
            // A malformed line changes nothing, not even the selection.
            ok = false;
            touchFlags = false;
        }
    }

    if (touchFlags) {
        if (cli_node_kind(node) == CLI_KIND_KEY)
            PackDocument_SetKeyFlag(&g_batchDoc, node->keyIndex, ok ? 1 : 0);
        else if (g_batchDoc.keyFlags != nullptr)
            node->handler(CLI_OP_SELECT, node, ok ? 1 : 0, g_batchDoc.keyFlags);
    }

    std::string shown = normalised;
    if (IsSecretNode(node) && !values.empty()) {
        // Keep the path (and an index before a single value); mask the rest.
        size_t keep = values.size() == 2 ? 1 : 0;
        shown.clear();
        for (size_t t = 0; t < valueAt; t++)
            shown += tokens[t] + " ";
        size_t seen = 0;
        for (size_t t = valueAt; t < tokens.size(); t++) {
            if (tokens[t].empty())
                continue;
            shown += seen < keep ? tokens[t] : std::string(SECRET_MASK);
            shown += " ";
            seen++;
        }
        shown.pop_back();
    }
    std::string line = "Set '" + shown + "' " + (ok ? "Ok" : "Failed") + "\n";
    DebugLine(line);
    LogText(log, line.c_str());
    if (!ok)
        req->allLinesOk = false;
}

// Reads one whole line of any length; false at the end of the file.
static bool ReadLine(FILE* f, std::string* line)
{
    line->clear();
    int c;
    while ((c = fgetc(f)) != EOF) {
        line->push_back(static_cast<char>(c));
        if (c == '\n')
            return true;
    }
    return !line->empty();
}

static void Batch_CliToProfile(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_CLI2PROFILE;
    g_cliStore = &g_batchDoc.store;
    if (NamesInput(req, m, req->output[m])) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_CLI2PROFILE;
        return;
    }
    FILE* cli = fopen(req->input[m].c_str(), "r");
    if (cli == nullptr) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_CLI2PROFILE;
        return;
    }
    // The selection starts as the template brought it: the profile carries the keys the template
    // selects plus those the CLI text sets.
    std::string raw;
    while (ReadLine(cli, &raw)) {
        if (Batch_IsCommentLine(raw.c_str()))
            continue;
        std::vector<char> buf(raw.begin(), raw.end());
        buf.push_back('\0');
        Batch_SqueezeBlanks(buf.data());
        std::string normalised(buf.data());
        while (!normalised.empty() && normalised.back() == ' ')
            normalised.pop_back();
        CliApplyLine(req, log, normalised);
    }
    fclose(cli);

    unlink(req->output[m].c_str());
    if (!PackDocument_SaveProfile(&g_batchDoc, req->output[m].c_str())) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_CLI2PROFILE;
        return;
    }
    LogText(log, req->allLinesOk ? LOG_OK : LOG_FAILED);
}

static void Batch_ProfileToCli(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_PROFILE2CLI;
    if (NamesInput(req, m, req->output[m])) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_PROFILE2CLI;
        return;
    }
    FILE* out = CreateOutput(req->output[m]);
    if (out == nullptr) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_PROFILE2CLI;
        return;
    }
    int size = 0;
    uint8_t* image = static_cast<uint8_t*>(File_Load(req->input[m].c_str(), &size));
    bool ok = image != nullptr && size > 0;
    if (ok)
        ok = Pack_Verify(image, &size, false);
    if (ok) {
        if (g_batchDoc.keyFlags != nullptr && g_batchDoc.recordCount > 0)
            memset(g_batchDoc.keyFlags, 0, static_cast<size_t>(g_batchDoc.recordCount));
        int applied = PackDocument_ApplyProfile(&g_batchDoc, image, size, g_batchDoc.keyFlags);
        g_cliStore = &g_batchDoc.store;
        ok = applied == PROFILE_APPLY_UNCHANGED || applied == PROFILE_APPLY_CHANGED;
    }
    if (ok) {
        int count = PtrArray_Count(&g_cliRoot->children);
        for (int i = 0; i < count; i++)
            Batch_WriteKeyValues(static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, i)), out);
    }
    free(image);
    if (fclose(out) != 0)
        ok = false;
    if (!ok) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_PROFILE2CLI;
        return;
    }
    LogText(log, LOG_OK);
}

static void Batch_ExportKeyList(BatchRequest* req, FILE* log)
{
    const int m = BATCH_MODE_EXPORT;
    FILE* out = nullptr;
    if (!NamesInput(req, m, req->output[m]))
        out = CreateOutput(req->output[m]);
    if (out == nullptr) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_EXPORT;
        return;
    }
    int count = PtrArray_Count(&g_cliRoot->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyList(static_cast<ConfigTreeNode*>(PtrArray_Get(&g_cliRoot->children, i)), out);
    if (fclose(out) != 0) {
        LogText(log, LOG_FAILED);
        req->exitCode = BATCH_EXIT_EXPORT;
        return;
    }
    LogText(log, LOG_OK);
}

int Batch_Execute(int argc, char** argv)
{
    BatchRequest req;
    Batch_ScanArgs(&req, argc, argv);
    int mode = Batch_ChooseMode(&req);
    if (mode == BATCH_MODE_NONE)
        return BATCH_EXIT_NO_MODE;

    PackDocument_Reset(&g_batchDoc);
    cli_init();
    g_appCfg.Load();
    cli_build_option_tree(0, 0);
    FILE* log = nullptr;
    // Only a template will do here: a profile would be written through as if it were one.
    if (!PackDocument_LoadFile(&g_batchDoc, req.tpl[mode].c_str()) || !g_batchDoc.holdsTemplate) {
        req.exitCode = BATCH_EXIT_BAD_TEMPLATE;
    } else {
        // A log that would overwrite an input is not made; the run goes on silently.
        if (!req.log[mode].empty() && !NamesInput(&req, mode, req.log[mode]))
            log = fopen(req.log[mode].c_str(), "w");
        switch (mode) {
        case BATCH_MODE_CLI2PROFILE:
            Batch_CliToProfile(&req, log);
            break;
        case BATCH_MODE_PROFILE2CLI:
            Batch_ProfileToCli(&req, log);
            break;
        default:
            Batch_ExportKeyList(&req, log);
            break;
        }
    }
    PackDocument_Free(&g_batchDoc);
    g_cliStore = nullptr;
    cli_exit();
    if (log != nullptr)
        fclose(log);
    return req.exitCode;
}

void Batch_Run(int argc, char** argv)
{
    int code = Batch_Execute(argc, argv);
    exit(code);
}
