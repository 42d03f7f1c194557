// The reader and writer of TANVERON.CFG. The header and the closing line are
// written from fixed text; the answers go to the file exactly as they stand, so
// that every answer reads back as it was typed.
#include "record/config_file.h"

#include "dos/text_file.h"

#include <utility>

namespace tv {

namespace {

constexpr int kHeaderLines = 11;
constexpr std::size_t kSpareIndex = 16;  // line 28 is always written empty
// How much of a file is read: an application is about 2.5 KB, so what lies
// beyond the first 16 MiB is no part of one (a hand-edited file with a line
// of some megabytes still reads whole), and a file of any size is read at
// once.
constexpr std::uint64_t kReadLimit = 16 * 1024 * 1024;

const std::string& BorderLine() {
    static const std::string line(78, '*');
    return line;
}

std::string BoxLine(const std::string& text) {
    std::string line = "*" + text;
    line.resize(77, ' ');
    return line + "*";
}

const std::array<std::string, kHeaderLines>& HeaderLines() {
    static const std::array<std::string, kHeaderLines> lines = {
        BorderLine(),
        BoxLine(""),
        BoxLine("      Tanveron Application Information supplied by TANVERON.EXE v1.04"),
        BoxLine(""),
        BoxLine(" Please forward this information (file) to the Tanveron Admin Staff or"),
        BoxLine(" excite your modem with a call to Lanternfield where you may attach this"),
        BoxLine(" file to a message TO: RB Tolvane."),
        BoxLine(""),
        BoxLine(" Thank you very much for your interest in Tanveron(tm)."),
        BoxLine(""),
        BorderLine(),
    };
    return lines;
}

void WriteAllLines(const Environment& env, TextFile& file, const AppRecord& record) {
    for (const std::string& line : HeaderLines()) WriteLine(env, file, line, kWriteLineMax);
    const auto fields = record.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        WriteLineAsTyped(file, i == kSpareIndex ? std::string() : *fields[i], kWriteLineMax);
    WriteLine(env, file, BorderLine(), kWriteLineMax);
}

bool WriteRecord(const Environment& env, const AppRecord& record, const char* name, TextFile::Links links) {
    TextFile file;
    if (!OpenTextFile(env, file, name, TextFile::Mode::Write, links)) return false;
    WriteAllLines(env, file, record);
    return CloseTextFile(file);
}

// Reads the header lines; true when they are those WriteAllLines writes.
bool ReadHeaderLines(TextFile& file) {
    std::string line;
    bool same = true;
    for (const std::string& expected : HeaderLines()) same = ReadLine(file, line) && line == expected && same;
    return same;
}

}  // namespace

// The header and the closing line are read past unexamined and nothing after
// line 31 is read.
ConfigRead ReadConfig(const Environment& env, AppRecord& record, const char* name) {
    if (!FileExists(env, name)) return ConfigRead::Missing;
    TextFile file;
    if (!OpenTextFile(env, file, name, TextFile::Mode::Read)) return ConfigRead::Unreadable;
    ReadNoFurtherThan(file, kReadLimit);
    std::string skipped;
    for (int i = 0; i < kHeaderLines; ++i) ReadLine(file, skipped);
    for (std::string* field : record.Fields()) ReadLine(file, *field);
    ReadLine(file, skipped);
    CloseTextFile(file);
    return ConfigRead::Read;
}

bool WriteConfig(const Environment& env, const AppRecord& record, const char* name) {
    return WriteRecord(env, record, name, TextFile::Links::Follow);
}

bool ReadKeptAnswers(const Environment& env, AppRecord& record) {
    TextFile file;
    if (!OpenTextFile(env, file, kInterruptedName, TextFile::Mode::Read, TextFile::Links::Never)) return false;
    ReadNoFurtherThan(file, kReadLimit);
    const bool ours = ReadHeaderLines(file);
    if (ours)
        for (std::string* field : record.Fields()) ReadLine(file, *field);
    CloseTextFile(file);
    return ours;
}

bool WriteKeptAnswers(const Environment& env, const AppRecord& record) {
    return WriteRecord(env, record, kInterruptedName, TextFile::Links::Never);
}

bool DifferFromSaved(const Environment& env, const AppRecord& record) {
    AppRecord saved;
    LoadDefaults(saved);
    ReadConfig(env, saved);
    const auto mine = record.Fields();
    const auto theirs = std::as_const(saved).Fields();
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (i != kSpareIndex && *mine[i] != *theirs[i]) return true;
    return false;
}

}  // namespace tv
