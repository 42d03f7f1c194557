// The file is opened without waiting (a FIFO has no writer to wait for) and
// checked to be a regular file before anything is read from it.
#include "platform/os/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/os/unique_fd.h"

namespace tv {

namespace {

std::string TooLarge(std::size_t maximum) { return "too large (more than " + std::to_string(maximum) + " bytes)"; }

}  // namespace

InputFile::InputFile(const std::string& hostPath, std::size_t maximumSize) : maximumSize_(maximumSize) {
    fd_.Reset(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd_.Valid()) {
        problem_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_.Get(), &info) != 0) problem_ = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) problem_ = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    else if (static_cast<std::size_t>(info.st_size) > maximumSize_) problem_ = TooLarge(maximumSize_);
}

std::string InputFile::Start(std::size_t count) const {
    std::string bytes(count, '\0');
    ssize_t n;
    do {
        n = problem_.empty() ? ::pread(fd_.Get(), bytes.data(), count, 0) : 0;
    } while (n < 0 && errno == EINTR);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

InputFile::Contents InputFile::ReadAll() const {
    if (!problem_.empty()) return {.bytes = {}, .problem = problem_};
    return ReadOpenFile(fd_.Get(), maximumSize_);
}

InputFile::Contents ReadInputFile(const std::string& hostPath, std::size_t maximum) {
    return InputFile(hostPath, maximum).ReadAll();
}

InputFile::Contents ReadOpenFile(int fd, std::size_t maximum) {
    InputFile::Contents result;
    struct stat info {};
    // Room for the whole file at once, so that reading it never needs twice its size.
    if (::fstat(fd, &info) == 0) result.bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maximum) + 1);
    char buffer[16384];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        offset += n;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
        if (result.bytes.size() > maximum) {
            result.problem = TooLarge(maximum);
            break;
        }
    }
    if (!result.problem.empty()) result.bytes.clear();
    return result;
}

}  // namespace tv
