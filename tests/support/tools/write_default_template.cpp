// write_default_template PATH [PROFILE]: writes the default template (the built-in key table, command
// tree and message tables with the values of a new factory-default store) to PATH, for tests, fixtures
// and benchmarks; with PROFILE also the profile of every key of that template. The scratch store
// "temp._ini_" is made and removed in the working directory; the key-definition file that store
// creation normally rewrites is left alone. Exit code 0 on success.
#include "config/cli_builtin_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/pack_document.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: %s PATH [PROFILE]\n", argc > 0 ? argv[0] : "write_default_template");
        return 2;
    }
    cli_init();
    cli_build_option_tree(0, 0);
    g_keepKeyDefs = true; // record nothing outside the working directory
    PackDocument doc;
    PackDocument_Reset(&doc);
    bool ok = PackDocument_WriteDefaultTemplate(&doc, argv[1]);
    PackDocument_Free(&doc);
    const char* failed = ok ? nullptr : argv[1];
    if (ok && argc == 3) {
        ok = PackDocument_LoadFile(&doc, argv[1]) && PackDocument_SaveProfileAll(&doc, argv[2]);
        PackDocument_Free(&doc);
        failed = ok ? nullptr : argv[2];
    }
    KeyDef_FreeList();
    g_keepKeyDefs = false;
    cli_exit();
    if (!ok) {
        fprintf(stderr, "write_default_template: cannot write %s\n", failed);
        return 1;
    }
    return 0;
}
