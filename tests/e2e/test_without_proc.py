"""Without /proc (a build chroot, a sandbox) the program cannot read its own
place, and finds its helpers and its packet in the folders it was configured
to be installed in. The build is installed into a scratch tree, which a mount
namespace of the program's own shows at the configured prefix, with an empty
/proc: there --save with PATH empty packs with the installed pkzip, --print
reads the archive back through the installed reader, and --help says which
folder it went by."""
import json
import os
import re
import subprocess

import pytest

from harness.faults import cfg_bytes, sample_fields
from harness.program import build_dir, sanitized_build

QWK_ID = b"NOPROC01"
# Runs as root in a mount namespace of its own: the installed tree ($1) shown
# at the configured prefix ($2), /proc hidden under an empty file system, then
# the program in the working folder ($3) with PATH empty and the rest of the
# arguments.
HIDE_PROC = r'''
set -e
mount --bind "$1" "$2"
mount -t tmpfs -o mode=0755 tmpfs /proc
test ! -e /proc/self/exe
cd "$3"
shift 3
exec /usr/bin/env -i PATH= LC_ALL=C.UTF-8 "$@"
'''


def configured_prefix():
    with open(os.path.join(build_dir(), "CMakeCache.txt")) as f:
        found = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", f.read(), re.M)
    assert found, "no CMAKE_INSTALL_PREFIX in the build's CMakeCache.txt"
    return found.group(1)


def namespace_command():
    """unshare's words for a mount namespace with the power to mount in it: as
    root, a mount namespace; otherwise a user namespace too, where the system
    allows one. Also the reason when it cannot be had."""
    command = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command[1:1] = ["--user", "--map-root-user"]
    try:
        tried = subprocess.run(command + ["mount", "-t", "tmpfs", "tmpfs", "/proc"], capture_output=True, text=True,
                               timeout=30)
    except FileNotFoundError:
        return None, "no unshare on this system"
    if tried.returncode != 0:
        return None, "cannot hide /proc in a mount namespace here: " + tried.stderr.strip()
    return command, ""


@pytest.fixture(scope="module")
def hidden_proc(binary, tmp_path_factory):
    """run(args, cwd): the installed program run with /proc hidden; returns
    the finished process."""
    if sanitized_build(binary):
        pytest.skip("the sanitizers' run-time reads /proc")
    command, reason = namespace_command()
    if command is None:
        pytest.skip(reason)
    prefix = configured_prefix()
    if not os.path.isdir(prefix):
        pytest.skip("the configured prefix %s is not a folder to show the installed tree at" % prefix)
    tree = tmp_path_factory.mktemp("tree")
    subprocess.run([os.environ.get("CMAKE", "cmake"), "--install", build_dir(), "--prefix", str(tree)], check=True,
                   capture_output=True)
    program = os.path.join(prefix, "bin", os.path.basename(binary))

    def run(args, cwd):
        return subprocess.run(command + ["sh", "-c", HIDE_PROC, "hide-proc", str(tree), prefix, str(cwd), program]
                              + args, capture_output=True, timeout=60)
    return run


def test_saved_packed_and_printed_with_the_installed_helpers(hidden_proc, tmp_path):
    answers = tmp_path / "answers.cfg"
    fields = sample_fields("noproc")
    fields[12] = QWK_ID
    answers.write_bytes(cfg_bytes(fields))
    work = tmp_path / "work"
    work.mkdir()

    saved = hidden_proc(["--save", str(answers)], work)
    assert saved.returncode == 0, saved.stderr.decode()
    assert b"A file named NOPROC01.ZIP was created" in saved.stdout, saved.stdout.decode()
    assert sorted(os.listdir(work)) == ["NOPROC01.ZIP", "TANVERON.CFG"]

    printed = hidden_proc(["--print", "--json", "NOPROC01.ZIP"], work)
    assert printed.returncode == 0, printed.stderr.decode()
    [application] = json.loads(printed.stdout)
    assert application["qwkId"] == QWK_ID.decode(), application


def test_the_help_names_the_configured_folder_it_went_by(hidden_proc, tmp_path):
    shown = hidden_proc(["--help"], tmp_path)
    assert shown.returncode == 0, shown.stderr.decode()
    packet = os.path.join(configured_prefix(), "share", "tanveron", "packet")
    assert ("Installed packet folder: %s\n  (from the configured folder" % packet).encode() in shown.stdout, \
        shown.stdout.decode()
