// Fuzz target: the transfer-log reader. The input is one day's log file, read from memory as the
// window reads the day's file. Checked: no field holds a line end or more than a line's worth of text,
// there are no more entries than lines, and the counters count no more reads than there are entries.
#include "config/tftp_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static void Check(bool ok)
{
    if (!ok)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0; // a stream over no bytes cannot be opened
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (f == nullptr)
        return 0;
    C_TftpLogData log("logs");
    log.day = "260101";
    bool read = log.ReadStream(f);
    fclose(f);
    Check(read);

    size_t lines = 1;
    for (size_t i = 0; i < size; i++)
        lines += data[i] == '\n' || data[i] == '\r';
    Check(static_cast<size_t>(log.entries.Count()) <= lines);
    for (int i = 0; i < log.entries.Count(); i++) {
        const C_TftpLogEntry* e = log.entries.GetEntry(i);
        const std::string* fields[] = { &e->PID, &e->Event, &e->Date, &e->Time, &e->IP, &e->FileName, &e->Size,
                                        &e->Result, &e->Message };
        for (const std::string* field : fields) {
            // A message is its tokens each followed by a blank: at most one more character per token.
            Check(field->size() <= 2 * TFTPLOG_LINE_MAX);
            Check(field->find_first_of("\r\n") == std::string::npos);
        }
    }
    const TftpLogCounters& c = log.counters;
    Check(c.profileReadsOk <= c.profileReads && c.templateReadsOk <= c.templateReads &&
          c.otherReadsOk <= c.otherReads);
    Check(c.profileReads + c.templateReads + c.otherReads <= log.entries.Count());
    return 0;
}
