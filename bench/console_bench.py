#!/usr/bin/env python3
"""Console throughput: lines through OutputLine into a shown console view on a virtual display.

Usage: bench/console_bench.py BUILD_DIR [RUNS]

Builds the console_bench target, then runs it RUNS times (default 7) for 1,000 and for 100,000 lines
under xvfb-run, and reports the median time per line spent in OutputLine, the painting between the
lines (the console paints after every 1000; shown, not a target) and the peak resident memory (GNU
time) of each.
Targets: the per-line cost of 100,000 lines at most 1.5x that of 1,000 lines (the 1000-row limit
keeps it flat), and the peak memory after 100,000 lines within 4 MiB of that after 1,000.
"""
import os
import statistics
import subprocess
import sys
import tempfile

from bench_util import command_line

SIZES = (1000, 100000)
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]


def run(exe, lines):
    """One run: (seconds in OutputLine, seconds painting, peak KiB of the process)."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".peak") as peak:
        out = subprocess.run(XVFB + ["/usr/bin/time", "-f", "%M", "-o", peak.name, exe, str(lines)],
                             check=True, capture_output=True, text=True).stdout.split()
        fields = dict(zip(out[0::2], out[1::2]))
        if int(fields["rows"]) != min(lines + 100, 1000):
            raise SystemExit("console_bench: %s rows after %d lines" % (fields["rows"], lines))
        return float(fields["seconds"]), float(fields["paint"]), int(peak.read().split()[-1])


def main():
    line = command_line(__doc__, 7, ["console_bench"])
    if line is None:
        return 2
    build, runs, _ = line
    exe = os.path.join(build, "bench", "console_bench")
    per_line, peak = {}, {}
    for size in SIZES:
        samples = [run(exe, size) for _ in range(runs)]
        per_line[size] = statistics.median(s for s, _, _ in samples) / size
        paint = statistics.median(p for _, p, _ in samples) / size
        peak[size] = max(m for _, _, m in samples)
        print("%7d lines: %8.2f us per line in OutputLine, %8.2f us per line painting, peak %d KiB" % (
            size, per_line[size] * 1e6, paint * 1e6, peak[size]))
    small, large = SIZES
    ratio = per_line[large] / per_line[small]
    growth = peak[large] - peak[small]
    time_ok = ratio <= 1.5
    mem_ok = growth <= 4 * 1024
    print("per-line ratio %.2f %s; peak memory growth %d KiB %s" % (
        ratio, "ok" if time_ok else "OVER", growth, "ok" if mem_ok else "OVER"))
    return 0 if time_ok and mem_ok else 1


if __name__ == "__main__":
    sys.exit(main())
