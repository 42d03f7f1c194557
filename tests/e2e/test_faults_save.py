"""Saving when the system says no: a full disk (before and at the copy), a file
size limit, a read-only folder and a read-only TANVERON.CFG (for root too), a
read-only application file. Each drill checks what the user sees and that no
file is lost or altered; a save at the exit that fails keeps the answers for
another save."""
import os
import subprocess

import pytest

from harness import config_layout as layout
from harness import screens
from harness.faults import (ENDED, NOT_MADE, WRITE_ERROR, cfg_bytes, ended_with, folder_state,
                            leave_without_saving, open_form_menu, operator_name_shown, read, sample_fields,
                            save_and_confirm, save_and_expect_error, set_packet_id)

OLD_CFG = cfg_bytes(sample_fields("old"))
DEFAULTS = layout.defaults()
SETPRIV = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"


def fill_up(folder):
    """Fills the file system of the folder until a write is refused."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\0" * 4096)
        except OSError:
            pass


@pytest.fixture
def small_disk(need_mounts):
    """A folder on a file system of 64 KiB."""
    folder = need_mounts.tmpfs("64k")
    yield folder
    need_mounts.unmount(folder)
    os.rmdir(folder)


def refused_save_keeps_the_old_file(s, folder, before):
    open_form_menu(s)
    save_and_expect_error(s)
    assert folder_state(folder) == before, "the folder changed"
    operator_name_shown(s, "old-field-0")


def test_full_disk_keeps_the_old_file(small_disk, with_status):
    with open(os.path.join(small_disk, "TANVERON.CFG"), "wb") as f:
        f.write(OLD_CFG)
    fill_up(small_disk)
    before = folder_state(small_disk)
    s = with_status("/usr/bin/env PATH=/nonexistent", alone=True, folder=small_disk)
    refused_save_keeps_the_old_file(s, small_disk, before)
    os.unlink(os.path.join(small_disk, "filler"))
    box = save_and_confirm(s)
    assert ".APP was created" in box, box
    assert read(small_disk, "TANVERON.CFG") == OLD_CFG
    assert read(small_disk, "OLD-12.APP") == OLD_CFG
    leave_without_saving(s)


def test_file_size_limit_keeps_the_old_file(with_status, folder):
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(OLD_CFG)
    before = folder_state(folder)
    s = with_status("/usr/bin/env PATH=/nonexistent /usr/bin/prlimit --fsize=600", folder=folder)
    refused_save_keeps_the_old_file(s, folder, before)
    leave_without_saving(s)


def test_full_disk_at_the_copy_keeps_the_old_application_file(small_disk, with_status):
    app = os.path.join(small_disk, "LASTYR.APP")
    with open(app, "wb") as f:
        f.write(b"the application sent last year\r\n")
    fill_up(small_disk)
    filler = os.path.join(small_disk, "filler")
    os.truncate(filler, os.path.getsize(filler) - 4096)  # one page: room for TANVERON.CFG alone
    s = with_status("/usr/bin/env PATH=/nonexistent", folder=small_disk)
    open_form_menu(s)
    set_packet_id(s, "LastYr")
    box = save_and_confirm(s)
    for line in NOT_MADE + ["but the application file LASTYR.APP could"]:
        assert line in box, box
    fields = list(DEFAULTS)
    fields[12] = b"LASTYR"
    assert read(small_disk, "TANVERON.CFG") == cfg_bytes(fields)
    assert read(small_disk, "LASTYR.APP") == b"the application sent last year\r\n", "a failed copy changed it"
    assert sorted(os.listdir(small_disk)) == sorted(["TANVERON.CFG", "filler", "LASTYR.APP"])
    leave_without_saving(s)


def test_read_only_config_file_is_refused_even_for_root(with_status, folder):
    """Mode 0444 in a writable folder: no user may replace it, the superuser
    included (the check is on the mode bits, not on what access() allows)."""
    path = os.path.join(folder, "TANVERON.CFG")
    with open(path, "wb") as f:
        f.write(OLD_CFG)
    os.chmod(path, 0o444)
    before = folder_state(folder)
    s = with_status(folder=folder)
    refused_save_keeps_the_old_file(s, folder, before)
    assert os.stat(path).st_mode & 0o777 == 0o444
    exit_with_a_failing_save(s)
    assert folder_state(folder) == before, "the folder changed at the exit"
    leave_without_saving(s, from_form_menu=False)
    assert folder_state(folder) == before, "N saved"


def exit_with_a_failing_save(s):
    """Y at the exit question: the message stays until a key, then the main
    menu comes back with its highlight on Exit, and the program goes on."""
    screens.back_to_main_menu(s)
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(WRITE_ERROR, row=7)
    s.keeps_showing(WRITE_ERROR, 1.0)
    assert ENDED not in s.text()
    s.keys("Enter")
    s.wait_until(lambda: WRITE_ERROR not in s.text() and screens.QUESTION not in s.text(), "the main menu")
    screens.wait_highlight(s, screens.MAIN_MENU_ROWS[-1])
    assert ENDED not in s.text(), "the program ended"


@pytest.fixture(params=["unprivileged_user", "read_only_mount"])
def read_only(request, folder):
    """The folder with the old file, made read-only: the folder and the file
    by their permissions for a program that runs as nobody (root ignores them;
    the folder and the file are nobody's then; a writable file in a read-only
    folder is rewritten in place, test_faults_in_place.py), or by a read-only
    mount. Yields the program's wrapper and a way to make both writable again."""
    path = os.path.join(folder, "TANVERON.CFG")
    with open(path, "wb") as f:
        f.write(OLD_CFG)
    if request.param == "read_only_mount":
        mounts = request.getfixturevalue("need_mounts")
        mounts.read_only_view(folder)
        yield "", lambda: subprocess.run(["mount", "-o", "remount,bind,rw", folder], check=True)
        mounts.unmount(folder)
    else:
        as_nobody = os.geteuid() == 0
        if as_nobody:
            for p in (folder, path):
                os.chown(p, 65534, 65534)
        os.chmod(folder, 0o555)
        os.chmod(path, 0o444)

        def make_writable():
            os.chmod(folder, 0o755)
            os.chmod(path, 0o644)
        yield SETPRIV if as_nobody else "", make_writable


