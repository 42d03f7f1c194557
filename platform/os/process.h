// Starting another program without a shell: an argument vector, standard input
// from the null device, and its output either into a file descriptor or handed
// back piece by piece to the caller (who puts it on the screen). The caller
// may cancel a program that runs too long or bound what it may do; the wait
// for it wakes only when the program writes or ends, when a cancel can have
// been asked for, or at its time limit. And whatever this program started is
// ended when it ends.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// What the wait for a program watches besides the program itself, so that a
// request to end it is looked at when one can have come and at no other
// time: descriptors that become readable then (the terminal's input, the
// signal pipe), and at most how long until it must be looked at anyway (-1:
// only when a descriptor says so).
struct WakeSources {
    std::vector<int> fds;
    int recheckMs = -1;
};

// A way for the user to end a running program: requested() is asked as the
// program starts and whenever the wake sources (asked afresh before every
// wait) say so; true ends it (its whole process group: terminated, then killed
// after a moment).
struct Cancellation {
    std::function<bool()> requested;
    std::function<WakeSources()> wakeSources;  // none: asked as the program starts only
    explicit operator bool() const { return static_cast<bool>(requested); }
};

struct SpawnRequest {
    std::string path;               // host path of the program
    std::vector<std::string> argv;  // argv[0] included
    std::vector<std::string> envp;  // NAME=value
    int stdoutFd = -1;              // -1: standard output and error go to onOutput
    std::function<void(std::string_view)> onOutput;
    Cancellation cancel;
    // Bounds for a program that is not trusted to end (0: none). No file it
    // writes grows past fileSizeLimit bytes (a write beyond ends it with
    // SIGXFSZ); cpuSeconds of processor time end it with SIGXCPU (a second
    // more, with SIGKILL); once it has run for timeLimitMs it is ended as a
    // cancelled one is. A program under any bound writes no core file.
    unsigned long long fileSizeLimit = 0;
    unsigned cpuSeconds = 0;
    int timeLimitMs = 0;
    std::string workingFolder;  // the folder it runs in (empty: this program's)
};

enum class SpawnOutcome {
    NotStarted,  // the program could not be started at all
    Finished,    // it ran to its end
    Cancelled,   // the caller cancelled it and it was ended
    TimedOut,    // it ran past its time limit and was ended
};

// Runs the program to its end, or until the caller cancels it. *exitCode (when
// given) receives its exit code, or -1 when it did not finish by itself or a
// signal ended it; *endSignal (when given) the signal that ended a program
// that finished, 0 when it exited; *startError (when given) the errno of what
// kept a program that was NotStarted from starting.
SpawnOutcome SpawnAndWait(const SpawnRequest& request, int* exitCode = nullptr, int* endSignal = nullptr,
                          int* startError = nullptr);
// True when the host path is a regular file this user may execute.
bool IsExecutableFile(const std::string& hostPath);

// Ends every program started here that may still run, with the processes
// they left in their process groups: terminated, then killed if anything is
// left after graceMs. For the program's end; async-signal-safe.
void EndStartedPrograms(int graceMs);

}  // namespace tv
