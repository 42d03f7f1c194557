// Golden screens: writing a grid as text and comparing it with its file.
#include "tests/support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/charset/cp437.h"

namespace tv::test {

namespace {

std::string GoldenPath(const std::string& name) { return std::string(TANVERON_GOLDEN_DIR) + "/" + name + ".screen"; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string GoldenText(const CellGrid& grid) {
    std::string out;
    for (int r = 1; r <= grid.rows; ++r) {
        std::string row;
        for (int c = 1; c <= kColumns; ++c) row.push_back(static_cast<char>(grid.At(c, r).ch));
        out += Cp437ToUtf8(row) + "\n";
    }
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", grid.At(c, r).attr);
            out += hex;
        }
        out += "\n";
    }
    out += "cursor " + std::to_string(grid.cursorColumn) + "," + std::to_string(grid.cursorRow) +
           (grid.cursorVisible ? " shown" : " hidden") + "\n";
    return out;
}

namespace {

::testing::AssertionResult NoGolden(const std::string& path) {
    return ::testing::AssertionFailure() << "no golden screen " << path
                                         << " (run with TANVERON_UPDATE_GOLDEN=1 to write it)";
}

// The expected text against the actual, and the lines that differ.
::testing::AssertionResult Compare(const std::string& expected, const std::string& actual, const std::string& path) {
    if (expected == actual) return ::testing::AssertionSuccess();
    const std::vector<std::string> want = Lines(expected), got = Lines(actual);
    auto failure = ::testing::AssertionFailure();
    failure << "screen differs from " << path << ":\n";
    const std::size_t rows = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string w = i < want.size() ? want[i] : "", g = i < got.size() ? got[i] : "";
        if (w != g) failure << "line " << (i + 1) << "\n  want " << w << "\n  got  " << g << "\n";
    }
    return failure;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const CellGrid& grid, const std::string& name) {
    const std::string actual = GoldenText(grid);
    const std::string path = GoldenPath(name);
    if (std::getenv("TANVERON_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    const std::string expected = ReadWhole(path);
    if (expected.empty()) return NoGolden(path);
    return Compare(expected, actual, path);
}

::testing::AssertionResult MatchesGoldenTop(const CellGrid& grid, const std::string& name) {
    if (grid.rows == kRows) return MatchesGolden(grid, name);
    const std::string path = GoldenPath(name);
    const std::vector<std::string> golden = Lines(ReadWhole(path));
    const auto rows = static_cast<std::size_t>(grid.rows);
    if (golden.size() != 2 * static_cast<std::size_t>(kRows) + 1) return NoGolden(path);
    std::string expected;
    for (std::size_t i = 0; i < rows; ++i) expected += golden[i] + "\n";
    for (std::size_t i = 0; i < rows; ++i) expected += golden[static_cast<std::size_t>(kRows) + i] + "\n";
    expected += golden.back() + "\n";
    return Compare(expected, GoldenText(grid), path + " (its first " + std::to_string(rows) + " rows)");
}

}  // namespace tv::test
