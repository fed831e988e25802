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

Then loads the same three days into the transfer-log window with BUILD_DIR/bench/tftp_log_grid_load (a
display is needed: without $DISPLAY the script runs itself again under xvfb-run -a). That program times
inside the process the day change (reading, counters and one grid row per entry) and the grid part of it
alone, and a repaint of the window; the script reports their medians, the per-line cost of the day
change with the same 1.5x target, and the window's peak memory per entry. The grid stays virtual: its
rows are table rows, so the window adds almost nothing per entry to what the reader holds.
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
CASES = [("empty day (floor)", DAY_EMPTY, 0), ("10,000 lines", DAY_SHORT, 10000),
         ("1,000,000 lines", DAY_LONG, 1000000)]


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


def rounds(runs, argv_of, parse):
    """Runs every case `runs` times, in rounds so that drift in the machine's load touches all cases
    alike (the long day a third as often, at least 3 times); answers each case's parsed outputs."""
    outputs = {name: [] for name, _, _ in CASES}
    for _ in range(runs):
        for name, day, lines in CASES:
            if lines >= 1000000 and len(outputs[name]) >= max(3, runs // 3):
                continue
            outputs[name].append(parse(*run(argv_of(day))))
    return outputs


def ratio_line(costs):
    small, large = costs["10,000 lines"], costs["1,000,000 lines"]
    ratio = large / small if small > 0 else float("inf")
    ok = ratio <= 1.5
    print("per-line cost ratio (long / short): %.2f %s" % (ratio, "ok" if ok else "OVER"))
    return ok


def reader_bench(exe, work, runs):
    """The reader alone, whole processes."""
    outputs = rounds(runs, lambda day: [exe, work, day], lambda wall, out: (wall, out))
    print("%-20s %12s %12s  %s" % ("day", "median ms", "peak KiB", "reader's result"))
    results = {}
    for name, day, lines in CASES:
        wall = statistics.median(w for w, _ in outputs[name])
        peak = peak_kib([exe, work, day], work)
        last = outputs[name][-1][1]
        entries = int(last.split()[1])
        results[name] = (wall, peak, lines, entries)
        print("%-20s %12.2f %12d  %s" % (name, wall * 1000, peak, last))

    floor_wall, floor_peak, _, _ = results["empty day (floor)"]
    costs = {}
    for name in ("10,000 lines", "1,000,000 lines"):
        wall, peak, lines, entries = results[name]
        costs[name] = (wall - floor_wall) / lines
        per_entry = (peak - floor_peak) * 1024.0 / entries if entries else 0.0
        print("%-20s %.3f us per line, %d entries, %.0f bytes per entry" % (
            name, costs[name] * 1e6, entries, per_entry))
    return ratio_line(costs)


def window_bench(exe, work, runs):
    """The same days loaded into the transfer-log window, timed inside the process."""
    def date(day):
        return "20%s-%s-%s" % (day[0:2], day[2:4], day[4:6])

    def parse(wall, out):
        fields = out.split()
        return dict(zip(fields[0::2], (float(v) for v in fields[1::2])))

    outputs = rounds(runs, lambda day: [exe, work, date(day)], parse)
    print("%-20s %10s %10s %10s %12s %9s" % ("day in the window", "load ms", "rows ms", "paint ms",
                                              "peak KiB", "rows"))
    results = {}
    for name, day, lines in CASES:
        med = {k: statistics.median(o[k] for o in outputs[name]) for k in ("load_ms", "rows_ms", "paint_ms")}
        peak = peak_kib([exe, work, date(day)], work)
        rows = int(outputs[name][-1]["rows"])
        results[name] = (med, peak, lines, rows)
        print("%-20s %10.2f %10.2f %10.2f %12d %9d" % (name, med["load_ms"], med["rows_ms"], med["paint_ms"],
                                                      peak, rows))
    floor_med, floor_peak, _, _ = results["empty day (floor)"]
    costs = {}
    for name in ("10,000 lines", "1,000,000 lines"):
        med, peak, lines, rows = results[name]
        costs[name] = (med["load_ms"] - floor_med["load_ms"]) / 1000.0 / lines
        per_entry = (peak - floor_peak) * 1024.0 / rows if rows else 0.0
        print("%-20s %.3f us per line (grid rows %.3f us per row), %.0f bytes per entry" % (
            name, costs[name] * 1e6, med["rows_ms"] * 1000.0 / rows if rows else 0.0, per_entry))
    return ratio_line(costs)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    grid_exe = os.path.join(build, "bench", "tftp_log_grid_load")
    if os.path.exists(grid_exe) and not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        # The window needs a display: the whole run goes under a virtual X server.
        return subprocess.run(["xvfb-run", "-a", sys.executable] + sys.argv).returncode
    exe = os.path.join(build, "bench", "tftp_log_load")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    work = tempfile.mkdtemp(prefix="quillmere-bench-")
    try:
        open(os.path.join(work, "tftpd-%s.log" % DAY_EMPTY), "w").close()
        write_day(os.path.join(work, "tftpd-%s.log" % DAY_SHORT), 10000)
        write_day(os.path.join(work, "tftpd-%s.log" % DAY_LONG), 1000000)
        ok = reader_bench(exe, work, runs)
        if os.path.exists(grid_exe) and os.environ.get("DISPLAY"):
            print()
            ok = window_bench(grid_exe, work, runs) and ok
        else:
            print("\nno display and no xvfb-run, or no %s: the window is not measured" % grid_exe)
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
