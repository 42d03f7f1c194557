"""A program in a terminal, whichever terminal that is: what the tests, the
benchmarks and the screens' helpers do with it.

A TerminalSession types keys by tmux's names, reads the screen's text and
cells, waits (always with a timeout) for text, for a state or for the end,
reads the program's figures from /proc, and says how the program ended as
an ExitStatus. Each terminal (tmux.TmuxSession, pty.PtyProcess) provides the
few things marked below and keeps its own extras.
"""
import os

from . import proc
from .waiting import Timeout, pause, stays, wait_until


class ExitStatus(int):
    """How a program ended, as the shell's $? says it: its exit code, or
    128 + N when signal N ended it; `signal` is N then, else None, so the
    two cannot be taken for one another."""

    def __new__(cls, code=0, signal=None):
        status = super().__new__(cls, 128 + signal if signal else code)
        status.signal = signal
        return status

    @classmethod
    def of_wait_status(cls, status):
        """From a status of waitpid()."""
        if os.WIFSIGNALED(status):
            return cls(signal=os.WTERMSIG(status))
        return cls(os.waitstatus_to_exitcode(status))

    def __repr__(self):
        return "ExitStatus(%d%s)" % (self, ", signal %d" % self.signal if self.signal else "")


class TerminalSession:
    TIMEOUT = 10.0  # seconds a wait lasts unless told

    # ----- what each terminal provides ----------------------------------------------
    def keys(self, *names):
        """Keys by tmux's names (Down, Enter, Escape, C-c) or single characters."""
        raise NotImplementedError

    def literal(self, text):
        """The text typed as it is."""
        raise NotImplementedError

    def text(self):
        """The screen's characters, its rows joined by newlines."""
        raise NotImplementedError

    def cells(self):
        """The screen as rows of terminal.Cell."""
        raise NotImplementedError

    def program_pid(self):
        """The program's own process."""
        raise NotImplementedError

    def exit_status(self):
        """The ExitStatus once the program has ended, else None; never waits."""
        raise NotImplementedError

    def describe(self):
        """What there is instead, for a failed wait's message."""
        raise NotImplementedError

    def close(self):
        raise NotImplementedError

    def step(self, left):
        """Waits a little (at most `left` seconds) between two looks at the
        screen; a terminal whose output this process reads reads it meanwhile."""
        pause(left)

    # ----- the screen ------------------------------------------------------------------
    def rows(self):
        return self.text().split("\n")

    def cell(self, column, row):
        """The cell at 1-based column and row."""
        return self.cells()[row - 1][column - 1]

    # ----- waiting ---------------------------------------------------------------------
    def wait_until(self, predicate, what="the expected screen", timeout=None):
        wait_until(predicate, what, self.TIMEOUT if timeout is None else timeout, report=self.describe,
                   step=self.step)

    def wait_for(self, text, timeout=None, row=None):
        """Waits until the text is on the screen (on the 1-based row, if given)."""
        def shown():
            rows = self.rows()
            return text in (rows[row - 1] if row and row <= len(rows) else "\n".join(rows))
        self.wait_until(shown, repr(text) + (" on row %d" % row if row else ""), timeout)

    def keeps_showing(self, text, seconds):
        """The text is on the screen without a break for the whole time given."""
        stays(lambda: text in self.text(), repr(text), seconds, report=self.describe, step=self.step)

    # ----- the end ---------------------------------------------------------------------
    def ended(self, timeout=0.0):
        """True once the program has ended; waits at most `timeout` seconds."""
        try:
            wait_until(lambda: self.exit_status() is not None, "the program to end", timeout, step=self.step)
        except Timeout:
            return False
        return True

    def wait_exit(self, timeout=10.0):
        """The program's ExitStatus once it has ended."""
        if not self.ended(timeout):
            raise Timeout("the program did not end; " + self.describe_ending())
        return self.exit_status()

    def describe_ending(self):
        """What there is instead of the program's end, for wait_exit's message."""
        return self.describe()

    # ----- the program's process ----------------------------------------------------------
    def cpu_ticks(self):
        return proc.cpu_ticks(self.program_pid())

    def status_kb(self, key):
        """A figure in KiB from the program's /proc/PID/status (VmHWM, VmRSS ...)."""
        return proc.status_kb(self.program_pid(), key)

    def pss_kb(self):
        return proc.figure(self.program_pid(), "smaps_rollup", "Pss")

    def io_counter(self, key):
        """A line of the program's /proc/PID/io (syscw: write calls, wchar: bytes written)."""
        return proc.figure(self.program_pid(), "io", key)

    def wakeups(self):
        """Voluntary and involuntary context switches of all the program's threads."""
        return proc.wakeups(self.program_pid())

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
