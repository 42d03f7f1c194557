// A kill in the middle of a write, for the end-to-end tests. Preloaded
// (LD_PRELOAD), it lets the first write to a file whose path holds the text
// of TANVERON_TEST_KILL_ON_WRITE through but for its last bytes, then ends
// the process with SIGKILL, as a power cut or `kill -9` would at the worst
// moment.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How much of a write gets through: all but its last line or so, so that a
// change anywhere before the end of a file has reached it.
size_t CutShort(size_t count) { return count > 32 ? count - 16 : count / 2; }

bool AimedAt(int fd) {
    const char* aim = std::getenv("TANVERON_TEST_KILL_ON_WRITE");
    if (aim == nullptr || *aim == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return std::strstr(path, aim) != nullptr;
}

using PositionedWrite = ssize_t (*)(int, const void*, size_t, off_t);
using PlainWrite = ssize_t (*)(int, const void*, size_t);

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

[[noreturn]] void Die() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);
}

ssize_t PositionedCut(const char* name, int fd, const void* bytes, size_t count, off_t offset) {
    static const PositionedWrite next = Next<PositionedWrite>(name);
    if (count < 2 || !AimedAt(fd)) return next(fd, bytes, count, offset);
    next(fd, bytes, CutShort(count), offset);
    Die();
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    return PositionedCut("pwrite", fd, bytes, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    return PositionedCut("pwrite64", fd, bytes, count, offset);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const PlainWrite next = Next<PlainWrite>("write");
    if (count < 2 || !AimedAt(fd)) return next(fd, bytes, count);
    next(fd, bytes, CutShort(count));
    Die();
}
