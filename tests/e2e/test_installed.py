"""The archiver an installed program packs with: the build installed under a
prefix of its own, as a package installs it, beside the pkzip that comes with
it. An arj on PATH comes before that pkzip, which packs only when PATH has
neither archiver."""
import os
import subprocess
import zipfile

import pytest

from harness import screens
from harness.faults import ENDED, cfg_bytes, sample_fields, status_script
from harness.program import build_dir
from harness.tmux import TmuxSession

ARJ = "/usr/bin/arj"


@pytest.fixture
def installed(binary, tmp_path):
    """The installed program's path."""
    prefix = tmp_path / "prefix"
    subprocess.run([os.environ.get("CMAKE", "cmake"), "--install", build_dir(), "--prefix", str(prefix)], check=True,
                   capture_output=True)
    return str(prefix / "bin" / os.path.basename(binary))


def save_at_exit(s):
    """Exit, Y: the box that names the file to forward; then the program ends."""
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(screens.BOX_END, timeout=20)
    box = s.text()
    s.keys("Enter")
    s.wait_for(ENDED + "0")
    return box


def run_installed(binary, folder, path):
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        fields = sample_fields("inst")
        fields[12] = b"ABCD1234"
        f.write(cfg_bytes(fields))
    wrapper = "/usr/bin/env -u PATH" if path is None else "/usr/bin/env PATH=" + path
    return TmuxSession(binary=binary, folder=folder, script=status_script(wrapper))


def test_installed_program_packs_with_arj_on_path(installed, folder):
    assert os.path.exists(ARJ), "Debian's arj is not installed"
    bin_dir = os.path.join(folder, "bin")
    os.mkdir(bin_dir)
    os.symlink(ARJ, os.path.join(bin_dir, "arj"))
    with run_installed(installed, folder, bin_dir) as s:
        box = save_at_exit(s)
    assert "A file named ABCD1234.ARJ was created and" in box, box
    assert sorted(os.listdir(folder)) == ["ABCD1234.ARJ", "TANVERON.CFG", "bin"]
    listed = subprocess.run([ARJ, "l", "ABCD1234.ARJ"], cwd=folder, capture_output=True).stdout
    assert b"ABCD1234.APP" in listed, listed


@pytest.mark.parametrize("path", ["", None], ids=["empty_path", "no_path"])
def test_installed_program_packs_with_its_own_pkzip_when_path_has_no_archiver(installed, folder, path):
    with run_installed(installed, folder, path) as s:
        box = save_at_exit(s)
    assert "A file named ABCD1234.ZIP was created and" in box, box
    if path is None:
        # Each search of the missing PATH says so, beside the box.
        assert [row[:15] for row in box.split("\n")[6:8]] == ["Path not found."] * 2, box
    else:
        assert "Path not found." not in box, box
    assert sorted(os.listdir(folder)) == ["ABCD1234.ZIP", "TANVERON.CFG"]
    with zipfile.ZipFile(os.path.join(folder, "ABCD1234.ZIP")) as z:
        assert z.namelist() == ["ABCD1234.APP"]
        with open(os.path.join(folder, "TANVERON.CFG"), "rb") as f:
            assert z.read("ABCD1234.APP") == f.read()
