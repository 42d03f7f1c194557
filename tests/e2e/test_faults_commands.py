"""Saving with a hostile PATH or archiver: PATH unset, PATH of 200 elements, an
archiver that fails, one that takes its time, and ones that flood the terminal.
Fake archivers are small shell scripts named pkzip, first on PATH; the program
starts them directly. Each drill checks the screen and the files."""
import os
import subprocess

import pytest

from harness import screens
from harness.faults import (back_as_before, cfg_bytes, fake_program, kill_if_running, leave_without_saving,
                            open_form_menu, read, running, sample_fields, save, save_and_confirm)
from harness.program import pkzip_dir

FIELDS = sample_fields("cmd")
CFG = cfg_bytes(FIELDS)
APP = "CMD-12.APP"  # the packet id of FIELDS as a new host file name
NO_ARCHIVER = "A file named CMD-12.APP was created"
WITH_ZIP = "A file named CMD-12.ZIP was created and"
NOT_PACKED = ["A file named CMD-12.APP was created, but it", "could not be packed into CMD-12.ZIP. Please",
              "forward CMD-12.APP per instructions in the"]


def files_after_save(folder):
    return sorted(n for n in os.listdir(folder) if n != "TANVERON.CFG")


def long_path(folder):
    """A PATH of 200 elements, odd ones first, the real pkzip's folder last."""
    odd = [""] + ["/nonexistent/%03d" % i for i in range(190)] + ["/tmp/", "relative/dir", "/" + "x" * 3000,
                                                                 "/etc/passwd", folder + "//", "/dev/null", "."]
    path = ":".join(odd + [os.path.join(folder, "none"), pkzip_dir()])
    assert len(path.split(":")) == 200
    return path


