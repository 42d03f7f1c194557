"""A whole application typed as a user would, saved, packed, and loaded again."""
import os
import subprocess

from harness import config_layout as layout
from harness import screens
from harness.faults import cfg_bytes, field_lines, read, sample_fields
from harness.program import packet_files, pkzip_dir

# (hot key, typed answer, stored value) in the operator form, then the system form.
OPERATOR = [
    ("s", "Jane Q. Sysop", "Jane Q. Sysop"),
    ("a", "12 Harbor Lane", "12 Harbor Lane"),
    ("c", "Lanternfield", "Lanternfield"),
    ("t", "oh", "OH"),
    ("z", "43001-1234", "43001-1234"),
    ("v", "555-call-now", "555-CALL-NOW"),
    ("d", "04/01/70", "04/01/70"),
]
SYSTEM = [
    ("Enter", "The Rusty Modem", "The Rusty Modem"),  # B here would open the packet id (item 6)
    ("p", "614-555-0199", "614-555-0199"),
    ("m", "c", "C"),
    ("v", "zy", "ZY"),
    ("a", "$", "$"),
    ("b", "rusty01", "RUSTY01"),  # from item 5 the next item with hot key B is the packet id
    ("o", "01/02/93", "01/02/93"),
    ("n", "250", "250"),
    ("h", "Lanternfield", "Lanternfield"),
    ("1", "Doors, 2 lines, QWK mail", "Doors, 2 lines, QWK mail"),
    ("2", "Files 100% online", "Files 100% online"),
]
# The answers stored, by JSON key; every other field keeps its mask.
STORED = {
    "sysopName": "Jane Q. Sysop", "voicePhone": "555-CALL-NOW", "birthDate": "04/01/70",
    "streetAddress": "12 Harbor Lane", "city": "Lanternfield", "state": "OH", "zipCode": "43001-1234",
    "bbsName": "The Rusty Modem", "bbsPhone": "614-555-0199", "modemSpeed": "C", "verification": "ZY",
    "access": "$", "qwkId": "RUSTY01", "onlineSince": "01/02/93", "userCount": "250", "hubSystem": "Lanternfield",
    "features1": "Doors, 2 lines, QWK mail", "features2": "Files 100% online",
}
# Every field of the file after fill_in_everything, by key (the spare line's is "").
SAVED = {**{f.key: f.mask.decode("cp437") for f in layout.FIELDS}, **STORED}


def fill_in_everything(s):
    screens.open_operator_form(s)
    for key, typed, _ in OPERATOR:
        screens.answer(s, key, typed)
    screens.close_form(s)
    s.keys("y")
    s.wait_for(screens.SYSTEM_FORM)
    for key, typed, _ in SYSTEM:
        screens.answer(s, key, typed)
    screens.close_form(s, screens.SYSTEM_FORM)


def config_fields(folder):
    """TANVERON.CFG's fields by key, the file checked to have the program's layout."""
    data = read(folder, "TANVERON.CFG")
    assert data.endswith(b"\r\n"), "CR LF at the end"
    lines = data.split(b"\r\n")[:-1]
    assert len(lines) == layout.LINES, len(lines)
    assert lines[:len(layout.HEADER)] == layout.HEADER and lines[-1] == layout.CLOSING
    return {f.key: line.decode("cp437") for f, line in zip(layout.FIELDS, field_lines(data))}


def test_whole_application_with_pkzip_then_loaded_again(tanveron, folder):
    s = tanveron(folder=folder, files=packet_files(), path_extra=[pkzip_dir()])
    fill_in_everything(s)
    s.keys("s")
    s.wait_for(screens.BOX_END)
    assert "A file named RUSTY01.ZIP was created and" in s.text()
    s.keys("Enter")
    s.wait_until(lambda: "Press any key" not in s.text(), "the box to close")
    assert config_fields(folder) == SAVED
    archive = os.path.join(folder, "RUSTY01.ZIP")
    subprocess.run(["unzip", "-tq", archive], check=True, capture_output=True)
    packed = subprocess.run(["unzip", "-p", archive, "RUSTY01.APP"], check=True, capture_output=True).stdout
    assert packed == read(folder, "TANVERON.CFG")
    assert not os.path.exists(os.path.join(folder, "RUSTY01.APP")), "pkzip -m moves the file"
    # Leave with Esc twice and N: nothing is written again.
    before = os.stat(os.path.join(folder, "TANVERON.CFG")).st_mtime_ns
    screens.back_to_main_menu(s)
    screens.open_exit_question(s)
    s.keys("n")
    assert s.wait_exit() == 0
    assert os.stat(os.path.join(folder, "TANVERON.CFG")).st_mtime_ns == before
    s.close()

    # A second run in the same folder shows the saved answers in both forms.
    s = tanveron(folder=folder, path_extra=[pkzip_dir()])
    screens.open_operator_form(s)
    rows = s.rows()
    assert rows[7][36:36 + 13] == "Jane Q. Sysop", rows[7]
    assert rows[12][36:36 + 12] == "555-CALL-NOW", rows[12]
    screens.close_form(s)
    s.keys("y")
    s.wait_for(screens.SYSTEM_FORM)
    rows = s.rows()
    assert rows[9][36:36 + 7] == "RUSTY01", rows[9]
    assert rows[16][19:19 + 17] == "Files 100% online", rows[16]


def test_exit_with_y_saves_and_packs_with_arj(tanveron, folder):
    assert os.path.exists("/usr/bin/arj"), "Debian's arj is not installed"
    arj_only = os.path.join(folder, "bin")
    os.mkdir(arj_only)
    os.symlink("/usr/bin/arj", os.path.join(arj_only, "arj"))
    s = tanveron(alone=True, env={"PATH": arj_only}, files={"TANVERON.CFG": cfg_bytes(sample_fields("arj"))})
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(screens.BOX_END)
    # The id as typed is lower-case; both files are named in capitals.
    assert "A file named ARJ-12.ARJ was created and" in s.text(), s.text()
    assert "contains ARJ-12.APP.  Please forward" in s.text(), s.text()
    s.keys("Enter")
    assert s.wait_exit() == 0
    archive = os.path.join(s.folder, "ARJ-12.ARJ")
    assert os.path.exists(archive), os.listdir(s.folder)
    out = subprocess.run(["arj", "l", archive], capture_output=True).stdout
    assert b"ARJ-12.APP" in out, out
