"""The packet id as a DOS base name, with the real archivers (the pkzip tool
and Debian's arj): ids that are refused leave the folder as it was and the
box says why, ids with the characters the text expansion reads are packed
under exactly their names;
an application file of that name that is a link to a folder is not written
through; the application file and the archive are no more readable than
TANVERON.CFG."""
import os
import stat
import subprocess
import zipfile

import pytest

from harness import screens
from harness.faults import (NOT_MADE, cfg_bytes, folder_state, leave_without_saving, open_form_menu, read,
                            sample_fields, save_and_confirm, saved_answer, set_packet_id)
from harness.program import pkzip_dir

ARJ = "/usr/bin/arj"
REFUSED = ["Your answers have been saved in TANVERON.CFG,", "but no application file was made: the .QWK",
           "System Information form and save again."]


def reason(packet_id):
    """Rows 9 and 10 of the box that refuses the id: why, and where to change it."""
    if packet_id is None or not packet_id.strip():
        return ["packet ID has not been answered. Please give", "it 1 to 8 letters or digits in the"]
    if len(packet_id) > 8:
        return ["packet ID is longer than the 8 characters of", "a DOS file name. Please change it in the"]
    bad = [c for c in packet_id if not (c.isascii() and (c.isalnum() or c in "!#$%&'()-@^_{}~`"))]
    if bad and not bad[0].isascii():
        return ['packet ID holds "%s", which the network\'s DOS' % bad[0], "tools may misread. Please change it in the"]
    if bad:
        return ['packet ID holds "%s", which a DOS file name' % bad[0], "cannot hold. Please change it in the"]
    if packet_id[0] == "-":
        return ['packet ID begins with "-", which an archiver', "reads as an option. Please change it in the"]
    if packet_id[0] in "@!":
        return ['packet ID begins with "%s", which an archiver' % packet_id[0],
                "reads as a file list. Please change it in the"]
    return ['packet ID "%s" names a DOS device, not a' % packet_id, "file. Please change it in the"]


MASK = "\u2592" * 8
ARCHIVERS = {"pkzip": (".ZIP", lambda: os.path.join(pkzip_dir(), "pkzip")), "arj": (".ARJ", lambda: ARJ)}


def archiver_path(folder, archiver):
    """A PATH of one folder holding the archiver (or nothing) under the name the save looks for."""
    bin_dir = os.path.join(folder, "bin")
    os.mkdir(bin_dir)
    if archiver != "none":
        os.symlink(ARCHIVERS[archiver][1](), os.path.join(bin_dir, archiver))
    return bin_dir


def saved_packet_id(folder):
    return saved_answer(read(folder, "TANVERON.CFG"), "qwkId")


def without_config(state):
    return {k: v for k, v in state.items() if k != "TANVERON.CFG"}


@pytest.mark.parametrize("archiver", ["pkzip", "arj", "none"])
def test_ids_that_are_no_dos_base_name_change_nothing_else(with_status, folder, archiver):
    path = archiver_path(folder, archiver)
    for name in ("A.APP", "B.APP", "Z.APP"):  # what [AB] or [!Z] would take as patterns
        with open(os.path.join(folder, name), "wb") as f:
            f.write(name.encode() + b" is someone else's\r\n")
    before = folder_state(folder)
    s = with_status("/usr/bin/env PATH=" + path, folder=folder)
    open_form_menu(s)
    for packet_id in [None, "[AB]", "[!Z]", "ABCDEFGHI", " ", "-X", "@BBS", "!BBS", "CON", "NUL", "COM1",
                      "CLOCK$", "M\u00dcNCHEN", "AB|CD"]:
        if packet_id is not None:  # None: the mask of an id never answered
            set_packet_id(s, packet_id)
        box = save_and_confirm(s)
        rows = box.split("\n")[6:11]
        assert [row[17:62].rstrip() for row in rows] == REFUSED[:2] + reason(packet_id) + REFUSED[2:], \
            "%r:\n%s" % (packet_id, box)
        assert "was created" not in box
        assert without_config(folder_state(folder)) == before, "%r changed the folder" % packet_id
        assert saved_packet_id(folder) == (MASK.encode("cp437") if packet_id is None else
                                            packet_id.encode("cp437"))
    leave_without_saving(s)


