"""A terminal larger than 80 x 25: the screen stands centred, the mouse hits the
cells it shows, and a resize centres it again."""
from harness.screens import MAIN_MENU, NOT_FOUND


def frame_corner(s):
    """1-based (column, row) of the title box's top-left corner on the terminal."""
    for r, line in enumerate(s.rows(), 1):
        c = line.find("\u250c" + "\u2500" * 78 + "\u2510")
        if c >= 0:
            return c + 1, r
    return None


def test_screen_centred_and_a_click_on_a_centred_item(tanveron):
    s = tanveron(alone=True, width=100, height=30)
    s.wait_for(MAIN_MENU)
    s.wait_until(lambda: frame_corner(s) == (11, 3), "the frame at column 11, row 3")
    rows = s.rows()
    assert all(line.strip() == "" for line in rows[:2] + rows[27:]), "the rest of the terminal is cleared"
    assert all(line[:10].strip() == "" and line[90:].strip() == "" for line in rows), "nothing beside the screen"
    # History of Tanveron stands at 30,11 of the screen: 40,13 of the terminal.
    s.literal("\x1b[<0;40;13M\x1b[<0;40;13m")
    s.wait_for(NOT_FOUND)  # chosen: no HISTORY.TVR in the folder or beside the program


def test_resizing_centres_the_screen_again(tanveron):
    s = tanveron(width=100, height=30)
    s.wait_for(MAIN_MENU)
    s.wait_until(lambda: frame_corner(s) == (11, 3), "the frame at column 11, row 3")
    s.resize(120, 40)
    s.wait_until(lambda: frame_corner(s) == (21, 8), "the frame at column 21, row 8")
    s.resize(80, 25)
    s.wait_until(lambda: frame_corner(s) == (1, 1), "the frame in the corner again")
