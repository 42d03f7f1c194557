"""The coordinator's desk over an inbox of 1,000 applications made by the
program's own save (half ZIP, half ARJ): each application printed as soon as
it is read, arj found along a PATH of relative entries as the save finds it,
--check finding exactly the faults planted among them, and --csv giving the
same answers as --json."""
import csv
import io
import json
import os
import select
import shutil
import signal
import subprocess
import time
import zipfile

import pytest

from harness import inbox
from harness.faults import fake_program
from harness.program import fresh_folder, remove_folder
from harness.waiting import wait_until

pytestmark = pytest.mark.skipif(not os.path.exists(inbox.ARJ), reason="needs " + inbox.ARJ)

SENT_BACK = 1


@pytest.fixture
def received(binary, work):
    """The inbox copied into the work folder: its folder and the archives' names."""
    cached, names = inbox.cached_inbox(binary, 1000)
    folder, _ = work
    for name in names:
        shutil.copy(os.path.join(cached, name), folder)
    return folder, names


def run(binary, folder, tmpdir, *args, path="/usr/bin:/bin"):
    done = subprocess.run([binary] + list(args), cwd=folder, capture_output=True, timeout=120,
                          env={"PATH": path, "TMPDIR": tmpdir, "LC_ALL": "C.UTF-8"})
    assert os.listdir(tmpdir) == [], "the private folder is removed"
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def json_name(application):
    if application["file"] is None:
        return application["archive"] + ":" + application["member"]
    return application["file"]


def member_of(name):
    return name + ":" + name[:-4] + ".APP"


def read_until(stream, done, timeout, output=b""):
    """Reads the pipe as the output comes, after what was read already, until
    done(output) or the time is up."""
    deadline = time.monotonic() + timeout
    while not done(output):
        left = deadline - time.monotonic()
        assert left > 0, "timed out; the output so far: %r" % output[-300:]
        ready, _, _ = select.select([stream], [], [], left)
        if ready:
            chunk = os.read(stream.fileno(), 65536)
            assert chunk, "the output ended early: %r" % output[-300:]
            output += chunk
    return output


@pytest.mark.parametrize("form", ["text", "json"])
def test_each_application_is_printed_before_the_next_archive_is_read_and_an_interrupt_leaves_it_whole(
        binary, received, work, form):
    """The tenth archive keeps arj waiting until the test lets it go, which it
    never does: the first nine come out meanwhile, and Ctrl+C leaves them whole
    (the JSON array closed)."""
    folder, names = received
    _, tmpdir = work
    shutil.copy(os.path.join(folder, names[9]), os.path.join(folder, "BLOCK.ARJ"))
    files = names[:9] + ["BLOCK.ARJ"] + names[10:]
    bin_folder = fresh_folder(prefix="tanveron-e2e-bin-")
    release = os.path.join(bin_folder, "release")
    os.mkfifo(release)
    fake_program(bin_folder, "arj", 'case "$(/usr/bin/readlink "$4")" in */BLOCK.ARJ) read x < %s;; esac\n'
                 'exec %s "$@"' % (release, inbox.ARJ))
    args = ["--print"] + (["--json"] if form == "json" else []) + files
    reader = subprocess.Popen([binary] + args, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env={"PATH": bin_folder, "TMPDIR": tmpdir, "LC_ALL": "C.UTF-8"})
    try:
        # arj ends a run after 5 s, so the first application must come well within them.
        ends = b"\n  }" if form == "json" else b"  Features 2:"
        out = read_until(reader.stdout, lambda out: ends in out, 4)
        out = read_until(reader.stdout, lambda out: out.count(ends) == 9, 4, out)
        wait_until(lambda: len(os.listdir(tmpdir)) == 1, "arj waiting on the tenth archive")
        reader.send_signal(signal.SIGINT)
        out += reader.stdout.read()
        assert reader.wait(timeout=10) == -signal.SIGINT
    finally:
        reader.kill()
        reader.wait()
        remove_folder(bin_folder)
    assert os.listdir(tmpdir) == [], "the private folder is removed"
    text = out.decode("utf-8")
    if form == "json":
        assert [json_name(a) for a in json.loads(text)] == [member_of(n) for n in names[:9]]
    else:
        blocks = text.split("\n\n")
        assert [b.splitlines()[0] for b in blocks] == [member_of(n) for n in names[:9]]
        assert all(len(b.strip("\n").splitlines()) == 19 for b in blocks), text