def extracted(folder, archiver, archive, entry):
    """The bytes of the entry, and every entry name."""
    if archiver == "pkzip":
        with zipfile.ZipFile(os.path.join(folder, archive)) as z:
            return z.read(entry), z.namelist()
    out_dir = os.path.join(folder, "out")
    os.makedirs(out_dir, exist_ok=True)
    subprocess.run([ARJ, "e", archive, "out/", "-y"], cwd=folder, check=True, capture_output=True)
    names = os.listdir(out_dir)
    data = read(out_dir, entry)
    for n in names:
        os.unlink(os.path.join(out_dir, n))
    return data, names


@pytest.mark.parametrize("archiver", ["pkzip", "arj"])
def test_ids_with_dos_punctuation_are_packed_under_exactly_their_names(with_status, folder, archiver):
    extension = ARCHIVERS[archiver][0]
    s = with_status("/usr/bin/env OFF=expanded PATH=" + archiver_path(folder, archiver), alone=True, folder=folder)
    open_form_menu(s)
    for packet_id in ["NODE~1", "50%OFF", "HUB&NODE", "A'B", "(X)"]:
        set_packet_id(s, packet_id)
        box = save_and_confirm(s)
        archive, app = packet_id + extension, packet_id + ".APP"
        assert "A file named %s was created and" % archive in box, box
        assert "contains %s.  Please forward" % app in box, box
        assert saved_packet_id(folder) == packet_id.encode()
        assert os.path.isfile(os.path.join(folder, archive)), os.listdir(folder)
        assert not os.path.exists(os.path.join(folder, app)), "moved into the archive"
        data, names = extracted(folder, archiver, archive, app)
        assert names == [app], names
        assert data == read(folder, "TANVERON.CFG")
    assert sorted(os.listdir(folder)) == sorted(["TANVERON.CFG", "bin", "out"][:3 if archiver == "arj" else 2] + [
        p + extension for p in ["NODE~1", "50%OFF", "HUB&NODE", "A'B", "(X)"]])
    leave_without_saving(s)


def test_application_file_that_links_to_a_folder_is_not_written_through(with_status, folder):
    elsewhere = os.path.join(folder, "elsewhere")
    os.mkdir(elsewhere)
    with open(os.path.join(elsewhere, "TANVERON.CFG"), "wb") as f:
        f.write(b"not to be replaced\r\n")
    os.symlink("elsewhere", os.path.join(folder, "LINK-12.APP"))
    fields = sample_fields("link")
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(cfg_bytes(fields))
    before = folder_state(folder)
    s = with_status(folder=folder, path_extra=[pkzip_dir()])
    open_form_menu(s)
    box = save_and_confirm(s)
    for line in NOT_MADE + ["but the application file LINK-12.APP could"]:
        assert line in box, box
    assert "was created" not in box
    assert folder_state(folder) == before, "the folder changed"
    assert read(elsewhere, "TANVERON.CFG") == b"not to be replaced\r\n"
    assert os.path.islink(os.path.join(folder, "LINK-12.APP"))
    leave_without_saving(s)


@pytest.mark.parametrize("archiver", ["none", "pkzip", "arj"])
def test_copies_are_no_more_readable_than_a_private_config_file(with_status, folder, archiver):
    config = os.path.join(folder, "TANVERON.CFG")
    with open(config, "wb") as f:
        f.write(cfg_bytes(sample_fields("perm")))
    os.chmod(config, 0o600)
    s = with_status("/usr/bin/env PATH=" + archiver_path(folder, archiver), alone=True, folder=folder)
    open_form_menu(s)
    box = save_and_confirm(s)
    made = "PERM-12" + (".APP" if archiver == "none" else ARCHIVERS[archiver][0])
    assert "A file named %s was created" % made in box, box
    for name in ("TANVERON.CFG", made):
        mode = stat.S_IMODE(os.stat(os.path.join(folder, name)).st_mode)
        assert mode == 0o600, "%s is %o" % (name, mode)
    leave_without_saving(s)
