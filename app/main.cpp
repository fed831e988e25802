// The program's entry. With any argument it runs one batch conversion on wxBase alone and ends
// with that conversion's exit code; no display is needed and no window is made.
#include "config/batch.h"

#include <cstdio>
#include <wx/init.h>

int main(int argc, char** argv)
{
    if (argc >= 2) {
        wxInitializer init(argc, argv);
        if (!init.IsOk()) {
            fprintf(stderr, "quillmere: cannot start the runtime library\n");
            return 1;
        }
        Batch_Run(argc, argv); // ends the process
    }
    fprintf(stderr, "quillmere: the editor window is not part of this build; "
                    "run a batch conversion (-cli2profile, -profile2cli or -export)\n");
    return 1;
}
