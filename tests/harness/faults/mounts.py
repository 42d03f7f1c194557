"""A private mount namespace for the drills' small file systems and
read-only folders."""
import ctypes
import os
import subprocess
import tempfile

CLONE_NEWNS = 0x00020000


class PrivateMounts:
    """Mounts made in a mount namespace of this test process alone: the tmux
    server and the program (its children) see them, the rest of the machine
    never does, and they vanish with the process."""

    def __init__(self):
        self.ok = False
        self.reason = ""
        if os.geteuid() != 0:
            self.reason = "mounting needs root"
            return
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWNS) != 0:
            self.reason = "unshare(CLONE_NEWNS) failed: %s" % os.strerror(ctypes.get_errno())
            return
        r = subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True, text=True)
        if r.returncode != 0:
            self.reason = "mount --make-rprivate failed: " + r.stderr.strip()
            return
        self.ok = True

    def tmpfs(self, size):
        folder = tempfile.mkdtemp(prefix="tv-small-disk-")
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0755" % size, "tmpfs", folder],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise AssertionError("mount -t tmpfs failed: " + r.stderr.strip())
        return folder

    def read_only_view(self, folder):
        """The folder bound over itself read-only: refused even to root."""
        for args in (["--bind", folder, folder], ["-o", "remount,bind,ro", folder]):
            r = subprocess.run(["mount"] + args, capture_output=True, text=True)
            if r.returncode != 0:
                raise AssertionError("mount %s failed: %s" % (" ".join(args), r.stderr.strip()))

    @staticmethod
    def unmount(folder):
        subprocess.run(["umount", "-l", folder], capture_output=True)
