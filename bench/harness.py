#!/usr/bin/env python3
"""Benchmarks of tanveron against the programs a SysOp would otherwise use.

Every program runs in its own pseudo-terminal of 80 x 25 (TERM=xterm-256color,
LANG=C.UTF-8) in a scratch folder, gets its keys from here and is read until
its output is complete (quiet for a while after the expected screen appears;
the completion time is that of the last byte before the quiet). tanveron,
dialog, whiptail, less and cat run in the same run and the same way, so every
figure is a ratio measured side by side. The result is one table; each goal is
a line with tanveron's figure, the comparison, the ratio and whether it is met.

    python3 bench/harness.py --bin build-bench/shell/tanveron
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests"))  # the shared terminal harness

try:
    import pyte  # noqa: F401  (the terminal emulator, Debian's python3-pyte)
except ImportError:
    # Another interpreter first on PATH: Debian's packages serve /usr/bin/python3.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

from floor import floor_bytes  # noqa: E402
from harness.proc import find_program  # noqa: E402
from harness import screens  # noqa: E402
from harness.pty import CLOCK_TICKS, PtyProcess  # noqa: E402
from harness.waiting import Timeout  # noqa: E402
from throttle import LinkPty, ThrottledPty  # noqa: E402

MENU_ITEMS = ["1", "Examine Information Packet", "2", "History of Tanveron",
              "3", "Generate Application Form", "4", "Exit this program"]
TYPED = "John Q Public"
QUIET = 0.1          # seconds of silence that mark the end of a reaction to a key (as harness.pty's)
START_QUIET = 0.15   # the same after start-up
IDLE_SECONDS = 10
ROUNDS = 5           # rounds of every timed case; the table shows the median and the spread
SLOW_RATES = (2500, 20000)  # bytes a second of the slow terminals
LINK_BOUND = 1.1     # Nonstop over a link: at most this times less's time and bytes
PASTE_DOWNS = 10001  # a paste of Downs in one write at the main menu (4 items: it ends on History)
SCREEN_BYTES = 2000  # one full screen of text, for the slow-terminal byte bound
PACE_SECONDS = 0.1   # a reader's pause at the More prompt before answering

WORDS = ("the Tanveron network links bulletin boards across the region and carries "
         "echo mail conferences files and news between its hubs and nodes every night "
         "sysops apply with this program and forward the packet to their hub").split()


# ----- helpers ------------------------------------------------------------------

def bench_environment():
    env = {k: v for k, v in os.environ.items()
           if k not in ("NO_COLOR", "COLORTERM", "TANVERON_PALETTE", "COLUMNS", "LINES", "TMUX", "STY")}
    env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("LESS", None)
    return env


def run(argv, cwd, emulate=True, env=None):
    """A program on a pseudo-terminal of 80 x 25 in the benchmarks' environment."""
    return PtyProcess(argv, cwd, env or bench_environment(), emulate=emulate)


def shows(text):
    """A test that the text is on the screen of a PtyProcess."""
    return lambda p: text in p.text()


def have(program):
    return shutil.which(program) is not None


def dialog_menu(program):
    return [program, "--menu", "Main menu", "12", "40", "4"] + MENU_ITEMS


def dialog_inputbox(program):
    return [program, "--inputbox", "Enter the SysOp's full legal name", "8", "60"]


def text_line(n):
    """Line n of a generated file: its number, then words, 79 columns."""
    words, i = ["%08d" % n], n % len(WORDS)
    while sum(len(w) + 1 for w in words) < 79:
        words.append(WORDS[i % len(WORDS)])
        i += 1
    return " ".join(words)[:79].ljust(79)


