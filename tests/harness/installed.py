"""The program as a user meets it once installed: started from an empty folder
with PATH empty, so everything it uses comes from its own tree. The pager shows
the installed packet's history, the save packs the application with the pkzip
that comes with the program, and --print --json reads that archive back through
the installed application reader. Used by the end-to-end tests (on the build
and on an installed tree moved elsewhere) and by the package's own tests (on
the installed package); a failure raises AssertionError."""
import json
import subprocess

from . import program as prog
from . import screens
from .tmux import TmuxSession

SYSOP = "Jane Q. Sysop"
QWK_ID = "rusty01"
ARCHIVE = "RUSTY01.ZIP"


def save_an_application(s):
    """Reads the history, types the SysOp's name and the packet id, saves."""
    s.wait_for(screens.MAIN_MENU)
    s.keys("h")
    s.wait_for(screens.MORE, row=24)
    assert "THE TANVERON BBS NETWORK" in s.text(), "the installed packet's history:\n" + s.text()
    s.keys("s")
    s.wait_for(screens.CLOSING)
    s.keys("Enter")
    screens.open_operator_form(s)
    screens.answer(s, "s", SYSOP)
    screens.close_form(s)
    s.keys("y")
    s.wait_for(screens.SYSTEM_FORM)
    screens.answer(s, "b", QWK_ID)
    screens.close_form(s, screens.SYSTEM_FORM)
    s.keys("s")
    s.wait_for(screens.BOX_END, timeout=20)
    assert "A file named %s was created and" % ARCHIVE in s.text(), s.text()


def print_as_json(binary, folder):
    done = subprocess.run([binary, "--print", "--json", ARCHIVE], cwd=folder, capture_output=True, timeout=60,
                          env={"PATH": "", "LC_ALL": "C.UTF-8"})
    assert done.returncode == 0, done.stderr.decode()
    applications = json.loads(done.stdout)
    assert len(applications) == 1, applications
    return applications[0]


def check_run_from_an_empty_folder(binary):
    folder = prog.fresh_folder(prefix="tanveron-installed-")
    try:
        with TmuxSession(binary=binary, folder=folder, env={"PATH": ""}) as s:
            save_an_application(s)
        application = print_as_json(binary, folder)
        assert application["sysopName"] == SYSOP, application
        assert application["qwkId"] == QWK_ID.upper(), application
    finally:
        prog.remove_folder(folder)
