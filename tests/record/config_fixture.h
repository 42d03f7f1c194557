// Fixture text for configuration file tests: the file's fixed lines as they
// must stand on disk, and a builder for whole files.
#pragma once
#include <string>
#include <vector>

namespace tv::test {

inline const std::vector<std::string>& ConfigHeader() {
    static const std::vector<std::string> lines = {
        "******************************************************************************",
        "*                                                                            *",
        "*      Tanveron Application Information supplied by TANVERON.EXE v1.04       *",
        "*                                                                            *",
        "* Please forward this information (file) to the Tanveron Admin Staff or      *",
        "* excite your modem with a call to Lanternfield where you may attach this    *",
        "* file to a message TO: RB Tolvane.                                          *",
        "*                                                                            *",
        "* Thank you very much for your interest in Tanveron(tm).                     *",
        "*                                                                            *",
        "******************************************************************************",
    };
    return lines;
}

inline const std::string& ConfigClosingLine() { return ConfigHeader().front(); }

// The lines joined, each ended by CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// A whole configuration file with the given nineteen field lines.
inline std::string ConfigFileWith(const std::vector<std::string>& fields) {
    std::vector<std::string> lines = ConfigHeader();
    lines.insert(lines.end(), fields.begin(), fields.end());
    lines.push_back(ConfigClosingLine());
    return CrLfLines(lines);
}

}  // namespace tv::test
