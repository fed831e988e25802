// Transfer-log reader: one day of the outside TFTP daemon's log ("<directory>/tftpd-YYMMDD.log") turned
// into transfer entries, with the download counts of profiles, templates and other files. The program
// only reads the log.
#pragma once

#include "core/ptr_array.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum {
    TFTPLOG_LINE_MAX = 64 * 1024 // characters of a line that are read; the rest of a longer one is skipped
};
// A day's file above this size is refused before it is read: the cap the program puts on every file it
// takes in whole (templates and profiles have the same), which bounds the memory a day can take.
constexpr int64_t TFTPLOG_FILE_MAX = 64 * 1024 * 1024;

// One transfer, one row of the transfer grid; the fields in column order, all empty when made. The
// fields are the log's bytes as written (UTF-8 or not).
class C_TftpLogEntry {
public:
    std::string PID;      // the daemon's process id of the transfer
    std::string Event;    // the keyword of the line that opened the entry
    std::string Date;     // the day of the log file, YYMMDD
    std::string Time;     // the first field of the line that last wrote the entry
    std::string IP;       // the peer's address
    std::string FileName; // the file requested or written
    std::string Size;     // the size field of a READ or WRITE line
    std::string Result;   // the keyword of the result line (OK, FAIL, ERROR), in the case written
    std::string Message;  // the free text of the line
};

// The entries of one day, in the order of the log. The list owns its entries and deletes them as
// C++ objects, in DeleteItem and in its destructor.
class C_TftpLogEntryList : public C_PtrList {
public:
    C_TftpLogEntryList(); // no maximum, grow step 10, owning
    ~C_TftpLogEntryList() override;

    void DeleteItem(void* item) override; // deletes a C_TftpLogEntry; null is ignored

    C_TftpLogEntry* GetEntry(int i) const; // null outside the range
};

// Download counts of one day: READ entries by the kind of file, all and those with the result "OK".
struct TftpLogCounters {
    int32_t profileReads = 0;    // file names containing ".profile"
    int32_t profileReadsOk = 0;
    int32_t templateReads = 0;   // otherwise file names containing ".template"
    int32_t templateReadsOk = 0;
    int32_t otherReads = 0;      // every other READ
    int32_t otherReadsOk = 0;
};

// The path of a day's log: the directory, "/" unless the directory is empty or ends with one, then
// "tftpd-", the day and ".log". An empty directory names the working directory.
std::string TftpLog_FilePath(const std::string& directory, const std::string& day);

// The log data of the transfer-log window. The window reads the counters, the entries and the missing
// flag, and sets the directory and the day before a load.
class C_TftpLogData {
public:
    explicit C_TftpLogData(const std::string& directory);
    C_TftpLogData(const C_TftpLogData&) = delete;
    C_TftpLogData& operator=(const C_TftpLogData&) = delete;

    // Deletes the entries, then reads the day's log (an empty day becomes today's date first, and stays
    // so). True when the file was read: the entries and counters are then the file's. False, with no
    // entries, the counters of the last successful load, the missing flag set and the reason in
    // readError, when the file is missing, is no regular file (a directory, a FIFO, a device: nothing
    // is ever read from those), is larger than TFTPLOG_FILE_MAX or cannot be read to its end.
    bool Load();
    // Reads a day's lines from an open stream into the entries and recounts, as Load does with the
    // day's file. Lines end at CR, LF or CR LF and are read whole, however long; a line keeps its first
    // TFTPLOG_LINE_MAX characters and the rest of it is skipped. False, with no entries and the counters
    // unchanged, when the stream reports a read error.
    bool ReadStream(FILE* f);

    TftpLogCounters counters;   // of the last successful load
    C_TftpLogEntryList entries; // of the last load
    std::string directory;      // the log directory
    std::string day;            // YYMMDD; empty means today
    bool missing;               // set by a load that could not read its file; never cleared
    int readError;              // FileReadError (core/file_io.h) of the last load; FILE_READ_OK after a read
};
