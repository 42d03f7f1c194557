// The program's environment variables and command-line parameters, as text
// expansion and the command runner see them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

class Environment {
public:
    // A snapshot of this process's environment and arguments (argv[0] is the program).
    static Environment FromProcess(int argc, char** argv);

    // Value of a variable, its name compared without regard to case.
    std::optional<std::string> Get(std::string_view name) const;
    void Set(std::string name, std::string value);
    // Parameter n: 0 is the program's path; a missing one is empty.
    std::string Parameter(int n) const;
    // NAME=value strings for a child process.
    std::vector<std::string> ToEnvp() const;

    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> parameters;
    // The real folder of the program's executable, which its own files are
    // found from (platform/os/install_layout.h); empty in an environment made by
    // hand, which then has none.
    std::string programFolder;
};

}  // namespace tv
