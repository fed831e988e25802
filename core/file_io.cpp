#include "core/file_io.h"

#include "core/ptr_array.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/magic.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

static const int k_chunk = 4096;

static bool HasName(const char* path)
{
    return path != nullptr && path[0] != '\0';
}

// Whether anything (a dangling link included) stands at the path.
static bool Occupied(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

FILE* File_OpenRead(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (f == nullptr)
        return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// Reads total (at least 1) bytes from the start position of the open file in chunks into a new C-heap
// buffer and closes the file. A file that shrank while it was read is a failed read: nothing half-read
// is handed out (null, as for a failed allocation).
static void* ReadAndClose(FILE* f, int total)
{
    unsigned char* buf = static_cast<unsigned char*>(malloc((size_t)total));
    bool ok = buf != nullptr;
    for (int done = 0; done < total && ok;) {
        size_t want = (size_t)(total - done < k_chunk ? total - done : k_chunk);
        ok = fread(buf + done, 1, want, f) == want;
        done += (int)want;
    }
    fclose(f);
    if (!ok) {
        free(buf);
        return nullptr;
    }
    return buf;
}

const char* File_ReadErrorText(int error)
{
    static const char* const texts[] = {
#define FILE_READ_TEXT(name, text) text,
        FILE_READ_ERRORS(FILE_READ_TEXT)
#undef FILE_READ_TEXT
    };
    if (error < 0 || error >= (int)(sizeof texts / sizeof texts[0]))
        return "cannot be read";
    return texts[error];
}

static FILE* RefuseRead(int* error, int why)
{
    if (error != nullptr)
        *error = why;
    return nullptr;
}

FILE* File_OpenRegular(const char* path, int* error)
{
    if (!HasName(path))
        return RefuseRead(error, FILE_READ_MISSING);
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; it is cleared again before
    // the regular file is read.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int why = errno == ENOENT || errno == ENOTDIR ? FILE_READ_MISSING
            : errno == EACCES || errno == EPERM      ? FILE_READ_DENIED
            : errno == EISDIR || errno == ENXIO      ? FILE_READ_NOT_REGULAR
                                                     : FILE_READ_FAILED;
        return RefuseRead(error, why);
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return RefuseRead(error, FILE_READ_NOT_REGULAR);
    }
    int flags = fcntl(fd, F_GETFL);
    FILE* f = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
    if (f == nullptr) {
        close(fd);
        return RefuseRead(error, FILE_READ_FAILED);
    }
    if (error != nullptr)
        *error = FILE_READ_OK;
    return f;
}

void* File_LoadRegular(const char* path, int64_t maxBytes, int* size, int* error)
{
    int ignored;
    if (error == nullptr)
        error = &ignored;
    if (size == nullptr)
        return RefuseRead(error, FILE_READ_FAILED);
    *size = 0;
    FILE* f = File_OpenRegular(path, error);
    if (f == nullptr)
        return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        fclose(f);
        return RefuseRead(error, FILE_READ_FAILED);
    }
    if (st.st_size > maxBytes || st.st_size > INT_MAX) {
        fclose(f);
        return RefuseRead(error, FILE_READ_TOO_LARGE);
    }
    if (st.st_size <= 0) {
        fclose(f);
        return RefuseRead(error, FILE_READ_EMPTY);
    }
    int total = (int)st.st_size;
    void* buf = ReadAndClose(f, total);
    if (buf == nullptr)
        return RefuseRead(error, FILE_READ_FAILED);
    *size = total;
    *error = FILE_READ_OK;
    return buf;
}

// The directory part of a path ("." for a bare name) and its last component.
static void SplitPath(const std::string& path, std::string* dir, std::string* name)
{
    size_t slash = path.rfind('/');
    *dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// One step along a chain of symbolic links: 1 with *next the path that the link at path names (taken
// from the link's directory when relative), 0 when path is no link or nothing stands there, -1 (errno
// set) when the link cannot be read.
static int NextHop(const std::string& path, std::string* next)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    std::string link(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), &link[0], link.size());
    if (n < 0 || (size_t)n >= link.size()) {
        if (n >= 0)
            errno = ENAMETOOLONG;
        return -1;
    }
    link.resize((size_t)n);
    size_t slash = path.rfind('/');
    if (link[0] != '/' && slash != std::string::npos)
        link = path.substr(0, slash + 1) + link;
    *next = link;
    return 1;
}

