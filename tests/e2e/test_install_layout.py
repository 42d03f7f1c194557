"""The program finds its helper programs and its packet from its own place: in
the build, and in a tree installed under a prefix and then moved elsewhere."""
import os
import subprocess

from harness import installed
from harness.program import build_dir, fresh_folder, remove_folder


def test_the_build_finds_its_packet_and_helpers(binary):
    installed.check_run_from_an_empty_folder(binary)


def test_an_installed_tree_moved_elsewhere_works(binary):
    scratch = fresh_folder(prefix="tanveron-e2e-prefix-")
    try:
        first = os.path.join(scratch, "first")
        subprocess.run([os.environ.get("CMAKE", "cmake"), "--install", build_dir(), "--prefix", first], check=True,
                       capture_output=True)
        moved = os.path.join(scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(moved))
        os.rename(first, moved)
        program = os.path.join(moved, "bin", os.path.basename(binary))
        installed.check_run_from_an_empty_folder(program)
    finally:
        remove_folder(scratch)
