// Editing one field: the three case rules with every kind of answer, a value
// kept from the configuration file, and what the prompt and the stored value
// look like on the screen.
#include <gtest/gtest.h>

#include "form/field_edit.h"
#include "record/config_file.h"
#include "tests/form/form_fixture.h"

namespace tv {
namespace {

using test::Attr;
using test::FormApp;
using test::Keys;

const char* RuleName(CaseRule rule) {
    // clang-format off
    switch (rule) {
        case CaseRule::AsTyped: return "AsTyped";
        case CaseRule::UpperNew: return "UpperNew";
        case CaseRule::UpperAll: return "UpperAll";
    }
    // clang-format on
    return "?";
}

const std::string kMask(2, '\xB1');

// The State field of the operator's form, under the case rule given.
class StateField {
public:
    explicit StateField(CaseRule rule) : row_(FormFields(Form::Operator)[3]) {
        row_.caseRule = rule;
        row_.prompt = "Enter the state                            ";
    }
    StateField(const StateField&) = delete;
    StateField& operator=(const StateField&) = delete;
    operator const FieldData&() const { return data_; }

private:
    RecordField row_;
    FieldData data_{&row_, {37, 11}, {15, 17}, nullptr};
};

TEST(EditField, CaseRules) {
    using namespace keys;
    using enum CaseRule;
    struct Case {
        CaseRule rule;
        std::string before;
        Keys keys;
        std::string stored;
    } cases[] = {
        {AsTyped, kMask, {kEnter}, kMask},
        {UpperNew, kMask, {kEnter}, kMask},
        {UpperAll, kMask, {kEnter}, kMask},
        {AsTyped, kMask, {"New va-l\x82", kEnter}, "New va-l\x82"},
        {UpperNew, kMask, {"New va-l\x82", kEnter}, "NEW VA-L\x82"},
        {UpperAll, kMask, {"New va-l\x82", kEnter}, "NEW VA-L\x82"},
        {AsTyped, "old", {"typed", kEscape}, "old"},
        {UpperNew, "old", {"typed", kEscape}, "old"},
        {UpperAll, "old", {"typed", kEscape}, "OLD"},
        {AsTyped, "oh", {kEnter}, "oh"},
        {UpperNew, "oh", {kEnter}, "oh"},
        {UpperAll, "oh", {kEnter}, "OH"},
        {AsTyped, "old", {" ", kEnter}, " "},  // one blank is an answer, not an empty one
        {UpperAll, "old", {"ab", kBackspace, kBackspace, kEnter}, "OLD"},
        // Percent signs, tildes and tags are neither expanded nor shown as
        // colours: the value is stored and shown as typed.
        {UpperAll, "old", {"555-123-45%67 call", kEnter}, "555-123-45%67 CALL"},
        {UpperNew, "old", {"~14400", kEnter}, "~14400"},
        {UpperAll, "old", {"01/02/%home%", kEnter}, "01/02/%HOME%"},
        {UpperNew, "old", {"<red>x~<y", kEnter}, "<RED>X~<Y"},
        {AsTyped, "old", {"%HOME%", kEnter}, "%HOME%"},  // an answer, even where the variable is unset
        {UpperAll, "old%x%", {kEnter}, "OLD%X%"},
    };
    for (const Case& c : cases) {
        FormApp t;
        t.env.Set("HOME", "/root");
        t.record.state = c.before;
        t.Script(c.keys);
        EditField(t.ui, t.record, StateField(c.rule));
        const std::string what = std::string(RuleName(c.rule)) + " from \"" + c.before + "\"";
        EXPECT_EQ(t.record.state, c.stored) << what;
        EXPECT_EQ(t.Text(37, 11, static_cast<int>(c.stored.size())), c.stored) << what;
        EXPECT_EQ(t.Attr(37, 11), Attr(7, 1)) << what;
    }
}

TEST(EditField, KeptValueFromTheConfigurationFile) {
    struct Case {
        CaseRule rule;
        const char* stored;
    } cases[] = {{CaseRule::AsTyped, "oh"}, {CaseRule::UpperNew, "oh"}, {CaseRule::UpperAll, "OH"}};
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        std::string file;
        for (int line = 1; line <= 11; ++line) file += "*****\r\n";
        const char* fields[] = {"Jo", "555", "01/01/70", "1 Main St", "Akron", "oh"};
        for (const char* f : fields) file += std::string(f) + "\r\n";
        for (int line = 18; line <= 31; ++line) file += "x\r\n";
        folder.Write("TANVERON.CFG", file);
        FormApp t;
        ASSERT_EQ(ReadConfig(t.record), ConfigRead::Read);
        ASSERT_EQ(t.record.state, "oh");
        t.Script({keys::kEnter});
        EditField(t.ui, t.record, StateField(c.rule));
        EXPECT_EQ(t.record.state, c.stored) << RuleName(c.rule);
    }
}

TEST(EditField, PromptWhileTheAnswerIsTyped) {
    FormApp t;
    t.record.state = "OH";
    t.Script({"ab"});
    EXPECT_FALSE(t.RunScreen([&] { EditField(t.ui, t.record, StateField(CaseRule::AsTyped)); }));
    EXPECT_EQ(t.Text(37, 11, 3), "OH\xB1");  // the value in yellow where it stands
    EXPECT_EQ(t.Attr(37, 11), Attr(14, 1));
    EXPECT_EQ(t.Text(15, 17, 43), "Enter the state                            ");
    EXPECT_EQ(t.Attr(15, 17), Attr(14, 1));
    EXPECT_EQ(t.Text(20, 18, 3), "==>");
    EXPECT_EQ(t.Attr(20, 18), Attr(15, 1));
    EXPECT_EQ(t.Text(24, 18, 2), "ab");
    EXPECT_EQ(t.Attr(24, 18), Attr(7, 1));
    EXPECT_EQ(t.Grid().cursorColumn, 26);
    EXPECT_EQ(t.Grid().cursorRow, 18);
}

TEST(EditField, ScreenRestoredAndShorterValueLeavesTheTailPastColumn25) {
    FormApp t;
    t.record.state = std::string(30, 'L');
    t.ui.screen.SetColour(test::Pc(7, 1));
    PrintLineAt(t.ui.screen, {37, 11}, t.record.state);
    const std::string before = t.Dump();
    t.Script({"new", keys::kEnter});
    EditField(t.ui, t.record, StateField(CaseRule::AsTyped));
    EXPECT_EQ(t.record.state, "new");
    EXPECT_EQ(t.Text(37, 11, 30), "new" + std::string(22, ' ') + std::string(5, 'L'));
    // Everything but the value's row looks as before: prompt, marker and answer are gone.
    for (int row = 1; row <= 25; ++row) {
        if (row == 11) continue;
        EXPECT_EQ(t.Row(row), before.substr(static_cast<std::size_t>(row - 1) * 81, 80)) << row;
    }
}

TEST(EditField, LeavesKeysTypedAheadAndTheLastKeyAlone) {
    FormApp t;
    t.input.Key(keys::kEscape);
    ASSERT_EQ(t.ui.keyboard.ReadKey(), keys::kEscape);
    t.Script({"x", keys::kEnter, "y"});
    EditField(t.ui, t.record, StateField(CaseRule::AsTyped));
    EXPECT_EQ(t.ui.keyboard.LastKey(), keys::kEscape);
    EXPECT_EQ(t.ui.keyboard.ReadKey(), 'y');
}

}  // namespace
}  // namespace tv
