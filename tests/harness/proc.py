"""What /proc says of a process: its state, process group and CPU time, its
children and the program it runs, the figures of its status, io and
smaps_rollup files, its wake-ups and its open descriptors. A process that is
gone reads as None, 0 or empty, whichever the reading gives."""
import os

from .waiting import wait_until

# Fields of /proc/PID/stat after the command name, counted from 0 (proc(5)
# counts from 1 with the process id and the name first: state is its 3rd).
STATE, GROUP, USER_TICKS, SYSTEM_TICKS = 0, 2, 11, 12


def stat(pid):
    """The fields of /proc/PID/stat after the command name (which may hold
    spaces and parentheses itself), or None when the process is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def state(pid):
    """R, S, D, T, Z ... or None when the process is gone."""
    fields = stat(pid)
    return fields[STATE] if fields else None


def running(pid):
    """True while the process exists and has not ended (a zombie has ended)."""
    return state(pid) not in (None, "Z", "X")


def process_group(pid):
    fields = stat(pid)
    return int(fields[GROUP]) if fields else None


def cpu_ticks(pid):
    """User and system CPU time in clock ticks."""
    fields = stat(pid)
    return int(fields[USER_TICKS]) + int(fields[SYSTEM_TICKS]) if fields else 0


def figure(pid, name, key):
    """The number after `key:` in /proc/PID/<name> (status, io, smaps_rollup:
    VmHWM, wchar, Pss ...); 0 when missing."""
    try:
        with open("/proc/%d/%s" % (pid, name)) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def status_kb(pid, key):
    """A figure in KiB from /proc/PID/status (VmHWM, VmRSS ...)."""
    return figure(pid, "status", key)


def wakeups(pid):
    """Voluntary and involuntary context switches of all its threads."""
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return 0
    return sum(figure(pid, "task/%s/status" % task, key)
               for task in tasks for key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))


def descriptors(pid):
    """Its open descriptors: number -> what each is open on."""
    folder = "/proc/%d/fd" % pid
    found = {}
    try:
        for fd in os.listdir(folder):
            try:
                found[int(fd)] = os.readlink(os.path.join(folder, fd))
            except OSError:
                pass  # closed meanwhile
    except OSError:
        pass
    return found


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def find_program(root, program):
    """The process running `program` at or below process `root`, or None."""
    wanted = os.path.realpath(program)
    stack = [root]
    while stack:
        pid = stack.pop()
        try:
            if os.path.realpath("/proc/%d/exe" % pid) == wanted:
                return pid
        except OSError:
            continue
        stack += children(pid)
    return None


def program_pid(root, program, timeout=10.0):
    """The program's own process below `root` (a pane's shell, a wrapper such as
    prlimit or env): waits until it has been started."""
    found = []

    def started():
        found[:] = [find_program(root, program)]
        return found[0] is not None
    wait_until(started, "the process of %s below %d" % (program, root), timeout)
    return found[0]
