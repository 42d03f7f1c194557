// Running external commands as the DOS command interpreter would: internal
// commands in a built-in interpreter, other programs found along PATH and
// started directly, with standard output redirection.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "text/output_sink.h"

namespace tv {

struct ParsedCommand {
    std::string program;    // name without extension
    std::string arguments;  // with its one leading blank, or empty
    // Set: the host path of the program file found beforehand, which is run
    // without a search (and only it: when it cannot be started, nothing is).
    std::string programPath;
    // Set: the folder the program runs in (a host path), not the current one.
    std::string workingFolder;
    bool redirected = false;
    bool append = false;
    std::string target;  // redirection target, ":" dropped
    std::string CommandLine() const { return program + arguments; }
};

ParsedCommand ParseCommandLine(std::string_view expandedLine);
bool IsInternalCommand(std::string_view program);
struct PathSearch {
    bool found = false;      // in one of the folders searched
    bool pathUnset = false;  // there is no PATH variable to search
    // The first file found that this host can start, as PATH leads to it
    // (relative when the PATH element is); empty when there is none.
    std::string program;
    std::string firstFile;    // found: the first file of that name, whether or not it can be started
    int error = 0;            // an error of the system ended the search (errno): nothing is known
    std::string errorFolder;  // the folder that could not be looked through
};

// Looks for a program file (PKZIP.EXE, ARJ.EXE) along PATH, folder by folder:
// the save decides its archiver by this search and the reader finds arj by
// it. An empty element or "." is the current folder, a relative one is taken
// from the current folder.
PathSearch FindOnPath(const Environment& env, std::string_view name);
// Looks for a program file of that name (PKZIP.EXE) among the helpers
// installed with this program, which a command finds after PATH.
PathSearch FindAmongHelpers(const Environment& env, std::string_view name);

// What kept a command from running as asked; the caller says so on the screen.
enum class CommandProblem {
    CannotRedirect,  // the redirection target could not be opened (the command still runs)
    CannotRun,       // no internal command or program of that name could be run
    Cancelled,       // the program was started and then ended on the user's request
};
using CommandReport = std::function<void(CommandProblem, const ParsedCommand&)>;
// How the user ends a program started for a command while it runs.
using CancelCheck = Cancellation;

// How a command ended.
struct CommandResult {
    bool ran = false;        // an internal command or a program was run
    int exitCode = -1;       // 0 for success; -1 when it did not run or a signal ended it
    bool cancelled = false;  // a program started for it was ended on the user's request
    int startError = 0;      // errno: the program given by its path could not be started
    bool Succeeded() const { return ran && exitCode == 0 && !cancelled; }
};

// Runs a command given in its parts, what it writes that is not redirected
// going to the output (the screen, at the cursor). The parts are used as they
// stand: nothing in them is expanded or cut, so a file name holding "%" or "~"
// reaches the program unchanged. A program started for it that the cancel
// check asks to end is ended at once, and reported as Cancelled.
CommandResult RunParsedCommand(OutputSink& output, const Environment& env, const ParsedCommand& command,
                               const CommandReport& report, const CancelCheck& cancelled = {});

}  // namespace tv
