"""Fixtures of the end-to-end suite: the program under test, scratch folders
it runs in, its terminals (tmux panes and pseudo-terminals), and the private
mount namespace of the fault drills."""
import os
import sys

import pytest

sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import faults, program as prog  # noqa: E402
from harness.pty import PtyProcess  # noqa: E402
from harness.tmux import TmuxSession  # noqa: E402


@pytest.fixture(scope="session")
def binary():
    """The built program: TANVERON_BIN, else build/shell/tanveron."""
    path = prog.binary()
    if not os.access(path, os.X_OK):
        pytest.fail("no program at %s: build it, or set TANVERON_BIN" % path)
    return path


@pytest.fixture(scope="session")
def lone_binary(binary):
    """The built program copied alone into a folder of its own: no helper
    programs and no installed packet beside it."""
    home = prog.fresh_folder(prefix="tanveron-alone-")
    yield prog.copy_alone(binary, home)
    prog.remove_folder(home)


@pytest.fixture
def folder():
    """A scratch folder of the test's own, removed afterwards."""
    path = prog.fresh_folder(prefix="tanveron-e2e-")
    yield path
    os.chmod(path, 0o755)
    prog.remove_folder(path)


@pytest.fixture
def work():
    """(folder, tmpdir): a scratch folder to run the program in and a private
    TMPDIR for it, both removed afterwards."""
    path = prog.fresh_folder(prefix="tanveron-e2e-")
    tmpdir = prog.fresh_folder(prefix="tanveron-e2e-tmp-")
    yield path, tmpdir
    prog.remove_folder(path)
    prog.remove_folder(tmpdir)


@pytest.fixture
def tanveron(binary, folder, request):
    """Starts the program in a tmux pane: tanveron(alone=False, **TmuxSession
    options); alone=True starts the copy without helper programs or packet. By
    default each session runs in a folder of its own; every session is closed
    when the test ends."""
    sessions = []

    def start(alone=False, **options):
        s = TmuxSession(binary=request.getfixturevalue("lone_binary") if alone else binary, **options)
        sessions.append(s)
        return s
    yield start
    for s in sessions:
        s.close()


@pytest.fixture
def with_status(tanveron):
    """Starts the program under a shell that reports its exit status and stays:
    with_status(wrapper="", alone=False, **TmuxSession options)."""
    def start(wrapper="", **options):
        return tanveron(script=faults.status_script(wrapper), **options)
    return start


@pytest.fixture
def on_pty(binary, folder):
    """Starts the program on a pseudo-terminal of 80 x 25 that keeps every byte:
    on_pty(env) with the environment's additions."""
    processes = []

    def start(env):
        environment = {"PATH": "/usr/bin:/bin", "HOME": folder}
        environment.update(env)
        p = PtyProcess([binary], folder, environment, emulate=False, keep_all=True)
        processes.append(p)
        return p
    yield start
    for p in processes:
        p.close()


@pytest.fixture(scope="session")
def mounts():
    """Mounts that this test process alone sees (needs root)."""
    return faults.PrivateMounts()


@pytest.fixture
def need_mounts(mounts):
    if not mounts.ok:
        pytest.skip(mounts.reason)
    return mounts
