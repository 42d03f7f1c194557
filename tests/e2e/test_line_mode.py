"""The line mode: a whole application answered one line at a time on a
terminal that cannot place the cursor (TERM=dumb) and from a script through
a pipe, with the same TANVERON.CFG as the full screen writes; no escape
sequence in anything it writes; Ctrl+C, a hang-up and the end of the input as
the full screen meets them."""
import os
import signal
import subprocess

import pytest

from harness import screens
from harness.faults import read, saved_answer
from harness.program import fresh_folder, packet_files, pkzip_dir, remove_folder
from harness.pty import PtyProcess
from test_application import OPERATOR, SAVED, SYSTEM, config_fields, fill_in_everything

EXIT_QUESTION = b"Save information to TANVERON.CFG? "
MAIN_MENU = b"Choose 1-4 or a letter"


# Digits choose by number in the line mode: the Features lines, whose hot keys
# on the screen are 1 and 2, are items 10 and 11.
BY_NUMBER = {"Enter": "", "1": "10", "2": "11"}


def answers_for_everything():
    """The lines that answer the whole application as the full-screen keys
    do: the same hot keys, each answer on its own line."""
    lines = ["g", "o"]
    for key, typed, _ in OPERATOR:
        lines += [key, typed]
    lines += ["x", "y"]
    for key, typed, _ in SYSTEM:
        lines += [BY_NUMBER.get(key, key), typed]
    lines += ["x", "x", "x"]
    return lines


def line_environment(folder, **extra):
    env = {"PATH": pkzip_dir() + ":/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8"}
    env.update(extra)
    return env


def piped(binary, folder, lines, timeout=30):
    """Runs `tanveron --line` in the folder with the lines piped in."""
    typed = ("\n".join(lines) + "\n").encode()
    return subprocess.run([binary, "--line"], cwd=folder, env=line_environment(folder), input=typed,
                          capture_output=True, timeout=timeout)


def on_dumb_terminal(binary, folder, args=()):
    return PtyProcess([binary, *args], folder, line_environment(folder, TERM="dumb"), emulate=False,
                      keep_all=True)


def type_lines(p, lines):
    for line in lines:
        p.send(line + "\r")


def test_dumb_terminal_fills_in_saves_and_packs_as_the_full_screen_does(tanveron, binary, folder):
    # The full screen, for the bytes it writes.
    s = tanveron(folder=folder, files=packet_files(), path_extra=[pkzip_dir()])
    fill_in_everything(s)
    screens.back_to_main_menu(s)
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(screens.BOX_END)
    s.keys("Enter")
    assert s.wait_exit() == 0
    full_screen = read(folder, "TANVERON.CFG")
    assert config_fields(folder) == SAVED

    line_folder = fresh_folder(packet_files(), prefix="tanveron-line-")
    try:
        p = on_dumb_terminal(binary, line_folder)
        p.wait_for_bytes(MAIN_MENU)
        type_lines(p, answers_for_everything())
        p.wait_for_bytes(EXIT_QUESTION)
        type_lines(p, ["y"])
        p.wait_for_bytes(b"Press Enter to continue.")
        type_lines(p, [""])
        assert p.wait_exit() == 0
        assert read(line_folder, "TANVERON.CFG") == full_screen
        packed = subprocess.run(["unzip", "-p", os.path.join(line_folder, "RUSTY01.ZIP"), "RUSTY01.APP"],
                                check=True, capture_output=True).stdout
        assert packed == full_screen
        assert b"A file named RUSTY01.ZIP was created and" in p.output
        assert b"\x1b" not in p.output, "an escape in the line mode's output"
    finally:
        p.close()
        remove_folder(line_folder)


def test_a_script_piped_in_ends_with_status_0_and_a_packed_application(binary):
    folder = fresh_folder(packet_files(), prefix="tanveron-line-")
    try:
        # The history on the way, read non-stop, to see a document as well.
        script = ["h", "n", ""] + answers_for_everything() + ["y", ""]
        run = piped(binary, folder, script, timeout=60)
        assert run.returncode == 0, run.stdout[-2000:] + run.stderr
        assert b"\x1b" not in run.stdout
        assert b"THE TANVERON BBS NETWORK" in run.stdout and b"<yellow>" not in run.stdout
        assert config_fields(folder) == SAVED
        listed = subprocess.run(["unzip", "-l", os.path.join(folder, "RUSTY01.ZIP")], check=True,
                                capture_output=True).stdout
        assert b"RUSTY01.APP" in listed
        # Each answer read from the pipe is shown after its question.
        assert b"SysOp's State of Residence [not answered]: oh\n" in run.stdout
        assert not os.path.exists(os.path.join(folder, "TANVERON.SAV"))
    finally:
        remove_folder(folder)


def test_the_status_says_when_no_save_was_made(binary, folder):
    run = piped(binary, folder, ["x", "n"])
    assert run.returncode == 3, run.stdout
    assert not os.path.exists(os.path.join(folder, "TANVERON.CFG"))


