// The folder's lock: a second program is refused with the first one's process
// id, the lock goes with the process however it ends (kill -9 too), the file
// goes with a normal end, and nothing of that name leads the program through
// a link or into a folder or a FIFO.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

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

TEST(FolderLock, ASecondProgramIsRefusedWithTheFirstOnesProcessId) {
    test::ScratchFolder folder;
    {
        const FolderLock first;
        ASSERT_EQ(first.Result(), FolderLock::Outcome::Taken);
        EXPECT_EQ(SecondProgramFinds(), "held by " + std::to_string(::getpid()));
    }
    EXPECT_FALSE(fs::exists(kFolderLockName)) << "the file goes with the program";
    EXPECT_EQ(SecondProgramFinds(), "taken");
}

TEST(FolderLock, ALockFileOfAKilledProgramIsTakenOver) {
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
    EXPECT_TRUE(fs::exists(kFolderLockName)) << "kill -9 leaves the file";
    EXPECT_EQ(SecondProgramFinds(), "taken") << "but not the lock";
}

TEST(FolderLock, NothingOfThatNameIsFollowedOrOpenedButARegularFile) {
    struct Case {
        const char* name;
        void (*make)();
    } cases[] = {
        {"a link to a file elsewhere", [] { fs::create_symlink("elsewhere", kFolderLockName); }},
        {"a dangling link", [] { fs::create_symlink("missing", kFolderLockName); }},
        {"a folder", [] { fs::create_directory(kFolderLockName); }},
        {"a FIFO", [] { ::mkfifo(kFolderLockName, 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        folder.Write("elsewhere", "not the program's");
        c.make();
        const FolderLock lock;
        EXPECT_EQ(lock.Result(), FolderLock::Outcome::Refused);
        EXPECT_NE(lock.Problem().find(kFolderLockName), std::string::npos) << lock.Problem();
        EXPECT_EQ(folder.Read("elsewhere"), "not the program's");
        EXPECT_FALSE(fs::exists("missing"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(kFolderLockName))) << "left as it was";
    }
}

TEST(FolderLock, AFolderThatCannotBeWrittenRunsUnlocked) {
    test::ScratchFolder folder;
    ::chmod(".", 0555);
    EXPECT_EQ(SecondProgramFinds(true), "unlocked: the folder cannot be written");
}

TEST(FolderLock, ALockFileThatMayOnlyBeReadStillKeepsTheHolderAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    test::ScratchFolder folder;
    ::chmod(".", 0777);
    const FolderLock first;
    ASSERT_EQ(first.Result(), FolderLock::Outcome::Taken);
    ::chmod(kFolderLockName, 0644);
    EXPECT_EQ(SecondProgramFinds(true), "held by " + std::to_string(::getpid()));
}

}  // namespace
}  // namespace tv
