// The terminal's descriptors and modes. Every write is non-blocking: a
// terminal that stops reading holds neither the program nor its signal
// handlers.
#include "platform/term/tty_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/signals.h"

namespace tv {

namespace {

constexpr int kStallMs = 5000;     // output that makes no progress for this long is given up on
constexpr int kWriteWaitMs = 100;  // a wait for the terminal to take output, between checks

bool SameDevice(int a, int b) {
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

// The terminal behind the descriptor opened once more, non-blocking; -1 when
// it cannot be.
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

}  // namespace

TtyChannel::TtyChannel(int inFd, int outFd) : ownFd_(ReopenTerminal(outFd)) {
    if (ownFd_ >= 0) {
        writeFd_ = ownFd_;
        readFd_ = SameDevice(inFd, outFd) ? ownFd_ : inFd;
    } else {
        writeFd_ = outFd;
        readFd_ = inFd;
        sharedFlags_ = fcntl(outFd, F_GETFL);
    }
}

TtyChannel::~TtyChannel() {
    if (ownFd_ >= 0) close(ownFd_);
}

bool TtyChannel::InForeground() const { return signals::InForeground(writeFd_); }

bool TtyChannel::EnterRawMode() {
    if (!savedKnown_ && tcgetattr(writeFd_, &saved_) == 0) savedKnown_ = true;
    if (!savedKnown_) return false;
    signals::SetTerminal(writeFd_, saved_, sharedFlags_);
    const termios raw = RawModeOf(saved_);
    tcsetattr(writeFd_, TCSANOW, &raw);
    if (sharedFlags_ != -1) fcntl(writeFd_, F_SETFL, sharedFlags_ | O_NONBLOCK);
    return true;
}

TtyChannel::Written TtyChannel::Write(std::string_view bytes) {
    std::uint64_t stallStart = 0;
    while (!bytes.empty()) {
        if (!signals::Active() || signals::HungUp()) return Written::Stopped;
        const ssize_t n = write(writeFd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            stallStart = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const std::uint64_t now = MonotonicMs();
            if (stallStart == 0) stallStart = now;
            if (now - stallStart >= kStallMs) return Written::Stalled;
            pollfd out{writeFd_, POLLOUT, 0};
            poll(&out, 1, kWriteWaitMs);
            continue;
        }
        return Written::Gone;
    }
    return Written::All;
}

std::optional<std::size_t> TtyChannel::Read(char* buffer, std::size_t size) {
    const ssize_t n = read(readFd_, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return std::nullopt;
}

bool TtyChannel::InputWaiting() const {
    pollfd in{readFd_, POLLIN, 0};
    return poll(&in, 1, 0) > 0 && (in.revents & POLLIN);
}

bool TtyChannel::InputGone() const {
    pollfd in{readFd_, POLLIN, 0};
    return poll(&in, 1, 0) > 0 && !(in.revents & POLLIN) && (in.revents & (POLLHUP | POLLERR | POLLNVAL));
}

FrameLink::Output TtyChannel::OutputState() const {
    int queued = 0;
    if (ioctl(writeFd_, TIOCOUTQ, &queued) == 0 && queued > 0) return FrameLink::Output::Queued;
    pollfd out{writeFd_, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1) return FrameLink::Output::Blocked;
    // A terminal that has gone takes nothing more; nothing is waited for.
    if (out.revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) return FrameLink::Output::Taken;
    return FrameLink::Output::Blocked;
}

std::optional<WindowSize> TtyChannel::Size() const {
    winsize ws{};
    if (ioctl(writeFd_, TIOCGWINSZ, &ws) != 0) return std::nullopt;
    return WindowSize{ws.ws_col, ws.ws_row};
}

}  // namespace tv
