// Fuzzes ReadLine and AtEndOfFile over arbitrary file contents: every delivered
// line has at most 121 characters and no NUL, CR or LF, every read moves on, and
// reading ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dos/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/tanveron-readline-fuzz-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made || chdir(made) != 0) __builtin_trap();
        return std::string(made);
    }();
    FILE* f = std::fopen("FUZZ.TVR", "wb");
    if (!f) __builtin_trap();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    tv::TextFile file;
    if (!tv::OpenTextFile(file, "fuzz.tvr", tv::TextFile::Mode::Read)) __builtin_trap();
    std::string line;
    std::size_t reads = 0;
    for (;;) {
        const std::uint64_t before = file.position;
        (void)tv::AtEndOfFile(file);
        if (!tv::ReadLine(file, line)) break;
        if (line.size() > tv::kLineMax || line.find('\0') != std::string::npos ||
            line.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
        if (file.position <= before) __builtin_trap();
        if (++reads > size + 1) __builtin_trap();
    }
    if (!line.empty()) __builtin_trap();
    tv::CloseTextFile(file);
    return 0;
}