def test_path_unset(with_status):
    s = with_status("/usr/bin/env -u PATH", alone=True, files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    box = save_and_confirm(s).split("\n")
    assert any(NO_ARCHIVER in row for row in box), "\n".join(box)
    # one message from each archiver search, left of the box
    assert box[6].startswith("Path not found.") and box[7].startswith("Path not found."), box[6:8]
    assert files_after_save(s.folder) == [APP], os.listdir(s.folder)
    assert read(s.folder, "TANVERON.CFG") == CFG
    assert read(s.folder, APP) == CFG
    leave_without_saving(s)


def test_path_of_200_elements(with_status, folder):
    s = with_status("/usr/bin/env PATH=" + long_path(folder), files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    box = save_and_confirm(s).split("\n")
    assert any(WITH_ZIP in row for row in box), "\n".join(box)
    assert "Path not found." not in "\n".join(box)
    assert files_after_save(s.folder) == ["CMD-12.ZIP"], os.listdir(s.folder)
    assert read(s.folder, "TANVERON.CFG") == CFG
    packed = subprocess.run(["unzip", "-p", os.path.join(s.folder, "CMD-12.ZIP"), APP],
                            check=True, capture_output=True).stdout
    assert packed == CFG
    leave_without_saving(s)


@pytest.fixture
def with_archiver(with_status, folder):
    """Starts the program with a fake pkzip of the given body first on PATH."""
    def start(body):
        fake_program(folder, "pkzip", body)
        return with_status("/usr/bin/env PATH=%s:/usr/bin:/bin" % folder, files={"TANVERON.CFG": CFG})
    return start


FAILING = [
    ("fails", 'echo "PKZIP: cannot create $2: disk not ready" >&2\nexit 1'),
    ("makes_no_archive", 'echo "PKZIP: cannot create $2: disk not ready" >&2\nexit 0'),
    ("makes_no_zip", 'echo "PKZIP: cannot create $2: disk not ready" >&2\necho junk > "$2"\nrm "$3"'),
    ("moves_into_an_old_archive_and_fails", 'echo "PKZIP: cannot create $2: disk not ready" >&2\nrm "$3"\nexit 3'),
]


@pytest.mark.parametrize("what, body", FAILING, ids=[f[0] for f in FAILING])
def test_archiver_that_fails(with_archiver, what, body):
    """The box says the application file is the one to forward, and it is there;
    an archive from before is left as it was."""
    s = with_archiver(body)
    old_archive = what.startswith("moves")
    if old_archive:
        with open(os.path.join(s.folder, "CMD-12.ZIP"), "wb") as f:
            f.write(b"last year's archive")
    open_form_menu(s)
    box = save_and_confirm(s)
    assert WITH_ZIP not in box, box
    for line in NOT_PACKED:
        assert line in box, box
    assert box.split("\n")[6].startswith("PKZIP: cannot c"), "its message lands at the cursor, left of the box"
    assert APP in files_after_save(s.folder), "the application file is there to forward"
    assert read(s.folder, APP) == CFG
    if old_archive:
        assert read(s.folder, "CMD-12.ZIP") == b"last year's archive"
    leave_without_saving(s)


def test_archiver_that_takes_three_seconds(with_archiver):
    s = with_archiver('touch "$HERE/started"\nsleep 3\ntouch "$HERE/finished"')
    open_form_menu(s)
    before = save(s)
    s.wait_until(lambda: os.path.exists(os.path.join(s.folder, "started")), "the archiver to start")
    s.keys("q")  # typed while the archiver runs: dropped when the box asks for a key
    s.keeps_showing("Writing TANVERON.CFG", 1.5)
    assert not os.path.exists(os.path.join(s.folder, "finished")), "the archiver should still run"
    s.wait_for(screens.BOX_END, timeout=15)
    assert os.path.exists(os.path.join(s.folder, "finished")), "the box came before the archiver ended"
    s.keeps_showing(screens.BOX_END, 0.6)  # the key typed ahead did not dismiss it
    back_as_before(s, before)
    leave_without_saving(s)


def test_archiver_that_leaves_a_helper_running(with_archiver):
    s = with_archiver('sleep 30 &\necho $! > "$HERE/helper.pid"\necho "helper started" >&2')
    open_form_menu(s)
    save_and_confirm(s)
    helper = int(read(s.folder, "helper.pid"))
    try:
        assert running(helper), "the box came only when the archiver ended, not its helper"
        leave_without_saving(s)
        s.wait_until(lambda: not running(helper), "the helper to be ended with the program")
    finally:
        kill_if_running(helper)


FLOODS = [
    ("standard_error", 'i=0; while [ $i -lt 3000 ]; do echo "flood line $i" >&2; echo "hidden $i"; i=$((i+1)); done\n'
                       "printf '\\033[2J\\033[?1049l\\033[?25h\\033[31;44m' >&2"),
    # Every byte value, over and over: control codes, broken UTF-8, escapes.
    ("binary_noise", "/usr/bin/awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"%c\", (i * 7) % 256 }' >&2\n"
                     'echo "flood line 2999" >&2'),
    # Straight to the terminal, past the program: leaves the alternate screen,
    # shows the cursor, sets cooked mode, floods.
    ("the_terminal_itself", "exec 2>/dev/null\nstty sane </dev/tty\nprintf '\\033[?1049l\\033[?25h\\033[?1000l' >/dev/tty\n"
                            'i=0; while [ $i -lt 3000 ]; do echo "flood line $i" >/dev/tty; i=$((i+1)); done'),
]


@pytest.mark.parametrize("what, body", FLOODS, ids=[f[0] for f in FLOODS])
def test_archiver_that_floods_the_terminal(with_archiver, what, body):
    s = with_archiver(body)
    open_form_menu(s)
    before = save(s)
    s.wait_for(screens.BOX_END, timeout=20)
    screen = s.text()
    if what == "the_terminal_itself":
        assert "Tanveron Application Generator" in screen.split("\n")[1], "the frame is gone:\n" + screen
    else:  # on the program's screen, where it scrolled the frame away as teletype output does
        assert "flood line 2999" in screen, "the archiver's output is not on the screen:\n" + screen
        assert "hidden" not in screen, "standard output goes to NUL"
    back_as_before(s, before)
    assert s.pane_format("alternate_on") == "1" and s.pane_format("cursor_flag") == "0"
    # a single key still counts: the terminal is in the program's mode
    screens.open_operator_form(s, from_main_menu=False)
    assert s.rows()[7][36:36 + 11] == "cmd-field-0", s.rows()[7]
    screens.close_form(s)
    leave_without_saving(s)
