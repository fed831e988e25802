// For fuzz targets: the CLI layer started on the built-in tree and the default template, written by
// the program itself into a scratch directory that is removed again, loaded into a document.
#pragma once

#include "config/cli_builtin_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/pack_document.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Loads the default template into doc; ends the process when that fails, as a fuzz target cannot run
// without it. The key-definition list is kept in memory, so nothing is written outside the scratch
// directory.
inline void Fuzz_LoadDefaultTemplate(PackDocument* doc)
{
    char dir[] = "/tmp/quillmere-fuzz-XXXXXX";
    if (!mkdtemp(dir))
        abort();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(dir) != 0)
        abort();
    cli_init();
    cli_build_option_tree(0, 0);
    g_keepKeyDefs = true;
    PackDocument_Reset(doc);
    bool ok = PackDocument_WriteDefaultTemplate(doc, "default.template") &&
              PackDocument_LoadFile(doc, "default.template");
    KeyDef_FreeList();
    remove("default.template");
    if (chdir(cwd) != 0 || !ok)
        abort();
    rmdir(dir);
}
