// The program's command line, read by getopt_long as GNU programs read theirs
// (long options may be shortened while unambiguous): --help and
// --version (with -h and -V) print and end the program; -C DIR (--directory)
// works in another folder; --print [--json | --csv] FILE... reads applications,
// --check [--json] FILE... checks them, and
// --save FILE [--dry-run] saves one instead of running the screens; anything
// else is a usage error.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

constexpr int kExitWriteError = 1;
constexpr int kExitUsage = 2;

struct CommandLine {
    // Set when the program ends at once with this status: 0 after the help or
    // the version text (written to out), kExitUsage after a short usage on err,
    // kExitWriteError when out could not be written.
    std::optional<int> exitNow;
    std::string directory;  // -C DIR: the folder to work in; empty: the current one
    bool print = false;     // --print: read the files named and print them
    bool json = false;      // --json: print them (or the check's report) as JSON (implies --print without --check)
    bool csv = false;       // --csv: print them as CSV (implies --print)
    bool check = false;     // --check: check the files named for what would be sent back
    bool lineMode = false;  // --line: ask one line at a time, on any input and output
    std::vector<std::string> files;
    // --save FILE: the answers in FILE ("-": standard input) saved without the
    // screens; --dry-run: only checked.
    std::optional<std::string> save;
    bool dryRun = false;
};

// Reads the arguments after the program name.
CommandLine ReadCommandLine(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err);

// The same for main's argc and argv, with standard output and standard error.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace tv