// Follows symbolic links to the file that finally receives writes: the path itself when it is no link
// (or does not exist), the end of the chain otherwise, a dangling link giving the missing file it names.
// False (errno ELOOP) for a chain of more than 40 links.
static bool FollowLinks(const char* path, std::string* target)
{
    std::string cur = path;
    for (int hops = 0; hops <= 40; hops++) {
        std::string next;
        int step = NextHop(cur, &next);
        if (step == 0)
            *target = cur;
        if (step <= 0)
            return step == 0;
        cur = next;
    }
    errno = ELOOP;
    return false;
}

// Whether the system's rule for sticky, world-writable folders (/tmp) lets this process use a symbolic
// link or a FIFO that owner owns in the folder whose status is dir: the folder is not both sticky and
// world-writable, or the owner is this process's effective user or the folder's owner. Another user
// could otherwise plant a link there that sends the output over a file of ours, or a FIFO that reads it.
static bool StickyRuleAllows(const struct stat& dir, uid_t owner)
{
    bool guarded = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !guarded || owner == geteuid() || owner == dir.st_uid;
}

// Where a walk of a path ended (see WalkPath).
enum { WALK_MISSING, WALK_FOUND, WALK_PROC };
struct PathEnd {
    int kind;        // WALK_FOUND: the end exists; WALK_PROC: stopped at a link of /proc; else missing
    struct stat st;  // the end's own status (never a link), when found
    struct stat dir; // the status of the folder that holds it, when found
};

static void PushComponents(const std::string& path, std::vector<std::string>* todo)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    todo->insert(todo->end(), parts.rbegin(), parts.rend());
}

// Walks the path one name at a time as the system resolves it, every symbolic link on the way included
// (in a folder of the path as at its end), and holds each link to StickyRuleAllows whatever the
// machine's own setting for it says. False, with errno EACCES, for a link the rule refuses; otherwise
// true with what the walk found at the end. A name that cannot be walked (missing, no folder, a link
// loop) ends the walk as missing: the open that follows reports it. A link of /proc at the end of
// the path (/proc/self/fd/N) names an open file rather than a path, so the walk stops there; one on
// the way (/proc/self, /proc/PID/cwd) is followed by the path it shows.
static bool WalkPath(const char* path, PathEnd* end)
{
    end->kind = WALK_MISSING;
    std::string done = path[0] == '/' ? std::string() : std::string("."); // never holds a link
    std::string endFolder;                                                 // the folder of the end
    std::vector<std::string> todo;                                         // the next name last
    PushComponents(path, &todo);
    for (int links = 0; !todo.empty();) {
        std::string name = todo.back();
        todo.pop_back();
        if (name.empty() || name == ".")
            continue;
        std::string folder = done.empty() ? std::string("/") : done;
        std::string next = done + "/" + name;
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) {
            endFolder.clear();
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            endFolder = folder;
            end->st = st;
            continue;
        }
        bool last = true;
        for (const std::string& later : todo)
            last = last && (later.empty() || later == ".");
        struct stat dir;
        struct statfs fs;
        if (last && statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
            end->kind = WALK_PROC;
            return true;
        }
        if (stat(folder.c_str(), &dir) != 0)
            break;
        if (!StickyRuleAllows(dir, st.st_uid)) {
            errno = EACCES;
            return false;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t n = readlink(next.c_str(), &link[0], link.size());
        endFolder.clear();
        if (++links > 40 || n <= 0 || (size_t)n >= link.size())
            break;
        link.resize((size_t)n);
        if (link[0] == '/')
            done.clear();
        PushComponents(link, &todo);
    }
    if (!todo.empty() || endFolder.empty() || stat(endFolder.c_str(), &end->dir) != 0)
        return true;
    end->kind = WALK_FOUND;
    return true;
}

static bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The descriptor that one path names when it is an entry of this process's descriptor directory
// ("/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N", "/proc/<this pid>/fd/N", ...), or -1.
// The names themselves count where no /proc is mounted; any other directory counts as the system
// resolves it.
static int DescriptorEntry(const std::string& path)
{
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    std::string dir, digits;
    SplitPath(path, &dir, &digits);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    if (dir != "/dev/fd" && dir != "/proc/self/fd" && !SameFile(dir.c_str(), "/proc/self/fd") &&
        !SameFile(dir.c_str(), "/proc/thread-self/fd"))
        return -1;
    return atoi(digits.c_str());
}

// The descriptor of this process that a path names, directly or through symbolic links, or -1.
static int OwnDescriptor(const char* path)
{
    std::string cur = path;
    for (int hops = 0; hops <= 40; hops++) {
        int fd = DescriptorEntry(cur);
        std::string next;
        if (fd >= 0 || NextHop(cur, &next) <= 0)
            return fd;
        cur = next;
    }
    return -1;
}