# PATH, and where arj is put for it, from the work folder (the reader runs in "in").
ARJ_HOMES = {"../arjbin": "arjbin", "arjbin": "in/arjbin", ".": "in", "": "in", "/nonexistent::/nonexistent2": "in"}


@pytest.mark.parametrize("path", sorted(ARJ_HOMES))
def test_arj_is_found_along_relative_and_empty_path_entries(binary, received, work, path):
    folder, names = received
    _, tmpdir = work
    cwd = os.path.join(folder, "in")
    os.mkdir(cwd)
    for name in names[:10]:
        os.rename(os.path.join(folder, name), os.path.join(cwd, name))
    home = os.path.join(folder, ARJ_HOMES[path])
    os.makedirs(home, exist_ok=True)
    os.symlink(inbox.ARJ, os.path.join(home, "arj"))
    status, out, err = run(binary, cwd, tmpdir, "--print", "--json", *names[:10], path=path)
    assert (status, err) == (0, ""), err
    assert [json_name(a) for a in json.loads(out)] == [member_of(n) for n in names[:10]]


@pytest.fixture
def planted(binary, received):
    """The inbox with one of each fault planted: an unanswered question, the
    packet id CON, a re-sent application with one answer changed, a renamed
    archive and an archive of two applications. The files, and what --check
    is to find, by check."""
    folder, names = received
    making = fresh_folder(prefix="tanveron-e2e-making-")
    try:
        unanswered = dict(inbox.answers(2001), qwkId="U0000001", voicePhone=None)
        shutil.move(inbox.save(binary, making, unanswered, "zip"), folder)
        app = inbox.saved_bytes(binary, making, dict(inbox.answers(2002), qwkId="CONTEMP1"))
        with zipfile.ZipFile(os.path.join(folder, "CON.ZIP"), "w") as z:
            z.writestr("CON.APP", app.replace(b"\r\nCONTEMP1\r\n", b"\r\nCON\r\n"))
        os.mkdir(os.path.join(folder, "resent"))
        shutil.move(inbox.save(binary, making, dict(inbox.answers(5), bbsName="The Rusty Modem II"), "zip"),
                    os.path.join(folder, "resent"))
        os.rename(os.path.join(folder, names[6]), os.path.join(folder, "RENAMED.ZIP"))
        with zipfile.ZipFile(os.path.join(folder, "T0000001.ZIP"), "w") as z:
            for i, qwk_id in ((2003, "T0000001"), (2004, "T0000002")):
                z.writestr(qwk_id + ".APP", inbox.saved_bytes(binary, making, dict(inbox.answers(i), qwkId=qwk_id)))
    finally:
        remove_folder(making)
    files = (names[:6] + ["RENAMED.ZIP"] + names[7:] + ["U0000001.ZIP", "CON.ZIP", "resent/M0000005.ZIP",
                                                       "T0000001.ZIP"])
    expected = {
        ("unanswered", ("U0000001.ZIP:U0000001.APP",), ("voicePhone",)),
        ("packetId", ("CON.ZIP:CON.APP",), "CON"),
        ("duplicateId", ("M0000005.ZIP:M0000005.APP", "resent/M0000005.ZIP:M0000005.APP"), ("bbsName",)),
        ("archiveName", ("RENAMED.ZIP:M0000007.APP",), "M0000007"),
        ("severalApplications", ("T0000001.ZIP:T0000001.APP", "T0000001.ZIP:T0000002.APP"), "T0000001.ZIP"),
    }
    return folder, files, expected


