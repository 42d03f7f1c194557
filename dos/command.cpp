// Running one command given in its parts: the standard-output redirection, the
// built-in interpreter for internal commands, and the search for a program
// along PATH, started directly (never through a shell)
// with its unredirected output written to the output sink (the screen).
#include "dos/command.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "dos/command_detail.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "platform/os/process.h"
#include "platform/os/unique_fd.h"

namespace tv {

namespace command {

namespace {

// Bytes at the end that begin a character still to be completed.
std::size_t UnfinishedTail(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c >> 6) == 2) continue;  // a continuation byte: look further back
        return static_cast<std::size_t>(Utf8SequenceLength(c)) > back ? back : 0;
    }
    return 0;
}

}  // namespace

void ProgramOutput::Feed(std::string_view bytes) {
    pending_.append(bytes);
    const std::size_t keep = UnfinishedTail(pending_);
    const std::string complete = pending_.substr(0, pending_.size() - keep);
    pending_.erase(0, pending_.size() - keep);
    Show(Utf8ToCp437(complete));
}

void ProgramOutput::Finish() {
    std::string rest;
    rest.swap(pending_);
    Show(rest);
    sink_.Show();
}

// Runs of characters go to the sink whole; a tab goes to it on its own.
void ProgramOutput::Show(std::string_view cp437) {
    std::string run;
    for (char ch : cp437) {
        if (ch == '\t') {
            if (!run.empty()) sink_.Write(run);
            run.clear();
            sink_.Tab();
        } else if (ch == '\n' && !lastWasCr_) {
            run += "\r\n";
        } else {
            run += ch;
        }
        lastWasCr_ = ch == '\r';
    }
    if (!run.empty()) sink_.Write(run);
}

}  // namespace command

namespace {

using command::Output;
using command::SinkOutput;

// The redirection target as the standard output of the command; inactive when
// the command is not redirected or the target could not be opened.
class Redirection : public Output {
public:
    explicit Redirection(const ParsedCommand& command) {
        if (!command.redirected || EqualsIgnoringCase(command.target, "CON")) return;
        const std::string host =
            EqualsIgnoringCase(command.target, "NUL") ? "/dev/null" : HostNameForNew(command.target);
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (command.append ? O_APPEND : O_TRUNC);
        fd_.Reset(::open(host.c_str(), flags, 0666));
        failed_ = !fd_.Valid();
    }

    bool Active() const { return fd_.Valid(); }
    bool Failed() const { return failed_; }
    int Fd() const { return fd_.Get(); }
    void Write(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t n = ::write(fd_.Get(), text.data(), text.size());
            if (n <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

private:
    UniqueFd fd_;
    bool failed_ = false;
};

// The argument tail split at blanks, each argument in its host form.
std::vector<std::string> ArgumentVector(const std::string& hostPath, const ParsedCommand& command) {
    std::vector<std::string> argv{hostPath};
    for (std::string_view word : command::ArgumentWords(command.arguments))
        argv.push_back(command::HostArgument(word, command.workingFolder));
    return argv;
}

class ProgramStarter {
public:
    ProgramStarter(OutputSink& sink, const Environment& env, const ParsedCommand& command, int stdoutFd,
                   const CancelCheck& cancelled)
        : sink_(sink), env_(env), command_(command), stdoutFd_(stdoutFd), cancelled_(cancelled) {}

    // The program that ran was ended on the user's request.
    bool WasCancelled() const { return wasCancelled_; }

    // Tries the candidates of one folder, .COM, .EXE and .BAT in turn. A batch
    // file cannot be run on this host and is passed over, as is any file that
    // exists but cannot be started.
    bool TryFolder(const std::string& folder) {
        for (std::string_view extension : {".COM", ".EXE"})
            for (const auto& host : command::ProgramFiles(folder, command_.program + std::string(extension)))
                if (tried_.insert(host).second && Start(host)) return true;
        return false;
    }
    int ExitCode() const { return exitCode_; }
    int StartError() const { return startError_; }

    // Starts the program file given; false (StartError says why) when it
    // cannot be started.
    bool Start(const std::string& host) {
        command::ProgramOutput shown(sink_);
        SpawnRequest request;
        // A program found in the current folder (PATH's empty element) is
        // started from where it was found, wherever it runs.
        request.path = command_.workingFolder.empty() || host.front() == '/'
                           ? host
                           : std::filesystem::absolute(host).lexically_normal().string();
        request.argv = ArgumentVector(host, command_);
        request.envp = env_.ToEnvp();
        request.stdoutFd = stdoutFd_;
        request.onOutput = [&shown](std::string_view bytes) { shown.Feed(bytes); };
        request.cancel = cancelled_;
        request.workingFolder = command_.workingFolder;
        const SpawnOutcome outcome = SpawnAndWait(request, &exitCode_, nullptr, &startError_);
        shown.Finish();
        wasCancelled_ = outcome == SpawnOutcome::Cancelled;
        return outcome != SpawnOutcome::NotStarted;
    }

private:
    OutputSink& sink_;
    const Environment& env_;
    const ParsedCommand& command_;
    int stdoutFd_;
    const CancelCheck& cancelled_;
    bool wasCancelled_ = false;
    std::set<std::string> tried_;
    int exitCode_ = -1;
    int startError_ = 0;
};

CommandResult SearchAndRun(OutputSink& sink, const Environment& env, const ParsedCommand& command,
                           Redirection& redirection, Output& out, const CancelCheck& cancelled) {
    if (command.program.empty()) return {};
    ProgramStarter starter(sink, env, command, redirection.Fd(), cancelled);
    if (!command.programPath.empty()) {
        // Found beforehand: that program or none, never another of the name.
        if (starter.Start(command.programPath)) return {true, starter.ExitCode(), starter.WasCancelled()};
        CommandResult notRun;
        notRun.startError = starter.StartError();
        return notRun;
    }
    const command::ProgramFolders search = command::ProgramSearchFolders(env);
    if (!search.pathSet) out.Write("Path not found.\r\n");
    for (const auto& folder : search.folders)
        if (starter.TryFolder(folder)) return {true, starter.ExitCode(), starter.WasCancelled()};
    return {};
}

}  // namespace

CommandResult RunParsedCommand(OutputSink& output, const Environment& env, const ParsedCommand& command,
                               const CommandReport& report, const CancelCheck& cancelled) {
    SinkOutput toSink(output);
    Redirection redirection(command);
    if (redirection.Failed()) report(CommandProblem::CannotRedirect, command);
    Output& out = redirection.Active() ? static_cast<Output&>(redirection) : toSink;
    output.Show();

    CommandResult result;
    if (IsInternalCommand(command.program)) {
        if (const auto code = command::RunInternalCommand(command, out)) result = {true, *code};
    } else {
        result = SearchAndRun(output, env, command, redirection, out, cancelled);
        if (result.cancelled) report(CommandProblem::Cancelled, command);
    }
    if (!result.ran) report(CommandProblem::CannotRun, command);
    output.Show();
    return result;
}

}  // namespace tv
