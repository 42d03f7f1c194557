// The signal handlers and what they share with the terminal backend. The
// handlers are async-signal-safe: they read only flags and buffers filled in
// advance, write with non-blocking calls for a bounded time, and set the
// terminal's modes with TCSANOW, which never waits for output to drain.
#include "platform/os/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/os/leftovers.h"
#include "platform/os/process.h"

namespace tv::signals {

namespace {

constexpr std::size_t kRestoreSize = 512;
constexpr int kEndingRestoreMs = 300;  // what an ending signal may spend on the terminal
constexpr int kChildGraceMs = 200;     // and on letting started programs end
constexpr int kMaxHandled = 64;

// Signals that end the program by default (SIGINT has a handler of its own,
// SIGKILL cannot be caught). The real-time signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

struct Shared {
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t hungUp = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t interrupted = 0;
    volatile sig_atomic_t catchInterrupt = 0;
    volatile sig_atomic_t deliverEndRequests = 0;
    volatile sig_atomic_t endSignal = 0;  // a request to end on its way to the main loop
    volatile sig_atomic_t keeping = 0;    // the main loop is writing the answers it keeps
    volatile std::uint64_t endRequestedAt = 0;
    int fd = -1;
    int nonblockingFlags = -1;
    termios saved{};
    char restore[kRestoreSize]{};
    std::size_t restoreLength = 0;
    int pipeRead = -1;
    int pipeWrite = -1;
    void (*volatile endingCleanup)() = nullptr;
};

Shared shared;

struct Handled {
    int sig = 0;
    struct sigaction old {};
};

Handled handled[kMaxHandled];
int handledCount = 0;

// The core file limit the program was started with, for the programs it starts.
rlimit inheritedCore{};
volatile sig_atomic_t coreLimitLowered = 0;

// Writes what the terminal takes within budgetMs; gives up on an error.
void WriteFor(int fd, const char* data, std::size_t length, int budgetMs) {
    const std::uint64_t deadline = MonotonicMs() + static_cast<std::uint64_t>(std::max(budgetMs, 0));
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        const int left = MsUntil(deadline);
        if (left == 0) return;
        pollfd out{fd, POLLOUT, 0};
        poll(&out, 1, std::min(left, 50));
    }
}

void Wake() {
    const int savedErrno = errno;
    char byte = 1;
    const ssize_t ignored = write(shared.pipeWrite, &byte, 1);
    (void)ignored;
    errno = savedErrno;
}

// Ends (or stops) the program by the signal's own default action.
void RaiseDefault(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

// How long the main loop has to act on a request to end (keeping the
// answers) before the request ends the program where it stands; once it is
// writing them, how long from the request it may take at most (a disk that
// takes a second for an fsync takes two or three for the whole file).
constexpr int kEndGraceMs = 600;
constexpr int kKeepingLimitMs = 10000;

void ArmTimer(int ms) {
    const itimerval timer{{0, 0}, {ms / 1000, (ms % 1000) * 1000L}};
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// Signals raised by an instruction of the program itself (or by abort): the
// handler cannot let them wait, the instruction would only raise them again.
// The same signals sent by another program are requests to end like any other.
bool IsFault(int sig, const siginfo_t* info) {
    const bool faultKind = sig == SIGILL || sig == SIGTRAP || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE ||
                           sig == SIGSEGV || sig == SIGSYS;
    return faultKind && (info == nullptr || info->si_code > 0 || info->si_pid == getpid());
}

// The grace timer's SIGALRM comes from the kernel; one sent with kill is a
// request to end.
bool IsGraceTimer(int sig, const siginfo_t* info) {
    return sig == SIGALRM && shared.endSignal && (info == nullptr || info->si_code == SI_KERNEL);
}

void EndHere(int sig, bool removeLeftovers);

// interrupt: SIGINT, which ends the program at once when it is not taken as
// Ctrl+C (at the exit question, during a save, or sent by another program).
void OnEnding(int sig, const siginfo_t* info, bool interrupt) {
    // A hang-up may be sent with kill while the terminal is still there (a
    // session manager, a service): then it is given back as for any other
    // ending signal. Only a terminal that no longer answers is left alone.
    termios probe{};
    if (sig == SIGHUP && tcgetattr(shared.fd, &probe) != 0) shared.hungUp = 1;
    const bool fault = IsFault(sig, info);
    if (IsGraceTimer(sig, info)) {
        const int left = MsUntil(shared.endRequestedAt + kKeepingLimitMs);
        if (shared.keeping && left > 0) {
            ArmTimer(left);  // the answers are being written: their end is waited for
            return;
        }
        // What was being kept is left where it is, for the next run to
        // find; anything else half-written goes.
        EndHere(shared.endSignal, !shared.keeping);
        return;
    }
    if (shared.deliverEndRequests && shared.endSignal && !fault) {
        // The main loop is keeping the answers: a second hang-up (a shell
        // passes its own on a moment after the terminal's), a termination
        // request on top of it, any other request to end waits for them. The
        // timer still ends the program if they cannot be kept in time.
        return;
    }
    if (shared.deliverEndRequests && !shared.endSignal && !fault && !interrupt) {
        // The main loop keeps the answers and ends by this signal; the timer
        // ends the program in any case if it cannot get round to it.
        shared.endSignal = sig;
        shared.endRequestedAt = MonotonicMs();
        ArmTimer(kEndGraceMs);
        Wake();
        return;
    }
    EndHere(sig, true);
}

void OnEndingSignal(int sig, siginfo_t* info, void*) { OnEnding(sig, info, false); }

void EndHere(int sig, bool removeLeftovers) {
    // A file being written when the end came is removed first: it is of no
    // use to anyone, and removing it takes no time.
    if (removeLeftovers) RemoveLeftovers();
    RestoreTerminal(kEndingRestoreMs);
    EndStartedPrograms(kChildGraceMs);
    if (shared.endingCleanup) shared.endingCleanup();
    RaiseDefault(sig);
    // A fault (SIGSEGV ...) raised by an instruction comes back when the
    // handler returns, now with its default action.
}

// Ctrl+C: ends the program like any other ending signal, unless the program
// has asked to take it as an interrupt. SIGINT sent by another program (kill)
// is no Ctrl+C: it always ends the program.
void OnInterrupt(int sig, siginfo_t* info, void*) {
    const bool typed = info == nullptr || (info->si_code != SI_USER && info->si_code != SI_QUEUE);
    if (shared.catchInterrupt && typed) {
        shared.interrupted = 1;
        Wake();
        return;
    }
    OnEnding(sig, info, true);
}

void Install(int sig, void (*handler)(int));

void OnStop(int sig) {
    const int savedErrno = errno;
    RestoreTerminal(kEndingRestoreMs);
    RaiseDefault(sig);  // stops here until continued
    Install(sig, OnStop);
    errno = savedErrno;
}

void OnContinue(int) {
    shared.continued = 1;
    Wake();
}

void OnResize(int) {
    shared.resized = 1;
    Wake();
}

void Install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    if (sig == SIGINT) {
        action.sa_sigaction = OnInterrupt;
        action.sa_flags = SA_SIGINFO;
    } else if (handler == nullptr) {
        action.sa_sigaction = OnEndingSignal;  // with the sender's details
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = handler;
    }
    sigfillset(&action.sa_mask);  // no handler runs inside another
    action.sa_flags |= SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// Remembers the disposition found and installs the handler, unless the signal
// was ignored (by nohup, say) and is meant to stay so.
void Take(int sig, void (*handler)(int), bool evenIfIgnored) {
    if (handledCount >= kMaxHandled) return;
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (old.sa_handler == SIG_IGN && !evenIfIgnored) return;
    handled[handledCount++] = {sig, old};
    Install(sig, handler);
}

}  // namespace

Blocked::Blocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
}

Blocked::~Blocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

bool Install() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    Blocked block;
    shared.pipeRead = fds[0];
    shared.pipeWrite = fds[1];
    for (volatile sig_atomic_t* flag :
         {&shared.active, &shared.hungUp, &shared.continued, &shared.resized, &shared.interrupted,
          &shared.catchInterrupt, &shared.deliverEndRequests, &shared.endSignal, &shared.keeping})
        *flag = 0;
    handledCount = 0;
    // No core file while the program holds answers: a dump would put them in
    // the folder for anyone who can read it. The programs it starts get the
    // limit it was given.
    if (!coreLimitLowered && getrlimit(RLIMIT_CORE, &inheritedCore) == 0) {
        rlimit none = inheritedCore;
        none.rlim_cur = 0;
        if (setrlimit(RLIMIT_CORE, &none) == 0) coreLimitLowered = 1;
    }
    for (int sig : kEndingSignals) Take(sig, nullptr, false);  // OnEndingSignal
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Take(sig, nullptr, false);
    Take(SIGINT, nullptr, false);  // OnInterrupt
    Take(SIGTSTP, OnStop, false);
    Take(SIGCONT, OnContinue, true);
    Take(SIGWINCH, OnResize, true);
    return true;
}

