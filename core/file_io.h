// Whole-file reading and writing, a few file-system helpers, and file status records. Readers open
// files read-only and refuse directories; writers write a temporary file beside the target and rename
// it over the target only when every byte is written, so a failed write leaves the old file as it was.
// Only regular files are ever replaced or deleted: an existing device or FIFO is written in place, a
// name of one of the process's own descriptors (/dev/stdout) is written through that descriptor
// whatever it refers to, a symbolic link keeps pointing where it did while the file it points to gets
// the new contents, and an existing file this user may not write (see File_MayWrite) is refused.
// Whatever the machine's own settings, outputs keep the system's rule for sticky, world-writable
// folders such as /tmp: a symbolic link there, at any step of a path, is followed only when its owner
// is this process's effective user or the folder's owner, and an existing FIFO there is written only on
// the same condition. Any other is refused (EACCES) before anything is opened, written, emptied,
// renamed or removed, so that another user's link or FIFO can neither redirect an output nor read it.
// Memory handed out comes from the C heap and is freed by the caller with free.
#pragma once

#include <cstdint>
#include <ctime>

#include <cstdio>

struct PtrArray;

// The status of one file.
struct FileInfo {
    char* name;       // C-heap copy of the path, owned by the record
    int64_t size;     // bytes
    time_t created;   // birth time where the file system keeps one, else the last status change
    time_t accessed;  // last access
    time_t modified;  // last modification
};

// An output file being written (see FileOutput_Open).
struct FileOutput {
    FILE* file;       // where the contents go; null when the output is not open
    char* target;     // C-heap: the file that receives the contents (a symbolic link followed to its end)
    char* temp;       // C-heap: the temporary file renamed over target; null when written in place
    int error;        // errno of the first failure; 0 while none
    unsigned newMode; // permission bits a new target gets at the commit; 0: 0666 less the umask
};

// ---- Outputs

// Why a name of one of the process's own descriptors cannot be written, with the text an operator is
// shown.
#define FILE_DESCRIPTOR_ERRORS(X)                             \
    X(FILE_DESCRIPTOR_OK, "open for writing")                 \
    X(FILE_DESCRIPTOR_NOT_OPEN, "Bad file descriptor")        \
    X(FILE_DESCRIPTOR_READ_ONLY, "open only for reading")

enum FileDescriptorError {
#define FILE_DESCRIPTOR_ENUM(name, text) name,
    FILE_DESCRIPTOR_ERRORS(FILE_DESCRIPTOR_ENUM)
#undef FILE_DESCRIPTOR_ENUM
};

