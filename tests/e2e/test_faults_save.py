"""Saving when the system says no: a full disk (before and at the copy), a file
size limit, a read-only folder and a read-only TANVERON.CFG (for root too). Each drill checks what the user
sees and that no file is lost or altered."""
import os

import pytest

from harness import screens
from harness.faults import (ENDED, NOT_MADE, WRITE_ERROR, cfg_bytes, folder_state, leave_without_saving,
                            open_form_menu, operator_name_shown, read, sample_fields, save_and_confirm,
                            save_and_expect_error, set_packet_id)

OLD_CFG = cfg_bytes(sample_fields("old"))
PHONE, DATE = "\xb1" * 3 + "-" + "\xb1" * 3 + "-" + "\xb1" * 4, "\xb1\xb1/\xb1\xb1/\xb1\xb1"
DEFAULTS = [v.encode("latin-1") for v in (
    "\xb1" * 17, PHONE, DATE, "\xb1" * 25, "\xb1" * 15, "\xb1" * 2, "\xb1" * 5 + "-" + "\xb1" * 4, "\xb1" * 21, PHONE,
    "\xb1" * 2, "\xb1" * 3, "\xb1" * 2, "\xb1" * 8, DATE, "\xb1" * 4, "\xb1" * 19, "", "\xb1" * 54, "\xb1" * 54)]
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
    leave_with_a_failing_save(s)
    assert folder_state(folder) == before, "the folder changed at the exit"


def leave_with_a_failing_save(s):
    """Y at the exit question: the message stays until a key, then the program ends."""
    screens.back_to_main_menu(s)
    screens.open_exit_question(s)
    s.keys("y")
    s.wait_for(WRITE_ERROR, row=7)
    s.keeps_showing(WRITE_ERROR, 1.0)
    assert ENDED not in s.text()
    s.keys("Enter")
    s.wait_for(ENDED + "0")


@pytest.fixture(params=["unprivileged_user", "read_only_mount"])
def read_only(request, folder):
    """The folder with the old file, made read-only: by its permissions for a
    program that runs as nobody (root ignores them), or by a read-only mount."""
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(OLD_CFG)
    if request.param == "read_only_mount":
        mounts = request.getfixturevalue("need_mounts")
        mounts.read_only_view(folder)
        yield ""
        mounts.unmount(folder)
    else:
        os.chmod(folder, 0o555)
        yield SETPRIV if os.geteuid() == 0 else ""


def test_read_only_folder_refuses_the_save_even_for_root(folder, read_only, with_status):
    before = folder_state(folder)
    s = with_status(read_only, folder=folder)
    open_form_menu(s)
    operator_name_shown(s, "old-field-0")
    save_and_expect_error(s)
    assert folder_state(folder) == before, "the folder changed"
    leave_with_a_failing_save(s)
    assert folder_state(folder) == before, "the folder changed at the exit"
