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
#include <limits>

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
constexpr char kTypedCtrlDByte = 0x04, kTypedCtrlUByte = 0x15;
constexpr char kLineCommandBytes[] = {kTypedCtrlDByte, kTypedCtrlUByte};
// Ctrl+D and Ctrl+U typed, as keys of their own: codes no PC key has, so that
// they are told from the characters ♦ and § (the same codes as characters).
constexpr std::uint16_t kTypedCtrlD = 0xFF04;
constexpr std::uint16_t kTypedCtrlU = 0xFF15;
// A time at which anything the decoder holds back is settled.
constexpr std::uint64_t kSettleNow = std::numeric_limits<std::uint64_t>::max() / 2;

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
    if (terminal->inputIsTerminal_) {
        terminal->StartTyping();
        LineTerminal* self = terminal.get();
        terminal->editor_ = LineEditor::Open(inFd, terminal->echoFd_, terminal->profile_,
                                             [self](std::string_view bytes) { self->WriteEcho(bytes); });
        // Without the editor the terminal's own line editing reads the lines.
        if (!terminal->editor_) terminal->StopTyping();
    }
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
    editor_.reset();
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
    if (events.resized && editor_) editor_->FollowSize();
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
        if (editor_) typed_.append(bytes);
        else splitter_.Feed(bytes);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputEnded_ = true;  // the end, or a terminal gone
    }
}

LineEvent LineTerminal::ReadLine(const LineRequest& request) {
    // The editor shows the prompt on the terminal; an output that is not the
    // terminal gets it as before.
    if (!editor_ || echoFd_ != outFd_) Print(request.prompt);
    return editor_ ? ReadTyped(request) : ReadFromPipe(request);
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

void LineTerminal::DecodeTyped() {
    const std::uint64_t now = MonotonicMs();
    std::string_view rest = typed_;
    while (!rest.empty()) {
        const std::size_t at = rest.find_first_of(std::string_view(kLineCommandBytes, sizeof kLineCommandBytes));
        for (const InputEvent& e : decoder_.Feed(rest.substr(0, at), now)) ahead_.push_back(e);
        if (at == std::string_view::npos) break;
        for (const InputEvent& e : decoder_.Check(kSettleNow)) ahead_.push_back(e);  // what came before it first
        ahead_.push_back(InputEvent::Key(rest[at] == kTypedCtrlDByte ? kTypedCtrlD : kTypedCtrlU));
        rest.remove_prefix(at + 1);
    }
    typed_.clear();
    for (const InputEvent& e : decoder_.Check(now)) ahead_.push_back(e);
}

EditorKey LineTerminal::NextTypedKey(const LineRule& rule, bool& cut, std::optional<LineEvent>& instead) {
    using Kind = EditorKey::Kind;
    for (;;) {
        if (std::optional<LineEvent> e = TakeSignalEvent()) {
            ahead_.clear();  // what was typed ahead goes with the line
            instead = *e;
            return {};
        }
        if (resumed_) {
            // Back from Ctrl+Z, the terminal in the shell's modes: the typing
            // modes again, and the question with what was typed so far.
            resumed_ = false;
            typing_ = false;
            StartTyping();
            WriteEcho("\n");
            editor_->Redraw();
        }
        if (outputGone_ || inputEnded_) {
            instead = LineEvent::Closed();
            return {};
        }
        DecodeTyped();
        while (!ahead_.empty()) {
            // Keys typed after the line's end wait for the next question.
            const InputEvent e = ahead_.front();
            ahead_.pop_front();
            if (e.type != InputEvent::Type::Key) continue;
            std::uint16_t key = e.key;
            switch (key) {
                case keys::kEnter: return {.kind = Kind::Enter};
                case keys::kEscape: instead = LineEvent::Line({}, false, true); return {};
                case keys::kBackspace: return {.kind = Kind::Backspace};
                case keys::kLeft: return {.kind = Kind::Left};
                case keys::kRight: return {.kind = Kind::Right};
                case keys::kHome: return {.kind = Kind::Home};
                case keys::kEnd: return {.kind = Kind::End};
                case keys::kDelete: return {.kind = Kind::Delete};
                case kTypedCtrlU: return {.kind = Kind::EraseToStart};
                case kTypedCtrlD:
                    if (editor_->Length() == 0) {
                        // As a terminal's own line editing takes it: the end of the input.
                        inputEnded_ = true;
                        instead = LineEvent::Closed();
                        return {};
                    }
                    key = kCtrlD;  // within a line, the character of its code, as before
                    break;
                default: break;
            }
            if (!TakesCharacter(rule, key)) continue;
            if (editor_->Length() >= rule.limit) {
                cut = true;
                continue;
            }
            return {.kind = Kind::Character, .character = static_cast<std::uint8_t>(key)};
        }
        ReadMore(decoder_.MsUntilDeadline(MonotonicMs()));
    }
}

LineEvent LineTerminal::ReadTyped(const LineRequest& request) {
    Flush();
    StartTyping();
    const std::string_view initial = request.initial.substr(0, request.rule.limit);
    bool cut = initial.size() < request.initial.size();
    std::optional<LineEvent> instead;
    std::string text = editor_->Edit(request.prompt, initial, [&] { return NextTypedKey(request.rule, cut, instead); });
    if (instead) return *instead;
    return LineEvent::Line(std::move(text), cut);
}

}  // namespace tv
