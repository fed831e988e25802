#!/usr/bin/env python3
"""How the editor ends.

Starts the program the operator starts (`quillmere` without arguments) on a virtual X display of its
own and ends it as a desktop and a shell do:
- SIGTERM (a log-out, `kill`), SIGINT (Ctrl-C in the terminal of `make run`) and SIGHUP (a closed
  terminal), each with the default template open and an option edited: the editor must end by itself
  with 128 plus the signal's number, without asking whether to save, having written its settings file
  and left the template's file as it was;
- started with SIGINT ignored, as a shell starts a background job: SIGINT must stay ignored and the
  editor keep running, until SIGTERM ends it;
- on xvfb-run's virtual display, as `make run` starts it without a desktop, with Ctrl-C reaching the
  editor and the display's server at once: the editor must still write its settings and end with 130;
- under a file-size limit of 0 (`ulimit -f 0`), closed by its window's close button and by SIGTERM: the
  editor must end as it would without the limit, say in one line on its error output that the settings
  could not be written, and leave no temporary file behind.

Every wait polls with a deadline; the editor and the display are ended whatever happens. On failure a
picture of the screen is kept in the output folder beside the editor's error output.

usage: editor_ends_test.py --quillmere EXE --write-template TOOL --out DIR
"""

import glob
import os
import resource
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import editor_operator_test as op  # noqa: E402  the display, the desktop and the error-output check

SETTINGS = "s_app_cfg.ini"
# The settings file a run writes where none was: the two folders at their defaults.
SETTINGS_TEXT = b"AppCfgTftpDir=./tftp_log\nAppCfgProfileDir=./profile\n"
ENDING_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


class Editor:
    """One run of the editor in the run folder, with signals as a shell in the foreground gives them
    (or SIGINT ignored), an optional file-size limit, and its error output collected into a file through
    a pipe (a file of its own could not grow under the limit)."""

    def __init__(self, args, display, work, name, ignore_sigint=False, file_limit=None):
        self.name = name
        self.out = args.out
        self.stderr_path = os.path.join(args.out, name + "-stderr.txt")
        env = dict(os.environ, DISPLAY=display.name, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
                   HOME=os.path.join(work, "home"))
        os.makedirs(env["HOME"], exist_ok=True)

        def prepare():
            for sig in ENDING_SIGNALS:
                signal.signal(sig, signal.SIG_DFL)
            if ignore_sigint:
                signal.signal(signal.SIGINT, signal.SIG_IGN)
            if file_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

        self.process = subprocess.Popen([args.quillmere], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, preexec_fn=prepare, start_new_session=True)
        open(self.stderr_path, "wb").close()
        self.copier = threading.Thread(target=self.copy_stderr, daemon=True)
        self.copier.start()
        self.desktop = op.Desktop(display.name, self.process, self.stderr_path)

    def copy_stderr(self):
        with open(self.stderr_path, "ab") as out:
            for chunk in iter(lambda: self.process.stderr.read1(4096), b""):
                out.write(chunk)
                out.flush()

    def stderr_lines(self):
        self.copier.join(op.WAIT_SECONDS)
        with open(self.stderr_path, errors="replace") as text:
            return [line.rstrip("\n") for line in text]

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        """On a failure a picture of the screen is kept; the editor is ended whatever happened."""
        if kind is not None and issubclass(kind, op.Failure) and not issubclass(kind, op.DisplayLost):
            shot = self.desktop.screenshot(os.path.join(self.out, self.name + "-failure.png"))
            if shot:
                print("screen at the failure: " + shot, file=sys.stderr)
        op.end_process(self.process)
        return False

    def expect_end(self, status, what):
        """Waits for the editor to end by itself with the status. Until then no window but the main
        window may show: a question would keep the editor from ending."""
        deadline = time.monotonic() + op.WAIT_SECONDS
        while self.process.poll() is None:
            for title in self.desktop.titles().values():
                if title and title != op.MAIN_TITLE:
                    raise op.Failure("%s: the editor shows \"%s\" instead of ending" % (what, title))
            if time.monotonic() > deadline:
                raise op.Failure("%s: the editor did not end" % what)
            time.sleep(0.1)
        if self.process.returncode != status:
            raise op.Failure("%s: the editor ended with %d, expected %d" % (what, self.process.returncode, status))
        bad = [line for line in self.stderr_lines() if op.BAD_OUTPUT.search(line)]
        if bad:
            raise op.Failure("%s: the editor's error output says: %s" % (what, bad[0]))