// The descriptors the process was started with, in increasing order (File_NoteStartDescriptors); a
// name of one of the process's own descriptors reaches only these. Until they are noted, every
// descriptor open at the moment counts.
static std::vector<int> s_startDescriptors;
static bool s_startNoted = false;

// Adds the descriptors open now (but the listing's own) in increasing order; false when /proc/self/fd
// cannot be listed.
static bool ListOpenDescriptors(std::vector<int>* fds)
{
    DIR* d = opendir("/proc/self/fd");
    if (d == nullptr)
        return false;
    int skip = dirfd(d);
    while (struct dirent* e = readdir(d)) {
        char* end = nullptr;
        long fd = strtol(e->d_name, &end, 10);
        if (e->d_name[0] >= '0' && e->d_name[0] <= '9' && *end == '\0' && fd != skip && fd <= INT_MAX)
            fds->push_back((int)fd);
    }
    closedir(d);
    std::sort(fds->begin(), fds->end());
    return true;
}

bool File_NoteStartDescriptors(void)
{
    s_startDescriptors.clear();
    if (!ListOpenDescriptors(&s_startDescriptors)) {
        // Without /proc, every number below the process's limit is asked about in turn.
        struct rlimit lim;
        int top = getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < 65536 ? (int)lim.rlim_cur : 65536;
        for (int fd = 0; fd < top; fd++) {
            if (fcntl(fd, F_GETFD) >= 0)
                s_startDescriptors.push_back(fd);
        }
    }
    s_startNoted = true;
    // A standard descriptor closed at the start is held by /dev/null, as Unix tools do, so that no file
    // the process opens takes its number and gets what is printed there.
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) >= 0)
            continue;
        // The lowest free number is taken, which is fd: the ones below it are open by now.
        if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0)
            return false;
    }
    return true;
}

// Whether the process was started with the descriptor open.
static bool OpenAtStart(int fd)
{
    if (!s_startNoted)
        return fcntl(fd, F_GETFD) >= 0;
    return std::binary_search(s_startDescriptors.begin(), s_startDescriptors.end(), fd);
}

// Whether a descriptor of the process may be written through its name (FILE_DESCRIPTOR_OK: open for
// writing since the start), as a FILE_DESCRIPTOR_ERRORS code.
static int DescriptorError(int fd)
{
    if (!OpenAtStart(fd))
        return FILE_DESCRIPTOR_NOT_OPEN;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return FILE_DESCRIPTOR_NOT_OPEN;
    return (flags & O_ACCMODE) == O_RDONLY ? FILE_DESCRIPTOR_READ_ONLY : FILE_DESCRIPTOR_OK;
}

const char* File_DescriptorErrorText(int error)
{
    static const char* const texts[] = {
#define FILE_DESCRIPTOR_TEXT(name, text) text,
        FILE_DESCRIPTOR_ERRORS(FILE_DESCRIPTOR_TEXT)
#undef FILE_DESCRIPTOR_TEXT
    };
    if (error < 0 || error >= (int)(sizeof texts / sizeof texts[0]))
        return texts[FILE_DESCRIPTOR_NOT_OPEN];
    return texts[error];
}

int File_CheckDescriptor(const char* path)
{
    int own = HasName(path) ? OwnDescriptor(path) : -1;
    return own < 0 ? FILE_DESCRIPTOR_OK : DescriptorError(own);
}

// What writing a path reaches, for telling whether two paths are one file.
struct WriteTarget {
    enum { NONE, REGULAR, MISSING } kind = NONE; // NONE: no file that two names could share
    bool descriptor = false; // named through one of the process's own descriptors
    dev_t dev = 0;           // REGULAR: the file's; MISSING: its directory's
    ino_t ino = 0;
    std::string name;        // MISSING: the last component
};

// A name of one of the process's own descriptors reaches the file that descriptor is open on, as
// fstat tells it (a descriptor the process was not started with, none); any other path the file at
// the end of its links, or the name that a write would make in its directory.
static WriteTarget TargetOf(const char* path)
{
    WriteTarget t;
    if (!HasName(path))
        return t;
    struct stat st;
    int own = OwnDescriptor(path);
    if (own >= 0) {
        t.descriptor = true;
        if (OpenAtStart(own) && fstat(own, &st) == 0 && S_ISREG(st.st_mode)) {
            t.kind = WriteTarget::REGULAR;
            t.dev = st.st_dev;
            t.ino = st.st_ino;
        }
        return t;
    }
    std::string target;
    if (!FollowLinks(path, &target))
        return t;
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            t.kind = WriteTarget::REGULAR;
            t.dev = st.st_dev;
            t.ino = st.st_ino;
        }
        return t;
    }
    std::string dir;
    SplitPath(target, &dir, &t.name);
    if (!t.name.empty() && stat(dir.c_str(), &st) == 0) {
        t.kind = WriteTarget::MISSING;
        t.dev = st.st_dev;
        t.ino = st.st_ino;
    }
    return t;
}

