// The reader and writer of TANVERON.CFG. The header and the closing line are
// written from fixed text; the answers go to the file exactly as they stand, so
// that every answer reads back as it was typed. Files and bytes in memory are
// read by the one line reader of dos/text_file.h.
#include "record/config_file.h"

#include <algorithm>

#include "dos/text_file.h"
#include "platform/signals.h"
#include "record/field_table.h"

namespace tv {

namespace {

// How much of a file is read: an application is about 2.5 KB, so what lies
// beyond the first 16 MiB is no part of one (a hand-edited file with a line
// of some megabytes still reads whole), and a file of any size is read at
// once.
constexpr std::uint64_t kReadLimit = 16 * 1024 * 1024;

constexpr int FirstFieldLine() {
    int first = kFieldTable[0].line;
    for (const RecordField& field : kFieldTable) first = std::min(first, field.line);
    return first;
}
static_assert(FirstFieldLine() == kConfigHeaderLines + 1, "the field lines follow the header");

const std::string& BorderLine() {
    static const std::string line(kConfigBoxWidth, '*');
    return line;
}

std::string BoxLine(const std::string& text) {
    std::string line = "*" + text;
    line.resize(kConfigBoxWidth - 1, ' ');
    return line + "*";
}

const std::array<std::string, kConfigHeaderLines>& HeaderLines() {
    static const std::array<std::string, kConfigHeaderLines> lines = {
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

// A field no form asks for (the spare line) is always written empty.
void WriteAllLines(TextFile& file, const AppRecord& record) {
    for (const std::string& line : HeaderLines()) WriteLine(file, line, kWriteLineMax);
    for (const RecordField* field : FieldsInFileOrder())
        WriteLine(file, field->form == Form::None ? std::string() : record.*field->member, kWriteLineMax);
    WriteLine(file, BorderLine(), kWriteLineMax);
}

// The lines of the file as read: the header and the closing line are kept only
// for their shape.
struct LinesRead {
    int count = 0;
    std::array<std::string, kConfigHeaderLines> header;
    std::string closing;
};

// Reads the file's lines and no further: the header, one line into each field
// (a field whose line is missing ends up empty), the closing line.
LinesRead ReadAllLines(TextFile& file, AppRecord& record) {
    LinesRead read;
    for (std::string& line : read.header) read.count += ReadLine(file, line);
    for (const RecordField* field : FieldsInFileOrder()) read.count += ReadLine(file, record.*field->member);
    read.count += ReadLine(file, read.closing);
    return read;
}

bool IsBorder(std::string_view line) {
    return line.size() == kConfigBoxWidth && line.find_first_not_of('*') == std::string_view::npos;
}

bool IsBoxSide(std::string_view line) {
    return line.size() == kConfigBoxWidth && line.front() == '*' && line.back() == '*';
}

ConfigShape ShapeOf(const LinesRead& read) {
    if (read.count < kConfigLines) return ConfigShape::TooShort;
    if (!IsBorder(read.header.front()) || !IsBorder(read.header.back())) return ConfigShape::NoBoxTop;
    for (std::size_t i = 1; i + 1 < read.header.size(); ++i)
        if (!IsBoxSide(read.header[i])) return ConfigShape::BrokenBox;
    if (!IsBorder(read.closing)) return ConfigShape::NoClosingLine;
    return ConfigShape::AsWritten;
}

bool WriteRecord(const AppRecord& record, const char* name, TextFile::Links links) {
    TextFile file;
    if (!OpenTextFile(file, name, TextFile::Mode::Write, links)) return false;
    WriteAllLines(file, record);
    return CloseTextFile(file);
}

}  // namespace

ConfigRead ReadConfig(AppRecord& record, const char* name) {
    if (!FileExists(name)) return ConfigRead::Missing;
    TextFile file;
    if (!OpenTextFile(file, name, TextFile::Mode::Read)) return ConfigRead::Unreadable;
    ReadNoFurtherThan(file, kReadLimit);
    ReadAllLines(file, record);
    CloseTextFile(file);
    return ConfigRead::Read;
}

ConfigBytesRead ReadConfigBytes(std::string_view bytes, AppRecord& record) {
    TextFile file;
    OpenMemoryTextFile(file, bytes);
    const LinesRead read = ReadAllLines(file, record);
    CloseTextFile(file);
    return {ShapeOf(read), read.count};
}

bool WriteConfig(const AppRecord& record, const char* name) {
    return WriteRecord(record, name, TextFile::Links::Follow);
}

bool ReadKeptAnswers(AppRecord& record, const char* name) {
    TextFile file;
    if (!OpenTextFile(file, name, TextFile::Mode::Read, TextFile::Links::Never)) return false;
    ReadNoFurtherThan(file, kReadLimit);
    AppRecord kept = record;
    const LinesRead read = ReadAllLines(file, kept);
    CloseTextFile(file);
    // Only the program's own file is offered: the box as written and the
    // header text this program writes, word for word.
    if (ShapeOf(read) != ConfigShape::AsWritten || read.header != HeaderLines()) return false;
    record = kept;
    return true;
}

bool WriteKeptAnswers(const AppRecord& record) { return WriteRecord(record, kInterruptedName, TextFile::Links::Never); }

bool DifferFromSaved(const AppRecord& record) {
    AppRecord saved;
    LoadDefaults(saved);
    ReadConfig(saved);
    for (const RecordField& field : Answers())
        if (record.*field.member != saved.*field.member) return true;
    return false;
}

void KeepInterruptedAnswers(const AppRecord& record) {
    // The end the request asked for waits while the answers are written and
    // flushed, on a slow disk too.
    const signals::KeepingAnswers keeping;
    if (DifferFromSaved(record)) WriteKeptAnswers(record);
}

}  // namespace tv
