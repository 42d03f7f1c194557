// The reader and writer of TANVERON.CFG. The header and the closing line are
// written from fixed text; the answers go to the file exactly as they stand, so
// that every answer reads back as it was typed. Files and bytes in memory are
// read by the one line reader of dos/text_file.h.
#include "record/config_file.h"

#include <algorithm>
#include <utility>

#include "dos/rewrite_in_place.h"
#include "dos/text_file.h"
#include "platform/os/signals.h"
#include "record/answer_rule.h"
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

constexpr bool OlderFilesHoldFewerFields() {
    std::size_t before = 0;
    for (const std::size_t fields : kOlderFileFields) {
        if (fields <= before || fields >= kRecordFields) return false;
        before = fields;
    }
    return true;
}
static_assert(OlderFilesHoldFewerFields(), "each earlier version's file holds fewer field lines than the next");

std::string BoxLine(const std::string& text) {
    std::string line = "*" + text;
    line.resize(kConfigBoxWidth - 1, ' ');
    return line + "*";
}

// A field no form asks for (the spare line) is always written empty.
void WriteAllLines(TextFile& file, const AppRecord& record) {
    for (const std::string& line : ConfigHeader()) WriteLine(file, line, kWriteLineMax);
    for (const RecordField* field : FieldsInFileOrder())
        WriteLine(file, field->form == Form::None ? std::string() : record.*field->member, kWriteLineMax);
    WriteLine(file, ConfigClosingLine(), kWriteLineMax);
}

bool IsBorder(std::string_view line) {
    return line.size() == kConfigBoxWidth && line.find_first_not_of('*') == std::string_view::npos;
}

bool IsBoxSide(std::string_view line) {
    return line.size() == kConfigBoxWidth && line.front() == '*' && line.back() == '*';
}

// The lines of the file as read: the header and the closing line are kept only
// for their shape.
struct LinesRead {
    int count = 0;
    std::array<std::string, kConfigHeaderLines> header;
    // The lines after the header: the field lines and the closing line.
    std::array<std::string, kRecordFields + 1> body;
    std::size_t fields = kRecordFields;  // how many field lines the file's version has

    const std::string& Closing() const { return body[fields]; }
};

// How many field lines the file holds: today's, unless the closing line stands
// not there but where an earlier version's file has it.
std::size_t FieldLinesOf(const LinesRead& read) {
    if (IsBorder(read.body[kRecordFields])) return kRecordFields;
    for (auto older = kOlderFileFields.rbegin(); older != kOlderFileFields.rend(); ++older)
        if (IsBorder(read.body[*older])) return *older;
    return kRecordFields;
}

// Reads the file's lines and no further: the header, the field lines and the
// closing line. Each field the file has a line for gets that line as an answer
// holds it (one whose line is missing ends up empty); the others keep their
// values.
LinesRead ReadAllLines(TextFile& file, AppRecord& record) {
    LinesRead read;
    for (std::string& line : read.header) read.count += ReadLine(file, line);
    for (std::string& line : read.body) read.count += ReadLine(file, line);
    read.fields = FieldLinesOf(read);
    const auto& inFileOrder = FieldsInFileOrder();
    for (std::size_t i = 0; i < read.fields; ++i) record.*inFileOrder[i]->member = HeldPartOf(read.body[i]);
    return read;
}

ConfigShape ShapeOf(const LinesRead& read) {
    if (read.count < kConfigHeaderLines + static_cast<int>(read.fields) + 1) return ConfigShape::TooShort;
    if (!IsBorder(read.header.front()) || !IsBorder(read.header.back())) return ConfigShape::NoBoxTop;
    for (std::size_t i = 1; i + 1 < read.header.size(); ++i)
        if (!IsBoxSide(read.header[i])) return ConfigShape::BrokenBox;
    if (!IsBorder(read.Closing())) return ConfigShape::NoClosingLine;
    return ConfigShape::AsWritten;
}

bool WriteRecord(const AppRecord& record, const char* name, TextFile::Links links) {
    TextFile file;
    if (!OpenTextFile(file, name, TextFile::Mode::Write, links)) return false;
    WriteAllLines(file, record);
    return CloseTextFile(file);
}

}  // namespace

const std::array<std::string, kConfigHeaderLines>& ConfigHeader() {
    static const std::array<std::string, kConfigHeaderLines> lines = {
        ConfigClosingLine(),
        BoxLine(""),
        BoxLine("      Tanveron Application Information supplied by TANVERON.EXE v1.04"),
        BoxLine(""),
        BoxLine(" Please forward this information (file) to the Tanveron Admin Staff or"),
        BoxLine(" excite your modem with a call to Lanternfield where you may attach this"),
        BoxLine(" file to a message TO: RB Tolvane."),
        BoxLine(""),
        BoxLine(" Thank you very much for your interest in Tanveron(tm)."),
        BoxLine(""),
        ConfigClosingLine(),
    };
    return lines;
}

// The box's top and bottom edges and the closing line: asterisks only.
const std::string& ConfigClosingLine() {
    static const std::string line(kConfigBoxWidth, '*');
    return line;
}

ConfigRead ReadConfig(AppRecord& record, const char* name) {
    // A save cut off while it rewrote a file of the folder in place is put
    // right first.
    FinishInterruptedRewrites();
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
    if (ShapeOf(read) != ConfigShape::AsWritten || read.header != ConfigHeader()) return false;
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

bool KeepInterruptedAnswers(const AppRecord& record) {
    // The end the request asked for waits while the answers are written and
    // flushed, on a slow disk too.
    const signals::KeepingAnswers keeping;
    return DifferFromSaved(record) && WriteKeptAnswers(record);
}

}  // namespace tv
