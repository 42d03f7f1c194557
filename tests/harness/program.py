"""Where the program is, the folders it runs in, and its peak memory."""
import os
import shutil
import tempfile

from . import proc

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKET_DIR = os.path.join(SOURCE, "examples", "packet")


def build_dir():
    """The build folder under test: TANVERON_BUILD, else build/ of the source tree."""
    return os.environ.get("TANVERON_BUILD") or os.path.join(SOURCE, "build")


def binary():
    """The program under test: TANVERON_BIN, else the one in the build folder."""
    return os.environ.get("TANVERON_BIN") or os.path.join(build_dir(), "shell", "tanveron")


def copy_alone(program, folder):
    """A copy of the program in `folder` with nothing beside it: a program
    copied away from its installed tree, which finds no helper programs (no
    pkzip of its own) and no installed packet."""
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    return copy


def pkzip_dir():
    return os.path.join(build_dir(), "tools", "pkzip")


def packet_files():
    """The sample information packet, by file name."""
    files = {}
    for name in sorted(os.listdir(PACKET_DIR)):
        with open(os.path.join(PACKET_DIR, name), "rb") as f:
            files[name] = f.read()
    return files


def fresh_folder(files=None, prefix="tanveron-test-"):
    """A new scratch folder holding the given files (name -> bytes)."""
    folder = tempfile.mkdtemp(prefix=prefix)
    for name, data in (files or {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder


def remove_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)


def peak_memory_mb(pid):
    """The process's peak resident memory in MiB."""
    peak = proc.status_kb(pid, "VmHWM")
    assert peak, "no VmHWM for %d" % pid
    return peak / 1024.0


def sanitized_build(program):
    """Sanitizer builds need several times the memory of a plain one."""
    try:
        with open(program, "rb") as f:
            return b"__asan_init" in f.read()
    except OSError:
        return False
