#!/usr/bin/env python3
"""Times loading large templates: whole-process -export runs on templates written here.

Usage: bench/template_bench.py BUILD_DIR [RUNS] [DIR]

Builds quillmere (with the editor's program beside it) in BUILD_DIR, writes the templates below into a
scratch directory made in DIR (default /dev/shm, else the system's temporary directory), each by this
script's own writer of the pack format (the sections, the checksum and the scramble), and runs
`quillmere -export T -out /dev/null` on each RUNS times (default 7), with the no-mode run (`quillmere
x`) as the floor:

  - distinct names: 25,000, 100,000 and 200,000 key leaves of distinct names, 100 directories over
    them (every name goes through the name pool);
  - groups: 100,000 and 200,000 nodes with one option group of 8,000 and 16,000 members, the last
    nodes of the tree (every member id is looked up);
  - refused: a table of 16,777,216 rows in a template of 205 bytes, and a directory name of 1 MiB
    over 2,000 leaves (both damaged: exit 254, nothing written).

Reports the medians, the time per node above the no-mode run and the peak resident memory (GNU time),
and checks the targets: the time per node of the largest template of each kind at most 1.5x that of
the smallest (the load grows in proportion to the template), and each refused template refused (254)
within 0.1 s above the no-mode run. Ends with the table in docs/benchmarks.md. Exit status 0 when every
target is met.
"""
import functools
import itertools
import operator
import os
import shutil
import statistics
import struct
import sys
import tempfile
from array import array

from bench_util import ENV, Targets, command_line, machine, ms, peak_kib, run

TARGETS = ["quillmere"]
NONE = 0xFFFFFFFF


# ---- the pack format, written here without the program ----

def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def text(t):
    return (t.encode() if isinstance(t, str) else t) + b"\0"


def node(name, key=NONE, slot=NONE, vtype=1, count=1, size=4, children=0):
    """One node record without its children (INT: default 0, no range; one field per row)."""
    rec = text(name) + u32(key) + u32(NONE) + u32(slot) + u32(vtype) + u32(count) + u32(size)
    if vtype == 1:
        rec += u32(0) + u32(0)
    elif vtype in (2, 3, 4):
        rec += u32(0)
    return rec + u32(1) + u32(children)


def body(records, groups=()):
    """A template body: the tree with its group links, then one key "K" (INT, defaults category 3) and
    nothing set."""
    out = bytearray(text("TREE"))
    out += records
    for members in groups:
        out += u32(len(members))
        for node_id in members:
            out += u32(node_id)
    out += u32(NONE)
    out += text("XMSG") + u32(1) + u32(1) + u32(0) + text("m")
    out += text("CMSG") + u32(1) + u32(1) + u32(0) + text("c")
    out += text("KEYS") + u32(1) + u32(1) + text("K") + u32(0) + u32(0) + u32(1) + u32(4) + u32(0) + u32(6)
    out += u32(0) + u32(0) + u32(3)
    out += text("INIS") + u32(NONE) + text("END")
    return bytes(out)


def words(data):
    """The little-endian 32-bit words of data, zero-padded to a whole word."""
    out = array("I")
    out.frombytes(data + b"\0" * (-len(data) % 4))
    if sys.byteorder == "big":
        out.byteswap()
    return out


def word_bytes(values, length):
    out = array("I", values)
    if sys.byteorder == "big":
        out.byteswap()
    return out.tobytes()[:length]


def sealed(plain_body, keys=1):
    """The pack: header, checksum (byte i XORed into byte i mod 4), body scrambled with a running key
    that starts as the four bytes of the total size: each body byte XORed with the scrambled byte four
    before it, so each word of the body with the scrambled word before it."""
    total = 18 + len(plain_body)
    header = b"QZPT" + u32(total) + b"\x00\x01" + u32(0) + struct.pack("<HH", keys, 18)
    checksum = functools.reduce(operator.xor, words(header + plain_body), 0)
    header = header[:10] + u32(checksum) + header[14:]
    scrambled = itertools.accumulate(words(plain_body), operator.xor, initial=total)
    return header + word_bytes(list(scrambled)[1:], len(plain_body))


def wide(nodes, distinct, dirs=100):
    """The root over `dirs` directories of nodes/dirs nodes each: key leaves of distinct names, or
    INT handler nodes of 50 names repeated. Answers the records and the ids of the nodes below the
    directories, in tree order."""
    per = nodes // dirs
    out = bytearray(node("/", children=dirs))
    ids = []
    next_id = 1
    for d in range(dirs):
        out += node("DIR_%03d" % d, children=per)
        next_id += 1
        for i in range(per):
            if distinct:
                out += node("OPTION_%07d_NAME" % (d * per + i), key=0)
            else:
                out += node("L%d" % (i % 50), slot=9)
            ids.append(next_id)
            next_id += 1
    return bytes(out), ids


