#!/usr/bin/env python3
"""The editor under a tiling window manager.

Starts i3 on a virtual X display of its own (1280x800) and the program the operator starts
(`quillmere` without arguments) under it, opens the default template, then opens other windows beside
the editor, so that i3 tiles it narrower than its minimum size: first narrower than its two panes,
then narrower still. i3 keeps a tiled window at its tile's size whatever the window asks.
Each time the editor must take that size and go idle there (a window that keeps asking for its
minimum fights the manager for ever and keeps a processor busy), and its error output must stay
clean. When the other windows close, the editor must get its width back and its notebook the width it
had before the squeeze; then it must close cleanly.

Every wait polls with a deadline; every program started is ended whatever happens. On failure a
picture of the screen is kept in the output folder beside the editor's error output.

usage: editor_tiling_test.py --quillmere EXE --write-template TOOL --out DIR
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import editor_operator_test as op  # noqa: E402  the display, the desktop and the error-output check

SCREEN = "1280x800x24"
# Windows opened beside the editor, and the most the editor's width may then be: each is narrower than
# its minimum (a little over 400 pixels), a different size each time, and wider than its menu bar (a
# little over 200 pixels), which the toolkit cannot lay out narrower than its menus.
SQUEEZES = ((3, 400), (4, 300))
IDLE_SECONDS = 2.0
IDLE_SHARE = 0.2   # of a processor, over IDLE_SECONDS; a window fighting the manager takes over half
# i3 with no bar, no nagbar and its default layout (windows side by side); a plain font that the run
# has (fonts-dejavu-core).
I3_CONFIG = """# i3 config file (v4)
font pango:DejaVu Sans 8
"""


class TiledDesktop(op.Desktop):
    """The desktop with i3's own windows and the windows opened beside the editor left out of the
    titled windows the run checks."""

    OTHERS = re.compile(r"i3|\[i3 con\] .*|xlogo")

    def titles(self):
        return {window: title for window, title in super().titles().items() if not self.OTHERS.fullmatch(title)}


def processor_seconds(pid):
    """User and system time the process has used so far."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def console_left(desktop, main, out):
    """Where the console begins in the editor's window: the start of the black run that ends a row near
    the window's bottom, where the console holds no text. Its left is the notebook's width and the
    divider's."""
    width, height = desktop.geometry(main)
    picture = os.path.join(out, "row.rgb")
    subprocess.run(["import", "-display", desktop.display, "-window", main, "-crop",
                    "%dx1+0+%d" % (width, height - 60), "-depth", "8", "rgb:" + picture],
                   check=True, capture_output=True, timeout=30)
    with open(picture, "rb") as raw:
        row = raw.read()
    if len(row) < 3 * width:
        raise op.Failure("the picture of the editor's row is %d bytes, expected %d" % (len(row), 3 * width))
    x = width
    while x > 0 and row[3 * (x - 1):3 * x] == b"\0\0\0":
        x -= 1
    if x == width:
        raise op.Failure("no console at the right of the editor's window")
    return x


def wait_width(desktop, main, what, test):
    """Waits until the editor's width passes the test and has stayed the same for a moment, and until
    the editor answers a ping."""
    seen = {"last": None, "same": 0}

    def settled():
        width = desktop.geometry(main)[0]
        seen["same"] = seen["same"] + 1 if width == seen["last"] else 0
        seen["last"] = width
        return test(width) and seen["same"] >= op.SETTLED_LOOKS
    desktop.wait(what, settled)
    desktop.responsive(main)
    return seen["last"]


def expect_idle(desktop, editor, what):
    """The editor uses almost no processor time while it sits in its tile."""
    before = processor_seconds(editor.pid)
    started = time.monotonic()
    time.sleep(IDLE_SECONDS)
    used = processor_seconds(editor.pid) - before
    share = used / (time.monotonic() - started)
    if share > IDLE_SHARE:
        raise op.Failure("the editor is busy %s: %.0f %% of a processor" % (what, 100 * share))
    desktop.check_no_stranger()


