"""A save cut at every point where it changes a file: tanveron --save and the
archiver it runs (the pkzip that comes with the program, and arj on PATH) are
killed, or given EIO or ENOSPC, at each of their file-changing system calls in
turn (strace's fault injection; an I/O error stays from that call on). Afterwards TANVERON.CFG and the application
file are the old ones or the new ones, an archive present is a whole one
holding the old or the new application, a failure is never reported as
success, and the save run again succeeds and leaves no temporary file.

Each kind of call is cut at up to TANVERON_DRILL_POINTS of its calls, spread
from the first to the last (8 by default, so that the suite stays quick); 0
cuts at every one."""
import collections
import json
import os
import re
import shutil
import subprocess
import zipfile

import pytest

from harness import program as prog
from harness.faults import read

STRACE = shutil.which("strace", path="/usr/bin:/bin")
ARJ = "/usr/bin/arj"
POINTS = int(os.environ.get("TANVERON_DRILL_POINTS", "8"))
# The calls that change files, and the reading of folders (the search for
# the archiver along PATH).
KINDS = ["openat", "write", "pwrite64", "fsync", "rename", "unlink", "unlinkat", "fchmod", "chmod", "close",
         "mkdir", "getdents64"]
# How each fault is injected at a call: a kill there; an I/O error from that
# call on, as a failing disk gives; a full disk at that call alone.
FAULTS = {"kill": ("signal=KILL", ""), "EIO": ("error=EIO", "+"), "ENOSPC": ("error=ENOSPC", "")}
ID = "ABCD1234"
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}$")
PACKED = "A file named %s.%s was created and"
COPIED = "A file named %s.APP was created"


