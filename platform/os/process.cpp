// Starting another program without a shell. The child gets an argument vector
// and an environment, the null device as standard input, default signal
// dispositions and no blocked signals, a session of its own without a
// terminal, either a given file descriptor or a pipe as standard output
// (standard error always goes to the pipe when the caller reads one), no other
// descriptor at all, and the resource limits the caller asks for. It is killed
// if this program dies first.
// Whatever comes through the pipe is handed to the caller as it arrives, until
// the child ends (not until every process it started has let go of the pipe).
// Every child's process group is remembered until it is empty, so that the
// program's end can end what is left of it.
#include "platform/os/process.h"

#include "platform/os/clock.h"
#include "platform/os/signals.h"
#include "platform/os/unique_fd.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace tv {

namespace {

constexpr int kLeftoverReads = 16;    // 64 KB, what a pipe holds
constexpr int kExitCheckMs = 50;      // without a pidfd: how often to look at the child
constexpr int kCancelGraceMs = 1000;  // from the terminate to the kill on a cancel
constexpr int kGroupSlots = 16;

// Process groups of started programs that may have members. A positive entry
// is a child not yet reaped (its pid is its group); a negative one a group
// whose leader has been reaped but that had members left. Read by signal
// handlers, so lock-free atomics only.
std::atomic<pid_t> startedGroups[kGroupSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void Remember(pid_t pid) {
    for (auto& slot : startedGroups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) return;
    }
    // Every slot holds a group that still had members: the oldest is ended
    // now to make room (this takes dozens of saves with helpers left behind).
    const pid_t oldest = startedGroups[0].exchange(pid);
    const pid_t group = oldest < 0 ? -oldest : oldest;
    ::kill(-group, SIGKILL);
}

// After the child has been reaped: its group stays on the list only while
// processes it left behind are in it.
void Reaped(pid_t pid) {
    for (auto& slot : startedGroups) {
        pid_t expected = pid;
        if (!slot.compare_exchange_strong(expected, -pid)) continue;
        if (::kill(-pid, 0) != 0 && errno == ESRCH) slot.store(0);
        return;
    }
}

// Signals the group and, while the child is not reaped, the child itself (it
// may not have made its group yet).
void SignalEntry(pid_t entry, int sig) {
    if (entry > 0) {
        ::kill(entry, sig);
        ::kill(-entry, sig);
    } else if (entry < 0) {
        ::kill(entry, sig);  // -group
    }
}

std::vector<char*> PointerVector(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// A descriptor that becomes readable when the child has ended, or -1 on a
// system without one (then the child is looked at between short waits).
int WatchChild(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// What waitpid gave for the child, while it has given nothing.
constexpr int kNoStatus = -1;

// Reaps the child if it has ended, keeping its wait status (when asked for).
bool ChildEnded(pid_t pid, int* waitStatus = nullptr) {
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == pid && waitStatus) *waitStatus = status;
    return got == pid || (got < 0 && errno == ECHILD);
}

void WaitForChild(pid_t pid, int* waitStatus = nullptr) {
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid && waitStatus) *waitStatus = status;
}

// What is left in the pipe when the child has ended: at most a pipe's worth,
// so that a process it left behind cannot keep the program reading.
void TakeWhatIsLeft(int fd, const std::function<void(std::string_view)>& onOutput) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (int reads = 0; reads < kLeftoverReads; ++reads) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (onOutput) onOutput(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

// Ends a cancelled child and its process group: terminate (and continue, so
// that a stopped one can act on it), then kill whatever is left once the
// child has ended or the grace time has passed.
void EndChild(pid_t pid, int watch) {
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    ::kill(-pid, SIGCONT);
    ::kill(pid, SIGCONT);
    const std::uint64_t deadline = MonotonicMs() + kCancelGraceMs;
    bool ended = false;
    while (!ended) {
        const int left = MsUntil(deadline);
        if (left == 0) break;
        pollfd fds[1] = {{watch, POLLIN, 0}};
        ::poll(watch >= 0 ? fds : nullptr, watch >= 0 ? 1 : 0, std::min(left, kExitCheckMs));
        ended = ChildEnded(pid);
    }
    ::kill(-pid, SIGKILL);
    if (!ended) {
        ::kill(pid, SIGKILL);
        WaitForChild(pid);
    }
}

// Waits for the child's end, handing its output (if read) over as it arrives.
// A process the child started and left running may hold the pipe open for as
// long as it likes, and is not waited for. The wait wakes only for the
// child's output or end, for the cancellation's wake sources and at the time
// limit.
SpawnOutcome Supervise(pid_t pid, int outFd, const SpawnRequest& request, int* waitStatus) {
    UniqueFd watch(WatchChild(pid));
    bool pipeOpen = outFd >= 0;
    const Cancellation& cancel = request.cancel;
    bool askCancel = static_cast<bool>(cancel);
    const std::uint64_t deadline =
        request.timeLimitMs > 0 ? MonotonicMs() + static_cast<std::uint64_t>(request.timeLimitMs) : 0;
    char buffer[4096];
    for (;;) {
        if (askCancel && cancel.requested()) {
            EndChild(pid, watch.Get());
            return SpawnOutcome::Cancelled;
        }
        askCancel = false;
        const WakeSources wake = cancel && cancel.wakeSources ? cancel.wakeSources() : WakeSources{};
        std::vector<pollfd> fds;
        const std::size_t pipeIndex = fds.size();
        if (pipeOpen) fds.push_back({outFd, POLLIN, 0});
        const std::size_t watchIndex = fds.size();
        if (watch.Valid()) fds.push_back({watch.Get(), POLLIN, 0});
        const std::size_t wakeIndex = fds.size();
        for (int fd : wake.fds) fds.push_back({fd, POLLIN, 0});
        int timeout = watch.Valid() ? -1 : kExitCheckMs;
        if (wake.recheckMs >= 0) timeout = timeout < 0 ? wake.recheckMs : std::min(timeout, wake.recheckMs);
        if (deadline != 0) {
            const int left = MsUntil(deadline);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        const std::uint64_t recheckAt = MonotonicMs() + static_cast<std::uint64_t>(std::max(wake.recheckMs, 0));
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) {
            WaitForChild(pid, waitStatus);
            return SpawnOutcome::Finished;
        }
        if (cancel) {
            askCancel = wake.recheckMs >= 0 && MonotonicMs() >= recheckAt;
            for (std::size_t i = wakeIndex; ready > 0 && i < fds.size(); ++i)
                askCancel = askCancel || fds[i].revents != 0;
        }
        if (deadline != 0 && MonotonicMs() >= deadline) {
            EndChild(pid, watch.Get());
            return SpawnOutcome::TimedOut;
        }
        const bool childSignalled = !watch.Valid() || (ready > 0 && fds[watchIndex].revents != 0);
        if (childSignalled && ChildEnded(pid, waitStatus)) {
            if (pipeOpen) TakeWhatIsLeft(outFd, request.onOutput);
            return SpawnOutcome::Finished;
        }
        if (!pipeOpen || ready <= 0 || !(fds[pipeIndex].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(outFd, buffer, sizeof buffer);
        if (n > 0) {
            if (request.onOutput) request.onOutput(std::string_view(buffer, static_cast<std::size_t>(n)));
        } else if (n == 0 || errno != EINTR) {
            pipeOpen = false;  // the child closed its output; it may still run
        }
    }
}

// A descriptor at 3 or above, so that setting up 0-2 in the child never
// overwrites a source it still needs.
int AboveStandard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// Lowers one of the child's limits to the value (both soft and hard, the hard
// one a margin above when given), never above the hard limit it inherited.
void LowerLimit(int resource, rlim_t value, rlim_t hardMargin = 0) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return;
    limit.rlim_cur = std::min(value, limit.rlim_max);
    limit.rlim_max = std::min(value + hardMargin, limit.rlim_max);
    ::setrlimit(resource, &limit);
}

void ApplyLimits(const SpawnRequest& request) {
    if (request.fileSizeLimit == 0 && request.cpuSeconds == 0 && request.timeLimitMs <= 0) return;
    LowerLimit(RLIMIT_CORE, 0);
    if (request.fileSizeLimit != 0) LowerLimit(RLIMIT_FSIZE, request.fileSizeLimit);
    if (request.cpuSeconds != 0) LowerLimit(RLIMIT_CPU, request.cpuSeconds, 1);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeProgram(const SpawnRequest& request, char* const* argv, char* const* envp, int in, int out,
                                int err, int report, pid_t parent) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &fallback, nullptr);
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // this program has already gone
    bool ok = ::dup2(in, STDIN_FILENO) == STDIN_FILENO && ::dup2(out, STDOUT_FILENO) == STDOUT_FILENO &&
              ::dup2(err, STDERR_FILENO) == STDERR_FILENO;
    // Descriptor 3 carries a failed exec's errno back; it closes on exec, as
    // does every other descriptor but 0-2.
    if (ok && report != 3) ok = ::dup3(report, 3, O_CLOEXEC) == 3;
    if (ok) ::closefrom(4);
    if (ok && !request.workingFolder.empty()) ok = ::chdir(request.workingFolder.c_str()) == 0;
    signals::GiveInheritedCoreLimit();
    ApplyLimits(request);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (ok) ::execve(request.path.c_str(), argv, envp);
    const int error = errno != 0 ? errno : EBADF;
    const ssize_t ignored = ::write(3, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

SpawnOutcome SpawnAndWait(const SpawnRequest& request, int* exitCode, int* endSignal, int* startError) {
    if (exitCode) *exitCode = -1;
    if (endSignal) *endSignal = 0;
    int noted = 0;
    int* const notStarted = startError ? startError : &noted;
    *notStarted = 0;
    const auto failed = [notStarted] {
        *notStarted = errno != 0 ? errno : EIO;
        return SpawnOutcome::NotStarted;
    };
    errno = 0;
    if (request.argv.empty()) return failed();
    const bool readsOutput = static_cast<bool>(request.onOutput);
    UniqueFd readEnd, writeEnd;
    if (readsOutput) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return failed();
        readEnd.Reset(AboveStandard(fds[0]));
        writeEnd.Reset(AboveStandard(fds[1]));
    }
    UniqueFd devNull(AboveStandard(::open("/dev/null", O_RDWR | O_CLOEXEC)));
    UniqueFd givenOut(request.stdoutFd >= 0 ? ::fcntl(request.stdoutFd, F_DUPFD_CLOEXEC, 3) : -1);
    int reportFds[2];
    if (::pipe2(reportFds, O_CLOEXEC) != 0) return failed();
    UniqueFd reportRead(AboveStandard(reportFds[0])), reportWrite(AboveStandard(reportFds[1]));
    if (devNull.Get() < 0 || (request.stdoutFd >= 0 && givenOut.Get() < 0) || reportRead.Get() < 0 ||
        reportWrite.Get() < 0 || (readsOutput && (readEnd.Get() < 0 || writeEnd.Get() < 0)))
        return failed();
    const int out = givenOut.Get() >= 0 ? givenOut.Get() : readsOutput ? writeEnd.Get() : devNull.Get();
    const int err = readsOutput ? writeEnd.Get() : devNull.Get();

    const std::vector<char*> argv = PointerVector(request.argv);
    const std::vector<char*> envp = PointerVector(request.envp);
    const pid_t parent = ::getpid();
    pid_t pid = -1;
    {
        // No handler of this program may run in the child between fork and
        // exec, and the child is on the list before a handler can look at it.
        signals::Blocked blocked;
        pid = ::fork();
        if (pid == 0)
            BecomeProgram(request, argv.data(), envp.data(), devNull.Get(), out, err, reportWrite.Get(), parent);
        if (pid > 0) Remember(pid);
    }
    if (pid < 0) return failed();

    // Only the child may hold the write ends, or the reads below never see the end.
    writeEnd.Close();
    reportWrite.Close();
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportRead.Get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        WaitForChild(pid);
        Reaped(pid);
        *notStarted = error != 0 ? error : EIO;
        return SpawnOutcome::NotStarted;
    }
    int waitStatus = kNoStatus;
    const SpawnOutcome outcome = Supervise(pid, readEnd.Get(), request, &waitStatus);
    Reaped(pid);
    if (waitStatus != kNoStatus && exitCode) *exitCode = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    if (waitStatus != kNoStatus && endSignal) *endSignal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
    // Whoever still writes after this gets SIGPIPE rather than blocking.
    return outcome;
}

bool IsExecutableFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(hostPath.c_str(), X_OK) == 0;
}

void EndStartedPrograms(int graceMs) {
    const int savedErrno = errno;
    bool any = false;
    for (auto& slot : startedGroups) {
        const pid_t entry = slot.load();
        if (entry == 0) continue;
        any = true;
        SignalEntry(entry, SIGTERM);
        SignalEntry(entry, SIGCONT);
    }
    const std::uint64_t deadline = MonotonicMs() + static_cast<std::uint64_t>(std::max(graceMs, 0));
    while (any && MonotonicMs() < deadline) {
        any = false;
        for (auto& slot : startedGroups) {
            pid_t entry = slot.load();
            if (entry > 0) {
                int status = 0;
                if (::waitpid(entry, &status, WNOHANG) == entry) slot.store(entry = -entry);
            }
            if (entry < 0 && ::kill(entry, 0) != 0 && errno == ESRCH) slot.store(entry = 0);
            any = any || entry != 0;
        }
        if (any) ::poll(nullptr, 0, 10);
    }
    for (auto& slot : startedGroups) {
        const pid_t entry = slot.exchange(0);
        SignalEntry(entry, SIGKILL);
    }
    errno = savedErrno;
}

}  // namespace tv
