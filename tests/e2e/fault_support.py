"""Shared pieces of the fault drills: saving from the form menu, reading the
program's memory use, a private mount namespace for small file systems and
read-only folders, fake archivers, and the expected content of TANVERON.CFG."""
import ctypes
import os
import subprocess
import tempfile
import time

from tmux_harness import BIN, Session

QUESTION = "Save information to TANVERON.CFG? "
WRITE_ERROR = "Error writing TANVERON.CFG"
READ_ERROR = "Error reading TANVERON.CFG - Restoring default values."
BOX_END = "Press any key to continue."
ENDED = "program ended with status "
NOBODY = 65534
CLONE_NEWNS = 0x00020000


def cfg_bytes(fields):
    """A configuration file as the program writes it, for the given 19 fields (CP437 bytes)."""
    border = b"*" * 78

    def boxed(text):
        return b"*" + text.ljust(76) + b"*"

    header = [border, boxed(b""), boxed(b"      Tanveron Application Information supplied by TANVERON.EXE v1.04"),
              boxed(b""), boxed(b" Please forward this information (file) to the Tanveron Admin Staff or"),
              boxed(b" excite your modem with a call to Lanternfield where you may attach this"),
              boxed(b" file to a message TO: RB Tolvane."), boxed(b""),
              boxed(b" Thank you very much for your interest in Tanveron(tm)."), boxed(b""), border]
    assert len(fields) == 19
    lines = header + [f if i != 16 else b"" for i, f in enumerate(fields)] + [border]
    return b"".join(l + b"\r\n" for l in lines)


def sample_fields(tag):
    return [("%s-field-%d" % (tag, i)).encode() for i in range(19)]


def read_lines(data, count):
    """The lines the program's reader takes from the bytes: CR ends a line and the
    byte after it is skipped, at most 121 characters are kept, a NUL ends the text."""
    lines, pos = [], 0
    for _ in range(count):
        if pos >= len(data):
            lines.append(b"")
            continue
        cr = data.find(b"\r", pos)
        end = len(data) if cr < 0 else cr
        line = data[pos:end]
        pos = len(data) if cr < 0 else min(cr + 2, len(data))
        lines.append(line.split(b"\0")[0][:121])
    return lines


def folder_state(folder):
    """Every entry of the folder with its kind and, for files, its bytes."""
    state = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.islink(path):
            state[name] = ("link", os.readlink(path))
        elif os.path.isdir(path):
            state[name] = ("dir", tuple(sorted(os.listdir(path))))
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                state[name] = ("file", f.read())
        else:
            state[name] = ("other", os.stat(path).st_mode)
    return state


def open_form_menu(s):
    """The form menu with its highlight on Save Information, where a save leaves it."""
    s.wait_for("Generate Application Form")
    s.keys("g")
    s.wait_for("Exit to Main Menu")
    highlight_save(s)


def operator_name_shown(s, name):
    """Opens the operator form from the form menu, checks the SysOp's name, closes it."""
    s.keys("o")
    s.wait_for("Applying SysOp's Name")
    row = s.rows()[7]
    assert row[36:36 + len(name)] == name, row
    s.keys("Escape")
    s.wait_until(lambda: "Applying SysOp's Name" not in s.text(), "the operator form to close")


def form_menu_highlight(s):
    """Row (14-17) of the form menu item drawn on green, or None."""
    for row in range(14, 18):
        if s.cell(30, row).bg == 2:
            return row
    return None


def highlight_save(s):
    """Moves the form menu's highlight to Save Information (row 16), where a
    save leaves it, so that the screens before and after a save can be compared."""
    s.wait_until(lambda: form_menu_highlight(s) is not None, "the form menu's highlight")
    s.keys(*["Down"] * ((16 - form_menu_highlight(s)) % 4))
    s.wait_until(lambda: form_menu_highlight(s) == 16, "the highlight on Save Information")


