#!/usr/bin/env python3
"""The editor in an operator's hands.

Starts the program the operator starts (`quillmere` without arguments) on a virtual X display of its
own, in a scratch working directory holding a default template, and drives it by keyboard through
xdotool as an operator would: menus by their mnemonics, the toolkit's own file chooser by ctrl+L and a
typed path. It makes the window smaller than its minimum and restores it, opens the default template
and does so again, ticks and edits two options, switches a view, exports a binary and an XML profile,
saves the template in place, edits again and closes the window, answering the question whether to
save. The files written are then read with the batch converter, and the editor's error output must hold
no failed assertion, no toolkit warning and no sanitizer report.

Every wait polls with a deadline; the editor and the display are ended whatever happens. On failure a
picture of the screen is kept in the output folder beside the editor's error output.

usage: editor_operator_test.py --quillmere EXE --write-template TOOL --out DIR
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import time

MAIN_TITLE = "Quillmere"
# Windows the run expects to see by their titles; any other titled window (an assertion box, a warning)
# ends the run. An open menu is a window named for the program, as is the toolkit's assertion box: such
# a window is expected only while a menu is being used.
EXPECTED_TITLES = {MAIN_TITLE, "Open Template", "Export Profile", "Export Profile XML", "Save Template",
                   "Save File"}
PROGRAM_NAME = re.compile(r"quillmere(-[a-z]+)?")  # the program's own name, or its editor's
# The lines of the error output that fail the run: a failed assertion (the toolkit's own, "assert ...
# failed in ...", or any other), a toolkit warning or critical ("Gtk-WARNING **", "GLib-CRITICAL **"),
# a sanitizer's report.
BAD_OUTPUT = re.compile(r"(?i:\bassert(ion)?\b.*\bfailed\b)|[A-Za-z][\w-]*-(WARNING|CRITICAL) \*\*"
                        r"|Sanitizer|runtime error:")

WAIT_SECONDS = 30     # for a window, a file or the end of the editor
START_SECONDS = 60    # for the first window (a sanitizer build starts slowly)
SETTLED_LOOKS = 3     # a window that looked the same this many more times (0.1 s apart) has settled
DISPLAY_ATTEMPTS = 3  # virtual displays tried when the editor cannot reach the one that answered
# Sizes the window is made, each below the editor's minimum: lower than the toolbar, the status line and
# a few rows need; narrower than the two panes beside each other; and narrower than the menu bar too.
# There is no window manager on the display, so nothing but the editor itself keeps its minimum (a window
# manager would never let the window become smaller; the display gives it the size asked for, and the
# editor keeps that size from the toolkit and asks for its minimum back).
TOO_SMALL = ((600, 150), (360, 100), (100, 60))


class Failure(Exception):
    pass


class DisplayLost(Failure):
    """The editor could not reach the virtual display that had just answered: the machine's other
    display servers come and go around it. The run starts again on a new display."""


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class WindowProtocols:
    """The window-manager side of the window protocols, on the X library itself: asking a window to
    close (WM_DELETE_WINDOW) and pinging its program (_NET_WM_PING), as a window manager does."""

    CLIENT_MESSAGE = 33
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.connection = x11.XOpenDisplay(display.encode())
        if not self.connection:
            raise Failure("cannot open the display " + display)
        self.root = x11.XDefaultRootWindow(self.connection)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.x11.XCloseDisplay(self.connection)

    def atom(self, name):
        return self.x11.XInternAtom(self.connection, name.encode(), 0)

    def send(self, window, protocol, *data):
        event = XEvent()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = int(window)
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom(protocol)
        for i, value in enumerate(data or (0,)):  # data[1] is the time: CurrentTime unless given
            event.xclient.data[1 + i] = value
        self.x11.XSendEvent(self.connection, int(window), 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.connection)

    def listen_on_root(self):
        """A program answers a ping on the root window."""
        self.x11.XSelectInput(self.connection, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        self.x11.XFlush(self.connection)

    def pong(self, window, stamp):
        """True once the answer to the ping with this time stamp has come."""
        ping = self.atom("_NET_WM_PING")
        event = XEvent()
        while self.x11.XPending(self.connection) > 0:
            self.x11.XNextEvent(self.connection, ctypes.byref(event))
            message = event.xclient
            if (message.type == self.CLIENT_MESSAGE and message.data[0] == ping and message.data[1] == stamp
                    and message.data[2] == int(window)):
                return True
        return False


class Display:
    """An Xvfb server of its own. Its display number is drawn at random from a wide range rather than
    the lowest free one: a server that is still shutting down (the GUI tests beside this one start and
    end many) removes its socket after its lock file, so a new server on the number it just gave up
    could lose its socket and be unreachable. A number in use is drawn again."""

    def __init__(self, log_path, screen="1280x1024x24"):
        for attempt in range(8):
            try:
                self.start(log_path, random.randrange(1000, 61000), screen)
                return
            except Failure:
                if attempt == 7:
                    raise

    def start(self, log_path, wanted, screen):
        read_end, write_end = os.pipe()
        with open(log_path, "w") as log:
            self.server = subprocess.Popen(
                ["Xvfb", ":%d" % wanted, "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log, stderr=log, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT_SECONDS
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.server.poll() is not None:
                os.close(read_end)
                self.close()
                raise Failure("the virtual display did not start")
            ready, _, _ = select.select([read_end], [], [], left)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise Failure("the virtual display did not say its number")
        self.name = ":" + number.decode().strip()
        # Up means a client can talk to it.
        deadline = time.monotonic() + WAIT_SECONDS
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.name),
                             capture_output=True, timeout=20).returncode != 0:
            if time.monotonic() > deadline or self.server.poll() is not None:
                self.close()
                raise Failure("the virtual display %s does not answer" % self.name)
            time.sleep(0.1)

    def close(self):
        end_process(self.server)


def end_process(process):
    """Ends a process started in a session of its own, with everything it started."""
    if process is None or process.poll() is not None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=5)
            return
        except subprocess.TimeoutExpired:
            continue


class Desktop:
    """The display as the operator meets it: windows found by their titles, keys typed on the one that
    has the focus, a window's close button."""

    def __init__(self, display, editor, stderr_path):
        self.display = display
        self.editor = editor
        self.env = dict(os.environ, DISPLAY=display)
        self.stderr_path = stderr_path
        self.stderr_seen = 0

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def visible(self, pattern):
        """Ids of the visible windows whose names match the pattern."""
        out = self.xdotool("search", "--onlyvisible", "--name", pattern, check=False)
        return [line for line in out.split() if line]

    def titles(self):
        found = {}
        for window in self.visible(""):
            found[window] = self.xdotool("getwindowname", window, check=False).strip()
        return found

    def check_no_stranger(self, menu_open=False):
        """Fails on a titled window that the run does not expect and on a line of the editor's error
        output that tells of a failed assertion, a toolkit warning or a sanitizer report."""
        for window, title in self.titles().items():
            if title and title not in EXPECTED_TITLES and not (menu_open and PROGRAM_NAME.fullmatch(title)):
                raise Failure("an unexpected window appeared: \"%s\"" % title)
        with open(self.stderr_path, "rb") as text:
            text.seek(self.stderr_seen)
            new = text.read()
        # A line still being written is read again next time, whole.
        self.stderr_seen += new.rfind(b"\n") + 1
        for line in new.decode(errors="replace").splitlines():
            if BAD_OUTPUT.search(line):
                raise Failure("the editor's error output says: " + line.strip())

    def wait(self, what, test, seconds=WAIT_SECONDS, menu_open=False):
        """Polls test() until it answers something true; fails after the deadline, when the editor
        ended or when a window that nobody expects appears."""
        deadline = time.monotonic() + seconds
        while True:
            answer = test()
            if answer:
                return answer
            if self.editor.poll() is not None:
                with open(self.stderr_path, errors="replace") as text:
                    if "cannot open the display" in text.read():
                        raise DisplayLost("the editor could not open the display " + self.display)
                raise Failure("the editor ended (status %d) while waiting for %s" % (self.editor.returncode, what))
            self.check_no_stranger(menu_open)
            if time.monotonic() > deadline:
                shown = sorted(set(self.titles().values()) - {""})
                raise Failure("no %s after %d s (windows shown: %s)" % (what, seconds, ", ".join(shown)))
            time.sleep(0.1)

    def window(self, title, seconds=WAIT_SECONDS):
        found = self.wait("window \"%s\"" % title, lambda: self.visible("^%s$" % re.escape(title)), seconds)
        return found[0]

    def gone(self, window, what):
        self.wait("end of " + what, lambda: window not in self.visible(""))

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def settle(self, window):
        """Waits until the window has stopped changing, as an operator waits to see what opened before
        typing: keys the editor receives while it still lays out new pages would travel a tab order it
        has not finished. A busy editor paints nothing either, so ask whether it is responsive first."""
        state = {"last": None, "same": 0}

        def still():
            try:
                picture = subprocess.run(["xwd", "-display", self.display, "-id", window, "-silent"],
                                         capture_output=True, timeout=20).stdout
            except subprocess.SubprocessError:
                picture = None
            state["same"] = state["same"] + 1 if picture and picture == state["last"] else 0
            state["last"] = picture
            return state["same"] >= SETTLED_LOOKS
        self.wait("window to settle", still)

    def keys(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "20", text)

    def menu(self, main, menu_key, item_key):
        """Opens a menu of the main window by its mnemonic and picks an item by its own."""
        self.focus(main)
        self.keys("alt+" + menu_key)
        def popups():
            return [w for w in self.visible("^quillmere") if w != main]  # names match without case
        popup = self.wait("menu", popups, menu_open=True)
        self.keys(item_key)
        self.wait("menu to close", lambda: not [w for w in popup if w in popups()], menu_open=True)

    def choose(self, title, path):
        """Answers the toolkit's file chooser with a typed path: ctrl+L reaches the location field."""
        chooser = self.window(title)
        self.focus(chooser)
        self.keys("ctrl+l")
        self.keys("ctrl+a")
        self.type(path)
        self.keys("Return")
        self.gone(chooser, "the chooser \"%s\"" % title)

    def geometry(self, window):
        """The window's size as the display has it: (width, height)."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def resize(self, window, width, height):
        self.xdotool("windowsize", window, str(width), str(height))

    def close_window(self, window):
        """What a window manager does for the close button: the window is asked to close itself."""
        with WindowProtocols(self.display) as x:
            x.send(window, "WM_DELETE_WINDOW")

    def responsive(self, window):
        """Waits until the editor answers a ping sent to its window, as a window manager pings a
        program: the answer comes only once the editor has dealt with everything before it, so the
        editor is no longer busy (building pages, say) and has taken the keys typed so far."""
        with WindowProtocols(self.display) as x:
            x.listen_on_root()
            stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
            x.send(window, "_NET_WM_PING", stamp, int(window))
            self.wait("answer to a ping", lambda: x.pong(window, stamp))

    def screenshot(self, path):
        """A picture of the whole screen, as PNG, or as the X server's own dump when that fails."""
        try:
            subprocess.run(["import", "-display", self.display, "-window", "root", path],
                           timeout=30, capture_output=True, check=True)
            return path
        except (OSError, subprocess.SubprocessError):
            dump = os.path.splitext(path)[0] + ".xwd"
            try:
                with open(dump, "wb") as out:
                    subprocess.run(["xwd", "-display", self.display, "-root", "-silent"], stdout=out,
                                   timeout=30, check=True)
                return dump
            except (OSError, subprocess.SubprocessError):
                return None


