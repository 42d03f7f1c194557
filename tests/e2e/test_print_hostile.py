"""The reader against archives made to attack it: names and answers that hold
escape sequences, line ends and C1 controls, a cut ARJ that arj spins on, an
arj that never ends, and signals while arj runs. Whatever comes, the reader
writes nothing a terminal acts on, ends within seconds with one line, and
leaves neither a process nor its private folder behind."""
import os
import signal
import subprocess
import time
import zipfile
import zlib

import pytest

from harness import config_layout as layout
from harness.faults import cfg_bytes, fake_program, sample_fields
from harness.proc import running
from harness.program import fresh_folder, remove_folder
from harness.waiting import wait_until

ARJ = "/usr/bin/arj"
ESCAPES = b"\x1b[2J\x1b]0;owned\x07\x1b[41m"
FORGED_LINE = "  Applying SysOp's Name:      Forged"
LABEL_LINES = len(layout.ANSWER_KEYS)  # one a line under each name
need_arj = pytest.mark.skipif(not os.path.exists(ARJ), reason="needs " + ARJ)


def environment(tmpdir, locale="C.UTF-8", path="/usr/bin:/bin"):
    return {"PATH": path, "TMPDIR": tmpdir, "LC_ALL": locale}


def make_arj(folder, archive, members):
    """An ARJ archive made by arj of the members (name -> bytes)."""
    packing = fresh_folder(members, prefix="tanveron-e2e-")
    subprocess.run([ARJ, "a", archive] + sorted(members), cwd=packing, check=True, capture_output=True)
    with open(os.path.join(packing, archive), "rb") as f:
        data = f.read()
    remove_folder(packing)
    with open(os.path.join(folder, archive), "wb") as f:
        f.write(data)
    return data


def renamed_arj_member(data, old, new):
    """The archive with a member's name changed to one of the same length (arj
    takes no '[' in a name it is given), its header's CRC made right again."""
    assert len(old) == len(new)
    at = data.index(old + b"\x00")
    start = data.rindex(b"\x60\xea", 0, at)
    size = int.from_bytes(data[start + 2:start + 4], "little")
    header = bytearray(data[start + 4:start + 4 + size])
    header[at - start - 4:at - start - 4 + len(old)] = new
    crc = zlib.crc32(bytes(header)).to_bytes(4, "little")
    return data[:start + 4] + bytes(header) + crc + data[start + 8 + size:]


def check_nothing_acted_on(out, err, locale):
    for stream in (out, err):
        assert b"\x1b" not in stream and b"\x7f" not in stream, stream
        assert all(b >= 0x20 or b == 0x0A for b in stream), stream
        if locale == "C":
            assert all(b < 0x80 for b in stream), stream
        else:
            assert not any(0x80 <= ord(c) <= 0x9F for c in stream.decode("utf-8")), stream


def application_blocks(out):
    """The printed applications: each a name line and its answer lines."""
    blocks = out.decode("utf-8", "replace").split("\n\n")
    return [b.rstrip("\n").split("\n") for b in blocks if b]


@pytest.mark.parametrize("locale", ["C.UTF-8", "C"])
def test_names_and_answers_that_hold_controls_print_as_look_alikes(binary, work, locale):
    folder, tmpdir = work
    fields = sample_fields("esc")
    fields[0] = b"Jane" + ESCAPES  # an answer with escapes in it
    app = cfg_bytes(fields)
    with zipfile.ZipFile(os.path.join(folder, "NAMES.ZIP"), "w") as z:
        z.writestr("A.APP\n" + FORGED_LINE + "\nB.APP", app)
        # libzip takes a name flagged UTF-8 that holds ESC for a broken archive:
        # this one comes unflagged, as bytes.
        z.writestr(ESCAPES.decode() + "C.APP", app)
        z.writestr("D\u009b2J\u0085.APP", app)
    files = ["NAMES.ZIP"]
    if os.path.exists(ARJ):
        placeholder = b"X" * len(ESCAPES) + b"E.APP"
        data = make_arj(folder, "NAMES.ARJ", {placeholder.decode(): app})
        with open(os.path.join(folder, "NAMES.ARJ"), "wb") as f:
            f.write(renamed_arj_member(data, placeholder, ESCAPES + b"E.APP"))
        files.append("NAMES.ARJ")
    done = subprocess.run([binary, "--print"] + files, cwd=folder, capture_output=True, timeout=60,
                          env=environment(tmpdir, locale))
    assert (done.returncode, done.stderr) == (0, b""), done.stderr
    check_nothing_acted_on(done.stdout, done.stderr, locale)
    blocks = application_blocks(done.stdout)
    assert len(blocks) == 3 + (len(files) - 1), done.stdout
    for block in blocks:
        assert len(block) == 1 + LABEL_LINES, block
        assert all(line.startswith("  ") for line in block[1:]), block
    assert FORGED_LINE not in done.stdout.decode("utf-8", "replace").splitlines()


