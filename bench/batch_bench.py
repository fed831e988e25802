#!/usr/bin/env python3
"""Times whole-process batch conversions on the default template against bare start-ups.

Usage: bench/batch_bench.py BUILD_DIR [RUNS] [DIR]

Builds what it runs in BUILD_DIR (quillmere with the editor's program beside it, the tests' tool that
writes the default template, and wxbase_start, a program that only starts and ends wxBase), then runs
RUNS rounds (default 21) in a scratch directory made in DIR, without a display. DIR defaults to
/dev/shm, a file system in memory (else the system's temporary directory): every output is synced to
its disk before it replaces the old file, and what that costs depends on the disk and on what else
writes to it, not on the program; name a directory on a disk to include it. Every round runs in
pairs, back to back, the order of each pair alternating from round to round:

  - the bare wxBase program and the no-mode run (`quillmere x`, exit 255);
  - the no-mode run and each conversion: -export, -profile2cli of a profile of every key, and
    -cli2profile of an empty CLI file and of the CLI text that profile gives (about 1,050 lines);

and after all rounds, RUNS times each, -cli2profile of that text repeated to about 80,000 and to about
400,000 lines.

Reports medians of the wall times and of the paired ratios, and the peak resident memory (GNU time),
and checks the targets: the no-mode run within 1.3x the bare wxBase program, each conversion within 2x
the no-mode run, every run within the no-mode run's memory + 8 MiB, and the per-line cost of
-cli2profile (above the empty file) at 400,000 lines at most 1.5x that at 80,000. Ends with the
table in docs/benchmarks.md. Exit status 0 when every target is met.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from bench_util import ENV, Targets, command_line, machine, ms, peak_kib, run

TARGETS = ["quillmere", "write_default_template", "wxbase_start"]
# The per-line cost is taken on the CLI text of every key leaf repeated this often.
SHORT_REPEAT = 80
LONG_REPEAT = 400


def prepare(exe, tool, work):
    """Writes the inputs into work; answers the number of lines of the CLI text of every key."""
    # The profile of every key selects every option, tables included; the CLI text the program writes
    # for it (every key leaf and every table row) is the input.
    subprocess.run([tool, "t.template", "all.profile"], cwd=work, check=True)
    subprocess.run([exe, "-profile2cli", "t.template", "all.profile", "-out", "all.cli"], cwd=work, env=ENV)
    with open(os.path.join(work, "all.cli")) as f:
        one = f.read()
    for repeat in (SHORT_REPEAT, LONG_REPEAT):
        with open(os.path.join(work, "all%d.cli" % repeat), "w") as f:
            f.write(one * repeat)
    open(os.path.join(work, "empty.cli"), "w").close()
    return one.count("\n")


def main():
    line = command_line(__doc__, 21, TARGETS)
    if line is None:
        return 2
    build, runs, scratch = line
    exe = os.path.join(build, "app", "quillmere")
    tool = os.path.join(build, "tests", "write_default_template")
    bare = [os.path.join(build, "bench", "wxbase_start")]
    no_mode = [exe, "x"]
    work = tempfile.mkdtemp(prefix="quillmere-bench-", dir=scratch)
    try:
        lines = prepare(exe, tool, work)
        short_lines, long_lines = lines * SHORT_REPEAT, lines * LONG_REPEAT
        conversions = [
            ("`-export`", [exe, "-export", "t.template", "-out", "o.lst"]),
            ("`-profile2cli`", [exe, "-profile2cli", "t.template", "all.profile", "-out", "o.cli"]),
            ("`-cli2profile`, empty CLI file",
             [exe, "-cli2profile", "t.template", "empty.cli", "-out", "e.profile"]),
            ("`-cli2profile`, %d lines" % lines,
             [exe, "-cli2profile", "t.template", "all.cli", "-out", "a.profile"]),
        ]
        long_runs = [
            ("`-cli2profile`, {:,} lines".format(short_lines),
             [exe, "-cli2profile", "t.template", "all%d.cli" % SHORT_REPEAT, "-out", "s.profile"]),
            ("`-cli2profile`, {:,} lines".format(long_lines),
             [exe, "-cli2profile", "t.template", "all%d.cli" % LONG_REPEAT, "-out", "l.profile"]),
        ]
        pairs = [("no mode", bare, no_mode)] + [(name, no_mode, argv) for name, argv in conversions]
        walls = {}    # name -> wall times
        ratios = {}   # name -> ratios to the run it was paired with
        statuses = {} # name -> exit statuses seen
        load = machine()

        def note(name, wall, status):
            walls.setdefault(name, []).append(wall)
            statuses.setdefault(name, set()).add(status)

        for round_no in range(runs):
            for name, ref, argv in pairs:
                ref_name = "bare" if ref is bare else "no mode"
                order = [(ref_name, ref), (name, argv)]
                if round_no % 2:
                    order.reverse()
                timed = {}
                for n, a in order:
                    timed[n] = run(a, work)
                    note(n, *timed[n])
                ratios.setdefault(name, []).append(timed[name][0] / timed[ref_name][0])
        # The long files after the pairs, so that their work disturbs no pair.
        for _ in range(runs):
            for name, argv in long_runs:
                note(name, *run(argv, work))

        median = {name: statistics.median(w) for name, w in walls.items()}
        peak = {"bare": peak_kib(bare, work, ENV), "no mode": peak_kib(no_mode, work, ENV)}
        for name, argv in conversions + long_runs:
            peak[name] = peak_kib(argv, work, ENV)

        print("machine: %s; %d rounds in %s" % (load, runs, os.path.dirname(work)))
        print("%-34s %11s %9s %10s %7s" % ("run", "median ms", "ratio", "peak KiB", "status"))
        for name in ["bare", "no mode"] + [n for n, _ in conversions + long_runs]:
            ratio = "%.2fx" % statistics.median(ratios[name]) if name in ratios else ""
            print("%-34s %11.2f %9s %10d %7s" % (name, median[name] * 1000, ratio, peak[name],
                                                ",".join(map(str, sorted(statuses[name])))))

        targets = Targets()
        check = targets.check

        floor_ratio = statistics.median(ratios["no mode"])
        check("no mode: %.2fx the bare wxBase program (target 1.3x)" % floor_ratio, floor_ratio <= 1.3)
        for name, _ in conversions:
            r = statistics.median(ratios[name])
            check("%s: %.2fx the no-mode run (target 2x)" % (name, r), r <= 2.0)
        for name, _ in conversions + long_runs:
            extra = peak[name] - peak["no mode"]
            check("%s: memory %+d KiB over the no-mode run (target 8 MiB)" % (name, extra), extra <= 8 * 1024)
        empty = median["`-cli2profile`, empty CLI file"]
        short = (median[long_runs[0][0]] - empty) / short_lines
        long_ = (median[long_runs[1][0]] - empty) / long_lines
        per_line = long_ / short if short > 0 else float("inf")
        check("per-line cost: %.2f us ({:,} lines), %.2f us ({:,} lines), ratio %.2f (target 1.5)".format(
            short_lines, long_lines) % (short * 1e6, long_ * 1e6, per_line), per_line <= 1.5)

        print()
        print("| run | median | paired ratio | peak memory |")
        print("|---|---|---|---|")
        print("| bare wxBase program (`wxbase_start`) | %s | | %.1f MiB |" % (
            ms(median["bare"]), peak["bare"] / 1024))
        print("| no mode (`quillmere x`) | %s | %.2fx bare | %.1f MiB |" % (
            ms(median["no mode"]), floor_ratio, peak["no mode"] / 1024))
        for name, _ in conversions:
            print("| %s | %s | %.2fx no mode | %+.1f MiB |" % (
                name, ms(median[name]), statistics.median(ratios[name]), (peak[name] - peak["no mode"]) / 1024))
        for name, _ in long_runs:
            print("| %s | %s | | %+.1f MiB |" % (name, ms(median[name]), (peak[name] - peak["no mode"]) / 1024))
        return 0 if targets.met else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
