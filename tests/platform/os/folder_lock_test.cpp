// The folder's lock: a second program is refused with the first one's process
// id, the lock goes with the process however it ends (kill -9 too), it is
// taken in a folder that cannot be written as well, and it makes nothing in
// the folder.
#include "platform/os/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        }
        return std::string("?");
    });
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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        const FolderLock lock;
        const char taken = lock.Result() == FolderLock::Outcome::Taken ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
        ::close(ready[1]);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    EXPECT_EQ(test::DrainPipe(ready[0]), "y");
    EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(holder));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(SecondProgramFinds(), "taken");
}

TEST(FolderLock, AFolderThatCannotBeWrittenIsLockedAsWell) {
    test::ScratchFolder folder;
    ::chmod(".", 0555);
    const FolderLock first;
    ASSERT_EQ(first.Result(), FolderLock::Outcome::Taken);
    EXPECT_EQ(SecondProgramFinds(true), "held by " + std::to_string(::getpid()));
}

}  // namespace
}  // namespace tv
