"""Answers as typed and files as written elsewhere: Ctrl+\\ typed into an
answer is stored as character 28 (and does not end the program); percent
signs, tildes and tags typed into the fields that are stored in capitals are
saved as typed; TANVERON.CFG and a .TVR file with Unix (LF) line ends read as
lines."""
from harness import screens
from harness.faults import cfg_bytes, leave_without_saving, open_form_menu, operator_name_shown, read, \
    sample_fields, save_and_confirm, saved_answer


def test_ctrl_backslash_in_an_answer_is_stored(with_status):
    s = with_status("/usr/bin/env PATH=/nonexistent")
    screens.open_name_field(s)
    s.literal("A")
    s.keys("C-\\")
    s.literal("B")
    s.keys("Enter")
    s.wait_until(lambda: screens.PROMPT not in s.text(), "the input line to close")
    screens.close_form(s)
    s.wait_for("Exit to Main Menu")
    save_and_confirm(s)
    assert saved_answer(read(s.folder, "TANVERON.CFG"), "sysopName") == b"A\x1cB"
    leave_without_saving(s)


def test_percent_tilde_and_tags_in_capitalised_fields_are_saved_as_typed(with_status):
    s = with_status("/usr/bin/env PATH=/nonexistent")
    open_form_menu(s)
    s.keys("y")
    s.wait_for(screens.SYSTEM_FORM)
    typed = [("p", "555-123-45%67 call", "555-123-45%67 CALL", "bbsPhone"), ("m", "~14400", "~14400", "modemSpeed"),
             ("o", "01/02/%HOME%<red>", "01/02/%HOME%<RED>", "onlineSince")]
    for key, answer, _, _ in typed:
        screens.answer(s, key, answer)
    shown = s.text()
    for _, _, stored, _ in typed:
        assert stored in shown, "the form shows the value as stored:\n" + shown
    screens.close_form(s, screens.SYSTEM_FORM)
    s.wait_for("Exit to Main Menu")
    save_and_confirm(s)
    saved = read(s.folder, "TANVERON.CFG")
    assert [saved_answer(saved, t[3]) for t in typed] == [t[2].encode() for t in typed]
    assert s.folder.encode() not in read(s.folder, "TANVERON.CFG"), "no environment value in the file"
    leave_without_saving(s)


def test_config_file_with_lf_line_ends_loads_and_saves_with_cr_lf(with_status):
    fields = sample_fields("lf")
    unix = cfg_bytes(fields).replace(b"\r\n", b"\n")
    s = with_status("/usr/bin/env PATH=/nonexistent", alone=True, files={"TANVERON.CFG": unix})
    open_form_menu(s)
    operator_name_shown(s, "lf-field-0")
    box = save_and_confirm(s)
    assert "A file named LF-12.APP was created" in box, box
    assert read(s.folder, "TANVERON.CFG") == cfg_bytes(fields)
    assert read(s.folder, "LF-12.APP") == cfg_bytes(fields)
    leave_without_saving(s)


def test_text_file_with_lf_line_ends_shows_as_lines(with_status):
    lines = ["History line %d of a file from a Unix editor" % i for i in range(1, 6)]
    s = with_status(files={"HISTORY.TVR": "".join(l + "\n" for l in lines).encode()})
    s.wait_for(screens.MAIN_ITEMS[1])
    s.keys("h")
    s.wait_for(screens.CLOSING)
    rows = s.rows()
    first = next(i for i, r in enumerate(rows) if r.startswith(lines[0]))
    for i, line in enumerate(lines):
        assert rows[first + i].startswith(line), "\n".join(rows)
    s.keys("Enter")
    s.wait_for(screens.MAIN_MENU)