def stays(s, text, seconds):
    """The text is on the screen without a break for the whole time given."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        screen = s.text()
        assert text in screen, "%r went away; screen:\n%s" % (text, screen)
        time.sleep(0.05)


def save_and_expect_error(s):
    """Save Information on the form menu when the file cannot be written: the
    message stays until a key, then the form menu is back as it was."""
    highlight_save(s)
    before = s.capture()
    s.keys("s")
    s.wait_for(WRITE_ERROR, row=7)
    assert s.rows()[6].startswith(WRITE_ERROR), s.rows()[6]
    stays(s, WRITE_ERROR, 1.0)
    assert BOX_END not in s.text(), "no confirmation box after a failed write"
    s.keys("Enter")
    s.wait_until(lambda: s.capture() == before, "the form menu as it was before the save")


def save_and_confirm(s):
    """Save Information on the form menu; returns the screen with the box on it,
    and leaves the form menu as it was before the save."""
    highlight_save(s)
    before = s.capture()
    s.keys("s")
    s.wait_for(BOX_END, timeout=20)
    shown = s.text()
    s.keys("Enter")
    s.wait_until(lambda: s.capture() == before, "the form menu as it was before the save")
    return shown


def start(wrapper="", **session):
    """A Session whose program runs under a shell that reports its exit status
    on the pane and stays, optionally behind a wrapper (prlimit, setpriv ...)."""
    return Session(script='%s "$TANVERON"; echo "%s$?"; exec sleep 1000000' % (wrapper, ENDED), **session)


def leave_without_saving(s, from_form_menu=True):
    """Esc back to the main menu and out with N; the program ends with status 0."""
    if from_form_menu:
        s.keys("Escape")
        s.wait_until(lambda: "Exit to Main Menu" not in s.text(), "the form menu to close")
    s.wait_for("Examine Information Packet")
    s.keys("Escape")
    s.wait_for(QUESTION)
    s.keys("n")
    s.wait_for(ENDED)
    status = [row for row in s.rows() if ENDED in row][0].split(ENDED)[1].strip()
    assert status == "0", "the program ended with status " + status


def program_pid(s):
    """The program's own process in the pane (below any wrapper that ran it)."""
    binary = os.path.realpath(BIN)
    stack = [s.pid()]
    while stack:
        pid = stack.pop()
        try:
            if os.path.realpath("/proc/%d/exe" % pid) == binary:
                return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                stack += [int(c) for c in f.read().split()]
        except OSError:
            continue
    raise AssertionError("the program's process was not found")


def peak_memory_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise AssertionError("no VmHWM for %d" % pid)


def sanitized_build():
    """Sanitizer builds need several times the memory of a plain one."""
    try:
        with open(BIN, "rb") as f:
            return b"__asan_init" in f.read()
    except OSError:
        return False


def fake_program(folder, name, body):
    """An executable shell script standing in for an archiver."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)
    return path


class PrivateMounts:
    """Mounts made in a mount namespace of this test process alone: the tmux
    server and the program (its children) see them, the rest of the machine
    never does, and they vanish with the process."""

    def __init__(self):
        self.ok = False
        self.reason = ""
        if os.geteuid() != 0:
            self.reason = "mounting needs root"
            return
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWNS) != 0:
            self.reason = "unshare(CLONE_NEWNS) failed: %s" % os.strerror(ctypes.get_errno())
            return
        r = subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True, text=True)
        if r.returncode != 0:
            self.reason = "mount --make-rprivate failed: " + r.stderr.strip()
            return
        self.ok = True

    def tmpfs(self, size):
        folder = tempfile.mkdtemp(prefix="tv-small-disk-")
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0755" % size, "tmpfs", folder],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise AssertionError("mount -t tmpfs failed: " + r.stderr.strip())
        return folder

    def read_only_view(self, folder):
        """The folder bound over itself read-only: refused even to root."""
        for args in (["--bind", folder, folder], ["-o", "remount,bind,ro", folder]):
            r = subprocess.run(["mount"] + args, capture_output=True, text=True)
            if r.returncode != 0:
                raise AssertionError("mount %s failed: %s" % (" ".join(args), r.stderr.strip()))

    @staticmethod
    def unmount(folder):
        subprocess.run(["umount", "-l", folder], capture_output=True)
