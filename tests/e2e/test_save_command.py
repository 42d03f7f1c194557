"""tanveron --save FILE: an application saved from a file without the screens.
Applications typed into the forms and packed by pkzip and by arj go round
through --print --json and --save to the same application file; a read-only
folder and a dry run change nothing; a saved TANVERON.CFG opens in the forms
with every answer in its place."""
import json
import os
import shutil
import signal
import subprocess
import zipfile

import pytest

from harness import proc, screens
from harness.faults import cfg_bytes, folder_state, read, sample_fields
from harness.program import fresh_folder, packet_files, pkzip_dir, remove_folder
from harness.tmux import TmuxSession
from harness.waiting import wait_until

SETPRIV = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
ARJ = "/usr/bin/arj"
# Typed into the forms (hot key, answer); lower case where the field
# upper-cases it; Street Address and Features 2 left unanswered.
OPERATOR = [("s", "Jane Q. Sysop"), ("c", "Lanternfield"), ("t", "oh"), ("z", "44101-1234"),
            ("v", "555-call-now"), ("d", "04/01/70")]
SYSTEM = [("Enter", "The Rusty Modem"), ("p", "555-bbs-line"), ("m", "c"), ("v", "zy"), ("a", "n"),
          ("b", "rusty01"), ("o", "01/02/93"), ("n", "250"), ("h", "None yet"), ("1", "Doors, QWK mail")]
# Every answer, each shown whole in its place in the forms: key -> (value, column, row).
EVERY_ANSWER = {
    "sysopName": ("Jane Q. Sysop", 37, 8), "streetAddress": ("12 Lantern Row", 37, 9),
    "city": ("Lanternfield", 37, 10), "state": ("OH", 37, 11), "zipCode": ("44101-1234", 37, 12),
    "voicePhone": ("555-CALL-NOW", 37, 13), "birthDate": ("04/01/70", 37, 14),
    "bbsName": ("The Rusty Modem", 37, 5), "bbsPhone": ("555-BBS-LINE", 37, 6), "modemSpeed": ("C", 37, 7),
    "verification": ("ZY", 37, 8), "access": ("N", 37, 9), "qwkId": ("RUSTY01", 37, 10),
    "onlineSince": ("01/02/93", 37, 11), "userCount": ("250", 37, 12), "hubSystem": ("None yet", 37, 13),
    "features1": ("Doors, QWK mail, Fido echoes and a caf\u00e9", 20, 16), "features2": ("Open all night", 20, 17),
}
OPERATOR_KEYS = ["sysopName", "streetAddress", "city", "state", "zipCode", "voicePhone", "birthDate"]


def run(binary, args, cwd, path=("/usr/bin", "/bin"), stdin=None, wrapper=""):
    """Runs tanveron with the arguments; returns (status, stdout, stderr)."""
    command = (wrapper.split() if wrapper else []) + [binary] + args
    done = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, timeout=60,
                          env={"PATH": os.pathsep.join(path), "LC_ALL": "C.UTF-8", "HOME": cwd})
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def type_and_save(binary, folder, path_extra):
    """Answers the forms in a real terminal and saves with S."""
    with TmuxSession(binary=binary, folder=folder, path_extra=path_extra) as s:
        screens.open_operator_form(s)
        for key, typed in OPERATOR:
            screens.answer(s, key, typed)
        screens.close_form(s)
        s.keys("y")
        s.wait_for(screens.SYSTEM_FORM)
        for key, typed in SYSTEM:
            screens.answer(s, key, typed)
        screens.close_form(s, screens.SYSTEM_FORM)
        s.keys("s")
        s.wait_for(screens.BOX_END, timeout=20)
        return s.text()


def save_again(binary, folder):
    """Opens the form menu over the folder's TANVERON.CFG and saves, arj the
    only archiver on PATH."""
    with TmuxSession(binary=binary, folder=folder) as s:
        screens.open_form_menu(s)
        s.keys("s")
        s.wait_for(screens.BOX_END, timeout=20)
        return s.text()


@pytest.fixture(scope="module")
def packed(binary):
    """The application typed once and packed by the program: RUSTY01.ZIP by
    pkzip, and (when arj is installed) RUSTY01.ARJ by arj, each in a folder
    of its own."""
    folders = {"zip": fresh_folder(packet_files(), prefix="tanveron-e2e-")}
    shown = type_and_save(binary, folders["zip"], [pkzip_dir()])
    assert "RUSTY01.ZIP" in shown, shown
    if os.path.exists(ARJ):
        folders["arj"] = fresh_folder({"TANVERON.CFG": read(folders["zip"], "TANVERON.CFG")}, prefix="tanveron-e2e-")
        shown = save_again(binary, folders["arj"])
        assert "RUSTY01.ARJ" in shown, shown
    yield folders
    for folder in folders.values():
        remove_folder(folder)


