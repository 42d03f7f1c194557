"""Saving when the system says no: a full disk (before and at the copy), a file
size limit, a read-only folder (for root too). Each drill checks what the user
sees and that no file is lost or altered."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Runner  # noqa: E402
from fault_support import (ENDED, QUESTION, WRITE_ERROR, PrivateMounts, cfg_bytes, folder_state,  # noqa: E402
                           leave_without_saving, open_form_menu, operator_name_shown, sample_fields, save_and_confirm,
                           save_and_expect_error, start, stays)

MOUNTS = None  # the private mount namespace, made once when the drills start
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


def test_full_disk_and_size_limit_keep_the_old_file():
    cases = []
    if MOUNTS.ok:
        cases.append(("full disk", MOUNTS.tmpfs("64k"), None))
    else:
        print("SKIP full disk:", MOUNTS.reason)
    cases.append(("file size limit", tempfile.mkdtemp(prefix="tv-fsize-"),
                  "/usr/bin/prlimit --fsize=600"))
    for what, folder, script in cases:
        with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
            f.write(OLD_CFG)
        if what == "full disk":
            fill_up(folder)
        before = folder_state(folder)
        s = start("/usr/bin/env PATH=/nonexistent " + (script or ""), folder=folder)
        try:
            open_form_menu(s)
            save_and_expect_error(s)
            assert folder_state(folder) == before, what + ": the folder changed"
            operator_name_shown(s, "old-field-0")
            if what == "full disk":
                os.unlink(os.path.join(folder, "filler"))
                box = save_and_confirm(s)
                assert ".APP was created" in box, box
                assert open(os.path.join(folder, "TANVERON.CFG"), "rb").read() == OLD_CFG
                assert open(os.path.join(folder, "OLD-FIELD-12.APP"), "rb").read() == OLD_CFG
            leave_without_saving(s)
        finally:
            s.close(keep_folder=True)
            if what == "full disk":
                MOUNTS.unmount(folder)
            shutil.rmtree(folder, ignore_errors=True)


def test_full_disk_at_the_copy_keeps_the_old_application_file():
    if not MOUNTS.ok:
        print("SKIP full disk at the copy:", MOUNTS.reason)
        return
    folder = MOUNTS.tmpfs("64k")
    app = os.path.join(folder, "\u2592" * 8 + ".APP")
    try:
        with open(app, "wb") as f:
            f.write(b"the application sent last year\r\n")
        fill_up(folder)
        filler = os.path.join(folder, "filler")
        os.truncate(filler, os.path.getsize(filler) - 4096)  # one page: room for TANVERON.CFG alone
        with start("/usr/bin/env PATH=/nonexistent", folder=folder) as s:
            open_form_menu(s)
            save_and_confirm(s)
            assert open(os.path.join(folder, "TANVERON.CFG"), "rb").read() == cfg_bytes(DEFAULTS)
            assert open(app, "rb").read() == b"the application sent last year\r\n", "a failed copy changed it"
            assert sorted(os.listdir(folder)) == sorted(["TANVERON.CFG", "filler", os.path.basename(app)])
            leave_without_saving(s)
    finally:
        MOUNTS.unmount(folder)
        shutil.rmtree(folder, ignore_errors=True)


def leave_with_a_failing_save(s):
    """Y at the exit question: the message stays until a key, then the program ends."""
    s.keys("Escape")
    s.wait_until(lambda: "Exit to Main Menu" not in s.text(), "the form menu to close")
    s.wait_for("Examine Information Packet")
    s.keys("Escape")
    s.wait_for(QUESTION)
    s.keys("y")
    s.wait_for(WRITE_ERROR, row=7)
    stays(s, WRITE_ERROR, 1.0)
    assert ENDED not in s.text()
    s.keys("Enter")
    s.wait_for(ENDED + "0")


def test_read_only_folder_refuses_the_save_even_for_root():
    # Root ignores a folder's permissions, so root runs the program as nobody.
    cases = [("unprivileged user", SETPRIV if os.geteuid() == 0 else "")]
    if MOUNTS.ok:
        cases.append(("read-only mount", None))
    else:
        print("SKIP read-only mount:", MOUNTS.reason)
    for what, script in cases:
        folder = tempfile.mkdtemp(prefix="tv-readonly-")
        with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
            f.write(OLD_CFG)
        before = folder_state(folder)
        if script is not None:
            os.chmod(folder, 0o555)
        else:
            MOUNTS.read_only_view(folder)
        s = start(script or "", folder=folder)
        try:
            open_form_menu(s)
            operator_name_shown(s, "old-field-0")
            save_and_expect_error(s)
            assert folder_state(folder) == before, what + ": the folder changed"
            leave_with_a_failing_save(s)
            assert folder_state(folder) == before, what + ": the folder changed at the exit"
        finally:
            s.close(keep_folder=True)
            if script is None:
                MOUNTS.unmount(folder)
            os.chmod(folder, 0o755)
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    MOUNTS = PrivateMounts()
    sys.exit(Runner(globals()).run())