def test_the_end_of_the_input_before_the_end_counts_as_a_hang_up(binary, folder):
    run = piped(binary, folder, ["g", "o", "s", "Jane Q. Sysop"])
    assert run.returncode == 1, run.stdout
    assert saved_answer(read(folder, "TANVERON.SAV"), "sysopName") == b"Jane Q. Sysop"
    said = run.stderr.decode().splitlines()
    assert len(said) == 1 and "the input ended" in said[0] and "TANVERON.SAV" in said[0], run.stderr
    # The next start offers them back; a wrong answer is told what is expected.
    run = piped(binary, folder, ["maybe", "y", "x", "y", ""])
    assert b"Restore answers from an interrupted run? [y/n] maybe\nPlease answer y or n.\n" in run.stdout
    assert b"Restore answers from an interrupted run? [y/n] y" in run.stdout
    assert saved_answer(read(folder, "TANVERON.CFG"), "sysopName") == b"Jane Q. Sysop"
    # Saved, but the packet id was never answered: no file to forward.
    assert b"packet ID has not been answered." in run.stdout
    assert run.returncode == 3, run.stdout


def test_ctrl_c_leads_to_the_exit_question_and_a_hang_up_keeps_the_answers(binary, folder):
    p = on_dumb_terminal(binary, folder)
    p.wait_for_bytes(MAIN_MENU)
    type_lines(p, ["g", "o", "s", "Jane Q. Sysop", "a"])
    p.wait_for_bytes(b"SysOp's Street Address [not answered]: ")
    p.send("half an addr\x03")  # Ctrl+C while an answer is being typed
    p.wait_for_bytes(EXIT_QUESTION)
    assert b"\x1b" not in p.output
    os.kill(p.pid, signal.SIGHUP)
    status = p.wait_exit()
    assert status.signal == signal.SIGHUP
    kept = read(folder, "TANVERON.SAV")
    assert saved_answer(kept, "sysopName") == b"Jane Q. Sysop"
    assert saved_answer(kept, "streetAddress").startswith(b"\xb1"), "the answer being typed is not kept"


def test_line_mode_is_in_the_help(binary):
    help_text = subprocess.run([binary, "--help"], capture_output=True, check=True).stdout
    assert b"--line" in help_text


def shown_by_the_line_editor_only(output):
    """What a typed line may write: glyphs, carriage returns, backspaces and
    line ends; never an escape sequence or another control."""
    return all(b >= 0x20 or b in b"\r\n\b" for b in output)


@pytest.mark.parametrize("term", ["dumb", "xterm-256color"])
def test_on_a_terminal_the_answer_there_is_edited(binary, folder, term):
    env = line_environment(folder, TERM=term)
    p = PtyProcess([binary, "--line"], folder, env, emulate=False, keep_all=True)
    try:
        p.wait_for_bytes(MAIN_MENU)
        type_lines(p, ["g", "o", "s", "Old Name", "s"])
        p.wait_for_bytes(b"Applying SysOp's Name: Old Name")
        p.send("\x7f" * 4 + "Test\r")
        p.wait_for_bytes(b"1) Applying SysOp's Name [S]: Old Test\r\n")
        type_lines(p, ["a", "Main Street", "a"])
        p.wait_for_bytes(b"SysOp's Street Address: Main Street")
        p.send("\x1b[D" * 7 + "\x1b[3~-\r")  # Left to the blank, Delete it, a hyphen instead
        p.wait_for_bytes(b"2) SysOp's Street Address [A]: Main-Street\r\n")
        type_lines(p, ["d"])
        p.wait_for_bytes("SysOp's Date of Birth, as ▒▒/▒▒/▒▒ (not checked) [not answered]: ".encode())
        type_lines(p, ["1999-13-45", "x", "x", "x"])
        p.wait_for_bytes(EXIT_QUESTION + b"[y/n] ")
        type_lines(p, ["maybe"])
        p.wait_for_bytes(b"Please answer y or n.\r\n" + EXIT_QUESTION + b"[y/n] ")
        type_lines(p, ["y"])
        p.wait_for_bytes(b"Press Enter to continue. ")
        type_lines(p, [""])
        assert p.wait_exit() == 3  # saved, but no packet id: nothing to forward
        fields = config_fields(folder)
        assert (fields["sysopName"], fields["streetAddress"], fields["birthDate"]) == (
            "Old Test", "Main-Street", "1999-13-45")
        assert shown_by_the_line_editor_only(p.output), p.output
    finally:
        p.close()


def test_ctrl_d_at_a_menu_says_where_the_answers_are_kept(binary, folder):
    p = on_dumb_terminal(binary, folder)
    try:
        p.wait_for_bytes(MAIN_MENU)
        type_lines(p, ["g", "o", "s", "Jane Q. Sysop"])
        p.wait_for_bytes(b"1) Applying SysOp's Name [S]: Jane Q. Sysop\r\n")
        p.wait_for_bytes(b"q to go back: ", after=p.output.rindex(b"Jane Q. Sysop\r\n"))
        p.send("\x04")
        assert p.wait_exit() == 1
        assert saved_answer(read(folder, "TANVERON.SAV"), "sysopName") == b"Jane Q. Sysop"
        said = [line for line in p.output.split(b"\r\n") if line.startswith(b"tanveron: ")]
        assert len(said) == 1 and b"TANVERON.SAV" in said[0], p.output[-400:]
    finally:
        p.close()


def test_the_full_screen_without_a_terminal_points_to_the_line_mode(binary, folder):
    run = subprocess.run([binary], cwd=folder, env=line_environment(folder, TERM="xterm"), input=b"",
                         capture_output=True, timeout=10)
    assert run.returncode == 1
    assert b"--line" in run.stderr, run.stderr