def write_text_file(path, size_bytes):
    """A DOS text file of 79-column lines, about size_bytes long. The first
    megabyte is made line by line; the rest repeats it (renumbered blocks
    would cost minutes for a gigabyte and show nothing more)."""
    block_lines = max(1, min(size_bytes, 1 << 20) // 81)
    block = "".join(text_line(n + 1) + "\r\n" for n in range(block_lines)).encode("ascii")
    with open(path, "wb") as f:
        written = 0
        while written + len(block) <= size_bytes or written == 0:
            f.write(block)
            written += len(block)
        rest = (size_bytes - written) // 81 * 81
        if rest > 0:
            f.write(block[:rest])
    return os.path.getsize(path)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ms(seconds):
    return None if seconds is None else seconds * 1000.0


def spread(values, scale=1.0, digits=0):
    """The median and the range of the values: "median (min-max)"."""
    values = [v * scale for v in values if v is not None]
    if not values:
        return "n/a"
    return "%s (%s-%s)" % (fmt(statistics.median(values), digits), fmt(min(values), digits), fmt(max(values), digits))


def less_environment():
    env = bench_environment()
    env.pop("LESSOPEN", None)
    env.pop("LESSCLOSE", None)
    env["LESSHISTFILE"] = "-"
    return env


class Hogs:
    """Busy processes that keep the CPUs loaded while they live: a busy machine."""

    def __init__(self, count):
        self.pids = []
        for _ in range(count):
            pid = os.fork()
            if pid == 0:
                try:
                    while True:
                        pass
                finally:
                    os._exit(0)
            self.pids.append(pid)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for pid in self.pids:
            try:
                os.kill(pid, 9)
                os.waitpid(pid, 0)
            except OSError:
                pass


class Row:
    def __init__(self, goal, ours, theirs, ratio, met, unit=""):
        self.goal, self.ours, self.theirs, self.ratio, self.met, self.unit = goal, ours, theirs, ratio, met, unit


def fmt(value, digits=1):
    if value is None:
        return "n/a"
    if isinstance(value, str):
        return value
    if isinstance(value, int):
        return str(value)
    return "%.*f" % (digits, value)


def ratio_text(a, b):
    if a is None or b is None or b == 0:
        return "n/a"
    return "%.2f x" % (a / b)


# ----- one program at a time ------------------------------------------------------

class Bench:
    def __init__(self, binary, workdir, big_mb, pager_mb, instances, runs):
        self.bin = binary
        self.work = workdir
        self.big_mb = big_mb
        self.pager_mb = pager_mb
        self.instances = instances
        self.runs = runs
        self.rows = []
        self.notes = []
        self.big_hwm = None
        self.packet = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "examples", "packet")

    def folder(self, name, history=None):
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        if os.path.isdir(self.packet):
            for f in os.listdir(self.packet):
                if not os.path.exists(os.path.join(path, f)):
                    shutil.copy(os.path.join(self.packet, f), path)
        if history is not None:
            target = os.path.join(path, "HISTORY.TVR")
            if os.path.exists(target):
                os.remove(target)
            os.symlink(history, target)
        return path

    def start_tanveron(self, folder, emulate=True):
        return run([self.bin], folder, emulate=emulate)

    @staticmethod
    def main_menu_shown(p):
        """The whole first frame: the menu, the title, the status line, the shade."""
        t = p.screen()
        return ("Exit this program" in t.line(13) and "Tanveron Application Generator" in t.line(2)
                and t.cell(80, 25).bg == 7 and t.line(24)[0] == "\u2591")

    @staticmethod
    def settle(p, ready, quiet, what):
        return p.settle(lambda: ready(p), quiet, what=what)

    def press(self, p, key, quiet=QUIET):
        """Sends one key; returns (bytes, latency seconds, floor bytes)."""
        before = p.screen().snapshot()
        n0 = p.total_bytes
        sent = p.keys(key)
        last = p.drain(quiet, since=sent)
        after = p.screen().snapshot()
        return p.total_bytes - n0, (None if last is None else last - sent), floor_bytes(before, after)

    # --- menu moves, latency, peak memory at the menu
    def menu_moves(self, argv, ready, keys, env=None):
        """Runs the keys at a menu; returns totals and latencies of the keys that
        changed the screen, the bytes of the first frame and the peak RSS.
        env: additions to the benchmarks' environment."""
        with run(argv, self.folder("menu"), env=dict(bench_environment(), **(env or {}))) as p:
            self.settle(p, ready, START_QUIET, "menu")
            first_frame = p.total_bytes
            total = floor = 0
            latencies = []
            moves = 0
            for key in keys:
                n, lat, fl = self.press(p, key)
                if n == 0:
                    continue
                moves += 1
                total += n
                floor += fl
                latencies.append(lat)
            hwm = p.status_kb("VmHWM")
        return dict(moves=moves, bytes=total, floor=floor, latencies=latencies, hwm=hwm, first_frame=first_frame)

    def run_menus(self):
        tan = self.menu_moves([self.bin], self.main_menu_shown, ["Down"] * 32)
        # The same on a terminal that takes direct colour, and with the terminal's own 16 colours.
        palettes = {"VGA palette in direct colour (COLORTERM=truecolor)": {"COLORTERM": "truecolor"},
                    "the terminal's 16 colours (TANVERON_PALETTE=terminal)": {"TANVERON_PALETTE": "terminal"}}
        by_palette = {k: self.menu_moves([self.bin], self.main_menu_shown, ["Down"] * 32, env)
                      for k, env in palettes.items()}
        others = {}
        for prog in ("dialog", "whiptail"):
            if have(prog):
                others[prog] = self.menu_moves(dialog_menu(prog), shows("Exit this program"),
                                               (["Down"] * 3 + ["Up"] * 3) * 6)
        per = lambda r: r["bytes"] / r["moves"] if r and r["moves"] else None
        rat = lambda r: r["bytes"] / r["floor"] if r and r["floor"] else None
        comp = "; ".join("%s %s B = %.2f x its floor" % (k, fmt(per(v)), rat(v)) for k, v in others.items()) or "n/a"
        tan_ratio = rat(tan)
        self.rows.append(Row("Bytes per menu move (Down, repeated) <= 1.05 x floor",
                             "%s B (floor %s B)" % (fmt(per(tan)), fmt(tan["floor"] / tan["moves"])),
                             comp, "%.2f x floor" % tan_ratio, tan_ratio <= 1.05))
        for name, r in by_palette.items():
            self.rows.append(Row("Bytes per menu move, %s, <= 1.05 x floor" % name,
                                 "%s B (floor %s B)" % (fmt(per(r)), fmt(r["floor"] / r["moves"])), "-",
                                 "%.2f x floor" % rat(r), rat(r) <= 1.05))
        self.rows.append(Row("Bytes of the first frame (main menu), by palette", "%d B (VGA palette, 256 colours)"
                             % tan["first_frame"],
                             "; ".join("%s %d B" % (k, r["first_frame"]) for k, r in by_palette.items()), "-", None))
        lat_t = median(tan["latencies"])
        lat_o = {k: median(v["latencies"]) for k, v in others.items()}
        lat_d = lat_o.get("dialog")
        best = min(lat_o, key=lambda k: lat_o[k]) if lat_o else None
        self.rows.append(Row("Key latency, median (key to output complete) <= dialog",
                             "%s ms" % fmt(ms(lat_t), 2),
                             "; ".join("%s %s ms" % (k, fmt(ms(v), 2)) for k, v in lat_o.items()) or "n/a",
                             ratio_text(lat_t, lat_d) + " dialog" + (
                                 "; %s the best peer (%s)" % (ratio_text(lat_t, lat_o[best]), best) if best else ""),
                             None if lat_d is None else lat_t <= lat_d))
        hwm_d = others.get("dialog", {}).get("hwm")
        best = min(others, key=lambda k: others[k]["hwm"]) if others else None
        self.rows.append(Row("Peak memory (VmHWM) at the menu <= dialog",
                             "%d KiB" % tan["hwm"],
                             "; ".join("%s %d KiB" % (k, v["hwm"]) for k, v in others.items()) or "n/a",
                             ratio_text(tan["hwm"], hwm_d) + " dialog" + (
                                 "; %s the best peer (%s)" % (ratio_text(tan["hwm"], others[best]["hwm"]), best)
                                 if best else ""),
                             None if hwm_d is None else tan["hwm"] <= hwm_d))

    # --- typing in an input line, and a whole field edit
    def open_operator_form(self, p):
        self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
        screens.open_operator_form(p)

    def run_typing(self):
        with self.start_tanveron(self.folder("typing")) as p:
            self.open_operator_form(p)
            edit_bytes = edit_floor = 0
            n, _, fl = self.press(p, "s")  # choose the field: prompt and input line
            edit_bytes += n
            edit_floor += fl
            typed_bytes = typed_floor = 0
            for ch in TYPED:
                n, _, fl = self.press(p, ch)
                typed_bytes += n
                typed_floor += fl
            erased = []
            for _ in range(3):  # Backspace takes the last character back
                erased.append(self.press(p, "BSpace"))
            for ch in TYPED[-3:]:
                self.press(p, ch)
            n, _, fl = self.press(p, "Enter")
            edit_bytes += typed_bytes + n
            edit_floor += typed_floor + fl
        others = {}
        for prog in ("dialog", "whiptail"):
            if not have(prog):
                continue
            with run(dialog_inputbox(prog), self.folder("typing")) as q:
                self.settle(q, shows("full legal name"), START_QUIET, "input box")
                b = f = 0
                for ch in TYPED:
                    n, _, fl = self.press(q, ch)
                    b += n
                    f += fl
                others[prog] = (b / len(TYPED), b / f if f else None)
        per = typed_bytes / len(TYPED)
        d = others.get("dialog")
        comp = "; ".join("%s %s B = %s x its floor" % (k, fmt(v[0], 2), fmt(v[1], 2)) for k, v in others.items()) or "n/a"
        met = typed_bytes <= 1.05 * typed_floor and (d is None or per <= d[0])
        self.rows.append(Row("Bytes per character typed <= 1.05 x floor and <= dialog",
                             "%s B (floor %s B)" % (fmt(per, 2), fmt(typed_floor / len(TYPED), 2)), comp,
                             "%.2f x floor; %s dialog" % (typed_bytes / typed_floor, ratio_text(per, d and d[0])), met))
        erase_bytes = [e[0] for e in erased]
        erase_floor = [e[2] for e in erased]
        self.rows.append(Row("Bytes per Backspace in the input line <= 3 (BS, blank, BS)",
                             "%s B (floor %s B)" % (spread(erase_bytes), spread(erase_floor)), "-",
                             "%.2f x floor" % (sum(erase_bytes) / max(1, sum(erase_floor))), max(erase_bytes) <= 3))
        self.rows.append(Row("Bytes per field edit (choose, type %d, Enter) <= 1.05 x floor" % len(TYPED),
                             "%d B (floor %d B)" % (edit_bytes, edit_floor),
                             "dialog: %s B for the typing alone" % fmt(d[0] * len(TYPED), 0) if d else "n/a",
                             "%.2f x floor" % (edit_bytes / edit_floor), edit_bytes <= 1.05 * edit_floor))

    # --- start-up
    def startup_time(self, argv, ready, folder):
        times = []
        for _ in range(self.runs):
            with run(argv, folder) as p:
                last = self.settle(p, ready, START_QUIET, "first frame")
                times.append(last - p.start_time)
        return median(times)

    def run_startup(self, small):
        folder = self.folder("startup")
        t = self.startup_time([self.bin], self.main_menu_shown, folder)
        comp = {}
        if have("dialog"):
            comp["dialog"] = self.startup_time(dialog_menu("dialog"), shows("Exit this program"), folder)
        if have("whiptail"):
            comp["whiptail"] = self.startup_time(dialog_menu("whiptail"), shows("Exit this program"), folder)
        if have("less"):
            comp["less"] = self.startup_time(["less", small], shows("(END)"), folder)
        bound = min([v for k, v in comp.items() if k in ("dialog", "less") and v is not None], default=None)
        self.rows.append(Row("Start-up to complete first frame, median of %d <= dialog, less" % self.runs,
                             "%s ms" % fmt(ms(t), 2),
                             "; ".join("%s %s ms" % (k, fmt(ms(v), 2)) for k, v in comp.items()) or "n/a",
                             ratio_text(t, bound) + (" the faster" if bound is not None else ""), None if bound is None else t <= bound))

    # --- idle: main menu, input line, More prompt, all in the same 10 s
    def run_idle(self, pager_file):
        procs = {}
        try:
            p = self.start_tanveron(self.folder("idle-menu"))
            procs["main menu"] = p
            self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
            p = self.start_tanveron(self.folder("idle-input"))
            procs["input line"] = p
            self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
            screens.open_name_field(p)
            p = self.start_tanveron(self.folder("idle-more", history=pager_file))
            procs["More prompt"] = p
            self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
            p.send("h")
            p.settle(lambda: "onstop" in p.screen().line(24), QUIET, what="More prompt")
            p = self.saving_with_a_waiting_archiver()
            procs["save, the archiver running"] = p
            for prog in ("dialog", "whiptail"):
                if have(prog):
                    q = run(dialog_menu(prog), self.folder("idle-menu"))
                    procs[prog + " menu"] = q
                    self.settle(q, shows("Exit this program"), START_QUIET, "menu")
            figures = self.idle_window(list(procs.values()))
        finally:
            for p in procs.values():
                p.close()
        comp = "; ".join("%s %d/%d/%d" % ((k,) + figures[i]) for i, k in enumerate(procs)
                         if k.split()[0] in ("dialog", "whiptail"))
        for i, name in enumerate(["main menu", "input line", "More prompt", "save, the archiver running"]):
            w, b, c = figures[i]
            self.rows.append(Row("Idle %d s at the %s: wake-ups/bytes/CPU ticks all 0" % (IDLE_SECONDS, name),
                                 "%d/%d/%d" % (w, b, c), comp or "n/a", "-", w == 0 and b == 0 and c == 0))

    def saving_with_a_waiting_archiver(self):
        """tanveron at Save Information while its archiver runs: a PKZIP on
        PATH that waits for ever (Esc would end it)."""
        folder = self.folder("idle-save")
        bin_dir = os.path.join(folder, "bin")
        os.makedirs(bin_dir, exist_ok=True)
        pkzip = os.path.join(bin_dir, "PKZIP")
        with open(pkzip, "w") as f:
            f.write("#!/bin/sh\nexec /bin/sleep 1000000\n")
        os.chmod(pkzip, 0o755)
        answers = ["BENCH-%d" % n for n in range(19)]  # the packet id is the 13th
        with open(os.path.join(folder, "TANVERON.CFG"), "w", newline="\r\n") as f:
            f.write("*\n" * 11 + "".join(a + "\n" for a in answers) + "*\n")
        p = run([self.bin], folder, env=dict(bench_environment(), PATH=bin_dir))
        self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
        p.send("g")
        self.settle(p, shows("Exit to Main Menu"), QUIET, "form menu")
        p.send("s")
        self.settle(p, shows("Writing TANVERON.CFG"), QUIET, "the save")
        p.wait_until(lambda: find_program(p.pid, "/bin/sleep") is not None, "the archiver", 10)
        return p

    @staticmethod
    def idle_window(procs, seconds=IDLE_SECONDS):
        """Wake-ups, bytes written and CPU ticks of each process over the window."""
        start = [(p.wakeups(), p.total_bytes, p.cpu_ticks()) for p in procs]
        deadline = time.perf_counter() + seconds
        while time.perf_counter() < deadline:
            for p in procs:
                p.pump(0)
            time.sleep(0.05)
        for p in procs:
            p.pump(0)
        end = [(p.wakeups(), p.total_bytes, p.cpu_ticks()) for p in procs]
        return [tuple(e - s for e, s in zip(a, b)) for a, b in zip(end, start)]

    # --- the pager
    def pager_nonstop(self, history, timeout):
        """H, N at the first More prompt, until the closing prompt: returns
        (first page seconds, nonstop seconds, CPU seconds, VmHWM KiB)."""
        with self.start_tanveron(self.folder("pager-%d" % os.path.getsize(history), history), emulate=True) as p:
            self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
            p.emulate = False  # the raw stream is enough from here, and cheaper to follow
            sent = p.send("h")
            p.wait_until(lambda: b"onstop" in p.tail or b"to continue" in p.tail, "first page", 60)
            first = p.wait_quiet(QUIET, 60, since=sent) - sent
            cpu0 = p.cpu_ticks()
            more = b"onstop" in p.tail
            nonstop = None
            if more:
                p.tail = b""
                sent = p.send("n")
                p.wait_until(lambda: b"to continue" in p.tail, "closing prompt", timeout)
                nonstop = p.wait_quiet(QUIET, 60, since=sent) - sent
            cpu = (p.cpu_ticks() - cpu0) / CLOCK_TICKS
            hwm = p.status_kb("VmHWM")
        return first, nonstop, cpu, hwm

    def cat_time(self, path):
        times = []
        for _ in range(5):
            with run(["cat", path], self.work, emulate=False) as p:
                while not p.eof and time.perf_counter() - p.start_time < 600:
                    p.pump(0.5)
                times.append(p.last_byte_time - p.start_time)
        return median(times)

    def less_first_page(self, path):
        times = []
        env = bench_environment()
        env.pop("LESSOPEN", None)
        env.pop("LESSCLOSE", None)
        env["LESSHISTFILE"] = "-"
        for _ in range(5):
            with run(["less", path], self.work, env=env) as p:
                last = self.settle(p, shows("%08d" % 24), QUIET, "less's first page")
                times.append(last - p.start_time)
        return median(times)

    def run_pager(self, small, medium, big):
        _, _, _, hwm_small = self.pager_nonstop(small, 60)
        runs = [self.pager_nonstop(medium, 600) for _ in range(ROUNDS)]
        first = median([r[0] for r in runs])
        nonstop = median([r[1] for r in runs])
        theirs = [self.less_to_end(medium) for _ in range(ROUNDS)] if have("less") else []
        lt = median([r[0] for r in theirs]) if theirs else None
        cat = self.cat_time(medium)
        mb = os.path.getsize(medium) / 1e6
        self.rows.append(Row("Pager Nonstop, %.0f MB, key N to closing prompt (median of %d) <= 0.5 x less +G to the end" % (mb, ROUNDS),
                             "%s ms (CPU %s s)" % (spread([r[1] for r in runs], 1000), spread([r[2] for r in runs], 1, 2)),
                             "less +G %s ms (CPU %s s); cat (reference) %s ms" % (
                                 spread([r[0] for r in theirs], 1000), spread([r[2] for r in theirs], 1, 2), fmt(ms(cat), 0)),
                             ratio_text(nonstop, lt) + " less", None if nonstop is None or lt is None else nonstop <= 0.5 * lt))
        less = self.less_first_page(medium) if have("less") else None
        self.rows.append(Row("Pager first page (key H to More prompt) <= less's first page",
                             "%s ms" % fmt(ms(first), 2), "less %s ms (from its start)" % fmt(ms(less), 2) if less is not None else "n/a",
                             ratio_text(first, less), None if less is None else first <= less))
        if big is not None:
            _, big_time, big_cpu, hwm_big = self.pager_nonstop(big, 3600)
            self.big_hwm = (os.path.getsize(big), hwm_big)
            gb = os.path.getsize(big) / 1e9
            self.rows.append(Row("Peak memory, pager through %.2f GB <= 1.10 x through 1 KB" % gb,
                                 "%d KiB (Nonstop took %.1f s, CPU %.1f s)" % (hwm_big, big_time or 0, big_cpu),
                                 "1 KB: %d KiB" % hwm_small, ratio_text(hwm_big, hwm_small), hwm_big <= 1.10 * hwm_small))

    # --- the pager against less reaching the end of the same file
    def less_to_end(self, path, rate=None, timeout=600, link=False, answers=True):
        """less +G from its start until it shows the end of the file: returns
        (seconds, bytes, CPU seconds)."""
        if rate and link:
            p = LinkPty(["less", "+G", path], self.work, rate, env=less_environment(), answers=answers)
        elif rate:
            p = ThrottledPty(["less", "+G", path], self.work, rate, env=less_environment())
        else:
            p = PtyProcess(["less", "+G", path], self.work, emulate=False, env=less_environment())
        with p:
            p.wait_until(lambda: b"(END)" in p.tail, "the end of the file", timeout)
            last = p.wait_quiet(QUIET, timeout)
            cpu = p.cpu_ticks() / CLOCK_TICKS
            return last - p.start_time, p.total_bytes, cpu

    def nonstop_slow(self, history, rate, timeout=600):
        """Nonstop through a slow terminal: from the key N (the first page has
        crossed) until the closing prompt has: (seconds, bytes, write calls)."""
        folder = self.folder("slow-%d" % os.path.getsize(history), history)
        with ThrottledPty([self.bin], folder, rate, emulate=True) as p:
            p.settle(lambda: self.main_menu_shown(p), START_QUIET, timeout=120, what="main menu")
            p.emulate = False
            p.send("h")
            p.wait_until(lambda: b"onstop" in p.tail, "first page", 120)
            p.wait_quiet(QUIET, 120)
            n0, w0 = p.total_bytes, p.io_counter("syscw")
            p.tail = b""
            sent = p.send("n")
            p.wait_until(lambda: b"to continue" in p.tail, "closing prompt", timeout)
            last = p.wait_quiet(QUIET, timeout, since=sent)
            return last - sent, p.total_bytes - n0, p.io_counter("syscw") - w0

    def nonstop_link(self, history, rate, answers, timeout=600):
        """Nonstop over a slow link without flow control: from the key N (the
        first page has arrived) until the closing prompt has: (seconds, bytes,
        write calls, requests answered)."""
        folder = self.folder("link-%d" % os.path.getsize(history), history)
        with LinkPty([self.bin], folder, rate, emulate=True, env=bench_environment(), answers=answers) as p:
            p.settle(lambda: self.main_menu_shown(p), START_QUIET, timeout=120, what="main menu")
            p.send("h")
            p.wait_until(lambda: b"onstop" in p.tail, "first page", 120)
            p.wait_quiet(QUIET, 120)
            n0, w0, a0 = p.total_bytes, p.io_counter("syscw"), p.answers
            p.tail = b""
            sent = p.send("n")
            p.wait_until(lambda: b"to continue" in p.tail, "closing prompt", timeout)
            last = p.wait_quiet(QUIET, timeout, since=sent)
            return last - sent, p.total_bytes - n0, p.io_counter("syscw") - w0, p.answers - a0

    def run_link(self, files):
        """Nonstop against less +G over slow links without flow control, to a
        terminal that answers and to one that never does."""
        if not have("less"):
            return
        for answers in (True, False):
            for rate in SLOW_RATES:
                for path in files:
                    ours, theirs = [], []
                    for _ in range(ROUNDS):  # paired rounds, so that a slow spell of the machine hits both
                        ours.append(self.nonstop_link(path, rate, answers))
                        theirs.append(self.less_to_end(path, rate, link=True, answers=answers))
                    t, b = median([r[0] for r in ours]), median([r[1] for r in ours])
                    lt, lb = median([r[0] for r in theirs]), median([r[1] for r in theirs])
                    self.rows.append(Row(
                        "Slow link %.1f KB/s without flow control (SSH), %d ms each way, the terminal %s, Nonstop "
                        "%.0f MB to the end (median of %d) <= %.1f x less +G's time and bytes" % (
                            rate / 1000, LinkPty.DELAY * 1000, "answering" if answers else "never answering",
                            os.path.getsize(path) / 1e6, ROUNDS, LINK_BOUND),
                        "%s ms, %s B, %s writes, %s answers" % (
                            spread([r[0] for r in ours], 1000), spread([r[1] for r in ours]),
                            spread([r[2] for r in ours]), spread([r[3] for r in ours])),
                        "less +G %s ms, %s B" % (spread([r[0] for r in theirs], 1000),
                                                 spread([r[1] for r in theirs])),
                        ratio_text(t, lt) + " less; bytes " + ratio_text(b, lb),
                        t <= LINK_BOUND * lt and b <= LINK_BOUND * lb))
                    print("harness: link %d B/s %s %s done" % (
                        rate, os.path.basename(path), "answering" if answers else "silent"), file=sys.stderr)

    # --- the line mode printing a document to a pipe
    def line_to_pipe(self, argv, cwd, stdin_path=None):
        """The program's output read by cat into /dev/null: (seconds from
        start until both have ended, the program's peak memory in KiB, as
        /usr/bin/time reports it: the harness's own pages are no part of it)."""
        env = dict(bench_environment(), LESSHISTFILE="-")
        env.pop("LESSOPEN", None)
        env.pop("LESSCLOSE", None)
        figures = os.path.join(self.work, "time.txt")
        with open(stdin_path or os.devnull, "rb") as stdin:
            start = time.perf_counter()
            program = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", figures] + argv, cwd=cwd, env=env,
                                       stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            reader = subprocess.Popen(["cat"], stdin=program.stdout, stdout=subprocess.DEVNULL)
            program.stdout.close()
            program.wait()
            reader.wait()
            elapsed = time.perf_counter() - start
        with open(figures) as f:
            return elapsed, int(f.read().split()[-1])

    def run_line(self, small, big):
        """tanveron --line showing a document non-stop to a pipe, against
        less -F and cat of the same file, in paired rounds."""
        keys = os.path.join(self.work, "line-keys.txt")
        with open(keys, "w") as f:
            f.write("2\nn\n\n4\nn\n")  # History, Nonstop, the closing prompt, Exit, do not save
        folder = self.folder("line-%d" % os.path.getsize(big), big)
        small_folder = self.folder("line-%d" % os.path.getsize(small), small)
        ours, lesses, cats = [], [], []
        for _ in range(ROUNDS):
            ours.append(self.line_to_pipe([self.bin, "--line"], folder, keys))
            if have("less"):
                lesses.append(self.line_to_pipe(["less", "-F", big], self.work))
            cats.append(self.line_to_pipe(["cat", big], self.work))
        _, small_hwm = self.line_to_pipe([self.bin, "--line"], small_folder, keys)
        t = median([r[0] for r in ours])
        lt = median([r[0] for r in lesses]) if lesses else None
        ct = median([r[0] for r in cats])
        mb = os.path.getsize(big) / 1e6
        hwm = max(r[1] for r in ours)
        self.rows.append(Row(
            "Line mode, %.0f MB shown non-stop to a pipe (median of %d) <= 1.0 x less -F, <= 3 x cat" % (mb, ROUNDS),
            "%s ms" % spread([r[0] for r in ours], 1000),
            "less -F %s ms; cat %s ms" % (spread([r[0] for r in lesses], 1000), spread([r[0] for r in cats], 1000)),
            "%s less -F; %s cat" % (ratio_text(t, lt), ratio_text(t, ct)),
            (lt is None or t <= lt) and t <= 3 * ct))
        self.rows.append(Row(
            "Line mode, peak memory (VmHWM) showing %.0f MB <= 1.10 x showing 1 KB" % mb,
            "%d KiB at most" % hwm, "1 KB: %d KiB" % small_hwm, ratio_text(hwm, small_hwm), hwm <= 1.10 * small_hwm))

    # --- a paste at the main menu
    def run_paste(self):
        """PASTE_DOWNS Downs in one write at the main menu: where the highlight
        ends, how long until the screen settled, and the growth of peak memory."""
        ends, times, growth = [], [], []
        for _ in range(ROUNDS):
            with self.start_tanveron(self.folder("paste")) as p:
                self.settle(p, self.main_menu_shown, START_QUIET, "main menu")
                before = p.status_kb("VmHWM")
                paste = p.key("Down").encode() * PASTE_DOWNS
                sent = time.perf_counter()
                while paste:
                    try:
                        paste = paste[os.write(p.fd, paste):]
                    except BlockingIOError:
                        p.pump(0.001)
                last = p.wait_quiet(0.3, 60, since=sent)
                ends.append(screens.highlighted_row(p))
                times.append(None if last is None else last - sent)
                growth.append(p.status_kb("VmHWM") - before)
        history = screens.MAIN_MENU_ROWS[1]
        self.rows.append(Row(
            "A paste of %d Downs in one write at the main menu ends on History, memory bounded" % PASTE_DOWNS,
            "ended on row %s; settled %s ms after the write; peak memory +%s KiB" % (
                ", ".join(str(e) for e in sorted(set(ends), key=str)), spread(times, 1000), spread(growth)),
            "-", "-", all(e == history for e in ends) and max(growth) < 1024))

    def run_slow(self, files, busy=0):
        """Nonstop against less +G through throttled terminals."""
        if not have("less"):
            return
        with Hogs(busy):
            for rate in SLOW_RATES:
                for path in files:
                    ours = [self.nonstop_slow(path, rate) for _ in range(ROUNDS)]
                    theirs = [self.less_to_end(path, rate) for _ in range(ROUNDS)]
                    t, b = median([r[0] for r in ours]), median([r[1] for r in ours])
                    lt, lb = median([r[0] for r in theirs]), median([r[1] for r in theirs])
                    where = "busy machine (%d spinning processes)" % busy if busy else "idle machine"
                    self.rows.append(Row(
                        "Slow terminal %.1f KB/s, %s, Nonstop %.0f MB to the end (median of %d) <= 1.2 x less +G, "
                        "bytes <= less + one screen" % (rate / 1000, where, os.path.getsize(path) / 1e6, ROUNDS),
                        "%s ms, %s B, %s writes" % (spread([r[0] for r in ours], 1000), spread([r[1] for r in ours]),
                                                    spread([r[2] for r in ours])),
                        "less +G %s ms, %s B" % (spread([r[0] for r in theirs], 1000), spread([r[1] for r in theirs])),
                        ratio_text(t, lt) + " less; %+d B" % (b - lb),
                        t <= 1.2 * lt and b <= lb + SCREEN_BYTES))
                    print("harness: slow %d B/s %s done" % (rate, os.path.basename(path)), file=sys.stderr)

    def pager_pace(self, history, pause, answers=6):
        """H, then C at every More prompt after a reader's pause: per page the
        bytes, the write calls and the floor of the change."""
        pages = []
        with self.start_tanveron(self.folder("pace-%d" % os.path.getsize(history), history)) as p:
            p.settle(lambda: self.main_menu_shown(p), START_QUIET, what="main menu")
            for i in range(answers + 1):
                before = p.screen().snapshot()
                n0, w0 = p.total_bytes, p.io_counter("syscw")
                sent = p.send("h" if i == 0 else "c")
                p.wait_until(lambda: p.total_bytes > n0 and "onstop" in p.screen().line(24), "More prompt", 20)
                p.wait_quiet(QUIET, 20, since=sent)
                pages.append((p.total_bytes - n0, p.io_counter("syscw") - w0, floor_bytes(before, p.screen().snapshot())))
                time.sleep(pause)
        return pages

    def run_pace(self, history):
        rounds = [self.pager_pace(history, PACE_SECONDS) for _ in range(ROUNDS)]
        first = [r[0] for r in rounds]
        answers = [page for r in rounds for page in r[1:]]
        for name, pages in (("first page (H)", first), ("More answers (C)", answers)):
            writes = [w for _, w, _ in pages]
            ratios = [b / f for b, _, f in pages if f]
            self.rows.append(Row(
                "Pager at human pace (%d ms before each answer), %s: 1 write, <= 1.05 x floor" % (PACE_SECONDS * 1000, name),
                "%s B in %s writes (floor %s B); %d pages" % (
                    spread([b for b, _, _ in pages]), spread(writes), spread([f for _, _, f in pages]), len(pages)),
                "-", "%s x floor (worst %.3f)" % (fmt(median(ratios), 3), max(ratios)),
                max(writes) == 1 and max(ratios) <= 1.05))

    def run_cpu(self, small, big):
        """Nonstop through a big file against less +G reaching its end, and
        the peak memory from a small file to the biggest."""
        ours = [self.pager_nonstop(big, 600) for _ in range(ROUNDS)]
        theirs = [self.less_to_end(big) for _ in range(ROUNDS)] if have("less") else []
        t = median([r[1] for r in ours])
        lt = median([r[0] for r in theirs]) if theirs else None
        cat = self.cat_time(big) if have("cat") else None
        self.rows.append(Row(
            "Pager Nonstop, %.0f MB, key N to closing prompt (median of %d) <= 0.2 x less +G to the end" % (
                os.path.getsize(big) / 1e6, ROUNDS),
            "%s ms (CPU %s s)" % (spread([r[1] for r in ours], 1000), spread([r[2] for r in ours], 1, 2)),
            "less +G %s ms (CPU %s s); cat (reference) %s ms" % (
                spread([r[0] for r in theirs], 1000), spread([r[2] for r in theirs], 1, 2), fmt(ms(cat), 0)),
            ratio_text(t, lt) + " less", None if lt is None else t <= 0.2 * lt))
        _, _, _, hwm_small = self.pager_nonstop(small, 60)
        hwm = [r[3] for r in ours]
        top = max(hwm + ([self.big_hwm[1]] if self.big_hwm else []))
        biggest = self.big_hwm[0] if self.big_hwm else os.path.getsize(big)
        self.rows.append(Row(
            "Peak memory (VmHWM), pager from %.0f MB to %.2f GB <= 2662 KiB (2.6 MiB)" % (
                os.path.getsize(small) / 1e6, biggest / 1e9),
            "%d KiB at %.0f MB; %d KiB at most up to %.2f GB" % (hwm_small, os.path.getsize(small) / 1e6, top, biggest / 1e9),
            "-", ratio_text(top, hwm_small), top <= 2662 and hwm_small <= 2662))

    # --- many at once
    def many(self, argv, ready, count):
        procs = []
        try:
            # A folder each: one program runs in a folder at a time.
            for i in range(count):
                procs.append(run(argv, self.folder("many-%d" % i), emulate=False))
            deadline = time.perf_counter() + 120
            pending = list(procs)
            while pending and time.perf_counter() < deadline:
                for p in pending:
                    p.pump(0)
                pending = [p for p in pending if ready not in p.tail]
                time.sleep(0.01)
            if pending:
                raise Timeout("%d of %d instances did not show the menu" % (len(pending), count))
            for p in procs:
                p.wait_quiet(START_QUIET, 30)
            rss = sum(p.status_kb("VmRSS") for p in procs)
            pss = sum(p.pss_kb() for p in procs)
            figures = self.idle_window(procs)
            wake = sum(f[0] for f in figures)
            cpu = sum(f[2] for f in figures)
        finally:
            for p in procs:
                p.close()
        return rss, pss, wake, cpu

    def run_many(self):
        n = self.instances
        rss, pss, wake, cpu = self.many([self.bin], b"it this program", n)
        comp, met, ratio = "n/a", cpu == 0 and wake == 0, "n/a"
        if have("dialog"):
            drss, dpss, dwake, dcpu = self.many(dialog_menu("dialog"), b"Exit this program", n)
            comp = "dialog: RSS %.1f MiB, PSS %.1f MiB, %d wake-ups, %d ticks" % (drss / 1024, dpss / 1024, dwake, dcpu)
            ratio = "PSS " + ratio_text(pss, dpss)
            met = met and pss <= dpss
        self.rows.append(Row("%d instances at the main menu, idle %d s: CPU 0, PSS <= dialog's" % (n, IDLE_SECONDS),
                             "RSS %.1f MiB, PSS %.1f MiB, %d wake-ups, %d ticks" % (rss / 1024, pss / 1024, wake, cpu),
                             comp, ratio, met))

    # --- the table
    def table(self, markdown):
        head = ("Goal", "tanveron", "Comparison (same run)", "Ratio", "Met")
        lines = [(r.goal, r.ours, r.theirs, r.ratio, "n/a" if r.met is None else "yes" if r.met else "NO")
                 for r in self.rows]
        if markdown:
            out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
            out += ["| " + " | ".join(l) + " |" for l in lines]
            return "\n".join(out)
        widths = [max(len(x[i]) for x in [head] + lines) for i in range(len(head))]
        sep = "  "
        out = [sep.join(h.ljust(w) for h, w in zip(head, widths)), sep.join("-" * w for w in widths)]
        out += [sep.join(c.ljust(w) for c, w in zip(l, widths)) for l in lines]
        return "\n".join(out)


