// One answer of the application form in the line mode: asked by its label
// with its value, stored by the field's case rule and limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line/field_question.h"
#include "tests/line/scripted_lines.h"

namespace tv {
namespace {

const RecordField& FieldOf(std::string AppRecord::*member) {
    for (const RecordField& field : kFieldTable)
        if (field.member == member) return field;
    throw std::logic_error("no such field");
}

struct Case {
    const char* name;
    std::string AppRecord::*member;
    std::string before;
    std::string typed;
    std::string stored;
};

TEST(FieldQuestion, EachAnswerIsStoredByTheFieldsRules) {
    AppRecord defaults;
    LoadDefaults(defaults);
    const Case cases[] = {
        {"as typed", &AppRecord::sysopName, defaults.sysopName, "Jane Q. Sysop", "Jane Q. Sysop"},
        {"an empty line keeps the value", &AppRecord::sysopName, "Jane", "", "Jane"},
        {"Esc keeps the value", &AppRecord::sysopName, "Jane", "\x1b", "Jane"},
        {"Esc after typing keeps it too", &AppRecord::sysopName, "Jane", "John\x1b", "Jane"},
        {"Left and Backspace erase", &AppRecord::sysopName, "Jane", "Jox\x1b[Dz\bhn", "John"},
        {"a blank is an answer", &AppRecord::sysopName, "Jane", " ", " "},
        {"- clears back to the mask", &AppRecord::voicePhone, "555-1234", "-", defaults.voicePhone},
        {"UpperAll: a new answer", &AppRecord::state, defaults.state, "oh", "OH"},
        {"UpperAll: the kept value too", &AppRecord::state, "oh", "", "OH"},
        {"UpperNew: a new answer", &AppRecord::voicePhone, defaults.voicePhone, "555-call-now", "555-CALL-NOW"},
        {"UpperNew: the kept value as it was", &AppRecord::voicePhone, "555-call-now", "", "555-call-now"},
        {"a suggested answer's letter", &AppRecord::modemSpeed, defaults.modemSpeed, "c", "C"},
        {"only letters change case", &AppRecord::qwkId, defaults.qwkId, "rusty\x82", "RUSTY\x82"},
        {"65 characters at most", &AppRecord::features1, "", std::string(70, 'f'), std::string(65, 'f')},
    };
    for (const Case& c : cases) {
        AppRecord record = defaults;
        record.*c.member = c.before;
        test::ScriptedLines device({c.typed});
        LineConsole console(device);
        AskField(console, record, FieldOf(c.member));
        EXPECT_EQ(record.*c.member, c.stored) << c.name;
        EXPECT_EQ(device.Said("Only the first 65 characters are kept."), c.typed.size() > 65) << c.name;
    }
}

// Asks the field of a record of defaults (with the changes given) and answers
// with the line; what was said, and the record after.
struct Asked {
    std::vector<std::string> said;
    AppRecord record;
};
Asked Ask(std::string AppRecord::*member, const std::string& answer, void (*change)(AppRecord&) = nullptr) {
    Asked asked;
    LoadDefaults(asked.record);
    if (change) change(asked.record);
    test::ScriptedLines device({answer});
    LineConsole console(device);
    AskField(console, asked.record, FieldOf(member));
    asked.said = device.SaidLines();
    return asked;
}

TEST(FieldQuestion, AskedByItsLabelWithTheValueAfterItsPrompt) {
    const Asked asked = Ask(&AppRecord::state, "", [](AppRecord& r) { r.state = "OH"; });
    const std::vector<std::string> expected = {"Enter the SysOps State  (ie - OH or CA)",
                                               "SysOp's State of Residence [OH]: "};
    EXPECT_EQ(asked.said, expected);
}

TEST(FieldQuestion, AMaskIsShownAsNotAnswered) {
    const Asked asked = Ask(&AppRecord::city, "");
    EXPECT_EQ(asked.said.back(), "SysOp's City of Residence [not answered]: ");
    EXPECT_EQ(ShownValue(asked.record, FieldOf(&AppRecord::city)), "not answered");
}

TEST(FieldQuestion, AMaskWithAFormatShowsItAndTakesAnyAnswer) {
    const Asked asked = Ask(&AppRecord::birthDate, "1999-13-45");
    EXPECT_EQ(asked.said.back(), "SysOp's Date of Birth, as \xB1\xB1/\xB1\xB1/\xB1\xB1 (not checked) [not answered]: 1999-13-45");
    EXPECT_EQ(asked.record.birthDate, "1999-13-45") << "the form checks no date, nor does the line mode";
}

TEST(FieldQuestion, OnATerminalTheAnswerIsThereToEdit) {
    struct Edit {
        const char* name;
        std::string before;
        std::string typed;  // keys, starting from the line given
        std::string initial;
        std::string question;
        std::string stored;
    };
    const std::string longer(70, 'n');
    // clang-format off
    const Edit cases[] = {
        {"the answer there, no brackets", "Old Name", "\b\b\b\bTest", "Old Name", "Applying SysOp's Name: ", "Old Test"},
        {"unanswered: an empty line", "", "Jo", "", "Applying SysOp's Name [not answered]: ", "Jo"},
        {"longer than one types: named, kept whole on Enter", longer, "", "",
         "Applying SysOp's Name [" + longer + "]: ", longer},
        {"emptied, the answer stays", "Old Name", "\b\b\b\b\b\b\b\b", "Old Name", "Applying SysOp's Name: ", "Old Name"},
    };
    // clang-format on
    for (const Edit& c : cases) {
        SCOPED_TRACE(c.name);
        AppRecord record;
        LoadDefaults(record);
        if (!c.before.empty()) record.sysopName = c.before;
        test::ScriptedLines device({c.typed});
        device.editsInitialText = true;
        LineConsole console(device);
        AskField(console, record, FieldOf(&AppRecord::sysopName));
        ASSERT_EQ(device.initials.size(), 1u);
        EXPECT_EQ(device.initials[0], c.initial);
        EXPECT_EQ(device.SaidLines()[1].substr(0, c.question.size()), c.question);
        EXPECT_EQ(record.sysopName, c.stored);
    }
}

TEST(FieldQuestion, TheSuggestedAnswersComeBeforeTheQuestion) {
    const Asked asked = Ask(&AppRecord::verification, "zy");
    // clang-format off
    const std::vector<std::string> expected = {
        "    Z) 1st Call Access", "    Y) Callback US",   "    X) Loc Callback", "    W) Validation Req.",
        "    V) Mail-in Validat", "Enter your BBS's Verification Process",
        "BBS's Verification Process [not answered]: zy"};
    // clang-format on
    EXPECT_EQ(asked.said, expected);
    EXPECT_EQ(asked.record.verification, "ZY");
}

}  // namespace
}  // namespace tv
