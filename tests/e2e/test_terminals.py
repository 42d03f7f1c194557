"""The program on different terminals and locales, and while the terminal is
made too small and large again."""
import re

import pytest

from harness import screens
from harness.faults import leave_without_saving, status_script
from harness.program import packet_files
from harness.screens import CLOSING, MAIN_MENU, MORE, SMALL_NOTICE, wait_highlight
from harness.terminal import ANSI_TO_PC, DIRECT, VGA_INDEX, VGA_RGB

THEN_STATUS = status_script()


def leave_with_n(s):
    leave_without_saving(s, from_form_menu=False)


# (TERM, bright white of the highlight as (colour, bold), alternate screen used)
COLOUR_TERMINALS = [
    ("xterm-256color", (15, False), "1"),
    ("screen", (7, True), "1"),   # 8 colours: bright through bold
    ("linux", (7, True), "0"),    # the console has no alternate screen
]


@pytest.mark.parametrize("term, bright, alternate", COLOUR_TERMINALS, ids=[t[0] for t in COLOUR_TERMINALS])
def test_colour_terminals_show_bright_colours_their_way(tanveron, term, bright, alternate):
    bright_white, bold = bright
    s = tanveron(env={"TERM": term}, script=THEN_STATUS)
    s.wait_for(MAIN_MENU)
    highlight, hot_key, shadow = s.cell(24, 10), s.cell(25, 11), s.cell(54, 10)
    where = "%r %r %r" % (highlight, hot_key, shadow)
    assert (highlight.fg, highlight.bold, highlight.bg) == (bright_white, bold, 2), where
    assert (hot_key.fg, hot_key.bold, hot_key.bg) == (bright_white - 1, bold, 1), where  # yellow
    assert shadow.ch == "\u2591" and (shadow.fg, shadow.bold) == ((8, False) if not bold else (0, True)), where
    assert s.cell(23, 9).ch == "\u250c", where
    assert s.pane_format("alternate_on") == alternate, where
    leave_with_n(s)
    assert s.pane_format("alternate_on") == "0" and s.pane_format("cursor_flag") == "1", where
    assert MAIN_MENU not in s.text(), "the program's screen is gone after it ends"


def sent_as(palette, pc):
    """How a PC colour reaches a terminal of 256 colours in each palette."""
    if palette == "terminal":
        return ANSI_TO_PC.index(pc & 7) + (pc & 8)
    return VGA_INDEX[pc] if palette == "indexed" else DIRECT + VGA_RGB[pc]


PALETTES = [({}, "indexed"), ({"COLORTERM": "truecolor"}, "direct"), ({"TANVERON_PALETTE": "terminal"}, "terminal")]


@pytest.mark.parametrize("env, palette", PALETTES, ids=[p[1] for p in PALETTES])
def test_a_terminal_of_256_colours_gets_the_vga_palette_unless_its_own_is_asked_for(tanveron, env, palette):
    s = tanveron(env=env, script=THEN_STATUS)
    s.wait_for(MAIN_MENU)
    # The title (blue on cyan), the shade (white on black), the highlight
    # (bright white on green), a hot key (yellow on blue), the status row.
    for (column, row), (fg, bg) in [((10, 2), (1, 3)), ((5, 6), (7, 0)), ((24, 10), (15, 2)), ((25, 11), (14, 1)),
                                     ((40, 25), (0, 7))]:
        cell = s.cell(column, row)
        assert (cell.fg, cell.bg) == (fg, bg), (column, row, cell)
        assert cell.sent == (sent_as(palette, fg), sent_as(palette, bg)), (column, row, cell.sent)
    leave_with_n(s)


def test_no_color_looks_as_a_monochrome_display(tanveron):
    s = tanveron(env={"NO_COLOR": "1"}, script=THEN_STATUS)
    s.wait_for(MAIN_MENU)
    cells = s.cells()
    coloured = [(c, r) for r, row in enumerate(cells[:25], 1) for c, cell in enumerate(row, 1)
                if (cell.fg, cell.bg) != (7, 0)]
    assert not coloured, "no colour anywhere, found at %r" % coloured[:5]
    bar, item, status, shade = s.cell(30, 10), s.cell(30, 11), s.cell(40, 25), s.cell(1, 4)
    assert bar.reverse and bar.bold, bar      # bright white on green: the highlight stands out
    assert item.bold and not item.reverse     # bright white on blue
    assert status.reverse                     # black on white
    assert shade.ch == "\u2591" and not (shade.bold or shade.reverse)
    s.keys("Down")
    s.wait_until(lambda: s.cell(30, 11).reverse and not s.cell(30, 10).reverse, "the bar to move down")
    leave_with_n(s)


def test_non_utf8_locale_draws_ascii_look_alikes(tanveron):
    s = tanveron(env={"LANG": "C", "LC_ALL": "C"}, script=THEN_STATUS)
    s.wait_for(MAIN_MENU)
    rows = s.rows()
    assert rows[0] == "+" + "-" * 78 + "+", rows[0]
    assert rows[1][0] == rows[1][79] == "|", rows[1]
    assert rows[3] == "." * 80, rows[3]          # the background shade
    assert rows[8][22] == "+" and rows[9][22] == "|", rows[8]
    assert all(ord(ch) < 128 for row in rows for ch in row), "only ASCII on screen"
    assert s.cell(24, 10).bg == 2, "colours stay"
    leave_with_n(s)


