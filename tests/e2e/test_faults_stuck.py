"""An archiver that never ends: it sleeps for ever, closes its output and
sleeps, stops itself, or ignores SIGTERM. The save still reads the keyboard;
Esc or Ctrl+C ends the archiver with every process of its group, the save
says packing failed, and the application file is what is left."""
import os

import pytest

from harness import screens
from harness.faults import (back_as_before, cfg_bytes, fake_program, kill_if_running, leave_without_saving,
                            open_form_menu, read, running, sample_fields, save, status_script)

CFG = cfg_bytes(sample_fields("stuck"))
APP = "STUCK-12.APP"
APP_NOTICE = "A file named STUCK-12.APP was created"
FAILED = "Packing failed."

# Each notes its process id and that of a helper it leaves in its group.
START = 'echo $$ > "$HERE/pkzip.pid"\nsleep 1000 &\necho $! > "$HERE/helper.pid"\n'
ARCHIVERS = [
    ("sleeps_for_ever", START + "while :; do sleep 1; done"),
    ("closes_its_output_and_sleeps", START + "exec >&- 2>&-\nexec sleep 1000"),
    ("stops_itself", START + "kill -STOP $$\nwhile :; do sleep 1; done"),
    ("ignores_sigterm", "trap '' TERM\n" + START + "while :; do sleep 1; done"),
]


@pytest.mark.parametrize("key", ["Escape", "C-c"])
@pytest.mark.parametrize("what, body", ARCHIVERS, ids=[a[0] for a in ARCHIVERS])
def test_stuck_archiver_is_cancelled_and_leaves_no_process(tanveron, folder, what, body, key):
    fake_program(folder, "pkzip", body)
    # Ctrl+C reaches the pane's whole foreground group: the shell around the
    # program catches it, as an interactive shell would not see it at all.
    script = status_script("/usr/bin/env PATH=%s:/usr/bin:/bin" % folder, before="trap : INT; ")
    s = tanveron(script=script, folder=folder, files={"TANVERON.CFG": CFG})
    open_form_menu(s)
    before = save(s)
    pids = []
    try:
        def started():
            names = ("pkzip.pid", "helper.pid")
            if all(os.path.exists(os.path.join(folder, n)) and read(folder, n).strip() for n in names):
                pids[:] = [int(read(folder, n)) for n in names]
            return bool(pids)
        s.wait_until(started, "the archiver and its helper to start")
        assert all(running(p) for p in pids)
        s.keys(key)
        s.wait_for(screens.BOX_END, timeout=10)
        box = s.text()
        assert APP_NOTICE in box, box
        assert box.split("\n")[6].startswith(FAILED), box
        s.wait_until(lambda: not any(running(p) for p in pids), "the archiver's processes to end")
        assert read(folder, APP) == CFG
        assert screens.MAIN_MENU not in box and s.pane_format("alternate_on") == "1", "the program goes on"
        back_as_before(s, before)
        leave_without_saving(s)
    finally:
        for p in pids:
            kill_if_running(p)
