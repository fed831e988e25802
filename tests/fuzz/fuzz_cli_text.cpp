// Fuzz target: the CLI text conversion. The input is a CLI text file; each run applies it line by line
// to the default template's document as "-cli2profile" does, with its log, then builds the profile of
// the selected keys and writes the document's CLI text back as "-profile2cli" does. The default
// template is written once into a scratch directory; its store and an empty selection are restored
// before each run, so that the text written back is that of the options the input set (values that
// handler nodes hold themselves carry over from run to run).
#include "fuzz_default_template.h"

#include "config/batch.h"
#include "config/cli_tree.h"
#include "platform/pf_debug.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static uint8_t* g_pristine;
static int32_t g_pristineSize;
static FILE* g_log;
static std::vector<std::string> g_trace;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz_LoadDefaultTemplate(&g_batchDoc);
    g_cliStore = &g_batchDoc.store;
    g_pristineSize = g_batchDoc.dataSize;
    g_pristine = (uint8_t*)malloc((size_t)g_pristineSize);
    g_log = fopen("/dev/null", "w");
    if (!g_pristine || !g_log)
        abort();
    memcpy(g_pristine, g_batchDoc.data, (size_t)g_pristineSize);
    // The debug trace goes to a list that each run empties, never to the system log.
    Pf_DebugSetRecorder(&g_trace);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    memcpy(g_batchDoc.data, g_pristine, (size_t)g_pristineSize);
    memset(g_batchDoc.keyFlags, 0, (size_t)g_batchDoc.recordCount);
    g_trace.clear();
    FILE* cli = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!cli)
        return 0;
    BatchRequest req;
    req.allLinesOk = true;
    std::string reason;
    Batch_ApplyCliText(&req, cli, g_log, &reason);
    fclose(cli);
    int32_t profileSize = 0;
    free(PackDocument_BuildProfile(&g_batchDoc, &profileSize));
    int count = PtrArray_Count(&g_cliRoot->children);
    for (int i = 0; i < count; i++)
        Batch_WriteKeyValues((ConfigTreeNode*)PtrArray_Get(&g_cliRoot->children, i), g_log);
    g_trace.clear();
    return 0;
}
