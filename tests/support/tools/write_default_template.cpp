// write_default_template [--select-all | --select KEY]... PATH [PROFILE [KEY VALUE]...]: writes the
// default template (the built-in key table, command tree and message tables with the values of a new
// factory-default store) to PATH, for tests, fixtures and benchmarks, with --select-all selecting every
// key in it and --select the named key; with PROFILE also the profile of every key of that template,
// after instance 0 of each named text key got the value given (as it is, line breaks included). The
// scratch store "temp._ini_" is made and removed in the working directory; the key-definition file that
// store creation normally rewrites is left alone. Exit code 0 on success.
#include "config/cli_builtin_tree.h"
#include "config/cli_value.h"
#include "config/factory_defaults.h"
#include "config/key_table.h"
#include "config/pack_document.h"

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    bool selectAll = false;
    std::vector<const char*> selected; // names of the keys to select
    while (argc > 1 && strncmp(argv[1], "--select", 8) == 0) {
        int used = 1;
        if (strcmp(argv[1], "--select-all") == 0) {
            selectAll = true;
        } else if (strcmp(argv[1], "--select") == 0 && argc > 2) {
            selected.push_back(argv[2]);
            used = 2;
        } else {
            argc = 0; // usage
            break;
        }
        argv[used] = argv[0];
        argv += used;
        argc -= used;
    }
    if (argc < 2 || (argc > 2 && argc % 2 == 0)) {
        fprintf(stderr, "usage: %s [--select-all | --select KEY]... PATH [PROFILE [KEY VALUE]...]\n",
                argc > 0 ? argv[0] : "write_default_template");
        return 2;
    }
    cli_init();
    cli_build_option_tree(0, 0);
    g_keepKeyDefs = true; // record nothing outside the working directory
    PackDocument doc;
    PackDocument_Reset(&doc);
    bool ok = PackDocument_WriteDefaultTemplate(&doc, argv[1]);
    PackDocument_Free(&doc);
    if (ok && (selectAll || !selected.empty())) {
        ok = PackDocument_LoadFile(&doc, argv[1]);
        size_t found = 0; // named keys met; a name that is no key fails the run
        for (int key = 0; ok && key < g_keyCount; key++) {
            bool named = false;
            for (const char* name : selected)
                named = named || strcmp(g_keyTable[key].name, name) == 0;
            found += named ? 1 : 0;
            if (named || selectAll)
                PackDocument_SetKeyFlag(&doc, key, 1);
        }
        ok = ok && found == selected.size();
        ok = ok && PackDocument_WriteTemplateWithFlags(&doc, argv[1]);
        PackDocument_Free(&doc);
    }
    const char* failed = ok ? nullptr : argv[1];
    if (ok && argc >= 3) {
        ok = PackDocument_LoadFile(&doc, argv[1]);
        g_cliStore = &doc.store;
        for (int a = 3; ok && a + 1 < argc; a += 2) {
            int key = 0;
            while (key < g_keyCount && strcmp(g_keyTable[key].name, argv[a]) != 0)
                key++;
            ok = cli_set_key_text(key, 0, argv[a + 1]) == 1;
        }
        ok = ok && PackDocument_SaveProfileAll(&doc, argv[2]);
        g_cliStore = nullptr;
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
