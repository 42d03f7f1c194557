// A piece goes out in writes that cannot block: the reader waits until the
// descriptor takes output, with signals free to arrive, then writes no more
// than it takes at once with signals blocked and notes how far it got. A
// signal handler therefore always knows exactly what is left of the piece.
#include "reader/streamed_output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/os/signals.h"

namespace tv {

namespace {

constexpr std::size_t kClosingMax = 16;
// What an ending signal may spend on the rest of the output.
constexpr int kEndingWriteMs = 300;
// What a terminal or a socket that says it takes output takes at once, at least.
constexpr std::size_t kSmallStep = 256;

// The output being written, as the signal handlers see it; changed with
// signals blocked only.
struct Living {
    int fd = -1;
    std::size_t step = kSmallStep;
    const char* data = nullptr;
    std::size_t length = 0;
    std::size_t done = 0;
    char closing[kClosingMax]{};
    std::size_t closingLength = 0;
};

Living living;

// A pipe with room takes PIPE_BUF bytes whole; a file takes anything.
std::size_t StepFor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode))) return PIPE_BUF;
    return kSmallStep;
}

// Waits for the descriptor to take output or to have an error for the write
// to report, for at most timeoutMs (-1: for as long as it takes); false when
// the time has passed or the descriptor cannot be waited on.
bool WaitToWrite(int fd, int timeoutMs) {
    for (;;) {
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && (out.revents & POLLNVAL) == 0;
    }
}

// Writes what it can of the bytes, for at most budgetMs. Async-signal-safe.
void WriteFor(int fd, std::size_t step, const char* data, std::size_t length, std::uint64_t deadline) {
    while (length > 0) {
        const int left = MsUntil(deadline);
        if (left == 0 || !WaitToWrite(fd, left)) return;
        const ssize_t n = ::write(fd, data, std::min(length, step));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

StreamedOutput::StreamedOutput(std::FILE* out) : stream_(out), fd_(::fileno(out)) {
    if (fd_ < 0) return;
    std::fflush(stream_);
    const signals::Blocked blocked;
    living = Living{};
    living.fd = fd_;
    living.step = StepFor(fd_);
}

StreamedOutput::~StreamedOutput() {
    if (fd_ < 0) return;
    const signals::Blocked blocked;
    living = Living{};
}

bool StreamedOutput::Write(std::string_view piece) {
    if (failed_) return false;
    if (fd_ < 0) {
        failed_ = std::fwrite(piece.data(), 1, piece.size(), stream_) != piece.size() || std::fflush(stream_) != 0;
        return !failed_;
    }
    {
        const signals::Blocked blocked;
        living.data = piece.data();
        living.length = piece.size();
        living.done = 0;
    }
    while (!failed_ && living.done < living.length) {
        if (!WaitToWrite(fd_, -1)) {
            failed_ = true;
            break;
        }
        const signals::Blocked blocked;
        const ssize_t n = ::write(fd_, living.data + living.done, std::min(living.length - living.done, living.step));
        if (n > 0) living.done += static_cast<std::size_t>(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) failed_ = true;
    }
    const signals::Blocked blocked;
    living.data = nullptr;
    living.length = living.done = 0;
    return !failed_;
}

void StreamedOutput::SetClosing(std::string_view closing) {
    if (fd_ < 0) return;
    const signals::Blocked blocked;
    living.closingLength = std::min(closing.size(), kClosingMax);
    std::memcpy(living.closing, closing.data(), living.closingLength);
}

void FinishLivingOutput() {
    if (living.fd < 0) return;
    const int savedErrno = errno;
    const std::uint64_t deadline = MonotonicMs() + kEndingWriteMs;
    if (living.data) WriteFor(living.fd, living.step, living.data + living.done, living.length - living.done, deadline);
    WriteFor(living.fd, living.step, living.closing, living.closingLength, deadline);
    living.fd = -1;
    errno = savedErrno;
}

}  // namespace tv
