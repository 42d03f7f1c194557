// Running external commands as the DOS command interpreter would: internal
// commands in a built-in interpreter, other programs found in the current folder
// or along PATH and started directly, with standard output redirection.
#pragma once
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "tui/screen.h"

namespace tv {

struct ParsedCommand {
    std::string program;     // name without extension
    std::string arguments;   // with its one leading blank, or empty
    bool redirected = false;
    bool append = false;
    std::string target;      // redirection target, ":" dropped
    std::string CommandLine() const { return program + arguments; }
};

ParsedCommand ParseCommandLine(std::string_view expandedLine);
bool IsInternalCommand(std::string_view program);
bool FindOnPath(Screen& screen, const Environment& env, std::string_view name);
bool RunCommand(Screen& screen, const Environment& env, std::string_view commandLine, int loaderMode);

}  // namespace tv
