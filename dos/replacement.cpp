// Replacing a file through a temporary file beside it.
#include "dos/replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/leftovers.h"
#include "platform/os/signals.h"
#include "platform/os/unique_fd.h"

namespace tv {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LeafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name next to the target, of the one shape the next run knows.
std::string TempTemplate(const std::string& target) { return TemporaryTemplate(FolderOf(target), LeafOf(target)); }

// A folder that cannot be opened or flushed does not make the replacement
// fail: the file is already in place.
void FlushFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The temporary file is made and noted, renamed and forgotten, removed and
// forgotten with the signals blocked: an ending signal finds it noted for as
// long as it exists under its own name, and removes it.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
    if (target.empty() || LeafOf(target).empty()) return -1;
    tempPath = TempTemplate(target);
    const signals::Blocked noEndMeanwhile;
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd >= 0) NoteLeftover(tempPath);
    return fd;
}

std::size_t WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previous);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);
    return written;
}

bool StickyFolderKeepsFile(const std::string& target) {
    struct stat file {
    }, folder{};
    const std::string folderName = FolderOf(target);
    if (::stat(target.c_str(), &file) != 0 || ::stat(folderName.empty() ? "." : folderName.c_str(), &folder) != 0)
        return false;
    // A privileged user may replace any file, as the folder's owner may.
    const uid_t self = ::geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && self != 0 && file.st_uid != self && folder.st_uid != self;
}

void DiscardTemp(int fd, const std::string& tempPath) {
    if (fd >= 0) ::close(fd);
    const signals::Blocked noEndMeanwhile;
    ::unlink(tempPath.c_str());
    ForgetLeftover(tempPath);
}

bool ReplaceWithTemp(int fd, const std::string& tempPath, const std::string& target, bool written) {
    bool ok = written;
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok) {
        const signals::Blocked noEndMeanwhile;
        ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
        if (ok) ForgetLeftover(tempPath);
    }
    if (ok) FlushFolder(target);
    else DiscardTemp(-1, tempPath);
    return ok;
}

}  // namespace tv

namespace tv {

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w <= 0) {
                if (w == 0) errno = EIO;
                return false;
            }
            done += w;
        }
    }
}

bool CopyAsNewFile(const std::string& source, const std::string& target, unsigned mode) {
    const UniqueFd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.Valid()) return false;
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.Valid()) return false;
    bool ok = ::fchmod(out.Get(), mode & 07777) == 0 && CopyBytes(in.Get(), out.Get()) && ::fsync(out.Get()) == 0;
    const int error = errno;
    if (::close(out.Release()) != 0) ok = false;
    if (!ok) {
        ::unlink(target.c_str());
        errno = error != 0 ? error : EIO;
    }
    return ok;
}

std::string CreatePrivateFolderBeside(const std::string& target) {
    if (target.empty() || LeafOf(target).empty()) return {};
    std::string path = TempTemplate(target);
    const signals::Blocked noEndMeanwhile;
    if (::mkdtemp(path.data()) == nullptr) return {};
    NoteLeftoverFolder(path);
    return path;
}

void RemovePrivateFolder(const std::string& path) {
    if (path.empty()) return;
    const signals::Blocked noEndMeanwhile;
    RemoveLeftover(path);
}

bool MoveIntoPlace(const std::string& made, const std::string& target) {
    if (::rename(made.c_str(), target.c_str()) != 0) return false;
    FlushFolder(target);
    return true;
}

}  // namespace tv
