// Reading answer files: JSON as --print --json prints it and application
// files, each answer found with its line; every way a file can fail to be
// one, named by its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/answer_file.h"
#include "tests/record/config_fixture.h"
#include "tests/record/saved_config.h"

namespace tv {
namespace {

// An answer read: its key, its value ("null" for none) and its line.
struct Found {
    std::string key;
    std::string value;
    int line;
    bool operator==(const Found&) const = default;
};

std::vector<Found> FoundIn(const AnswerFile& file) {
    std::vector<Found> found;
    for (const GivenAnswer& a : file.answers)
        found.push_back({std::string(a.field->jsonKey), a.value ? *a.value : "null", a.line});
    return found;
}

// A problem as "LINE: text" ("LINE:COLUMN: text" with a column).
std::vector<std::string> ProblemsIn(const AnswerFile& file) {
    std::vector<std::string> problems;
    for (const Remark& p : file.problems)
        problems.push_back(std::to_string(p.line) + (p.column ? ":" + std::to_string(p.column) : "") + ": " + p.text);
    return problems;
}

TEST(AnswerFileTest, JsonAnswersAreFoundWithTheirLines) {
    const struct {
        const char* what;
        std::string json;
        std::vector<Found> found;
        // clang-format off
    } cases[] = {
        {"one object, as printed",
         "{\n  \"file\": \"RUSTY01.APP\",\n  \"archive\": null,\n  \"member\": null,\n  \"sysopName\": \"Jane\",\n"
         "  \"qwkId\": null\n}\n",
         {{"sysopName", "Jane", 5}, {"qwkId", "null", 6}}},
        {"an array holding one, as --print --json prints it",
         "[\n  {\n    \"archive\": \"R.ZIP\",\n    \"member\": \"R.APP\",\n    \"city\": \"Lanternfield\"\n  }\n]\n",
         {{"city", "Lanternfield", 5}}},
        {"CR LF line ends and a byte order mark",
         "\xEF\xBB\xBF{\r\n\"state\": \"oh\",\r\n\r\n\"bbsName\": \"\"\r\n}", {{"state", "oh", 2}, {"bbsName", "", 4}}},
        {"keys on one line", "{\"zipCode\": \"44101\", \"access\": \"N\"}", {{"zipCode", "44101", 1}, {"access", "N", 1}}},
        {"Unicode turned into CP437: the PC's glyphs, escapes, the mask",
         "{\"sysopName\": \"Ren\xC3\xA9 \\u263a\",\n\"qwkId\": \"\xE2\x96\x92\xE2\x96\x92\"}",
         {{"sysopName", "Ren\x82 \x01", 1}, {"qwkId", "\xB1\xB1", 2}}},
        {"no answer at all", "{}", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const AnswerFile file = ReadAnswerFile(c.json);
        EXPECT_EQ(ProblemsIn(file), std::vector<std::string>()) << c.what;
        EXPECT_EQ(FoundIn(file), c.found) << c.what;
    }
}

TEST(AnswerFileTest, EveryAnswerKeyIsTaken) {
    std::string json = "{\n";
    std::vector<Found> expected;
    int line = 2;
    for (const RecordField& field : Answers()) {
        const std::string key(field.jsonKey);
        json += "\"" + key + "\": \"" + key + " value\",\n";
        expected.push_back({key, key + " value", line++});
    }
    json += "\"file\": \"A.APP\"\n}\n";
    const AnswerFile file = ReadAnswerFile(json);
    EXPECT_TRUE(file.problems.empty());
    EXPECT_EQ(FoundIn(file), expected);
}

TEST(AnswerFileTest, WhatIsNoAnswerIsNamedByItsLine) {
    const struct {
        const char* what;
        std::string json;
        std::vector<std::string> problems;
        // clang-format off
    } cases[] = {
        {"an unknown key, one that differs in case only, a key of the spare line",
         "{\n\"sysopname\": \"x\",\n\"phone\": \"1\",\n\"spare\": \"\"\n}",
         {"2: unknown key \"sysopname\" (did you mean \"sysopName\"?)", "3: unknown key \"phone\"",
          "4: unknown key \"spare\""}},
        {"an unknown key shown safely", "{\"\\u001b[2J\": 1}", {"1: unknown key \"\\u001b[2J\""}},
        {"wrong types",
         "{\n\"city\": 12,\n\"state\": true,\n\"zipCode\": {\"a\": \"b\"},\n\"qwkId\": [\"X\"],\n\"file\": 3\n}",
         {"2: city: a string or null expected, not a number", "3: state: a string or null expected, not true or false",
          "4: zipCode: a string or null expected, not an object", "5: qwkId: a string or null expected, not an array",
          "6: file: a string or null expected, not a number"}},
        {"a key given twice", "{\n\"city\": \"A\",\n\"city\": \"B\"\n}", {"3: city: given twice (first on line 2)"}},
        {"a character CP437 has no form for", "{\n\"bbsName\": \"Snow \xE2\x98\x83 BBS\"}",
         {"2: bbsName: character 6, \"\\u2603\", is not in the DOS character set (code page 437)"}},
        {"two applications", "[\n{\"city\": \"A\"},\n{\"city\": \"B\"}\n]",
         {"3: more than one application: --save takes one"}},
        {"an empty array", "[ ]", {"0: holds no application (an empty array)"}},
        {"an array of something else", "[\n\"RUSTY01\"\n]", {"2: an application's object expected in the array, not a string"}},
        {"a missing comma", "{\n\"city\": \"A\"\n\"state\": \"OH\"\n}",
         {"3:7: not valid JSON: syntax error while parsing object - unexpected string literal; expected '}'"}},
        {"a cut file", "{\n\"city\": \"A\",\n",
         {"3:1: not valid JSON: syntax error while parsing object key - unexpected end of input; expected string literal"}},
        {"a line end inside a string", "{\"city\": \"A\nB\"}",
         {"1:12: not valid JSON: syntax error while parsing value - invalid string: control character U+000A (LF) must "
          "be escaped to \\u000A or \\n"}},
        {"bytes after the object", "{\"city\": \"A\"}\nx",
         {"2:1: not valid JSON: syntax error while parsing value - invalid literal"}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(ProblemsIn(ReadAnswerFile(c.json)), c.problems) << c.what;
}

TEST(AnswerFileTest, AnApplicationFileGivesEveryAnswerOnItsLine) {
    AppRecord record;
    LoadDefaults(record);
    record.city = "Lanternfield";
    record.qwkId = "RUSTY01";
    record.spare = "not an answer";
    const AnswerFile file = ReadAnswerFile(test::SavedConfigBytes(record));
    EXPECT_TRUE(file.problems.empty());
    ASSERT_EQ(file.answers.size(), Answers().size());
    for (std::size_t i = 0; i < Answers().size(); ++i) {
        const RecordField& field = Answers()[i];
        EXPECT_EQ(file.answers[i].field, &field);
        EXPECT_EQ(file.answers[i].line, field.line);
        EXPECT_EQ(file.answers[i].value, record.*field.member);
    }
}

TEST(AnswerFileTest, BytesThatAreNeitherSayWhy) {
    EXPECT_EQ(ProblemsIn(ReadAnswerFile("city=Lanternfield\n")),
              std::vector<std::string>{"0: not an application: " + test::LinesExpected(1) +
                                       ", nor JSON (which begins with \"{\" or \"[\")"});
    EXPECT_EQ(ProblemsIn(ReadAnswerFile("")).size(), 1u);
}

}  // namespace
}  // namespace tv
