"""The program on a pseudo-terminal of this process's own, for the benchmarks
(every byte counted and timed) and for terminals whose bytes tmux would
reinterpret (a CP437 BBS terminal).

A PtyProcess starts a command at 80 x 25 as the terminal's session leader
and is a TerminalSession: keys, the screen's text and cells, waits, /proc
figures and the exit status. Besides, it keeps what the command writes (all
of it, or the last few KiB) with the time of the last byte, follows the
screen with the terminal emulator when asked, sends bytes as they are, and
waits for the output to fall quiet. Every wait reads the output meanwhile
and has a timeout.
"""
import errno
import fcntl
import os
import select
import signal
import struct
import termios
import time

from .session import ExitStatus, TerminalSession
from .terminal import Terminal
from .waiting import POLL, Timeout

COLUMNS, ROWS = 80, 25
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
QUIET = 0.1  # seconds of silence that mark the end of a reaction to a key
TAIL = 4096

ARROWS = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
KEYS = {"Enter": "\r", "Escape": "\x1b", "Tab": "\t", "BSpace": "\x7f", "Home": "\x1b[H", "End": "\x1b[F"}


class PtyProcess(TerminalSession):
    TIMEOUT = 20.0

    def __init__(self, argv, cwd, env, emulate=True, keep_all=False, columns=COLUMNS, rows=ROWS):
        """keep_all: keep every byte in `output` (else only the last few KiB in
        `tail`); emulate: follow the screen in `term`."""
        self.argv = argv
        self.emulate = emulate
        self.keep_all = keep_all
        self.term = Terminal(columns, rows)
        self.unfed = []
        self.output = bytearray()
        self.tail = b""
        self.total_bytes = 0
        self.last_byte_time = None
        self.eof = False
        self.status = None  # the ExitStatus once the program has ended
        self.rusage = None
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.start_time = time.perf_counter()
        pid = os.fork()
        if pid == 0:  # the child: the slave becomes its controlling terminal
            try:
                os.close(master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                if slave > 2:
                    os.close(slave)
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            except BaseException:
                pass
            os._exit(127)
        self._keep_slave(slave)
        os.close(slave)
        self.pid = pid
        self.fd = master
        os.set_blocking(master, False)

    def _keep_slave(self, slave):
        """Called with the terminal's descriptor before the reader closes it; a
        reader that needs it (a throttled line) keeps a copy."""

    # ----- output ---------------------------------------------------------------
    def _take(self, data, now):
        self.total_bytes += len(data)
        self.last_byte_time = now
        self.tail = (self.tail + data)[-TAIL:]
        if self.keep_all:
            self.output += data
        if self.emulate:
            self.unfed.append(data)

    def pump(self, timeout):
        """Reads what is there, waiting at most `timeout` seconds for the first
        piece. Returns True when something was read."""
        if self.eof:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return False
        got = False
        stop = time.perf_counter() + 0.05
        while time.perf_counter() < stop:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            except OSError as e:
                if e.errno == errno.EIO:  # the child closed the terminal
                    self.eof = True
                    break
                raise
            if not data:
                self.eof = True
                break
            self._take(data, time.perf_counter())
            got = True
        return got

    def screen(self):
        """The emulated screen, brought up to date with what has been read (it is
        fed only when looked at, so following it never delays the reading)."""
        if self.unfed:
            self.term.feed(b"".join(self.unfed))
            self.unfed = []
        return self.term

    def describe(self):
        return "%s: %d bytes, the last: %r" % (self.argv[0], self.total_bytes, self.tail[-300:])

    def wait_until(self, predicate, what="the expected screen", timeout=None):
        """Reads until predicate() holds; fails when the timeout passes or the
        program has closed the terminal first."""
        def holds():
            if predicate():
                return True
            if self.eof:
                raise Timeout("%s closed the terminal before %s; %s" % (self.argv[0], what, self.describe()))
            return False
        super().wait_until(holds, what, timeout)

    def step(self, left):
        if self.eof:
            time.sleep(min(POLL, left))
        else:
            self.pump(min(left, 0.05))

    def wait_quiet(self, quiet, timeout, since=None):
        """Reads until nothing has come for `quiet` seconds (counted from the
        last byte, or from `since` when that is later, e.g. a key just sent);
        returns the time of the last byte, or None when nothing came after
        `since`."""
        deadline = time.perf_counter() + timeout
        while True:
            now = time.perf_counter()
            last = max(self.last_byte_time or self.start_time, since or 0)
            if now - last >= quiet and not self.pump(0):
                if since is not None and (self.last_byte_time is None or self.last_byte_time < since):
                    return None
                return self.last_byte_time
            if now >= deadline:
                raise Timeout("%s: output did not settle within %.0f s" % (self.argv[0], timeout))
            self.pump(max(0.001, min(quiet - (now - last), deadline - now)))

    def settle(self, predicate, quiet=QUIET, timeout=20, what="the expected screen"):
        """Waits for the predicate and then for quiet; returns the time of the
        last byte, which is when the output was complete."""
        self.wait_until(predicate, what, timeout)
        return self.wait_quiet(quiet, timeout)

    def drain(self, quiet=QUIET, timeout=20, since=None):
        return self.wait_quiet(quiet, timeout, since)

    def text(self):
        return self.screen().text()

    def cells(self):
        term = self.screen()
        return [[term.cell(c, r) for c in range(1, term.columns + 1)] for r in range(1, term.rows + 1)]

    def wait_for(self, text, timeout=None, row=None, quiet=QUIET):
        """Waits until the text is on the screen and the output has settled;
        returns the time of the last byte."""
        super().wait_for(text, timeout, row)
        return self.wait_quiet(quiet, self.TIMEOUT if timeout is None else timeout)

    def wait_for_bytes(self, data, after=0, timeout=10.0):
        """Waits until the bytes written from offset `after` on hold `data`
        (with keep_all)."""
        self.wait_until(lambda: data in self.output[after:], repr(data), timeout)

    # ----- input ----------------------------------------------------------------
    def send(self, data):
        """Writes bytes (or text as UTF-8) to the program; the time it was sent."""
        if isinstance(data, str):
            data = data.encode()
        t = time.perf_counter()
        os.write(self.fd, data)
        return t

    def key(self, name):
        """The bytes xterm sends for a key (tmux's names; one character as it is),
        arrows in the cursor-key mode the program set."""
        if name in ARROWS:
            return ("\x1bO" if self.screen().app_cursor_keys() else "\x1b[") + ARROWS[name]
        if len(name) == 3 and name.startswith("C-"):
            return chr(ord(name[2].lower()) & 0x1F)
        return KEYS.get(name, name)

    def literal(self, text):
        return self.send(text)

    def keys(self, *names):
        """Sends the keys; the time the last one was sent."""
        sent = None
        for name in names:
            sent = self.send(self.key(name))
        return sent

    def program_pid(self):
        return self.pid

    # ----- ending ---------------------------------------------------------------
    def exit_status(self):
        if self.status is None:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.status, self.rusage = ExitStatus.of_wait_status(status), usage
        return self.status

    def wait_exit(self, timeout=10.0):
        """The ExitStatus once the program has ended and all it wrote is read."""
        status = super().wait_exit(timeout)
        while self.pump(0.05):
            pass
        return status

    def close(self):
        if self.status is None:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.kill(self.pid, sig)
                except ProcessLookupError:
                    pass
                if self.ended(2):
                    break
        try:
            os.close(self.fd)
        except OSError:
            pass
        self.eof = True
