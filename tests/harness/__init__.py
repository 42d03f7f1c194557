"""One harness for everything that runs the program in a terminal: the
end-to-end tests (tests/e2e), the benchmarks (bench/) and the screenshots
(scripts/screenshots.py).

- program: where the built program is, scratch folders, /proc readings;
- tmux: the program in a pane of its own tmux server (TmuxSession);
- pty: the program on a pseudo-terminal of this process (PtyProcess);
- terminal: the screen followed by the emulator library pyte, and Cell;
- screens: the program's screens and the keys between them;
- faults: the pieces of the fault drills;
- installed: the program run from an empty folder with nothing but its own tree;
- waiting: waiting with a timeout.
"""
