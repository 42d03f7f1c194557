"""Slow terminals for the benchmarks: pseudo-terminals whose far end takes
the program's output at a fixed rate (bytes a second).

ThrottledPty is a slow line with flow control, whose terminal does not
answer requests: the reader takes whatever the program has written, holds the line (output
stopped with tcflow TCOOFF on the terminal, so the program's writes wait and
poll() reports no POLLOUT) until those bytes have crossed at the rate, then
lets it go again (TCOON). Every byte is counted at the time it would have
arrived, so `last_byte_time` is when the far end had the last byte and
`total_bytes` is what crossed the line. The program can see the line is busy
exactly as long as it is, as on a serial line with hardware flow control.

LinkPty is a slow link without flow control, as SSH gives, with a delay
each way, whose terminal answers requests as xterm does or answers none: the
program can always write, and only the terminal's answers tell it what has
arrived.
"""

import collections
import os
import re
import select
import termios
import time

from harness.pty import PtyProcess



def read_waiting(pty, wait):
    """Waits up to `wait` seconds for the program's output, then yields every
    chunk the pty holds; marks the pty ended when it has closed."""
    ready = []
    if not pty.eof:
        ready, _, _ = select.select([pty.fd], [], [], wait)
    elif wait > 0:
        time.sleep(wait)
    while ready:
        try:
            data = os.read(pty.fd, 65536)
        except BlockingIOError:
            return
        except OSError:
            pty.eof = True
            return
        if not data:
            pty.eof = True
            return
        yield data


class ThrottledPty(PtyProcess):
    def __init__(self, argv, cwd, rate, emulate=False, env=None):
        self.rate = float(rate)
        self.backlog = bytearray()
        self.link_time = None  # arrival time of the last byte that has crossed
        self.held = False
        self.slave = None
        super().__init__(argv, cwd, emulate=emulate, env=env)

    def _keep_slave(self, slave):
        # The reader keeps a descriptor of the terminal for tcflow.
        self.slave = os.dup(slave)

    def _hold(self, held):
        if held != self.held and self.slave is not None:
            try:
                termios.tcflow(self.slave, termios.TCOOFF if held else termios.TCOON)
            except termios.error:
                pass
            self.held = held

    def _deliver(self, now):
        """Moves the bytes that have crossed by `now` from the backlog to the
        far end; returns True when any did."""
        if not self.backlog:
            self.link_time = now
            return False
        n = int((now - self.link_time) * self.rate)
        if n <= 0:
            return False
        n = min(n, len(self.backlog))
        data = bytes(self.backlog[:n])
        del self.backlog[:n]
        self.link_time += n / self.rate
        self._take(data, self.link_time)
        return True

    def pump(self, timeout):
        if self.eof and not self.backlog:
            return False
        moved = self._deliver(time.perf_counter())
        if not self.backlog:
            self._hold(False)
        wait = max(timeout, 0)
        if self.backlog:
            wait = min(wait, max(0.0, (self.link_time + 1.0 / self.rate) - time.perf_counter()), 0.01)
        got = False
        for data in read_waiting(self, wait):
            if not self.backlog:
                self.link_time = time.perf_counter()
            self.backlog += data
            got = True
        if got:
            self._hold(True)
        moved = self._deliver(time.perf_counter()) or moved
        return got or moved or bool(self.backlog)

    def close(self):
        super().close()
        if self.slave is not None:
            try:
                os.close(self.slave)
            except OSError:
                pass
            self.slave = None


class LinkPty(PtyProcess):
    """A pseudo-terminal behind a slow link without flow control, as SSH gives
    one: the reader (sshd) takes whatever the program writes as soon as it is
    written and queues it itself, so the program can always write; the link
    carries the queue at `rate` bytes a second, rate / 10 bytes every 100 ms,
    and each piece arrives `delay` seconds after it left (the way back takes
    as long, for keys typed there too). The terminal there answers a primary device attributes request
    (ESC [ c) and a cursor position request (ESC [ 6 n) as xterm does, when
    the request reaches it, or (answers=False) answers none, as some
    terminals and multiplexers do. `total_bytes` and `last_byte_time` count
    what has reached the far end, `answers` the requests answered."""

    TICK = 0.1
    DELAY = 0.05
    DEVICE_ATTRIBUTES = re.compile(rb"\x1b\[0?c")
    CURSOR_POSITION = re.compile(rb"\x1b\[6n")
    REQUEST = re.compile(rb"\x1b\[0?c|\x1b\[6n")
    ATTRIBUTES_ANSWER = b"\x1b[?62;22c"  # a VT220 with colour, as xterm says

    def __init__(self, argv, cwd, rate, emulate=True, env=None, answers=True, delay=DELAY):
        self.per_tick = max(1, int(rate * self.TICK))
        self.queue = bytearray()
        self.flight = collections.deque()   # (arrival time, bytes) on their way out
        self.replies = collections.deque()  # (arrival time, bytes) on their way back
        self.delay = delay
        self.answering = answers
        self.carry = b""  # the end of what has arrived, in case a request is cut there
        self.answers = 0
        self.next_tick = None
        super().__init__(argv, cwd, env, emulate=emulate)
        self.next_tick = self.start_time + self.TICK

    def _arrive(self, data, when):
        """Bytes reach the far end: they are taken as seen there, and every
        request among them is answered once what comes before it is shown."""
        scanned = self.carry + data
        offset = len(self.carry)
        done = 0
        for request in self.REQUEST.finditer(scanned):
            if request.end() <= offset:
                continue
            end = request.end() - offset
            self._take(data[done:end], when)
            done = end
            if self.answering:
                self._answer(request.group(), when)
        self._take(data[done:], when)
        self.carry = scanned[-8:]

    def _answer(self, request, when):
        if self.DEVICE_ATTRIBUTES.fullmatch(request):
            answer = self.ATTRIBUTES_ANSWER
        else:
            column, row = self.screen().cursor() if self.emulate else (1, 1)
            answer = b"\x1b[%d;%dR" % (row, column)
        self.answers += 1
        self.replies.append((when + self.delay, answer))

    def _deliver(self, now):
        moved = False
        while self.next_tick <= now:
            if self.queue:
                self.flight.append((self.next_tick + self.delay, bytes(self.queue[:self.per_tick])))
                del self.queue[:self.per_tick]
            self.next_tick += self.TICK
        while self.flight and self.flight[0][0] <= now:
            when, data = self.flight.popleft()
            self._arrive(data, when)
            moved = True
        while self.replies and self.replies[0][0] <= now:
            try:
                os.write(self.fd, self.replies.popleft()[1])
            except OSError:
                pass
        return moved

    def send(self, data):
        """Keys typed at the far end: they reach the program `delay` later;
        the time they were typed."""
        if isinstance(data, str):
            data = data.encode()
        t = time.perf_counter()
        self.replies.append((t + self.delay, data))
        return t

    def _next_event(self):
        """When the link next moves something, or None."""
        times = [pending[0][0] for pending in (self.flight, self.replies) if pending]
        if self.queue:
            times.append(self.next_tick)
        return min(times) if times else None

    def pump(self, timeout):
        busy = bool(self.queue or self.flight or self.replies)
        if self.eof and not busy:
            return False
        moved = self._deliver(time.perf_counter())
        wait = max(timeout, 0)
        upcoming = self._next_event()
        if upcoming is not None:
            wait = min(wait, max(0.0, upcoming - time.perf_counter()))
        got = False
        for data in read_waiting(self, wait):
            self.queue += data
            got = True
        moved = self._deliver(time.perf_counter()) or moved
        return got or moved or bool(self.queue or self.flight or self.replies)
