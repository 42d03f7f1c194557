"""What the benchmarks that run the program on made-up files share: the
program named by --bin, a scratch folder and a private TMPDIR (removed
afterwards) with the environment the program runs in, the peak memory in
/usr/bin/time's report, and the table of results."""
import argparse
import contextlib
import os
import re
import shutil
import tempfile


def program_from_arguments():
    """The tanveron program named by --bin, as an absolute path."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the tanveron program")
    return os.path.abspath(parser.parse_args().bin)


@contextlib.contextmanager
def scratch_folders():
    """Yields (folder, tmpdir, env): a scratch folder, a private TMPDIR and the
    environment to run the program in; both folders are removed afterwards."""
    folder = tempfile.mkdtemp(prefix="tanveron-bench-")
    tmpdir = tempfile.mkdtemp(prefix="tanveron-bench-tmp-")
    try:
        yield folder, tmpdir, {"PATH": "/usr/bin:/bin", "TMPDIR": tmpdir, "LC_ALL": "C.UTF-8"}
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(tmpdir, ignore_errors=True)


def peak_mib(report):
    """The peak resident memory in MiB that `/usr/bin/time -v` reports."""
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1)) / 1024.0


def print_table(heads, rows):
    """The results as a Markdown table."""
    print("| %s |" % " | ".join(heads))
    print("|%s" % ("---|" * len(heads)))
    for row in rows:
        print("| %s |" % " | ".join(row))
