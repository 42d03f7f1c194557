"""Runs the built program on a pseudo-terminal of the test's own, 80 x 25, and
keeps every byte it writes, for terminals whose bytes tmux would reinterpret
(a CP437 BBS terminal). Waiting is always for bytes, with a timeout.
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import tempfile
import termios
import time

from tmux_harness import BIN


class PtySession:
    def __init__(self, env, width=80, height=25):
        self.folder = tempfile.mkdtemp(prefix="tanveron-pty-")
        environment = {"PATH": "/usr/bin:/bin", "HOME": self.folder}
        environment.update(env)
        pid, fd = pty.fork()
        if pid == 0:  # the child: size the terminal before the program looks at it
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))
                os.chdir(self.folder)
                os.execve(BIN, [BIN], environment)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.output = b""
        self.status = None

    def _read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the program has ended and closed the terminal
            data = b""
        self.output += data
        return bool(data)

    def wait_for(self, data, timeout=10.0):
        """Waits until the bytes written so far hold `data`."""
        deadline = time.monotonic() + timeout
        while data not in self.output:
            left = deadline - time.monotonic()
            if left <= 0 or (not self._read_some(min(left, 0.5)) and self.exited()):
                if data in self.output:
                    break
                raise AssertionError("timed out waiting for %r; got %d bytes, last: %r"
                                     % (data, len(self.output), self.output[-300:]))

    def wait_until_after(self, start, data, timeout=10.0):
        """Waits until the bytes written after offset `start` hold `data`."""
        deadline = time.monotonic() + timeout
        while data not in self.output[start:]:
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %r; last: %r" % (data, self.output[-300:]))
            self._read_some(0.1)

    def send(self, data):
        os.write(self.fd, data)

    def exited(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
        return self.status is not None

    def wait_exit(self, timeout=10.0):
        """Reads until the program ends; its exit code."""
        deadline = time.monotonic() + timeout
        while not self.exited():
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end; last bytes: %r" % self.output[-300:])
            self._read_some(0.05)
        while self._read_some(0.05):
            pass
        return os.waitstatus_to_exitcode(self.status)

    def close(self):
        if not self.exited():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
