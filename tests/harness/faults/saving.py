"""Saving from the form menu, and leaving the program: the ways there and
back, and what the screen shows when the file can or cannot be written."""
from .. import screens
from .status_shell import ended_with

WRITE_ERROR = "Error writing TANVERON.CFG"
NOT_MADE = ["Your answers have been saved in TANVERON.CFG,", "not be made, so there is no file to forward.",
            "Please check the disk and this folder, then"]


def operator_name_shown(s, name):
    """Opens the operator form from the form menu, checks the SysOp's name, closes it."""
    screens.open_operator_form(s, from_main_menu=False)
    row = s.rows()[7]
    assert row[36:36 + len(name)] == name, row
    screens.close_form(s)


def highlight_save(s):
    """Moves the form menu's highlight to Save Information (row 16), where a
    save leaves it, so that the screens before and after a save can be compared."""
    rows = screens.FORM_MENU_ROWS
    s.wait_until(lambda: screens.highlighted_row(s, rows) is not None, "the form menu's highlight")
    s.keys(*["Down"] * ((16 - screens.highlighted_row(s, rows)) % 4))
    screens.wait_highlight(s, 16, rows)


def open_form_menu(s):
    """The form menu with its highlight on Save Information."""
    screens.open_form_menu(s)
    highlight_save(s)


def set_packet_id(s, packet_id):
    """From the form menu: types the packet id into the system form and closes it."""
    s.keys("y")
    s.wait_for(screens.SYSTEM_FORM)
    screens.answer(s, "b", packet_id)
    screens.close_form(s, screens.SYSTEM_FORM)
    s.wait_for("Exit to Main Menu")


def save(s):
    """Save Information on the form menu; the screen before it."""
    highlight_save(s)
    before = s.capture()
    s.keys("s")
    return before


def back_as_before(s, before, what="the form menu"):
    s.keys("Enter")
    s.wait_until(lambda: s.capture() == before, what + " as it was before the save")


def save_and_expect_error(s):
    """Save Information when the file cannot be written: the message stays
    until a key, then the form menu is back as it was."""
    before = save(s)
    s.wait_for(WRITE_ERROR, row=7)
    assert s.rows()[6].startswith(WRITE_ERROR), s.rows()[6]
    s.keeps_showing(WRITE_ERROR, 1.0)
    assert screens.BOX_END not in s.text(), "no confirmation box after a failed write"
    back_as_before(s, before)


def save_and_confirm(s):
    """Save Information; returns the screen with the box on it, and leaves the
    form menu as it was before the save."""
    before = save(s)
    s.wait_for(screens.BOX_END, timeout=20)
    shown = s.text()
    back_as_before(s, before)
    return shown


def leave_without_saving(s, from_form_menu=True):
    """Back to the main menu and out with Esc and N; the program ends with status 0."""
    screens.back_to_main_menu(s, from_form_menu)
    screens.open_exit_question(s)
    s.keys("n")
    status = ended_with(s)
    assert status == 0, "the program ended with status %d" % status
