// Fixture text for configuration file tests: the file's fixed lines as they
// must stand on disk, and a builder for whole files. How many field lines a
// file has and which of them is the spare line come from the field table.
#pragma once
#include <string>
#include <vector>

#include "record/config_file.h"
#include "record/field_table.h"

namespace tv::test {

// The spare line's place among the field lines (file order).
inline std::size_t SpareLine() {
    const auto& rows = FieldsInFileOrder();
    std::size_t i = 0;
    while (rows[i]->form != Form::None) ++i;
    return i;
}

// As many field lines as the file has, each the same text.
inline std::vector<std::string> FieldLines(const std::string& text) {
    return std::vector<std::string>(kRecordFields, text);
}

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

// The reader's reason for a file of `lines` lines, too short for the layout.
inline std::string LinesExpected(int lines) {
    return std::to_string(lines) + " lines, " + std::to_string(kConfigLines) + " expected";
}

// The lines joined, each ended by CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// A whole configuration file with the given field lines.
inline std::string ConfigFileWith(const std::vector<std::string>& fields) {
    std::vector<std::string> lines = ConfigHeader();
    lines.insert(lines.end(), fields.begin(), fields.end());
    lines.push_back(ConfigClosingLine());
    return CrLfLines(lines);
}

}  // namespace tv::test
