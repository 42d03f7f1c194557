"""The main menu in a real terminal: looks, keys, hot keys and the mouse."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Runner, Session  # noqa: E402

ITEMS = ["Examine Information Packet", "History of Tanveron", "Generate Application Form", "Exit this program"]
QUESTION = "Save information to TANVERON.CFG? "


def highlighted_row(s):
    """Row (10-13) of the main menu item drawn bright white on green."""
    for row in range(10, 14):
        if s.cell(30, row).bg == 2:
            return row
    return None


def wait_highlight(s, row):
    s.wait_until(lambda: highlighted_row(s) == row, "highlight on row %d" % row)


def test_main_menu_looks():
    with Session() as s:
        s.wait_for(ITEMS[0])
        rows = s.rows()
        for i, item in enumerate(ITEMS):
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


def test_arrows_wrap_and_keys():
    with Session() as s:
        s.wait_for(ITEMS[0])
        wait_highlight(s, 10)
        s.keys("Down")
        wait_highlight(s, 11)
        s.keys("Up", "Up")
        wait_highlight(s, 13)
        s.keys("Down")
        wait_highlight(s, 10)
        s.keys("End")
        wait_highlight(s, 13)
        s.keys("Home")
        wait_highlight(s, 10)
        s.keys("Tab")
        wait_highlight(s, 11)
        s.keys("BTab")
        wait_highlight(s, 10)


def test_hot_key_x_and_escape_reach_the_exit_question():
    for key in ("x", "X", "Escape"):
        with Session() as s:
            s.wait_for(ITEMS[0])
            s.keys(key)
            s.wait_for(QUESTION)
            s.keys("n")
            assert s.wait_exit() == 0


def test_mouse_click_chooses_an_item():
    with Session() as s:
        s.wait_for(ITEMS[0])
        # Press on History, drag to Exit, release there: Exit is chosen.
        s.literal("\x1b[<0;30;11M")
        wait_highlight(s, 11)
        s.literal("\x1b[<32;30;13M")
        wait_highlight(s, 13)
        s.literal("\x1b[<0;30;13m")
        s.wait_for(QUESTION)


def test_history_comes_back_highlighted():
    with Session() as s:
        s.wait_for(ITEMS[0])
        s.keys("h")
        s.wait_for("Press")
        s.keys("Enter")
        s.wait_for(ITEMS[1])
        wait_highlight(s, 11)
        s.keys("Escape")
        s.wait_for(QUESTION)


if __name__ == "__main__":
    sys.exit(Runner(globals()).run())
