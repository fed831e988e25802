// Whole-file reading and writing, a few file-system helpers, and file status records. Readers open
// files read-only and refuse directories; writers write a temporary file beside the target and rename
// it over the target only when every byte is written, so a failed write leaves the old file as it was.
// Memory handed out comes from the C heap and is freed by the caller with free.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

struct PtrArray;

// The status of one file.
struct FileInfo {
    char* name;       // C-heap copy of the path, owned by the record
    int64_t size;     // bytes
    time_t created;   // birth time where the file system keeps one, else the last status change
    time_t accessed;  // last access
    time_t modified;  // last modification
};

// ---- Whole files

bool File_Exists(const char* path); // a file or a directory whose status can be read
// Opens a file for reading in binary mode ("rb"); null for a missing or unreadable file and for a
// directory. The caller closes it with fclose.
FILE* File_OpenRead(const char* path);
// Replaces the file with size bytes of data. False, with the old file (if any) untouched and no
// partial file left, for a null buffer, a size below 1 or any failure to write.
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
// Moves a file or directory; an existing target is replaced only when replace is true. Across file
// systems a file is copied and its source removed.
bool File_Move(const char* target, const char* source, bool replace);
// Renames; false for a null or empty name, a missing source or an existing target.
bool File_Rename(const char* source, const char* target);