def test_syncterm_gets_raw_cp437_bytes(on_pty):
    p = on_pty({"TERM": "syncterm", "LANG": "C.UTF-8"})
    p.wait_for_bytes(MAIN_MENU.encode())
    p.wait_for_bytes(b"\xb0" * 80)                     # a whole row of the shade, one byte each
    out = bytes(p.output)
    for glyph in (b"\xda\xc4\xc4", b"\xc4\xbf", b"\xc0\xc4", b"\xb3"):  # box corners, lines and sides
        assert glyph in out, "%r as single bytes" % glyph
    assert b"\xe2\x94" not in out and b"\xe2\x96" not in out, "no UTF-8 line or shade characters"
    assert not re.search(rb"\x1b\[[0-9;]*(?<![0-9])(9[0-7]|10[0-7])[;m]", out), "bright colours through bold"
    assert re.search(rb"\x1b\[[0-9;]*(?<![0-9])1;[0-9;]*m", out), "bold is used"
    # Typed CP437 bytes are taken as they are and shown as they are.
    for key, shown in ((b"g", b"perator's Information"), (b"o", b"SysOp's Name"), (b"s", b"==>")):
        p.send(key)
        p.wait_for_bytes(shown)
    mark = len(p.output)
    p.send(b"Jos\x82")
    p.wait_for_bytes(b"\x82", after=mark)
    p.send(b"\r")
    p.wait_for_bytes(b"Jos\x82", after=mark)  # the answer drawn in the form
    assert b"\xc3\xa9" not in p.output
    # Each Esc once the screen it goes to is drawn: an Esc typed ahead is dropped.
    for shown in (b"it to Main Menu", b"it this program"):  # the form menu, then the main menu
        mark = len(p.output)
        p.send(b"\x1b")
        p.wait_for_bytes(shown, after=mark)
    p.send(b"\x1b")
    p.wait_for_bytes(screens.QUESTION.encode())
    p.send(b"n")
    assert p.wait_exit() == 0
    ending = p.output[p.output.rfind(b"TANVERON.CFG? "):]
    assert b"\x1b[?25h" in ending and b"\x1b[0m" in ending, ending
    assert b"\x18" not in ending, "no CAN byte: a CP437 terminal shows it as a glyph"


# --- resizing ------------------------------------------------------------

def screen_state(s):
    """The screen with colours, and the cursor's place when it shows."""
    return s.capture(), s.cursor()


def shrink(s):
    s.resize(60, 20)
    s.wait_for(SMALL_NOTICE)
    assert "needs a terminal of at least 80 x 24" in s.text()


def shrink_and_restore_exactly(s):
    """Down to 60 x 20 and back: the notice, then the very same screen."""
    before = screen_state(s)
    shrink(s)
    s.resize(80, 25)
    try:
        s.wait_until(lambda: screen_state(s) == before, "the screen as before the resize")
    except AssertionError:
        after = screen_state(s)
        diff = [i + 1 for i, (a, b) in enumerate(zip(before[0].split("\n"), after[0].split("\n"))) if a != b]
        raise AssertionError("rows differ: %r, cursor %r -> %r" % (diff, before[1], after[1]))


def at_main_menu(s):
    s.wait_for(MAIN_MENU)
    s.keys("Down")
    wait_highlight(s, 11)


def in_an_input_line(s):
    screens.open_name_field(s)
    s.literal("Jane")
    s.wait_for("Jane")


def at_the_more_prompt(s):
    s.wait_for("History of Tanveron")
    s.keys("h")
    s.wait_for(MORE, row=24)


def menu_key_acts_once_large_again(s):
    s.keys("Down")  # typed while the notice shows: acts once the terminal is large again
    s.resize(80, 25)
    wait_highlight(s, 12)
    assert SMALL_NOTICE not in s.text()
    shrink_and_restore_exactly(s)


def typing_goes_on_once_large_again(s):
    s.literal(" Doe")
    s.resize(80, 25)
    s.wait_for("Jane Doe")
    s.keys("Enter")
    s.wait_until(lambda: screens.PROMPT not in s.text(), "the input line to close")
    assert s.rows()[7][36:36 + 8] == "Jane Doe", s.rows()[7]


def stop_acts_once_large_again(s):
    s.keys("s")  # Stop
    s.resize(80, 25)
    s.wait_for(CLOSING)
    s.keys("Enter")
    s.wait_for(MAIN_MENU)


# (where, how to get there, what a key typed while small does once large again)
RESIZES = [
    ("main_menu", at_main_menu, menu_key_acts_once_large_again),
    ("input_line", in_an_input_line, typing_goes_on_once_large_again),
    ("more_prompt", at_the_more_prompt, stop_acts_once_large_again),
]


@pytest.mark.parametrize("get_there, then", [r[1:] for r in RESIZES], ids=[r[0] for r in RESIZES])
def test_resize_keeps_screen_and_keys(tanveron, get_there, then):
    s = tanveron(files=packet_files())
    get_there(s)
    shrink_and_restore_exactly(s)
    shrink(s)
    then(s)
