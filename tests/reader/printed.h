// What one run of the reader printed, caught in memory.
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/print_applications.h"

namespace tv::test {

// Runs PrintApplications against two in-memory streams and hands back its return value with both
// outputs as strings, so that a test can compare them whole.
struct Printed {
    int status = 0;
    std::string out, err;
};

inline Printed PrintAndRead(const std::vector<std::string>& files, bool json,
                            const std::optional<std::string>& searchPath, const OutputProfile& profile = {}) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    Printed printed;
    printed.status = PrintApplications(files, json, out, err, searchPath, profile);
    // open_memstream brings the buffer pointer and size up to date on a flush or close, so both
    // streams are closed before the strings are copied.
    std::fclose(out);
    std::fclose(err);
    printed.out.assign(outText, outSize);
    printed.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return printed;
}

}  // namespace tv::test