def application_in(folder, archive):
    """RUSTY01.APP as the archive holds it."""
    if archive.endswith(".ZIP"):
        with zipfile.ZipFile(os.path.join(folder, archive)) as z:
            return z.read("RUSTY01.APP")
    unpacked = fresh_folder(prefix="tanveron-e2e-")
    try:
        subprocess.run([ARJ, "e", "-y", os.path.join(folder, archive), unpacked + "/"], check=True,
                       capture_output=True)
        return read(unpacked, "RUSTY01.APP")
    finally:
        remove_folder(unpacked)


@pytest.mark.parametrize("kind", ["zip", "arj"])
def test_an_application_goes_round_through_json_to_the_same_file(binary, packed, folder, kind):
    if kind not in packed:
        pytest.skip("arj is not installed")
    source, archive = packed[kind], "RUSTY01." + kind.upper()
    status, out, err = run(binary, ["--print", "--json", archive], cwd=source)
    assert (status, err) == (0, ""), err
    assert json.loads(out)[0]["streetAddress"] is None, "an unanswered field is null"
    with open(os.path.join(folder, "a.json"), "w") as f:
        f.write(out)
    other = fresh_folder(prefix="tanveron-e2e-")
    try:
        path = [pkzip_dir(), "/usr/bin", "/bin"] if kind == "zip" else ["/usr/bin", "/bin"]
        status, out, err = run(binary, ["-C", other, "--save", os.path.join(folder, "a.json")], cwd=folder,
                               path=path)
        assert (status, err) == (0, ""), (out, err)
        assert out.splitlines()[:2] == ["Your application information has been saved.",
                                        "A file named %s was created and" % archive], out
        made = application_in(source, archive)
        # The archiver moves the application file into the archive.
        assert application_in(other, archive) == made, "the application file is the one the archive holds"
        assert read(other, "TANVERON.CFG") == made
    finally:
        remove_folder(other)


def test_an_application_file_and_standard_input_go_round_too(binary, packed, folder):
    app = application_in(packed["zip"], "RUSTY01.ZIP")
    status, out, err = run(binary, ["--save", "-"], cwd=folder, stdin=app, path=[pkzip_dir(), "/usr/bin", "/bin"])
    assert (status, err) == (0, ""), (out, err)
    assert out.startswith("Your application information has been saved.\n"), out
    assert read(folder, "TANVERON.CFG") == app
    assert application_in(folder, "RUSTY01.ZIP") == app


def every_answer_json():
    return json.dumps({key: value for key, (value, _, _) in EVERY_ANSWER.items()}, indent=2)


def test_the_saved_answers_open_in_the_forms_each_in_its_field(binary, folder):
    answers = dict(every_answer_json_with_lower_case())
    with open(os.path.join(folder, "answers.json"), "w") as f:
        json.dump(answers, f, indent=2)
    status, out, err = run(binary, ["--save", "answers.json"], cwd=folder)
    assert status == 0, (out, err)
    assert err.splitlines() == ['tanveron: answers.json:5: state: stored as "OH", upper-cased as the form stores it',
                                'tanveron: answers.json:14: qwkId: stored as "RUSTY01", upper-cased as the form stores it'], err
    with TmuxSession(binary=binary, folder=folder) as s:
        screens.open_operator_form(s)
        rows = s.text().splitlines()
        for key in OPERATOR_KEYS:
            value, column, row = EVERY_ANSWER[key]
            assert rows[row - 1][column - 1:column - 1 + len(value)] == value, (key, rows[row - 1])
        screens.close_form(s)
        s.keys("y")
        s.wait_for(screens.SYSTEM_FORM)
        rows = s.text().splitlines()
        for key, (value, column, row) in EVERY_ANSWER.items():
            if key not in OPERATOR_KEYS:
                assert rows[row - 1][column - 1:column - 1 + len(value)] == value, (key, rows[row - 1])


def every_answer_json_with_lower_case():
    """Every answer as a file would give it: the upper-case fields typed in
    lower case where the form upper-cases them anyway."""
    answers = [(key, value) for key, (value, _, _) in EVERY_ANSWER.items()]
    lowered = {"state", "qwkId"}
    return [(key, value.lower() if key in lowered else value) for key, value in answers]


@pytest.fixture(params=["unprivileged_user", "read_only_mount"])
def read_only(request, folder):
    """The folder with an old TANVERON.CFG, made read-only: by its permissions
    for a program that runs as nobody, or by a read-only mount."""
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(cfg_bytes(sample_fields("old")))
    if request.param == "read_only_mount":
        mounts = request.getfixturevalue("need_mounts")
        mounts.read_only_view(folder)
        yield ""
        mounts.unmount(folder)
    else:
        os.chmod(folder, 0o555)
        yield SETPRIV if os.geteuid() == 0 else ""


