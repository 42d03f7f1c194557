// Starting the application reader from the helper folder of this program
// (found from its own place, in an installed tree or in the build).
#include "shell/print_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/install_layout.h"

namespace tv {

namespace {

constexpr const char* kReaderName = "tanveron-print";

}  // namespace

int RunApplicationReader(const CommandLine& line) {
    std::vector<std::string> args = {kReaderName};
    if (line.check) args.emplace_back("--check");
    if (line.json) args.emplace_back("--json");
    if (line.csv) args.emplace_back("--csv");
    args.emplace_back("--");
    args.insert(args.end(), line.files.begin(), line.files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string helpers = HelperFolder(RunningProgramFolder());
    errno = ENOENT;
    if (!helpers.empty()) ::execv((helpers + "/" + kReaderName).c_str(), argv.data());
    std::fprintf(stderr, "tanveron: cannot start the application reader %s: %s\n", kReaderName, std::strerror(errno));
    return 1;
}

}  // namespace tv