const char* File_DescriptorErrorText(int error); // "Bad file descriptor" for a code outside the list
// Notes the descriptors open now as the ones the process was started with, then opens /dev/null on
// each of 0, 1 and 2 that is closed, as Unix tools do, so that no file the process opens later takes a
// standard descriptor's number and gets what is printed there. For a program's main, before anything
// is opened. Names of the process's own descriptors reach only the descriptors noted here: /dev/stdout
// with 1 closed at the start stays "not open" after /dev/null took its place. Until this is called,
// every descriptor open at the moment counts. False, with errno set, when /dev/null cannot be opened
// on a closed standard descriptor (the ones before it are filled).
bool File_NoteStartDescriptors(void);
// Whether the path may be written as a name of one of the process's own descriptors (see
// FileOutput_Open): FILE_DESCRIPTOR_NOT_OPEN for a descriptor the process was not started with,
// FILE_DESCRIPTOR_READ_ONLY for one open only for reading; FILE_DESCRIPTOR_OK for a descriptor open
// for writing and for any path that names no descriptor.
int File_CheckDescriptor(const char* path);
// Whether this user may write an existing file: the system grants it and the file's mode has a write
// bit, so a read-only (0444) file counts as not writable for the superuser too. False for a missing
// path or a directory.
bool File_MayWrite(const char* path);
// Opens an output. A name of one of the process's own descriptors (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N, or a link to one) is written through a copy of that descriptor, where it
// points, whatever it refers to: a pipe, a terminal, or a file the shell opened (">>" appends), which
// is never replaced. A descriptor that File_CheckDescriptor refuses fails with EBADF, writing nothing
// anywhere. A missing file or a regular file is written into a fresh temporary file in the
// target's directory, readable and writable by its owner only until the commit. Anything else that
// exists and is no directory (a device, a FIFO) is written straight through a descriptor of its own
// (a FIFO waits for its reader, unless outputs never wait: see FileOutput_SetNoWait); what the open
// finds counts, so one swapped for a regular file after the look is written the regular way, and
// anything else put there since the look is refused (EACCES). False, with error set and nothing changed
// on disk, for a directory, an existing file this user may not write, a link or FIFO that the rule for
// sticky folders refuses (EACCES; see the top of this header), a link loop or any failure to create
// the temporary file.
bool FileOutput_Open(FileOutput* out, const char* path);
// Completes the output: flushes and syncs, gives the new file its final permission bits (a replaced
// file's, and where allowed its owner; else newMode or 0666 less the umask) and renames it over the
// target. False, with error set, when any byte did not reach the disk; the temporary file is then
// removed and the target is as it was.
bool FileOutput_Commit(FileOutput* out);
// Gives up an output: the temporary file is removed; with empty, a regular target is replaced by an
// empty file (a device or FIFO is only closed). Answers whether that empty file was made (true when
// nothing was asked). The record is reset either way; a reset or zeroed record is ignored.
bool FileOutput_Abandon(FileOutput* out, bool empty);
// Replaces the regular file at path (through a symbolic link, the file it points to) with an empty one,
// or makes an empty file where nothing is, as an output written the regular way and committed. The
// path itself is never opened, so this never waits: a device, a FIFO, a name of one of the process's
// own descriptors and a directory are left alone (true, except false for a directory). False, with
// the file as it was, for a file this user may not write, a link that the rule for sticky folders
// refuses (errno EACCES) or any failure.
bool File_Empty(const char* path);
// Whether writing the two paths would write one regular file: once symbolic links are followed, the
// same existing regular file (device and inode), or the same missing name in the same directory. A
// name of one of the process's own descriptors counts as the regular file that descriptor is open on
// (fstat), so "/dev/stdout" after the shell's "> r.log" or ">> r.log" is the same as "r.log"; a name
// that does not exist yet is never the same as a descriptor. Two descriptor names never count as one
// (-out /dev/stdout -log /dev/stdout, or /dev/stderr after "2>&1": written one after the other through
// what the shell opened), nor do devices, FIFOs, directories, a descriptor on anything but a regular
// file or one the process was not started with, or a path that cannot be resolved.
bool File_SameTarget(const char* a, const char* b);
// Whether writing output would write the file that reading input reads: File_SameTarget's answer,
// except that two descriptor names count too (/dev/stdin and /dev/stdout of one file the shell opened
// with "<>").
bool File_WritesInput(const char* output, const char* input);
// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of the outputs open at that moment
// before they end the process as they would have (a signal that was ignored stays ignored), and
// ignores SIGXFSZ, so that a file-size limit fails a write (EFBIG) like a full disk instead of ending
// the process. A process that the signal's default action would not end (the first process of a PID
// namespace) ends with status 128 plus the signal's number. Only files this process made are ever
// removed. For a process that writes outputs and has no handlers of its own for those signals.
void File_CleanUpOnSignals(void);
// Deletes a regular file this user may write, through a symbolic link the file it points to (the link
// stays); devices, FIFOs, directories, names of the process's own descriptors and protected files are
// left alone. True when no regular file is left at the path; false, with everything as it was, for a
// link that the rule for sticky folders refuses (errno EACCES).
bool File_Remove(const char* path);
// Chooses, for the whole process, whether its outputs may wait on a reader (false, the default: a
// FIFO's open waits for its reader and a write for room, as cat's do) or never wait (true, for a
// program with a window): a FIFO or device is then opened without waiting, a FIFO that nobody has
// open for reading is refused at once, and a write that the reader does not take within a second
// fails; both fail with EAGAIN, which stands for "no reader ready". Regular files are unaffected.
void FileOutput_SetNoWait(bool noWait);
// Test seam: while set, FileOutput_Open calls hook with the path between its look at what stands
// there and its open of a device or FIFO in place. Null (the default) calls nothing.
void FileOutput_SetOpenHook(void (*hook)(const char* path));