@pytest.fixture
def answers_outside():
    """every answer in a file of a folder anyone may read."""
    place = fresh_folder(prefix="tanveron-e2e-")
    os.chmod(place, 0o755)
    path = os.path.join(place, "answers.json")
    with open(path, "w") as f:
        f.write(every_answer_json())
    os.chmod(path, 0o644)
    yield path
    remove_folder(place)


def test_a_read_only_folder_fails_with_status_1_and_changes_nothing(binary, folder, read_only, answers_outside):
    before = folder_state(folder)
    status, out, err = run(binary, ["-C", folder, "--save", answers_outside], cwd="/", wrapper=read_only,
                           path=[pkzip_dir(), "/usr/bin", "/bin"])
    assert status == 1, (out, err)
    assert "Error writing TANVERON.CFG" in err, err
    assert out == ""
    assert folder_state(folder) == before


def test_a_dry_run_checks_and_says_what_it_would_write_but_writes_nothing(binary, folder):
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(cfg_bytes(sample_fields("old")))
    before = folder_state(folder)
    status, out, err = run(binary, ["--save", "-", "--dry-run"], cwd=folder, stdin=every_answer_json().encode(),
                           path=[pkzip_dir(), "/usr/bin", "/bin"])
    assert (status, err) == (0, ""), (out, err)
    lines = out.splitlines()
    assert lines[0] == "TANVERON.CFG would hold these answers, 18 of them changed (*):", out
    assert "* Your BBS's .QWK packet ID:  RUSTY01" in lines, out
    assert lines[-2] == "RUSTY01.APP would be copied from it and packed into RUSTY01.ZIP by pkzip.", out
    assert lines[-1] == "Nothing was written (--dry-run).", out
    assert folder_state(folder) == before


def test_refused_answers_write_nothing_and_name_their_lines(binary, folder):
    with open(os.path.join(folder, "TANVERON.CFG"), "wb") as f:
        f.write(cfg_bytes(sample_fields("old")))
    before = folder_state(folder)
    bad = '{\n  "city": "%s",\n  "sysopname": "x",\n  "state": 7\n}\n' % ("x" * 122)
    status, out, err = run(binary, ["--save", "-"], cwd=folder, stdin=bad.encode())
    assert (status, out) == (1, ""), (out, err)
    assert err.splitlines() == [
        "tanveron: standard input:2: city: 122 characters; an answer holds at most 121",
        'tanveron: standard input:3: unknown key "sysopname" (did you mean "sysopName"?)',
        "tanveron: standard input:4: state: a string or null expected, not a number",
        "tanveron: the answers were refused: nothing was written",
    ], err
    assert folder_state(folder) == before


def test_a_save_is_refused_while_the_program_runs_in_the_folder_but_a_dry_run_is_not(binary, folder):
    with open(os.path.join(folder, "answers.json"), "w") as f:
        f.write(every_answer_json())
    with TmuxSession(binary=binary, folder=folder) as s:
        s.wait_for(screens.MAIN_MENU)
        before = folder_state(folder)
        status, out, err = run(binary, ["--save", "answers.json"], cwd=folder)
        assert (status, out) == (1, ""), (out, err)
        assert "another tanveron" in err and "is running in this folder" in err, err
        assert folder_state(folder) == before
        status, out, err = run(binary, ["--save", "answers.json", "--dry-run"], cwd=folder)
        assert (status, err) == (0, ""), "a dry run writes nothing, so it runs: " + err


@pytest.mark.parametrize("sig", ["SIGTERM", "SIGINT", "SIGHUP"])
def test_a_save_ended_by_a_signal_leaves_no_archiver_running(binary, folder, sig):
    """An ending signal while the archiver runs ends the archiver too, and no
    temporary file of the save stays in the folder."""
    bin_dir = os.path.join(folder, "bin")
    os.mkdir(bin_dir)
    pid_file = os.path.join(folder, "archiver.pid")
    with open(os.path.join(bin_dir, "pkzip"), "w") as f:
        f.write("#!/bin/sh\necho $$ > %s\nexec /bin/sleep 60\n" % pid_file)
    os.chmod(os.path.join(bin_dir, "pkzip"), 0o755)
    with open(os.path.join(folder, "answers.json"), "w") as f:
        f.write(json.dumps({"qwkId": "RUSTY01"}))
    program = subprocess.Popen([binary, "--save", "answers.json"], cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL,
                               env={"PATH": bin_dir + os.pathsep + "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
    try:
        wait_until(lambda: os.path.exists(pid_file) and os.path.getsize(pid_file) > 0, "the archiver started")
        with open(pid_file) as f:
            archiver = int(f.read())
        program.send_signal(getattr(signal, sig))
        assert program.wait(timeout=10) == -getattr(signal, sig)
        wait_until(lambda: not proc.running(archiver), "the archiver ended", timeout=5)
        assert [n for n in os.listdir(folder) if n.startswith(".")] == []
    finally:
        program.kill()
        program.wait()
