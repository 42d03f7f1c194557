// Fuzzes the program's own command line (getopt_long over the option table):
// the input is split at NUL bytes into arguments. Whatever they are, the
// outcome is one of run, print-and-end or usage error, each with its streams
// as documented, and reading the same arguments again gives the same outcome
// (nothing is left behind in getopt_long's state).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace {

constexpr std::size_t kMostArguments = 16;

struct Outcome {
    tv::CommandLine line;
    std::string out, err;
};

std::string Collected(std::FILE* file, char*& data, std::size_t& size) {
    std::fclose(file);
    std::string text(data, size);
    std::free(data);
    return text;
}

Outcome Read(const std::vector<std::string_view>& args) {
    char* outData = nullptr;
    char* errData = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::FILE* err = open_memstream(&errData, &errSize);
    if (!out || !err) std::abort();
    Outcome o;
    o.line = tv::ReadCommandLine(args, out, err);
    o.out = Collected(out, outData, outSize);
    o.err = Collected(err, errData, errSize);
    return o;
}

bool Same(const Outcome& a, const Outcome& b) {
    return a.line.exitNow == b.line.exitNow && a.line.directory == b.line.directory && a.line.print == b.line.print &&
           a.line.json == b.line.json && a.line.csv == b.line.csv && a.line.check == b.line.check && a.line.files == b.line.files && a.out == b.out && a.err == b.err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= input.size() && args.size() < kMostArguments;) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const Outcome first = Read(args);
    const tv::CommandLine& line = first.line;
    if (!line.exitNow) {
        if (!first.out.empty() || !first.err.empty()) __builtin_trap();
        if (line.json && !line.print && !line.check) __builtin_trap();
        if (line.csv && !line.print) __builtin_trap();
        if (line.print && line.check) __builtin_trap();
        // files go with --print or --check, each of which needs one
        if ((line.print || line.check) == line.files.empty()) __builtin_trap();
    } else if (*line.exitNow == tv::kExitUsage) {
        if (!first.out.empty() || !first.err.starts_with("tanveron: ")) __builtin_trap();
        if (!first.err.ends_with("Try 'tanveron --help' for more information.\n")) __builtin_trap();
    } else if (*line.exitNow == 0) {
        if (first.out.empty() || !first.err.empty()) __builtin_trap();
    } else {
        __builtin_trap();
    }
    if (!Same(first, Read(args))) __builtin_trap();
    return 0;
}
