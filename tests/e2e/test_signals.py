"""Signals that end or stop the program: the terminal is given back as it was
found, the exit status tells which signal it was (every signal that ends a
program by default), and a save cut short leaves a whole TANVERON.CFG and no
archiver running. Job control from an interactive bash: after Ctrl+Z and `fg`,
Ctrl+Z, `bg` and `fg`, or a start in the background and `fg`, the screen is
whole again and the terminal's settings are as they were."""
import os
import signal

import pytest

from harness import config_layout as layout
from harness import screens
from harness.faults import (ENDED, fake_program, kill_if_running, read, running, saved_answer, set_packet_id,
                            status_script)
from harness.waiting import stays

MARK = "MARK-BEFORE-THE-PROGRAM"
# The pane's shell notes the terminal settings, runs the program, says how it
# ended, notes the settings again and stays.
AROUND = status_script(before="stty -g > before.stty; echo %s; " % MARK,
                       after='stty -g > after.stty; echo "settings noted"; ')

# An archiver that returns at once, or, while a file named "hang" exists,
# writes its process id and waits (for at most half a minute).
FAKE_PKZIP = """if [ -e "$HERE/hang" ]; then
    echo $$ > "$HERE/pkzip.pid"
    n=0
    while [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done
fi
exit 0"""

SIGNALS = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT]
SIGNAL_IDS = [s.name for s in SIGNALS]
GIVEN_BACK = (("alternate_on", "0"), ("cursor_flag", "1"), ("mouse_any_flag", "0"))


def check_terminal_given_back(s, sig):
    s.wait_for(ENDED + "%d" % (128 + sig))
    s.wait_for("settings noted")
    assert read(s.folder, "after.stty") == read(s.folder, "before.stty"), "stty -g differs"
    for flag, value in GIVEN_BACK + (("mouse_sgr_flag", "0"), ("mouse_button_flag", "0")):
        assert s.pane_format(flag) == value, "%s is %s" % (flag, s.pane_format(flag))
    text = s.text()
    assert MARK in text and screens.MAIN_MENU not in text, "the shell's own screen is back:\n" + text


def check_program_owns_terminal(s):
    assert s.pane_format("alternate_on") == "1" and s.pane_format("mouse_any_flag") == "1"


@pytest.mark.parametrize("place", ["menu", "input_line"])
@pytest.mark.parametrize("sig", SIGNALS, ids=SIGNAL_IDS)
def test_signal_gives_the_terminal_back(tanveron, sig, place):
    s = tanveron(script=AROUND)
    s.wait_for(screens.MAIN_MENU)
    if place == "input_line":
        screens.open_name_field(s)
        s.literal("Half a na")
        s.wait_for("Half a na")
    check_program_owns_terminal(s)
    os.kill(s.program_pid(), sig)
    check_terminal_given_back(s, sig)
    assert not os.path.exists(os.path.join(s.folder, "TANVERON.CFG")), "nothing saved"


def is_whole_config(data, name):
    lines = data.split(b"\r\n")
    return (data.endswith(b"\r\n") and len(lines) == layout.LINES + 1 and lines[0] == layout.HEADER[0]
            and lines[-2] == layout.CLOSING and saved_answer(data, "sysopName") == name)


def save_from_form_menu(s, name):
    """Answers the name and a packet id (the mask makes no application file,
    so no archiver would run), then Save Information."""
    screens.open_name_field(s)
    s.literal(name)
    s.keys("Enter")
    s.wait_until(lambda: screens.PROMPT not in s.text(), "the input line to close")
    screens.close_form(s)
    set_packet_id(s, "SIG1")
    s.keys("s")


