"""Dropped lines and the folder the program works in. Every way a line drops
(the terminal closed under an interactive bash, tmux kill-session, two
hang-ups half a millisecond apart, a hang-up and then a termination request,
Ctrl+Z and then a drop) leaves TANVERON.SAV with the changed answers and
nothing else behind; a TANVERON.SAV that is a link is never read or written
through; a second program in the folder is refused while the first one runs,
and after kill -9 of the first a new one starts; a terabyte TANVERON.CFG
starts at once, and a terabyte line in a document keeps Ctrl+C and a hang-up
answered.

TANVERON_DROPS sets how many lines each drill drops in a row (3 by default,
so that the suite stays quick; the figures of the issue were taken with 50)."""
import os
import signal
import subprocess
import time

import pytest

from harness import proc
from harness import program as prog
from harness import screens
from harness.faults import ENDED, cfg_bytes, ended_with, field_lines, read, running, sample_fields, saved_answer
from harness.pty import PtyProcess
from harness.tmux import TmuxSession
from harness.waiting import wait_until

DROPS = int(os.environ.get("TANVERON_DROPS", "3"))
RESTORE = "Restore answers from an interrupted run? "
ANSWER = "Akron"
TIB = 1 << 40
OUTSIDE = b"a file outside the folder\r\n"
SHELL_ENV = {"PS1": "tvsh$ ", "HISTFILE": "/dev/null"}


def change_an_answer(s):
    """The city on the operator's form, from the main menu; the form stays open."""
    s.wait_for(screens.MAIN_MENU)
    screens.open_operator_form(s)
    screens.answer(s, "c", ANSWER)
    s.wait_for(ANSWER)


def wait_ended(pid):
    wait_until(lambda: not running(pid), "the program to end")


def kept_answers(folder, name="TANVERON.SAV"):
    """The kept answers' bytes, checked to be a regular file of the folder."""
    path = os.path.join(folder, name)
    assert os.path.isfile(path) and not os.path.islink(path), "%s: %s" % (name, os.listdir(folder))
    data = read(folder, name)
    assert data.startswith(b"*" * 78 + b"\r\n"), data[:100]
    return data


def check_kept(folder):
    """TANVERON.SAV holds the changed answer and nothing else is left (no
    temporary file)."""
    entries = sorted(os.listdir(folder))
    assert entries == ["TANVERON.SAV"], entries
    assert saved_answer(kept_answers(folder), "city") == ANSWER.encode()


def spin(seconds):
    """Waits that long without giving up the processor (a sleep can oversleep
    a fraction of a millisecond by far)."""
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        pass


# ----- the ways a line drops -----------------------------------------------------

def bash_on_pty(binary, folder):
    """An interactive bash on a pseudo-terminal, the program started in it."""
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "TANVERON": binary}
    env.update(SHELL_ENV)
    p = PtyProcess(["bash", "--norc", "--noprofile", "-i"], folder, env)
    p.wait_for("tvsh$")
    p.send('"$TANVERON"\r')
    return p


def close_the_terminal(p):
    """The line drops: the far end of the pseudo-terminal goes."""
    os.close(p.fd)
    p.eof = True
    p.fd = -1


def drop_under_bash(binary, folder, stop_first):
    p = bash_on_pty(binary, folder)
    try:
        change_an_answer(p)
        pid = proc.program_pid(p.pid, binary)
        if stop_first:
            p.keys("\x1a")  # Ctrl+Z
            p.wait_for("Stopped")
        close_the_terminal(p)
        wait_ended(pid)
    finally:
        p.close()


def tmux_kill_session(binary, folder):
    s = TmuxSession(binary=binary, folder=folder, script="exec bash --norc --noprofile -i", env=SHELL_ENV)
    try:
        s.wait_for("tvsh$")
        s.literal('"$TANVERON"')
        s.keys("Enter")
        change_an_answer(s)
        pid = s.program_pid()
        s.tmux("kill-session")
        wait_ended(pid)
    finally:
        s.close()


def two_signals(binary, folder, second):
    """A hang-up, and half a millisecond later a second signal."""
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    p = PtyProcess([binary], folder, env)
    try:
        change_an_answer(p)
        os.kill(p.pid, signal.SIGHUP)
        spin(0.0005)
        os.kill(p.pid, second)
        assert p.wait_exit().signal == signal.SIGHUP, p.status
    finally:
        p.close()


DRILLS = {
    "pty_closed_under_bash": lambda b, f: drop_under_bash(b, f, stop_first=False),
    "tmux_kill_session": tmux_kill_session,
    "two_sighups": lambda b, f: two_signals(b, f, signal.SIGHUP),
    "sighup_then_sigterm": lambda b, f: two_signals(b, f, signal.SIGTERM),
    "ctrl_z_then_a_drop": lambda b, f: drop_under_bash(b, f, stop_first=True),
}


@pytest.mark.parametrize("drill", list(DRILLS))
def test_every_dropped_line_keeps_the_answers(binary, drill):
    kept = 0
    for n in range(DROPS):
        folder = prog.fresh_folder(prefix="tanveron-drop-")
        try:
            DRILLS[drill](binary, folder)
            check_kept(folder)
            kept += 1
        except AssertionError as e:
            raise AssertionError("drop %d of %d: %s" % (n + 1, DROPS, e)) from None
        finally:
            prog.remove_folder(folder)
    print("%s: the answers kept %d times in %d" % (drill, kept, DROPS))


# ----- TANVERON.SAV as a link ----------------------------------------------------

@pytest.fixture
def outside():
    """A file in a folder of its own, where nothing of the program belongs."""
    folder = prog.fresh_folder(prefix="tanveron-outside-")
    path = os.path.join(folder, "outside.txt")
    with open(path, "wb") as f:
        f.write(OUTSIDE)
    yield path
    prog.remove_folder(folder)