void Uninstall() {
    Blocked block;
    for (int i = 0; i < handledCount; ++i) sigaction(handled[i].sig, &handled[i].old, nullptr);
    handledCount = 0;
    // The core file limit stays at none: the program may still end by the
    // signal that asked it to, with the answers in its memory.
    close(shared.pipeRead);
    close(shared.pipeWrite);
    shared.pipeRead = shared.pipeWrite = -1;
    shared.fd = -1;
}

void SetEndingCleanup(void (*cleanup)()) { shared.endingCleanup = cleanup; }

void GiveInheritedCoreLimit() {
    if (coreLimitLowered) setrlimit(RLIMIT_CORE, &inheritedCore);
}

KeepingAnswers::KeepingAnswers() { shared.keeping = 1; }

KeepingAnswers::~KeepingAnswers() { shared.keeping = 0; }

int WakeFd() { return shared.pipeRead; }

Events TakeEvents() {
    char buffer[64];
    while (read(shared.pipeRead, buffer, sizeof buffer) > 0) {
    }
    Blocked block;
    Events e{shared.continued != 0, shared.resized != 0, shared.interrupted != 0, shared.endSignal};
    shared.continued = 0;
    shared.resized = 0;
    shared.interrupted = 0;
    return e;
}

void CatchInterrupt(bool on) { shared.catchInterrupt = on ? 1 : 0; }

