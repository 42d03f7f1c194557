"""Waiting for something with a timeout, never for a fixed time."""
import time

POLL = 0.02


class Timeout(AssertionError):
    """What was awaited did not come in time (a test's failure, as any assertion)."""


def wait_until(predicate, what, timeout=10.0, report=None, step=None):
    """Calls predicate until it is true; on timeout a Timeout that says what
    was awaited and, from report(), what there was instead. step(left) waits
    a little (by default a short sleep); it may read output meanwhile."""
    deadline = time.monotonic() + timeout
    while not predicate():
        left = deadline - time.monotonic()
        if left <= 0:
            raise Timeout("timed out waiting for %s%s" % (what, "; " + report() if report else ""))
        (step or pause)(left)


def stays(predicate, what, seconds, report=None, step=None):
    """The predicate holds without a break for the whole time given; step(left)
    as for wait_until."""
    deadline = time.monotonic() + seconds
    while True:
        if not predicate():
            raise AssertionError("%s did not last%s" % (what, "; " + report() if report else ""))
        left = deadline - time.monotonic()
        if left <= 0:
            return
        (step or pause)(left)


def pause(left):
    time.sleep(min(POLL, left))
