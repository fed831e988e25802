#include "core/file_io.h"

#include "core/ptr_array.h"
#include "support/child_deadline.h"
#include "support/scratch_dir.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileIo : public ScratchDirTest {};

// A byte pattern of the given length that is not all zeros and differs between chunks.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)((i * 7 + i / 4096) & 0xFF);
    return s;
}

// The names in the directory (the working directory by default) other than "." and "..".
std::set<std::string> Entries(const char* dir = ".")
{
    std::set<std::string> names;
    DIR* d = opendir(dir);
    while (struct dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.insert(e->d_name);
    closedir(d);
    return names;
}

// One file of each kind an output may find, each holding "older" where it holds anything: "plain",
// "target" and "link" to it, "ro" (mode 0444), the FIFO "pipe" without a reader, the directory "d".
bool MakeOneOfEachKind()
{
    return WriteWholeFile("plain", "older") && WriteWholeFile("target", "older") && symlink("target", "link") == 0 &&
           WriteWholeFile("ro", "older") && chmod("ro", 0444) == 0 && mkfifo("pipe", 0600) == 0 &&
           mkdir("d", 0700) == 0;
}

} // namespace

TEST_F(FileIo, WriteAndLoadExactBytesAcrossChunks)
{
    const std::string data = Pattern(10000); // two full chunks and a part
    ASSERT_TRUE(File_Write("pack.bin", data.data(), (int)data.size()));
    EXPECT_EQ(data, ReadWholeFile("pack.bin"));

    int size = -1;
    char* loaded = static_cast<char*>(File_Load("pack.bin", &size));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(data, std::string(loaded, size));
    free(loaded);

    // Overwriting replaces the whole file, also with a shorter one.
    ASSERT_TRUE(File_Write("pack.bin", "abc", 3));
    EXPECT_EQ("abc", ReadWholeFile("pack.bin"));
    EXPECT_EQ(std::set<std::string>{"pack.bin"}, Entries()); // no temporary file left behind
}

TEST_F(FileIo, ReadNAnswersOnlyCompleteChunks)
{
    ASSERT_TRUE(WriteWholeFile("four", "1234"));
    ASSERT_TRUE(WriteWholeFile("big", Pattern(5000)));
    struct {
        const char* path;
        int n;
        int expect;
    } cases[] = {
        {"four", 4, 4},
        {"four", 3, 3},
        {"four", 10, 0},     // one short chunk: nothing counts
        {"big", 5000, 5000},
        {"big", 6000, 4096}, // the first chunk was complete, the second short
        {"missing", 4, 0},
        {".", 4, 0},         // a directory is refused
        {"four", 0, 0},
    };
    for (const auto& c : cases) {
        std::string buf(8192, '\0');
        EXPECT_EQ(c.expect, File_ReadN(c.path, &buf[0], c.n)) << c.path << " " << c.n;
    }
    char buf[4];
    EXPECT_EQ(0, File_ReadN(nullptr, buf, 4));
    EXPECT_EQ(0, File_ReadN("four", nullptr, 4));
}

TEST_F(FileIo, RefusedWritesLeaveTheOldFileAsItWas)
{
    ASSERT_TRUE(WriteWholeFile("keep", "old contents"));
    EXPECT_FALSE(File_Write("keep", "new", 0));
    EXPECT_FALSE(File_Write("keep", "new", -1));
    EXPECT_FALSE(File_Write("keep", nullptr, 3));
    EXPECT_EQ("old contents", ReadWholeFile("keep"));

    ASSERT_EQ(0, mkdir("adir", 0700));
    EXPECT_FALSE(File_Write("adir", "x", 1));        // a directory is not replaced
    EXPECT_FALSE(File_Write("no/such/dir/f", "x", 1));
    EXPECT_FALSE(File_Write("", "x", 1));
    EXPECT_EQ((std::set<std::string>{"keep", "adir"}), Entries());
}

TEST_F(FileIo, FailedWriteLeavesTheOldFileIntactAndNoPartialFile)
{
    ASSERT_TRUE(WriteWholeFile("target", "old contents"));
    // A file-size limit makes the write fail half way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 6000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const std::string data = Pattern(10000);
    bool ok = File_Write("target", data.data(), (int)data.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ("old contents", ReadWholeFile("target"));
    EXPECT_EQ(std::set<std::string>{"target"}, Entries());
}

TEST_F(FileIo, LoadRefusesWhatItCannotReadWhole)
{
    ASSERT_TRUE(WriteWholeFile("empty", ""));
    ASSERT_EQ(0, mkdir("adir", 0700));
    // A sparse file past the signed 32-bit range.
    int fd = open("huge", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, (off_t)3 << 30));
    close(fd);
    for (const char* path : {"empty", "missing", "adir", "huge"}) {
        int size = 77;
        EXPECT_EQ(nullptr, File_Load(path, &size)) << path;
        EXPECT_EQ(0, size) << path;
    }
    EXPECT_EQ((int64_t)3 << 30, File_Size("huge"));

    int size = 77;
    EXPECT_EQ(nullptr, File_Load(nullptr, &size));
    EXPECT_EQ(77, size); // a null argument leaves the size alone
    EXPECT_EQ(nullptr, File_Load("empty", nullptr));
}

