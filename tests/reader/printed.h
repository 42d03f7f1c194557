// What one run of the reader printed, caught in memory.
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reader/check_applications.h"
#include "reader/print_applications.h"

namespace tv::test {

// Runs PrintApplications against two in-memory streams and hands back its return value with both
// outputs as strings, so that a test can compare them whole.
struct Printed {
    int status = 0;
    std::string out, err;
};

// Runs one of the reader's commands on two streams in memory.
inline Printed RunAndRead(const std::function<int(std::FILE* out, std::FILE* err)>& run) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    Printed printed;
    printed.status = run(out, err);
    std::fclose(out);
    std::fclose(err);
    printed.out.assign(outText, outSize);
    printed.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return printed;
}

inline Printed PrintAndRead(const std::vector<std::string>& files, PrintFormat format,
                            const std::optional<std::string>& searchPath, const OutputProfile& profile = {}) {
    return RunAndRead([&](std::FILE* out, std::FILE* err) {
        return PrintApplications(files, format, out, err, searchPath, profile);
    });
}

inline Printed PrintAndRead(const std::vector<std::string>& files, bool json,
                            const std::optional<std::string>& searchPath, const OutputProfile& profile = {}) {
    return PrintAndRead(files, json ? PrintFormat::Json : PrintFormat::Text, searchPath, profile);
}

inline Printed CheckAndRead(const std::vector<std::string>& files, bool json,
                            const std::optional<std::string>& searchPath, const OutputProfile& profile = {}) {
    return RunAndRead(
        [&](std::FILE* out, std::FILE* err) { return CheckApplications(files, json, out, err, searchPath, profile); });
}

}  // namespace tv::test
