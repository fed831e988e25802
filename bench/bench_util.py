"""Helpers shared by the benchmark scripts in this folder."""
import os
import subprocess
import sys
import tempfile
import time

# The environment of every run: batch conversions need no display, and start as they would without one.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(argv, cwd):
    """One timed run: (wall seconds, exit status)."""
    start = time.perf_counter()
    status = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=ENV).returncode
    return time.perf_counter() - start, status & 0xFF


def scratch_parent(arg):
    """The directory the scratch directory is made in: the one given, else /dev/shm (in memory) where it
    can be written, else the system's temporary directory."""
    if arg:
        return arg
    if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK):
        return "/dev/shm"
    return tempfile.gettempdir()


def machine():
    """What the figures were taken on, without a date."""
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d cores, load average %.1f at the start" % (model, os.cpu_count(), os.getloadavg()[0])


def ms(seconds):
    """A wall time as docs/benchmarks.md shows it: three significant digits, in milliseconds."""
    value = seconds * 1000
    if value >= 100:
        return "%.0f ms" % value
    if value >= 10:
        return "%.1f ms" % value
    return "%.2f ms" % value


def peak_kib(argv, cwd, env=None):
    """Peak resident memory of one run of argv in cwd, in KiB, as GNU time measures it (the forking
    parent not counted)."""
    out = os.path.join(cwd, ".peak")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + argv, cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    with open(out) as f:
        return int(f.read().split()[-1])


class Targets:
    """The targets of one benchmark: check prints each with "ok" or "OVER"; met says whether all were."""

    def __init__(self):
        self.met = True

    def check(self, what, good):
        self.met = self.met and good
        print("%s %s" % (what, "ok" if good else "OVER"))


def command_line(doc, default_runs, targets):
    """The command line every benchmark takes, BUILD_DIR [RUNS] [DIR]: builds the targets in BUILD_DIR
    and answers (build directory made absolute, runs, parent of the scratch directory). None, with the
    usage printed, when BUILD_DIR is missing."""
    if len(sys.argv) < 2:
        print(doc)
        return None
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else default_runs
    subprocess.run(["cmake", "--build", build, "-j4", "--target"] + list(targets), check=True,
                   stdout=subprocess.DEVNULL)
    return build, runs, scratch_parent(sys.argv[3] if len(sys.argv) > 3 else None)
