#include "core/file_io.h"

#include "core/ptr_array.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Makes and opens a fresh temporary file beside path (same directory, so it can be renamed over it).
static FILE* OpenTemporary(const char* path, std::string* tempName)
{
    static std::atomic<unsigned> s_serial{0};
    const char* slash = strrchr(path, '/');
    std::string dir = slash != nullptr ? std::string(path, (size_t)(slash - path) + 1) : std::string();
    for (int attempt = 0; attempt < 100; attempt++) {
        char tail[64];
        snprintf(tail, sizeof tail, ".qm-%ld-%u.tmp", (long)getpid(), s_serial.fetch_add(1));
        *tempName = dir + tail;
        int fd = open(tempName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        FILE* f = fdopen(fd, "wb");
        if (f == nullptr) {
            close(fd);
            unlink(tempName->c_str());
        }
        return f;
    }
    return nullptr;
}

// Writes a new file at path through a temporary file: fill writes the contents and answers whether
// every byte went out; only then is the temporary renamed over path. With noReplace an existing path
// is never replaced. On any failure the temporary is removed and path is as it was.
template <typename Fill>
static bool WriteReplacing(const char* path, int mode, bool noReplace, Fill fill)
{
    std::string temp;
    FILE* f = OpenTemporary(path, &temp);
    if (f == nullptr)
        return false;
    bool ok = fill(f);
    ok = fflush(f) == 0 && ok;
    ok = ok && fsync(fileno(f)) == 0;
    if (ok && mode >= 0)
        ok = fchmod(fileno(f), (mode_t)mode) == 0;
    ok = fclose(f) == 0 && ok;
    if (ok && noReplace && Occupied(path))
        ok = false;
    if (ok)
        ok = rename(temp.c_str(), path) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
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
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return WriteReplacing(path, -1, false, [&](FILE* f) {
        for (int done = 0; done < size;) {
            size_t n = (size_t)(size - done < k_chunk ? size - done : k_chunk);
            if (fwrite(bytes + done, 1, n, f) != n)
                return false;
            done += (int)n;
        }
        return true;
    });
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
    unsigned char* buf = static_cast<unsigned char*>(malloc((size_t)total));
    if (buf == nullptr) {
        fclose(f);
        return nullptr;
    }
    bool ok = true;
    for (int done = 0; done < total && ok;) {
        size_t want = (size_t)(total - done < k_chunk ? total - done : k_chunk);
        ok = fread(buf + done, 1, want, f) == want;
        done += (int)want;
    }
    fclose(f);
    // A file that shrank while it was read is a failed read: nothing half-read is handed out.
    if (!ok) {
        free(buf);
        return nullptr;
    }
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
    bool ok = fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && WriteReplacing(target, (int)(st.st_mode & 0777), !overwrite, [&](FILE* out) {
        char buf[k_chunk];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0)
            if (fwrite(buf, 1, n, out) != n)
                return false;
        return ferror(in) == 0;
    });
    fclose(in);
    return ok;
}

bool File_Move(const char* target, const char* source, bool replace)
{
    if (!HasName(target) || !HasName(source))
        return false;
    if (!replace && Occupied(target))
        return false;
    // rename replaces an existing target in one step, so the old target stays if the move fails.
    if (rename(source, target) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!File_Copy(target, source, replace))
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
