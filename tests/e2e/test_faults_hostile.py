"""A hostile folder and hostile bytes: an archiver planted in the working
folder is never run, a .TVR full of bytes that terminals act on sends none of
them as controls in raw CP437 mode, and a descriptor the program was started
with does not reach the programs it starts."""
import os
import re

import pytest

from harness import proc, screens
from harness.faults import (cfg_bytes, fake_program, leave_without_saving, open_form_menu, read, sample_fields,
                            save_and_confirm, status_script)

CFG = cfg_bytes(sample_fields("host"))
APP_NOTICE = "A file named HOST-12.APP was created"
NOT_PACKED = "could not be packed into HOST-12.ZIP"

# What a planted archiver would do: leave a mark, and pack nothing.
PLANTED = 'echo ran > "$HERE/planted-ran"\nexit 0'


@pytest.mark.parametrize("name", ["pkzip", "PKZIP.EXE", "arj"])
def test_archiver_in_the_working_folder_is_not_run(with_status, folder, name):
    fake_program(folder, name, PLANTED)
    s = with_status("/usr/bin/env PATH=/nonexistent", alone=True, folder=folder, files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    box = save_and_confirm(s)
    assert APP_NOTICE in box, box
    assert not os.path.exists(os.path.join(folder, "planted-ran")), "the planted archiver ran"
    leave_without_saving(s)


def test_working_folder_named_on_path_by_an_empty_element_is_searched(with_status, folder):
    """PATH=":/nonexistent": the empty element is the working folder, as POSIX says."""
    fake_program(folder, "pkzip", PLANTED)
    s = with_status("/usr/bin/env PATH=:/nonexistent", folder=folder, files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    box = save_and_confirm(s)
    # The planted pkzip makes no archive, so the box says the .APP is the file to forward.
    assert NOT_PACKED in box, box
    assert os.path.exists(os.path.join(folder, "planted-ran")), "PATH named the folder: its pkzip runs"
    leave_without_saving(s)


# A history file with the bytes terminals act on: C1 CSI and OSC (which would
# clear a Linux console in 8-bit mode and set a title), and the C0 controls
# that are not the pager's own teletype characters (BEL, BS, LF, CR).
HOSTILE_TEXT = (b"A\x9b2J B\x9d0;pwned\x9c C\x90q\x9c D\x9e E\x9f F\x85G\x84H\x8dI\x8e\x8f\r\n"
                b"form\x0cfeed shift\x0e\x0fout cancel\x18sub\x1aesc\x1b[2Jdel\x7fend\r\n")
C0_ACTED_ON = b"\x0b\x0c\x0e\x0f\x18\x1a\x7f"


@pytest.mark.parametrize("term, c1_raw", [("linux", False), ("syncterm", True)])
def test_raw_cp437_sends_no_byte_the_terminal_acts_on(on_pty, folder, term, c1_raw):
    with open(os.path.join(folder, "HISTORY.TVR"), "wb") as f:
        f.write(HOSTILE_TEXT)
    p = on_pty({"TERM": term, "LANG": "en_US.CP437", "LC_ALL": "en_US.CP437"})
    p.wait_for_bytes(b"istory of Tanveron")
    mark = len(p.output)
    p.send(b"h")
    p.wait_for_bytes(b"pwned", after=mark)
    p.wait_for_bytes(b"end", after=mark)
    shown = bytes(p.output[mark:])
    for control in C0_ACTED_ON:
        assert bytes([control]) not in shown, "0x%02X reached the terminal" % control
    # The file's ESC [ 2 J must not reach the terminal as a sequence; the
    # program's own sequences all start with ESC [ and a parameter or ?.
    assert b"esc\x1b" not in shown
    c1 = re.findall(rb"[\x80-\x9f]", shown)
    if c1_raw:  # CTerm shows these bytes as CP437 glyphs: they stay as they are
        for glyph in (b"A\x9b2J", b"B\x9d0;pwned\x9c", b"E\x9f"):
            assert glyph in shown, "%r kept raw" % glyph
    else:       # the Linux console acts on C1 bytes: look-alikes instead
        assert not c1, "C1 bytes reached the terminal: %r" % c1
        assert b"Ac2J" in shown, "0x9B shown as its look-alike"
        assert b"BY0;pwnedL" in shown, "0x9D and 0x9C shown as their look-alikes"
    p.wait_for_bytes(b"continue", after=mark)
    p.send(b"\r")
    p.wait_for_bytes(b"istory of Tanveron", after=len(p.output))


def test_started_programs_get_only_descriptors_0_to_2(tanveron, folder):
    """Started as `tanveron 5<>/dev/tty`: the archiver cannot reach the terminal through 5."""
    fake_program(folder, "pkzip", 'echo $$ > "$HERE/pkzip.pid"\nwhile [ ! -e "$HERE/looked" ]; do sleep 0.05; done')
    script = status_script("/usr/bin/env PATH=%s:/usr/bin:/bin" % folder, before="exec 5<>/dev/tty; ")
    s = tanveron(script=script, folder=folder, files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    assert 5 in proc.descriptors(s.program_pid()), "the program itself has descriptor 5"
    s.keys("s")
    pid_file = os.path.join(folder, "pkzip.pid")
    s.wait_until(lambda: os.path.exists(pid_file) and read(folder, "pkzip.pid").strip(), "the archiver to start")
    fds = proc.descriptors(int(read(folder, "pkzip.pid")))
    open(os.path.join(folder, "looked"), "w").close()
    assert {0, 1, 2} <= set(fds), fds
    # Beyond 0-2 only what the archiver's own shell opened: its script.
    assert all(fd <= 2 or target.endswith("/pkzip") for fd, target in fds.items()), fds
    s.wait_for(screens.BOX_END)
    s.keys("Enter")
    s.wait_until(lambda: screens.BOX_END not in s.text(), "the box to close")
    leave_without_saving(s)