// Outside input is read only from regular files, never waiting on a FIFO or reading a device forever,
// and every refusal says why.
TEST_F(FileIo, LoadRegularRefusesWithAReason)
{
    ASSERT_TRUE(WriteWholeFile("ten", "0123456789"));
    ASSERT_TRUE(WriteWholeFile("empty", ""));
    ASSERT_EQ(0, mkdir("adir", 0700));
    ASSERT_EQ(0, mkfifo("pipe", 0600)); // no writer: a plain open would wait for one
    ASSERT_EQ(0, symlink("/dev/zero", "zeros"));
    ASSERT_EQ(0, symlink("ten", "link-to-ten"));
    struct Case {
        const char* path;
        int64_t max;
        int error;
        const char* why;
    } cases[] = {
        {"ten", 10, FILE_READ_OK, "exactly the cap is allowed"},
        {"link-to-ten", 10, FILE_READ_OK, "a link to a regular file is read"},
        {"ten", 9, FILE_READ_TOO_LARGE, "one byte above the cap, refused before reading"},
        {"empty", 10, FILE_READ_EMPTY, "nothing to read"},
        {"missing", 10, FILE_READ_MISSING, "no such file"},
        {"adir/missing", 10, FILE_READ_MISSING, "no such file in a folder"},
        {"ten/x", 10, FILE_READ_MISSING, "a file used as a folder"},
        {"adir", 10, FILE_READ_NOT_REGULAR, "a directory"},
        {"pipe", 10, FILE_READ_NOT_REGULAR, "a FIFO, refused without waiting for a writer"},
        {"zeros", 10, FILE_READ_NOT_REGULAR, "a link to an endless device"},
        {"/dev/null", 10, FILE_READ_NOT_REGULAR, "a device"},
        {"", 10, FILE_READ_MISSING, "an empty name"},
    };
    for (const Case& c : cases) {
        int size = 77, error = -1;
        char* p = static_cast<char*>(File_LoadRegular(c.path, c.max, &size, &error));
        EXPECT_EQ(c.error, error) << c.why;
        if (c.error == FILE_READ_OK) {
            ASSERT_NE(nullptr, p) << c.why;
            EXPECT_EQ("0123456789", std::string(p, size)) << c.why;
        } else {
            EXPECT_EQ(nullptr, p) << c.why;
            EXPECT_EQ(0, size) << c.why;
        }
        free(p);
    }
    if (geteuid() != 0) { // the superuser reads any file
        ASSERT_EQ(0, chmod("ten", 0));
        int size = 0, error = -1;
        EXPECT_EQ(nullptr, File_LoadRegular("ten", 10, &size, &error));
        EXPECT_EQ(FILE_READ_DENIED, error);
    }
    EXPECT_STREQ("not a regular file", File_ReadErrorText(FILE_READ_NOT_REGULAR));
    EXPECT_STREQ("too large", File_ReadErrorText(FILE_READ_TOO_LARGE));
    EXPECT_STREQ("cannot be read", File_ReadErrorText(99));
}

TEST_F(FileIo, ReadOnlyFileLoads)
{
    ASSERT_TRUE(WriteWholeFile("ro", "read me"));
    ASSERT_EQ(0, chmod("ro", 0444));
    int size = 0;
    char* p = static_cast<char*>(File_Load("ro", &size));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("read me", std::string(p, size));
    free(p);
    char buf[7];
    EXPECT_EQ(7, File_ReadN("ro", buf, 7));
}

TEST_F(FileIo, ExistsSizeAndStatus)
{
    ASSERT_TRUE(WriteWholeFile("f", "12345"));
    ASSERT_EQ(0, mkdir("d", 0700));
    EXPECT_TRUE(File_Exists("f"));
    EXPECT_TRUE(File_Exists("d"));
    EXPECT_FALSE(File_Exists("missing"));
    EXPECT_FALSE(File_Exists(nullptr));
    EXPECT_EQ(5, File_Size("f"));
    EXPECT_EQ(5, File_GetSize("f"));
    EXPECT_EQ(-1, File_Size("missing"));

    struct timespec times[2] = {{1100000000, 0}, {1122026400, 0}}; // accessed, modified
    ASSERT_EQ(0, utimensat(AT_FDCWD, "f", times, 0));
    FileInfo info;
    FileInfo_Reset(&info);
    ASSERT_TRUE(FileInfo_Stat("f", &info));
    EXPECT_STREQ("f", info.name);
    EXPECT_EQ(5, info.size);
    EXPECT_EQ(1100000000, info.accessed);
    EXPECT_EQ(1122026400, info.modified);
    EXPECT_GT(info.created, 1122026400); // made just now
    // A second status into the same record replaces the name; a failed one leaves it reset.
    ASSERT_TRUE(FileInfo_Stat("d", &info));
    EXPECT_STREQ("d", info.name);
    EXPECT_FALSE(FileInfo_Stat("missing", &info));
    EXPECT_EQ(nullptr, info.name);
    EXPECT_EQ(0, info.size);
    FileInfo_Free(&info);
}

