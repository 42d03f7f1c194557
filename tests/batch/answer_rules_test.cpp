// The forms' rules on answers from a file: what each is stored as, over the
// folder's answers, and which are refused (and then change nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/answer_rules.h"

namespace tv {
namespace {

const RecordField& Keyed(std::string_view key) {
    for (const RecordField& field : Answers())
        if (field.jsonKey == key) return field;
    throw std::logic_error("no such key");
}

// The folder's answers: masks, and a few the operator typed or left in the file.
AppRecord FolderAnswers() {
    AppRecord record;
    LoadDefaults(record);
    record.city = "Lanternfield";
    record.voicePhone = "555-call-me";  // kept in the file in lower case
    record.modemSpeed = "c";            // likewise
    return record;
}

TEST(AnswerRulesTest, EachAnswerIsStoredAsTheFormStoresIt) {
    const std::string longest(65, 'x');
    const struct {
        const char* what;
        const char* key;
        std::optional<std::string> given;
        std::string stored;
        const char* note;  // nullptr: none
    } cases[] = {
        {"as typed", "sysopName", "Jane Q. Sysop", "Jane Q. Sysop", nullptr},
        {"as long as the form takes", "features1", longest, longest, nullptr},
        {"as long as a line of the file keeps, more than typing", "features1", std::string(121, 'y'),
         std::string(121, 'y'), nullptr},
        {"a control code an answer holds as its glyph", "city", "a\x08\x07z", "a\x08\x07z", nullptr},
        {"null: unanswered, the mask", "city", std::nullopt,
         "\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1", nullptr},
        {"the mask itself", "zipCode", "\xB1\xB1\xB1\xB1\xB1-\xB1\xB1\xB1\xB1", "\xB1\xB1\xB1\xB1\xB1-\xB1\xB1\xB1\xB1",
         nullptr},
        {"empty: answered with nothing", "city", "", "", nullptr},
        {"lower case in an upper-case field", "qwkId", "rusty01", "RUSTY01",
         "qwkId: stored as \"RUSTY01\", upper-cased as the form stores it"},
        {"lower case in a new answer of UpperNew", "bbsPhone", "555-bbs-line", "555-BBS-LINE",
         "bbsPhone: stored as \"555-BBS-LINE\", upper-cased as the form stores it"},
        {"the field's own value, kept as Enter keeps it", "voicePhone", "555-call-me", "555-call-me", nullptr},
        {"the field's own value under UpperAll: upper-cased", "modemSpeed", "c", "C",
         "modemSpeed: kept as \"C\", upper-cased as the form keeps it"},
        {"lower case where the form keeps it", "city", "lanternfield", "lanternfield", nullptr},
        {"a tab, a percent sign and a tilde, as typed", "features2", "Doors\t%PATH% ~65", "Doors\t%PATH% ~65", nullptr},
        {"upper-casing leaves the PC's own letters", "state", "\x82t\x82", "\x82T\x82",
         "state: stored as \"\xC3\xA9T\xC3\xA9\", upper-cased as the form stores it"},
    };
    for (const auto& c : cases) {
        AppRecord record = FolderAnswers();
        const RecordField& field = Keyed(c.key);
        const TakenAnswers taken = TakeAnswers({{&field, c.given, 7}}, record);
        EXPECT_TRUE(taken.problems.empty()) << c.what;
        EXPECT_EQ(record.*field.member, c.stored) << c.what;
        AppRecord others = FolderAnswers();
        others.*field.member = c.stored;
        EXPECT_EQ(record, others) << c.what << ": no other field changes";
        if (c.note) {
            ASSERT_EQ(taken.notes.size(), 1u) << c.what;
            EXPECT_EQ(taken.notes[0].line, 7);
            EXPECT_EQ(taken.notes[0].text, c.note);
        } else {
            EXPECT_TRUE(taken.notes.empty()) << c.what;
        }
    }
}

TEST(AnswerRulesTest, AnAnswerTheFormCouldNotTakeIsRefusedAndChangesNothing) {
    const struct {
        const char* what;
        const char* key;
        std::string given;
        std::string problem;
        // clang-format off
    } cases[] = {
        {"one character more than a line of the file keeps", "features1", std::string(122, 'x'), "features1: 122 characters; an answer holds at most 121"},
        {"Esc would begin a control sequence", "city", "Lantern\x1B" "field", "city: character 8 is the control code 27, which an answer cannot hold"},
        {"CR ends the file's line", "city", "A\rB", "city: character 2 is the control code 13, which an answer cannot hold"},
        {"a line end would split the file's line", "features1", "one\ntwo", "features1: character 4 is the control code 10, which an answer cannot hold"},
        {"NUL is no character", "city", std::string("A\0B", 3), "city: character 2 is the control code 0, which an answer cannot hold"},
        {"the characters are looked at before the length", "city", std::string(130, 'c') + "\n", "city: character 131 is the control code 10, which an answer cannot hold"},
    };
    // clang-format on
    for (const auto& c : cases) {
        AppRecord record = FolderAnswers();
        const TakenAnswers taken = TakeAnswers({{&Keyed(c.key), c.given, 3}}, record);
        ASSERT_EQ(taken.problems.size(), 1u) << c.what;
        EXPECT_EQ(taken.problems[0].line, 3) << c.what;
        EXPECT_EQ(taken.problems[0].text, c.problem) << c.what;
        EXPECT_EQ(record, FolderAnswers()) << c.what;
    }
}

TEST(AnswerRulesTest, AKeptValueIsNotTypedAgainSoItsLengthStands) {
    AppRecord record = FolderAnswers();
    record.features1 = std::string(100, 'y');  // longer than an answer, as a retouched file may hold
    const AppRecord before = record;
    const TakenAnswers taken = TakeAnswers({{&Keyed("features1"), std::string(100, 'y'), 1}}, record);
    EXPECT_TRUE(taken.problems.empty());
    EXPECT_EQ(record, before);
}

TEST(AnswerRulesTest, EveryProblemIsReportedInTheFilesOrder) {
    AppRecord record = FolderAnswers();
    const TakenAnswers taken = TakeAnswers(
        {{&Keyed("city"), std::string(130, 'c'), 2}, {&Keyed("state"), "oh", 3}, {&Keyed("features2"), "\x1B", 4}},
        record);
    ASSERT_EQ(taken.problems.size(), 2u);
    EXPECT_EQ(taken.problems[0].line, 2);
    EXPECT_EQ(taken.problems[1].line, 4);
    EXPECT_EQ(record.state, "OH");
}

}  // namespace
}  // namespace tv
