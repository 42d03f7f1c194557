// Fuzzes the reader from a named file to what it prints: any bytes, as an
// application or a ZIP archive of them (no arj is looked for), printed as text
// in each of the output's character sets and as JSON. The text holds no byte a
// terminal acts on and no line the reader did not write itself: for each
// application a name line and one line per answer, a blank line between; one
// line on standard error per file or member that does not read; the JSON is
// valid.
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "reader/print_applications.h"
#include "record/field_table.h"

namespace {

// One line a printed application holds for each answer the forms ask for.
const std::size_t kAnswerLines = tv::Answers().size();

// What one run of the reader wrote.
struct Printed {
    std::string out, err;
};

Printed Print(const std::string& path, bool json, const tv::OutputProfile& profile) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    if (!out || !err) __builtin_trap();
    tv::PrintApplications({path}, json ? tv::PrintFormat::Json : tv::PrintFormat::Text, out, err, std::nullopt,
                          profile);
    std::fclose(out);
    std::fclose(err);
    Printed printed{std::string(outText, outSize), std::string(errText, errSize)};
    std::free(outText);
    std::free(errText);
    return printed;
}

bool ActedOn(unsigned char b, const tv::OutputProfile& profile) {
    if (b == '\n') return false;
    switch (profile.glyphs) {
        case tv::OutputProfile::Glyphs::Utf8:
            return b < 0x20 || b == 0x7F;
        case tv::OutputProfile::Glyphs::Ascii:
            return b < 0x20 || b >= 0x7F;
        case tv::OutputProfile::Glyphs::Cp437:
            return b == 0x00 || b == 0x05 || (b >= 0x07 && b <= 0x0F) || b == 0x18 || b == 0x1A || b == 0x1B ||
                   b == 0x7F || (b >= 0x80 && b <= 0x9F);
    }
    return true;
}

void CheckBytes(const std::string& text, const tv::OutputProfile& profile) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (ActedOn(b, profile)) __builtin_trap();
        // A C1 control in UTF-8: C2 80 to C2 9F.
        if (profile.glyphs == tv::OutputProfile::Glyphs::Utf8 && b == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) < 0xA0)
            __builtin_trap();
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size()) __builtin_trap();  // every line ended
    return lines;
}

// Applications one after another: a name line (the file's own name first),
// the answers indented, a blank line between two.
void CheckText(const std::string& text, const std::string& path) {
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); i += kAnswerLines + 2) {
        if (lines[i].rfind(path, 0) != 0) __builtin_trap();
        if (i + kAnswerLines >= lines.size()) __builtin_trap();
        for (std::size_t k = 1; k <= kAnswerLines; ++k)
            if (lines[i + k].rfind("  ", 0) != 0) __builtin_trap();
        if (i + kAnswerLines + 1 < lines.size() && !lines[i + kAnswerLines + 1].empty()) __builtin_trap();
    }
}

void CheckErrors(const std::string& text, const std::string& path) {
    for (const std::string& line : Lines(text))
        if (line.rfind("tanveron: " + path, 0) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("reader-fuzz", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0) __builtin_trap();
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const tv::OutputProfile profiles[] = {
        {tv::OutputProfile::Glyphs::Utf8}, {tv::OutputProfile::Glyphs::Ascii}, {tv::OutputProfile::Glyphs::Cp437}};
    for (const tv::OutputProfile& profile : profiles) {
        const Printed printed = Print(path, false, profile);
        CheckBytes(printed.out, profile);
        CheckBytes(printed.err, profile);
        CheckText(printed.out, path);
        CheckErrors(printed.err, path);
    }
    const Printed json = Print(path, true, {});
    if (!nlohmann::json::accept(json.out)) __builtin_trap();
    return 0;
}
