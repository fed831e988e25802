#!/usr/bin/env python3
"""Times the transfer-log reader on a day of 10,000 and a day of 1,000,000 log lines.

Usage: bench/tftp_log_bench.py BUILD_DIR [RUNS]

Writes, in a scratch directory, three days of a TFTP daemon's log: an empty one (the floor: process
start and an empty load), one of 10,000 lines and one of 1,000,000, made of the lines a daemon writes for
its transfers (a READ or WRITE and, a few lines later, its OK or FAIL; now and then a failed read with
its reason, a warning, a comment). Runs BUILD_DIR/bench/tftp_log_load on each, whole processes, and
reports the median wall time, the per-line cost above the floor and the peak resident memory (GNU time).
Target: the per-line cost of the long day at most 1.5x that of the short one. Also reports the memory
per entry of the long day (peak above the floor, divided by the entries).
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from bench_util import peak_kib

DAY_EMPTY, DAY_SHORT, DAY_LONG = "260101", "260102", "260103"


def write_day(path, lines):
    """A day of exactly `lines` lines; the same every time (fixed seed)."""
    rnd = random.Random(lines)
    out = []
    pending = []  # result lines waiting behind a few later transfers
    pid = 1000
    second = 0
    while len(out) < lines:
        second += 1
        stamp = "%02d:%02d:%02d" % (second // 3600 % 24, second // 60 % 60, second % 60)
        pid = 1000 + (pid - 999) % 30000
        ip = "192.168.%d.%d" % (rnd.randrange(256), rnd.randrange(1, 255))
        kind = rnd.randrange(100)
        if kind < 2:
            out.append("# %s daemon restarted\n" % stamp)
            continue
        if kind < 4:
            out.append("%s %d WARN slow peer %s\n" % (stamp, pid, ip))
            continue
        if kind < 10:
            out.append("%s %d READ %s missing-%d.profile -1 file not found\n" % (stamp, pid, ip, pid))
            pending.append("%s %d FAIL\n" % (stamp, pid))
        elif kind < 15:
            out.append("%s %d WRITE %s upload-%d.log %d\n" % (stamp, pid, ip, pid, rnd.randrange(1, 99999)))
            pending.append("%s %d OK\n" % (stamp, pid))
        else:
            name = rnd.choice(["%012X.profile" % rnd.randrange(1 << 48), "default.template", "firmware.bin"])
            out.append("%s %d READ %s %s %d\n" % (stamp, pid, ip, name, rnd.randrange(1, 999999)))
            pending.append("%s %d %s\n" % (stamp, pid, "OK" if rnd.randrange(10) else "ERROR timeout"))
        if len(pending) > rnd.randrange(1, 5):
            out.append(pending.pop(0))
    with open(path, "w") as f:
        f.write("".join(out[:lines]))


def run(argv):
    """One timed run: (wall seconds, the program's output)."""
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True)
    return time.perf_counter() - start, done.stdout.strip()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    exe = os.path.join(os.path.abspath(sys.argv[1]), "bench", "tftp_log_load")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    work = tempfile.mkdtemp(prefix="quillmere-bench-")
    try:
        open(os.path.join(work, "tftpd-%s.log" % DAY_EMPTY), "w").close()
        write_day(os.path.join(work, "tftpd-%s.log" % DAY_SHORT), 10000)
        write_day(os.path.join(work, "tftpd-%s.log" % DAY_LONG), 1000000)
        cases = [("empty day (floor)", DAY_EMPTY, 0), ("10,000 lines", DAY_SHORT, 10000),
                 ("1,000,000 lines", DAY_LONG, 1000000)]
        walls = {name: [] for name, _, _ in cases}
        outputs = {}
        # Rounds take every case once, so drift in the machine's load touches all cases alike.
        for _ in range(runs):
            for name, day, lines in cases:
                if lines >= 1000000 and len(walls[name]) >= max(3, runs // 3):
                    continue
                wall, output = run([exe, work, day])
                walls[name].append(wall)
                outputs[name] = output
        print("%-20s %12s %12s  %s" % ("day", "median ms", "peak KiB", "reader's result"))
        results = {}
        for name, day, lines in cases:
            wall = statistics.median(walls[name])
            peak = peak_kib([exe, work, day], work)
            entries = int(outputs[name].split()[1])
            results[name] = (wall, peak, lines, entries)
            print("%-20s %12.2f %12d  %s" % (name, wall * 1000, peak, outputs[name]))

        floor_wall, floor_peak, _, _ = results["empty day (floor)"]
        costs = {}
        for name in ("10,000 lines", "1,000,000 lines"):
            wall, peak, lines, entries = results[name]
            costs[name] = (wall - floor_wall) / lines
            per_entry = (peak - floor_peak) * 1024.0 / entries if entries else 0.0
            print("%-20s %.3f us per line, %d entries, %.0f bytes per entry" % (
                name, costs[name] * 1e6, entries, per_entry))
        small, large = costs["10,000 lines"], costs["1,000,000 lines"]
        ratio = large / small if small > 0 else float("inf")
        ok = ratio <= 1.5
        print("per-line cost ratio (long / short): %.2f %s" % (ratio, "ok" if ok else "OVER"))
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
