"""The pager on hostile history files: binary noise, a sparse file of 1 GB, one
endless line of 50 MB, LF-only line ends, a FIFO and a folder of that name. Each is shown to its closing prompt
and the program comes back, answering keys, with a small memory peak."""
import os
import random

import pytest

from harness.faults import leave_without_saving
from harness.program import peak_memory_mb, sanitized_build
from harness.screens import CLOSING, MAIN_MENU, MORE, NOT_FOUND, wait_highlight

GIB = 1 << 30


def write_binary(path):
    with open(path, "wb") as f:
        f.write(random.Random(3).randbytes(256 * 1024))


def write_sparse(path):
    with open(path, "wb") as f:
        f.write(b"first line\r\n")
        f.seek(GIB)
        f.write(b"\r\nlast line\r\n")


def write_endless(path):
    with open(path, "wb") as f:
        for _ in range(50):
            f.write(b"A" * (1 << 20))


def write_lf_only(path):
    with open(path, "wb") as f:
        f.write(b"alpha\nbeta\ngamma\n" * 20000)


def lf_lines_end(rows):
    """The last page of a file with LF line ends: its lines one a row, each from
    column 1, then an empty row and the closing prompt."""
    end = next(i for i, row in enumerate(rows) if row.startswith(CLOSING))
    return end >= 7 and rows[end - 1] == "" and rows[end - 7:end - 1] == ["alpha", "beta", "gamma"] * 2


CASES = [
    # (what, writer, check of the rows at the closing prompt)
    ("binary", write_binary, None),  # noise: any text, as long as the closing prompt comes
    ("1GB_sparse", write_sparse, lambda r: r[0] == "first line" and r[1] == "" and r[2] == "last line"
     and r[4].startswith(CLOSING)),
    ("50MB_line", write_endless, lambda r: r[0] == "A" * 79 and r[2].startswith(CLOSING)),
    ("LF_only", write_lf_only, lf_lines_end),
    # Something that exists but cannot be read as a file: one empty line.
    ("fifo", os.mkfifo, lambda r: r[0] == "" and r[2].startswith(CLOSING)),
    # A folder of that name is no file at all.
    ("directory", os.mkdir, lambda r: r[0].startswith(NOT_FOUND) and r[2].startswith("Press any key ...")),
]


def page_to_the_end(s):
    """Answers every More prompt with Nonstop until the closing prompt shows."""
    def at_the_end():
        text = s.text()
        if CLOSING in text or NOT_FOUND in text:
            return True
        if MORE in s.rows()[23]:
            s.keys("n")
            s.wait_until(lambda: MORE not in s.rows()[23], "the More prompt to go")
        return False
    s.wait_until(at_the_end, "the closing prompt", timeout=30)


@pytest.mark.parametrize("writer, rows_ok", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_hostile_history_file(with_status, binary, writer, rows_ok):
    limit = 100 if sanitized_build(binary) else 50
    s = with_status(alone=True)
    writer(os.path.join(s.folder, "HISTORY.TVR"))
    s.wait_for("History of Tanveron")
    s.keys("h")
    page_to_the_end(s)
    assert rows_ok is None or rows_ok(s.rows()), s.text()
    peak = peak_memory_mb(s.program_pid())
    print("memory peak %.1f MB" % peak)
    assert peak < limit, "%.1f MB at the peak" % peak
    s.keys("Enter")
    s.wait_for(MAIN_MENU)
    wait_highlight(s, 11)  # back on History of Tanveron
    s.keys("Down")  # still answering keys
    wait_highlight(s, 12)
    leave_without_saving(s, from_form_menu=False)