// ---- Reading outside input

// Why an input file was not read, with the text an operator is shown.
#define FILE_READ_ERRORS(X)                                   \
    X(FILE_READ_OK, "read")                                   \
    X(FILE_READ_MISSING, "not found")                         \
    X(FILE_READ_DENIED, "permission denied")                  \
    X(FILE_READ_NOT_REGULAR, "not a regular file")            \
    X(FILE_READ_TOO_LARGE, "too large")                       \
    X(FILE_READ_EMPTY, "empty")                               \
    X(FILE_READ_FAILED, "cannot be read")

enum FileReadError {
#define FILE_READ_ENUM(name, text) name,
    FILE_READ_ERRORS(FILE_READ_ENUM)
#undef FILE_READ_ENUM
};

const char* File_ReadErrorText(int error); // "cannot be read" for a code outside the list
// Opens a regular file for reading ("rb") without ever waiting: a FIFO, device, socket or directory is
// refused before anything is read from it, so neither a FIFO without a writer nor an endless device
// can stall the caller. Null, with the reason in *error (when error is not null), on any refusal.
FILE* File_OpenRegular(const char* path, int* error);
// Reads a whole regular file of 1 to maxBytes bytes into a new C-heap buffer and stores its size; the
// size is checked before anything is read. Null, with *size 0 and the reason in *error, otherwise
// (FILE_READ_TOO_LARGE above maxBytes or above 2^31 - 1 bytes, FILE_READ_EMPTY for no bytes,
// FILE_READ_FAILED when fewer bytes than the file's size could be read).
void* File_LoadRegular(const char* path, int64_t maxBytes, int* size, int* error);

// ---- Whole files

bool File_Exists(const char* path); // a file or a directory whose status can be read
// Opens a file for reading in binary mode ("rb"); null for a missing or unreadable file and for a
// directory. The caller closes it with fclose.
FILE* File_OpenRead(const char* path);
// Replaces the file with size bytes of data (see the header comment for what is never replaced). False,
// with the old file (if any) untouched, no partial file left and errno saying why, for a null buffer, a
// size below 1 or any failure to write.
bool File_Write(const char* path, const void* data, int size);
// Reads up to n bytes in chunks of 4096; answers n when all were read, otherwise the bytes of the
// complete chunks before the short one (0 for a missing file, a directory or a bad argument).
int File_ReadN(const char* path, void* buffer, int n);
// Reads a whole file into a new C-heap buffer and stores its size. Null with size 0 for a missing,
// empty or unreadable file, a directory, or one of more than 2^31 - 1 bytes; null with the size
// untouched for a null argument.
void* File_Load(const char* path, int* size);
int64_t File_Size(const char* path);    // bytes; -1 when the status cannot be read
int64_t File_GetSize(const char* path); // the same

// ---- File-system helpers

// Empties the array (freeing its items) and adds a C-heap copy of every name in the directory that
// matches the pattern's last component ("dir/*.txt"; "." and ".." too when they match), in the
// order the directory gives. Answers the count; 0 for a null argument or a missing directory.
int File_ListDir(const char* pattern, PtrArray* names);
void FileInfo_Reset(FileInfo* info); // zeroes the record (without freeing)
// Fills the record from the file's status; frees the name the record held (the record must have been
// reset or filled before). False, with a reset record, when the status cannot be read.
bool FileInfo_Stat(const char* path, FileInfo* info);
void FileInfo_Free(FileInfo* info); // frees the name and nulls it
// Copies a regular file (and its permission bits); false when the target exists and overwrite is
// false, or on any failure, which leaves the target as it was.
bool File_Copy(const char* target, const char* source, bool overwrite);
// Moves a file or directory; an existing target is replaced only when replace is true, and only when
// it is a regular file this user may write (through a symbolic link that the rule for sticky folders
// allows: the file it points to). Across file systems a file is copied and its source removed.
bool File_Move(const char* target, const char* source, bool replace);
// Renames; false for a null or empty name, a missing source or an existing target.
bool File_Rename(const char* source, const char* target);
