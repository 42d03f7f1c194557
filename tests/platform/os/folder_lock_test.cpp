// The folder's lock: a second program is refused with the first one's process
// id, the lock goes with the process however it ends (kill -9 too), it is
// taken in a folder that cannot be written as well, and it makes nothing in
// the folder.
#include "platform/os/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

// What a second program in the folder finds.
std::string SecondProgramFinds(bool unprivileged = false) {
    return test::InChild(unprivileged, [] {
        const FolderLock second;
        switch (second.Result()) {
            case FolderLock::Outcome::Taken:
                return std::string("taken");
            case FolderLock::Outcome::HeldByAnother:
                return "held by " + std::to_string(second.Holder());
            case FolderLock::Outcome::Unlocked:
                return "unlocked: " + second.Problem();
            case FolderLock::Outcome::Refused:
                return "refused: " + second.Problem();
        }
        return std::string("?");
    });
}

// Starts a child that runs `take` (as user nobody when asked to), writes 'y'
// to the pipe it returns in `report` when it took its hold and 'n' when not,
// and waits to be killed, never letting go of what it took. Returns the
// child's id, or -1 when it could not be started.
pid_t StartHolder(bool asNobody, const std::function<bool()>& take, int& report) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const char taken = take() ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
        ::close(ready[1]);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    report = ready[0];
    return holder;
}

void StopHolder(pid_t holder) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// The folder's lock, kept for the rest of the child's life.
bool TakeFolderLock() {
    static const FolderLock lock;
    return lock.Result() == FolderLock::Outcome::Taken;
}

// flock -s on the folder, its descriptor kept open for the rest of the
// child's life.
bool TakeSharedFlockOfTheFolder() {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    return fd >= 0 && ::flock(fd, LOCK_SH) == 0;
}

TEST(FolderLock, ASecondProgramIsRefusedWithTheFirstOnesProcessId) {
    test::ScratchFolder folder;
    {
        const FolderLock first;
        ASSERT_EQ(first.Result(), FolderLock::Outcome::Taken);
        EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(::getpid()));
        EXPECT_TRUE(test::FolderEntries(folder.Path()).empty()) << "nothing is made in the folder";
    }
    EXPECT_EQ(SecondProgramFinds(), "taken");
}

TEST(FolderLock, TheLockGoesWithAProcessKilledOutright) {
    test::ScratchFolder folder;
    int ready = -1;
    const pid_t holder = StartHolder(false, TakeFolderLock, ready);
    ASSERT_GE(holder, 0);
    EXPECT_EQ(test::DrainPipe(ready), "y");
    EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(holder));
    StopHolder(holder);
    EXPECT_EQ(SecondProgramFinds(), "taken");
}

TEST(FolderLock, AFolderThatCannotBeWrittenIsLockedAsWell) {
    test::ScratchFolder folder;
    ::chmod(".", 0555);
    const FolderLock first;
    ASSERT_EQ(first.Result(), FolderLock::Outcome::Taken);
    EXPECT_EQ(SecondProgramFinds(true), "held by " + std::to_string(::getpid()));
}

// Anyone who can read a folder can flock it: a lock held by someone who may
// not write there stops no one, and the runs of those who may are still one
// at a time (through the lock file, which only they can open).
TEST(FolderLock, ALockHeldBySomeoneWhoMayNotWriteStopsNoOne) {
    test::ScratchFolder folder;
    ::chmod(".", 0755);
    int ready = -1;
    const pid_t reader = StartHolder(true, TakeSharedFlockOfTheFolder, ready);  // as another user
    ASSERT_GE(reader, 0);
    if (::getuid() != 0) GTEST_SKIP() << "needs root to be another user";
    ASSERT_EQ(test::DrainPipe(ready), "y");
    {
        const FolderLock owner;
        EXPECT_EQ(owner.Result(), FolderLock::Outcome::Taken) << owner.Problem();
        EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(::getpid()));
        struct stat st {};
        ASSERT_EQ(::lstat(FolderLock::kLockFileName, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0200u) << "only those who may write can open it";
    }
    StopHolder(reader);
    // The lock file stays, and a later run takes it as well as the folder's lock.
    const FolderLock later;
    EXPECT_EQ(later.Result(), FolderLock::Outcome::Taken);
    EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(::getpid()));
}

TEST(FolderLock, AFolderThatCannotBeReadIsLockedThroughTheLockFile) {
    test::ScratchFolder folder;
    ::chmod(".", 0333);
    int ready = -1;
    // A user who may write in the folder but not read it.
    const pid_t holder = StartHolder(true, TakeFolderLock, ready);
    ASSERT_GE(holder, 0);
    const std::string taken = test::DrainPipe(ready);
    EXPECT_EQ(taken, "y");
    EXPECT_EQ(SecondProgramFinds(true), "held by " + std::to_string(holder));
    StopHolder(holder);
    ::chmod(".", 0755);
    ::unlink(FolderLock::kLockFileName);
    ::chmod(".", 0111);
    EXPECT_EQ(SecondProgramFinds(true).rfind("refused: ", 0), 0u) << "neither readable nor writable: refused";
    ::chmod(".", 0755);
}

}  // namespace
}  // namespace tv
