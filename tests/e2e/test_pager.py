"""History and the information packet shown by the pager in a real terminal."""
from harness.program import packet_files
from harness.screens import CLOSING, MAIN_MENU, MORE, NOT_FOUND


def find(s, text):
    """1-based (column, row) of the first place the text stands on screen."""
    for r, line in enumerate(s.rows(), 1):
        c = line.find(text)
        if c >= 0:
            return c + 1, r
    raise AssertionError("%r not on screen:\n%s" % (text, s.text()))


def test_history_pages_with_colours_and_more_prompt(tanveron):
    s = tanveron(files=packet_files())
    s.wait_for("History of Tanveron")
    s.keys("h")
    s.wait_for(MORE, row=24)
    col, row = find(s, "THE TANVERON BBS NETWORK")
    assert row == 2 and s.cell(col, row).pc() == 0x0F, s.cell(col, row)  # <bright white>
    col, row = find(s, "1. A modem")
    assert s.cell(col, row).pc() == 0x0E  # <yellow>
    assert "<yellow>" not in s.text()
    assert s.cell(2, 24).pc() == 0x0C and s.cell(1, 24).pc() == 0x0F  # "More" bright red, "-" bright white
    s.keys("c")
    s.wait_until(lambda: MORE in s.rows()[23] or CLOSING in s.text(), "the next page")
    s.keys("n")  # Nonstop, or any key at the closing prompt
    s.wait_for(CLOSING)
    col, row = find(s, CLOSING)
    assert s.cell(col, row).pc() == 0x0E and s.cell(col + 7, row).pc() == 0x0F  # "Press [" yellow, "ENTER" white
    s.keys("Enter")
    s.wait_for(MAIN_MENU)


def test_packet_files_through_the_packet_menu(tanveron):
    s = tanveron(files=packet_files())
    s.wait_for(MAIN_MENU)
    s.keys("e")
    s.wait_for("Conference Listing")
    for key, heading in (("c", "Conference listing"), ("n", "Hub and node listing"), ("r", "Rules of membership")):
        s.keys(key)
        s.wait_for(heading)
        assert "\u250c" in s.text() or key != "n", "the node listing is a table with line characters"
        s.keys("s")  # Stop at the first More prompt, if the file has one
        s.wait_for(CLOSING)
        s.keys("Enter")
        s.wait_for("Exit to Main Menu")
    s.keys("Escape")
    s.wait_until(lambda: "Exit to Main Menu" not in s.text(), "the packet menu to close")
    s.wait_for(MAIN_MENU)


def test_missing_history_file(tanveron):
    s = tanveron(alone=True)
    s.wait_for("History of Tanveron")
    s.keys("h")
    s.wait_for(NOT_FOUND, row=1)
    assert s.rows()[2].startswith("Press any key ...")
    s.keys("Escape")
    s.wait_for("History of Tanveron")
    assert "Save information" not in s.text(), "Esc after the pager keeps the main menu"
