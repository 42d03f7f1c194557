"""The pager on hostile history files: binary noise, a sparse file of 1 GB, one
endless line of 50 MB, LF-only line ends, a FIFO and a folder of that name. Each is shown to its closing prompt
and the program comes back, answering keys, with a small memory peak."""
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Runner  # noqa: E402
from fault_support import leave_without_saving, peak_memory_mb, program_pid, sanitized_build, start  # noqa: E402

MORE = "-More- [C]ontinue, [S]top or [N]onstop: [C]"
CLOSING = "Press [ENTER] to continue."
NOT_FOUND = "HISTORY.TVR - File not found!"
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


def stairs(text):
    """Rows of a text whose LFs move down a row without going back to column 1."""
    rows, column = [], 0
    for piece in text.split("\n"):
        rows.append((" " * column + piece).rstrip())
        column += len(piece)
    return rows


# One line of the whole file, cut to 79 characters; each LF in it is a line feed.
LF_STAIRS = stairs(("alpha\nbeta\ngamma\n" * 5)[:79])
assert len(LF_STAIRS) == 15

CASES = [
    # (what, writer, check of the rows at the closing prompt)
    ("binary", write_binary, None),  # noise: any text, as long as the closing prompt comes
    ("1 GB sparse", write_sparse, lambda r: r[0] == "first line" and r[1] == "" and r[2] == "last line"
     and r[4].startswith(CLOSING)),
    ("50 MB line", write_endless, lambda r: r[0] == "A" * 79 and r[2].startswith(CLOSING)),
    ("LF-only", write_lf_only, lambda r: [row.rstrip() for row in r[:15]] == LF_STAIRS and r[16].startswith(CLOSING)),
    # Something that exists but cannot be read as a file: one empty line.
    ("FIFO", os.mkfifo, lambda r: r[0] == "" and r[2].startswith(CLOSING)),
    # A folder of that name is no file at all.
    ("directory", os.mkdir, lambda r: r[0].startswith(NOT_FOUND) and r[2].startswith("Press any key ...")),
]


def page_to_the_end(s):
    """Answers every More prompt with Nonstop until the closing prompt shows."""
    deadline = time.monotonic() + 30
    while CLOSING not in s.text() and NOT_FOUND not in s.text():
        if time.monotonic() > deadline:
            raise AssertionError("no closing prompt; screen:\n" + s.text())
        if MORE in s.rows()[23]:
            s.keys("n")
            s.wait_until(lambda: MORE not in s.rows()[23], "the More prompt to go")
        time.sleep(0.02)


def test_hostile_history_files():
    limit = 100 if sanitized_build() else 50
    for what, writer, rows_ok in CASES:
        s = start()
        try:
            writer(os.path.join(s.folder, "HISTORY.TVR"))
            s.wait_for("History of Tanveron")
            s.keys("h")
            page_to_the_end(s)
            assert rows_ok is None or rows_ok(s.rows()), what + ":\n" + s.text()
            peak = peak_memory_mb(program_pid(s))
            print("    %s: memory peak %.1f MB" % (what, peak))
            assert peak < limit, "%s: %.1f MB at the peak" % (what, peak)
            s.keys("Enter")
            s.wait_for("Examine Information Packet")
            s.wait_until(lambda: s.cell(30, 11).bg == 2, "the highlight back on History of Tanveron")
            s.keys("Down")  # still answering keys
            s.wait_until(lambda: s.cell(30, 12).bg == 2, "the highlight to move")
            leave_without_saving(s, from_form_menu=False)
        finally:
            s.close()


if __name__ == "__main__":
    sys.exit(Runner(globals()).run())