static bool OneFile(const WriteTarget& a, const WriteTarget& b)
{
    return a.kind != WriteTarget::NONE && a.kind == b.kind && a.dev == b.dev && a.ino == b.ino &&
           a.name == b.name;
}

// Whether writing the path writes through a stream rather than a file this program may replace: one
// of the process's own descriptors, whatever it refers to, or something at the path that is neither a
// regular file nor a directory (a device, a FIFO, a socket).
static bool IsStream(const char* path)
{
    struct stat st;
    return OwnDescriptor(path) >= 0 || (stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
}

static bool MayWrite(const char* path, const struct stat& st)
{
    if (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return false;
    }
    return access(path, W_OK) == 0;
}

// The temporary files of the outputs open now, for the signal handler to remove: slots hold C-heap
// names that their outputs own. A slot holds a name only while the file exists and is this process's:
// it is filled once the file is made and emptied before the file is renamed or removed, with the
// signals held back (CleanUpSignalsHeld) while the file and its slot change together. A process with
// more outputs open at once than there are slots leaves the others to the commit or abandon that ends
// them.
enum { TEMP_SLOTS = 16 };
static std::atomic<char*> s_tempSlots[TEMP_SLOTS];

static const int k_cleanUpSignals[] = { SIGINT, SIGTERM, SIGHUP };

// Holds back the signals whose handler removes temporary files for as long as it lives.
class CleanUpSignalsHeld {
public:
    CleanUpSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : k_cleanUpSignals)
            sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &m_saved);
    }
    ~CleanUpSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    CleanUpSignalsHeld(const CleanUpSignalsHeld&) = delete;
    CleanUpSignalsHeld& operator=(const CleanUpSignalsHeld&) = delete;

private:
    sigset_t m_saved;
};

static void TrackTemporary(char* name)
{
    for (std::atomic<char*>& slot : s_tempSlots) {
        char* none = nullptr;
        if (slot.compare_exchange_strong(none, name))
            return;
    }
}

static void UntrackTemporary(const char* name)
{
    if (name == nullptr)
        return;
    for (std::atomic<char*>& slot : s_tempSlots) {
        char* held = slot.load();
        if (held == name)
            slot.compare_exchange_strong(held, nullptr);
    }
}

// Removes a temporary file and its slot together.
static void RemoveTemporary(const char* name)
{
    CleanUpSignalsHeld held;
    UntrackTemporary(name);
    unlink(name);
}

static void RemoveTemporariesAndEnd(int sig)
{
    // Only async-signal-safe calls here: unlink, signal, raise, the signal-set calls and _exit.
    for (std::atomic<char*>& slot : s_tempSlots) {
        const char* name = slot.load();
        if (name != nullptr)
            unlink(name);
    }
    signal(sig, SIG_DFL);
    raise(sig);
    // Unblocked, the signal ends the process as its default action says. The first process of a PID
    // namespace (a container's entrypoint) is spared a signal's default action, so the kernel drops
    // it: that process ends here, with the status a shell reports for a process the signal ended.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + sig);
}