def wait_for_file(desktop, path, newer_than=None):
    def written():
        try:
            stat = os.stat(path)
        except FileNotFoundError:
            return False
        return stat.st_size > 0 and (newer_than is None or stat.st_mtime_ns != newer_than)
    desktop.wait("file " + os.path.basename(path), written)


def mtime(path):
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return None


def batch(exe, work, *args):
    result = subprocess.run([exe, *args], cwd=work, capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, DISPLAY=""))
    if result.returncode != 0:
        raise Failure("quillmere %s ended with %d: %s" % (" ".join(args), result.returncode,
                                                          result.stderr.strip()))


def cli_values(exe, work, template, profile):
    """The options and values of a profile as the batch converter writes them: {option path: value}."""
    out = profile + ".cli"
    batch(exe, work, "-profile2cli", template, profile, "-out", out)
    values = {}
    with open(os.path.join(work, out), encoding="utf-8", errors="replace") as text:
        for line in text:
            line = line.rstrip("\n")
            if "  " in line:
                option, value = line.split("  ", 1)
                values[option] = value
    return values


def template_values(exe, work, template):
    """The selected options of a template with their values: a profile made from the template alone
    (an empty CLI text), read back."""
    name = os.path.splitext(template)[0]
    with open(os.path.join(work, name + ".empty.cli"), "w"):
        pass
    batch(exe, work, "-cli2profile", template, name + ".empty.cli", "-out", name + ".selection.profile")
    return cli_values(exe, work, template, name + ".selection.profile")


