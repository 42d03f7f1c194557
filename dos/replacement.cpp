// Replacing a file through a temporary file beside it.
#include "dos/replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/leftovers.h"
#include "platform/os/signals.h"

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

// A hidden name next to the target; the leaf is shortened so the whole name
// stays within the file system's limit.
std::string TempTemplate(const std::string& target) {
    return FolderOf(target) + "." + LeafOf(target).substr(0, 200) + ".XXXXXX";
}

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

bool StickyFolderKeepsFile(const std::string& target) {
    struct stat file {}, folder {};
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
