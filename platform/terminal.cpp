// The terminal backend. Output goes through the ANSI writer, input through the
// key decoder; the process waits in poll() on the terminal and on the pipe
// through which the signal handlers wake it (platform/signals.h), so waiting
// never spins and a resize or a return from Ctrl+Z wakes it. The terminal is
// reached through a non-blocking descriptor: a terminal that stops reading
// holds neither the program nor its handlers, and the program touches the
// terminal only while it is in the foreground.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace tv {

namespace {

constexpr int kRestoreBudgetMs = 500;     // the end's restore, on a terminal that has stopped reading
constexpr int kStallMs = 5000;            // output that makes no progress for this long is given up on
constexpr int kWriteWaitMs = 100;         // a wait for the terminal to take output, between checks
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

bool SameDevice(int a, int b) {
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

// The terminal behind the descriptor opened once more, non-blocking, so that
// its file status flags are the program's own and not those of the shell that
// shares the given descriptor; -1 when it cannot be (no permission after su,
// say).
int ReopenTerminal(int fd) {
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int own = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), flags);
    if (own < 0) {
        char name[256];
        if (ttyname_r(fd, name, sizeof name) == 0) own = open(name, flags);
    }
    if (own >= 0 && !SameDevice(own, fd)) {
        close(own);
        own = -1;
    }
    return own;
}

}  // namespace

std::string LocaleCodeset(const Environment& env) {
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = env.Get(variable).value_or("");
        if (!name.empty()) break;
    }
    if (name.empty()) name = "C";
    const char* current = setlocale(LC_CTYPE, nullptr);
    std::string previous = current ? current : "C";
    std::string codeset;
    if (setlocale(LC_CTYPE, name.c_str()) != nullptr) {
        codeset = nl_langinfo(CODESET);
    } else if (auto dot = name.find('.'); dot != std::string::npos) {
        codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    }
    setlocale(LC_CTYPE, previous.c_str());
    return codeset;
}

namespace {

termios RawModeOf(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG stays on: Ctrl+C and Ctrl+Z reach the program as signals, which
    // restore the terminal before it ends or stops.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // Ctrl+\ is a key like the other control keys (an answer may hold
    // character 28), not the quit signal that would end the program at once.
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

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
    Channel channel;
    channel.ownFd = ReopenTerminal(outFd);
    if (channel.ownFd >= 0) {
        channel.writeFd = channel.ownFd;
        channel.readFd = SameDevice(inFd, outFd) ? channel.ownFd : inFd;
    } else {
        channel.writeFd = outFd;
        channel.readFd = inFd;
        channel.sharedFlags = fcntl(outFd, F_GETFL);
    }
    return std::unique_ptr<Terminal>(new Terminal(inFd, channel, std::move(description)));
}

Terminal::Terminal(int inFd, Channel channel, TerminalDescription description)
    : inFd_(inFd),
      channel_(channel),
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
    if (channel_.ownFd >= 0) close(channel_.ownFd);
    terminalOpen = false;
}

bool Terminal::InForeground() const { return signals::InForeground(channel_.writeFd); }

void Terminal::EnterIfForeground() {
    if (!active_ || closed_ || signals::Active() || signals::HungUp() || !InForeground()) return;
    {
        signals::Blocked block;
        // The modes to give back are those the terminal has when the program
        // first has it in the foreground (a shell's line editor may have had
        // it in a mode of its own while the program waited in the background).
        if (!savedKnown_ && tcgetattr(channel_.writeFd, &saved_) == 0) savedKnown_ = true;
        if (!savedKnown_) return;
        signals::SetTerminal(channel_.writeFd, saved_, channel_.sharedFlags);
        const termios raw = RawModeOf(saved_);
        tcsetattr(channel_.writeFd, TCSANOW, &raw);
        if (channel_.sharedFlags != -1) fcntl(channel_.writeFd, F_SETFL, channel_.sharedFlags | O_NONBLOCK);
        signals::SetActive(true);
    }
    stalled_ = false;
    fullRedraw_ = true;
    writer_.Forget();
    noticeColumns_ = noticeRows_ = 0;
    tooSmall_ = false;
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
        pollfd in{channel_.readFd, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0 && !(in.revents & POLLIN)) return;  // hung up: nothing more comes
        DropKeys();  // keys typed now are for nobody: they make room for the answers
        if (ready > 0) ReadInput();
    }
}

