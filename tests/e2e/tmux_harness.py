"""Runs the built program in a real terminal (tmux) and reads its screen.

Each Session starts the program in a fresh folder inside its own tmux server,
types keys, waits for text (always with a timeout, never for a fixed time) and
reads the characters and colours of chosen cells from `capture-pane -p -e`.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import traceback

BIN = os.environ.get("TANVERON_BIN", "")
BUILD = os.environ.get("TANVERON_BUILD", "")
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ANSI colour index -> the PC's colour number (red and blue swapped).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


class Cell:
    def __init__(self, ch, fg, bg, bold=False, reverse=False, underline=False, blink=False):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.reverse, self.underline, self.blink = bold, reverse, underline, blink

    def pc(self):
        """The cell's colour as a PC attribute (background x 16 + foreground)."""
        fg = self.fg
        if self.bold and fg < 8:
            fg += 8
        return self.bg * 16 + fg

    def __repr__(self):
        return "Cell(%r, fg=%d, bg=%d)" % (self.ch, self.fg, self.bg)


def parse_sgr(params, state):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg=7, bg=0, bold=False, reverse=False, underline=False, blink=False)
        elif c == 1:
            state["bold"] = True
        elif c == 22:
            state["bold"] = False
        elif c == 4:
            state["underline"] = True
        elif c == 24:
            state["underline"] = False
        elif c == 5:
            state["blink"] = True
        elif c == 25:
            state["blink"] = False
        elif c == 7:
            state["reverse"] = True
        elif c == 27:
            state["reverse"] = False
        elif 30 <= c <= 37:
            state["fg"] = ANSI_TO_PC[c - 30]
        elif c == 39:
            state["fg"] = 7
        elif 40 <= c <= 47:
            state["bg"] = ANSI_TO_PC[c - 40]
        elif c == 49:
            state["bg"] = 0
        elif 90 <= c <= 97:
            state["fg"] = ANSI_TO_PC[c - 90] + 8
        elif 100 <= c <= 107:
            state["bg"] = ANSI_TO_PC[c - 100] + 8
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            value = ANSI_TO_PC[n] if n < 8 else ANSI_TO_PC[n - 8] + 8 if n < 16 else n
            state["fg" if c == 38 else "bg"] = value
            i += 2
        i += 1


def parse_capture(text):
    rows = []
    state = dict(fg=7, bg=0, bold=False, reverse=False, underline=False, blink=False)
    for line in text.split("\n"):
        row = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b":
                m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
                if m:
                    parse_sgr(m.group(1), state)
                    i += len(m.group(0))
                    continue
                m = re.match(r"\x1b[^a-zA-Z]*[a-zA-Z]", line[i:])
                i += len(m.group(0)) if m else 1
                continue
            row.append(Cell(line[i], **state))
            i += 1
        rows.append(row)
    return rows


