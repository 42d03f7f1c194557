"""A folder's files and state, and programs planted in it: fake archivers
and the processes they leave."""
import os
import signal


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def folder_state(folder):
    """Every entry of the folder with its kind and, for files, its bytes."""
    state = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.islink(path):
            state[name] = ("link", os.readlink(path))
        elif os.path.isdir(path):
            state[name] = ("dir", tuple(sorted(os.listdir(path))))
        elif os.path.isfile(path):
            state[name] = ("file", read(folder, name))
        else:
            state[name] = ("other", os.stat(path).st_mode)
    return state


def fake_program(folder, name, body):
    """An executable shell script standing in for an archiver. An archiver
    runs in a private folder the save makes in the working folder: the
    script finds the working folder (where a test looks for what it notes)
    as $HERE."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write('#!/bin/sh\nHERE=$(cd .. && pwd)\n' + body + "\n")
    os.chmod(path, 0o755)
    return path


def kill_if_running(pid):
    """Ends a process a drill started, if it is still there."""
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
