// The signal handlers, each run in a child of its own (the handlers end the
// process they run in): once a request to end is under way, further requests
// wait for that end and the grace timer still ends the program by the first
// one; a fault ends it at once; and whatever way a signal ends the program,
// the files noted as leftovers are gone and only those.
#include "platform/os/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/leftovers.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

struct Ending {
    int signal = 0;      // the signal that ended the child, 0 when it exited
    std::string report;  // what the child wrote before it ended
};

// Runs the steps in a child with the handlers installed and end requests
// delivered; the steps report through the descriptor they are given. After
// the steps the child waits (for at most a few seconds) to be ended.
Ending RunChild(const std::function<void(int)>& steps) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        // No core limit is set here: the handlers' own (none) is what keeps
        // a fault from leaving a core file.
        if (!signals::Install()) ::_exit(3);
        signals::DeliverEndRequests(true);
        steps(fds[1]);
        ::close(fds[1]);
        for (int i = 0; i < 50; ++i) ::usleep(100000);
        ::_exit(0);
    }
    ::close(fds[1]);
    Ending ending;
    ending.report = test::DrainPipe(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    return ending;
}

void Report(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) < 0) ::_exit(4);
}

void MakeFile(const std::string& name) { std::ofstream(name) << "part of a save\n"; }

// A file being written, noted for removal, with no signal let in between.
void MakeNotedLeftover(const std::string& name) {
    const signals::Blocked noEndMeanwhile;
    MakeFile(name);
    NoteLeftover(name);
}

TEST(Signals, FurtherRequestsWaitForTheEndUnderWay) {
    struct Case {
        const char* name;
        std::vector<int> further;  // sent after the first hang-up
    } cases[] = {
        {"a second hang-up", {SIGHUP}},
        {"a termination request", {SIGTERM}},
        {"Ctrl+C, a quit and a user signal", {SIGINT, SIGQUIT, SIGUSR1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        const Ending ending = RunChild([&](int out) {
            MakeNotedLeftover("half-written");
            ::raise(SIGHUP);
            for (int sig : c.further) ::raise(sig);
            // Still here: the main loop takes the first request.
            Report(out, "alive, asked to end by " + std::to_string(signals::TakeEvents().endSignal));
        });
        EXPECT_EQ(ending.report, "alive, asked to end by " + std::to_string(SIGHUP));
        EXPECT_EQ(ending.signal, SIGHUP) << "the grace timer ends it by the first request";
        EXPECT_FALSE(std::filesystem::exists("half-written"));
    }
}

// Every signal whose default action ends the program is a request to end,
// kept for the main loop as a hang-up is (and the grace timer ends it by
// that signal); the program runs with no core file limit of its own.
TEST(Signals, EveryEndingSignalIsARequestToEnd) {
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(sig));
        test::ScratchFolder folder;
        const Ending ending = RunChild([&](int out) {
            MakeNotedLeftover("half-written");
            ::raise(sig);
            rlimit core{};
            ::getrlimit(RLIMIT_CORE, &core);
            Report(out, "asked to end by " + std::to_string(signals::TakeEvents().endSignal) + ", core limit " +
                            std::to_string(core.rlim_cur));
        });
        EXPECT_EQ(ending.report, "asked to end by " + std::to_string(sig) + ", core limit 0");
        EXPECT_EQ(ending.signal, sig);
        EXPECT_FALSE(std::filesystem::exists("half-written"));
    }
}

TEST(Signals, SignalsThatCannotWaitEndTheProgramAtOnce) {
    struct Case {
        const char* name;
        bool endUnderWay;
        int sig;
    } cases[] = {
        {"a fault during an end", true, SIGSEGV},
        {"abort during an end", true, SIGABRT},
        {"a hang-up while end requests are not delivered", false, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        const Ending ending = RunChild([&](int out) {
            MakeNotedLeftover("half-written");
            if (c.endUnderWay) ::raise(SIGTERM);
            else signals::DeliverEndRequests(c.sig != SIGHUP);
            ::raise(c.sig);
            Report(out, "survived");
        });
        EXPECT_EQ(ending.report, "");
        EXPECT_EQ(ending.signal, c.sig);
        EXPECT_FALSE(std::filesystem::exists("half-written"));
    }
}

TEST(Signals, OnlyTheFilesStillNotedAreRemoved) {
    test::ScratchFolder folder;
    const Ending ending = RunChild([](int) {
        const signals::Blocked noEndMeanwhile;
        for (const char* name : {"kept", "in place", "removed"}) MakeNotedLeftover(name);
        ForgetLeftover("kept");
        ForgetLeftover("in place");
        ::raise(SIGUSR2);  // delivered once the signals are unblocked
    });
    EXPECT_EQ(ending.signal, SIGUSR2);
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::set<std::string>{"in place", "kept"}));
}

}  // namespace
}  // namespace tv
