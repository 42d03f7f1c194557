"""The coordinator's reader: applications saved and packed by the program,
read back with --print and --json as the network's coordinator receives them."""
import json
import os
import shutil
import subprocess

import pytest

from harness import config_layout as layout
from harness import screens
from harness.faults import read
from harness.program import fresh_folder, packet_files, pkzip_dir, remove_folder

OPERATOR = [("s", "Jane Q. Sysop"), ("c", "Lanternfield"), ("v", "555-call-now")]
SYSTEM = [("Enter", "The Rusty Modem"), ("b", "rusty01"), ("1", "Doors, QWK mail")]
# (label, value) lines of every application below; the rest are masks.
ANSWERED = {
    "Applying SysOp's Name": "Jane Q. Sysop",
    "SysOp's City of Residence": "Lanternfield",
    "SysOp's Voice Phone Number": "555-CALL-NOW",
    "BBS's Name": "The Rusty Modem",
    "Your BBS's .QWK packet ID": "RUSTY01",
    "Features 1": "Doors, QWK mail",
}
# Every answer's label in the forms' order (the test checks that the forms show them).
LABELS = [layout.FIELDS[layout.index_of(key)].label for key in layout.ANSWER_KEYS]


@pytest.fixture(scope="module")
def saved(binary):
    """An application typed and saved in a real terminal with pkzip on PATH:
    the folder holding TANVERON.CFG and RUSTY01.ZIP, and the text of both forms."""
    from harness.tmux import TmuxSession
    folder = fresh_folder(packet_files(), prefix="tanveron-e2e-")
    forms = []
    with TmuxSession(binary=binary, folder=folder, path_extra=[pkzip_dir()]) as s:
        screens.open_operator_form(s)
        for key, typed in OPERATOR:
            screens.answer(s, key, typed)
        forms.append(s.text())
        screens.close_form(s)
        s.keys("y")
        s.wait_for(screens.SYSTEM_FORM)
        for key, typed in SYSTEM:
            screens.answer(s, key, typed)
        forms.append(s.text())
        screens.close_form(s, screens.SYSTEM_FORM)
        s.keys("s")
        s.wait_for(screens.BOX_END, timeout=20)
        assert "RUSTY01.ZIP" in s.text(), s.text()
    yield folder, "\n".join(forms)
    remove_folder(folder)


@pytest.fixture
def incoming(saved):
    """The coordinator's folder: the saved ZIP, an ARJ and an APP of the same
    application, and a letter that is no application."""
    source, _ = saved
    folder = fresh_folder(prefix="tanveron-e2e-")
    shutil.copy(os.path.join(source, "RUSTY01.ZIP"), folder)
    with open(os.path.join(folder, "RUSTY01.APP"), "wb") as f:
        f.write(read(source, "TANVERON.CFG"))
    if os.path.exists("/usr/bin/arj"):
        packing = fresh_folder({"RUSTY01.APP": read(source, "TANVERON.CFG")}, prefix="tanveron-e2e-")
        subprocess.run(["/usr/bin/arj", "a", "RUSTY01.ARJ", "RUSTY01.APP"], cwd=packing, check=True,
                       capture_output=True)
        shutil.copy(os.path.join(packing, "RUSTY01.ARJ"), folder)
        remove_folder(packing)
    with open(os.path.join(folder, "LETTER.TXT"), "wb") as f:
        f.write(b"Dear coordinator,\r\nmy application is attached.\r\n")
    yield folder
    remove_folder(folder)


def print_applications(binary, folder, *args):
    """Runs tanveron --print in the folder with a private TMPDIR; checks that
    nothing was written, there or in TMPDIR."""
    tmpdir = fresh_folder(prefix="tanveron-e2e-tmp-")
    before = sorted(os.listdir(folder))
    try:
        done = subprocess.run([binary, "--print"] + list(args), cwd=folder, capture_output=True, timeout=60,
                              env={"PATH": "/usr/bin:/bin", "TMPDIR": tmpdir, "LC_ALL": "C.UTF-8"})
        assert sorted(os.listdir(folder)) == before, "nothing is written in the working folder"
        assert os.listdir(tmpdir) == [], "the private folder is removed"
    finally:
        remove_folder(tmpdir)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def archives():
    names = ["RUSTY01.ZIP:RUSTY01.APP"]
    if os.path.exists("/usr/bin/arj"):
        names.append("RUSTY01.ARJ:RUSTY01.APP")
    return names


def files_for(names):
    return [n.split(":")[0] for n in names] + ["RUSTY01.APP", "LETTER.TXT"]


def json_name(application):
    """FILE, or ARCHIVE:MEMBER, from the keys that say where an application was read."""
    if application["file"] is None:
        return application["archive"] + ":" + application["member"]
    assert application["archive"] is None and application["member"] is None, application
    return application["file"]


def test_print_shows_the_answers_under_the_forms_labels(binary, saved, incoming):
    names = archives() + ["RUSTY01.APP"]
    status, out, err = print_applications(binary, incoming, *files_for(archives()))
    assert status == 1, (out, err)
    assert err.splitlines() == ["tanveron: LETTER.TXT: not an application: 2 lines, %d expected" % layout.LINES], err
    blocks = out.split("\n\n")
    assert [b.splitlines()[0] for b in blocks] == names, out
    expected = ["  %-27s %s" % (label + ":", ANSWERED.get(label, "(not answered)")) for label in LABELS]
    for block in blocks:
        assert block.rstrip("\n").splitlines()[1:] == expected, block
    # The labels are the forms' own.
    _, forms = saved
    for label in LABELS:
        assert label in forms, label


def test_json_prints_one_object_per_application(binary, incoming):
    names = archives() + ["RUSTY01.APP"]
    status, out, err = print_applications(binary, incoming, "--json", *files_for(archives()))
    assert status == 1, (out, err)
    assert len(err.splitlines()) == 1 and err.startswith("tanveron: LETTER.TXT: not an application"), err
    applications = json.loads(out)
    assert [json_name(a) for a in applications] == names
    assert applications[0]["archive"] == "RUSTY01.ZIP" and applications[0]["member"] == "RUSTY01.APP"
    assert applications[0]["file"] is None
    for a in applications:
        assert a["sysopName"] == "Jane Q. Sysop" and a["qwkId"] == "RUSTY01"
        assert a["voicePhone"] == "555-CALL-NOW" and a["features1"] == "Doors, QWK mail"
        assert a["streetAddress"] is None and a["features2"] is None
        assert len(a) == 3 + len(LABELS), sorted(a)


def test_every_application_read_gives_status_0(binary, incoming):
    status, out, err = print_applications(binary, incoming, "RUSTY01.APP", "RUSTY01.ZIP", "--json")
    assert (status, err) == (0, ""), err
    assert [json_name(a) for a in json.loads(out)] == ["RUSTY01.APP", "RUSTY01.ZIP:RUSTY01.APP"]