void File_CleanUpOnSignals(void)
{
    for (int sig : k_cleanUpSignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue; // started with the signal ignored (nohup, a background job): it stays so
        struct sigaction act;
        memset(&act, 0, sizeof act);
        act.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&act.sa_mask);
        for (int other : k_cleanUpSignals)
            sigaddset(&act.sa_mask, other);
        sigaction(sig, &act, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
}

// The permission bits a new file gets: 0666 less the process's umask, read without changing it where
// the system tells it (changing it, even for a moment, would reach files other threads create).
static mode_t DefaultFileMode(void)
{
    mode_t mask = 022;
    bool known = false;
    if (FILE* f = fopen("/proc/self/status", "re")) {
        char line[256];
        while (!known && fgets(line, sizeof line, f) != nullptr) {
            unsigned value = 0;
            if (sscanf(line, "Umask: %o", &value) == 1) {
                mask = (mode_t)value;
                known = true;
            }
        }
        fclose(f);
    }
    if (!known) {
        mask = umask(022);
        umask(mask);
    }
    return 0666 & ~mask;
}

// Makes and opens a fresh temporary file beside path (same directory, so it can be renamed over it),
// readable and writable by its owner only: what is written there may be private, and the file gets
// its final permission bits only when it is complete. *tempName is a C-heap copy of its name, tracked
// for the signal handler; null with the file when it cannot be made.
static FILE* OpenTemporary(const std::string& path, char** tempName)
{
    static std::atomic<unsigned> s_serial{0};
    *tempName = nullptr;
    size_t slash = path.rfind('/');
    std::string dir = slash != std::string::npos ? path.substr(0, slash + 1) : std::string();
    for (int attempt = 0; attempt < 100; attempt++) {
        char tail[64];
        snprintf(tail, sizeof tail, ".qm-%ld-%u.tmp", (long)getpid(), s_serial.fetch_add(1));
        char* name = strdup((dir + tail).c_str());
        if (name == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
        FILE* f = nullptr;
        int fd, saved;
        {
            // Tracked only once made, the signals held back until then: a signal never finds the name
            // of a file that is not there yet (that may be another process's file by the same name,
            // made in another PID namespace), nor misses one that is.
            CleanUpSignalsHeld held;
            fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            saved = errno;
            if (fd >= 0) {
                f = fdopen(fd, "wb");
                if (f != nullptr) {
                    TrackTemporary(name);
                } else {
                    saved = errno;
                    close(fd);
                    unlink(name);
                }
            }
        }
        if (f != nullptr) {
            *tempName = name;
            return f;
        }
        free(name);
        errno = saved;
        if (fd >= 0 || saved != EEXIST)
            return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

static void ResetOutput(FileOutput* out)
{
    UntrackTemporary(out->temp);
    free(out->target);
    free(out->temp);
    *out = FileOutput();
}

static bool FailOutput(FileOutput* out, int error)
{
    out->error = error != 0 ? error : EIO;
    return false;
}

// ---- Outputs

bool File_MayWrite(const char* path)
{
    struct stat st;
    return HasName(path) && stat(path, &st) == 0 && MayWrite(path, st);
}

static void (*s_openHook)(const char* path) = nullptr;

void FileOutput_SetOpenHook(void (*hook)(const char* path))
{
    s_openHook = hook;
}

static bool s_noWait = false;

void FileOutput_SetNoWait(bool noWait)
{
    s_noWait = noWait;
}

// How long an output that never waits gives a reader that has stopped taking bytes.
static const int k_readerPatienceMs = 1000;

// The write function of an output that never waits: each piece goes out only once the descriptor takes
// it, and one that the reader does not take within k_readerPatienceMs fails with EAGAIN ("no reader
// ready"). Pieces of at most PIPE_BUF bytes: one that a pipe says it takes never blocks, whether the
// descriptor waits or not. Answers the bytes written; -1 (errno set) when none were.
static ssize_t WriteWithoutWaiting(void* cookie, const char* data, size_t size)
{
    int fd = (int)(intptr_t)cookie;
    size_t done = 0;
    while (done < size) {
        struct pollfd ready = { fd, POLLOUT, 0 };
        int n = poll(&ready, 1, k_readerPatienceMs);
        if (n == 0)
            errno = EAGAIN;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size_t piece = size - done < PIPE_BUF ? size - done : PIPE_BUF;
        ssize_t written = write(fd, data + done, piece);
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            break;
        }
        done += (size_t)written;
    }
    return done > 0 ? (ssize_t)done : -1;
}

static int CloseWithoutWaiting(void* cookie)
{
    return close((int)(intptr_t)cookie);
}

// A stream on the descriptor (which it closes) that never waits on the reader (see WriteWithoutWaiting).
static FILE* OpenWithoutWaiting(int fd)
{
    cookie_io_functions_t io = { nullptr, WriteWithoutWaiting, nullptr, CloseWithoutWaiting };
    return fopencookie((void*)(intptr_t)fd, "wb", io);
}

// Opens for writing in place what stands at the path when that is neither a regular file nor a
// directory: a device or a FIFO (which waits for its reader, unless outputs never wait: then a FIFO
// without a reader fails with EAGAIN). end is what WalkPath found there; a FIFO that another user
// planted in a sticky, world-writable folder fails with EACCES and is never opened. Answers the
// descriptor; -1 with errno set when that open fails; -1 with *regular set when the path is to be
// written the regular way, also when what the look found has been swapped for a regular file by the
// time of the open.
static int OpenStream(const char* path, const PathEnd& end, bool* regular)
{
    *regular = false;
    if (end.kind == WALK_FOUND && S_ISFIFO(end.st.st_mode) && !StickyRuleAllows(end.dir, end.st.st_uid)) {
        errno = EACCES;
        return -1;
    }
    // Asked of the system first: it follows every link.
    struct stat st;
    if (stat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        *regular = true;
        return -1;
    }
    if (s_openHook != nullptr)
        s_openHook(path);
    bool fifo = S_ISFIFO(st.st_mode);
    int fd = open(path, O_WRONLY | O_CLOEXEC | (s_noWait ? O_NONBLOCK : 0));
    if (fd < 0) {
        if (s_noWait && fifo && errno == ENXIO)
            errno = EAGAIN; // no reader has the FIFO open
        return -1;
    }
    // What was opened counts, not what was looked at: a regular file is never written in place, where
    // a shorter output would leave the older file's tail behind it.
    bool known = fstat(fd, &st) == 0;
    if (!known || S_ISREG(st.st_mode)) {
        int saved = errno;
        close(fd);
        *regular = known;
        errno = saved;
        return -1;
    }
    // Nor is anything written that the walk did not check: something put at the path since (another
    // user's FIFO, or a link to one) is refused as the walk would have refused it. The owner is asked
    // again, as a new file may take the number of the one it replaced.
    bool checked = end.kind == WALK_PROC ||
                   (end.kind == WALK_FOUND && st.st_dev == end.st.st_dev && st.st_ino == end.st.st_ino &&
                    (!S_ISFIFO(st.st_mode) || StickyRuleAllows(end.dir, st.st_uid)));
    if (!checked) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// Gives the output a stream on the descriptor (closed on failure), written where it points.
static bool WriteThrough(FileOutput* out, int fd)
{
    if (fd < 0)
        return FailOutput(out, errno);
    out->file = s_noWait ? OpenWithoutWaiting(fd) : fdopen(fd, "wb");
    if (out->file == nullptr) {
        int saved = errno;
        close(fd);
        return FailOutput(out, saved);
    }
    return true;
}

// Opens the temporary file that takes the place of the regular (or missing) file at path once it is
// complete; *target is the file replaced, links followed.
static bool OpenReplacement(FileOutput* out, const char* path, std::string* target)
{
    if (!FollowLinks(path, target))
        return FailOutput(out, errno);
    struct stat st;
    if (stat(target->c_str(), &st) == 0 && !MayWrite(target->c_str(), st))
        return FailOutput(out, errno);
    out->file = OpenTemporary(*target, &out->temp);
    return out->file != nullptr || FailOutput(out, errno);
}

bool FileOutput_Open(FileOutput* out, const char* path)
{
    if (out == nullptr)
        return false;
    *out = FileOutput();
    if (!HasName(path))
        return FailOutput(out, ENOENT);
    PathEnd end;
    if (!WalkPath(path, &end))
        return FailOutput(out, errno);
    std::string target = path;
    int own = OwnDescriptor(path);
    bool opened;
    if (own >= 0) {
        // One of the process's own descriptors (/dev/stdout, whether a pipe or a file the shell opened
        // with ">" or ">>") is written through a copy of it, where it points, as cat writes: what is
        // behind it belongs to whoever opened it and is never replaced. Only one that the process was
        // started with: a number closed then may be a file the process opened since.
        if (DescriptorError(own) != FILE_DESCRIPTOR_OK)
            opened = FailOutput(out, EBADF);
        else
            opened = WriteThrough(out, fcntl(own, F_DUPFD_CLOEXEC, 0));
    } else {
        bool regular = false;
        int fd = OpenStream(path, end, &regular);
        opened = regular ? OpenReplacement(out, path, &target) : WriteThrough(out, fd);
    }
    if (!opened)
        return false;
    out->target = strdup(target.c_str());
    if (out->target == nullptr) {
        FileOutput_Abandon(out, false);
        return FailOutput(out, ENOMEM);
    }
    return true;
}

// Completes an output; with noReplace an existing target is never replaced.
static bool CommitOutput(FileOutput* out, bool noReplace)
{
    if (out == nullptr || out->file == nullptr)
        return false;
    FILE* f = out->file;
    out->file = nullptr;
    // A write that failed earlier (a full disk) leaves the stream's error flag set.
    bool ok = fflush(f) == 0 && ferror(f) == 0;
    int error = ok ? 0 : errno;
    if (ok && out->temp != nullptr && fsync(fileno(f)) != 0) {
        ok = false;
        error = errno;
    }
    struct stat old;
    if (ok && out->temp != nullptr && !noReplace && stat(out->target, &old) == 0 && S_ISREG(old.st_mode)) {
        // The new file takes the place of the old one with its permissions and, where allowed, owner.
        if (fchmod(fileno(f), old.st_mode & 07777) != 0) {
            ok = false;
            error = errno;
        } else if (fchown(fileno(f), old.st_uid, old.st_gid) != 0) {
            fchmod(fileno(f), old.st_mode & 0777 & ~(mode_t)(S_ISUID | S_ISGID));
        }
    } else if (ok && out->temp != nullptr) {
        mode_t mode = out->newMode != 0 ? (mode_t)(out->newMode & 0777) : DefaultFileMode();
        if (fchmod(fileno(f), mode) != 0) {
            ok = false;
            error = errno;
        }
    }
    if (fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && out->temp != nullptr) {
        CleanUpSignalsHeld held;
        int r = noReplace ? renameat2(AT_FDCWD, out->temp, AT_FDCWD, out->target, RENAME_NOREPLACE)
                          : rename(out->temp, out->target);
        if (r == 0) {
            UntrackTemporary(out->temp);
        } else {
            ok = false;
            error = errno;
        }
    }
    if (!ok && out->temp != nullptr)
        RemoveTemporary(out->temp);
    ResetOutput(out);
    return ok ? true : FailOutput(out, error);
}

bool FileOutput_Commit(FileOutput* out)
{
    return CommitOutput(out, false);
}

bool FileOutput_Abandon(FileOutput* out, bool empty)
{
    if (out == nullptr || out->file == nullptr)
        return true;
    bool ok = true;
    if (empty && out->temp != nullptr) {
        // Only the empty file is wanted now; a full disk can still hold it.
        rewind(out->file);
        ok = ftruncate(fileno(out->file), 0) == 0;
        if (ok)
            return CommitOutput(out, false);
    }
    fclose(out->file);
    if (out->temp != nullptr)
        RemoveTemporary(out->temp);
    ResetOutput(out);
    return ok;
}

bool File_Empty(const char* path)
{
    PathEnd end;
    if (!HasName(path) || !WalkPath(path, &end))
        return false;
    if (IsStream(path))
        return true;
    FileOutput out = FileOutput();
    std::string target;
    if (!OpenReplacement(&out, path, &target))
        return false;
    out.target = strdup(target.c_str());
    if (out.target == nullptr) {
        FileOutput_Abandon(&out, false);
        return false;
    }
    return CommitOutput(&out, false);
}

bool File_SameTarget(const char* a, const char* b)
{
    WriteTarget ta = TargetOf(a);
    WriteTarget tb = TargetOf(b);
    // Two descriptor names are written one after the other through what the shell opened for them.
    return !(ta.descriptor && tb.descriptor) && OneFile(ta, tb);
}

bool File_WritesInput(const char* output, const char* input)
{
    return OneFile(TargetOf(output), TargetOf(input));
}

bool File_Remove(const char* path)
{
    std::string target;
    PathEnd end;
    if (!HasName(path) || !WalkPath(path, &end))
        return false;
    if (IsStream(path))
        return true;
    if (!FollowLinks(path, &target))
        return false;
    struct stat st;
    if (stat(target.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode))
        return true;
    return MayWrite(target.c_str(), st) && unlink(target.c_str()) == 0;
}

// ---- Whole files

bool File_Exists(const char* path)
{
    struct stat st;
    return HasName(path) && stat(path, &st) == 0;
}

bool File_Write(const char* path, const void* data, int size)
{
    if (!HasName(path) || data == nullptr || size < 1)
        return false;
    FileOutput out;
    if (!FileOutput_Open(&out, path)) {
        errno = out.error;
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int done = 0; done < size;) {
        size_t n = (size_t)(size - done < k_chunk ? size - done : k_chunk);
        if (fwrite(bytes + done, 1, n, out.file) != n) {
            int error = errno;
            FileOutput_Abandon(&out, false);
            errno = error != 0 ? error : EIO;
            return false;
        }
        done += (int)n;
    }
    if (!FileOutput_Commit(&out)) {
        errno = out.error;
        return false;
    }
    return true;
}

int File_ReadN(const char* path, void* buffer, int n)
{
    if (!HasName(path) || buffer == nullptr || n < 1)
        return 0;
    FILE* f = File_OpenRead(path);
    if (f == nullptr)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    int done = 0;
    while (done < n) {
        size_t want = (size_t)(n - done < k_chunk ? n - done : k_chunk);
        if (fread(out + done, 1, want, f) != want)
            break;
        done += (int)want;
    }
    fclose(f);
    return done;
}

void* File_Load(const char* path, int* size)
{
    if (path == nullptr || size == nullptr)
        return nullptr;
    *size = 0;
    FILE* f = File_OpenRead(path);
    if (f == nullptr)
        return nullptr;
    off_t end = -1;
    if (fseeko(f, 0, SEEK_END) == 0)
        end = ftello(f);
    if (end <= 0 || end > INT_MAX || fseeko(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    int total = (int)end;
    void* buf = ReadAndClose(f, total);
    if (buf != nullptr)
        *size = total;
    return buf;
}

int64_t File_Size(const char* path)
{
    struct stat st;
    if (!HasName(path) || stat(path, &st) != 0)
        return -1;
    return (int64_t)st.st_size;
}

int64_t File_GetSize(const char* path)
{
    return File_Size(path);
}

// ---- File-system helpers

int File_ListDir(const char* pattern, PtrArray* names)
{
    if (pattern == nullptr || names == nullptr)
        return 0;
    PtrArray_Clear(names, true);
    const char* slash = strrchr(pattern, '/');
    std::string dir = slash == nullptr ? "." : slash == pattern ? "/" : std::string(pattern, (size_t)(slash - pattern));
    const char* mask = slash == nullptr ? pattern : slash + 1;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return 0;
    while (struct dirent* e = readdir(d)) {
        if (fnmatch(mask, e->d_name, 0) != 0)
            continue;
        char* copy = strdup(e->d_name);
        if (copy == nullptr)
            break;
        if (PtrArray_Add(names, copy) != 0) {
            free(copy);
            break;
        }
    }
    closedir(d);
    return PtrArray_Count(names);
}

void FileInfo_Reset(FileInfo* info)
{
    if (info != nullptr)
        *info = FileInfo();
}

bool FileInfo_Stat(const char* path, FileInfo* info)
{
    if (info == nullptr)
        return false;
    FileInfo_Free(info);
    FileInfo_Reset(info);
    if (!HasName(path))
        return false;
    struct statx sx;
    if (statx(AT_FDCWD, path, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    info->name = strdup(path);
    if (info->name == nullptr)
        return false;
    info->size = (int64_t)sx.stx_size;
    info->created = (sx.stx_mask & STATX_BTIME) ? (time_t)sx.stx_btime.tv_sec : (time_t)sx.stx_ctime.tv_sec;
    info->accessed = (time_t)sx.stx_atime.tv_sec;
    info->modified = (time_t)sx.stx_mtime.tv_sec;
    return true;
}

void FileInfo_Free(FileInfo* info)
{
    if (info == nullptr)
        return;
    free(info->name);
    info->name = nullptr;
}

bool File_Copy(const char* target, const char* source, bool overwrite)
{
    if (!HasName(target) || !HasName(source))
        return false;
    if (!overwrite && Occupied(target))
        return false;
    FILE* in = File_OpenRead(source);
    if (in == nullptr)
        return false;
    struct stat st;
    FileOutput out;
    bool ok = fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) && FileOutput_Open(&out, target);
    if (!ok) {
        fclose(in);
        return false;
    }
    // A new file gets the source's permission bits; a replaced one keeps its own.
    out.newMode = st.st_mode & 0777;
    char buf[k_chunk];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        ok = fwrite(buf, 1, n, out.file) == n;
    ok = ok && ferror(in) == 0;
    fclose(in);
    if (!ok) {
        FileOutput_Abandon(&out, false);
        return false;
    }
    return CommitOutput(&out, !overwrite);
}

bool File_Move(const char* target, const char* source, bool replace)
{
    if (!HasName(target) || !HasName(source))
        return false;
    if (!replace && Occupied(target))
        return false;
    std::string to;
    PathEnd end;
    if (!WalkPath(target, &end) || !FollowLinks(target, &to))
        return false;
    struct stat st;
    if (stat(to.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !MayWrite(to.c_str(), st)))
        return false;
    // rename replaces an existing target in one step, so the old target stays if the move fails.
    if (rename(source, to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!File_Copy(to.c_str(), source, replace))
        return false;
    return remove(source) == 0;
}

bool File_Rename(const char* source, const char* target)
{
    if (!HasName(source) || !HasName(target))
        return false;
    if (!Occupied(source) || Occupied(target))
        return false;
    return rename(source, target) == 0;
}
