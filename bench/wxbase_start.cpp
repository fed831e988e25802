// The floor of a whole-process run on wxBase: starts the library and ends, nothing more. Linked as the
// program's batch entry is (wxBase alone), so bench/batch_bench.py can time what a conversion adds to it.
#include <cstdio>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        fprintf(stderr, "wxbase_start: cannot start wxBase\n");
        return 1;
    }
    return 0;
}