def test_read_only_folder_refuses_the_save_even_for_root(folder, read_only, with_status):
    wrapper, make_writable = read_only
    before = folder_state(folder)
    s = with_status(wrapper, folder=folder)
    open_form_menu(s)
    operator_name_shown(s, "old-field-0")
    save_and_expect_error(s)
    assert folder_state(folder) == before, "the folder changed"
    # A new answer, then the failing save at the exit: the answer stays.
    screens.open_operator_form(s, from_main_menu=False)
    screens.answer(s, "s", "New Name")
    screens.close_form(s)
    exit_with_a_failing_save(s)
    assert folder_state(folder) == before, "the folder changed at the exit"
    screens.open_form_menu(s)
    operator_name_shown(s, "New Name")
    # The folder made writable, the same exit saves every answer.
    make_writable()
    screens.back_to_main_menu(s, from_form_menu=True)
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(screens.BOX_END, timeout=20)
    s.keys("Enter")
    assert ended_with(s) == 0
    fields = sample_fields("old")
    fields[0] = b"New Name"
    assert read(folder, "TANVERON.CFG") == cfg_bytes(fields)


def test_read_only_application_file_is_not_replaced(with_status, folder):
    """Mode 0444 ABCD1234.APP: COPY refuses it as DOS does, for root too; the
    box says so and the old file stays as it was."""
    app = os.path.join(folder, "OLD-12.APP")
    with open(app, "wb") as f:
        f.write(b"the application sent last year\r\n")
    os.chmod(app, 0o444)
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(OLD_CFG)
    s = with_status("/usr/bin/env PATH=/nonexistent", folder=folder)
    open_form_menu(s)
    box = save_and_confirm(s)
    for line in ["but the application file OLD-12.APP could", "not be made: the old one is read-only and is",
                 "left as it was. Please make it writable, then"]:
        assert line in box, box
    assert read(folder, "OLD-12.APP") == b"the application sent last year\r\n"
    assert os.stat(app).st_mode & 0o777 == 0o444
    assert sorted(os.listdir(folder)) == ["OLD-12.APP", "TANVERON.CFG"]
    leave_without_saving(s)
