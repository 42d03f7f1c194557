// Pieces shared by the command runner's files: where a command's standard output
// goes, the folder search for program files, and the built-in interpreter.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/command.h"
#include "platform/charset/ascii_case.h"
#include "platform/os/environment.h"
#include "text/output_sink.h"

namespace tv::command {

// The standard output of a command: the output sink (the screen at the
// cursor), or a file.
class Output {
public:
    virtual ~Output() = default;
    // CP437 bytes, written as they stand (CR LF included).
    virtual void Write(std::string_view text) = 0;
};

// Teletype output through the sink.
class SinkOutput : public Output {
public:
    explicit SinkOutput(OutputSink& sink) : sink_(sink) {}
    void Write(std::string_view text) override { sink_.Write(text); }

private:
    OutputSink& sink_;
};

// What another program writes that is not redirected: UTF-8 from the host,
// decoded across the pieces it arrives in and written to the sink as teletype
// output. A lone LF also returns the carriage, as a terminal does for programs
// written for this host, and a tab goes to the next tab stop.
class ProgramOutput {
public:
    explicit ProgramOutput(OutputSink& sink) : sink_(sink) {}
    void Feed(std::string_view bytes);
    // Puts out an unfinished character left at the end, as the bytes it is.
    void Finish();

private:
    void Show(std::string_view cp437);
    OutputSink& sink_;
    std::string pending_;
    bool lastWasCr_ = false;
};

// The words of an argument tail, split at blanks and tabs.
std::vector<std::string_view> ArgumentWords(std::string_view arguments);

// Where programs are looked for, in order. The current folder is searched only
// when PATH names it (an empty element, or "."), never on its own: a program
// that came with the files of the working folder is not run by accident.
struct ProgramFolders {
    bool pathSet = false;              // false: there is no PATH variable
    std::vector<std::string> folders;  // "" is the current folder
};
ProgramFolders ProgramSearchFolders(const Environment& env);

// Host paths in one folder ("" is the current one) that stand for a DOS file
// name: a regular file of that name in any case (an exact match first), and for a
// name ending in ".COM" or ".EXE" also an executable file named without the
// extension, in any case.
// When error is given it receives 0, or the errno of a failure of the system
// while looking (the folder or an entry could not be read).
std::vector<std::string> ProgramFiles(const std::string& folder, std::string_view dosFileName, int* error = nullptr);

// An argument for another program as a host string: CP437 turned into UTF-8, and
// a file name (a word with an extension) that matches an existing entry of the
// folder the program runs in ("" the current one) only without regard to case
// spelled as that entry is.
std::string HostArgument(std::string_view cp437, const std::string& folder);

// Runs an internal command (program name and arguments as parsed) in the
// built-in interpreter, writing what it reports to the output; its exit code,
// or nothing when the interpreter cannot run that command.
std::optional<int> RunInternalCommand(const ParsedCommand& command, Output& out);

}  // namespace tv::command
