#!/usr/bin/env python3
"""Times the show list's load at 40,000, 80,000 and 160,000 lines.

Usage: bench/show_list_bench.py BUILD_DIR [RUNS] [DIR]

Builds BUILD_DIR/bench/show_list_load and writes, in a scratch directory (under DIR when given), show
lists of the shape that once made the load quadratic: every other line a hidden directory "#/Dn", the
next a sibling "/Dn_ON/X alias" whose name begins alike. Runs the program on an empty list (the floor)
and on each list, whole processes, RUNS times in rounds, and reports the median wall time, the cost per
line above the floor and the peak memory (GNU time). Target: the cost per line at 160,000 lines at most
1.5x that at 40,000. Any build can be measured: a sanitizer build's C heap moves a block on every
growth, so a list that grew by a fixed step would show there as a ratio far above 1.5.
"""
import os
import shutil
import statistics
import sys
import tempfile

from bench_util import Targets, command_line, machine, ms, peak_kib, run

SIZES = [40000, 80000, 160000]


def write_list(path, lines):
    with open(path, "w") as f:
        for i in range(lines // 2):
            f.write("#/D%d\n/D%d_ON/X alias\n" % (i, i))


def main():
    line = command_line(__doc__, 9, ["show_list_load"])
    if line is None:
        sys.exit(2)
    build, runs, scratch = line
    exe = os.path.abspath(os.path.join(build, "bench", "show_list_load"))
    work = tempfile.mkdtemp(prefix="show-bench-", dir=scratch)
    try:
        dirs = {}
        for lines in [0] + SIZES:
            d = os.path.join(work, str(lines))
            os.mkdir(d)
            write_list(os.path.join(d, "show.txt"), lines)
            dirs[lines] = d
        times = {lines: [] for lines in dirs}
        for _ in range(runs):
            for lines, d in dirs.items():
                wall, status = run([exe], d)
                if status != 0:
                    sys.exit("show_list_load failed (%d) on %d lines" % (status, lines))
                times[lines].append(wall)
        print(machine())
        print("%-16s %10s %14s %12s" % ("lines", "median", "per line", "peak KiB"))
        floor = statistics.median(times[0])
        cost = {}
        for lines in [0] + SIZES:
            wall = statistics.median(times[lines])
            per = (wall - floor) / lines if lines else 0.0
            cost[lines] = per
            print("%-16s %10s %11.3f us %12d" % ("{:,}".format(lines) if lines else "empty (floor)", ms(wall),
                                                   per * 1e6, peak_kib([exe], dirs[lines])))
        ratio = cost[SIZES[-1]] / cost[SIZES[0]] if cost[SIZES[0]] > 0 else float("inf")
        targets = Targets()
        targets.check("per-line cost, 160,000 / 40,000 lines: %.2f (target at most 1.5)" % ratio, ratio <= 1.5)
        sys.exit(0 if targets.met else 1)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
