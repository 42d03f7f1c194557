// TANVERON.CFG when the system says no: a file that cannot be read, a FIFO of
// that name, and saves stopped by a read-only folder, a read-only file or a file
// size limit. Each case runs in a child process (see child_process.h).
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "record/config_file.h"
#include "tests/record/config_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::InChild;

// Loading in the child: the file cannot be read, the defaults are kept and no
// descriptor is left open.
std::string LoadReportsUnreadable() {
    AppRecord record, defaults;
    LoadDefaults(record);
    LoadDefaults(defaults);
    const std::size_t descriptors = test::OpenDescriptors();
    if (ReadConfig(record) != ConfigRead::Unreadable) return "not reported as unreadable";
    if (record != defaults) return "defaults not kept";
    if (test::OpenDescriptors() != descriptors) return "file left open";
    return "";
}

// A save in the child that must fail.
std::string SaveFails() {
    AppRecord record;
    LoadDefaults(record);
    record.sysopName = "New Name";
    const std::size_t descriptors = test::OpenDescriptors();
    if (WriteConfig(record)) return "WriteConfig reported success";
    if (test::OpenDescriptors() != descriptors) return "file left open";
    return "";
}

// A save in the child, with the copy of the old answers kept under state,
// then the file read back.
std::string SavedAndReadBack(const std::filesystem::path& state) {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    AppRecord record;
    LoadDefaults(record);
    record.sysopName = "New Name";
    if (!WriteConfig(record)) return "not saved";
    AppRecord read;
    if (ReadConfig(read) != ConfigRead::Read || read.sysopName != "New Name") return "not read back";
    return "";
}

class ConfigFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Let an unprivileged child into the folder.
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    }
    test::ScratchFolder folder;
    const std::string oldFile = test::ConfigFileWith(test::FieldLines("previous answer"));
};

TEST_F(ConfigFailureTest, UnreadableFileIsReportedAndTheDefaultsKept) {
    folder.Write("TANVERON.CFG", oldFile);
    fs::permissions("TANVERON.CFG", fs::perms::none);
    EXPECT_EQ(InChild(true, LoadReportsUnreadable), "");
}

TEST_F(ConfigFailureTest, FifoOfThatNameDoesNotHangStartUp) {
    ASSERT_EQ(::mkfifo("tanveron.cfg", 0666), 0);
    EXPECT_EQ(InChild(false, LoadReportsUnreadable), "");
}

TEST_F(ConfigFailureTest, FailedSavesLeaveTheOldFileAsItWas) {
    struct Case {
        const char* name;
        bool unprivileged;
        std::function<void()> arrange;  // in the parent, before the save
        std::function<void()> limit;    // in the child, before the save
    } cases[] = {
        {"read-only folder and file", true,
         [&] {
             fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::others_read);
             fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         [] {}},
        // A file that may be written in a folder that takes no new file is
        // rewritten in place only behind a copy of its old answers.
        {"read-only folder, writable file, nowhere to keep the old answers", true,
         [&] {
             fs::permissions("TANVERON.CFG", fs::perms::all);
             fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         [] {
             ::setenv("XDG_STATE_HOME", "/nonexistent/state", 1);
             ::setenv("HOME", "/nonexistent", 1);
         }},
        {"read-only file in a writable folder", true,
         [&] {
             fs::permissions(folder.Path(), fs::perms::all);
             fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::others_read);
         },
         [] {}},
        // Mode bits without any write permission hold for the superuser too.
        {"read-only file, saved by this user (root too)", false,
         [&] {
             fs::permissions(folder.Path(), fs::perms::all);
             fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         [] {}},
        {"file size limit", false, [] {},
         [] {
             // Room for part of the file only; the write past it fails
             // (and must not end the program with SIGXFSZ).
             const rlimit limit{1000, 1000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("TANVERON.CFG", oldFile);
        c.arrange();
        const auto entriesBefore = test::FolderEntries(folder.Path());
        EXPECT_EQ(InChild(c.unprivileged,
                          [&] {
                              c.limit();
                              return SaveFails();
                          }),
                  "");
        EXPECT_EQ(folder.Read("TANVERON.CFG"), oldFile);
        EXPECT_EQ(test::FolderEntries(folder.Path()), entriesBefore);  // no temporary file left behind
        fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A writable TANVERON.CFG in a folder that takes no new file is rewritten in
// place: the same file (a hard link to it gets the new answers too), nothing
// new in the folder, and the copy of the old answers gone once it is written.
TEST_F(ConfigFailureTest, WritableFileInAReadOnlyFolderIsRewrittenInPlace) {
    const fs::path state = folder.Path() / "state";
    fs::create_directory(state);
    fs::permissions(state, fs::perms::all);
    folder.Write("TANVERON.CFG", oldFile);
    fs::permissions("TANVERON.CFG", fs::perms::all);
    fs::create_hard_link("TANVERON.CFG", "LINKED.CFG");
    const auto inode = fs::hard_link_count("TANVERON.CFG");
    fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto entriesBefore = test::FolderEntries(folder.Path());
    struct stat before {};
    ::stat("TANVERON.CFG", &before);
    EXPECT_EQ(InChild(true, [&] { return SavedAndReadBack(state); }), "");
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
    struct stat after {};
    ::stat("TANVERON.CFG", &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(fs::hard_link_count("TANVERON.CFG"), inode);
    EXPECT_NE(folder.Read("TANVERON.CFG"), oldFile);
    EXPECT_EQ(folder.Read("LINKED.CFG"), folder.Read("TANVERON.CFG"));
    EXPECT_EQ(test::FolderEntries(folder.Path()), entriesBefore);
    EXPECT_TRUE(fs::is_empty(state / "tanveron")) << "the copy of the old answers is gone";
}

// A shared folder with the sticky bit (as /tmp) takes new files from anyone,
// but lets none but the owner replace a file: a TANVERON.CFG of another user
// that this one may write is rewritten where it is. (Run as root, the save is
// made as another user; otherwise the file is the runner's own, which any
// save may replace.)
TEST_F(ConfigFailureTest, WritableFileOfAnotherUserInAStickyFolderIsRewrittenInPlace) {
    const fs::path state = folder.Path() / "state";
    fs::create_directory(state);
    fs::permissions(state, fs::perms::all);
    folder.Write("TANVERON.CFG", oldFile);
    fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(folder.Path(), fs::perms::all | fs::perms::sticky_bit);
    struct stat before {};
    ::stat("TANVERON.CFG", &before);
    EXPECT_EQ(InChild(true, [&] { return SavedAndReadBack(state); }), "");
    struct stat after {};
    ::stat("TANVERON.CFG", &after);
    EXPECT_EQ(after.st_uid, before.st_uid) << "the owner's file still";
    EXPECT_NE(folder.Read("TANVERON.CFG"), oldFile);
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::set<std::string>{"TANVERON.CFG", "state"}))
        << "nothing left beside it";
}

}  // namespace
}  // namespace tv
