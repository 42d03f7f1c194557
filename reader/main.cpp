// tanveron-print: the application reader behind `tanveron --print` and
// `tanveron --check`, a program of its own so that the interactive program
// does not load the archive libraries. Takes [--check] [--json | --csv] [--]
// FILE... as tanveron hands them on. A signal that ends it ends the arj it
// runs, removes its private folder and closes the JSON array it prints first.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/signals.h"
#include "reader/check_applications.h"
#include "reader/print_applications.h"
#include "reader/private_folder.h"
#include "reader/streamed_output.h"

namespace {

void EndingCleanup() {
    tv::RemoveLivingPrivateFolder();
    tv::FinishLivingOutput();
}

}  // namespace

int main(int argc, char** argv) {
    tv::PrintFormat format = tv::PrintFormat::Text;
    bool check = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--json") {
            format = tv::PrintFormat::Json;
        } else if (!optionsEnded && arg == "--csv") {
            format = tv::PrintFormat::Csv;
        } else if (!optionsEnded && arg == "--check") {
            check = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else {
            files.emplace_back(arg);
        }
    }
    tv::signals::Install();
    tv::signals::SetEndingCleanup(EndingCleanup);
    try {
        if (check) {
            const tv::ReaderEnvironment env = tv::ProcessReaderEnvironment();
            return tv::CheckApplications(files, format == tv::PrintFormat::Json, stdout, stderr, env.searchPath,
                                         env.profile);
        }
        return tv::PrintApplications(files, format, stdout, stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tanveron: the applications could not be read: %s\n", e.what());
        return 1;
    }
}
