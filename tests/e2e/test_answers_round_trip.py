"""What an answer may hold, end to end: the glyph of a line end typed into a
form is not taken, so the next start finds every field in its place; the line
mode on a terminal edits with Left and Backspace as the form does; an answer
as long as a line of TANVERON.CFG keeps goes through --save, and through
--print --json then --save, byte for byte."""
import json
import os
import subprocess

from harness import config_layout as layout
from harness import screens
from harness.faults import cfg_bytes, leave_without_saving, open_form_menu, operator_name_shown, read, \
    sample_fields, save_and_confirm
from harness.pty import PtyProcess

EXIT_QUESTION = b"Save information to TANVERON.CFG? "


def test_the_glyph_of_a_line_end_typed_into_a_form_keeps_every_field_in_place(with_status):
    fields = sample_fields("nl")
    s = with_status("/usr/bin/env PATH=/nonexistent", files={"TANVERON.CFG": cfg_bytes(fields)})
    screens.open_name_field(s)
    s.keys("BSpace")  # nothing typed yet: nothing to erase
    s.literal("A\u25d9B")  # the glyph of 0x0A typed (or pasted) between two letters
    s.keys("Enter")
    s.wait_until(lambda: screens.PROMPT not in s.text(), "the input line to close")
    screens.close_form(s)
    s.wait_for("Exit to Main Menu")
    save_and_confirm(s)
    leave_without_saving(s)
    saved = fields[:]
    saved[layout.index_of("sysopName")] = b"AB"
    assert read(s.folder, "TANVERON.CFG") == cfg_bytes(saved)

    again = with_status("/usr/bin/env PATH=/nonexistent", folder=s.folder)
    open_form_menu(again)
    operator_name_shown(again, "AB")
    screens.open_operator_form(again, from_main_menu=False)
    voice = "nl-field-%d" % layout.index_of("voicePhone")
    assert voice in again.rows()[12], "the Voice Phone is still the Voice Phone:\n" + again.text()
    screens.close_form(again)
    leave_without_saving(again)


def test_the_line_mode_on_a_terminal_edits_with_left_and_backspace(binary, folder):
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8", "TERM": "dumb"}
    p = PtyProcess([binary, "--line"], folder, env, emulate=False, keep_all=True)
    try:
        p.wait_for_bytes(b"Choose 1-4 or a letter")
        for line in ("g", "o", "s"):
            p.send(line + "\r")
        p.wait_for_bytes(b"Applying SysOp's Name [not answered]: ")
        # a b c, Left, X, Backspace, Y, Enter: Left moves in the line here.
        p.send("abc\x1b[DX\x7fY\r")
        p.wait_for_bytes(b"1) Applying SysOp's Name [S]: abYc\r\n")
        for line in ("x", "x", "x"):
            p.send(line + "\r")
        p.wait_for_bytes(EXIT_QUESTION)
        p.send("n\r")
        assert p.wait_exit() == 3  # ended at the exit question without a save
        assert b"\x1b" not in p.output, "no escape sequence is said"
    finally:
        p.close()


def long_answers_cfg():
    """An application whose features hold 121 characters, a tab and CP437
    letters: as much as the program reads from a line of the file."""
    fields = [field.upper() for field in sample_fields("long")]  # as the forms that upper-case store them
    fields[layout.index_of("features1")] = ("\u00e9\t" + "x" * 119).encode("cp437")
    fields[layout.index_of("features2")] = b"y" * 121
    return cfg_bytes(fields)


def run(binary, args, cwd, stdin=b""):
    done = subprocess.run([binary, *args], cwd=cwd, input=stdin, capture_output=True, timeout=30,
                          env={"PATH": "/nonexistent", "HOME": cwd, "LANG": "C.UTF-8"})
    return done.returncode, done.stdout, done.stderr.decode()


def test_an_answer_as_long_as_a_line_keeps_goes_through_save_and_json_byte_for_byte(binary, folder):
    cfg = long_answers_cfg()
    source = os.path.join(folder, "from")
    os.mkdir(source)
    with open(os.path.join(source, "TANVERON.CFG"), "wb") as f:
        f.write(cfg)

    # --save of the file itself, in an empty folder: the archive holds the .APP.
    first = os.path.join(folder, "first")
    os.mkdir(first)
    status, _, err = run(binary, ["--save", os.path.join(source, "TANVERON.CFG")], first)
    assert status == 0, err
    assert read(first, "TANVERON.CFG") == cfg
    assert unzipped(first) == cfg

    # --print --json of that archive, then --save of the JSON, in another.
    status, printed, err = run(binary, ["--print", "--json", os.path.join(first, "LONG-12.ZIP")], folder)
    assert status == 0, err
    assert json.loads(printed)[0]["features2"] == "y" * 121, printed
    second = os.path.join(folder, "second")
    os.mkdir(second)
    status, _, err = run(binary, ["--save", "-"], second, stdin=printed)
    assert status == 0, err
    assert read(second, "TANVERON.CFG") == cfg
    assert unzipped(second) == cfg


def unzipped(folder):
    return subprocess.run(["unzip", "-p", os.path.join(folder, "LONG-12.ZIP"), "LONG-12.APP"], check=True,
                          capture_output=True).stdout