# While the archiver runs, Ctrl+C (SIGINT) stops the archiver, not the program
# (test_faults_stuck.py); the other two end the program.
@pytest.mark.parametrize("sig", SIGNALS[:2], ids=SIGNAL_IDS[:2])
def test_signal_in_the_middle_of_a_save_leaves_a_whole_config(tanveron, folder, sig):
    fake_program(folder, "pkzip", FAKE_PKZIP)
    s = tanveron(script=AROUND, path_extra=[folder])
    s.wait_for(screens.MAIN_MENU)
    save_from_form_menu(s, "Old Name")
    s.wait_for(screens.BOX_END)
    s.keys("Enter")
    s.wait_until(lambda: "Press any key" not in s.text(), "the box to close")
    old = read(s.folder, "TANVERON.CFG")
    assert is_whole_config(old, b"Old Name"), old

    open(os.path.join(s.folder, "hang"), "w").close()
    screens.back_to_main_menu(s)
    save_from_form_menu(s, "New Name")
    pid_file = os.path.join(s.folder, "pkzip.pid")
    s.wait_until(lambda: os.path.exists(pid_file) and read(s.folder, "pkzip.pid").strip(), "the archiver to start")
    archiver = int(read(s.folder, "pkzip.pid"))
    try:
        os.kill(s.program_pid(), sig)
        check_terminal_given_back(s, sig)
        s.wait_until(lambda: not running(archiver), "the archiver to be ended with the program")
    finally:
        kill_if_running(archiver)
    new = read(s.folder, "TANVERON.CFG")
    assert new == old or is_whole_config(new, b"New Name"), new
    leftovers = [n for n in os.listdir(s.folder) if n.upper().startswith("TANVERON.CFG") and n != "TANVERON.CFG"]
    assert not leftovers, leftovers


def test_ctrl_z_and_fg_give_the_terminal_back_and_redraw(tanveron):
    s = tanveron(script="exec bash --norc --noprofile -i", env={"PS1": "tvsh$ ", "HISTFILE": "/dev/null"})
    s.wait_for("tvsh$")
    s.literal("stty -g > before.stty; echo %s" % MARK)
    s.keys("Enter")
    s.wait_for("\n" + MARK + "\n")  # the echo's own line, not the typed command
    s.literal('"$TANVERON"')
    s.keys("Enter")
    s.wait_for(screens.MAIN_MENU)

    def whole_screen():
        return s.capture(), s.pane_format("cursor_flag"), s.pane_format("cursor_x"), s.pane_format("cursor_y")

    def stop_and_continue(wanted_stops):
        # The first frame is larger than the terminal's 4 KiB read buffer, so
        # tmux can show its top half (the menu) while the rest is still on its
        # way; the screen to compare with is taken only once the frame's last
        # cell, the white status line's corner, has arrived.
        s.wait_until(lambda: s.cell(80, 25).pc() == 0x70, "the whole frame down to the status line")
        before = whole_screen()
        check_program_owns_terminal(s)
        s.keys("C-z")
        s.wait_until(lambda: s.text().count("Stopped") == wanted_stops, "the shell to report the stop")
        for flag, value in GIVEN_BACK:
            assert s.pane_format(flag) == value, "stopped: %s is %s" % (flag, s.pane_format(flag))
        assert MARK in s.text()
        s.literal("fg")
        s.keys("Enter")
        s.wait_until(lambda: whole_screen() == before, "the whole screen as before the stop")
        check_program_owns_terminal(s)

    stop_and_continue(1)
    screens.open_name_field(s)
    s.literal("Ann")
    s.wait_for("Ann")
    stop_and_continue(2)
    s.literal("ie")  # keys reach the input line again
    s.wait_for("Annie")
    s.keys("Enter")
    s.wait_until(lambda: screens.PROMPT not in s.text(), "the input line to close")
    # Each Esc once the screen it closes has gone: an Esc typed ahead is dropped.
    screens.close_form(s)
    screens.back_to_main_menu(s)
    screens.open_exit_question(s)
    s.keys("n")
    s.wait_for("tvsh$")
    s.literal('echo "%s$?"; stty -g > after.stty; echo "settings noted"' % ENDED)
    s.keys("Enter")
    s.wait_for(ENDED + "0")
    s.wait_for("settings noted\n")
    assert read(s.folder, "after.stty") == read(s.folder, "before.stty")
    assert s.pane_format("alternate_on") == "0" and s.pane_format("cursor_flag") == "1"