def ignores(pid, sig):
    """Whether the process ignores the signal, as its status in /proc says."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("SigIgn:"):
                return (int(line.split()[1], 16) >> (sig - 1)) & 1 == 1
    raise op.Failure("no SigIgn line for process %d" % pid)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect_clean_folder(work, what):
    left = glob.glob(os.path.join(work, ".qm-*.tmp"))
    if left:
        raise op.Failure("%s: temporary files left: %s" % (what, ", ".join(left)))


def expect_settings(work, what):
    path = os.path.join(work, SETTINGS)
    if not os.path.exists(path):
        raise op.Failure("%s: no settings file written" % what)
    if read(path) != SETTINGS_TEXT:
        raise op.Failure("%s: the settings file holds %r" % (what, read(path)))


def fresh_start(work):
    for name in (SETTINGS, "names.txt"):
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))


def ended_by_signal(args, display, work, sig):
    """The default template open with an edit the editor would ask about, then the signal."""
    name = signal.Signals(sig).name
    template = os.path.join(work, "default.template")
    original = read(template)
    fresh_start(work)
    with Editor(args, display, work, name) as editor:
        desktop = editor.desktop
        main = desktop.window(op.MAIN_TITLE, op.START_SECONDS)
        desktop.responsive(main)
        desktop.menu(main, "f", "o")
        desktop.choose("Open Template", template)
        desktop.wait("pages", lambda: os.path.exists(os.path.join(work, "names.txt")))
        desktop.responsive(main)
        desktop.settle(main)
        desktop.focus(main)
        op.edit_option(desktop, 4, "5070", tick=True)  # NET WAN LISTEN_PORT
        desktop.responsive(main)  # the edit has reached the editor
        os.kill(editor.process.pid, sig)
        editor.expect_end(128 + sig, name)
    expect_settings(work, name)
    if read(template) != original:
        raise op.Failure("%s: the template's file was changed" % name)
    expect_clean_folder(work, name)


def sigint_ignored_at_start(args, display, work):
    what = "SIGINT ignored at the start"
    fresh_start(work)
    with Editor(args, display, work, "sigint-ignored", ignore_sigint=True) as editor:
        desktop = editor.desktop
        main = desktop.window(op.MAIN_TITLE, op.START_SECONDS)
        desktop.responsive(main)
        os.kill(editor.process.pid, signal.SIGINT)
        # Two answers to a ping: the editor has been through its main loop since the signal came.
        desktop.responsive(main)
        desktop.responsive(main)
        if editor.process.poll() is not None:
            raise op.Failure("%s: SIGINT ended the editor (status %d)" % (what, editor.process.returncode))
        if not ignores(editor.process.pid, signal.SIGINT):
            raise op.Failure("%s: the editor no longer ignores SIGINT" % what)
        if os.path.exists(os.path.join(work, SETTINGS)):
            raise op.Failure("%s: SIGINT wrote the settings" % what)
        os.kill(editor.process.pid, signal.SIGTERM)
        editor.expect_end(128 + signal.SIGTERM, what)
    expect_settings(work, what)


def ctrl_c_without_a_desktop(args, work):
    """`make run` on a machine without a desktop: the editor on xvfb-run's virtual X server, in one
    process group with it, where a terminal's Ctrl-C reaches both. The server goes away at once; the
    editor must still write its settings and end with 130."""
    what = "Ctrl-C on xvfb-run"
    fresh_start(work)
    display_path = os.path.join(work, "display.txt")
    status_path = os.path.join(work, "status.txt")
    stderr_path = os.path.join(args.out, "xvfb-run-stderr.txt")
    for path in (display_path, status_path):
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1", HOME=os.path.join(work, "home"))

    def prepare():
        for sig in ENDING_SIGNALS:
            signal.signal(sig, signal.SIG_DFL)

    # The shell between xvfb-run and the editor tells the display and the editor's status.
    script = 'echo "$DISPLAY" > display.txt; "$0" 2>"$1"; echo $? > status.txt'
    # Without access control, so that the test's tools reach the server without its key.
    group = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -ac", "bash", "-c", script,
                              args.quillmere, stderr_path], cwd=work, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, preexec_fn=prepare, start_new_session=True)
    desktop = None
    try:
        deadline = time.monotonic() + op.WAIT_SECONDS
        while not (os.path.exists(display_path) and read(display_path).endswith(b"\n")):
            if group.poll() is not None or time.monotonic() > deadline:
                raise op.Failure("%s: xvfb-run did not start the editor" % what)
            time.sleep(0.1)
        desktop = op.Desktop(read(display_path).decode().strip(), group, stderr_path)
        main = desktop.window(op.MAIN_TITLE, op.START_SECONDS)
        desktop.responsive(main)
        os.killpg(group.pid, signal.SIGINT)
        try:
            group.wait(op.WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise op.Failure("%s: xvfb-run did not end" % what)
    except op.Failure:
        if desktop is not None and group.poll() is None:
            desktop.screenshot(os.path.join(args.out, "xvfb-run-failure.png"))
        raise
    finally:
        op.end_process(group)
    status = read(status_path).strip() if os.path.exists(status_path) else b"none"
    if status != b"130":
        raise op.Failure("%s: the editor ended with %s, expected 130; its error output: %r"
                         % (what, status.decode(), read(stderr_path)))
    expect_settings(work, what)


def under_file_limit(args, display, work, close, status, what):
    """No file may grow: the settings file cannot be written, which the editor says in one line."""
    fresh_start(work)
    with Editor(args, display, work, "limited-%d" % status, file_limit=0) as editor:
        main = editor.desktop.window(op.MAIN_TITLE, op.START_SECONDS)
        editor.desktop.responsive(main)
        close(editor, main)
        editor.expect_end(status, what)
    expected = ["quillmere: %s: cannot write the settings: File too large" % os.path.join(work, SETTINGS)]
    lines = [line for line in editor.stderr_lines() if line.startswith("quillmere")]
    if lines != expected:
        raise op.Failure("%s: the editor's error output says %r, expected %r" % (what, lines, expected))
    if os.path.exists(os.path.join(work, SETTINGS)):
        raise op.Failure("%s: a settings file was written" % what)
    expect_clean_folder(work, what)


def run(args, display, work):
    for sig in ENDING_SIGNALS:
        ended_by_signal(args, display, work, sig)
    sigint_ignored_at_start(args, display, work)
    ctrl_c_without_a_desktop(args, work)
    under_file_limit(args, display, work, lambda editor, main: editor.desktop.close_window(main), 0,
                     "closed under ulimit -f 0")
    under_file_limit(args, display, work, lambda editor, main: os.kill(editor.process.pid, signal.SIGTERM),
                     128 + signal.SIGTERM, "SIGTERM under ulimit -f 0")


def main():
    return op.run_test("editor ends test", __doc__, ("Xvfb", "xdotool", "xvfb-run"), run)


if __name__ == "__main__":
    sys.exit(main())
