// TANVERON.CFG when the system says no: a file that cannot be read, a FIFO of
// that name, and saves stopped by a read-only folder, a read-only file or a file
// size limit. Each case runs in a child process, so that it can drop root's
// privileges (which would otherwise override every permission) or lower its own
// limits, and so that a hang ends as a failure instead of stalling the tests.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "record/app.h"
#include "tests/record/config_fixture.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Attr;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs the check in a child process, as an unprivileged user when asked to and
// running as root. Returns what the check reported: empty when all was well.
std::string InChild(bool unprivileged, const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(20);  // a hang ends the child, and the parent reports it
        std::string report;
        if (unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            report = "could not drop privileges";
        if (report.empty()) report = check();
        if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return report + " child ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return report + " child exit status " + std::to_string(WEXITSTATUS(status));
    return report;
}

std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Start-up's loading in the child: the read error at row 12, a pause of 55
// ticks, and the defaults kept.
std::string LoadShowsReadError() {
    test::TestApp t;
    LoadDefaults(t.app.record);
    AppRecord defaults;
    LoadDefaults(defaults);
    LoadConfig(t.app);
    const std::string message = "Error reading TANVERON.CFG - Restoring default values.";
    if (t.Text(16, 12, static_cast<int>(message.size())) != message) return "no read error:\n" + t.Dump();
    if (t.Attr(16, 12) != Attr(12, 0)) return "read error in the wrong colour";
    if (t.clock.slept != TicksToMs(55)) return "no pause after the read error";
    if (t.app.record.Fields().size() != 19 || t.app.record.SysopName != defaults.SysopName ||
        t.app.record.Features2 != defaults.Features2)
        return "defaults not kept";
    if (t.app.ConfigFile.Open) return "file left open";
    return "";
}

// A save in the child that must fail with the message at the cursor.
std::string SaveShowsWriteError() {
    test::TestApp t;
    LoadDefaults(t.app.record);
    t.app.record.SysopName = "New Name";
    if (WriteConfig(t.app)) return "WriteConfig reported success";
    const std::string message = "Error writing TANVERON.CFG";
    if (t.Text(1, 7, static_cast<int>(message.size())) != message) return "no write error:\n" + t.Dump();
    if (t.Attr(1, 7) != Attr(15, 1)) return "write error in the wrong colour";
    if (t.app.screen.CursorColumn() != 1 || t.app.screen.CursorRow() != 8) return "cursor not on the next line";
    if (t.app.ConfigFile.Open) return "file left open";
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
    const std::string oldFile = test::ConfigFileWith(std::vector<std::string>(19, "previous answer"));
};

TEST_F(ConfigFailureTest, UnreadableFileShowsTheReadErrorAndKeepsDefaults) {
    folder.Write("TANVERON.CFG", oldFile);
    fs::permissions("TANVERON.CFG", fs::perms::none);
    EXPECT_EQ(InChild(true, LoadShowsReadError), "");
}

TEST_F(ConfigFailureTest, FifoOfThatNameDoesNotHangStartUp) {
    ASSERT_EQ(::mkfifo("tanveron.cfg", 0666), 0);
    EXPECT_EQ(InChild(false, LoadShowsReadError), "");
}

TEST_F(ConfigFailureTest, FailedSavesLeaveTheOldFileAsItWas) {
    struct Case {
        const char* name;
        bool unprivileged;
        std::function<void()> arrange;  // in the parent, before the save
        std::function<void()> limit;    // in the child, before the save
    } cases[] = {
        {"read-only folder", true,
         [&] {
             fs::permissions("TANVERON.CFG", fs::perms::all);
             fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write |
                                                fs::perms::others_write,
                             fs::perm_options::remove);
         },
         [] {}},
        {"read-only file in a writable folder", true,
         [&] {
             fs::permissions(folder.Path(), fs::perms::all);
             fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::others_read);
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
        const auto entriesBefore = FolderEntries(folder.Path());
        EXPECT_EQ(InChild(c.unprivileged,
                          [&] {
                              c.limit();
                              return SaveShowsWriteError();
                          }),
                  "");
        EXPECT_EQ(folder.Read("TANVERON.CFG"), oldFile);
        EXPECT_EQ(FolderEntries(folder.Path()), entriesBefore);  // no temporary file left behind
        fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions("TANVERON.CFG", fs::perms::owner_read | fs::perms::owner_write);
    }
}

}  // namespace
}  // namespace tv
