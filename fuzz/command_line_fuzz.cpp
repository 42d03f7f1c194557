// Fuzzes the command-line parser: any line splits into a program name without
// blanks, "/" or extension, arguments with their one leading blank, and a
// redirection target without leading blanks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const tv::ParsedCommand parsed = tv::ParseCommandLine(line);
    if (parsed.program.find_first_of(" \t/.") != std::string::npos) __builtin_trap();
    if (!parsed.arguments.empty() && parsed.arguments[0] != ' ') __builtin_trap();
    if (parsed.redirected && line.find('>') == std::string::npos) __builtin_trap();
    if (!parsed.target.empty() && parsed.target.front() == ' ') __builtin_trap();
    if (parsed.CommandLine().size() > line.size() + 1) __builtin_trap();
    (void)tv::IsInternalCommand(parsed.program);
    return 0;
}
