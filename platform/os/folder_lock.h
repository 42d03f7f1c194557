// One running program per folder, and the lock belongs to those who may
// write there. The lock is the kernel's, so it goes with the process however
// that ends (kill -9 included) and never goes stale:
// - an exclusive flock on the folder itself, which makes nothing in the
//   folder, so no link or entry of any name can lead it astray;
// - a lock file in the folder, opened for writing (so only those who may
//   write there can open it at all), taken when the folder's own lock cannot
//   be had: the folder cannot be read (mode 0333), or only someone who may
//   not write there holds it (anyone who can read a folder can flock it). A
//   lock file there is taken by every later run too.
#pragma once
#include <sys/types.h>

#include <string>

namespace tv {

class FolderLock {
public:
    enum class Outcome {
        Taken,          // this program holds the lock
        HeldByAnother,  // another program holds it: Holder() names it
        Unlocked,       // the folder's file system has no such locks:
                        // the program runs without one (Problem() says why)
        Refused,        // the folder can be neither read nor written, so it
                        // cannot be locked (Problem() says why)
    };

    // The lock file's name: hidden, of no shape the program's temporary
    // files have.
    static constexpr const char* kLockFileName = ".TANVERON.LCK";

    // Takes the lock of the folder (the current one by default).
    explicit FolderLock(const std::string& folder = ".");
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome Result() const { return outcome_; }
    // HeldByAnother: the other program's process id (0 when it cannot be known).
    pid_t Holder() const { return holder_; }
    const std::string& Problem() const { return problem_; }

private:
    void TakeLockFile(const std::string& folder, bool needed);

    int fd_ = -1;      // the folder, while its flock is held
    int fileFd_ = -1;  // the lock file, while its flock is held
    Outcome outcome_ = Outcome::Unlocked;
    pid_t holder_ = 0;
    std::string problem_;
};

}  // namespace tv