def reader_processes(tmpdir):
    """Processes whose command line names something in the TMPDIR (arj, given
    the link in its private folder)."""
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if tmpdir.encode() in f.read() and running(int(pid)):
                        found.append(int(pid))
            except OSError:
                pass
    return found


def sleeping_arj(folder):
    """A fake arj that never ends, with a helper in its group that tells its pid."""
    bin_folder = os.path.join(folder, "bin")
    os.mkdir(bin_folder)
    pid_file = os.path.join(folder, "helper.pid")
    fake_program(bin_folder, "arj", "sleep 60 &\necho $! > '%s'\nexec sleep 60" % pid_file)
    return bin_folder, pid_file


def cut_arj(folder):
    """The first 120 bytes of a real ARJ of an application's box, which arj spins on."""
    border = [b"*" * 78 + b"\r\n"]
    box = b"".join(border * len(layout.HEADER) + [b"field %d\r\n" % i for i in range(len(layout.FIELDS))] + border)
    data = make_arj(folder, "R.ARJ", {"R.APP": box})
    with open(os.path.join(folder, "CUT.ARJ"), "wb") as f:
        f.write(data[:120])


@need_arj
@pytest.mark.parametrize("case", ["cut", "sleeping"])
def test_an_arj_that_would_not_end_is_stopped_within_seconds_leaving_nothing(binary, work, case):
    folder, tmpdir = work
    path, pid_file = "/usr/bin:/bin", None
    if case == "cut":
        cut_arj(folder)
    else:
        make_arj(folder, "CUT.ARJ", {"R.APP": b"x"})
        bin_folder, pid_file = sleeping_arj(folder)
        path = bin_folder + ":" + path
    start = time.monotonic()
    done = subprocess.run([binary, "--print", "CUT.ARJ"], cwd=folder, capture_output=True, timeout=60,
                          env=environment(tmpdir, path=path))
    took = time.monotonic() - start
    assert took < 10, took
    lines = done.stderr.decode().splitlines()
    assert done.returncode == 1 and len(lines) == 1, lines
    assert "was stopped (a damaged or hostile archive)" in lines[0], lines
    assert os.listdir(tmpdir) == [], "the private folder is removed"
    assert reader_processes(tmpdir) == []
    if pid_file:
        helper = int(open(pid_file).read())
        wait_until(lambda: not running(helper), "the end of the helper arj left in its group", timeout=5)
    print("%s ARJ: ended after %.1f s: %s" % (case, took, lines[0]))


@need_arj
@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP], ids=lambda s: s.name)
def test_a_signal_while_arj_runs_ends_it_and_removes_the_private_folder(binary, work, sig):
    folder, tmpdir = work
    make_arj(folder, "ONE.ARJ", {"R.APP": b"x"})
    bin_folder, pid_file = sleeping_arj(folder)
    reader = subprocess.Popen([binary, "--print", "ONE.ARJ"], cwd=folder, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=environment(tmpdir, path=bin_folder + ":/usr/bin:/bin"))
    try:
        wait_until(lambda: os.path.exists(pid_file) and os.path.getsize(pid_file) > 0, "the fake arj's start")
        assert len(os.listdir(tmpdir)) == 1, "the private folder exists while arj runs"
        reader.send_signal(sig)
        reader.wait(timeout=10)
    finally:
        if reader.poll() is None:
            reader.kill()
    assert reader.returncode == -sig, reader.stderr.read()
    assert os.listdir(tmpdir) == [], "the private folder is removed"
    helper = int(open(pid_file).read())
    wait_until(lambda: not running(helper) and reader_processes(tmpdir) == [], "the end of arj's process group",
               timeout=5)
