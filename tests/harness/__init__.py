"""One harness for everything that runs the program in a terminal: the
end-to-end tests (tests/e2e), the benchmarks (bench/) and the screenshots
(scripts/screenshots.py).

- session: what every terminal session offers (TerminalSession), and how a
  program ended (ExitStatus: the shell's $?, with the signal besides);
- tmux: the program in a pane of its own tmux server (TmuxSession);
- pty: the program on a pseudo-terminal of this process (PtyProcess);
- terminal: the screen followed by the emulator library pyte, and Cell;
- screens: the program's screens and the keys between them;
- program: where the built program is, scratch folders, its peak memory;
- config_layout: TANVERON.CFG's layout, as the build describes the program's own;
- proc: what /proc says of a process;
- faults: the pieces of the fault drills, one module a subject;
- installed: the program run from an empty folder with nothing but its own tree;
- waiting: waiting with a timeout.
"""
