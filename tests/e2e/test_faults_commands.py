"""Saving with a hostile PATH or archiver: PATH unset, PATH of 200 elements, an
archiver that fails, one that takes its time, and ones that flood the terminal.
Fake archivers are small shell scripts named pkzip, first on PATH; the program
starts them directly. Each drill checks the screen and the files."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import BUILD, Runner  # noqa: E402
from fault_support import (BOX_END, cfg_bytes, fake_program, leave_without_saving, open_form_menu,  # noqa: E402
                           sample_fields, save_and_confirm, start, stays)

PKZIP_DIR = os.path.join(BUILD, "tools", "pkzip")
FIELDS = sample_fields("cmd")
CFG = cfg_bytes(FIELDS)
APP = "CMD-FIELD-12.APP"  # the packet id of FIELDS as a new host file name
NO_ARCHIVER = "A file named cmd-field-12.APP was created"
WITH_ZIP = "A file named cmd-field-12.ZIP was created and"


def files_after_save(folder):
    return sorted(n for n in os.listdir(folder) if n != "TANVERON.CFG")


def test_path_unset_or_of_200_elements():
    bins = tempfile.mkdtemp(prefix="tv-path-")
    odd = [""] + ["/nonexistent/%03d" % i for i in range(190)] + ["/tmp/", "relative/dir", "/" + "x" * 3000,
                                                                 "/etc/passwd", bins + "//", "/dev/null", "."]
    long_path = ":".join(odd + [os.path.join(bins, "none"), PKZIP_DIR])
    assert len(long_path.split(":")) == 200
    cases = [
        ("unset", "/usr/bin/env -u PATH", NO_ARCHIVER, [APP]),
        ("200 elements", "/usr/bin/env PATH=" + long_path, WITH_ZIP, ["cmd-field-12.ZIP"]),
    ]
    try:
        for what, wrapper, notice, made in cases:
            with start(wrapper, files={"TANVERON.CFG": CFG}) as s:
                open_form_menu(s)
                box = save_and_confirm(s).split("\n")
                assert any(notice in row for row in box), what + ":\n" + "\n".join(box)
                if what == "unset":  # one message from each archiver search, left of the box
                    assert box[6].startswith("Path not found.") and box[7].startswith("Path not found."), box[6:8]
                else:
                    assert "Path not found." not in "\n".join(box)
                assert files_after_save(s.folder) == made, (what, os.listdir(s.folder))
                assert open(os.path.join(s.folder, "TANVERON.CFG"), "rb").read() == CFG
                if what == "unset":
                    assert open(os.path.join(s.folder, APP), "rb").read() == CFG
                else:
                    packed = subprocess.run(["unzip", "-p", os.path.join(s.folder, made[0]), APP],
                                            check=True, capture_output=True).stdout
                    assert packed == CFG
                leave_without_saving(s)
    finally:
        shutil.rmtree(bins, ignore_errors=True)


def archiver_session(body, folder=None):
    bins = tempfile.mkdtemp(prefix="tv-fake-archiver-")
    fake_program(bins, "pkzip", body)
    s = start("/usr/bin/env PATH=%s:/usr/bin:/bin" % bins, files={"TANVERON.CFG": CFG}, folder=folder)
    s.bins = bins
    return s


def close_archiver_session(s):
    s.close()
    shutil.rmtree(s.bins, ignore_errors=True)


def test_archiver_that_fails():
    s = archiver_session('echo "PKZIP: cannot create $2: disk not ready" >&2\nexit 1')
    try:
        open_form_menu(s)
        box = save_and_confirm(s)
        assert WITH_ZIP in box, box
        assert box.split("\n")[6].startswith("PKZIP: cannot c"), "its message lands at the cursor, left of the box"
        assert files_after_save(s.folder) == [APP], "the application file stays when the archiver fails"
        assert open(os.path.join(s.folder, APP), "rb").read() == CFG
        leave_without_saving(s)
    finally:
        close_archiver_session(s)


def test_archiver_that_takes_three_seconds():
    s = archiver_session("touch started\nsleep 3\ntouch finished")
    try:
        open_form_menu(s)
        before = s.capture()
        s.keys("s")
        s.wait_until(lambda: os.path.exists(os.path.join(s.folder, "started")), "the archiver to start")
        s.keys("q")  # typed while the archiver runs: dropped when the box asks for a key
        stays(s, "Writing TANVERON.CFG", 1.5)
        assert not os.path.exists(os.path.join(s.folder, "finished")), "the archiver should still run"
        s.wait_for(BOX_END, timeout=15)
        assert os.path.exists(os.path.join(s.folder, "finished")), "the box came before the archiver ended"
        stays(s, BOX_END, 0.6)  # the key typed ahead did not dismiss it
        s.keys("Enter")
        s.wait_until(lambda: s.capture() == before, "the form menu as it was before the save")
        leave_without_saving(s)
    finally:
        close_archiver_session(s)


def test_archiver_that_leaves_a_helper_running():
    s = archiver_session('sleep 30 &\necho $! > helper.pid\necho "helper started" >&2')
    helper = None
    try:
        open_form_menu(s)
        save_and_confirm(s)
        helper = int(open(os.path.join(s.folder, "helper.pid")).read())
        os.kill(helper, 0)  # raises if it has ended: the box came only when the archiver ended
        leave_without_saving(s)
    finally:
        if helper:
            os.kill(helper, 9)
        close_archiver_session(s)


FLOODS = [
    ("standard error", 'i=0; while [ $i -lt 3000 ]; do echo "flood line $i" >&2; echo "hidden $i"; i=$((i+1)); done\n'
                       "printf '\\033[2J\\033[?1049l\\033[?25h\\033[31;44m' >&2"),
    # Every byte value, over and over: control codes, broken UTF-8, escapes.
    ("binary noise", "/usr/bin/awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"%c\", (i * 7) % 256 }' >&2\n"
                     'echo "flood line 2999" >&2'),
    # Straight to the terminal, past the program: leaves the alternate screen,
    # shows the cursor, sets cooked mode, floods.
    ("the terminal itself", "exec 2>/dev/null\nstty sane </dev/tty\nprintf '\\033[?1049l\\033[?25h\\033[?1000l' >/dev/tty\n"
                            'i=0; while [ $i -lt 3000 ]; do echo "flood line $i" >/dev/tty; i=$((i+1)); done'),
]


def test_archiver_that_floods_the_terminal():
    for what, body in FLOODS:
        s = archiver_session(body)
        try:
            open_form_menu(s)
            before = s.capture()
            s.keys("s")
            s.wait_for(BOX_END, timeout=20)
            screen = s.text()
            if what == "the terminal itself":
                assert "Tanveron Application Generator" in screen.split("\n")[1], "the frame is gone:\n" + screen
            else:  # on the program's screen, where it scrolled the frame away as teletype output does
                assert "flood line 2999" in screen, "the archiver's output is not on the screen:\n" + screen
                assert "hidden" not in screen, "standard output goes to NUL"
            s.keys("Enter")
            s.wait_until(lambda: s.capture() == before, what + ": the form menu as it was before the save")
            assert s.pane_format("alternate_on") == "1" and s.pane_format("cursor_flag") == "0", what
            s.keys("o")  # a single key still counts: the terminal is in the program's mode
            s.wait_for("Applying SysOp's Name")
            assert s.rows()[7][36:36 + 11] == "cmd-field-0", s.rows()[7]
            s.keys("Escape")
            s.wait_until(lambda: "Applying SysOp's Name" not in s.text(), "the operator form to close")
            leave_without_saving(s)
        finally:
            close_archiver_session(s)


if __name__ == "__main__":
    sys.exit(Runner(globals()).run())
