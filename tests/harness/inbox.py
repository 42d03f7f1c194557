"""An inbox as the network's coordinator receives it: applications made by the
program's own save (tanveron --save), packed by the pkzip that comes with it
(ZIP) or by arj (ARJ), one in two each, named after their packet ids. An
inbox is made once for a build and a count and kept in the build folder, so
that the tests after the first take it as it is."""
import concurrent.futures
import fcntl
import hashlib
import json
import os
import shutil
import subprocess

from . import config_layout
from .program import build_dir, pkzip_dir, remove_folder

ARJ = "/usr/bin/arj"
# Changed whenever what the inbox holds changes, so that no old one is taken.
LAYOUT = 2


def packet_id(i):
    return "M%07d" % i


def archive_name(i):
    return packet_id(i) + (".ZIP" if i % 2 else ".ARJ")


def answers(i):
    """Every answer of application i, by JSON key: all answered, some with a
    comma or a quote, Features 2 left empty in every other one; an answer not
    named here is its key and the number."""
    given = {key: ("%s %d" % (key, i))[:field.max_length] for key, field in
             ((f.key, f) for f in config_layout.FIELDS if f.key)}
    given.update(named_answers(i))
    return given


def named_answers(i):
    return {
        "sysopName": "SysOp No. %d" % i, "streetAddress": "%d Main St, Apt %d" % (i, i % 7),
        "city": "Lanternfield", "state": "OH", "zipCode": "%05d-1234" % (i % 100000),
        "voicePhone": "555-%03d-%04d" % (i % 1000, i % 10000), "birthDate": "01/02/60",
        "bbsName": 'The "Rusty" Modem %d' % i, "bbsPhone": "555-765-%04d" % (i % 10000),
        "modemSpeed": "A", "verification": "Z", "access": "R", "qwkId": packet_id(i),
        "onlineSince": "01/01/90", "userCount": str(i), "hubSystem": "NONE",
        "features1": "Doors, QWK mail", "features2": "" if i % 2 == 0 else "Files",
    }


def save(binary, folder, given, packer):
    """Saves the answers with `tanveron --save` in the folder, packed by the
    bundled pkzip ("zip") or by arj ("arj"); the archive's path."""
    answer_file = os.path.join(folder, "answers.json")
    with open(answer_file, "w") as f:
        json.dump(given, f)
    path = pkzip_dir() if packer == "zip" else os.path.dirname(ARJ)
    subprocess.run([binary, "-C", folder, "--save", answer_file], env={"PATH": path, "LC_ALL": "C.UTF-8"},
                   check=True, capture_output=True, timeout=60)
    return os.path.join(folder, given["qwkId"] + (".ZIP" if packer == "zip" else ".ARJ"))


def saved_bytes(binary, folder, given):
    """The application file the save makes of the answers (unpacked)."""
    save(binary, folder, given, "arj")  # TANVERON.CFG is what the .APP copies
    with open(os.path.join(folder, "TANVERON.CFG"), "rb") as f:
        return f.read()


def make_inbox(binary, target, count, workers=None):
    """Makes applications 1 to count in the target folder, several saves at a time."""
    workers = workers or min(8, os.cpu_count() or 1)
    os.makedirs(target, exist_ok=True)

    def work(first):
        folder = os.path.join(target, ".work-%d" % first)
        os.mkdir(folder)
        for i in range(first, count + 1, workers):
            made = save(binary, folder, answers(i), "zip" if i % 2 else "arj")
            shutil.move(made, os.path.join(target, archive_name(i)))
        remove_folder(folder)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for done in [pool.submit(work, first) for first in range(1, workers + 1)]:
            done.result()


def cached_inbox(binary, count):
    """The inbox of count applications for this build (made on first use):
    its folder, and the archives' names in the order of their ids."""
    stat = os.stat(binary)
    key = hashlib.sha1(("%s %d %d %d" % (binary, stat.st_mtime_ns, stat.st_size, LAYOUT)).encode()).hexdigest()[:12]
    root = os.path.join(build_dir(), "e2e-cache")
    os.makedirs(root, exist_ok=True)
    folder = os.path.join(root, "inbox-%d-%s" % (count, key))
    with open(os.path.join(root, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(folder):
            # One inbox a count: those of an earlier build go.
            for old in os.listdir(root):
                if old.startswith("inbox-%d-" % count):
                    remove_folder(os.path.join(root, old))
            making = folder + ".making"
            make_inbox(binary, making, count)
            os.rename(making, folder)
    return folder, [archive_name(i) for i in range(1, count + 1)]