def finding_of(f):
    """A finding as (check, its applications, what it says of them)."""
    where = tuple(json_name(a) for a in f["applications"])
    said = {"unanswered": lambda: tuple(a["key"] for a in f["answers"]),
            "packetId": lambda: f["qwkId"],
            "duplicateId": lambda: None if f["identical"] else tuple(a["key"] for a in f["answers"]),
            "archiveName": lambda: f["qwkId"],
            "severalApplications": lambda: f["archive"]}[f["check"]]()
    return f["check"], where, said


def test_check_finds_exactly_the_planted_faults(binary, planted, work):
    folder, files, expected = planted
    _, tmpdir = work
    status, out, err = run(binary, folder, tmpdir, "--check", "--json", *files)
    assert (status, err) == (SENT_BACK, ""), err
    report = json.loads(out)
    assert {finding_of(f) for f in report["findings"]} == expected
    assert len(report["findings"]) == len(expected)
    assert (report["checked"], report["sentBack"]) == (1005, 7)
    con = next(f for f in report["findings"] if f["check"] == "packetId")
    assert con["reason"].startswith('packet ID "CON" names a DOS device, not a file.'), con

    status, out, err = run(binary, folder, tmpdir, "--check", *files)
    assert (status, err) == (SENT_BACK, ""), err
    assert out.splitlines() == [
        "RENAMED.ZIP: named other than the packet ID of the application in it, M0000007",
        "U0000001.ZIP:U0000001.APP: not answered: SysOp's Voice Phone Number",
        "CON.ZIP:CON.APP: the save would refuse the .QWK packet ID: packet ID \"CON\" names a DOS device, not a"
        " file. Please change it in the System Information form and save again.",
        "T0000001.ZIP: holds 2 applications", "  T0000001.ZIP:T0000001.APP", "  T0000001.ZIP:T0000002.APP",
        "packet ID M0000005: 2 applications, differing in BBS's Name",
        "  M0000005.ZIP:M0000005.APP", "  resent/M0000005.ZIP:M0000005.APP",
        "1005 applications checked: 7 would be sent back",
    ]


def test_check_passes_a_clean_inbox(binary, received, work):
    folder, names = received
    _, tmpdir = work
    status, out, err = run(binary, folder, tmpdir, "--check", *names)
    assert (status, out, err) == (0, "1000 applications checked: all pass\n", "")
    status, out, err = run(binary, folder, tmpdir, "--check", "--json", *names)
    assert status == 0 and json.loads(out) == {"checked": 1000, "sentBack": 0, "notRead": 0, "findings": []}


def test_csv_gives_the_answers_of_the_json_unanswered_and_empty_told_apart(binary, planted, work):
    folder, files, _ = planted
    _, tmpdir = work
    status, out, err = run(binary, folder, tmpdir, "--print", "--json", *files)
    assert (status, err) == (0, ""), err
    applications = json.loads(out)
    status, table, err = run(binary, folder, tmpdir, "--print", "--csv", *files)
    assert (status, err) == (0, ""), err
    assert "\r\n" in table and table.endswith("\r\n")
    rows = list(csv.reader(io.StringIO(table, newline="")))
    assert rows[0] == list(applications[0].keys()) + ["unanswered"]
    assert len(rows) == 1 + len(applications)
    read_back = []
    for row in rows[1:]:
        fields = dict(zip(rows[0], row))
        unanswered = fields.pop("unanswered").split()
        read_back.append({k: None if (k in unanswered or (k in ("file", "archive", "member") and v == "")) else v
                          for k, v in fields.items()})
    assert read_back == applications
    values = [v for a in applications for v in a.values()]
    assert None in values and "" in values, "both unanswered and empty answers are among them"