def expect_values(what, values, expected):
    for option, value in expected.items():
        if values.get(option) != value:
            raise Failure("%s: %s is %r, expected %r" % (what, option, values.get(option), value))


def shrink_and_restore(desktop, main):
    """Makes the window smaller than its minimum and gives it its size back. Each time the editor must
    take its minimum size back and stay responsive, and its error output must stay clean (the toolkit
    warns there about any part of the window laid out below the size it needs)."""
    size = desktop.geometry(main)
    for width, height in TOO_SMALL:
        desktop.resize(main, width, height)

        def kept_minimum():
            now = desktop.geometry(main)
            return now != (width, height) and now[0] >= width and now[1] >= height
        desktop.wait("window back at its minimum size after %dx%d" % (width, height), kept_minimum)
        desktop.responsive(main)
        desktop.check_no_stranger()
    desktop.resize(main, *size)
    desktop.wait("window at %dx%d again" % size, lambda: desktop.geometry(main) == size)
    desktop.responsive(main)
    desktop.settle(main)
    desktop.check_no_stranger()


def edit_option(desktop, tabs, value, tick):
    """From the keyboard focus, Tab to an option's selection box, tick it when asked, Tab into its
    field and replace the text."""
    desktop.keys(*(["Tab"] * tabs))
    if tick:
        desktop.keys("space")
    desktop.keys("Tab", "ctrl+a")
    desktop.type(value)


