#!/usr/bin/env python3
"""Times the editor's page build on the default template against a plain toolkit program.

Usage: bench/page_bench.py BUILD_DIR [RUNS]

Builds the page_bench target, then runs BUILD_DIR/bench/page_bench under `xvfb-run -a` in a scratch directory (see page_bench.cpp): the
median time of a page build of the default template (empty show list) against the median time of plain
toolkit code making the same pages and controls on the same notebook, and the resident memory after the
first build and after 20 more rebuilds. Checks the targets: a build within 1.3x the plain code's time,
and memory after the rebuilds within 2 MiB of memory after the first.
"""
import os
import subprocess
import sys
import tempfile

from bench_util import command_line


def main():
    line = command_line(__doc__, 7, ["page_bench"])
    if line is None:
        return 2
    build, runs, parent = line
    exe = os.path.join(build, "bench", "page_bench")
    with tempfile.TemporaryDirectory(dir=parent) as work:
        out = subprocess.run(["xvfb-run", "-a", exe, str(runs)], cwd=work, capture_output=True, text=True)
    if out.returncode != 0:
        sys.stderr.write(out.stderr)
        return 1
    figures = dict(line.split() for line in out.stdout.splitlines() if line.strip())
    ratio = float(figures["ratio"])
    growth = (int(figures["rss_after_kib"]) - int(figures["rss_first_kib"])) / 1024.0
    print(f"controls on the pages:      {figures['controls']}")
    print(f"page build (median):        {figures['pages_ms']} ms")
    print(f"plain toolkit (median):     {figures['plain_ms']} ms")
    print(f"ratio:                      {ratio:.2f}  (target <= 1.30)")
    print(f"memory growth, 20 rebuilds: {growth:.2f} MiB  (target <= 2.00)")
    ok = ratio <= 1.3 and growth <= 2.0
    print("targets met" if ok else "TARGETS MISSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