def machine():
    model = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%d CPUs, %s, Linux %s" % (os.cpu_count() or 0, model, platform.release())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default="build-bench/shell/tanveron", help="the tanveron program")
    ap.add_argument("--big-mb", type=int, default=1024, help="size of the big pager file (MB); 0 skips it")
    ap.add_argument("--pager-mb", type=int, default=20, help="size of the Nonstop pager file (MB)")
    ap.add_argument("--cpu-mb", type=int, default=200, help="size of the file Nonstop races less +G through (MB)")
    ap.add_argument("--busy", type=int, default=2, help="spinning processes for the busy-machine slow-terminal lines")
    ap.add_argument("--instances", type=int, default=200, help="instances for the many-at-once line")
    ap.add_argument("--runs", type=int, default=15, help="start-ups per program for the median")
    ap.add_argument("--markdown", action="store_true", help="print the table in Markdown")
    ap.add_argument("--markdown-file", default="", help="also write the table in Markdown to this file")
    ap.add_argument("--only", default="",
                    help="comma list of parts: menus,typing,startup,idle,pager,cpu,pace,slow,link,line,paste,"
                         "slow-busy,many")
    args = ap.parse_args()

    binary = os.path.abspath(args.bin)
    if not os.access(binary, os.X_OK):
        sys.exit("harness: no program at %s (build it first)" % binary)
    parts = set(filter(None, args.only.split(","))) or {"menus", "typing", "startup", "idle", "pager", "cpu", "pace",
                                                         "slow", "link", "line", "paste", "slow-busy", "many"}
    work = tempfile.mkdtemp(prefix="tanveron-bench-")
    try:
        small = os.path.join(work, "small.txt")
        write_text_file(small, 1024)
        medium = os.path.join(work, "medium.txt")
        write_text_file(medium, args.pager_mb * 1000 * 1000)
        two = os.path.join(work, "two.txt")
        write_text_file(two, 2 * 1000 * 1000)
        cpu_file = None
        if parts & {"cpu", "slow", "slow-busy", "link", "line"}:
            cpu_file = os.path.join(work, "cpu.txt")
            write_text_file(cpu_file, args.cpu_mb * 1000 * 1000)
        big = None
        notes = []
        if args.big_mb > 0 and "pager" in parts:
            free = shutil.disk_usage(work).free
            size = args.big_mb * 1000 * 1000
            if free < size * 2:
                size = 200 * 1000 * 1000
                notes.append("disk short: the big pager file is 200 MB instead of %d MB" % args.big_mb)
            big = os.path.join(work, "big.txt")
            write_text_file(big, size)
        bench = Bench(binary, work, args.big_mb, args.pager_mb, args.instances, args.runs)
        steps = [("menus", bench.run_menus), ("typing", bench.run_typing),
                 ("startup", lambda: bench.run_startup(small)), ("idle", lambda: bench.run_idle(medium)),
                 ("pager", lambda: bench.run_pager(small, medium, big)),
                 ("cpu", lambda: bench.run_cpu(two, cpu_file)),
                 ("pace", lambda: bench.run_pace(medium)),
                 ("slow", lambda: bench.run_slow([medium, cpu_file])),
                 ("link", lambda: bench.run_link([medium, cpu_file])),
                 ("line", lambda: bench.run_line(small, cpu_file)),
                 ("paste", bench.run_paste),
                 ("slow-busy", lambda: bench.run_slow([medium, cpu_file], busy=args.busy)),
                 ("many", bench.run_many)]
        for name, step in steps:
            if name not in parts:
                continue
            try:
                step()
            except (Timeout, OSError) as e:
                bench.rows.append(Row("%s: could not be measured" % name, "n/a", str(e), "n/a", False))
            print("harness: %s done" % name, file=sys.stderr)
        missing = [p for p in ("dialog", "whiptail", "less", "cat") if not have(p)]
        if missing:
            notes.append("not installed, shown as n/a: " + ", ".join(missing))
        print("Machine: " + machine())
        print(bench.table(args.markdown))
        for n in notes:
            print("Note: " + n)
        if args.markdown_file:
            with open(args.markdown_file, "w") as f:
                f.write("Machine: %s\n\n%s\n" % (machine(), bench.table(True)))
                for n in notes:
                    f.write("\nNote: %s\n" % n)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
