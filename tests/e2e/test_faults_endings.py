"""Every way the program is asked to end keeps the changed answers, as a
hang-up does: SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM, on the full screen and
in the line mode, and no core file is left with the answers in it; Ctrl+\\
in the line mode is a character of the answer, as on the full screen; and a
hang-up on a disk whose fsync takes a second still keeps the answers. An I/O
error while looking along PATH for the archiver is said as such, and no other
archiver is taken instead. Another user's lock on the folder stops no save."""
import os
import shutil
import signal
import subprocess

import pytest

from harness import proc, screens
from harness.faults import read
from harness.pty import PtyProcess
from harness.tmux import TmuxSession
from harness.waiting import wait_until

ANSWER = "Akron"
STRACE = shutil.which("strace", path="/usr/bin:/bin")
ENDINGS = [signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM]


def kept_city(folder):
    """The city in TANVERON.SAV, the only entry of the folder (no core file,
    no temporary file)."""
    assert sorted(os.listdir(folder)) == ["TANVERON.SAV"], os.listdir(folder)
    return read(folder, "TANVERON.SAV").split(b"\r\n")[15]


def strace_works():
    return bool(STRACE) and subprocess.run([STRACE, "-qq", "-o", "/dev/null", "true"]).returncode == 0


@pytest.mark.parametrize("sig", ENDINGS, ids=[signal.Signals(s).name for s in ENDINGS])
def test_every_request_to_end_keeps_the_answers_on_the_full_screen(binary, folder, sig):
    s = TmuxSession(binary=binary, folder=folder, script="ulimit -c unlimited 2>/dev/null; exec \"$TANVERON\"")
    try:
        s.wait_for(screens.MAIN_MENU)
        screens.open_operator_form(s)
        screens.answer(s, "c", ANSWER)
        s.wait_for(ANSWER)
        pid = s.program_pid()
        os.kill(pid, sig)
        wait_until(lambda: not proc.running(pid), "the program to end")
    finally:
        s.close()
    assert kept_city(folder) == ANSWER.encode()


def line_mode(binary, folder):
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8", "TERM": "dumb"}
    return PtyProcess([binary, "--line"], folder, env, emulate=False, keep_all=True)


def answer_the_city(p, city):
    p.wait_for_bytes(b"Exit")
    for line in ["g", "o", "c"]:
        p.send(line + "\r")
    p.wait_for_bytes(b"SysOp's City of Residence [not answered]: ")
    p.send(city + "\r")
    p.wait_for_bytes(b"Enter for 3, q to go back: ")  # the form again, the answer taken


@pytest.mark.parametrize("sig", ENDINGS, ids=[signal.Signals(s).name for s in ENDINGS])
def test_every_request_to_end_keeps_the_answers_in_the_line_mode(binary, folder, sig):
    import resource
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    previous = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
    try:
        p = line_mode(binary, folder)
    finally:
        resource.setrlimit(resource.RLIMIT_CORE, previous)
    try:
        answer_the_city(p, ANSWER)
        os.kill(p.pid, sig)
        status = p.wait_exit()
        assert status.signal == sig
    finally:
        p.close()
    assert kept_city(folder) == ANSWER.encode()


def test_ctrl_backslash_is_a_character_of_the_answer_in_the_line_mode(binary, folder):
    p = line_mode(binary, folder)
    try:
        answer_the_city(p, "A\x1cB")
        assert p.exit_status() is None, "Ctrl+\\ did not end the program"
        os.kill(p.pid, signal.SIGHUP)
        p.wait_exit()
    finally:
        p.close()
    assert kept_city(folder) == b"A\x1cB"


@pytest.mark.skipif(not strace_works(), reason="strace cannot trace here")
def test_a_hang_up_on_a_slow_disk_keeps_the_answers(binary, folder):
    # Every fsync takes a second, as on a busy USB disk or NFS: longer than the
    # moment a hang-up gives, and the answers are still kept.
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8", "TERM": "xterm-256color"}
    p = PtyProcess([STRACE, "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                    "inject=fsync:delay_exit=1000000", binary], folder, env)
    try:
        p.wait_for(screens.MAIN_MENU)
        screens.open_operator_form(p)
        screens.answer(p, "c", ANSWER)
        p.wait_for(ANSWER)
        pid = proc.program_pid(p.pid, binary)
        os.kill(pid, signal.SIGHUP)
        wait_until(lambda: not proc.running(pid), "the program to end", timeout=20)
    finally:
        p.close()
    assert kept_city(folder) == ANSWER.encode()


@pytest.mark.skipif(not strace_works(), reason="strace cannot trace here")
def test_an_io_error_on_path_is_said_and_no_other_archiver_is_taken(binary, folder):
    arj_folder = folder + "-bin"
    os.makedirs(arj_folder)
    try:
        os.symlink("/usr/bin/arj", os.path.join(arj_folder, "arj"))
        answers = folder + "-answers.json"
        with open(answers, "w") as f:
            f.write('{"qwkId": "ABCD1234"}')
        # Every look into the folder that holds arj fails with EIO.
        done = subprocess.run([STRACE, "-f", "-qq", "-o", "/dev/null", "-P", arj_folder, "-e", "trace=getdents64",
                               "-e", "inject=getdents64:error=EIO", binary, "--save", answers],
                              cwd=folder, capture_output=True, timeout=60,
                              env={"PATH": arj_folder, "LC_ALL": "C.UTF-8", "HOME": folder})
        out, err = done.stdout.decode(), done.stderr.decode()
        assert "could not be packed into ABCD1234.ZIP" in out, out
        assert "the search for PKZIP.EXE failed: %s: Input/output error" % arj_folder in err, err
        assert sorted(os.listdir(folder)) == ["ABCD1234.APP", "TANVERON.CFG"], "no archive of another archiver"
    finally:
        shutil.rmtree(arj_folder, ignore_errors=True)
        if os.path.exists(folder + "-answers.json"):
            os.remove(folder + "-answers.json")


@pytest.mark.skipif(os.geteuid() != 0 or not os.access("/usr/bin/setpriv", os.X_OK), reason="needs root and setpriv")
def test_another_users_lock_on_the_folder_does_not_stop_a_save(binary, folder):
    # Anyone who can read the folder can flock it; this one may not write there.
    os.chmod(folder, 0o755)
    holder = subprocess.Popen(["/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                               "/usr/bin/flock", "-s", folder, "/bin/sh", "-c", "echo held; exec sleep 60"],
                              stdout=subprocess.PIPE)
    try:
        assert holder.stdout.readline() == b"held\n"
        answers = folder + "-answers.json"
        with open(answers, "w") as f:
            f.write('{"qwkId": "ABCD1234"}')
        done = subprocess.run([binary, "--save", answers], cwd=folder, capture_output=True, timeout=60,
                              env={"PATH": "/nonexistent", "LC_ALL": "C.UTF-8", "HOME": folder})
        assert done.returncode == 0, done.stderr.decode()
        assert os.path.exists(os.path.join(folder, "ABCD1234.ZIP"))
    finally:
        holder.kill()
        holder.wait()
        if os.path.exists(folder + "-answers.json"):
            os.remove(folder + "-answers.json")
