"""The program's screens: their texts, and the ways from one to another.

Each helper drives any TerminalSession (a TmuxSession or a PtyProcess) and
waits for the screen it goes to.
"""

TITLE = "Tanveron Application Generator v1.04"
MAIN_ITEMS = ["Examine Information Packet", "History of Tanveron", "Generate Application Form", "Exit this program"]
MAIN_MENU = MAIN_ITEMS[0]
QUESTION = "Save information to TANVERON.CFG? "
FORM_MENU = "Operator's Information"
OPERATOR_FORM = "Applying SysOp's Name"
SYSTEM_FORM = "BBS's Name"
PROMPT = "==>"
BOX_END = "Press any key to continue."
MORE = "-More- [C]ontinue, [S]top or [N]onstop: [C]"
CLOSING = "Press [ENTER] to continue."
NOT_FOUND = "HISTORY.TVR - File not found!"
SMALL_NOTICE = "this one is 60 x 20"

# The rows of the menus' items; the highlighted one is drawn on green.
MAIN_MENU_ROWS = range(10, 14)
FORM_MENU_ROWS = range(14, 18)
GREEN = 2


def highlighted_row(s, rows=MAIN_MENU_ROWS):
    """The row of the menu item drawn on green, or None (also while the pane
    is smaller than the menu for a moment)."""
    cells = s.cells()
    for row in rows:
        if row <= len(cells) and len(cells[row - 1]) >= 30 and cells[row - 1][29].bg == GREEN:
            return row
    return None


def wait_highlight(s, row, rows=MAIN_MENU_ROWS):
    s.wait_until(lambda: highlighted_row(s, rows) == row, "the highlight on row %d" % row)


def open_form_menu(s):
    """From the main menu with G: the form menu."""
    s.wait_for(MAIN_ITEMS[2])
    s.keys("g")
    s.wait_for(FORM_MENU)
    s.wait_for("Exit to Main Menu")


def open_operator_form(s, from_main_menu=True):
    if from_main_menu:
        open_form_menu(s)
    s.keys("o")
    s.wait_for(OPERATOR_FORM)


def open_name_field(s):
    """The input line of the SysOp's name in the operator form."""
    open_operator_form(s)
    s.keys("s")
    s.wait_for(PROMPT)


def close(s, heading, what):
    """Esc, and the screen with the heading goes."""
    s.keys("Escape")
    s.wait_until(lambda: heading not in s.text(), what + " to close")


def close_form(s, heading=OPERATOR_FORM):
    close(s, heading, "the form")


def answer(s, key, typed):
    """Chooses a field by its hot key, types the answer, Enter."""
    s.keys(key)
    s.wait_for(PROMPT)
    s.literal(typed)
    s.keys("Enter")
    s.wait_until(lambda: PROMPT not in s.text(), "the input line to close")


def open_exit_question(s):
    """From the main menu with Esc: the question whether to save."""
    s.wait_for(MAIN_MENU)
    s.keys("Escape")
    s.wait_for(QUESTION)


def back_to_main_menu(s, from_form_menu=True):
    if from_form_menu:
        close(s, "Exit to Main Menu", "the form menu")
    s.wait_for(MAIN_MENU)
