// The folder's lock: a POSIX record lock on the whole lock file, which tells a
// second program the holder's process id. The file is opened without
// following a link and must be a regular file, so a link of that name never
// leads the program to a file elsewhere. A program whose lock file has been
// removed (by the holder that ended, just as it was opened) tries again, so
// two programs never hold locks on two different files of that name.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/leftovers.h"
#include "platform/signals.h"

namespace tv {

namespace {

constexpr int kAttempts = 100;
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

struct flock WholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

// The descriptor still stands for the entry of that name.
bool SameEntry(int fd, const std::string& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The errors by which another program's lock refuses ours (any other is the
// file system's: no locks there, or no more).
bool HeldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

}  // namespace

FolderLock::FolderLock(std::string path) : path_(std::move(path)) {
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (TryOnce() == Attempt::Done) return;
    Fail(Outcome::Refused, path_ + " keeps being replaced");
}

FolderLock::~FolderLock() { Release(); }

FolderLock::Attempt FolderLock::Fail(Outcome outcome, std::string problem) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    outcome_ = outcome;
    problem_ = std::move(problem);
    return Attempt::Done;
}

FolderLock::Attempt FolderLock::TryOnce() {
    // The file is made readable and writable as any new file is; a lock file
    // of another user that this one may only read takes a shared lock, which
    // still keeps out the program that holds it and is kept out by it.
    bool own = true;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0666);
    if (fd_ < 0 && errno == EACCES) {
        own = false;
        fd_ = ::open(path_.c_str(), O_RDONLY | kOpenFlags);
        if (fd_ < 0 && errno == ENOENT) return Fail(Outcome::Unlocked, "the folder cannot be written");
    }
    if (fd_ < 0) {
        const int error = errno;
        if (error == EROFS) return Fail(Outcome::Unlocked, "the folder cannot be written");
        if (error == ELOOP) return Fail(Outcome::Refused, path_ + " is a symbolic link");
        if (error == EISDIR) return Fail(Outcome::Refused, path_ + " is not a regular file");
        return Fail(Outcome::Refused, path_ + ": " + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return Fail(Outcome::Refused, path_ + " is not a regular file");

    struct flock mine = WholeFile(own ? F_WRLCK : F_RDLCK);
    if (::fcntl(fd_, F_SETLK, &mine) != 0) {
        const int error = errno;
        if (!HeldElsewhere(error)) return Fail(Outcome::Unlocked, std::string("no lock: ") + std::strerror(error));
        struct flock theirs = WholeFile(F_WRLCK);
        const bool known = ::fcntl(fd_, F_GETLK, &theirs) == 0;
        if (known && theirs.l_type == F_UNLCK) {
            ::close(fd_);  // the holder has just ended: once more
            fd_ = -1;
            return Attempt::Again;
        }
        holder_ = known ? theirs.l_pid : 0;
        return Fail(Outcome::HeldByAnother, {});
    }
    if (!SameEntry(fd_, path_)) {
        ::close(fd_);  // removed or replaced since it was opened: once more
        fd_ = -1;
        return Attempt::Again;
    }
    if (own) {
        // The file goes with the program, also when a signal ends it.
        const signals::Blocked noEndMeanwhile;
        removeOnRelease_ = NoteLeftover(path_);
    }
    outcome_ = Outcome::Taken;
    return Attempt::Done;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    if (removeOnRelease_) {
        // Removed while still locked: a program that opened it meanwhile
        // finds its entry gone once it has the lock, and tries again.
        const signals::Blocked noEndMeanwhile;
        ::unlink(path_.c_str());
        ForgetLeftover(path_);
        removeOnRelease_ = false;
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace tv
