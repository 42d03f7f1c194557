// The first of TMPDIR, /tmp, /var/tmp and /dev/shm that is an absolute folder
// outside the working folder holds the private folder. While it lives, its
// path waits in a buffer of its own for a signal handler, which removes it
// with system calls alone (no allocation, no library state).
#include "reader/private_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/os/leftovers.h"
#include "platform/os/signals.h"
#include "platform/os/unique_fd.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr int kRemovalDepth = 8;      // folders inside the private folder, at most, that are removed
constexpr int kRemovalAttempts = 50;  // a program still writing into it as it is ended
constexpr int kRemovalRetryMs = 10;

// The living private folder, for RemoveLivingPrivateFolder. Written with every
// signal blocked, so a handler sees either no path or a whole one.
char livingPath[PATH_MAX];
volatile sig_atomic_t living = 0;

// True when the folder is the working folder or lies below it.
bool InWorkingFolder(const fs::path& folder, const fs::path& working) {
    auto w = working.begin();
    auto f = folder.begin();
    for (; w != working.end(); ++w, ++f)
        if (f == folder.end() || *f != *w) return false;
    return true;
}

std::vector<fs::path> Candidates() {
    std::vector<fs::path> folders;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') folders.emplace_back(tmp);
    for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"}) folders.emplace_back(folder);
    return folders;
}

}  // namespace

PrivateFolder::PrivateFolder() {
    std::error_code error;
    fs::path working = fs::current_path(error);
    if (!error) working = fs::weakly_canonical(working, error);
    if (error) working.clear();
    for (const fs::path& candidate : Candidates()) {
        const fs::path base = fs::weakly_canonical(candidate, error);
        if (error || !fs::is_directory(base, error) || (!working.empty() && InWorkingFolder(base, working))) continue;
        std::string name = (base / "tanveron-print-XXXXXX").string();
        if (name.size() >= sizeof livingPath) continue;
        // From its making on, a signal that ends the program removes it.
        const signals::Blocked blocked;
        if (::mkdtemp(name.data()) != nullptr) {
            std::memcpy(livingPath, name.c_str(), name.size() + 1);
            living = 1;
            path_ = name;
            return;
        }
        problem_ = std::strerror(errno);
    }
    if (problem_.empty()) problem_ = "no temporary folder outside the working folder";
}

PrivateFolder::~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code error;
    fs::remove_all(path_, error);
    const signals::Blocked blocked;
    living = 0;
}

void RemoveLivingPrivateFolder() {
    if (!living) return;
    const int savedErrno = errno;
    for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
        {
            const UniqueFd folder(::open(livingPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder.Valid()) break;
            EmptyFolder(folder.Get(), kRemovalDepth);
        }
        if (::rmdir(livingPath) == 0 || errno == ENOENT) break;
        ::poll(nullptr, 0, kRemovalRetryMs);
    }
    living = 0;
    errno = savedErrno;
}

}  // namespace tv
