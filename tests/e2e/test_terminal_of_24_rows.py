"""A terminal of 80 x 24: the screens as on 25 rows less the frame's status
row, the pager's pages one line shorter, and resizes between 24 and 25 rows."""
import os

from harness import screens
from harness.faults import READ_ERROR
from harness.program import packet_files, pkzip_dir
from harness.screens import BOX_END, CLOSING, MAIN_MENU, MORE

STATUS_ROW = 0x70  # black on white


def numbered(count):
    return b"".join(b"Line %d\r\n" % n for n in range(1, count + 1))


DOCUMENT = {"HISTORY.TVR": numbered(50)}


def state(s):
    """The screen with colours, and the cursor's place when it shows."""
    return s.capture(), s.cursor()


def lines(s):
    """The rows as text, without trailing blanks."""
    return [row.rstrip() for row in s.rows()[:-1]]  # the capture ends with a line break


def numbered_rows(first, last):
    return ["Line %d" % n for n in range(first, last + 1)]


def screen_rows(cells):
    """The rows of a capture's cells, without the empty one after its last line break."""
    return cells[:-1] if cells and not cells[-1] else cells


def looks(row):
    return [(cell.ch, cell.pc(), cell.reverse, cell.underline, cell.blink) for cell in row]


def same_but_the_status_row(tall, short):
    """tall and short are (cells, cursor) of the same screen on 25 and 24 rows."""
    (tall_cells, tall_cursor), (short_cells, short_cursor) = tall, short
    tall_cells, short_cells = screen_rows(tall_cells), screen_rows(short_cells)
    assert (len(tall_cells), len(short_cells)) == (25, 24), (len(tall_cells), len(short_cells))
    assert all(cell.pc() == STATUS_ROW for cell in tall_cells[24]), "the status row on 25 rows"
    for row in range(24):
        assert looks(tall_cells[row]) == looks(short_cells[row]), "row %d differs" % (row + 1)
    assert tall_cursor == short_cursor, (tall_cursor, short_cursor)


def test_screens_look_as_on_25_rows_less_the_status_row(tanveron):
    files = packet_files()
    tall = tanveron(files=files, path_extra=[pkzip_dir()])
    short = tanveron(height=24, files=files, path_extra=[pkzip_dir()])
    def to_system_form(s):
        screens.close_form(s)
        s.keys("y")

    def to_save(s):
        screens.close_form(s, screens.SYSTEM_FORM)
        s.keys("s")

    # (the way there, a text the screen then shows)
    steps = [
        (None, MAIN_MENU),
        (lambda s: s.keys("g"), "Exit to Main Menu"),
        (lambda s: s.keys("o"), screens.OPERATOR_FORM),
        (to_system_form, screens.SYSTEM_FORM),
        (to_save, BOX_END),
    ]
    for go, shown in steps:
        seen = []
        for s in (tall, short):
            if go:
                go(s)
            seen.append(s.settled(shown))
        same_but_the_status_row(*seen)
    for s in (tall, short):
        s.keys("Enter")
        s.wait_until(lambda s=s: BOX_END not in s.text(), "the box to close")
    assert screens.TITLE in short.text()


def test_a_document_pages_21_lines_and_closes_on_the_last_row(tanveron):
    s = tanveron(height=24, files=DOCUMENT)
    s.wait_for("History of Tanveron")
    s.keys("h")
    s.wait_for(MORE, row=23)
    assert lines(s) == numbered_rows(1, 21) + ["", MORE, ""], s.text()
    assert s.cursor() == (41, 22), "on the C of [C]"
    s.keys("c")
    s.wait_for("Line 41", row=22)
    assert lines(s) == ["", ""] + numbered_rows(22, 41) + [MORE, ""], s.text()
    s.keys("c")
    s.wait_for(CLOSING, row=24)
    assert lines(s) == numbered_rows(29, 50) + ["", CLOSING], s.text()
    s.keys("Enter")
    s.wait_for(MAIN_MENU)


def test_resizing_24_25_24_on_a_more_prompt(tanveron):
    s = tanveron(height=24, files=DOCUMENT)
    s.wait_for("History of Tanveron")
    s.keys("h")
    s.wait_for(MORE, row=23)
    # The first page stays at the top, the prompt comes on the row above the last.
    first_page = state(s)
    s.resize(80, 25)
    s.wait_for(MORE, row=24)
    assert lines(s) == numbered_rows(1, 21) + ["", "", MORE, ""], s.text()
    assert s.cursor() == (41, 23)
    s.resize(80, 24)
    s.wait_until(lambda: state(s) == first_page, "the first page as it was on 24 rows")

    # A later page has reached the bottom and stays at the bottom.
    s.keys("c")
    s.wait_for("Line 41", row=22)
    second_page = state(s)
    s.resize(80, 25)
    s.wait_for(MORE, row=24)
    assert lines(s) == ["", "", ""] + numbered_rows(22, 41) + [MORE, ""], s.text()
    s.resize(80, 24)
    s.wait_until(lambda: state(s) == second_page, "the second page as it was on 24 rows")

    s.keys("c")
    s.wait_for(CLOSING, row=24)
    assert lines(s) == numbered_rows(29, 50) + ["", CLOSING], s.text()


def test_resizing_at_the_main_menu_shows_and_hides_the_status_row(tanveron):
    s = tanveron(height=24)
    s.wait_for(MAIN_MENU)
    short = state(s)
    s.resize(80, 25)
    s.wait_until(lambda: len(screen_rows(s.cells())) == 25 and s.cell(40, 25).pc() == STATUS_ROW, "the status row")
    assert s.capture().split("\n")[:24] == short[0].split("\n")[:24], "nothing else moves"
    s.resize(80, 24)
    s.wait_until(lambda: state(s) == short, "the screen as it was on 24 rows")



def test_resizing_25_24_25_at_the_closing_prompt_gives_back_the_same_screen(tanveron):
    s = tanveron(files=DOCUMENT)
    s.wait_for("History of Tanveron")
    s.keys("h")
    for _ in range(2):
        s.wait_for(MORE, row=24)
        s.keys("c")
    s.wait_for(CLOSING, row=25)
    tall = state(s)
    assert lines(s) == numbered_rows(28, 50) + ["", CLOSING], s.text()
    s.resize(80, 24)
    s.wait_for(CLOSING, row=24)
    assert lines(s) == numbered_rows(29, 50) + ["", CLOSING], s.text()
    s.resize(80, 25)
    s.wait_until(lambda: state(s) == tall, "the closing screen as it was on 25 rows, its top row included")


def test_a_resize_in_the_read_error_pause_is_drawn_at_once(with_status, folder):
    """The message stands for three seconds; the frame follows each resize while
    it does, before the main menu comes."""
    os.mkfifo(os.path.join(folder, "TANVERON.CFG"))
    s = with_status(folder=folder)
    s.wait_for(READ_ERROR, row=12)
    tall = state(s)
    s.resize(80, 24)
    s.wait_until(lambda: len(screen_rows(s.cells())) == 24, "the frame on 24 rows")
    short = s.text()
    assert MAIN_MENU not in short, "still in the pause:\n" + short
    assert READ_ERROR in short.split("\n")[11], "the message on its row:\n" + short
    s.resize(80, 25)
    s.wait_until(lambda: state(s) == tall, "the frame on 25 rows again, its status row included, still in the pause")
    s.wait_for(MAIN_MENU)