def hang_up(s):
    os.kill(s.program_pid(), signal.SIGHUP)
    s.wait_exit()


def test_a_link_beside_the_kept_answers_is_replaced_never_written_through(tanveron, folder, outside):
    fields = sample_fields("before")
    with open(os.path.join(folder, "TANVERON.SAV"), "wb") as f:
        f.write(cfg_bytes(fields))
    os.symlink(outside, os.path.join(folder, "tanveron.sav"))
    s = tanveron(folder=folder)
    s.wait_for(RESTORE)
    s.keys("y")
    s.wait_until(lambda: RESTORE not in s.text(), "the question to go")
    screens.open_operator_form(s)
    s.wait_for(fields[0].decode())  # the regular one was offered and taken
    screens.close_form(s)
    screens.back_to_main_menu(s)
    change_an_answer(s)
    hang_up(s)
    assert read(os.path.dirname(outside), "outside.txt") == OUTSIDE
    assert sorted(os.listdir(folder)) == ["tanveron.sav"]
    kept = kept_answers(folder, "tanveron.sav")
    assert saved_answer(kept, "city") == ANSWER.encode() and field_lines(kept)[0] == fields[0]


def test_a_kept_answers_link_is_neither_offered_nor_written_through(tanveron, folder, outside):
    # The link's target is an application: it is still not the folder's own.
    with open(outside, "wb") as f:
        f.write(cfg_bytes(sample_fields("outside")))
    before = read(os.path.dirname(outside), "outside.txt")
    os.symlink(outside, os.path.join(folder, "TANVERON.SAV"))
    s = tanveron(folder=folder)
    change_an_answer(s)
    assert RESTORE not in s.text() and "outside-field-0" not in s.text(), s.text()
    hang_up(s)
    assert read(os.path.dirname(outside), "outside.txt") == before
    check_kept(folder)


def test_a_link_made_while_the_program_runs_is_replaced(tanveron, folder, outside):
    s = tanveron(folder=folder)
    change_an_answer(s)
    os.symlink(outside, os.path.join(folder, "TANVERON.SAV"))
    hang_up(s)
    assert read(os.path.dirname(outside), "outside.txt") == OUTSIDE
    check_kept(folder)


# ----- one program per folder ----------------------------------------------------

def test_a_second_program_in_the_folder_is_refused_until_the_first_has_gone(binary, tanveron, with_status, folder):
    first = tanveron(folder=folder)
    change_an_answer(first)
    holder = first.program_pid()

    second = with_status(folder=folder)
    assert ended_with(second) == 1
    message = "tanveron: another tanveron (process %d) is running in this folder" % holder
    shown = [row for row in second.rows() if row.strip()]
    assert shown[0] == message and shown[1].startswith(ENDED), second.text()

    # The first goes on as if nothing had happened; the reader takes no lock.
    first.keys("Escape")
    first.wait_until(lambda: screens.OPERATOR_FORM not in first.text(), "the form to close")
    with open(os.path.join(folder, "APPLY.APP"), "wb") as f:
        f.write(cfg_bytes(sample_fields("print")))
    printed = subprocess.run([binary, "-C", folder, "--print", "APPLY.APP"], capture_output=True,
                             text=True, timeout=30)
    assert printed.returncode == 0, printed.stderr

    os.kill(holder, signal.SIGKILL)
    wait_ended(holder)
    again = tanveron(folder=folder)
    again.wait_for(screens.MAIN_MENU)
    screens.open_exit_question(again)
    again.keys("n")
    assert again.wait_exit() == 0
    assert sorted(os.listdir(folder)) == ["APPLY.APP"], "nothing is made in the folder for the lock"


# ----- files of any size -----------------------------------------------------------

def sparse(folder, name, size):
    with open(os.path.join(folder, name), "wb") as f:
        f.truncate(size)


def test_a_terabyte_configuration_starts_at_once_and_a_hang_up_keeps_the_answers(tanveron, folder):
    sparse(folder, "TANVERON.CFG", TIB)  # one line without end, read a terabyte long it would take minutes
    s = tanveron(folder=folder)
    change_an_answer(s)
    hang_up(s)
    assert sorted(os.listdir(folder)) == ["TANVERON.CFG", "TANVERON.SAV"]
    assert os.path.getsize(os.path.join(folder, "TANVERON.CFG")) == TIB
    assert saved_answer(kept_answers(folder), "city") == ANSWER.encode()


def bytes_read(pid):
    return proc.figure(pid, "io", "rchar")


@pytest.mark.parametrize("how", ["ctrl_c", "hang_up"])
def test_a_terabyte_line_in_a_document_keeps_ctrl_c_and_a_hang_up_answered(tanveron, folder, how):
    sparse(folder, "HISTORY.TVR", TIB)
    s = tanveron(folder=folder)
    change_an_answer(s)
    screens.close_form(s)
    screens.back_to_main_menu(s)
    pid = s.program_pid()
    start = bytes_read(pid)
    s.keys("h")
    wait_until(lambda: bytes_read(pid) - start > 256 << 20, "the pager to be well into the line")
    if how == "ctrl_c":
        s.keys("C-c")
        s.wait_for(screens.QUESTION)
        s.keys("n")
        assert s.wait_exit() == 0
        assert sorted(os.listdir(folder)) == ["HISTORY.TVR"]
    else:
        hang_up(s)
        assert sorted(os.listdir(folder)) == ["HISTORY.TVR", "TANVERON.SAV"]
        assert saved_answer(kept_answers(folder), "city") == ANSWER.encode()