void DeliverEndRequests(bool on) { shared.deliverEndRequests = on ? 1 : 0; }

void SetTerminal(int fd, const termios& saved, int nonblockingFlags) {
    Blocked block;
    shared.fd = fd;
    shared.saved = saved;
    shared.nonblockingFlags = nonblockingFlags;
}

void SetRestoreBytes(std::string_view bytes) {
    Blocked block;
    shared.restoreLength = std::min(bytes.size(), kRestoreSize);
    std::memcpy(shared.restore, bytes.data(), shared.restoreLength);
}

void SetActive(bool active) { shared.active = active ? 1 : 0; }

bool Active() { return shared.active != 0; }

bool HungUp() { return shared.hungUp != 0; }

bool InForeground(int fd) {
    const int savedErrno = errno;
    const pid_t group = tcgetpgrp(fd);
    const bool foreground = group == getpgrp() || (group < 0 && errno == ENOTTY);
    errno = savedErrno;
    return foreground;
}

void RestoreTerminal(int budgetMs) {
    if (!shared.active) return;
    shared.active = 0;
    if (shared.hungUp || shared.fd < 0) return;
    // In the background the terminal belongs to another job: leave it alone.
    if (InForeground(shared.fd)) {
        WriteFor(shared.fd, shared.restore, shared.restoreLength, budgetMs);
        tcsetattr(shared.fd, TCSANOW, &shared.saved);
    }
    if (shared.nonblockingFlags != -1) fcntl(shared.fd, F_SETFL, shared.nonblockingFlags);
}

}  // namespace tv::signals
