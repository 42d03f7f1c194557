"""A terminal that stops reading and a flood of keys at the too-small notice,
on a pseudo-terminal of the test's own: an ending signal still acts within a
second and gives the modes back, and the keys that wait are held in the
terminal once a bounded number wait in the program, so memory stays flat and
every key is taken when the terminal is large enough again."""
import fcntl
import os
import select
import signal
import struct
import termios
import time

import pytest

from harness import proc, screens
from harness.program import sanitized_build
from harness.pty import PtyProcess
from harness.waiting import wait_until

XTERM = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}


def resize(p, columns, rows):
    """The terminal's new size; the kernel sends SIGWINCH to the program."""
    fcntl.ioctl(p.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def written(p):
    """Bytes the program has written so far (to the terminal, mostly)."""
    return p.io_counter("wchar")


def fill_the_terminal(p):
    """Makes the program draw its whole screen again and again (each resize
    redraws it) without reading, until the terminal takes no more: a resize
    after which nothing more is written. Returns the bytes written meanwhile."""
    start = written(p)
    for n in range(400):
        before = written(p)
        resize(p, 81 - n % 2, 26 - n % 2)
        try:
            wait_until(lambda: written(p) > before + 1000, "a redraw", timeout=1.0)
        except AssertionError:
            return written(p) - start  # nothing more fits
    raise AssertionError("the terminal never filled up: %d bytes written" % (written(p) - start))


def default_modes():
    """The modes a new pseudo-terminal starts with, as the program's did."""
    master, slave = os.openpty()
    try:
        return termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP], ids=["SIGTERM", "SIGINT", "SIGHUP"])
def test_ending_signal_acts_within_a_second_when_the_terminal_has_stopped_reading(on_pty, sig):
    p = on_pty(XTERM)
    p.wait_for_bytes(screens.MAIN_MENU.encode())
    cooked = default_modes()
    queued = fill_the_terminal(p)
    assert queued > 8192, "only %d bytes written" % queued
    sent = time.monotonic()
    os.kill(p.pid, sig)
    ended = []

    def gone():
        if p.exit_status() is None:  # looks without reading the output
            return False
        ended.append(time.monotonic() - sent)
        return True
    wait_until(gone, "the program to end without its output being read", timeout=1.0)
    print("ended %.3f s after the signal, %d bytes unread" % (ended[0], queued))
    assert p.exit_status().signal == sig
    after = termios.tcgetattr(p.fd)
    assert after[:4] == cooked[:4], "the modes are given back even though the output was never read"


def test_flood_of_keys_at_the_too_small_notice_waits_in_the_terminal(binary, folder):
    # At the notice no key is delivered; once a bounded number wait, the
    # program stops reading and the kernel holds the rest (the writer is held
    # up, as by any program that does not read), without spinning. Once the
    # terminal is large enough every key is taken, and memory stays flat.
    env = dict(XTERM, PATH="/usr/bin:/bin", HOME=folder)
    if sanitized_build(binary):
        # AddressSanitizer keeps freed memory aside (256 MB by default) to
        # catch late uses; that would hide whether the keys themselves are kept.
        env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=1"
    with PtyProcess([binary], folder, env, emulate=False, columns=60, rows=20) as p:
        p.wait_until(lambda: screens.SMALL_NOTICE.encode() in p.tail, "the too-small notice")
        rss_before = p.status_kb("VmRSS")
        keys = b"\x1b[A" * (400 * 1024)  # 1.2 MB of Up arrows
        sent = 0

        def write_what_fits(wait):
            nonlocal sent
            while sent < len(keys):
                readable, writable, _ = select.select([p.fd], [p.fd], [], wait)
                if readable:
                    p.pump(0)
                if not writable:
                    if readable:
                        continue
                    return
                try:
                    sent += os.write(p.fd, keys[sent:sent + 65536])
                except BlockingIOError:
                    pass
        write_what_fits(2.0)
        assert sent < len(keys), "the program read every key at the notice"
        assert not input_taken(p), "the keys not read wait in the terminal"
        cpu_before = p.cpu_ticks()
        p.wait_quiet(0.5, 10)
        assert p.cpu_ticks() - cpu_before <= 10, "the program spins while keys wait unread"
        resize(p, 80, 25)
        write_what_fits(10.0)
        assert sent == len(keys), "the program stopped reading keys"
        p.wait_until(lambda: input_taken(p), "the keys to be read", 60)
        peak_growth = (p.status_kb("VmHWM") - rss_before) / 1024.0
        limit = 32 if sanitized_build(binary) else 4
        print("memory: %d KB before, peak %d KB after the flood" % (rss_before, p.status_kb("VmHWM")))
        assert peak_growth < limit, "memory grew by %.1f MB" % peak_growth
        p.wait_until(lambda: screens.MAIN_MENU.encode() in p.tail, "the main menu")
        p.wait_quiet(0.3, 20)
        p.send(b"\x1b")
        p.wait_until(lambda: screens.QUESTION.encode() in p.tail, "the exit question")
        p.send(b"n")
        assert p.wait_exit() == 0


def input_taken(p):
    """True when the program has read everything written to the terminal."""
    slave = proc.descriptors(p.pid)[0]
    fd = os.open(slave, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0] == 0
    finally:
        os.close(fd)
