"""The program on different terminals and locales, and while the terminal is
made too small and large again."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import SOURCE, Runner, Session  # noqa: E402
from pty_harness import PtySession  # noqa: E402

MENU = "Examine Information Packet"
PACKET = {n: open(os.path.join(SOURCE, "examples", "packet", n), "rb").read()
          for n in os.listdir(os.path.join(SOURCE, "examples", "packet"))}
MORE = "-More- [C]ontinue, [S]top or [N]onstop: [C]"
CLOSING = "Press [ENTER] to continue."
NOTICE = "this one is 60 x 20"


# The pane's shell runs the program, then says how it ended and stays, so the
# terminal's state after the program can be read (a dead pane's cannot).
THEN_STATUS = '"$TANVERON"; echo "exit status $?"; exec sleep 1000000'


def leave_with_n(s):
    s.keys("Escape")
    s.wait_for("Save information to TANVERON.CFG? ")
    s.keys("n")
    s.wait_for("exit status 0")


def cell_or_none(s, column, row):
    try:
        return s.cell(column, row)
    except IndexError:  # the pane is smaller for a moment
        return None


def highlight_on(s, row):
    """A test that the main menu's highlight bar (on green) stands on the row."""
    def test():
        cell = cell_or_none(s, 30, row)
        return cell is not None and cell.bg == 2
    return test


def test_colour_terminals_show_bright_colours_their_way():
    # (TERM, bright white of the highlight as (colour, bold), alternate screen used)
    cases = [
        ("xterm-256color", (15, False), "1"),
        ("screen", (7, True), "1"),   # 8 colours: bright through bold
        ("linux", (7, True), "0"),    # the console has no alternate screen
    ]
    for term, (bright_white, bold), alternate in cases:
        with Session(env={"TERM": term}, script=THEN_STATUS) as s:
            s.wait_for(MENU)
            highlight, hot_key, shadow = s.cell(24, 10), s.cell(25, 11), s.cell(54, 10)
            where = "TERM=%s: %r %r %r" % (term, highlight, hot_key, shadow)
            assert (highlight.fg, highlight.bold, highlight.bg) == (bright_white, bold, 2), where
            assert (hot_key.fg, hot_key.bold, hot_key.bg) == (bright_white - 1, bold, 1), where  # yellow
            assert shadow.ch == "\u2591" and (shadow.fg, shadow.bold) == ((8, False) if not bold else (0, True)), where
            assert s.cell(23, 9).ch == "\u250c", where
            assert s.pane_format("alternate_on") == alternate, where
            leave_with_n(s)
            assert s.pane_format("alternate_on") == "0" and s.pane_format("cursor_flag") == "1", where
            assert MENU not in s.text(), "TERM=%s: the program's screen is gone after it ends" % term


def test_no_color_looks_as_a_monochrome_display():
    with Session(env={"NO_COLOR": "1"}, script=THEN_STATUS) as s:
        s.wait_for(MENU)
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


def test_non_utf8_locale_draws_ascii_look_alikes():
    with Session(env={"LANG": "C", "LC_ALL": "C"}, script=THEN_STATUS) as s:
        s.wait_for(MENU)
        rows = s.rows()
        assert rows[0] == "+" + "-" * 78 + "+", rows[0]
        assert rows[1][0] == rows[1][79] == "|", rows[1]
        assert rows[3] == "." * 80, rows[3]          # the background shade
        assert rows[8][22] == "+" and rows[9][22] == "|", rows[8]
        assert all(ord(ch) < 128 for row in rows for ch in row), "only ASCII on screen"
        assert s.cell(24, 10).bg == 2, "colours stay"
        leave_with_n(s)


