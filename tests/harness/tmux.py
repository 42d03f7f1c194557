"""The program in a real terminal: a pane of its own tmux server.

A TmuxSession starts the program (or a shell script around it) in a folder
and is a TerminalSession: keys, the screen's text and every cell's
character and PC colours, waits, and the exit status. Besides, it resizes
the pane, reads the cursor and tmux's own flags of the pane, and waits for
the screen to settle.
"""
import itertools
import os
import signal
import subprocess
import time

from . import proc
from . import program as prog
from .session import ExitStatus, TerminalSession
from .terminal import read_capture
from .waiting import wait_until

_serial = itertools.count()


def shell_quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


class TmuxSession(TerminalSession):
    def __init__(self, width=80, height=25, env=None, folder=None, files=None, path_extra=None, script=None,
                 binary=None):
        """script: a shell script the pane runs with `sh -c` instead of the
        program itself, in the same environment plus TANVERON (the program's
        path), for tests that need a shell around the program. Without a
        folder the session makes one (with the files) and removes it at close."""
        self.binary = binary or prog.binary()
        self.socket = "tv-test-%d-%d-%d" % (os.getpid(), next(_serial), time.monotonic_ns() % 1000000)
        self.owns_folder = folder is None
        self.folder = prog.fresh_folder(files) if folder is None else str(folder)
        if folder is not None:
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
        self.env = {k: v for k, v in environment.items() if v is not None}
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y", str(height),
                  "-c", self.folder, "sleep 1000000")
        for option, value in (("remain-on-exit", "on"), ("status", "off"), ("escape-time", "0")):
            self.tmux("set-option", "-g", option, value)
        command = ["env", "-i"] + ["%s=%s" % kv for kv in self.env.items()]
        command += ["TANVERON=" + self.binary, "sh", "-c", script] if script is not None else [self.binary]
        self.tmux("respawn-pane", "-k", "-c", self.folder, " ".join(shell_quote(a) for a in command))

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=check,
                              capture_output=True, text=True).stdout

    # ----- typing ---------------------------------------------------------------
    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def literal(self, text):
        self.tmux("send-keys", "-l", "--", text)  # "--": a text may begin with "-"

    def resize(self, width, height):
        self.tmux("resize-window", "-x", str(width), "-y", str(height))

    # ----- reading ----------------------------------------------------------------
    def text(self):
        return self.tmux("capture-pane", "-p")

    def capture(self):
        """The whole pane with colours, for comparing one screen with another."""
        return self.tmux("capture-pane", "-p", "-e", "-N")

    def cells(self):
        return read_capture(self.capture())

    def pane_format(self, name):
        """A tmux format variable of the pane, e.g. alternate_on or cursor_flag."""
        return self.tmux("display-message", "-p", "#{%s}" % name).strip()

    def cursor(self):
        """The cursor's 0-based (column, row) when it shows, else None."""
        x, y, shown = self.tmux("display-message", "-p", "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return (int(x), int(y)) if shown == "1" else None

    def describe(self):
        return "screen:\n" + self.text()

    # ----- waiting ------------------------------------------------------------------
    def settled(self, *texts, timeout=10.0):
        """Waits for every text and then until the screen stops changing; returns
        the cells and the cursor."""
        for text in texts:
            self.wait_for(text, timeout=timeout)
        last = [None]

        def still():
            now = (self.capture(), self.cursor())
            same, last[0] = now == last[0], now
            return same
        wait_until(still, "the screen to settle", timeout, report=self.describe, step=lambda left: time.sleep(0.05))
        return read_capture(last[0][0]), last[0][1]

    # ----- the processes --------------------------------------------------------------
    def pid(self):
        """The pane's first process (the program, or the shell of a script)."""
        return int(self.pane_format("pane_pid"))

    def program_pid(self):
        """The program's own process in the pane, below any shell or wrapper."""
        return proc.program_pid(self.pid(), self.binary)

    def dead(self):
        return self.pane_format("pane_dead") == "1"

    def exit_status(self):
        """tmux can mark the pane dead (its terminal closed) before it has
        reaped the program; the status is known once it has."""
        if self.dead():
            status, sig = self.tmux("display-message", "-p", "#{pane_dead_status} #{pane_dead_signal}").split(" ")
            if sig.strip():
                return ExitStatus(signal=int(sig))
            if status.strip():
                return ExitStatus(int(status))
        self.nudge_if_unreaped()
        return None

    def nudge_if_unreaped(self):
        """tmux built with libutempter can miss the SIGCHLD of a pane's program
        that ends while utempter's own handler is in place (tmux issue 311);
        the program then stays a zombie and the pane is never marked dead.
        Another SIGCHLD to this session's server makes it look again."""
        try:
            if proc.state(self.pid()) == "Z":
                os.kill(int(self.pane_format("pid")), signal.SIGCHLD)
        except ValueError:
            pass  # the server has gone: no pane to look at

    def describe_ending(self):
        return "%s\n%s" % (self.describe(), self.process_report())

    def process_report(self):
        """What the pane's processes are doing, for a failure's message."""
        try:
            group = proc.process_group(self.pid())
        except ValueError:
            group = None
        if group is None:
            return "no process report: the pane's process is gone"
        return subprocess.run(["ps", "-o", "pid,ppid,stat,wchan:32,etime,cmd", "-g", str(group)],
                              capture_output=True, text=True).stdout

    def close(self):
        self.tmux("kill-server", check=False)
        if self.owns_folder:
            prog.remove_folder(self.folder)