// Writes without ever blocking: while the terminal takes no more, waits a
// little at a time for it, and gives up on output that has made no progress
// for a while (the screen is drawn whole once the terminal takes output
// again). Nothing is written when the program does not have the terminal (a
// stop, the background) or it has gone.
void Terminal::WriteOut(std::string_view bytes) {
    std::uint64_t stallStart = 0;
    while (!bytes.empty()) {
        if (closed_ || stalled_ || !signals::Active() || signals::HungUp()) return;
        const ssize_t n = write(channel_.writeFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            stallStart = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const std::uint64_t now = MonotonicMs();
            if (stallStart == 0) stallStart = now;
            if (now - stallStart >= kStallMs) {
                stalled_ = true;
                fullRedraw_ = true;
                writer_.Forget();
                return;
            }
            pollfd out{channel_.writeFd, POLLOUT, 0};
            poll(&out, 1, kWriteWaitMs);
            continue;
        }
        closed_ = true;  // EIO, EPIPE, ENXIO ...: the terminal is gone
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
        noticeColumns_ = noticeRows_ = 0;
        CheckSize();
        Redraw();
    }
}

void Terminal::CheckSize() {
    winsize ws{};
    bool known = ioctl(channel_.writeFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0;
    bool small = known && (ws.ws_col < kColumns || ws.ws_row < kLeastRows);
    if (small) {
        if (!tooSmall_ || ws.ws_col != noticeColumns_ || ws.ws_row != noticeRows_) ShowSizeNotice(ws.ws_col, ws.ws_row);
        tooSmall_ = true;
        return;
    }
    // A terminal of 24 rows gets a screen of 24 (the program lays its screens
    // out again when told of the change); a larger one shows the screen of 25
    // centred, the rest of it cleared.
    const Geometry size{kColumns, known && ws.ws_row < kRows ? kLeastRows : kRows};
    if (size != size_) {
        size_ = size;
        TellOfResize();
    }
    const int originColumn = known ? (ws.ws_col - kColumns) / 2 : 0;
    const int originRow = known ? (ws.ws_row - size_.rows) / 2 : 0;
    const bool moved = originColumn != originColumn_ || originRow != originRow_;
    if (moved) {
        originColumn_ = originColumn;
        originRow_ = originRow;
        writer_.SetOrigin(originColumn_, originRow_);
    }
    if (tooSmall_ || moved) {
        tooSmall_ = false;
        fullRedraw_ = true;
        writer_.Forget();
        Redraw();
    }
}

void Terminal::TellOfResize() {
    for (InputEvent& e : pending_) {
        if (e.type != InputEvent::Type::Resize) continue;
        e = InputEvent::Resize(size_.rows);  // one telling is enough: the program reads the size
        return;
    }
    pending_.push_back(InputEvent::Resize(size_.rows));
}

void Terminal::ShowSizeNotice(int columns, int rows) {
    noticeColumns_ = columns;
    noticeRows_ = rows;
    std::string text = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    text += "Tanveron needs a terminal of at least 80 x 24;\r\nthis one is " + std::to_string(columns) + " x " +
            std::to_string(rows) + ".";
    WriteOut(text);
    writer_.Forget();
    fullRedraw_ = true;
}

void Terminal::Redraw() {
    if (haveWanted_ && !tooSmall_) Present(wanted_);
}

void Terminal::Present(const CellGrid& grid) {
    wanted_ = grid;
    haveWanted_ = true;
    if (!active_ || !signals::Active() || closed_ || tooSmall_ || stalled_) return;
    // A grid taller than the terminal (drawn before the program took a resize)
    // shows its top rows until the program draws it for the new height.
    CellGrid clipped;
    const CellGrid* next = &grid;
    if (grid.rows > size_.rows) {
        clipped = grid;
        clipped.rows = size_.rows;
        clipped.cursorRow = std::min(clipped.cursorRow, size_.rows);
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
    int queued = 0;
    if (ioctl(channel_.writeFd, TIOCOUTQ, &queued) == 0 && queued > 0) return Output::Queued;
    pollfd out{channel_.writeFd, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1) return Output::Blocked;
    // A terminal that has gone takes nothing more; nothing is waited for.
    if (out.revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) return Output::Taken;
    return Output::Blocked;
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
        if (pointer && tooSmall_) continue;
        InputEvent onScreen = e;
        if (pointer) {  // the terminal's cell as a cell of the centred screen
            onScreen.column -= originColumn_;
            onScreen.row -= originRow_;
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
    const ssize_t n = read(channel_.readFd, buffer, asked);
    if (n <= 0) {
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) closed_ = true;  // end of input or an error: the terminal has gone
        return false;
    }
    const std::uint64_t now = MonotonicMs();
    TakeDecoded(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), now));
    // A read cut short by its size may end inside a key's sequence, whose rest
    // is already waiting: it is read now, so that the sequence is not taken
    // for a lone Esc and characters while the events before it are used.
    if (static_cast<std::size_t>(n) == asked) CompleteHeldSequence();
    return true;
}

