// One running program per folder: an exclusive lock on the folder itself,
// held for as long as the program runs. Nothing is written to the folder for
// it, so no link or entry of any name can lead the lock astray, and the lock
// is the kernel's: it goes with the process however that ends (kill -9
// included) and never goes stale.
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
    };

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
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unlocked;
    pid_t holder_ = 0;
    std::string problem_;
};

}  // namespace tv
