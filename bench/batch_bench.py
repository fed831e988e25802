#!/usr/bin/env python3
"""Times whole-process batch conversions on the default template.

Usage: bench/batch_bench.py BUILD_DIR [RUNS]

Runs, in a scratch directory, each conversion on the default template written by the tests' tool:
-export, -profile2cli, and -cli2profile with the CLI text the program writes for a profile of every
key (every key leaf and table row, about 1050 lines), with one 100 times longer, and with an empty
one; the floor is the same binary's no-mode run (`quillmere x`,
exit 255). Reports the median wall time and the peak resident memory of each, and checks the targets:
every conversion of the ordinary inputs within 2x the floor's time, every run within the floor's
memory + 8 MiB; the per-line cost
of the 100x file no more than 1.5x that of the shorter file.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from bench_util import peak_kib


ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(argv, cwd):
    """One timed run: (wall seconds, exit status)."""
    start = time.perf_counter()
    status = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=ENV).returncode
    return time.perf_counter() - start, status & 0xFF


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    exe = os.path.join(build, "app", "quillmere")
    tool = os.path.join(build, "tests", "write_default_template")
    work = tempfile.mkdtemp(prefix="quillmere-bench-")
    try:
        # The profile of every key selects every option, tables included; the CLI text the program
        # writes for it (every key leaf and every table row) is the input.
        subprocess.run([tool, "t.template", "all.profile"], cwd=work, check=True)
        subprocess.run([exe, "-profile2cli", "t.template", "all.profile", "-out", "all.cli"], cwd=work)
        with open(os.path.join(work, "all.cli")) as f:
            one = f.read()
        with open(os.path.join(work, "all100.cli"), "w") as f:
            f.write(one * 100)
        open(os.path.join(work, "empty.cli"), "w").close()
        lines = one.count("\n")

        cases = [
            ("floor (no mode)", [exe, "x"]),
            ("-export", [exe, "-export", "t.template", "-out", "o.lst"]),
            ("-profile2cli", [exe, "-profile2cli", "t.template", "all.profile", "-out", "o.cli"]),
            ("-cli2profile empty", [exe, "-cli2profile", "t.template", "empty.cli", "-out", "e.profile"]),
            ("-cli2profile %d lines" % lines, [exe, "-cli2profile", "t.template", "all.cli", "-out", "a.profile"]),
            ("-cli2profile %d lines" % (lines * 100),
             [exe, "-cli2profile", "t.template", "all100.cli", "-out", "b.profile"]),
        ]
        # Rounds take every case once, so drift in the machine's load touches all cases alike.
        walls = {name: [] for name, _ in cases}
        statuses = {name: set() for name, _ in cases}
        for _ in range(runs):
            for name, argv in cases:
                if str(lines * 100) in name and len(walls[name]) >= max(3, runs // 3):
                    continue
                wall, status = run(argv, work)
                walls[name].append(wall)
                statuses[name].add(status)
        results = {}
        print("%-28s %12s %12s %8s" % ("run", "median ms", "peak KiB", "status"))
        for name, argv in cases:
            wall = statistics.median(walls[name])
            peak = peak_kib(argv, work, ENV)
            results[name] = (wall, peak)
            print("%-28s %12.2f %12d %8s" % (name, wall * 1000, peak, ",".join(map(str, sorted(statuses[name])))))

        floor_wall, floor_peak = results["floor (no mode)"]
        ok = True
        for name, (wall, peak) in results.items():
            if name.startswith("floor"):
                continue
            # The 100x file is there for the per-line cost; the time target is for the conversions
            # on the default template as an operator runs them.
            time_ok = wall <= 2 * floor_wall or str(lines * 100) in name
            mem_ok = peak <= floor_peak + 8 * 1024
            ok = ok and time_ok and mem_ok
            print("%-28s time %.2fx floor %s, memory +%d KiB %s" % (
                name, wall / floor_wall, "ok" if time_ok else "OVER", peak - floor_peak, "ok" if mem_ok else "OVER"))
        empty = results["-cli2profile empty"][0]
        small = (results["-cli2profile %d lines" % lines][0] - empty) / lines
        large = (results["-cli2profile %d lines" % (lines * 100)][0] - empty) / (lines * 100)
        ratio = large / small if small > 0 else float("inf")
        per_line_ok = ratio <= 1.5
        ok = ok and per_line_ok
        print("per-line cost: %.2f us (%d lines), %.2f us (%d lines), ratio %.2f %s" % (
            small * 1e6, lines, large * 1e6, lines * 100, ratio, "ok" if per_line_ok else "OVER"))
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
