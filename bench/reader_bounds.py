"""The reader's bounds on archives made to flood or hang it, measured on the
cases a coordinator may be sent: peak memory and time for a ZIP of 90,000
members of 64 KiB of zeros (15.5 MB) and for a ZIP as dense in members as the
reader's 16 MiB file limit allows, the most an ARJ with a 1 GiB member makes
arj write, and how long a cut ARJ and an arj that never ends keep the reader.
The archives are made in a scratch folder and removed afterwards.

    python3 bench/reader_bounds.py --bin build-bench/shell/tanveron
"""
import itertools
import os
import re
import shutil
import string
import subprocess
import sys
import zipfile

sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
from scratch_run import peak_mib, print_table, program_from_arguments, scratch_folders  # noqa: E402

ARJ = "/usr/bin/arj"


def measured(argv, cwd, env):
    """Runs the program under /usr/bin/time -v: (peak RSS in MiB, seconds, stderr lines)."""
    done = subprocess.run(["/usr/bin/time", "-v"] + argv, cwd=cwd, env=env, capture_output=True, timeout=600)
    text = done.stderr.decode("utf-8", "replace")
    peak = peak_mib(text)
    clock = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): ([\d:.]+)", text).group(1)
    seconds = 0.0
    for part in clock.split(":"):
        seconds = seconds * 60 + float(part)
    lines = [l for l in text.splitlines() if l.startswith("tanveron: ")]
    return peak, seconds, lines


def many_members_zip(path):
    zeros = bytes(64 * 1024)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(90000):
            z.writestr("M%05d.APP" % i, zeros)


def dense_zip(path):
    """Empty members with names of one to three characters, up to the file limit."""
    alphabet = string.ascii_letters + string.digits
    names = ("".join(t) for n in (1, 2, 3) for t in itertools.product(alphabet, repeat=n))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for name in itertools.islice(names, 200000):
            z.writestr(name, b"")


def big_member_arj(folder):
    packing = os.path.join(folder, "packing")
    os.mkdir(packing)
    with open(os.path.join(packing, "BIG.APP"), "wb") as f:
        f.truncate(1 << 30)  # 1 GiB of zeros
    subprocess.run([ARJ, "a", "BIG.ARJ", "BIG.APP"], cwd=packing, check=True, capture_output=True)
    shutil.move(os.path.join(packing, "BIG.ARJ"), folder)
    shutil.rmtree(packing)


def cut_arj(folder):
    packing = os.path.join(folder, "packing")
    os.mkdir(packing)
    box = b"".join([b"*" * 78 + b"\r\n"] * 11 + [b"field %d\r\n" % i for i in range(19)] + [b"*" * 78 + b"\r\n"])
    with open(os.path.join(packing, "R.APP"), "wb") as f:
        f.write(box)
    subprocess.run([ARJ, "a", "R.ARJ", "R.APP"], cwd=packing, check=True, capture_output=True)
    with open(os.path.join(packing, "R.ARJ"), "rb") as f:
        data = f.read()
    with open(os.path.join(folder, "CUT.ARJ"), "wb") as f:
        f.write(data[:120])
    shutil.rmtree(packing)


def script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)


def main():
    binary = program_from_arguments()
    rows = []
    with scratch_folders() as (folder, tmpdir, env):
        many_members_zip(os.path.join(folder, "MANY.ZIP"))
        dense_zip(os.path.join(folder, "DENSE.ZIP"))
        for name, what in (("MANY.ZIP", "ZIP, 90,000 members of 64 KiB zeros"),
                           ("DENSE.ZIP", "ZIP, 200,000 empty members")):
            size = os.path.getsize(os.path.join(folder, name)) / 1e6
            peak, seconds, lines = measured([binary, "--print", name], folder, env)
            rows.append(("%s (%.1f MB)" % (what, size), "%.1f MiB" % peak, "%.2f s" % seconds,
                         "%d line(s), the last: %s" % (len(lines), lines[-1] if lines else "-")))
        if os.path.exists(ARJ):
            big_member_arj(folder)
            # A wrapper reports the size of what arj unpacked before it was stopped.
            bin_folder = os.path.join(folder, "bin")
            os.mkdir(bin_folder)
            report = os.path.join(folder, "written")
            script(os.path.join(bin_folder, "arj"),
                   '%s "$@"\nstatus=$?\ncat "$5"* | wc -c > \'%s\'\nexit $status' % (ARJ, report))
            size = os.path.getsize(os.path.join(folder, "BIG.ARJ")) / 1e3
            peak, seconds, lines = measured([binary, "--print", "BIG.ARJ"], folder, env)
            direct = "; ".join(lines)
            measured([binary, "--print", "BIG.ARJ"], folder, dict(env, PATH=bin_folder + ":/usr/bin:/bin"))
            with open(report) as f:
                written = int(f.read().split()[0])
            rows.append(("ARJ of a 1 GiB member (%.1f KB)" % size, "%.1f MiB" % peak, "%.2f s" % seconds,
                         "arj wrote %d bytes in all; %s" % (written, direct)))
            cut_arj(folder)
            peak, seconds, lines = measured([binary, "--print", "CUT.ARJ"], folder, env)
            rows.append(("ARJ cut after 120 bytes", "%.1f MiB" % peak, "%.2f s" % seconds, "; ".join(lines)))
            script(os.path.join(bin_folder, "arj"), "exec sleep 60")
            peak, seconds, lines = measured([binary, "--print", "CUT.ARJ"], folder,
                                            dict(env, PATH=bin_folder + ":/usr/bin:/bin"))
            rows.append(("an arj that never ends", "%.1f MiB" % peak, "%.2f s" % seconds, "; ".join(lines)))
        left = os.listdir(tmpdir)
    print_table(("Archive", "Peak memory", "Time", "What the reader said"), rows)
    print("Private folders left behind: %d" % len(left))


if __name__ == "__main__":
    main()