void Terminal::CompleteHeldSequence() {
    char buffer[kCompletionRead];
    for (int round = 0; round < kCompletionReads && decoder_.MsUntilDeadline(MonotonicMs()) >= 0; ++round) {
        const ssize_t n = read(channel_.readFd, buffer, sizeof buffer);
        if (n <= 0) return;  // nothing more has come: the sequence waits for its time
        TakeDecoded(decoder_.FeedFollowing(std::string_view(buffer, static_cast<std::size_t>(n))));
    }
}

// Reads what the terminal has already sent, as far as there is room for it
// (in the foreground only: a read in the background would stop the program).
// True when anything was read.
bool Terminal::ReadWhatHasArrived() {
    bool read = false;
    for (int round = 0; round < 64 && !closed_ && signals::Active() && Room() > 0; ++round) {
        pollfd in{channel_.readFd, POLLIN, 0};
        if (poll(&in, 1, 0) <= 0 || !(in.revents & POLLIN)) break;
        if (!ReadInput()) break;
        read = true;
    }
    TakeDecoded(decoder_.Check(MonotonicMs()));
    return read;
}

std::optional<InputEvent> Terminal::NextDeliverable() {
    if (pending_.empty()) return std::nullopt;
    // While the terminal is too small only Ctrl+C and a request to end go on.
    const InputEvent::Type first = pending_.front().type;
    if (tooSmall_ && first != InputEvent::Type::Interrupt && first != InputEvent::Type::End) return std::nullopt;
    InputEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

std::optional<InputEvent> Terminal::Poll(int timeoutMs) {
    const std::uint64_t start = MonotonicMs();
    for (bool first = true;; first = false) {
        HandleSignalFlags();
        if (closed_) throw TerminalClosed();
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
        pollfd fds[3] = {{channel_.readFd, static_cast<short>(takesInput ? POLLIN : 0), 0},
                         {signals::WakeFd(), POLLIN, 0},
                         {channel_.writeFd, POLLOUT, 0}};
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

std::optional<InputEvent> Terminal::TakeUrgent() {
    HandleSignalFlags();
    if (closed_) throw TerminalClosed();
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
    if (closed_) throw TerminalClosed();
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

bool Terminal::InputGone() const {
    pollfd in{channel_.readFd, POLLIN, 0};
    return poll(&in, 1, 0) > 0 && !(in.revents & POLLIN) && (in.revents & (POLLHUP | POLLERR | POLLNVAL));
}

WakeSources Terminal::CancelWakeSources() {
    WakeSources sources;
    sources.fds.push_back(signals::WakeFd());
    // A terminal that has gone with nothing left to read would wake the wait
    // at once, again and again: the next Poll finds it gone.
    const bool reading = active_ && !closed_ && signals::Active() && !signals::HungUp() && !InputGone();
    if (reading) {
        sources.fds.push_back(channel_.readFd);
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
