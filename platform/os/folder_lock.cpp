// The folder's lock: flock on a descriptor of the folder, which needs no
// write permission and makes no file. The holder's process id comes from the
// kernel's table of locks (/proc/locks), found by the folder's device and
// inode.
#include "platform/os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tv {

namespace {

// The process holding a flock on the folder open as fd; 0 when the table does
// not say. The table names a lock's file as "MAJOR:MINOR:INODE" (the numbers
// of the device in hexadecimal); where a file system gives its files another
// device number than the table's (btrfs subvolumes), the inode alone decides
// when only one such lock has it.
pid_t FlockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", major(st.st_dev), minor(st.st_dev));
    const std::string exact = device + std::to_string(st.st_ino);
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::ifstream table("/proc/locks");
    std::string line;
    pid_t byInode = 0;
    int inodeMatches = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, type, file;
        long pid = 0;
        if (!(fields >> number >> kind >> mode >> type >> pid >> file) || kind != "FLOCK") continue;
        if (file == exact) return static_cast<pid_t>(pid);
        if (file.size() > inode.size() && file.compare(file.size() - inode.size(), inode.size(), inode) == 0) {
            byInode = static_cast<pid_t>(pid);
            ++inodeMatches;
        }
    }
    return inodeMatches == 1 ? byInode : 0;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Taken;
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        outcome_ = Outcome::HeldByAnother;
        holder_ = FlockHolder(fd_);
    } else {
        problem_ = std::strerror(error);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tv
