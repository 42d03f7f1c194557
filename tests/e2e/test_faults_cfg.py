"""TANVERON.CFG as something odd: a directory, a FIFO, random bytes, one line
of 10 MB. The program starts, works, and either saves what it loaded or says
it cannot, without ever replacing what is not a file."""
import os
import random

import pytest

from harness import config_layout as layout
from harness.faults import (READ_ERROR, cfg_bytes, folder_state, held_answer, leave_without_saving, open_form_menu,
                            operator_name_shown, read, read_lines, sample_fields, save_and_confirm,
                            save_and_expect_error)
from harness.program import peak_memory_mb, sanitized_build
from harness.screens import MAIN_ITEMS

OLD_CFG = cfg_bytes(sample_fields("old"))


def make_directory(path):
    os.mkdir(path)
    open(os.path.join(path, "inside"), "wb").close()


@pytest.mark.parametrize("make, message", [(make_directory, False), (os.mkfifo, True)], ids=["directory", "fifo"])
def test_cfg_that_is_a_directory_or_a_fifo_is_never_replaced(with_status, folder, make, message):
    make(os.path.join(folder, "TANVERON.CFG"))
    before = folder_state(folder)
    s = with_status(folder=folder)
    if message:
        s.wait_for(READ_ERROR, row=12)
        assert s.rows()[11][15:15 + len(READ_ERROR)] == READ_ERROR, s.rows()[11]
    s.wait_for(MAIN_ITEMS[2])
    assert s.rows()[11][15:22] == ("Error r" if message else "\u2591" * 7)
    open_form_menu(s)
    operator_name_shown(s, "\u2592" * 17)  # the defaults stay
    save_and_expect_error(s)
    assert folder_state(folder) == before, "changed"
    leave_without_saving(s)


def huge_line():
    lines = OLD_CFG.split(b"\r\n")
    lines[11] = b"x" * (10 * 1024 * 1024)
    return b"\r\n".join(lines)


@pytest.mark.parametrize("data", [random.Random(8).randbytes(64 * 1024), huge_line()],
                         ids=["random_bytes", "10MB_line"])
def test_cfg_of_random_bytes_or_one_huge_line_loads_and_saves(with_status, binary, data):
    limit = 100 if sanitized_build(binary) else 50
    fields = [held_answer(line) for line in read_lines(data)[layout.FIELD_LINES]]
    s = with_status(files={"TANVERON.CFG": data})
    open_form_menu(s)
    box = save_and_confirm(s)
    assert "Your application information has been saved." in box or "no application file" in box, box
    assert read(s.folder, "TANVERON.CFG") == cfg_bytes(fields), "the loaded answers were not saved as they were"
    peak = peak_memory_mb(s.program_pid())
    print("memory peak %.1f MB" % peak)
    assert peak < limit, "%.1f MB at the peak" % peak
    leave_without_saving(s)
