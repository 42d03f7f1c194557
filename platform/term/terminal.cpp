// The terminal backend. Output goes through the ANSI writer, input through the
// key decoder; the process waits in poll() on the terminal and on the pipe
// through which the signal handlers wake it (platform/os/signals.h), so waiting
// never spins and a resize or a return from Ctrl+Z wakes it. The terminal is
// reached through the channel's non-blocking descriptor (tty_channel.h): a
// terminal that stops reading holds neither the program nor its handlers, and
// the program touches the terminal only while it is in the foreground.
#include "platform/term/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/os/locale.h"
#include "platform/os/process.h"
#include "platform/os/signals.h"

namespace tv {

namespace {

constexpr int kRestoreBudgetMs = 500;     // the end's restore, on a terminal that has stopped reading
constexpr int kBackgroundCheckMs = 500;   // in the background: how often to look for the foreground
// Events decoded and waiting to be read (a few KB): while this many wait,
// the terminal is not read, and the kernel holds the rest of a paste.
constexpr std::size_t kPendingMax = 512;
// A read that ends inside a key's sequence is completed this many bytes at a
// time, at most this many times (longer than any sequence the decoder keeps).
constexpr std::size_t kCompletionRead = 16;
constexpr int kCompletionReads = 16;
// Keys dropped at once (typed ahead, or while another program runs): rounds
// of reading and dropping, a room's worth each, as much as has arrived.
constexpr int kDropRounds = 512;
constexpr int kAnswerDrainMs = 1000;      // the end's wait for answers still on their way
// The primary device attributes request sent after a frame of running
// output; the terminal answers it once it has read the frame.
constexpr std::string_view kAnswerRequest = "\x1b[c";

bool terminalOpen = false;

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

}  // namespace

void RestoreTerminalOnFatalExit() { signals::RestoreTerminal(kRestoreBudgetMs); }

bool CanPlaceCursor(const Environment& env, int fd) {
    const std::string term = env.Get("TERM").value_or("");
    if (term == "dumb") return false;
    return DescribeTerminal(env, LocaleCodeset(env), LoadTerminfo(term, fd)).canPlaceCursor;
}

std::unique_ptr<Terminal> Terminal::Open(const Environment& env, std::string& error) {
    if (!isatty(STDIN_FILENO)) {
        error = "standard input is not a terminal";
        return nullptr;
    }
    if (!isatty(STDOUT_FILENO)) {
        error = "standard output is not a terminal";
        return nullptr;
    }
    return OpenOn(STDIN_FILENO, STDOUT_FILENO, env, error);
}

std::unique_ptr<Terminal> Terminal::OpenOn(int inFd, int outFd, const Environment& env, std::string& error) {
    if (terminalOpen) {
        error = "the terminal is already in use";
        return nullptr;
    }
    termios probe{};
    if (!isatty(inFd) || !isatty(outFd) || tcgetattr(inFd, &probe) != 0) {
        error = "not connected to a terminal";
        return nullptr;
    }
    std::string term = env.Get("TERM").value_or("");
    TerminalDescription description = DescribeTerminal(env, LocaleCodeset(env), LoadTerminfo(term, outFd));
    if (!description.canPlaceCursor) {
        error = "the terminal (TERM=" + term + ") cannot place the cursor";
        return nullptr;
    }
    if (!signals::Install()) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    signals::CatchInterrupt(true);  // CtrlCMode::InterruptsScreens
    signals::DeliverEndRequests(true);
    return std::unique_ptr<Terminal>(new Terminal(inFd, outFd, std::move(description)));
}

Terminal::Terminal(int inFd, int outFd, TerminalDescription description)
    : inFd_(inFd),
      channel_(inFd, outFd),
      description_(std::move(description)),
      writer_(description_.profile),
      decoder_(description_.escapeDelayMs, description_.inputCharset) {
    terminalOpen = true;
    for (const auto& [bytes, key] : description_.keyStrings) decoder_.AddKeyString(bytes, key);
    RebuildControlStrings();
    active_ = true;
    // Started in the background, the program waits for the foreground before
    // it takes the terminal's modes or writes anything.
    EnterIfForeground();
}

Terminal::~Terminal() {
    Restore();
    signals::Uninstall();
    terminalOpen = false;
}

void Terminal::EnterIfForeground() {
    if (!active_ || closed_ || signals::Active() || signals::HungUp() || !channel_.InForeground()) return;
    {
        signals::Blocked block;
        if (!channel_.EnterRawMode()) return;
        signals::SetActive(true);
    }
    stalled_ = false;
    fullRedraw_ = true;
    writer_.Forget();
    placement_.Forget();
    WriteOut(enter_);
    CheckSize();
    Redraw();
}

void Terminal::RebuildControlStrings() {
    bool cp437 = description_.profile.glyphs == OutputProfile::Glyphs::Cp437;
    // CAN first: it ends any escape sequence a signal may have cut into.
    std::string restore = cp437 ? "" : "\x18";
    restore += "\x1b[0m";
    if (mouseOn_) restore += kMouseOff;
    restore += "\x1b[?25h\x1b[?7h";
    if (description_.leaveAlternateScreen.empty()) restore += "\x1b[H\x1b[2J";
    else restore += description_.leaveAlternateScreen;
    signals::SetRestoreBytes(restore);

    enter_ = description_.enterAlternateScreen + "\x1b[?7l";
    if (mouseOn_) enter_ += kMouseOn;
}

void Terminal::Restore() {
    if (!active_) return;
    AwaitAnswers();
    active_ = false;
    signals::RestoreTerminal(kRestoreBudgetMs);
}

void Terminal::AwaitAnswers() {
    // What arrives meanwhile is read and dropped with the program.
    const std::uint64_t deadline = MonotonicMs() + kAnswerDrainMs;
    while (!closed_ && !stalled_ && signals::Active() && !signals::HungUp() && pacer_.AwaitsAnswers()) {
        const std::uint64_t now = MonotonicMs();
        if (now >= deadline) return;
        pollfd in{channel_.ReadFd(), POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0 && !(in.revents & POLLIN)) return;  // hung up: nothing more comes
        DropKeys();  // keys typed now are for nobody: they make room for the answers
        if (ready > 0) ReadInput();
    }
}

// Output that has made no progress for a while is given up on (the screen is
// drawn whole once the terminal takes output again). Nothing is written when
// the program does not have the terminal (a stop, the background) or it has
// gone.
void Terminal::WriteOut(std::string_view bytes) {
    if (closed_ || stalled_) return;
    switch (channel_.Write(bytes)) {
        case TtyChannel::Written::All:
        case TtyChannel::Written::Stopped:
            return;
        case TtyChannel::Written::Stalled:
            stalled_ = true;
            fullRedraw_ = true;
            writer_.Forget();
            return;
        case TtyChannel::Written::Gone:
            closed_ = true;
            return;
    }
}

void Terminal::HandleSignalFlags() {
    const signals::Events events = signals::TakeEvents();
    // A request to end comes before everything, even a terminal that has gone:
    // the program keeps the answers first.
    if (events.endSignal && !endDelivered_) {
        endDelivered_ = true;
        pending_.push_front(InputEvent::End(events.endSignal));
    }
    if (signals::HungUp() && !endDelivered_) closed_ = true;
    if (events.interrupted) {
        if (ctrlCMode_ == CtrlCMode::CancelsProgram) {
            if (pending_.size() < kPendingMax) pending_.push_back(InputEvent::Key(keys::kCtrlC));
        } else {
            pending_.push_front(InputEvent::Interrupt());
        }
    }
    if (!active_) return;
    if (events.continued) {
        // Back from a stop: the stop handler gave the terminal back, or (after
        // SIGSTOP) a shell may have set modes of its own. The terminal is
        // taken again and drawn whole, now if the program is in the
        // foreground, else when it gets there.
        signals::SetActive(false);
        EnterIfForeground();
        return;
    }
    if (events.resized && signals::Active()) {
        fullRedraw_ = true;
        writer_.Forget();
        placement_.Forget();
        CheckSize();
        Redraw();
    }
}

void Terminal::CheckSize() {
    const ScreenPlacement::Change change = placement_.Follow(channel_.Size());
    if (change.notice) {
        WriteOut(*change.notice);
        writer_.Forget();
        fullRedraw_ = true;
        return;
    }
    if (change.resized) TellOfResize();
    if (change.moved) writer_.SetOrigin(placement_.OriginColumn(), placement_.OriginRow());
    if (change.redraw) {
        fullRedraw_ = true;
        writer_.Forget();
        Redraw();
    }
}

void Terminal::TellOfResize() {
    for (InputEvent& e : pending_) {
        if (e.type != InputEvent::Type::Resize) continue;
        e = InputEvent::Resize(placement_.Size().rows);  // one telling is enough: the program reads the size
        return;
    }
    pending_.push_back(InputEvent::Resize(placement_.Size().rows));
}

void Terminal::Redraw() {
    if (haveWanted_ && !placement_.TooSmall()) Present(wanted_);
}

void Terminal::Present(const CellGrid& grid) {
    wanted_ = grid;
    haveWanted_ = true;
    if (!active_ || !signals::Active() || closed_ || placement_.TooSmall() || stalled_) return;
    // A grid taller than the terminal (drawn before the program took a resize)
    // shows its top rows until the program draws it for the new height.
    const int rows = placement_.Size().rows;
    CellGrid clipped;
    const CellGrid* next = &grid;
    if (grid.rows > rows) {
        clipped = grid;
        clipped.rows = rows;
        clipped.cursorRow = std::min(clipped.cursorRow, rows);
        next = &clipped;
    }
    std::string bytes = writer_.Update(fullRedraw_ ? nullptr : &shown_, *next);
    fullRedraw_ = false;
    shown_ = *next;
    if (bytes.empty()) return;
    const bool ask = pacer_.AsksAnswer();
    if (ask) bytes += kAnswerRequest;
    WriteOut(bytes);
    pacer_.FrameWritten(ask);
}

FrameLink::Output Terminal::OutputState() {
    // A terminal that has gone, or been given back, takes nothing more; nothing is waited for.
    if (closed_ || !active_) return Output::Taken;
    return channel_.OutputState();
}

void Terminal::Bell() {
    if (active_) WriteOut("\a");
}

bool Terminal::Monochrome() const { return description_.profile.colours == OutputProfile::Colours::Mono; }

bool Terminal::EnableMouse() {
    if (!description_.canReportMouse) return false;
    if (!mouseOn_) {
        mouseOn_ = true;
        RebuildControlStrings();
        if (active_) WriteOut(kMouseOn);
    }
    return true;
}

void Terminal::TakeDecoded(const std::vector<InputEvent>& events) {
    for (int answers = decoder_.TakeAttributeAnswers(); answers > 0; --answers) pacer_.Answered();
    for (const InputEvent& e : events) {
        // A click on the size notice means nothing; keys are kept for later.
        // None is dropped: reads stop while kPendingMax events wait.
        const bool pointer = e.type == InputEvent::Type::Mouse || e.type == InputEvent::Type::Wheel;
        if (pointer && placement_.TooSmall()) continue;
        InputEvent onScreen = e;
        if (pointer) {  // the terminal's cell as a cell of the centred screen
            onScreen.column -= placement_.OriginColumn();
            onScreen.row -= placement_.OriginRow();
        }
        pending_.push_back(onScreen);
    }
}

std::size_t Terminal::Room() const { return pending_.size() < kPendingMax ? kPendingMax - pending_.size() : 0; }

bool Terminal::ReadInput() {
    // No more is read than the waiting events leave room for (a byte decodes
    // to one event at most): the rest of a paste waits in the kernel.
    char buffer[4096];
    const std::size_t asked = std::min(sizeof buffer, Room());
    if (asked == 0) return false;
    const std::optional<std::size_t> n = channel_.Read(buffer, asked);
    decoder_.AwaitReplies(pacer_.AwaitsAnswers());
    if (!n) closed_ = true;  // end of input or an error: the terminal has gone
    if (!n || *n == 0) return false;
    TakeDecoded(decoder_.Feed(std::string_view(buffer, *n), MonotonicMs()));
    // A read cut short by its size may end inside a key's sequence, whose rest
    // is already waiting: it is read now, so that the sequence is not taken
    // for a lone Esc and characters while the events before it are used.
    if (*n == asked) CompleteHeldSequence();
    return true;
}

void Terminal::CompleteHeldSequence() {
    char buffer[kCompletionRead];
    for (int round = 0; round < kCompletionReads && decoder_.MsUntilDeadline(MonotonicMs()) >= 0; ++round) {
        const std::optional<std::size_t> n = channel_.Read(buffer, sizeof buffer);
        if (!n || *n == 0) return;  // nothing more has come: the sequence waits for its time
        TakeDecoded(decoder_.FeedFollowing(std::string_view(buffer, *n)));
    }
}

// Reads what the terminal has already sent, as far as there is room for it
// (in the foreground only: a read in the background would stop the program).
// True when anything was read.
bool Terminal::ReadWhatHasArrived() {
    bool read = false;
    for (int round = 0; round < 64 && !closed_ && signals::Active() && Room() > 0; ++round) {
        if (!channel_.InputWaiting() || !ReadInput()) break;
        read = true;
    }
    TakeDecoded(decoder_.Check(MonotonicMs()));
    return read;
}

std::optional<InputEvent> Terminal::NextDeliverable() {
    if (pending_.empty()) return std::nullopt;
    // While the terminal is too small only Ctrl+C and a request to end go on.
    const InputEvent::Type first = pending_.front().type;
    if (placement_.TooSmall() && first != InputEvent::Type::Interrupt && first != InputEvent::Type::End)
        return std::nullopt;
    InputEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

std::optional<InputEvent> Terminal::Poll(int timeoutMs) {
    const std::uint64_t start = MonotonicMs();
    for (bool first = true;; first = false) {
        HandleSignalFlags();
        if (closed_) throw Disconnected();
        EnterIfForeground();
        if (auto e = NextDeliverable()) return e;
        std::uint64_t now = MonotonicMs();
        int wait = -1;
        if (timeoutMs >= 0) {
            std::uint64_t elapsed = now - start;
            if (!first && elapsed >= static_cast<std::uint64_t>(timeoutMs)) return std::nullopt;
            wait = static_cast<int>(static_cast<std::uint64_t>(timeoutMs) -
                                    std::min<std::uint64_t>(elapsed, static_cast<std::uint64_t>(timeoutMs)));
        }
        decoder_.AwaitReplies(pacer_.AwaitsAnswers());
        int settle = decoder_.MsUntilDeadline(now);
        if (settle >= 0) wait = wait < 0 ? settle : std::min(wait, settle);
        // In the background (or stopped) the terminal is not read: only a
        // hang-up is looked for, and now and then whether the program has been
        // brought to the foreground without being continued.
        const bool reading = signals::Active();
        if (!reading && active_) wait = wait < 0 ? kBackgroundCheckMs : std::min(wait, kBackgroundCheckMs);
        // With no room for more events (only while the terminal is too small
        // to deliver keys) the input waits unread in the kernel.
        const bool takesInput = reading && Room() > 0;
        // While the last frame is on its way, the wait also watches it arrive.
        bool watchOutput = false;
        if (reading) {
            const FramePacer::Watch watch = pacer_.WhileWaiting();
            if (watch.lookInMs >= 0) wait = wait < 0 ? watch.lookInMs : std::min(wait, watch.lookInMs);
            watchOutput = watch.untilWritable;
        }
        pollfd fds[3] = {{channel_.ReadFd(), static_cast<short>(takesInput ? POLLIN : 0), 0},
                         {signals::WakeFd(), POLLIN, 0},
                         {channel_.WriteFd(), POLLOUT, 0}};
        const nfds_t count = (stalled_ || watchOutput) && reading ? 3 : 2;
        int ready = poll(fds, count, wait);
        if (ready < 0 && errno != EINTR) closed_ = true;
        if (ready > 0 && takesInput && (fds[0].revents & POLLIN)) ReadInput();
        else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) closed_ = true;
        if (ready > 0 && count == 3 && (fds[2].revents & POLLOUT) && stalled_) {
            stalled_ = false;
            Redraw();
        }
        TakeDecoded(decoder_.Check(MonotonicMs()));
    }
}

std::optional<InputEvent> Terminal::PollSignalled(int timeoutMs) {
    const std::uint64_t deadline = MonotonicMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        HandleSignalFlags();
        if (closed_) throw Disconnected();
        EnterIfForeground();
        // Taken ahead of the keys read before: only the signal pipe is watched.
        const auto signalled = std::find_if(pending_.begin(), pending_.end(), [](const InputEvent& e) {
            return e.type == InputEvent::Type::Resize || e.type == InputEvent::Type::Interrupt ||
                   e.type == InputEvent::Type::End;
        });
        if (signalled != pending_.end()) {
            const InputEvent e = *signalled;
            pending_.erase(signalled);
            return e;
        }
        int wait = MsUntil(deadline);
        if (wait <= 0) return std::nullopt;
        if (active_ && !signals::Active()) wait = std::min(wait, kBackgroundCheckMs);
        pollfd wake{signals::WakeFd(), POLLIN, 0};
        poll(&wake, 1, wait);
    }
}