class Session:
    def __init__(self, width=80, height=25, env=None, folder=None, files=None, path_extra=None, script=None):
        """script: a shell script the pane runs with `sh -c` instead of the
        program itself, in the same environment plus TANVERON (the program's
        path), for tests that need a shell around the program."""
        self.socket = "tv-e2e-%d-%d" % (os.getpid(), int(time.time() * 1000000) % 1000000000)
        self.folder = folder or tempfile.mkdtemp(prefix="tanveron-e2e-")
        for name, data in (files or {}).items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        environment = {
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "HOME": self.folder,
            "PATH": os.pathsep.join((path_extra or []) + ["/usr/bin", "/bin"]),
        }
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        self.env = environment
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y", str(height),
                   "-c", self.folder, "-e", "TANVERON_E2E=1", "sleep 1000000")
        self._tmux("set-option", "-g", "remain-on-exit", "on")
        self._tmux("set-option", "-g", "status", "off")
        self._tmux("set-option", "-g", "escape-time", "0")
        command = ["env", "-i"] + ["%s=%s" % kv for kv in environment.items()]
        command += ["TANVERON=" + BIN, "sh", "-c", script] if script is not None else [BIN]
        self._tmux("respawn-pane", "-k", "-c", self.folder, " ".join(shell_quote(a) for a in command))

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=check,
                              capture_output=True, text=True).stdout

    def keys(self, *keys):
        self._tmux("send-keys", *keys)

    def literal(self, text):
        self._tmux("send-keys", "-l", text)

    def resize(self, width, height):
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    def text(self):
        return self._tmux("capture-pane", "-p")

    def rows(self):
        return self.text().split("\n")

    def cells(self):
        return parse_capture(self._tmux("capture-pane", "-p", "-e", "-N"))

    def cell(self, column, row):
        """The cell at 1-based column and row."""
        return self.cells()[row - 1][column - 1]

    def wait_for(self, text, timeout=10.0, row=None):
        deadline = time.monotonic() + timeout
        while True:
            rows = self.rows()
            hay = rows[row - 1] if row and row <= len(rows) else "\n".join(rows)
            if text in hay:
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %r; screen:\n%s" % (text, "\n".join(rows)))
            time.sleep(0.02)

    def wait_until(self, predicate, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, self.text()))
            time.sleep(0.02)

    def capture(self):
        """The whole pane with colours, for comparing one screen with another."""
        return self._tmux("capture-pane", "-p", "-e", "-N")

    def pane_format(self, name):
        """A tmux format variable of the pane, e.g. alternate_on or cursor_flag."""
        return self._tmux("display-message", "-p", "#{%s}" % name).strip()

    def dead(self):
        return self._tmux("display-message", "-p", "#{pane_dead}").strip() == "1"

    def exit_status(self):
        """The ended program's exit status, 128 + n for death by signal n, or None."""
        if not self.dead():
            return None
        status, signal = self._tmux("display-message", "-p", "#{pane_dead_status} #{pane_dead_signal}").split(" ")
        if signal.strip():
            return 128 + int(signal)
        return int(status) if status.strip() else None

    def nudge_if_unreaped(self):
        """tmux built with libutempter can miss the SIGCHLD of a pane's program
        that ends while utempter's own handler is in place (tmux issue 311);
        the program then stays a zombie and the pane is never marked dead.
        Another SIGCHLD to this session's server makes it look again."""
        try:
            state = open("/proc/%d/stat" % self.pid()).read().rsplit(")", 1)[1].split()[0]
        except (OSError, ValueError, IndexError):
            return
        if state == "Z":
            os.kill(int(self._tmux("display-message", "-p", "#{pid}").strip()), signal.SIGCHLD)

    def ended(self):
        if self.exit_status() is not None:
            return True
        self.nudge_if_unreaped()
        return False

    def wait_exit(self, timeout=10.0):
        try:
            self.wait_until(self.ended, "the program to end", timeout)
        except AssertionError as e:
            raise AssertionError("%s\n%s" % (e, self.process_report())) from None
        return self.exit_status()

    def process_report(self):
        """What the pane's processes are doing, for a failure's message."""
        try:
            group = open("/proc/%d/stat" % self.pid()).read().rsplit(")", 1)[1].split()[2]
            return subprocess.run(["ps", "-o", "pid,ppid,stat,wchan:32,etime,cmd", "-g", group],
                                  capture_output=True, text=True).stdout
        except (OSError, ValueError, IndexError) as e:
            return "no process report: %s" % e

    def pid(self):
        return int(self._tmux("display-message", "-p", "#{pane_pid}").strip())

    def close(self, keep_folder=False):
        self._tmux("kill-server", check=False)
        if not keep_folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def shell_quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


class Runner:
    """A tiny test runner: functions named test_* in the calling module."""

    def __init__(self, namespace):
        self.tests = [(n, f) for n, f in sorted(namespace.items()) if n.startswith("test_") and callable(f)]

    def run(self):
        if not BIN or not os.path.exists(BIN):
            print("TANVERON_BIN is not set to the built program")
            return 1
        passed = failed = 0
        for name, fn in self.tests:
            try:
                fn()
                passed += 1
                print("PASS", name)
            except Exception as e:  # a failed case is reported, the others still run
                failed += 1
                print("FAIL", name)
                print("   ", "".join(traceback.format_exception(e)).replace("\n", "\n    "))
        print("%d passed, %d failed" % (passed, failed))
        return 1 if failed else 0