def templates():
    """(name, kind, nodes, pack bytes) of every template the benchmark runs."""
    out = []
    for n in (25000, 100000, 200000):
        records, _ = wide(n, True)
        out.append(("{:,} distinct names".format(n), "names", n, sealed(body(records))))
    for n, members in ((100000, 8000), (200000, 16000)):
        records, ids = wide(n, False)
        out.append(("a group of {:,} over {:,} nodes".format(members, n), "group", n,
                    sealed(body(records, [ids[-members:]]))))
    rows = node("/", children=1) + node("T", slot=9, vtype=1999, count=1 << 24, size=0)
    out.append(("a table of 16,777,216 rows", "refused", 0, sealed(body(rows))))
    leaves = b"".join(node("K", key=0) for _ in range(2000))
    name = node("/", children=1) + node("W" * (1 << 20), children=2000) + leaves
    out.append(("a 1 MiB name over 2,000 leaves", "refused", 0, sealed(body(name))))
    return out


# ---- running ----

def size_text(size):
    """A file size as docs/benchmarks.md shows it."""
    if size < 10000:
        return "%d bytes" % size
    return "%.2f MB" % (size / 1e6)


def main():
    line = command_line(__doc__, 7, TARGETS)
    if line is None:
        return 2
    build, runs, scratch = line
    exe = os.path.join(build, "app", "quillmere")
    work = tempfile.mkdtemp(prefix="quillmere-tbench-", dir=scratch)
    try:
        cases = []
        for i, (name, kind, nodes, pack) in enumerate(templates()):
            path = "t%d.template" % i
            with open(os.path.join(work, path), "wb") as f:
                f.write(pack)
            cases.append((name, kind, nodes, len(pack), [exe, "-export", path, "-out", "/dev/null"]))
        no_mode = [exe, "x"]
        load = machine()
        walls = {"no mode": []}
        statuses = {}
        for _ in range(runs):
            walls["no mode"].append(run(no_mode, work)[0])
            for name, _, _, _, argv in cases:
                wall, status = run(argv, work)
                walls.setdefault(name, []).append(wall)
                statuses.setdefault(name, set()).add(status)
        median = {name: statistics.median(w) for name, w in walls.items()}
        floor = median["no mode"]
        peak = {"no mode": peak_kib(no_mode, work, ENV)}
        for name, _, _, _, argv in cases:
            peak[name] = peak_kib(argv, work, ENV)

        print("machine: %s; %d runs each in %s" % (load, runs, os.path.dirname(work)))
        print("%-36s %10s %11s %11s %10s %7s" % ("template", "size", "median ms", "us per node", "peak KiB", "status"))
        print("%-36s %10s %11.2f %11s %10d %7s" % ("no mode", "", floor * 1000, "", peak["no mode"], "255"))
        per_node = {}
        for name, kind, nodes, size, _ in cases:
            if nodes:
                per_node[name] = (median[name] - floor) / nodes
            print("%-36s %10d %11.2f %11s %10d %7s" % (
                name, size, median[name] * 1000, "%.2f" % (per_node[name] * 1e6) if nodes else "", peak[name],
                ",".join(map(str, sorted(statuses[name])))))

        targets = Targets()
        check = targets.check

        for kind in ("names", "group"):
            of_kind = [(n, c) for n, k, c, _, _ in cases if k == kind]
            small, large = of_kind[0], of_kind[-1]
            ratio = per_node[large[0]] / per_node[small[0]]
            check("%s: %.2f us per node at {:,} nodes, %.2f us at {:,}, ratio %.2f (target 1.5)".format(
                small[1], large[1]) % (kind, per_node[small[0]] * 1e6, per_node[large[0]] * 1e6, ratio), ratio <= 1.5)
        for name, kind, _, _, _ in cases:
            if kind == "refused":
                above = median[name] - floor
                check("%s: refused with %s, %.1f ms above the no-mode run (target 254 within 100 ms)" % (
                    name, ",".join(map(str, sorted(statuses[name]))), above * 1000),
                    statuses[name] == {254} and above <= 0.1)

        print()
        print("| template | size | median | per node | peak memory |")
        print("|---|---|---|---|---|")
        print("| no mode (`quillmere x`) | | %s | | %.1f MiB |" % (ms(floor), peak["no mode"] / 1024))
        for name, kind, nodes, size, _ in cases:
            print("| %s%s | %s | %s | %s | %+.1f MiB |" % (
                name, " (refused)" if kind == "refused" else "", size_text(size), ms(median[name]),
                "%.2f us" % (per_node[name] * 1e6) if nodes else "", (peak[name] - peak["no mode"]) / 1024))
        return 0 if targets.met else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
