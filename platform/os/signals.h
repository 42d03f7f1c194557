// The program's signals. Every signal whose default action ends the program
// gives the terminal back first, ends the programs it started, and then ends
// the program by that same signal. Ctrl+Z gives the terminal back before the
// program stops; a return from a stop, a resize and a caught Ctrl+C wake the
// main loop through a pipe. The handlers use only what was prepared for them
// beforehand and write to the terminal for a bounded time, so a terminal that
// has stopped reading never holds them.
#pragma once
#include <signal.h>
#include <termios.h>

#include <string_view>

namespace tv::signals {

// Blocks every signal for as long as it lives, so that the main code can
// change what the handlers share without a handler seeing half of it.
class Blocked {
public:
    Blocked();
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

private:
    sigset_t old_;
};

// Installs the handlers (remembering the dispositions found) and makes the
// wake-up pipe; Uninstall puts the old dispositions back. A signal that was
// ignored when the program started stays ignored.
bool Install();
void Uninstall();

// A function every ending signal runs once the programs started here have been
// ended, just before the program ends (nullptr: none). It must be
// async-signal-safe: it removes what the program keeps only while it runs.
void SetEndingCleanup(void (*cleanup)());

// In a program just started (between fork and exec): puts back the core file
// limit this program was started with (it runs with none of its own).
// Async-signal-safe.
void GiveInheritedCoreLimit();

// While one lives, the main loop is writing the answers it keeps after a
// request to end: the grace the request gives is stretched until the writing
// is over (to ten seconds from the request at most, after which the file
// being written is left for the next run to find).
class KeepingAnswers {
public:
    KeepingAnswers();
    ~KeepingAnswers();
    KeepingAnswers(const KeepingAnswers&) = delete;
    KeepingAnswers& operator=(const KeepingAnswers&) = delete;
};

// Readable when a handler has something for the main loop.
int WakeFd();

// What happened since the last call (each flag is cleared as it is taken).
struct Events {
    bool continued = false;    // the program was continued after a stop
    bool resized = false;      // the terminal's size changed
    bool interrupted = false;  // Ctrl+C while interrupts are caught
    int endSignal = 0;         // a request to end while they are delivered (stays set)
};
Events TakeEvents();

// While on, SIGINT (Ctrl+C) does not end the program: it is counted as an
// interrupt for the main loop to take from TakeEvents.
void CatchInterrupt(bool on);

// While on, a request to end (every signal whose default action ends the
// program: a hang-up, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM ..., and a fault's
// signal sent by another program; not SIGINT, nor a fault the program itself
// raised) does not end the program at once: it is reported in TakeEvents for
// the main loop, which keeps what is to be kept and ends by the signal; if it
// has not within a moment, the signal ends the program where it stands. From
// the first such request on, every further request to end (SIGINT included)
// waits for that end; only a fault ends the program sooner. Whatever way a
// signal ends the program, the files noted as leftovers (platform/os/leftovers.h)
// are removed, but for answers still being written at the time limit.
void DeliverEndRequests(bool on);

// The terminal the handlers give back: the descriptor they write to and set
// the modes of, the modes to set, and the bytes that leave the program's
// screen. When nonblockingFlags is not -1, the descriptor is shared with other
// programs and these file status flags are put back with the modes.
void SetTerminal(int fd, const termios& saved, int nonblockingFlags);
void SetRestoreBytes(std::string_view bytes);
// The terminal is in the program's mode (raw, its screen) or not.
void SetActive(bool active);
bool Active();
// The terminal has gone: nothing may be written or set any more.
bool HungUp();

// True when the program may use the terminal: its process group is the
// terminal's foreground group, or the terminal is not the program's
// controlling terminal (then job control does not apply). Async-signal-safe.
bool InForeground(int fd);

// Gives the terminal back now if it is in the program's mode, writing for at
// most budgetMs. Async-signal-safe.
void RestoreTerminal(int budgetMs);

}  // namespace tv::signals
