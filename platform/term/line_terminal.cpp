// The line mode's terminal. It waits in poll() on the input and on the pipe
// through which the signal handlers wake it (platform/os/signals.h), so Ctrl+C
// or a hang-up ends a wait at once; output is kept until the program next
// waits for a line, then sent whole.
#include "platform/term/line_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/charset/cp437.h"
#include "platform/os/clock.h"
#include "platform/os/locale.h"
#include "platform/os/signals.h"
#include "platform/term/terminal.h"

namespace tv {

namespace {

constexpr std::size_t kReadSize = 4096;
constexpr std::size_t kSendAt = 65536;  // written text is sent once this much waits
constexpr int kWriteWaitMs = 100;
constexpr std::uint16_t kCtrlD = 4;

}  // namespace

void LineSplitter::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const bool lineEnd = c == '\r' || c == '\n';
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (lineEnd) {
            lines_.push_back(std::move(current_));
            current_ = {};
            continue;
        }
        if (current_.bytes.size() < kLineKept) current_.bytes.push_back(c);
        else current_.cut = true;
    }
}

std::optional<LineSplitter::Piece> LineSplitter::Take() {
    if (lines_.empty()) return std::nullopt;
    Piece line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::optional<LineSplitter::Piece> LineSplitter::TakeUnended() {
    if (current_.bytes.empty() && !current_.cut) return std::nullopt;
    Piece line = std::move(current_);
    current_ = {};
    return line;
}

void LineSplitter::DropUnended() { current_ = {}; }

LineEvent EditedLine(std::string_view bytes, bool cutAlready, KeyDecoder::Charset charset, const LineRequest& request) {
    // No sequence waits for more: the line is all there is.
    KeyDecoder decoder(0, charset);
    std::vector<InputEvent> events = decoder.Feed(bytes, 0);
    for (const InputEvent& e : decoder.Check(1)) events.push_back(e);
    LineEdit edit(request.initial, request.rule);
    for (const InputEvent& e : events) {
        if (e.type != InputEvent::Type::Key) continue;
        const LineEdit::Step step = edit.Apply(e.key);
        if (step == LineEdit::Step::Escaped) return LineEvent::Line({}, false, true);
        if (step == LineEdit::Step::Ended) break;  // a CR inside cannot come; nothing after one counts
    }
    return LineEvent::Line(edit.Text(), cutAlready || edit.Cut());
}

std::unique_ptr<LineTerminal> LineTerminal::Open(int inFd, int outFd, const Environment& env, std::string& error) {
    if (!signals::Install()) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    signals::CatchInterrupt(true);  // Ctrl+C leads to the exit question
    signals::DeliverEndRequests(true);
    // A reader of the output that has gone is seen as a failed write (and
    // taken as a hang-up), not as a signal that ends the program at once.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<LineTerminal> terminal(new LineTerminal(inFd, outFd, LocaleTextProfile(env), EscapeDelay(env)));
    if (terminal->inputIsTerminal_) terminal->StartTyping();
    return terminal;
}

LineTerminal::LineTerminal(int inFd, int outFd, OutputProfile profile, int escapeDelayMs)
    : inFd_(inFd),
      outFd_(outFd),
      profile_(profile),
      glyphs_(GlyphTable::For(profile)),
      inputCharset_(InputCharsetFor(profile.glyphs)),
      inputIsTerminal_(isatty(inFd) == 1),
      outputIsTerminal_(isatty(outFd) == 1),
      echoFd_(outputIsTerminal_ ? outFd : inFd),
      decoder_(escapeDelayMs, inputCharset_) {}

LineTerminal::~LineTerminal() {
    StopTyping();
    Flush();
    signals::Uninstall();
}

void LineTerminal::SetCtrlCMode(CtrlCMode mode) {
    ctrlCMode_ = mode;
    // Ending the program is the signal handler's own, as on the full screen.
    signals::CatchInterrupt(mode != CtrlCMode::EndsProgram);
}

void LineTerminal::Print(std::string_view cp437) {
    glyphs_.Append(pending_, cp437);
    if (pending_.size() >= kSendAt) Flush();
}

void LineTerminal::EndLine() {
    pending_ += '\n';
    if (pending_.size() >= kSendAt) Flush();
}

void LineTerminal::Flush() {
    std::string_view rest = pending_;
    while (!rest.empty() && !outputGone_) {
        const ssize_t n = write(outFd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{outFd_, POLLOUT, 0};
            poll(&out, 1, kWriteWaitMs);
        } else if (n < 0 && errno != EINTR) {
            outputGone_ = true;  // EPIPE, EIO ...: nobody reads any more
        }
    }
    pending_.clear();
}

int LineTerminal::Rows() {
    winsize ws{};
    if (!outputIsTerminal_ || ioctl(outFd_, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_row;
}

void LineTerminal::NoteContinued() {
    resumed_ = true;
    outputIsTerminal_ = isatty(outFd_) == 1;
}

std::optional<LineEvent> LineTerminal::TakeSignalEvent() {
    const signals::Events events = signals::TakeEvents();
    if (events.continued) NoteContinued();
    if (events.endSignal && !endDelivered_) {
        endDelivered_ = true;
        return LineEvent::End(events.endSignal);
    }
    if (events.interrupted) {
        splitter_.DropUnended();  // the line being typed goes, as the terminal drops it
        return LineEvent::Interrupt();
    }
    return std::nullopt;
}

bool LineTerminal::InterruptArrived() {
    // A request to end stays noted for the next wait; only Ctrl+C is taken.
    const signals::Events events = signals::TakeEvents();
    if (events.continued) NoteContinued();
    return events.interrupted;
}

WakeSources LineTerminal::InterruptWakeSources() { return {.fds = {signals::WakeFd()}}; }

std::optional<LineEvent> LineTerminal::TakeLine(const LineRequest& request) {
    std::optional<LineSplitter::Piece> line = splitter_.Take();
    if (!line && inputEnded_) line = splitter_.TakeUnended();
    if (!line) return std::nullopt;
    return EditedLine(line->bytes, line->cut, inputCharset_, request);
}

void LineTerminal::ReadMore(int timeoutMs) {
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) {
        if (errno != EINTR) inputEnded_ = true;
        return;
    }
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
    char buffer[kReadSize];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n > 0) {
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        if (inputIsTerminal_) typed_.append(bytes);
        else splitter_.Feed(bytes);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputEnded_ = true;  // the end, or a terminal gone
    }
}

LineEvent LineTerminal::ReadLine(const LineRequest& request) {
    Print(request.prompt);
    return inputIsTerminal_ ? ReadTyped(request) : ReadFromPipe(request);
}

LineEvent LineTerminal::ReadFromPipe(const LineRequest& request) {
    Flush();
    for (;;) {
        if (std::optional<LineEvent> e = TakeSignalEvent()) return *e;
        if (resumed_) {
            // Back from Ctrl+Z: the question once more, on a line of its own.
            resumed_ = false;
            EndLine();
            Print(request.prompt);
            Flush();
        }
        if (outputGone_) return LineEvent::Closed();
        if (std::optional<LineEvent> line = TakeLine(request)) return *line;
        if (inputEnded_) return LineEvent::Closed();
        ReadMore(-1);
    }
}

void LineTerminal::StartTyping() {
    // In the background the modes wait for the foreground: setting them
    // there would stop the program.
    if (typing_ || !signals::InForeground(inFd_)) return;
    signals::Blocked block;
    if (tcgetattr(inFd_, &saved_) != 0) return;  // then the terminal's own editing stays
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Ctrl+\ is a key as on the full screen (an answer may hold character
    // 28), not the quit signal that would end the program at once.
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    signals::SetTerminal(inFd_, saved_, -1);
    signals::SetRestoreBytes("");
    tcsetattr(inFd_, TCSANOW, &raw);
    signals::SetActive(true);
    typing_ = true;
}

void LineTerminal::StopTyping() {
    if (!typing_) return;
    signals::Blocked block;
    if (signals::Active() && !signals::HungUp()) tcsetattr(inFd_, TCSANOW, &saved_);
    signals::SetActive(false);
    typing_ = false;
}

void LineTerminal::WriteEcho(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(echoFd_, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else if (n < 0 && errno == EAGAIN) {
            pollfd out{echoFd_, POLLOUT, 0};
            poll(&out, 1, kWriteWaitMs);
        } else {
            outputGone_ = true;
            return;
        }
    }
}

void LineTerminal::Echo(LineEdit::Step step, std::uint16_t key) {
    switch (step) {
        case LineEdit::Step::Appended:
            WriteEcho(GlyphsOf(std::string(1, static_cast<char>(key)), profile_));
            return;
        case LineEdit::Step::Erased:
            WriteEcho("\b \b");
            return;
        case LineEdit::Step::Ended:
        case LineEdit::Step::Escaped:
            WriteEcho("\n");
            return;
        case LineEdit::Step::Refused:
        case LineEdit::Step::Ignored:
            return;
    }
}

LineEvent LineTerminal::ReadTyped(const LineRequest& request) {
    Flush();
    StartTyping();
    LineEdit edit(request.initial, request.rule);
    WriteEcho(GlyphsOf(edit.Text(), profile_));
    for (;;) {
        if (std::optional<LineEvent> e = TakeSignalEvent()) {
            WriteEcho("\n");  // the question's line is ended, as ^C ends it on a terminal
            ahead_.clear();   // and what was typed ahead goes with it
            return *e;
        }
        if (resumed_) {
            // Back from Ctrl+Z, the terminal in the shell's modes: the
            // typing modes again, and the question with what was typed so far.
            resumed_ = false;
            typing_ = false;
            StartTyping();
            EndLine();
            Print(request.prompt);
            Flush();
            WriteEcho(GlyphsOf(edit.Text(), profile_));
        }
        if (outputGone_ || inputEnded_) return LineEvent::Closed();
        for (const InputEvent& e : decoder_.Feed(typed_, MonotonicMs())) ahead_.push_back(e);
        typed_.clear();
        for (const InputEvent& e : decoder_.Check(MonotonicMs())) ahead_.push_back(e);
        while (!ahead_.empty()) {
            // Keys typed after the line's end wait for the next question.
            const InputEvent e = ahead_.front();
            ahead_.pop_front();
            if (e.type != InputEvent::Type::Key) continue;
            if (e.key == kCtrlD && edit.Text().empty()) {
                // As a terminal's own line editing takes it: the end of the input.
                inputEnded_ = true;
                WriteEcho("\n");
                return LineEvent::Closed();
            }
            const LineEdit::Step step = edit.Apply(e.key);
            Echo(step, e.key);
            if (step == LineEdit::Step::Ended || step == LineEdit::Step::Escaped)
                return LineEvent::Line(edit.Text(), edit.Cut(), step == LineEdit::Step::Escaped);
        }
        ReadMore(decoder_.MsUntilDeadline(MonotonicMs()));
    }
}

}  // namespace tv
