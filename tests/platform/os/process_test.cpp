// The bounds a started program runs under: the size of the files it writes,
// its processor time and its time on the clock, each ending it (and its
// process group) without a core file left behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/os/process.h"
#include "tests/support/fake_program.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(SpawnBoundsTest, EachBoundEndsTheProgramAndSaysHow) {
    test::ScratchFolder folder;
    const fs::path helperPid = folder.Path() / "helper.pid";
    const struct {
        const char* what;
        std::string body;
        unsigned long long fileSizeLimit;
        unsigned cpuSeconds;
        int timeLimitMs;
        SpawnOutcome outcome;
        int endSignal;
        int exitCode;
    } cases[] = {
        {"a file past the size limit", "exec head -c 1000000 /dev/zero > big", 4096, 0, 0, SpawnOutcome::Finished,
         SIGXFSZ, -1},
        {"processor time past the limit", "while :; do :; done", 0, 1, 0, SpawnOutcome::Finished, SIGXCPU, -1},
        {"the clock past the limit, with a process of its group",
         "sleep 30 &\necho $! > '" + helperPid.string() + "'\nexec sleep 30", 0, 0, 300, SpawnOutcome::TimedOut, 0, -1},
        {"a program within its bounds", "head -c 4096 /dev/zero > big; exit 3", 4096, 5, 5000, SpawnOutcome::Finished,
         0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteScript("program", c.body);
        SpawnRequest request;
        request.path = (folder.Path() / "program").string();
        request.argv = {request.path};
        request.fileSizeLimit = c.fileSizeLimit;
        request.cpuSeconds = c.cpuSeconds;
        request.timeLimitMs = c.timeLimitMs;
        int exitCode = 0, endSignal = 0;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SpawnAndWait(request, &exitCode, &endSignal), c.outcome);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_EQ(endSignal, c.endSignal);
        EXPECT_EQ(exitCode, c.exitCode);
        if (c.fileSizeLimit != 0 && fs::exists("big")) {
            EXPECT_LE(fs::file_size("big"), c.fileSizeLimit);
        }
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename().string().rfind("core", 0), std::string::npos) << "no core file";
        fs::remove("big");
    }
    // The process the timed-out program left in its group was ended with it
    // (a pidfd becomes readable when it has ended; none opens once it is gone).
    const int helper = static_cast<int>(::syscall(SYS_pidfd_open, std::stoi(test::ReadFile(helperPid)), 0));
    if (helper >= 0) {
        pollfd ended{helper, POLLIN, 0};
        EXPECT_EQ(::poll(&ended, 1, 5000), 1) << "the process left in the group still runs";
        ::close(helper);
    }
}

}  // namespace
}  // namespace tv
