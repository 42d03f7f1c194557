// The folder's lock: flock on a descriptor of the folder, which needs no
// write permission and makes no file, and the lock file where that lock is
// no use. The holders' process ids and who they are come from the kernel's
// table of locks (/proc/locks, found by the file's device and inode) and the
// processes' status.
#include "platform/os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace tv {

namespace {

// The processes holding a flock on the file open as fd; {0} when the table
// names a holder that cannot be known. The table names a lock's file as
// "MAJOR:MINOR:INODE" (the numbers of the device in hexadecimal); where a
// file system gives its files another device number than the table's (btrfs
// subvolumes), the inode alone decides when only one such file has locks.
std::vector<pid_t> FlockHolders(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {0};
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", major(st.st_dev), minor(st.st_dev));
    const std::string exact = device + std::to_string(st.st_ino);
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::ifstream table("/proc/locks");
    std::string line;
    std::vector<pid_t> byExact, byInode;
    std::vector<std::string> inodeFiles;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, type, file;
        long pid = 0;
        if (!(fields >> number >> kind >> mode >> type >> pid >> file) || kind != "FLOCK") continue;
        if (file == exact) byExact.push_back(static_cast<pid_t>(pid));
        if (file.size() > inode.size() && file.compare(file.size() - inode.size(), inode.size(), inode) == 0) {
            byInode.push_back(static_cast<pid_t>(pid));
            if (std::find(inodeFiles.begin(), inodeFiles.end(), file) == inodeFiles.end()) inodeFiles.push_back(file);
        }
    }
    if (!byExact.empty()) return byExact;
    if (inodeFiles.size() == 1) return byInode;
    return {0};
}

// The numbers after a label of /proc/PID/status ("Uid:", "Groups:").
std::vector<long> StatusNumbers(const std::string& status, const std::string& label) {
    std::vector<long> numbers;
    const std::size_t at = status.find("\n" + label);
    if (at == std::string::npos) return numbers;
    std::istringstream fields(status.substr(at + label.size() + 1, status.find('\n', at + 1) - at - label.size() - 1));
    for (long n = 0; fields >> n;) numbers.push_back(n);
    return numbers;
}

// True unless the process is known to be one that may not write in the
// folder: by its file system user and groups, as the kernel checks them.
bool MayWriteFolder(pid_t pid, const struct stat& folder) {
    if (pid <= 0) return true;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    if (!file) return true;
    const std::string status = "\n" + std::string(std::istreambuf_iterator<char>(file), {});
    const std::vector<long> uids = StatusNumbers(status, "Uid:");
    const std::vector<long> gids = StatusNumbers(status, "Gid:");
    if (uids.size() < 4 || gids.size() < 4) return true;
    const long uid = uids[3], gid = gids[3];
    if (uid == 0) return true;
    if (uid == static_cast<long>(folder.st_uid)) return (folder.st_mode & S_IWUSR) != 0;
    std::vector<long> groups = StatusNumbers(status, "Groups:");
    groups.push_back(gid);
    if (std::find(groups.begin(), groups.end(), static_cast<long>(folder.st_gid)) != groups.end())
        return (folder.st_mode & S_IWGRP) != 0;
    return (folder.st_mode & S_IWOTH) != 0;
}

// The first holder that may write in the folder; nothing when every holder
// is known to be one that may not (its lock stops no one).
std::optional<pid_t> WritingHolder(const std::vector<pid_t>& holders, const struct stat& folder) {
    for (pid_t pid : holders)
        if (MayWriteFolder(pid, folder)) return pid;
    return std::nullopt;
}

// The lock file may be opened by whom may write in the folder, and by no one
// else: its write bits are the folder's, and it has no others.
mode_t LockFileMode(mode_t folderMode) { return S_IWUSR | (folderMode & (S_IWGRP | S_IWOTH)); }

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        // A folder that cannot be read (mode 0333) may still be written.
        if (errno == EACCES) {
            TakeLockFile(folder, true);
            return;
        }
        problem_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        TakeLockFile(folder, false);
        return;
    }
    const int error = errno;
    struct stat st {};
    if (error == EWOULDBLOCK && ::fstat(fd_, &st) == 0) {
        if (const auto holder = WritingHolder(FlockHolders(fd_), st)) {
            outcome_ = Outcome::HeldByAnother;
            holder_ = *holder;
        }
    } else {
        problem_ = std::strerror(error);
    }
    ::close(fd_);
    fd_ = -1;
    // Held by none who may write: the lock file decides.
    if (error == EWOULDBLOCK && outcome_ != Outcome::HeldByAnother) TakeLockFile(folder, true);
}

void FolderLock::TakeLockFile(const std::string& folder, bool needed) {
    const std::string path = folder + "/" + kLockFileName;
    const int create = needed ? O_CREAT : 0;
    fileFd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | create, S_IWUSR);
    struct stat st {
    }, folderStat{};
    if (fileFd_ >= 0 && (::fstat(fileFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fileFd_);
        fileFd_ = -1;
        errno = EEXIST;
    }
    if (fileFd_ < 0) {
        if (!needed) {
            outcome_ = Outcome::Taken;  // the folder's own lock is held, and no lock file is in use
            return;
        }
        outcome_ = Outcome::Refused;
        problem_ = std::string(kLockFileName) + ": " + std::strerror(errno);
        return;
    }
    if (st.st_uid == ::geteuid() && ::stat(folder.c_str(), &folderStat) == 0)
        ::fchmod(fileFd_, LockFileMode(folderStat.st_mode));
    if (::flock(fileFd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Taken;
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        outcome_ = Outcome::HeldByAnother;
        holder_ = FlockHolders(fileFd_).front();
    } else if (needed) {
        outcome_ = Outcome::Refused;
        problem_ = std::string(kLockFileName) + ": " + std::strerror(error);
    } else {
        outcome_ = Outcome::Taken;
    }
    ::close(fileFd_);
    fileFd_ = -1;
    if (outcome_ == Outcome::HeldByAnother && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    if (fileFd_ >= 0) ::close(fileFd_);
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tv