def test_syncterm_gets_raw_cp437_bytes():
    with PtySession({"TERM": "syncterm", "LANG": "C.UTF-8"}) as p:
        p.wait_for(MENU.encode())
        p.wait_for(b"\xb0" * 80)                     # a whole row of the shade, one byte each
        out = p.output
        for glyph in (b"\xda\xc4\xc4", b"\xc4\xbf", b"\xc0\xc4", b"\xb3"):  # box corners, lines and sides
            assert glyph in out, "%r as single bytes" % glyph
        assert b"\xe2\x94" not in out and b"\xe2\x96" not in out, "no UTF-8 line or shade characters"
        assert not re.search(rb"\x1b\[[0-9;]*(?<![0-9])(9[0-7]|10[0-7])[;m]", out), "bright colours through bold"
        assert re.search(rb"\x1b\[[0-9;]*(?<![0-9])1;[0-9;]*m", out), "bold is used"
        # Typed CP437 bytes are taken as they are and shown as they are.
        p.send(b"g")
        p.wait_for(b"perator's Information")
        p.send(b"o")
        p.wait_for(b"SysOp's Name")
        p.send(b"s")
        p.wait_for(b"==>")
        mark = len(p.output)
        p.send(b"Jos\x82")
        p.wait_until_after(mark, b"\x82")
        p.send(b"\r")
        p.wait_until_after(mark, b"Jos\x82")  # the answer drawn in the form
        assert b"\xc3\xa9" not in p.output
        for _ in range(2):
            p.send(b"\x1b")
            p.wait_until_after(len(p.output), b"\x1b[")
        p.send(b"\x1b")
        p.wait_for(b"Save information to TANVERON.CFG? ")
        p.send(b"n")
        assert p.wait_exit() == 0
        ending = p.output[p.output.rfind(b"TANVERON.CFG? "):]
        assert b"\x1b[?25h" in ending and b"\x1b[0m" in ending, ending
        assert b"\x18" not in ending, "no CAN byte: a CP437 terminal shows it as a glyph"


# --- resizing ------------------------------------------------------------

def screen_state(s):
    """The screen with colours, and the cursor's place when it shows."""
    shown = s.pane_format("cursor_flag")
    where = (s.pane_format("cursor_x"), s.pane_format("cursor_y")) if shown == "1" else None
    return s.capture(), shown, where


def shrink(s):
    s.resize(60, 20)
    s.wait_for(NOTICE)
    assert "needs a terminal of 80 x 25" in s.text()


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
        raise AssertionError("rows differ: %r, cursor %r -> %r" % (diff, before[1:], after[1:]))


def test_resize_at_main_menu_keeps_screen_and_keys():
    with Session() as s:
        s.wait_for(MENU)
        s.keys("Down")
        s.wait_until(highlight_on(s, 11), "the highlight on row 11")
        shrink_and_restore_exactly(s)
        shrink(s)
        s.keys("Down")  # typed while the notice shows: acts once the terminal is large again
        s.resize(80, 25)
        s.wait_until(highlight_on(s, 12), "the highlight on row 12")
        assert NOTICE not in s.text()
        shrink_and_restore_exactly(s)


def test_resize_in_an_input_line_keeps_text_cursor_and_keys():
    with Session() as s:
        s.wait_for("Generate Application Form")
        s.keys("g")
        s.wait_for("Operator's Information")
        s.keys("o")
        s.wait_for("Applying SysOp's Name")
        s.keys("s")
        s.wait_for("==>")
        s.literal("Jane")
        s.wait_for("Jane")
        shrink_and_restore_exactly(s)
        shrink(s)
        s.literal(" Doe")
        s.resize(80, 25)
        s.wait_for("Jane Doe")
        s.keys("Enter")
        s.wait_until(lambda: "==>" not in s.text(), "the input line to close")
        assert s.rows()[7][36:36 + 8] == "Jane Doe", s.rows()[7]


def test_resize_at_the_more_prompt_keeps_page_and_keys():
    with Session(files=PACKET) as s:
        s.wait_for("History of Tanveron")
        s.keys("h")
        s.wait_for(MORE, row=24)
        shrink_and_restore_exactly(s)
        shrink(s)
        s.keys("s")  # Stop
        s.resize(80, 25)
        s.wait_for(CLOSING)
        s.keys("Enter")
        s.wait_for(MENU)


if __name__ == "__main__":
    sys.exit(Runner(globals()).run())
