// The program's entry, on wxBase alone. With any argument it runs one batch conversion and ends with that
// conversion's exit code: no display is needed and no GUI library is loaded. Without arguments it hands
// over to the editor, a program of its own kept in the same directory as this one (quillmere-editor),
// with the same arguments and environment; when that program cannot be started it says so in one line
// on stderr (the path shown escaped) and ends with 255, as the editor does when it finds no display.
// Before anything else it notes the descriptors it was started with and holds a closed stdin, stdout or
// stderr with /dev/null.
#include "config/batch.h"
#include "core/file_io.h"
#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/init.h>

namespace {

const char EDITOR_NAME[] = "quillmere-editor";
const int EXIT_NO_EDITOR = 255;
const int EXIT_NO_DEVNULL = 1; // as when the runtime library cannot start

// The editor's path: in the directory of this program's own file, symbolic links resolved, so a link to
// the program from elsewhere (a bin directory on PATH) still finds it. Answers false with the reason when
// the program's own file cannot be named.
bool EditorPath(std::string* path, std::string* reason)
{
    std::vector<char> buf(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) {
            *reason = std::string("cannot find this program's own file: /proc/self/exe: ") + strerror(errno);
            return false;
        }
        if ((size_t)n < buf.size()) {
            std::string self(buf.data(), (size_t)n);
            *path = self.substr(0, self.rfind('/') + 1) + EDITOR_NAME;
            return true;
        }
        buf.resize(buf.size() * 2); // the name filled the buffer: it may have been cut
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is opened: which descriptors a name such as /dev/fd/3 may reach, and no file of
    // this program on the number of a closed stdin, stdout or stderr.
    if (!File_NoteStartDescriptors()) {
        fprintf(stderr, "quillmere: cannot open /dev/null on a closed standard descriptor: %s\n",
                strerror(errno));
        return EXIT_NO_DEVNULL;
    }
    if (argc < 2) {
        std::string path;
        std::string reason;
        if (EditorPath(&path, &reason)) {
            execv(path.c_str(), argv); // answers only on failure
            reason = Str_ShowName(path.c_str()) + ": " + strerror(errno);
        }
        fprintf(stderr, "quillmere: cannot start the editor: %s\n", reason.c_str());
        return EXIT_NO_EDITOR;
    }
    // wxBase is given the program's name alone: the batch reads its arguments itself, byte for byte,
    // and the toolkit would warn on stderr about every one that is not text in the locale's encoding.
    static char programName[] = "quillmere";
    static char* toolkitArgv[] = { programName, nullptr };
    int toolkitArgc = 1;
    wxInitializer init(toolkitArgc, toolkitArgv);
    if (!init.IsOk()) {
        fprintf(stderr, "quillmere: cannot start the runtime library\n");
        return 1;
    }
    Batch_Run(argc, argv); // ends the process
}