def run(args, display, work):
    env = dict(os.environ, DISPLAY=display.name, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
               HOME=os.path.join(work, "home"))
    os.makedirs(env["HOME"], exist_ok=True)
    config = os.path.join(args.out, "i3.config")
    with open(config, "w") as text:
        text.write(I3_CONFIG)
    started = []

    def start(command, name):
        with open(os.path.join(args.out, name + ".txt"), "w") as log:
            process = subprocess.Popen(command, cwd=work, env=env, stdout=log, stderr=log,
                                       start_new_session=True)
        started.append(process)
        return process

    stderr_path = os.path.join(args.out, "editor-stderr.txt")
    desktop = None
    editor = None
    try:
        manager = start(["i3", "-c", config], "i3")
        deadline = time.monotonic() + op.WAIT_SECONDS
        while subprocess.run(["i3", "--get-socketpath"], env=env, capture_output=True,
                             timeout=20).returncode != 0:
            if manager.poll() is not None or time.monotonic() > deadline:
                raise op.Failure("i3 did not start (see i3.txt)")
            time.sleep(0.1)

        with open(stderr_path, "w") as stderr:
            editor = subprocess.Popen([args.quillmere], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                      stderr=stderr, start_new_session=True)
        started.append(editor)
        desktop = TiledDesktop(display.name, editor, stderr_path)
        main = desktop.window(op.MAIN_TITLE, op.START_SECONDS)
        full = wait_width(desktop, main, "editor tiled across the screen", lambda width: width > 1000)

        desktop.menu(main, "f", "o")
        desktop.choose("Open Template", os.path.join(work, "default.template"))
        desktop.wait("pages", lambda: os.path.exists(os.path.join(work, "names.txt")))
        desktop.responsive(main)
        desktop.settle(main)
        notebook = console_left(desktop, main, args.out)

        others = []
        for count, widest in SQUEEZES:
            while len(others) < count:
                others.append(start(["xlogo"], "xlogo-%d" % len(others)))
            width = wait_width(desktop, main, "editor tiled at most %d pixels wide" % widest,
                               lambda width: width <= widest)
            expect_idle(desktop, editor, "in a tile %d pixels wide" % width)

        for other in others:
            op.end_process(other)
        wait_width(desktop, main, "editor at its width again", lambda width: width == full)
        desktop.settle(main)
        desktop.check_no_stranger()
        now = console_left(desktop, main, args.out)
        if now != notebook:
            raise op.Failure("the console begins at %d pixels after the squeeze, at %d before" % (now, notebook))

        desktop.close_window(main)
        deadline = time.monotonic() + op.WAIT_SECONDS
        while editor.poll() is None:
            desktop.check_no_stranger()
            if time.monotonic() > deadline:
                raise op.Failure("the editor did not end after its window was closed")
            time.sleep(0.1)
        if editor.returncode != 0:
            raise op.Failure("the editor ended with status %d" % editor.returncode)
    except op.DisplayLost:
        raise
    except op.Failure:
        if desktop is not None:
            shot = desktop.screenshot(os.path.join(args.out, "tiling-failure.png"))
            if shot:
                print("screen at the failure: " + shot, file=sys.stderr)
        raise
    finally:
        for process in reversed(started):
            op.end_process(process)

    with open(stderr_path, errors="replace") as text:
        bad = [line.rstrip() for line in text if op.BAD_OUTPUT.search(line)]
    if bad:
        raise op.Failure("the editor's error output (%s):\n  %s" % (stderr_path, "\n  ".join(bad[:20])))


def main():
    return op.run_test("editor tiling test", __doc__, ("Xvfb", "xdotool", "i3", "xlogo", "import"), run,
                       screen=SCREEN)


if __name__ == "__main__":
    sys.exit(main())
