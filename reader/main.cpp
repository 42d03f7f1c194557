// tanveron-print: the application reader behind `tanveron --print`, a program
// of its own so that the interactive program does not load the archive
// libraries. Takes [--json] [--] FILE... as tanveron hands them on. A signal
// that ends it ends the arj it runs and removes its private folder first.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/signals.h"
#include "reader/print_applications.h"
#include "reader/private_folder.h"

int main(int argc, char** argv) {
    bool json = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--json") {
            json = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else {
            files.emplace_back(arg);
        }
    }
    tv::signals::Install();
    tv::signals::SetEndingCleanup(tv::RemoveLivingPrivateFolder);
    try {
        return tv::PrintApplications(files, json, stdout, stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tanveron: the applications could not be read: %s\n", e.what());
        return 1;
    }
}
