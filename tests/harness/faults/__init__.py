"""The pieces of the fault drills, one module a subject; the names the drills
use are all here as well:

- config_file: TANVERON.CFG's bytes for given answers, its field lines, and the lines its reader takes;
- folders: a folder's files and state, fake archivers and the processes they leave;
- saving: saving from the form menu, and leaving the program;
- status_shell: a pane's shell that reports the program's exit status and stays;
- mounts: a private mount namespace for small file systems and read-only folders.

Whether a process still runs is read from /proc by harness.proc.
"""
# The names the drills import.
from ..proc import running
from .config_file import READ_ERROR, cfg_bytes, field_lines, held_answer, read_lines, sample_fields, saved_answer
from .folders import fake_program, folder_state, kill_if_running, read
from .mounts import PrivateMounts
from .saving import (NOT_MADE, WRITE_ERROR, back_as_before, highlight_save, leave_without_saving, open_form_menu,
                     operator_name_shown, save, save_and_confirm, save_and_expect_error, set_packet_id)
from .status_shell import ENDED, ended_with, status_script

