// tanveron: the program's entry. Picks the front end (the full screen, or the
// line mode on a terminal that cannot place the cursor and with --line),
// builds its context and runs the program; the only fatal error (memory)
// restores the terminal first. Whatever way it ends, no program it started is
// left running.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch/save_command.h"
#include "line/line_program.h"
#include "line/line_save.h"
#include "package/killed_run.h"
#include "platform/os/clock.h"
#include "platform/os/environment.h"
#include "platform/os/folder_lock.h"
#include "platform/os/locale.h"
#include "platform/os/process.h"
#include "platform/os/signals.h"
#include "platform/term/caps_lock.h"
#include "platform/term/line_terminal.h"
#include "platform/term/terminal.h"
#include "shell/command_line.h"
#include "shell/fatal.h"
#include "shell/print_launcher.h"
#include "shell/startup.h"
#include "tui/services.h"

namespace {

constexpr int kEndGraceMs = 500;  // how long started programs get to end at a normal exit

// Ends the program by the signal that asked for its end, once nothing it
// started runs any more.
int EndBySignal(int signal) {
    tv::EndStartedPrograms(kEndGraceMs);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
}

// The line mode when asked for, and on a terminal that cannot place the
// cursor. Without --line the program needs a terminal: input or output that
// is not one is refused.
bool WantsLineMode(const tv::CommandLine& line, const tv::Environment& env) {
    if (line.lineMode) return true;
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 && !tv::CanPlaceCursor(env, STDOUT_FILENO);
}

// Ends the program as the run ended: by the signal that asked for its end,
// or with the run's status once nothing it started runs any more.
int EndAs(const tv::RunEnd& end) {
    if (end.endSignal != 0) return EndBySignal(end.endSignal);
    tv::EndStartedPrograms(kEndGraceMs);
    return end.status;
}

int RunLineMode(const tv::Environment& env) {
    std::string error;
    auto terminal = tv::LineTerminal::Open(STDIN_FILENO, STDOUT_FILENO, env, error);
    if (!terminal) {
        std::fprintf(stderr, "tanveron: %s\n", error.c_str());
        return 1;
    }
    const tv::RunEnd end =
        tv::RunLineProgram(*terminal, env, [&env](tv::LineConsole& console, const tv::AppRecord& record) {
            return tv::SaveInLineMode(console, env, record);
        });
    terminal.reset();  // what was said is sent, the terminal and the signals are the program's own again
    return EndAs(end);
}

int RunFullScreen(tv::Environment& env) {
    std::string error;
    auto terminal = tv::Terminal::Open(env, error);
    if (!terminal) {
        std::fprintf(stderr, "tanveron: %s\n", error.c_str());
        return 1;
    }
    tv::SteadyClock clock;
    tv::ConsoleCapsLock capsLock(terminal->Fd());
    tv::Services ui(tv::Devices{*terminal, terminal->Pacer(), *terminal, clock, capsLock, env});
    const tv::RunEnd end = tv::RunFullScreenProgram(ui);
    terminal->Restore();
    return EndAs(end);
}

}  // namespace

int main(int argc, char** argv) {
    const tv::CommandLine line = tv::ReadCommandLine(argc, argv);
    if (line.exitNow) return *line.exitNow;
    // The answer file is read where the command was given, before -C.
    std::optional<tv::AnswerInput> answers;
    if (line.save) answers = tv::ReadAnswerInput(*line.save, stdin);
    if (!line.directory.empty() && ::chdir(line.directory.c_str()) != 0) {
        std::fprintf(stderr, "tanveron: cannot work in %s: %s\n", tv::PrintableName(line.directory).c_str(),
                     std::strerror(errno));
        return tv::kExitUsage;
    }
    if (line.print || line.check) return tv::RunApplicationReader(line);
    tv::InstallOutOfMemoryHandler();

    tv::Environment env = tv::Environment::FromProcess(argc, argv);
    // A dry run writes nothing, so it needs the folder to itself no more than
    // --print does.
    if (answers && line.dryRun) return tv::SaveFromFile(*answers, true, env, stdout, stderr);

    // One program per folder, or one's save would put back what the other's
    // had just written; said before the screen is taken.
    tv::FolderLock lock;
    if (lock.Result() == tv::FolderLock::Outcome::HeldByAnother) {
        if (lock.Holder() > 0)
            std::fprintf(stderr, "tanveron: another tanveron (process %ld) is running in this folder\n",
                         static_cast<long>(lock.Holder()));
        else std::fprintf(stderr, "tanveron: another tanveron is running in this folder\n");
        return 1;
    }
    // Holding the lock, the program knows that what a killed run left is no
    // one's any more.
    if (lock.Result() == tv::FolderLock::Outcome::Taken) tv::CleanUpAfterAKilledRun();
    if (lock.Result() == tv::FolderLock::Outcome::Refused) {
        std::fprintf(stderr,
                     "tanveron: this folder can be neither read nor written, so it cannot be locked against "
                     "another tanveron (%s)\n",
                     lock.Problem().c_str());
        return 1;
    }
    if (answers) {
        // An ending signal mid-save removes the file being written and ends
        // the archiver, as in the other modes.
        tv::signals::Install();
        return tv::SaveFromFile(*answers, false, env, stdout, stderr);
    }

    return WantsLineMode(line, env) ? RunLineMode(env) : RunFullScreen(env);
}
