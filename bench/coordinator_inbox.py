"""The coordinator's desk on inboxes of 1,000 and 10,000 applications made by
the program's own save (half ZIP packed by the bundled pkzip, half ARJ packed
by arj): for --print --json, --print --csv and --check, the peak memory, the
time in all and the time to the first byte of output; the ratio of the peak
memory at 10,000 to that at 1,000; and 500 ARJ archives read with a folder of
2,000 programs first on PATH, which the reader searches once a run. The
inboxes are made in a scratch folder and removed afterwards.

    python3 bench/coordinator_inbox.py --bin build-bench/shell/tanveron
"""
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests"))
from harness import inbox  # noqa: E402
from scratch_run import peak_mib, print_table, program_from_arguments, scratch_folders  # noqa: E402

COUNTS = (1000, 10000)
FORMS = (("--print --json", ["--print", "--json"]), ("--print --csv", ["--print", "--csv"]),
         ("--check", ["--check"]))
# The most the peak memory may grow from 1,000 applications to 10,000.
FLAT = 1.2


def measured(argv, cwd, env):
    """Runs the program under /usr/bin/time -v, reading its output as it comes:
    (peak RSS in MiB, seconds in all, seconds to the first byte). Standard
    error goes to a file, which is to stay empty, and time's report to another."""
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile("r") as report:
        start = time.monotonic()
        p = subprocess.Popen(["/usr/bin/time", "-v", "-o", report.name] + argv, cwd=cwd, env=env,
                             stdout=subprocess.PIPE, stderr=err)
        first = p.stdout.read(1)
        first_at = time.monotonic() - start
        while p.stdout.read(1 << 16):
            pass
        p.wait()
        total = time.monotonic() - start
        err.seek(0)
        problems = err.read().decode("utf-8", "replace")
        peak = peak_mib(report.read())
    assert first and not problems, problems[:500]
    return peak, total, first_at


def main():
    binary = program_from_arguments()
    rows, peaks = [], {}
    with scratch_folders() as (root, _, env):
        for count in COUNTS:
            folder = os.path.join(root, "inbox-%d" % count)
            start = time.monotonic()
            inbox.make_inbox(binary, folder, count)
            made = time.monotonic() - start
            files = [inbox.archive_name(i) for i in range(1, count + 1)]
            for what, options in FORMS:
                peak, total, first = measured([binary] + options + files, folder, env)
                peaks[(what, count)] = peak
                rows.append(("%s, %d" % (what, count), "%.1f MiB" % peak, "%.2f s" % total, "%.3f s" % first))
            print("made %d applications in %.1f s" % (count, made), file=sys.stderr)
        crowded = os.path.join(root, "crowded-bin")
        os.mkdir(crowded)
        for i in range(2000):
            open(os.path.join(crowded, "program%04d" % i), "w").close()
        folder = os.path.join(root, "inbox-%d" % COUNTS[0])
        arjs = [inbox.archive_name(i) for i in range(2, 1001, 2)]
        for what, path in (("500 ARJ, PATH as usual", env["PATH"]),
                           ("500 ARJ, 2,000 programs first on PATH", crowded + ":" + env["PATH"])):
            peak, total, first = measured([binary, "--print", "--json"] + arjs, folder, dict(env, PATH=path))
            rows.append((what, "%.1f MiB" % peak, "%.2f s" % total, "%.3f s" % first))
    print_table(("Inbox and command", "Peak memory", "Time", "First byte"), rows)
    flat = True
    for what, _ in FORMS:
        ratio = peaks[(what, COUNTS[1])] / peaks[(what, COUNTS[0])]
        print("%s: peak memory at %d is %.2fx that at %d" % (what, COUNTS[1], ratio, COUNTS[0]))
        flat = flat and (what == "--check" or ratio <= FLAT)
    if not flat:
        print("the printing's memory grows with the number of files (more than %.1fx)" % FLAT)
        sys.exit(1)


if __name__ == "__main__":
    main()