def run(args, display, work):
    env = dict(os.environ, DISPLAY=display.name,
               # The chooser keeps its settings in memory: nothing of the operator's desktop is written,
               # and no settings service is needed.
               GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1", HOME=os.path.join(work, "home"))
    os.makedirs(env["HOME"], exist_ok=True)
    stderr_path = os.path.join(args.out, "editor-stderr.txt")
    with open(stderr_path, "w") as stderr, open(os.path.join(args.out, "editor-stdout.txt"), "w") as stdout:
        editor = subprocess.Popen([args.quillmere], cwd=work, env=env, stdout=stdout, stderr=stderr,
                                  start_new_session=True)
    desktop = Desktop(display.name, editor, stderr_path)
    template = os.path.join(work, "default.template")
    names = os.path.join(work, "names.txt")
    try:
        main = desktop.window(MAIN_TITLE, START_SECONDS)
        desktop.responsive(main)

        # The window keeps its minimum size, empty and with pages.
        shrink_and_restore(desktop, main)

        # Open the default template: the pages appear (and "names.txt" with them).
        desktop.menu(main, "f", "o")
        desktop.choose("Open Template", template)
        desktop.wait("pages", lambda: os.path.exists(names))
        desktop.responsive(main)
        desktop.settle(main)
        shrink_and_restore(desktop, main)

        # Tick and edit two options of the first page; the keyboard starts at the page's top row.
        # NET: [Page Select All] > WAN > CURRENT_IP [field] > LISTEN_PORT [field] > RTP_PORT [field]
        desktop.focus(main)
        edit_option(desktop, 4, "5070", tick=True)   # LISTEN_PORT
        edit_option(desktop, 1, "16400", tick=True)  # RTP_PORT

        # Switch a view: the edits are read back and the pages built anew.
        before = mtime(names)
        desktop.menu(main, "t", "a")
        desktop.wait("pages built anew", lambda: mtime(names) != before)

        # Export a binary and an XML profile.
        desktop.menu(main, "f", "x")
        desktop.choose("Export Profile", os.path.join(work, "op.profile"))
        wait_for_file(desktop, os.path.join(work, "op.profile"))
        desktop.menu(main, "f", "m")
        desktop.choose("Export Profile XML", os.path.join(work, "op.xml"))
        wait_for_file(desktop, os.path.join(work, "op.xml"))

        # Save Template: the chooser proposes the open file itself; the operator only confirms.
        before = mtime(template)
        desktop.menu(main, "f", "s")
        chooser = desktop.window("Save Template")
        desktop.focus(chooser)
        desktop.keys("Return")
        desktop.gone(chooser, "the chooser \"Save Template\"")
        wait_for_file(desktop, template, newer_than=before)
        shutil.copyfile(template, os.path.join(work, "saved.template"))

        # Edit again and close: the question whether to save is answered Yes, and the save chooser
        # again proposes the open file.
        desktop.responsive(main)
        desktop.settle(main)
        desktop.focus(main)
        edit_option(desktop, 4, "5080", tick=False)  # LISTEN_PORT, ticked already
        before = mtime(template)
        desktop.close_window(main)
        question = desktop.window("Save File")
        desktop.focus(question)
        desktop.keys("alt+y")
        chooser = desktop.window("Save Template")
        desktop.focus(chooser)
        desktop.keys("Return")
        wait_for_file(desktop, template, newer_than=before)
        deadline = time.monotonic() + WAIT_SECONDS
        while editor.poll() is None:
            desktop.check_no_stranger()
            if time.monotonic() > deadline:
                raise Failure("the editor did not end after its window was closed")
            time.sleep(0.1)
        if editor.returncode != 0:
            raise Failure("the editor ended with status %d" % editor.returncode)
    except DisplayLost:
        raise
    except Failure:
        shot = desktop.screenshot(os.path.join(args.out, "operator-failure.png"))
        if shot:
            print("screen at the failure: " + shot, file=sys.stderr)
        raise
    finally:
        end_process(editor)

    with open(stderr_path, errors="replace") as text:
        bad = [line.rstrip() for line in text if BAD_OUTPUT.search(line)]
    if bad:
        raise Failure("the editor's error output (%s):\n  %s" % (stderr_path, "\n  ".join(bad[:20])))

    # What the files hold, read by the batch converter.
    edited = {"NET WAN LISTEN_PORT": "5070", "NET WAN RTP_PORT": "16400"}
    expect_values("binary profile", cli_values(args.quillmere, work, "original.template", "op.profile"), edited)
    expect_values("XML profile", cli_values(args.quillmere, work, "original.template", "op.xml"), edited)
    expect_values("template saved in place", template_values(args.quillmere, work, "saved.template"), edited)
    expect_values("template saved on close", template_values(args.quillmere, work, "default.template"),
                  {"NET WAN LISTEN_PORT": "5080", "NET WAN RTP_PORT": "16400"})


def run_test(name, doc, tools, run, screen="1280x1024x24", prepare=None):
    """The frame of an operator-level test: parses --quillmere, --write-template and --out, checks the
    tools, writes the default template into a fresh run folder, starts a display of its own and calls
    run(args, display, work); a display lost on the way starts the whole run again. prepare(work), when
    given, runs after the template is written. Answers the exit status."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("--quillmere", required=True, help="the program the operator starts")
    parser.add_argument("--write-template", required=True, help="the tool that writes the default template")
    parser.add_argument("--out", required=True, help="folder for the run (the failure picture stays there)")
    args = parser.parse_args()
    args.quillmere = os.path.abspath(args.quillmere)
    args.write_template = os.path.abspath(args.write_template)
    args.out = os.path.abspath(args.out)

    for tool in tools:
        if shutil.which(tool) is None:
            print("%s: %s is missing (scripts/install-deps.sh installs it)" % (name, tool), file=sys.stderr)
            return 1
    for attempt in range(1, DISPLAY_ATTEMPTS + 1):
        shutil.rmtree(args.out, ignore_errors=True)
        work = os.path.join(args.out, "run")
        os.makedirs(work)
        # The tool makes its scratch store in its working directory: the run's own.
        subprocess.run([args.write_template, "default.template"], cwd=work, check=True, timeout=60)
        if prepare is not None:
            prepare(work)
        display = None
        try:
            display = Display(os.path.join(args.out, "xvfb.txt"), screen)
            run(args, display, work)
            break
        except DisplayLost as lost:
            print("%s: %s; starting again (%d of %d)" % (name, lost, attempt, DISPLAY_ATTEMPTS))
            if attempt == DISPLAY_ATTEMPTS:
                print("%s FAILED: %s" % (name, lost), file=sys.stderr)
                return 1
        except Failure as failure:
            print("%s FAILED: %s" % (name, failure), file=sys.stderr)
            return 1
        finally:
            if display is not None:
                display.close()
    print("%s passed" % name)
    return 0


def keep_original(work):
    """The template as written, for the batch converter to read the exports against."""
    shutil.copyfile(os.path.join(work, "default.template"), os.path.join(work, "original.template"))


def main():
    return run_test("editor operator test", __doc__, ("Xvfb", "xdotool"), run, prepare=keep_original)


if __name__ == "__main__":
    sys.exit(main())
