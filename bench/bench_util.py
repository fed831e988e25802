"""Helpers shared by the benchmark scripts in this folder."""
import os
import subprocess


def peak_kib(argv, cwd, env=None):
    """Peak resident memory of one run of argv in cwd, in KiB, as GNU time measures it (the forking
    parent not counted)."""
    out = os.path.join(cwd, ".peak")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + argv, cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    with open(out) as f:
        return int(f.read().split()[-1])
