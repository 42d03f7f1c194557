// The reader and the program read one table of files alike: each file saved as
// TANVERON.CFG is loaded by the program (ReadConfig) and printed by the reader,
// as text and as JSON, and every answer the reader prints is the one the
// program holds. Where the reader refuses a file, it says why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/charset/cp437.h"
#include "record/config_file.h"
#include "record/field_table.h"
#include "tests/reader/printed.h"
#include "tests/record/config_fixture.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

using test::ConfigClosingLine;
using test::ConfigFileWith;
using test::ConfigHeader;
using test::CrLfLines;

// The answers in file order, "field N" on line 11 + N, the spare line empty.
std::vector<std::string> PlainFields() {
    std::vector<std::string> fields;
    for (const RecordField* row : FieldsInFileOrder())
        fields.push_back(row->form == Form::None ? "" : "field " + std::to_string(row->line - kConfigHeaderLines));
    return fields;
}

std::vector<std::string> WithField(std::vector<std::string> fields, std::size_t index, std::string value) {
    fields[index] = std::move(value);
    return fields;
}

std::string Without(std::string text, char removed) {
    std::erase(text, removed);
    return text;
}

// The lines before the given one, CR LF ended.
std::string FirstLines(const std::vector<std::string>& fields, std::size_t count) {
    std::vector<std::string> lines = ConfigHeader();
    lines.insert(lines.end(), fields.begin(), fields.end());
    lines.push_back(ConfigClosingLine());
    lines.resize(count);
    return CrLfLines(lines);
}

struct FileCase {
    const char* what;
    std::string bytes;
    std::string sysopName;  // what both must hold for the first answer
    std::string refused;    // the reader's reason, or empty when it prints the file
};

std::vector<FileCase> Files() {
    const std::vector<std::string> plain = PlainFields();
    // clang-format off
    return {
        {"as the program saves it", ConfigFileWith(plain), "field 1", ""},
        {"a 200-character answer", ConfigFileWith(WithField(plain, 0, std::string(200, 'A'))), std::string(121, 'A'),
         ""},
        {"an answer of 122 characters", ConfigFileWith(WithField(plain, 0, std::string(122, 'b'))),
         std::string(121, 'b'), ""},
        {"an answer of exactly 121 characters", ConfigFileWith(WithField(plain, 0, std::string(121, 'c'))),
         std::string(121, 'c'), ""},
        {"a line of 5000 characters", ConfigFileWith(WithField(plain, 0, std::string(5000, 'L'))),
         std::string(121, 'L'), ""},
        {"a NUL inside an answer", ConfigFileWith(WithField(plain, 0, std::string("Ann\0Hidden", 10))), "Ann", ""},
        {"a NUL at the start of an answer", ConfigFileWith(WithField(plain, 0, std::string("\0x", 2))), "", ""},
        {"LF line ends", Without(ConfigFileWith(plain), '\r'), "field 1", ""},
        {"Ctrl-Z and mail lines after the closing line", ConfigFileWith(plain) + "\x1A\r\n--- forwarded\r\n",
         "field 1", ""},
        {"no line end after the closing line", ConfigFileWith(plain).substr(0, ConfigFileWith(plain).size() - 2),
         "field 1", ""},
        {"a Ctrl-Z inside an answer", ConfigFileWith(WithField(plain, 0, "a\x1A" "b")), "a\x1A" "b", ""},
        {"a tab inside an answer", ConfigFileWith(WithField(plain, 0, "a\tb")), "a\tb", ""},
        // The byte after each CR is passed over: the first character of each
        // line, and the empty spare line whole.
        {"CR-only line ends", Without(ConfigFileWith(plain), '\n'), "ield 1", test::LinesExpected(kConfigLines - 1)},
        {"a short file", FirstLines(plain, 20), "field 1", test::LinesExpected(20)},
        {"the header alone", FirstLines(plain, 11), "", test::LinesExpected(11)},
        {"an empty file", "", "", test::LinesExpected(0)},
        {"an extra line before the answers", ConfigFileWith(WithField(plain, 0, "extra\r\nfield 1")), "extra",
         "no closing line of asterisks"},
        {"an extra line inside the box", FirstLines(plain, 4) + "extra\r\n" + ConfigFileWith(plain).substr(
                                                                                  FirstLines(plain, 4).size()),
         ConfigClosingLine(), "no box of asterisks at the top"},
    };
    // clang-format on
}

// What the program holds after loading the file as TANVERON.CFG.
AppRecord LoadedByTheProgram() {
    AppRecord record;
    LoadDefaults(record);
    EXPECT_EQ(ReadConfig(record), ConfigRead::Read);
    return record;
}

// The answer as the reader shows it: UTF-8, a mask as unanswered.
nlohmann::json Shown(const AppRecord& record, const RecordField& answer) {
    if (IsUnanswered(record, answer)) return nullptr;
    return Cp437ToUtf8(record.*answer.member);
}

TEST(ReadAsTheProgramTest, TheReaderPrintsWhatTheProgramHoldsFromEveryFile) {
    for (const FileCase& c : Files()) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder folder;
        folder.Write("TANVERON.CFG", c.bytes);
        const AppRecord program = LoadedByTheProgram();
        EXPECT_EQ(program.sysopName, c.sysopName);

        const test::Printed json = test::PrintAndRead({"TANVERON.CFG"}, true, std::nullopt);
        const test::Printed text = test::PrintAndRead({"TANVERON.CFG"}, false, std::nullopt);
        if (!c.refused.empty()) {
            EXPECT_EQ(json.status, 1);
            EXPECT_EQ(json.err, std::string("tanveron: TANVERON.CFG: not an application: ") + c.refused + "\n");
            EXPECT_EQ(text.err, json.err);
            continue;
        }
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(text.status, 0) << text.err;
        const auto printed = nlohmann::json::parse(json.out);
        ASSERT_EQ(printed.size(), 1u);
        for (const RecordField& answer : Answers()) {
            const nlohmann::json shown = Shown(program, answer);
            EXPECT_EQ(printed[0][std::string(answer.jsonKey)], shown) << answer.jsonKey;
            const std::string value = shown.is_null() ? "(not answered)" : std::string(shown);
            std::string line = LabelOf(answer) + ":";
            line.resize(27, ' ');
            line = "  " + line + " " + value;
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_NE(text.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text.out;
        }
    }
}

}  // namespace
}  // namespace tv