std::optional<InputEvent> Terminal::TakeUrgent() {
    HandleSignalFlags();
    if (closed_) throw Disconnected();
    // Ctrl+C and a request to end are put ahead of every key waiting.
    if (pending_.empty()) return std::nullopt;
    const InputEvent::Type first = pending_.front().type;
    if (first != InputEvent::Type::Interrupt && first != InputEvent::Type::End) return std::nullopt;
    InputEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

void Terminal::DropKeys() {
    // Keys go; the mouse's last state stays, so a release is not lost, and so
    // do Ctrl+C and a request to end.
    std::optional<InputEvent> lastMouse;
    std::deque<InputEvent> kept;
    for (const InputEvent& e : pending_) {
        if (e.type == InputEvent::Type::Mouse) lastMouse = e;
        if (e.type == InputEvent::Type::Interrupt || e.type == InputEvent::Type::End ||
            e.type == InputEvent::Type::Resize)
            kept.push_back(e);
    }
    pending_ = std::move(kept);
    if (lastMouse) pending_.push_back(*lastMouse);
}

void Terminal::DiscardPendingKeys() {
    HandleSignalFlags();
    // What has arrived is read and dropped a room's worth at a time.
    for (int round = 0; round < kDropRounds; ++round) {
        const bool read = ReadWhatHasArrived();
        DropKeys();
        if (!read) break;
    }
    // A key still being decoded (a lone Esc in its wait) was typed ahead too.
    decoder_.DropHeld();
    DropKeys();
}

bool Terminal::CancelRequested() {
    HandleSignalFlags();
    if (closed_) throw Disconnected();
    EnterIfForeground();
    bool cancel = false;
    for (int round = 0; round < kDropRounds; ++round) {
        const bool read = ReadWhatHasArrived();
        cancel = cancel || std::any_of(pending_.begin(), pending_.end(), [](const InputEvent& e) {
                     return e.type == InputEvent::Type::Key && (e.key == keys::kEscape || e.key == keys::kCtrlC);
                 });
        DropKeys();
        if (!read) break;
    }
    return cancel;
}

WakeSources Terminal::CancelWakeSources() {
    WakeSources sources;
    sources.fds.push_back(signals::WakeFd());
    // A terminal that has gone with nothing left to read would wake the wait
    // at once, again and again: the next Poll finds it gone.
    const bool reading = active_ && !closed_ && signals::Active() && !signals::HungUp() && !channel_.InputGone();
    if (reading) {
        sources.fds.push_back(channel_.ReadFd());
    } else if (active_) {
        sources.recheckMs = kBackgroundCheckMs;
    }
    const int settle = decoder_.MsUntilDeadline(MonotonicMs());
    if (settle >= 0) sources.recheckMs = sources.recheckMs < 0 ? settle : std::min(sources.recheckMs, settle);
    return sources;
}

void Terminal::SetCtrlCMode(CtrlCMode mode) {
    ctrlCMode_ = mode;
    // Ending the program is the handler's own: it gives the terminal back and
    // ends by SIGINT where the program stands.
    signals::CatchInterrupt(mode != CtrlCMode::EndsProgram);
}

}  // namespace tv
