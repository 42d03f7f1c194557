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
#include "platform/os/locale.h"
#include "platform/os/signals.h"
#include "platform/term/terminal.h"

namespace tv {

namespace {

constexpr std::size_t kReadSize = 4096;
constexpr std::size_t kSendAt = 65536;  // written text is sent once this much waits
constexpr int kWriteWaitMs = 100;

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

std::string TypedToCp437(std::string_view bytes, KeyDecoder::Charset charset) {
    std::string text;
    switch (charset) {
        case KeyDecoder::Charset::Utf8:
            text = Utf8ToCp437(bytes);
            break;
        case KeyDecoder::Charset::Cp437:
            text = std::string(bytes);
            break;
        case KeyDecoder::Charset::Latin1:
            // A Latin-1 byte is the code point of the same number.
            for (const char c : bytes)
                if (const auto b = UnicodeToCp437(static_cast<unsigned char>(c))) text.push_back(static_cast<char>(*b));
            break;
    }
    std::erase(text, '\0');
    return text;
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
    return std::unique_ptr<LineTerminal>(new LineTerminal(inFd, outFd, LocaleTextProfile(env)));
}

LineTerminal::LineTerminal(int inFd, int outFd, OutputProfile profile)
    : inFd_(inFd),
      outFd_(outFd),
      glyphs_(GlyphTable::For(profile)),
      inputCharset_(InputCharsetFor(profile.glyphs)),
      inputIsTerminal_(isatty(inFd) == 1),
      outputIsTerminal_(isatty(outFd) == 1) {}

LineTerminal::~LineTerminal() {
    Flush();
    signals::Uninstall();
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

std::optional<LineEvent> LineTerminal::TakeSignalEvent() {
    const signals::Events events = signals::TakeEvents();
    if (events.endSignal && !endDelivered_) {
        endDelivered_ = true;
        return LineEvent::End(events.endSignal);
    }
    if (events.interrupted) {
        splitter_.DropUnended();  // the line being typed goes, as the terminal drops it
        return LineEvent::Interrupt();
    }
    if (events.continued) {
        outputIsTerminal_ = isatty(outFd_) == 1;
        return LineEvent::Resumed();
    }
    return std::nullopt;
}

bool LineTerminal::InterruptArrived() {
    // A request to end stays noted for the next wait; only Ctrl+C is taken.
    return signals::TakeEvents().interrupted;
}

WakeSources LineTerminal::InterruptWakeSources() { return {.fds = {signals::WakeFd()}}; }

std::optional<LineEvent> LineTerminal::TakeLine() {
    std::optional<LineSplitter::Piece> line = splitter_.Take();
    if (!line && inputEnded_) line = splitter_.TakeUnended();
    if (!line) return std::nullopt;
    return LineEvent::Line(TypedToCp437(line->bytes, inputCharset_), line->cut);
}

void LineTerminal::ReadMore() {
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
        if (errno != EINTR) inputEnded_ = true;
        return;
    }
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
    char buffer[kReadSize];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n > 0) splitter_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) inputEnded_ = true;  // the end, or a terminal gone
}

LineEvent LineTerminal::ReadLine() {
    Flush();
    for (;;) {
        if (std::optional<LineEvent> e = TakeSignalEvent()) return *e;
        if (outputGone_) return LineEvent::Closed();
        if (std::optional<LineEvent> line = TakeLine()) return *line;
        if (inputEnded_) return LineEvent::Closed();
        ReadMore();
    }
}

}  // namespace tv