# Every other signal whose default action ends the program (with a core dump
# for some: the shell around the program allows none).
OTHER_ENDING = [signal.SIGQUIT, signal.SIGABRT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGPIPE, signal.SIGALRM,
                signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR,
                signal.SIGSYS, signal.SIGRTMIN, signal.SIGRTMAX]
NO_CORE_AROUND = status_script(before="ulimit -c 0; stty -g > before.stty; echo %s; " % MARK,
                               after='stty -g > after.stty; echo "settings noted"; ')


@pytest.mark.parametrize("sig", OTHER_ENDING, ids=[signal.Signals(s).name for s in OTHER_ENDING])
def test_every_ending_signal_gives_the_terminal_back(tanveron, sig):
    s = tanveron(script=NO_CORE_AROUND)
    s.wait_for(screens.MAIN_MENU)
    check_program_owns_terminal(s)
    os.kill(s.program_pid(), sig)
    check_terminal_given_back(s, sig)


def interactive_shell(tanveron):
    """bash with job control in the pane; the terminal's settings noted."""
    s = tanveron(script="exec bash --norc --noprofile -i", env={"PS1": "tvsh$ ", "HISTFILE": "/dev/null"})
    s.wait_for("tvsh$")
    s.literal("stty -g > before.stty; echo %s" % MARK)
    s.keys("Enter")
    s.wait_for(MARK + "\n")
    return s


def leave_and_compare_settings(s):
    """Esc back to the exit question, N, and the terminal as it was found."""
    screens.open_exit_question(s)
    s.keys("n")
    s.wait_until(lambda: s.text().count("tvsh$") >= 2 and screens.MAIN_MENU not in s.text(), "the shell's prompt")
    s.literal('wait; echo "%s$?"; stty -g > after.stty; echo "settings noted"' % ENDED)
    s.keys("Enter")
    s.wait_for("settings noted\n")
    assert read(s.folder, "after.stty") == read(s.folder, "before.stty")
    assert s.pane_format("alternate_on") == "0" and s.pane_format("cursor_flag") == "1"


def answers_keys(s):
    """Down moves the main menu's highlight: keys reach the program."""
    start = screens.highlighted_row(s)
    s.keys("Down")
    screens.wait_highlight(s, 10 + (start - 10 + 1) % 4)


def test_ctrl_z_bg_fg_brings_the_whole_screen_back(tanveron):
    s = interactive_shell(tanveron)
    s.literal('"$TANVERON"')
    s.keys("Enter")
    s.wait_for(screens.MAIN_MENU)
    before = s.capture()
    s.keys("C-z")
    s.wait_until(lambda: "Stopped" in s.text(), "the shell to report the stop")
    s.literal("bg")
    s.keys("Enter")
    s.wait_until(lambda: s.text().count("tvsh$") >= 3, "the prompt after bg")
    # In the background the program leaves the terminal to the shell.
    stays(lambda: s.pane_format("alternate_on") == "0" and MARK in s.text(),
          "the shell's screen while the program runs in the background", 1.0)
    s.literal("fg")
    s.keys("Enter")
    s.wait_until(lambda: s.capture() == before, "the whole screen as before the stop")
    check_program_owns_terminal(s)
    answers_keys(s)
    leave_and_compare_settings(s)


def test_started_in_the_background_and_brought_forward(tanveron):
    s = interactive_shell(tanveron)
    s.literal('"$TANVERON" &')
    s.keys("Enter")
    s.wait_until(lambda: s.text().count("tvsh$") >= 3, "the prompt after starting in the background")
    stays(lambda: s.pane_format("alternate_on") == "0" and screens.MAIN_MENU not in s.text(),
          "the shell's screen while the program waits in the background", 1.0)
    s.literal("fg")
    s.keys("Enter")
    s.wait_for(screens.MAIN_MENU)
    check_program_owns_terminal(s)
    answers_keys(s)
    leave_and_compare_settings(s)