def strace_works():
    if not STRACE:
        return False
    return subprocess.run([STRACE, "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode == 0


pytestmark = pytest.mark.skipif(not strace_works(), reason="strace cannot trace here")


class Drill:
    """One folder saved into over and over, with the old and the new answers."""

    def __init__(self, binary, folder, archiver):
        self.binary, self.folder, self.archiver = binary, folder, archiver
        self.extension = "ZIP" if archiver == "pkzip" else "ARJ"
        if archiver == "arj":
            self.path = os.path.join(folder, "..", os.path.basename(folder) + "-bin")
            os.makedirs(self.path, exist_ok=True)
            if not os.path.exists(os.path.join(self.path, "arj")):
                os.symlink(ARJ, os.path.join(self.path, "arj"))
        else:
            self.path = "/nonexistent"  # the pkzip of the program's own, found beside it
        self.answers = {}
        for tag in ("old", "new"):
            self.answers[tag] = os.path.join(folder + "-" + tag + ".json")
            with open(self.answers[tag], "w") as f:
                json.dump({"qwkId": ID, "sysopName": tag.capitalize() + " Sysop", "city": tag + "ville"}, f)
        self.cfg = {}

    def run(self, tag, inject=None, trace=False):
        command = [self.binary, "--save", self.answers[tag]]
        if inject or trace:
            command = [STRACE, "-f", "-qq", "-o", self.log() if trace else "/dev/null",
                       "-e", "trace=" + ",".join(KINDS)] + (["-e", "inject=" + inject] if inject else []) + command
        env = {"PATH": self.path, "LC_ALL": "C.UTF-8", "HOME": self.folder}
        if inject or trace:
            # A sanitized program's leak check cannot run under a tracer, and
            # would end every traced run with a failure of its own.
            asan = os.environ.get("ASAN_OPTIONS", "")
            env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        done = subprocess.run(command, cwd=self.folder, capture_output=True, timeout=60, env=env)
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def log(self):
        return self.folder + "-strace.log"

    def start_from_the_old_save(self):
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        status, out = self.run("old")
        assert status == 0 and PACKED % (ID, self.extension) in out, out
        self.cfg["old"] = read(self.folder, "TANVERON.CFG")
        self.old_archive = read(self.folder, ID + "." + self.extension)

    def calls_of_each_kind(self):
        """How often the busiest process makes each kind of call in the save."""
        self.start_from_the_old_save()
        status, _ = self.run("new", trace=True)
        assert status == 0
        self.cfg["new"] = read(self.folder, "TANVERON.CFG")
        counts = collections.Counter()
        with open(self.log()) as f:
            for line in f:
                match = re.match(r"(\d+) +(\w+)\(", line)
                if match and match.group(2) in KINDS:
                    counts[match.groups()] += 1
        busiest = collections.Counter()
        for (_, kind), count in counts.items():
            busiest[kind] = max(busiest[kind], count)
        return busiest

    def archive_members(self):
        """The archive's application file, checked to be a whole archive; None
        when there is no archive."""
        path = os.path.join(self.folder, ID + "." + self.extension)
        if not os.path.exists(path):
            return None
        if self.extension == "ZIP":
            with zipfile.ZipFile(path) as z:
                assert z.testzip() is None, "a whole archive"
                return z.read(ID + ".APP")
        tested = subprocess.run([ARJ, "t", path], capture_output=True)
        assert tested.returncode == 0, "a whole archive: " + tested.stdout.decode("latin-1")
        out = self.folder + "-out"
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        extracted = subprocess.run([ARJ, "e", "-y", path, out + "/", ID + ".APP"], capture_output=True)
        assert extracted.returncode == 0
        member = read(out, ID + ".APP")
        shutil.rmtree(out)
        return member

    def check_old_or_new(self, status, out, point):
        cfg = read(self.folder, "TANVERON.CFG")
        assert cfg in (self.cfg["old"], self.cfg["new"]), point + ": TANVERON.CFG is neither the old nor the new"
        app = os.path.join(self.folder, ID + ".APP")
        if os.path.exists(app):
            assert read(self.folder, ID + ".APP") in (self.cfg["old"], self.cfg["new"]), point + ": the .APP"
        member = self.archive_members()
        if member is not None:
            assert member in (self.cfg["old"], self.cfg["new"]), point + ": the archive's application"
        # What the save says it made, it made, and with the archiver found.
        other = "ARJ" if self.extension == "ZIP" else "ZIP"
        assert PACKED % (ID, other) not in out and not os.path.exists(os.path.join(self.folder, ID + "." + other)), \
            point + ": packed by another archiver than the one found"
        if status == 0 and PACKED % (ID, self.extension) in out:
            assert cfg == self.cfg["new"] and member == self.cfg["new"], point + ": said packed, but is not"
        elif status == 0 and COPIED % ID in out:
            assert read(self.folder, ID + ".APP") == self.cfg["new"], point + ": said made, but is not"

    def check_saved_again(self, point):
        status, out = self.run("new")
        assert status == 0 and PACKED % (ID, self.extension) in out, point + ": the save again: " + out
        assert self.archive_members() == self.cfg["new"]
        left = [n for n in os.listdir(self.folder) if TEMPORARY.match(n)]
        assert left == [], point + ": temporaries left behind"


def spread(count):
    """The calls cut: all of them, or POINTS spread from the first to the last."""
    if POINTS <= 0 or count <= POINTS:
        return list(range(1, count + 1))
    return sorted({1 + round(i * (count - 1) / (POINTS - 1)) for i in range(POINTS)})


@pytest.fixture
def drill_folder(folder):
    yield folder
    for extra in ("-bin", "-out", "-old.json", "-new.json", "-strace.log"):
        path = folder + extra
        if os.path.isdir(path):
            shutil.rmtree(path, ignore_errors=True)
        elif os.path.exists(path):
            os.remove(path)


@pytest.mark.parametrize("fault", sorted(FAULTS))
@pytest.mark.parametrize("archiver", ["pkzip", "arj"])
def test_a_save_cut_at_any_point_leaves_every_file_old_or_new(binary, drill_folder, archiver, fault):
    if archiver == "arj" and not os.access(ARJ, os.X_OK):
        pytest.skip("no arj")
    drill = Drill(binary, drill_folder, archiver)
    calls = drill.calls_of_each_kind()
    assert calls["rename"] and calls["fsync"] and calls["mkdir"], calls
    for kind in KINDS:
        # An error injected into close() skips the call and leaves the
        # descriptor open, which no kernel does (close releases it even when it
        # fails): close is only killed at.
        if kind == "close" and fault != "kill":
            continue
        for when in spread(calls[kind]):
            point = "%s at %s call %d" % (fault, kind, when)
            drill.start_from_the_old_save()
            action, onwards = FAULTS[fault]
            status, out = drill.run("new", inject="%s:%s:when=%d%s" % (kind, action, when, onwards))
            drill.check_old_or_new(status, out, point)
            drill.check_saved_again(point)
