// One running program per folder: a lock on a file of the folder, held for as
// long as the program runs. The lock is the kernel's, so it goes with the
// process however that ends (kill -9 included) and never goes stale; the
// file itself is removed when the program ends, and one left behind by a
// killed program is simply taken over.
#pragma once
#include <sys/types.h>

#include <string>

namespace tv {

// The lock file's name: hidden, beside the temporary files of the saves.
inline constexpr const char* kFolderLockName = ".TANVERON.LCK";

class FolderLock {
public:
    enum class Outcome {
        Taken,          // this program holds the lock
        HeldByAnother,  // another program holds it: Holder() names it
        Unlocked,       // no lock can be had here (a folder that cannot be
                        // written, a file system without locks): nothing in
                        // the folder can be overwritten either way
        Refused,        // the lock file cannot be used (a link, a folder ...)
    };

    // Takes the lock of the file at path (the current folder's by default).
    explicit FolderLock(std::string path = kFolderLockName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome Result() const { return outcome_; }
    // HeldByAnother: the other program's process id (0 when it cannot be known).
    pid_t Holder() const { return holder_; }
    // Refused and Unlocked: why, in a few words.
    const std::string& Problem() const { return problem_; }
    // Removes the file (when this program made it its own) and lets the lock
    // go; the destructor does the same.
    void Release();

private:
    enum class Attempt { Done, Again };
    Attempt TryOnce();
    Attempt Fail(Outcome outcome, std::string problem);

    std::string path_;
    int fd_ = -1;
    bool removeOnRelease_ = false;
    Outcome outcome_ = Outcome::Refused;
    pid_t holder_ = 0;
    std::string problem_;
};

}  // namespace tv
