"""A pane's shell around the program that says how the program ended and
stays, so that the terminal's state after the program can be read (a dead
pane's cannot)."""
import re

ENDED = "exit status "


def status_script(wrapper="", before="", after=""):
    """The shell script: runs the program (behind a wrapper such as prlimit or
    setpriv, if given) between the commands before and after, and reports
    its $?, the exit code or 128 + N for death by signal N."""
    return '%s%s "$TANVERON"; echo "%s$?"; %sexec sleep 1000000' % (before, wrapper, ENDED, after)


def ended_with(s):
    """The exit status the pane's shell reported, as a number."""
    reported = re.compile(re.escape(ENDED) + r"(\d+)")
    found = []

    def shown():
        found[:] = reported.findall(s.text())
        return bool(found)
    s.wait_until(shown, repr(ENDED))
    return int(found[0])
