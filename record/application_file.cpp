// Reading an application's bytes: the program's reader gives the answers and
// the shape of the lines, and a shape other than the written one says why the
// bytes are no application.
#include "record/application_file.h"

#include "record/config_file.h"

namespace tv {

namespace {

std::string WhyNotAnApplication(const ConfigBytesRead& read) {
    // clang-format off
    switch (read.shape) {
        case ConfigShape::AsWritten: return {};
        case ConfigShape::TooShort:
            return std::to_string(read.lines) + " lines, " + std::to_string(kConfigLines) + " expected";
        case ConfigShape::NoBoxTop: return "no box of asterisks at the top";
        case ConfigShape::BrokenBox: return "the box at the top is broken";
        case ConfigShape::NoClosingLine: return "no closing line of asterisks";
    }
    // clang-format on
    return "unknown shape";
}

}  // namespace

ApplicationRead ReadApplication(std::string_view bytes) {
    AppRecord record;
    const ConfigBytesRead read = ReadConfigBytes(bytes, record);
    if (read.shape != ConfigShape::AsWritten) return {std::nullopt, "not an application: " + WhyNotAnApplication(read)};
    return {record, {}};
}

}  // namespace tv
