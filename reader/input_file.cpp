// The file is opened without waiting (a FIFO has no writer to wait for) and
// checked to be a regular file before anything is read from it.
#include "reader/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/unique_fd.h"

namespace tv {

InputFile ReadInputFile(const std::string& hostPath, std::size_t maximum) {
    const UniqueFd file(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid()) return {{}, std::strerror(errno)};
    const int fd = file.Get();
    InputFile result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            result.bytes.append(buffer, static_cast<std::size_t>(n));
            if (result.bytes.size() > maximum) {
                result.problem = "too large (more than " + std::to_string(maximum) + " bytes)";
                break;
            }
        }
    }
    if (!result.problem.empty()) result.bytes.clear();
    return result;
}

}  // namespace tv
