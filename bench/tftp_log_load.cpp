// Loads one day of a transfer log and prints what it found, for bench/tftp_log_bench.py.
//
// Usage: tftp_log_load DIRECTORY DAY
// Prints "entries N counters A B C D E F" and exits 0 when the day's file was read, 1 when not.

#include "config/tftp_log.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s DIRECTORY DAY\n", argv[0]);
        return 2;
    }
    C_TftpLogData data(argv[1]);
    data.day = argv[2];
    bool loaded = data.Load();
    const TftpLogCounters& c = data.counters;
    printf("entries %d counters %d %d %d %d %d %d\n", data.entries.Count(), c.profileReads, c.profileReadsOk,
           c.templateReads, c.templateReadsOk, c.otherReads, c.otherReadsOk);
    return loaded ? 0 : 1;
}
