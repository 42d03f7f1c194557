"""TANVERON.CFG as something odd: a directory, a FIFO, random bytes, one line
of 10 MB. The program starts, works, and either saves what it loaded or says
it cannot, without ever replacing what is not a file."""
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Runner  # noqa: E402
from fault_support import (READ_ERROR, cfg_bytes, folder_state, leave_without_saving, open_form_menu,  # noqa: E402
                           operator_name_shown, peak_memory_mb, program_pid, read_lines, sample_fields,
                           sanitized_build, save_and_confirm, save_and_expect_error, start)

OLD_CFG = cfg_bytes(sample_fields("old"))


def make_directory(path):
    os.mkdir(path)
    open(os.path.join(path, "inside"), "wb").close()


def test_cfg_that_is_a_directory_or_a_fifo_is_never_replaced():
    for what, make, message in (("directory", make_directory, False), ("FIFO", os.mkfifo, True)):
        s = None
        folder = tempfile.mkdtemp(prefix="tv-oddcfg-")
        try:
            make(os.path.join(folder, "TANVERON.CFG"))
            before = folder_state(folder)
            s = start(folder=folder)
            if message:
                s.wait_for(READ_ERROR, row=12)
                assert s.rows()[11][15:15 + len(READ_ERROR)] == READ_ERROR, s.rows()[11]
            s.wait_for("Generate Application Form")
            assert s.rows()[11][15:22] == ("Error r" if message else "\u2591" * 7), what
            open_form_menu(s)
            operator_name_shown(s, "\u2592" * 17)  # the defaults stay
            save_and_expect_error(s)
            assert folder_state(folder) == before, what + ": changed"
            leave_without_saving(s)
        finally:
            if s:
                s.close(keep_folder=True)
            shutil.rmtree(folder, ignore_errors=True)


def test_cfg_of_random_bytes_or_one_huge_line_loads_and_saves():
    noise = random.Random(8).randbytes(64 * 1024)
    huge = OLD_CFG.split(b"\r\n")
    huge[11] = b"x" * (10 * 1024 * 1024)
    huge = b"\r\n".join(huge)
    limit = 100 if sanitized_build() else 50
    for what, data in (("random bytes", noise), ("10 MB line", huge)):
        fields = read_lines(data, 30)[11:30]
        with start(files={"TANVERON.CFG": data}) as s:
            open_form_menu(s)
            box = save_and_confirm(s)
            assert "Your application information has been saved." in box or "no application file" in box, box
            saved = open(os.path.join(s.folder, "TANVERON.CFG"), "rb").read()
            assert saved == cfg_bytes(fields), what + ": the loaded answers were not saved as they were"
            peak = peak_memory_mb(program_pid(s))
            print("    %s: memory peak %.1f MB" % (what, peak))
            assert peak < limit, "%s: %.1f MB at the peak" % (what, peak)
            leave_without_saving(s)


if __name__ == "__main__":
    sys.exit(Runner(globals()).run())
