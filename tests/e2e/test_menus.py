"""The main menu in a real terminal: looks, keys, hot keys and the mouse."""
import os

import pytest

from harness.program import packet_files, sanitized_build
from harness.pty import PtyProcess
from harness.screens import (CLOSING, FORM_MENU, FORM_MENU_ROWS, MAIN_ITEMS, MORE, OPERATOR_FORM, QUESTION,
                             highlighted_row, open_operator_form, wait_highlight)


def test_main_menu_looks(tanveron):
    s = tanveron()
    s.wait_for(MAIN_ITEMS[0])
    rows = s.rows()
    for i, item in enumerate(MAIN_ITEMS):
        assert rows[9 + i][24:24 + len(item)] == item, rows[9 + i]
    assert s.cell(23, 9).ch == "\u250c" and s.cell(53, 14).ch == "\u2518"
    assert s.cell(23, 9).pc() == 0x1A, s.cell(23, 9)  # bright green on blue
    assert s.cell(24, 10).pc() == 0x2F, s.cell(24, 10)  # highlight: bright white on green
    assert s.cell(52, 10).pc() == 0x2F
    assert s.cell(25, 11).ch == "H" and s.cell(25, 11).pc() == 0x1E  # hot key yellow on blue
    assert s.cell(26, 11).pc() == 0x1F  # text bright white on blue
    assert s.cell(26, 13).ch == "x" and s.cell(26, 13).pc() == 0x1E
    assert s.cell(54, 10).ch == "\u2591" and s.cell(54, 10).pc() == 0x08  # shadow
    assert s.cell(25, 15).pc() == 0x08 and s.cell(24, 15).pc() == 0x07


def test_arrows_wrap_and_keys(tanveron):
    s = tanveron()
    s.wait_for(MAIN_ITEMS[0])
    wait_highlight(s, 10)
    # (keys, the row the highlight goes to)
    for keys, row in ((["Down"], 11), (["Up", "Up"], 13), (["Down"], 10), (["End"], 13), (["Home"], 10),
                      (["Tab"], 11), (["BTab"], 10)):
        s.keys(*keys)
        wait_highlight(s, row)


@pytest.mark.parametrize("key", ["x", "X", "Escape"])
def test_hot_key_x_and_escape_reach_the_exit_question(tanveron, key):
    s = tanveron()
    s.wait_for(MAIN_ITEMS[0])
    s.keys(key)
    s.wait_for(QUESTION)
    s.keys("n")
    assert s.wait_exit() == 0


def test_mouse_click_chooses_an_item(tanveron):
    s = tanveron()
    s.wait_for(MAIN_ITEMS[0])
    # Press on History, drag to Exit, release there: Exit is chosen.
    s.literal("\x1b[<0;30;11M")
    wait_highlight(s, 11)
    s.literal("\x1b[<32;30;13M")
    wait_highlight(s, 13)
    s.literal("\x1b[<0;30;13m")
    s.wait_for(QUESTION)


def test_history_comes_back_highlighted(tanveron):
    s = tanveron(alone=True)
    s.wait_for(MAIN_ITEMS[0])
    s.keys("h")
    s.wait_for("Press")
    s.keys("Enter")
    s.wait_for(MAIN_ITEMS[1])
    wait_highlight(s, 11)
    s.keys("Escape")
    s.wait_for(QUESTION)


def test_an_esc_typed_ahead_of_the_main_menu_is_dropped(tanveron):
    s = tanveron(files=packet_files())
    s.wait_for(MAIN_ITEMS[0])
    s.keys("h")
    s.wait_for(MORE, row=24)
    s.keys("n")
    s.wait_for(CLOSING)
    s.keys("Enter", "Escape")  # one burst: the Esc waits in the key decoder when Enter closes History
    s.wait_until(lambda: CLOSING not in s.text(), "History to close")
    wait_highlight(s, 11)
    # Had the Esc survived, the exit question would have taken this key.
    s.keys("Down")
    wait_highlight(s, 12)
    assert QUESTION not in s.text()


def test_an_esc_typed_ahead_of_the_form_menu_is_dropped(tanveron):
    s = tanveron()
    open_operator_form(s)
    s.keys("Escape", "Escape")  # one burst: the second waits in the key decoder when the first closes the form
    s.wait_until(lambda: OPERATOR_FORM not in s.text(), "the form to close")
    wait_highlight(s, FORM_MENU_ROWS[0], FORM_MENU_ROWS)
    s.keys("Down")
    wait_highlight(s, FORM_MENU_ROWS[1], FORM_MENU_ROWS)
    assert FORM_MENU in s.text()


def test_a_paste_of_ten_thousand_moves_is_kept_whole(binary, folder):
    # One write of 10,001 Downs: each one moves the highlight (4 items, so
    # it ends one below the first), none is dropped, and what waits for the
    # program stays in the kernel rather than in its memory.
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    limit_kb = 1024
    if sanitized_build(binary):
        # AddressSanitizer keeps freed memory aside to catch late uses; that
        # would hide whether the keys themselves are kept.
        env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=1"
        limit_kb = 16 * 1024
    with PtyProcess([binary], folder, env) as p:
        p.wait_for(MAIN_ITEMS[0])
        wait_highlight(p, 10)
        before = p.status_kb("VmHWM")
        paste = p.key("Down").encode() * 10001
        while paste:
            try:
                paste = paste[os.write(p.fd, paste):]
            except BlockingIOError:
                p.pump(0.01)
        wait_highlight(p, 11)
        p.wait_quiet(0.3, 30)
        assert highlighted_row(p) == 11, p.rows()[9:13]
        assert p.status_kb("VmHWM") - before < limit_kb, "peak memory grew by a paste's worth"


def test_the_wheel_moves_the_highlight_in_menus_and_nothing_elsewhere(tanveron):
    s = tanveron(files=packet_files())
    s.wait_for(MAIN_ITEMS[0])
    s.literal("\x1b[<65;30;12M")  # down
    wait_highlight(s, 11)
    s.literal("\x1b[<65;30;12M\x1b[<65;30;12M\x1b[<64;30;12M")  # down, down, up
    wait_highlight(s, 12)
    s.keys("Enter")  # the form menu: the wheel works there too
    s.wait_for("Operator's Information")
    s.literal("\x1b[<64;30;12M")  # up from the first item: round to Exit
    s.wait_until(lambda: s.cell(27, 17).pc() == 0x2F, "the highlight on Exit to Main Menu")
    s.keys("Escape")
    s.wait_until(lambda: "Operator's Information" not in s.text(), "the form menu to close")
    s.keys("h")
    s.wait_for(MORE, row=24)
    # At the More prompt the wheel is no answer: the S typed after it stops
    # paging on the first page.
    s.literal("\x1b[<65;30;12M\x1b[<65;30;12M")
    s.keys("s")
    s.wait_for(CLOSING)
    assert "1. A modem" in s.text(), s.text()
