// Reading a command line the way the DOS command interpreter does: the output
// redirection, the program name without its extension, the argument tail, and
// which names are the interpreter's own commands.
#include <algorithm>
#include <array>

#include "dos/command_detail.h"

namespace tv {

namespace {

constexpr std::string_view kTrimmed = " \t\r\n";
constexpr std::string_view kNameEnd = " \t/";
constexpr std::string_view kBlanks = " \t";

constexpr std::array<std::string_view, 21> kInternalCommands = {
    "break", "cd",    "chdir", "cls", "copy",   "date", "del",  "dir",  "erase", "md",     "mkdir",
    "path",  "pause", "rd",    "ren", "rename", "set",  "time", "type", "Ver",   "verify",
};

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kTrimmed);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kTrimmed);
    return s.substr(first, last - first + 1);
}

std::string_view SkipBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

// Splits off ">target" or ">>target"; returns the command before it.
std::string_view SplitRedirection(std::string_view line, ParsedCommand& parsed) {
    const auto arrow = line.find('>');
    if (arrow == std::string_view::npos) return line;
    parsed.redirected = true;
    std::size_t rest = arrow + 1;
    if (rest < line.size() && line[rest] == '>') {
        parsed.append = true;
        ++rest;
    }
    std::string_view target = Trim(line.substr(rest));
    if (!target.empty() && target.back() == ':') target.remove_suffix(1);
    parsed.target = std::string(target);
    return line.substr(0, arrow);
}

}  // namespace

ParsedCommand ParseCommandLine(std::string_view expandedLine) {
    ParsedCommand parsed;
    std::string_view command = SkipBlanks(SplitRedirection(expandedLine, parsed));

    const std::size_t nameEnd = std::min(command.find_first_of(kNameEnd), command.size());
    std::string_view name = command.substr(0, nameEnd);
    name = name.substr(0, std::min(name.find('.'), name.size()));
    parsed.program = std::string(name);

    const std::string_view rest = SkipBlanks(command.substr(nameEnd));
    if (!rest.empty()) parsed.arguments = " " + std::string(rest);
    return parsed;
}

bool IsInternalCommand(std::string_view program) {
    for (std::string_view name : kInternalCommands)
        if (EqualsIgnoringCase(name, program)) return true;
    return false;
}

namespace command {

std::vector<std::string_view> ArgumentWords(std::string_view arguments) {
    std::vector<std::string_view> words;
    for (std::size_t i = arguments.find_first_not_of(kBlanks); i != std::string_view::npos;
         i = arguments.find_first_not_of(kBlanks, i)) {
        const std::size_t end = std::min(arguments.find_first_of(kBlanks, i), arguments.size());
        words.push_back(arguments.substr(i, end - i));
        i = end;
    }
    return words;
}

}  // namespace command

}  // namespace tv
