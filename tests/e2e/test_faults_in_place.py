"""TANVERON.CFG that the user may write in a folder that takes no new file, as
an ordinary user (root ignores the folder's permissions, so as root the
program runs as nobody): the save rewrites the file in place, and a hard link
to it gets the new answers; a save killed in the middle of the file or of the
copy of the old answers leaves the next start with the old answers, never a
mixture, whatever name the file has by then."""
import os
import shutil
import tempfile

import pytest

from harness import screens
from harness.faults import (NOT_MADE, cfg_bytes, ended_with, leave_without_saving, open_form_menu,
                            operator_name_shown, read, sample_fields, save, save_and_confirm)

SETPRIV = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
OLD_CFG = cfg_bytes(sample_fields("old"))


def new_cfg():
    fields = sample_fields("old")
    fields[0] = b"New Name"
    return cfg_bytes(fields)


@pytest.fixture
def read_only_folder(folder):
    """The folder holding TANVERON.CFG with the old answers, made read-only; the
    file stays writable. Beside it a folder of the user's with a hard link to
    the file and the user's state folder. Yields the program's wrapper, that
    folder and the state folder."""
    path = os.path.join(folder, "TANVERON.CFG")
    with open(path, "wb") as f:
        f.write(OLD_CFG)
    elsewhere = tempfile.mkdtemp(prefix="tanveron-e2e-beside-")
    os.link(path, os.path.join(elsewhere, "LINKED.CFG"))
    state = os.path.join(elsewhere, "state")
    os.mkdir(state)
    as_nobody = os.geteuid() == 0
    if as_nobody:
        for p in (folder, path, elsewhere, state):
            os.chown(p, 65534, 65534)
    os.chmod(folder, 0o555)
    yield SETPRIV if as_nobody else "", elsewhere, state
    os.chmod(folder, 0o755)
    shutil.rmtree(elsewhere, ignore_errors=True)


def answer_new_name(s):
    screens.open_operator_form(s, from_main_menu=False)
    screens.answer(s, "s", "New Name")
    screens.close_form(s)


def copies(state):
    folder = os.path.join(state, "tanveron")
    return os.listdir(folder) if os.path.isdir(folder) else []


def test_writable_cfg_in_a_read_only_folder_is_saved_in_place(with_status, folder, read_only_folder):
    wrapper, elsewhere, state = read_only_folder
    s = with_status(wrapper, folder=folder, env={"XDG_STATE_HOME": state})
    open_form_menu(s)
    answer_new_name(s)
    box = save_and_confirm(s)
    # The folder takes no application file; the answers are saved.
    for line in NOT_MADE + ["but the application file OLD-12.APP could"]:
        assert line in box, box
    assert read(folder, "TANVERON.CFG") == new_cfg()
    assert read(elsewhere, "LINKED.CFG") == new_cfg(), "the hard link is the same file"
    assert os.listdir(folder) == ["TANVERON.CFG"]
    assert copies(state) == [], "the copy of the old answers is gone"
    leave_without_saving(s)


def killed_save(with_status, folder, read_only_folder, aim):
    """A save of a new name, killed by SIGKILL in its first write to a file
    whose path holds aim."""
    wrapper, elsewhere, state = read_only_folder
    lib = os.environ.get("KILL_ON_WRITE") or os.path.join(os.environ.get("TANVERON_BUILD", "build"), "tests",
                                                           "libtv_kill_on_write.so")
    assert os.path.exists(lib), "the preloaded kill is not built: " + lib
    # The user the program runs as may not reach the build folder: the loader
    # takes the library from the folder beside, which is the user's.
    reachable = os.path.join(elsewhere, os.path.basename(lib))
    shutil.copy2(lib, reachable)
    os.chmod(reachable, 0o755)
    # The variables are set before the user changes, so that the program itself
    # is started by the wrapper. A sanitized program wants its runtime first;
    # the preloaded library only wraps writes.
    killer = "/usr/bin/env TANVERON_TEST_KILL_ON_WRITE=%s LD_PRELOAD=%s ASAN_OPTIONS=verify_asan_link_order=0" % (
        aim, reachable)
    s = with_status(killer + " " + wrapper, folder=folder, env={"XDG_STATE_HOME": state})
    open_form_menu(s)
    answer_new_name(s)
    save(s)
    assert ended_with(s) == 137, "killed by SIGKILL"


def no_copy_left(state):
    return all(name.startswith(".") for name in copies(state))


@pytest.mark.parametrize("aim", ["TANVERON.CFG", "rewrite-"], ids=["in_the_file", "in_the_copy"])
def test_a_save_killed_in_the_middle_leaves_the_old_answers(with_status, folder, read_only_folder, aim):
    wrapper, elsewhere, state = read_only_folder
    killed_save(with_status, folder, read_only_folder, aim)
    left = read(folder, "TANVERON.CFG")
    if aim == "TANVERON.CFG":
        assert left not in (OLD_CFG, new_cfg()), "the kill came half way through the file"
        assert len(copies(state)) == 1, "the copy of the old answers stays"
    else:
        assert left == OLD_CFG, "the file is not touched before its copy is whole"

    again = with_status(wrapper, folder=folder, env={"XDG_STATE_HOME": state})
    open_form_menu(again)
    operator_name_shown(again, "old-field-0")
    assert read(folder, "TANVERON.CFG") == OLD_CFG
    assert read(elsewhere, "LINKED.CFG") == OLD_CFG
    assert no_copy_left(state), "no copy is left to act on: %s" % copies(state)
    leave_without_saving(again)


def test_a_file_cut_off_and_set_aside_is_put_right_at_the_next_start(with_status, folder, read_only_folder):
    """The next start puts right the file the kill cut off whatever name it
    has by then, not only TANVERON.CFG."""
    wrapper, elsewhere, state = read_only_folder
    killed_save(with_status, folder, read_only_folder, "TANVERON.CFG")
    os.chmod(folder, 0o755)
    os.rename(os.path.join(folder, "TANVERON.CFG"), os.path.join(folder, "KEPT.CFG"))
    os.chmod(folder, 0o555)

    again = with_status(wrapper, folder=folder, env={"XDG_STATE_HOME": state})
    open_form_menu(again)
    assert read(folder, "KEPT.CFG") == OLD_CFG
    assert read(elsewhere, "LINKED.CFG") == OLD_CFG
    assert no_copy_left(state), "no copy is left to act on: %s" % copies(state)
    leave_without_saving(again)
