// Reads the show list ("show.txt" in the working directory) as the editor does at its start, for
// bench/show_list_bench.py.
//
// Usage: show_list_load
// Prints "entries N visible V" and exits 0.

#include "config/app_settings.h"

#include <cstdio>

int main()
{
    ShowList_Load();
    int visible = 0;
    for (int i = 0; i < PtrArray_Count(&g_showList); i++)
        visible += static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i))->visible;
    printf("entries %d visible %d\n", PtrArray_Count(&g_showList), visible);
    ShowList_Free();
    return 0;
}