TEST_F(FileIo, CopyKeepsOrReplacesTheTargetAsAsked)
{
    ASSERT_TRUE(WriteWholeFile("src", Pattern(9000)));
    ASSERT_EQ(0, chmod("src", 0640));
    ASSERT_TRUE(File_Copy("dst", "src", false));
    EXPECT_EQ(Pattern(9000), ReadWholeFile("dst"));
    struct stat st;
    ASSERT_EQ(0, stat("dst", &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);

    ASSERT_TRUE(WriteWholeFile("src", "second"));
    EXPECT_FALSE(File_Copy("dst", "src", false)); // the target exists
    EXPECT_EQ(Pattern(9000), ReadWholeFile("dst"));
    EXPECT_TRUE(File_Copy("dst", "src", true));
    EXPECT_EQ("second", ReadWholeFile("dst"));

    ASSERT_EQ(0, mkdir("d", 0700));
    EXPECT_FALSE(File_Copy("dst", "missing", true));
    EXPECT_FALSE(File_Copy("dst", "d", true)); // only files are copied
    EXPECT_FALSE(File_Copy("d", "src", true)); // a directory is not replaced
    EXPECT_EQ("second", ReadWholeFile("dst"));
    EXPECT_EQ((std::set<std::string>{"src", "dst", "d"}), Entries());
}

TEST_F(FileIo, MoveAndRename)
{
    ASSERT_TRUE(WriteWholeFile("a", "A"));
    ASSERT_TRUE(WriteWholeFile("b", "B"));
    EXPECT_FALSE(File_Move("b", "a", false)); // target exists, no replace
    EXPECT_EQ("A", ReadWholeFile("a"));
    EXPECT_EQ("B", ReadWholeFile("b"));
    EXPECT_TRUE(File_Move("b", "a", true));
    EXPECT_EQ("A", ReadWholeFile("b"));
    EXPECT_FALSE(File_Exists("a"));
    EXPECT_FALSE(File_Move("b", "a", true)); // a missing source leaves the target alone
    EXPECT_EQ("A", ReadWholeFile("b"));
    EXPECT_TRUE(File_Move("c", "b", false));
    EXPECT_EQ("A", ReadWholeFile("c"));

    ASSERT_TRUE(WriteWholeFile("x", "X"));
    struct {
        const char* source;
        const char* target;
        bool ok;
    } cases[] = {
        {nullptr, "y", false},
        {"x", "", false},
        {"missing", "y", false},
        {"x", "c", false}, // the target exists: note the source comes first here
        {"x", "y", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ok, File_Rename(c.source, c.target)) << (c.source ? c.source : "null") << " -> " << c.target;
    EXPECT_EQ("X", ReadWholeFile("y"));
    EXPECT_EQ("A", ReadWholeFile("c"));
    EXPECT_EQ((std::set<std::string>{"c", "y"}), Entries());
}

TEST_F(FileIo, ListDirMatchesTheLastComponent)
{
    for (const char* name : {"a.txt", "b.txt", "c.log", ".hidden.txt"})
        ASSERT_TRUE(WriteWholeFile(name, "x"));
    ASSERT_EQ(0, mkdir("sub", 0700));
    ASSERT_TRUE(WriteWholeFile("sub/inner.txt", "y"));

    PtrArray names;
    PtrArray_Init(&names, -1, 10);
    PtrArray_Add(&names, strdup("left over")); // freed by the listing
    auto listed = [&](const char* pattern) {
        std::set<std::string> got;
        int n = File_ListDir(pattern, &names);
        for (int i = 0; i < PtrArray_Count(&names); i++)
            got.insert(static_cast<const char*>(PtrArray_Get(&names, i)));
        EXPECT_EQ(n, PtrArray_Count(&names)) << pattern;
        return got;
    };
    EXPECT_EQ((std::set<std::string>{"a.txt", "b.txt", ".hidden.txt"}), listed("*.txt"));
    EXPECT_EQ((std::set<std::string>{".", "..", "a.txt", "b.txt", "c.log", ".hidden.txt", "sub"}), listed("*"));
    EXPECT_EQ((std::set<std::string>{"inner.txt"}), listed("sub/*.txt"));
    EXPECT_EQ((std::set<std::string>{"inner.txt"}), listed((scratch->path() + "/sub/i?ner.*").c_str()));
    EXPECT_EQ(std::set<std::string>{}, listed("missing/*"));
    EXPECT_EQ(0, PtrArray_Count(&names));
    EXPECT_EQ(0, File_ListDir(nullptr, &names));
    EXPECT_EQ(0, File_ListDir("*", nullptr));
    PtrArray_Destroy(&names, true);
}

TEST_F(FileIo, OnlyRegularFilesAreReplacedAndLinksAreFollowed)
{
    ASSERT_TRUE(WriteWholeFile("real", "old contents"));
    ASSERT_EQ(0, symlink("real", "link"));
    ASSERT_EQ(0, symlink("later", "dangling"));
    ASSERT_EQ(0, mkdir("sub", 0700));
    ASSERT_EQ(0, symlink("../real", "sub/up"));
    ASSERT_TRUE(WriteWholeFile("ro", "protected"));
    ASSERT_EQ(0, chmod("ro", 0444));
    ASSERT_TRUE(WriteWholeFile("ro-target", "protected too"));
    ASSERT_EQ(0, chmod("ro-target", 0444));
    ASSERT_EQ(0, symlink("ro-target", "ro-link"));
    ASSERT_EQ(0, symlink("loop", "loop"));
    struct Case {
        const char* path;     // what the writer is given
        bool written;         // File_Write answers true
        const char* receiver; // the file that must hold the result, read afterwards
        const char* expect;   // its contents afterwards
    } cases[] = {
        {"link", true, "real", "new"},          // the link's file gets the contents
        {"sub/up", true, "real", "new"},        // a relative link resolves from its own directory
        {"dangling", true, "later", "new"},     // a dangling link's missing file is created
        {"ro", false, "ro", "protected"},       // a read-only file is refused, even for the superuser
        {"ro-link", false, "ro-target", "protected too"},
        {"loop", false, "loop", nullptr},       // a link loop is refused
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("real", "old contents")) << c.path;
        EXPECT_EQ(c.written, File_Write(c.path, "new", 3)) << c.path;
        if (c.expect != nullptr) {
            EXPECT_EQ(c.expect, ReadWholeFile(c.receiver)) << c.path;
        }
    }
    struct stat st;
    for (const char* name : {"link", "dangling", "sub/up", "ro-link"}) {
        ASSERT_EQ(0, lstat(name, &st)) << name;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name; // links stay links
    }
    ASSERT_EQ(0, stat("ro", &st));
    EXPECT_EQ(0444u, st.st_mode & 0777);
    EXPECT_FALSE(File_MayWrite("ro"));
    EXPECT_FALSE(File_MayWrite("sub"));
    EXPECT_FALSE(File_MayWrite("missing"));
    EXPECT_TRUE(File_MayWrite("real"));

    // A replaced file keeps its permission bits.
    ASSERT_EQ(0, chmod("real", 0600));
    ASSERT_TRUE(File_Write("real", "again", 5));
    ASSERT_EQ(0, stat("real", &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ((std::set<std::string>{"real", "link", "dangling", "later", "sub", "ro", "ro-target", "ro-link",
                                     "loop"}),
              Entries()); // no temporary file left behind
}

TEST_F(FileIo, DevicesAndFifosAreWrittenInPlace)
{
    ASSERT_TRUE(File_Write("/dev/null", "discarded", 9));
    struct stat st;
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(File_Remove("/dev/null")); // nothing regular to delete; the device stays
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    ASSERT_EQ(0, mkfifo("pipe", 0600));
    std::string received;
    std::thread reader([&] { received = ReadWholeFile("pipe"); });
    const std::string data = Pattern(10000);
    EXPECT_TRUE(File_Write("pipe", data.data(), (int)data.size()));
    reader.join();
    EXPECT_EQ(data, received);
    ASSERT_EQ(0, lstat("pipe", &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::set<std::string>{"pipe"}, Entries());
}

TEST_F(FileIo, OutputsCommitOrLeaveTheTargetAsAsked)
{
    struct Case {
        bool commit; // commit, or abandon
        bool empty;  // abandon leaving an empty file
        const char* expect;
    } cases[] = {
        {true, false, "new"},
        {false, false, "old"}, // abandoned: the old file as it was
        {false, true, ""},     // abandoned empty: no older contents stay to be mistaken for new ones
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("out", "old"));
        FileOutput out;
        ASSERT_TRUE(FileOutput_Open(&out, "out"));
        ASSERT_EQ(3u, fwrite("new", 1, 3, out.file));
        EXPECT_EQ("old", ReadWholeFile("out")); // nothing shows before the end
        EXPECT_TRUE(c.commit ? FileOutput_Commit(&out) : FileOutput_Abandon(&out, c.empty));
        EXPECT_EQ(nullptr, out.file);
        EXPECT_EQ(c.expect, ReadWholeFile("out"));
        EXPECT_EQ(std::set<std::string>{"out"}, Entries());
    }
    FileOutput out;
    ASSERT_EQ(0, mkdir("d", 0700));
    EXPECT_FALSE(FileOutput_Open(&out, "d"));
    EXPECT_EQ(EISDIR, out.error);
    EXPECT_FALSE(FileOutput_Open(&out, "no/such/dir"));
    EXPECT_EQ(ENOENT, out.error);
    EXPECT_TRUE(FileOutput_Abandon(&out, true)); // a record that never opened is ignored
}

TEST_F(FileIo, RemoveDeletesOnlyRegularFilesItMayWrite)
{
    ASSERT_TRUE(MakeOneOfEachKind());
    struct Case {
        const char* path;
        bool answer;
        const char* gone; // the name that no longer exists afterwards, if any
    } cases[] = {
        {"plain", true, "plain"},
        {"link", true, "target"}, // the link's file goes, the link stays
        {"missing", true, nullptr},
        {"ro", false, nullptr},
        {"pipe", true, nullptr},  // not a regular file: left alone
        {"d", true, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, File_Remove(c.path)) << c.path;
        if (c.gone != nullptr) {
            EXPECT_FALSE(File_Exists(c.gone)) << c.path;
        }
    }
    EXPECT_EQ((std::set<std::string>{"link", "ro", "pipe", "d"}), Entries());
}

TEST_F(FileIo, SameTargetIsOneRegularFileByAnyName)
{
    ASSERT_TRUE(WriteWholeFile("a", "x"));
    ASSERT_TRUE(WriteWholeFile("b", "x"));
    ASSERT_EQ(0, link("a", "hard"));
    ASSERT_EQ(0, symlink("a", "to-a"));
    ASSERT_EQ(0, symlink("new", "to-new")); // dangling: writing it makes "new"
    ASSERT_EQ(0, mkdir("d", 0700));
    ASSERT_EQ(0, mkfifo("pipe", 0600));
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a", "a", true},
        {"a", "./a", true},        // another spelling
        {"a", "d/../a", true},
        {"a", "hard", true},       // another link to the same file
        {"to-a", "a", true},       // a symbolic link is followed
        {"a", "b", false},
        {"new", "./new", true},    // a file not made yet: the same name in the same directory
        {"to-new", "new", true},   // a dangling link names the file it would make
        {"new", "d/new", false},
        {"a", "new", false},
        {"/dev/null", "/dev/null", false}, // a device may take two writers
        {"pipe", "pipe", false},
        {"d", "d", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, File_SameTarget(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_FALSE(File_SameTarget(nullptr, "a"));
}

// What is written to an output may be private (the passwords of a CLI text): until it is complete, the
// temporary file is its owner's alone, and only then takes the bits of the file it replaces, or of a
// new file under the umask.
TEST_F(FileIo, TemporaryFilesAreOwnerOnlyUntilTheCommit)
{
    struct Case {
        const char* quirk;
        int existing; // the mode of the file replaced; -1: none
        mode_t mask;  // the umask
        mode_t final;
    } cases[] = {
        {"a private file stays private", 0600, 022, 0600},
        {"a readable file stays readable", 0644, 022, 0644},
        {"a replaced file keeps its bits whatever the umask", 0640, 077, 0640},
        {"a new file gets the umask's bits", -1, 022, 0644},
        {"a new file under a strict umask", -1, 077, 0600},
        {"a new file without a umask", -1, 0, 0666},
    };
    mode_t saved = umask(022);
    for (const Case& c : cases) {
        unlink("out");
        if (c.existing >= 0) {
            ASSERT_TRUE(WriteWholeFile("out", "old"));
            ASSERT_EQ(0, chmod("out", (mode_t)c.existing));
        }
        umask(c.mask);
        FileOutput out;
        ASSERT_TRUE(FileOutput_Open(&out, "out")) << c.quirk;
        struct stat st;
        ASSERT_EQ(0, fstat(fileno(out.file), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777) << c.quirk;
        ASSERT_EQ(3u, fwrite("new", 1, 3, out.file));
        EXPECT_TRUE(FileOutput_Commit(&out)) << c.quirk;
        ASSERT_EQ(0, stat("out", &st));
        EXPECT_EQ(c.final, st.st_mode & 0777) << c.quirk;
        EXPECT_EQ("new", ReadWholeFile("out"));
    }
    umask(saved);
    EXPECT_EQ(std::set<std::string>{"out"}, Entries());
}

// A pipe or socket named through the process's own descriptors ("/dev/stdout" in a pipeline) is no file
// to replace: it is written straight through, and two outputs may share it.
TEST_F(FileIo, PipesAndSocketsNamedByDescriptorAreWrittenThrough)
{
    int pipeFds[2];
    int socketFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, socketFds));
    int savedStdout = dup(1);
    ASSERT_GE(savedStdout, 0);
    struct Case {
        const char* quirk;
        std::string name;
        int writeEnd; // what the name stands for
        int readEnd;
    } cases[] = {
        {"/dev/stdout in a pipe", "/dev/stdout", pipeFds[1], pipeFds[0]},
        {"a pipe by its descriptor", "/dev/fd/" + std::to_string(pipeFds[1]), pipeFds[1], pipeFds[0]},
        {"a socket, which cannot be opened by name", "/proc/self/fd/" + std::to_string(socketFds[0]),
         socketFds[0], socketFds[1]},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, dup2(c.writeEnd, 1));
        EXPECT_FALSE(File_SameTarget(c.name.c_str(), c.name.c_str())) << c.quirk;
        FileOutput out;
        bool opened = FileOutput_Open(&out, c.name.c_str());
        int error = out.error;
        bool committed = opened && fwrite("hello", 1, 5, out.file) == 5 && FileOutput_Commit(&out);
        dup2(savedStdout, 1);
        EXPECT_TRUE(opened) << c.quirk << ": " << strerror(error);
        EXPECT_TRUE(committed) << c.quirk;
        char got[16] = {};
        if (committed) {
            EXPECT_EQ(5, read(c.readEnd, got, sizeof got)) << c.quirk;
            EXPECT_STREQ("hello", got) << c.quirk;
        }
    }
    close(savedStdout);
    for (int fd : {pipeFds[0], pipeFds[1], socketFds[0], socketFds[1]})
        close(fd);
    EXPECT_TRUE(Entries().empty()); // no temporary file was made
}

// Interrupted, the process takes the temporary files of its open outputs with it and ends as the
// signal says; the files they would have replaced stay as they were.
TEST_F(FileIo, SignalsRemoveTheTemporaryFilesOfOpenOutputs)
{
    struct Case {
        int sig;     // sent to the writer
        bool ignore; // ignored before the handlers were installed (nohup): it stays ignored
        int ends;    // the signal that ends the writer
    } cases[] = {
        {SIGINT, false, SIGINT},
        {SIGTERM, false, SIGTERM},
        {SIGHUP, false, SIGHUP},
        {SIGHUP, true, SIGTERM}, // then SIGTERM ends it
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile("old", "old contents"));
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.ignore)
                signal(c.sig, SIG_IGN);
            File_CleanUpOnSignals();
            FileOutput a, b;
            bool ok = FileOutput_Open(&a, "old") && FileOutput_Open(&b, "new") &&
                      fwrite("new", 1, 3, a.file) == 3 && fflush(a.file) == 0;
            if (write(ready[1], ok ? "y" : "n", 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        close(ready[1]);
        char answer = 0;
        ASSERT_EQ(1, read(ready[0], &answer, 1));
        close(ready[0]);
        EXPECT_EQ('y', answer);
        EXPECT_EQ(3u, Entries().size()); // the old file and two temporary files
        kill(pid, c.sig);
        if (c.ends != c.sig)
            kill(pid, c.ends);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status)) << c.sig;
        EXPECT_EQ(c.ends, WTERMSIG(status)) << c.sig;
        EXPECT_EQ(std::set<std::string>{"old"}, Entries()) << c.sig;
        EXPECT_EQ("old contents", ReadWholeFile("old"));
    }
}

// A file-size limit fails the write as a full disk does, instead of ending the process.
TEST_F(FileIo, FileSizeLimitIsAFailedWrite)
{
    ASSERT_TRUE(WriteWholeFile("target", "old contents"));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        File_CleanUpOnSignals();
        struct rlimit small = {6000, 6000};
        const std::string data = Pattern(10000);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            _exit(3);
        bool ok = File_Write("target", data.data(), (int)data.size());
        _exit(ok ? 1 : errno == EFBIG ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("old contents", ReadWholeFile("target"));
    EXPECT_EQ(std::set<std::string>{"target"}, Entries());
}

namespace {

// The files whose names begin with prefix, in the working directory.
size_t CountStartingWith(const std::string& prefix)
{
    size_t n = 0;
    for (const std::string& name : Entries())
        n += name.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

} // namespace

// Temporary names hold the process id, which another process in another PID namespace (a second
// container on the same volume) may share: the temporary file that this process could not make
// because one by that name was there is that other process's, and a signal never removes it, not
// even one that arrives while the name is being tried. The writer below tries thousands of names that
// are taken, one after the other, when the signal comes; a few rounds with different delays.
TEST_F(FileIo, SignalsNeverRemoveAnotherProcesssFileOfTheSameName)
{
    const unsigned kTaken = 4000; // more names than the writer tries before the signal
    // The serial the next temporary name of this process (and of a child forked now) takes.
    FileOutput probe;
    ASSERT_TRUE(FileOutput_Open(&probe, "probe"));
    unsigned serial = 0;
    ASSERT_EQ(1, sscanf(strrchr(probe.temp, '-') + 1, "%u", &serial)) << probe.temp;
    FileOutput_Abandon(&probe, false);
    serial++;
    for (int round = 0; round < 8; round++) {
        int go[2];
        ASSERT_EQ(0, pipe(go));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            File_CleanUpOnSignals();
            char c;
            if (read(go[0], &c, 1) != 1)
                _exit(2);
            for (;;) {
                FileOutput out;
                if (FileOutput_Open(&out, "target"))
                    FileOutput_Abandon(&out, false);
            }
        }
        close(go[0]);
        // The other process's files: every name the writer will try first.
        std::string prefix = ".qm-" + std::to_string(pid) + "-";
        for (unsigned k = 0; k < kTaken; k++)
            ASSERT_TRUE(WriteWholeFile(prefix + std::to_string(serial + k) + ".tmp", "another process's"));
        ASSERT_EQ(1, write(go[1], "g", 1));
        close(go[1]);
        usleep(1000 + 500 * round);
        kill(pid, SIGTERM);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        EXPECT_EQ(kTaken, CountStartingWith(prefix)) << "round " << round;
        for (unsigned k = 0; k < kTaken; k++)
            unlink((prefix + std::to_string(serial + k) + ".tmp").c_str());
        EXPECT_EQ(0u, CountStartingWith(prefix)) << "round " << round;
    }
}

namespace {

// Puts a regular file with a long tail where the output's FIFO stood.
void SwapForRegularFile(const char* path)
{
    unlink(path);
    WriteWholeFile(path, "an older file with a long tail\n");
}

} // namespace

// What the open finds counts, not what the look before it found: a FIFO swapped for a regular file in
// between is written as any regular output is, into a temporary file renamed over it, so that no tail
// of the older file is left behind the new contents.
TEST_F(FileIo, AFifoSwappedForARegularFileIsReplacedWhole)
{
    ASSERT_EQ(0, mkfifo("out", 0600));
    FileOutput_SetOpenHook(SwapForRegularFile);
    FileOutput out;
    bool opened = FileOutput_Open(&out, "out");
    FileOutput_SetOpenHook(nullptr);
    ASSERT_TRUE(opened) << strerror(out.error);
    EXPECT_NE(nullptr, out.temp);
    ASSERT_EQ(4u, fwrite("new\n", 1, 4, out.file));
    EXPECT_EQ("an older file with a long tail\n", ReadWholeFile("out")); // nothing shows before the end
    EXPECT_TRUE(FileOutput_Commit(&out));
    EXPECT_EQ("new\n", ReadWholeFile("out"));
    EXPECT_EQ(std::set<std::string>{"out"}, Entries());
}

// A name of one of the process's own descriptors is written through that descriptor where it points,
// as cat writes, whatever it refers to: a file opened for appending gets the output at its end, one
// shared with other writers at the shared position. That file is never replaced, emptied or removed;
// two names of descriptors never count as one output, but a descriptor's name and the file's do.
TEST_F(FileIo, DescriptorNamesAreWrittenThroughAndNeverReplaced)
{
    for (bool append : {true, false}) {
        ASSERT_TRUE(WriteWholeFile("shell.out", "before\n"));
        int fd = open("shell.out", O_WRONLY | (append ? O_APPEND : O_TRUNC));
        ASSERT_GE(fd, 0);
        struct stat before;
        ASSERT_EQ(0, fstat(fd, &before));
        std::string expected = append ? "before\n" : "header\n";
        if (!append) {
            ASSERT_EQ(7, write(fd, "header\n", 7)); // the commands before: the shared position moves on
        }
        const std::string n = std::to_string(fd);
        ASSERT_EQ(0, symlink(("/dev/fd/" + n).c_str(), "link"));
        const std::string names[] = {"/dev/fd/" + n, "/proc/self/fd/" + n,
                                     "/proc/" + std::to_string(getpid()) + "/fd/" + n, "link", "/dev/stdout"};
        for (const std::string& name : names) {
            int savedStdout = -1;
            if (name == "/dev/stdout") { // the file as the shell's "> file" or ">> file" gives it
                savedStdout = dup(1);
                ASSERT_GE(savedStdout, 0);
                fflush(stdout);
                ASSERT_EQ(1, dup2(fd, 1));
            }
            bool same = File_SameTarget(name.c_str(), name.c_str());
            bool sameAsFile = File_SameTarget(name.c_str(), "shell.out");
            bool kept = File_Remove(name.c_str()) && File_Empty(name.c_str());
            FileOutput out;
            bool opened = FileOutput_Open(&out, name.c_str());
            bool inPlace = opened && out.temp == nullptr;
            bool written = opened && fputs((name + "\n").c_str(), out.file) >= 0 && FileOutput_Commit(&out);
            if (savedStdout >= 0) {
                dup2(savedStdout, 1);
                close(savedStdout);
            }
            EXPECT_FALSE(same) << name;
            EXPECT_TRUE(sameAsFile) << name;
            EXPECT_TRUE(kept) << name;
            EXPECT_TRUE(opened) << name << ": " << strerror(out.error);
            EXPECT_TRUE(inPlace) << name;
            EXPECT_TRUE(written) << name;
            expected += name + "\n";
        }
        if (!append) {
            ASSERT_EQ(7, write(fd, "footer\n", 7)); // the commands after: on from where the output ended
            expected += "footer\n";
        }
        struct stat after;
        ASSERT_EQ(0, stat("shell.out", &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "replaced";
        close(fd);
        EXPECT_EQ(expected, ReadWholeFile("shell.out")) << (append ? "appended" : "shared");
        EXPECT_EQ((std::set<std::string>{"link", "shell.out"}), Entries());
        unlink("link");
    }
}

// Emptying replaces a regular file with an empty one, as a write of nothing would, and never opens
// anything else: a FIFO without a reader is left as it is at once, where an open would wait for ever.
TEST_F(FileIo, EmptyReplacesRegularFilesAndOpensNothingElse)
{
    ASSERT_TRUE(MakeOneOfEachKind());
    struct Case {
        const char* path;
        bool answer;
        const char* file;     // the file to look at afterwards
        const char* contents; // its contents then; null: not a regular file
    } cases[] = {
        {"plain", true, "plain", ""},
        {"missing", true, "missing", ""}, // made, as an output would be
        {"link", true, "target", ""},     // the link's file is emptied, the link stays
        {"ro", false, "ro", "older"},     // a file that may not be written is kept
        {"pipe", true, "pipe", nullptr},  // never opened: no reader is waited for
        {"d", false, "d", nullptr},
        {"/dev/null", true, "/dev/null", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, File_Empty(c.path)) << c.path;
        struct stat st;
        ASSERT_EQ(0, stat(c.file, &st)) << c.path;
        if (c.contents != nullptr) {
            EXPECT_EQ(c.contents, ReadWholeFile(c.file)) << c.path;
        } else {
            EXPECT_FALSE(S_ISREG(st.st_mode)) << c.path;
        }
    }
    struct stat link;
    ASSERT_EQ(0, lstat("link", &link));
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ((std::set<std::string>{"plain", "missing", "target", "link", "ro", "pipe", "d"}), Entries());
}

// A name of one of the process's own descriptors is the regular file that descriptor is open on, by
// whatever name the other side gives that file, as the shell's "> file", ">> file" or "<> file" makes
// it. Two descriptor names never count as one output (they share what the shell opened), but writing
// one reaches a file that reading the other reads.
TEST_F(FileIo, ADescriptorNameIsTheFileItIsOpenOn)
{
    ASSERT_TRUE(WriteWholeFile("a", "x"));
    ASSERT_TRUE(WriteWholeFile("b", "x"));
    ASSERT_EQ(0, link("a", "hard"));
    ASSERT_EQ(0, symlink("a", "to-a"));
    int appendA = open("a", O_WRONLY | O_APPEND | O_CLOEXEC); // ">> a"
    int bothA = open("a", O_RDWR | O_CLOEXEC);                // "<> a"
    int pipeFds[2];
    ASSERT_GE(appendA, 0);
    ASSERT_GE(bothA, 0);
    ASSERT_EQ(0, pipe(pipeFds));
    const std::string onA = "/dev/fd/" + std::to_string(appendA);
    const std::string alsoOnA = "/proc/self/fd/" + std::to_string(bothA);
    const std::string byPid = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(appendA);
    const std::string onPipe = "/dev/fd/" + std::to_string(pipeFds[1]);
    ASSERT_EQ(0, symlink(onA.c_str(), "to-fd"));
    struct Case {
        const char* quirk;
        std::string a;
        std::string b;
        bool sameTarget;  // File_SameTarget(a, b) and (b, a)
        bool writesInput; // File_WritesInput(a, b)
    } cases[] = {
        {"the file by its name", onA, "a", true, true},
        {"the file by another spelling", alsoOnA, "./a", true, true},
        {"the descriptor under the process's number", byPid, "a", true, true},
        {"the file by a hard link", onA, "hard", true, true},
        {"the file by a symbolic link", onA, "to-a", true, true},
        {"a link to the descriptor's name", "to-fd", "a", true, true},
        {"another file", onA, "b", false, false},
        {"a name not made yet is no file a descriptor is open on", onA, "new", false, false},
        {"one descriptor named twice", onA, onA, false, true},
        {"two descriptors on one file", onA, alsoOnA, false, true},
        {"a pipe is no file", onPipe, onPipe, false, false},
        {"a pipe and a file", onPipe, "a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sameTarget, File_SameTarget(c.a.c_str(), c.b.c_str())) << c.quirk;
        EXPECT_EQ(c.sameTarget, File_SameTarget(c.b.c_str(), c.a.c_str())) << c.quirk;
        EXPECT_EQ(c.writesInput, File_WritesInput(c.a.c_str(), c.b.c_str())) << c.quirk;
    }
    for (int fd : {appendA, bothA, pipeFds[0], pipeFds[1]})
        close(fd);
    EXPECT_EQ("x", ReadWholeFile("a"));
}

// A descriptor name means the descriptor as the process found it at the start. One closed then (its
// number since taken by a file the process opened, or by /dev/null on a closed standard descriptor) or
// open only for reading is refused with EBADF and nothing is written anywhere; a closed standard
// descriptor is held by /dev/null, so that no file the process opens takes its number.
TEST_F(FileIo, DescriptorNamesReachOnlyWhatTheProcessWasStartedWith)
{
    ASSERT_TRUE(WriteWholeFile("in", "input\n"));
    // In a child of its own: the descriptors noted there are the process's for good.
    int status = RunInChildWithin(60, [] {
        std::string failed;
        auto check = [&failed](bool ok, const char* what) {
            if (!ok && failed.empty())
                failed = what;
        };
        // As a shell starts the program with ">&- 3<in 4>w", and a number closed between them.
        int readOnly = fcntl(open("in", O_RDONLY), F_DUPFD, 100);
        int writable = fcntl(open("w", O_WRONLY | O_CREAT | O_TRUNC, 0600), F_DUPFD, 101);
        int gap = fcntl(readOnly, F_DUPFD, 102);
        close(gap);
        close(1);
        check(File_NoteStartDescriptors(), "the start is noted");
        struct stat null, one;
        check(stat("/dev/null", &null) == 0 && fstat(1, &one) == 0 && S_ISCHR(one.st_mode) &&
                  one.st_rdev == null.st_rdev,
              "closed stdout is held by /dev/null");
        // The number closed at the start now holds a file of the process's own.
        int later = open("later", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        check(later >= 0 && dup2(later, gap) == gap, "a file takes the closed number");
        const std::string gapName = "/dev/fd/" + std::to_string(gap);
        const std::string readOnlyName = "/proc/self/fd/" + std::to_string(readOnly);
        struct Case {
            std::string name;
            int answer;
        } cases[] = {
            {"/dev/stdout", FILE_DESCRIPTOR_NOT_OPEN},
            {gapName, FILE_DESCRIPTOR_NOT_OPEN},
            {readOnlyName, FILE_DESCRIPTOR_READ_ONLY},
            {"/dev/fd/" + std::to_string(writable), FILE_DESCRIPTOR_OK},
            {"plain", FILE_DESCRIPTOR_OK},
        };
        for (const Case& c : cases) {
            check(File_CheckDescriptor(c.name.c_str()) == c.answer, c.name.c_str());
            FileOutput out;
            bool opened = FileOutput_Open(&out, c.name.c_str());
            check(opened == (c.answer == FILE_DESCRIPTOR_OK), c.name.c_str());
            check(opened || out.error == EBADF, "refused with EBADF");
            // A new output's own file never takes a standard descriptor's number.
            check(!opened || fileno(out.file) > 2, "the output's descriptor is above 2");
            check(!opened || (fputs("new\n", out.file) >= 0 && FileOutput_Commit(&out)), c.name.c_str());
        }
        check(!File_SameTarget(gapName.c_str(), "later"), "the process's own file is nobody's output");
        check(ReadWholeFile("later").empty(), "nothing reached the file on the closed number");
        check(ReadWholeFile("in") == "input\n", "the read-only file is as it was");
        check(ReadWholeFile("w") == "new\n" && ReadWholeFile("plain") == "new\n", "the others are written");
        if (!failed.empty())
            WriteWholeFile("failed", failed);
        return failed.empty() ? 0 : 1;
    });
    EXPECT_EQ(0, status) << ReadWholeFile("failed");
}

namespace {

// Other users: the owner of a shared sticky folder, and a user who plants links and FIFOs.
const uid_t kFolderOwner = 65533;
const uid_t kPlanter = 65534;

// Makes a folder with the mode (sticky bit included) and owner, as the superuser can.
bool MakeFolder(const char* path, mode_t mode, uid_t owner)
{
    return mkdir(path, 0700) == 0 && chown(path, owner, owner) == 0 && chmod(path, mode) == 0;
}

// Reads what a FIFO's reader descriptor holds now, without waiting.
std::string Drain(int fd)
{
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        got.append(buf, (size_t)n);
    return got;
}

// A reader of the FIFO, opened without waiting; -1 when it cannot be opened.
int OpenReader(const char* fifo)
{
    return open(fifo, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

// A symbolic link or FIFO in a sticky, world-writable folder (/tmp) is used only as the system's rule
// for such folders allows, whatever the machine's setting for that rule: when its owner is this
// process's effective user or the folder's owner. Otherwise an output through it, emptying it and
// removing it are refused, and the link, its file and the FIFO stay as they were. The superuser makes
// the folders and hands them and their entries to other users.
TEST_F(FileIo, LinksAndFifosInStickyFoldersKeepTheSystemsRule)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to hand files to other users";
    const uid_t self = geteuid();
    ASSERT_TRUE(MakeFolder("tmp", 01777, self));               // as /tmp is: the superuser's
    ASSERT_TRUE(MakeFolder("shared", 01777, kFolderOwner));    // another user's sticky folder
    ASSERT_TRUE(MakeFolder("open", 0777, kFolderOwner));       // world-writable, not sticky
    ASSERT_TRUE(MakeFolder("team", 01775, kFolderOwner));      // sticky, not world-writable
    ASSERT_EQ(0, mkdir("real", 0755));
    enum Op { OPEN, EMPTY, REMOVE };
    struct Case {
        const char* entry;  // made in the folder its name gives, owned by owner
        bool fifo;          // a FIFO; else a link to "target"
        uid_t owner;
        const char* path;   // what the operations are given
        bool allowed;
    } cases[] = {
        {"tmp/x", false, kPlanter, "tmp/x", false},          // another user's link in /tmp
        {"tmp/x", false, self, "tmp/x", true},               // one's own
        {"shared/x", false, kPlanter, "shared/x", false},
        {"shared/x", false, kFolderOwner, "shared/x", true}, // the folder's owner's
        {"shared/x", false, self, "shared/x", true},
        {"open/x", false, kPlanter, "open/x", true},         // the rule guards sticky folders only
        {"team/x", false, kPlanter, "team/x", true},         // and world-writable ones only
        {"shared/x", false, kPlanter, "hop", false},         // refused at the second link of a chain
        {"shared/d", false, kPlanter, "shared/d/target", false}, // a link as a folder of the path
        {"tmp/x", false, kPlanter, "/proc/self/cwd/tmp/x", false}, // reached through links of /proc
        {"tmp/x", true, kPlanter, "tmp/x", false},
        {"tmp/x", true, self, "tmp/x", true},
        {"shared/x", true, kPlanter, "shared/x", false},
        {"shared/x", true, kFolderOwner, "shared/x", true},
        {"shared/x", true, self, "shared/x", true},
        {"open/x", true, kPlanter, "open/x", true},
        {"team/x", true, kPlanter, "team/x", true},
    };
    for (const Case& c : cases) {
        for (Op op : {OPEN, EMPTY, REMOVE}) {
            SCOPED_TRACE(std::string(c.path) + (c.fifo ? " (FIFO " : " (link ") + std::to_string(c.owner) +
                         ") " + (op == OPEN ? "open" : op == EMPTY ? "empty" : "remove"));
            ASSERT_TRUE(WriteWholeFile("target", "older"));
            ASSERT_TRUE(WriteWholeFile("real/target", "older"));
            unlink("hop");
            ASSERT_EQ(0, symlink("shared/x", "hop"));               // the first link: ours, ordinary folder
            bool folderLink = strcmp(c.entry, "shared/d") == 0;
            const char* linkTo = folderLink ? "../real" : "../target";
            ASSERT_EQ(0, c.fifo ? mkfifo(c.entry, 0666) : symlink(linkTo, c.entry));
            ASSERT_EQ(0, lchown(c.entry, c.owner, c.owner));
            const char* receiver = folderLink ? "real/target" : "target";
            int reader = c.fifo ? OpenReader(c.entry) : -1;
            errno = 0;
            bool answer = op == OPEN ? File_Write(c.path, "new", 3) : op == EMPTY ? File_Empty(c.path)
                                                                                   : File_Remove(c.path);
            int error = errno;
            if (c.fifo) {
                // Emptying and removing never open a FIFO; an output writes it only where allowed.
                bool writes = op == OPEN && c.allowed;
                EXPECT_EQ(op != OPEN || c.allowed, answer);
                EXPECT_EQ(writes ? "new" : "", Drain(reader));
                if (op == OPEN && !c.allowed) {
                    EXPECT_EQ(EACCES, error);
                }
                close(reader);
            } else if (c.allowed) {
                EXPECT_TRUE(answer);
                EXPECT_EQ(op == OPEN ? "new" : "", ReadWholeFile(receiver));
                EXPECT_EQ(op != REMOVE, File_Exists(receiver));
            } else {
                EXPECT_FALSE(answer);
                EXPECT_EQ(EACCES, error);
                EXPECT_EQ("older", ReadWholeFile(receiver));
            }
            struct stat st;
            ASSERT_EQ(0, lstat(c.entry, &st));
            EXPECT_EQ(c.fifo, S_ISFIFO(st.st_mode));
            EXPECT_EQ(c.owner, st.st_uid);
            std::set<std::string> names = {"hop", "open", "real", "shared", "target", "team", "tmp"};
            if (op == REMOVE && c.allowed && !c.fifo)
                names.erase("target");
            EXPECT_EQ(names, Entries());
            EXPECT_EQ(std::set<std::string>{"target"}, Entries("real"));
            ASSERT_EQ(0, unlink(c.entry));
            for (const char* folder : {"tmp", "shared", "open", "team"})
                EXPECT_TRUE(Entries(folder).empty()) << folder; // no temporary file left anywhere
        }
    }
}

namespace {

int s_plantedReader = -1;

// Puts another user's FIFO, with a reader waiting at its other end, where the output's FIFO stood.
void SwapForPlantedFifo(const char* path)
{
    unlink(path);
    if (mkfifo(path, 0666) == 0 && chown(path, kPlanter, kPlanter) == 0)
        s_plantedReader = OpenReader(path);
}

} // namespace

// What the open finds counts, not what the look before it found: another user's FIFO put in place of
// one's own between the two is not written.
TEST_F(FileIo, AFifoPlantedAfterTheLookIsNotWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to hand files to other users";
    ASSERT_TRUE(MakeFolder("tmp", 01777, geteuid()));
    ASSERT_EQ(0, mkfifo("tmp/out", 0600));
    FileOutput_SetOpenHook(SwapForPlantedFifo);
    FileOutput out;
    bool opened = FileOutput_Open(&out, "tmp/out");
    FileOutput_SetOpenHook(nullptr);
    ASSERT_GE(s_plantedReader, 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(EACCES, out.error);
    EXPECT_EQ("", Drain(s_plantedReader));
    close(s_plantedReader);
    s_plantedReader = -1;
}

namespace {

// Makes the process's outputs never wait while it lives.
class OutputsNeverWait {
public:
    OutputsNeverWait() { FileOutput_SetNoWait(true); }
    ~OutputsNeverWait() { FileOutput_SetNoWait(false); }
    OutputsNeverWait(const OutputsNeverWait&) = delete;
    OutputsNeverWait& operator=(const OutputsNeverWait&) = delete;
};

// Reads a FIFO's reader descriptor (opened without waiting, before any writer came) until its writer
// has come and gone.
std::string ReadToTheEnd(int fd)
{
    std::string got;
    char buf[4096];
    for (;;) {
        struct pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR)
            return got;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return got;
        if (n > 0)
            got.append(buf, (size_t)n);
    }
}

// Far above what any of the runs below costs; it only ends a run that waits for ever.
const double kHangSeconds = 60;

} // namespace

// Outputs that never wait (the editor's) refuse a FIFO that nobody reads at once, and give up a write
// that a reader stops taking, both with EAGAIN; a FIFO whose reader takes everything, and a device,
// are written whole. Each run goes in a child process, so that one that waits fails by its deadline.
TEST_F(FileIo, OutputsThatNeverWaitRefuseAFifoWithoutAReader)
{
    OutputsNeverWait noWait;
    ASSERT_EQ(0, mkfifo("pipe", 0600));
    const std::string data = Pattern(300000); // more than a pipe holds
    struct Case {
        const char* name;
        const char* path;
        const char* reader; // "none", "idle": open but never reading, "all": reads everything
        bool written;
    } cases[] = {
        {"a FIFO without a reader", "pipe", "none", false},
        {"a FIFO whose reader takes nothing", "pipe", "idle", false},
        {"a FIFO whose reader takes everything", "pipe", "all", true},
        {"a device", "/dev/null", "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = RunInChildWithin(kHangSeconds, [&] {
            bool all = strcmp(c.reader, "all") == 0;
            int fd = strcmp(c.reader, "none") != 0 ? OpenReader(c.path) : -1;
            std::string received;
            std::thread reader;
            if (all)
                reader = std::thread([&] { received = ReadToTheEnd(fd); });
            errno = 0;
            bool written = File_Write(c.path, data.data(), (int)data.size());
            int error = errno;
            if (reader.joinable())
                reader.join();
            if (fd >= 0)
                close(fd);
            if (written != c.written)
                return 1;
            if (!written && error != EAGAIN)
                return 2;
            if (all && received != data)
                return 3;
            return 0;
        });
        EXPECT_EQ(0, status) << "1: wrong answer, 2: not EAGAIN, 3: not received whole, -1: waited";
    }
    struct stat st;
    ASSERT_EQ(0, lstat("pipe", &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::set<std::string>{"pipe"}, Entries());
}
