// The operator's and the system information forms on the headless display:
// their drawing, every field edited by hot key and by Enter on a moved
// highlight, the highlight coming back, the pick lists, Caps Lock, and Esc.
#include <gtest/gtest.h>

#include <stdexcept>

#include "form/field_edit.h"
#include "form/operator_form.h"
#include "form/system_form.h"
#include "tests/form/form_fixture.h"

namespace tv {
namespace {

using test::Attr;
using test::FormApp;
using test::Keys;

constexpr std::uint8_t kValue = Attr(7, 1);
constexpr std::uint8_t kHighlight = Attr(15, 2), kNormal = Attr(15, 1);

// Frame, dividers, shadow, the field menu with item 1 highlighted, the masks;
// on a screen of 24 rows each form looks as on 25, less the last row.
TEST(Forms, Drawing) {
    const struct {
        const char* golden;
        void (*run)(Services&, AppRecord&);
    } forms[] = {{"operator_form", OperatorForm}, {"system_form", SystemForm}};
    for (const auto& form : forms) {
        for (int rows : {kRows, kLeastRows}) {
            SCOPED_TRACE(std::string(form.golden) + ", " + std::to_string(rows) + " rows");
            FormApp t;
            t.StartWithRows(rows);
            t.Script({keys::kEscape});
            form.run(t.ui, t.record);
            EXPECT_TRUE(t.MatchesTop(form.golden));
            EXPECT_FALSE(t.ui.keyboard.KeyAvailable()) << "the form queues nothing on closing";
        }
    }
}

// One row per field of both forms.
struct FieldCase {
    const char* name;
    void (*form)(Services&, AppRecord&);
    int item;
    int itemRow;
    std::string AppRecord::*field;
    Position value;
    Position prompt;
    const char* promptText;
    Keys hotKey;
    bool capsOff;
    bool upper;  // a new answer is stored upper-cased
};

using keys::kEnd;
const Position kOp{15, 17}, kSys{15, 20};
// clang-format off
const FieldCase kFieldCases[] = {
    {"SysopName", OperatorForm, 1, 8, &AppRecord::sysopName, {37, 8}, kOp,
     "Enter the SysOp's full legal name ...             ", {"S"}, false, false},
    {"StreetAddress", OperatorForm, 2, 9, &AppRecord::streetAddress, {37, 9}, kOp,
     "Enter the SysOp's Street Address           ", {"a"}, true, false},
    {"City", OperatorForm, 3, 10, &AppRecord::city, {37, 10}, kOp,
     "Enter the SysOp's City of Residence        ", {"C"}, true, false},
    {"State", OperatorForm, 4, 11, &AppRecord::state, {37, 11}, kOp,
     "Enter the SysOps State  (ie - OH or CA)    ", {"t"}, true, true},
    {"ZipCode", OperatorForm, 5, 12, &AppRecord::zipCode, {37, 12}, kOp,
     "Enter the SysOp's ZIP Code [ZIP Plus-4 if known)    ", {"Z"}, false, false},
    {"VoicePhone", OperatorForm, 6, 13, &AppRecord::voicePhone, {37, 13}, kOp,
     "Enter the SysOp's Voice Phone (XXX-XXX-XXXX)      ", {"v"}, false, true},
    {"BirthDate", OperatorForm, 7, 14, &AppRecord::birthDate, {37, 14}, kOp,
     "Enter the SysOp's Date of Birth            ", {"D"}, true, false},
    {"BbsName", SystemForm, 1, 5, &AppRecord::bbsName, {37, 5}, kSys,
     "Enter your the applying BBS's Name                 ", {kEnd, "b"}, true, false},
    {"BbsPhone", SystemForm, 2, 6, &AppRecord::bbsPhone, {37, 6}, kSys,
     "Enter your BBS's Phone Number (XXX-XXX-XXXX).", {"P"}, false, true},
    {"ModemSpeed", SystemForm, 3, 7, &AppRecord::modemSpeed, {37, 7}, kSys,
     "Enter your BBS's highest Modem Speed         ", {"m"}, false, true},
    {"Verification", SystemForm, 4, 8, &AppRecord::verification, {37, 8}, kSys,
     "Enter your BBS's Verification Process        ", {"V"}, false, true},
    {"Access", SystemForm, 5, 9, &AppRecord::access, {37, 9}, kSys,
     "Enter your BBS's Access Requirements         ", {"A"}, false, true},
    {"QwkId", SystemForm, 6, 10, &AppRecord::qwkId, {37, 10}, kSys,
     "Enter your BBS' .QWK packet ID/Name                ", {"B"}, true, true},
    {"OnlineSince", SystemForm, 7, 11, &AppRecord::onlineSince, {37, 11}, kSys,
     "Enter your BBS's 'Online Since' Date                ", {"o"}, false, true},
    {"UserCount", SystemForm, 8, 12, &AppRecord::userCount, {37, 12}, kSys,
     "Enter the Number Of Users on your BBS               ", {"N"}, false, false},
    {"HubSystem", SystemForm, 9, 13, &AppRecord::hubSystem, {37, 13}, kSys,
     "Enter The HUB System you would prefer (or 'NONE')   ", {"h"}, false, false},
    {"Features1", SystemForm, 10, 16, &AppRecord::features1, {20, 16}, {11, 20},
     "List some Features of your BBS (Line 1 of 2)        ", {"1"}, false, false},
    {"Features2", SystemForm, 11, 17, &AppRecord::features2, {20, 17}, {11, 20},
     "List some Features of your BBS (Line 2 of 2)        ", {"2"}, false, false},
};
// clang-format on

std::size_t FieldIndex(AppRecord& record, std::string AppRecord::*field) {
    const auto fields = record.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == &(record.*field)) return i;
    throw std::logic_error("not a field of the record");
}

TEST(Forms, PromptWhileAFieldIsAnswered) {
    for (const FieldCase& c : kFieldCases) {
        FormApp t;
        const std::string value = t.record.*c.field;
        t.Script(c.hotKey);
        EXPECT_FALSE(t.RunScreen([&] { c.form(t.ui, t.record); })) << c.name;  // stopped in the input line
        const int length = static_cast<int>(std::string(c.promptText).size());
        EXPECT_TRUE(length >= 43 && length <= 52) << c.name;
        EXPECT_EQ(t.Text(c.prompt.column, c.prompt.row, length), c.promptText) << c.name;
        EXPECT_EQ(t.Attr(c.prompt.column, c.prompt.row), Attr(14, 1)) << c.name;
        EXPECT_EQ(t.Text(c.prompt.column + 5, c.prompt.row + 1, 3), "==>") << c.name;
        EXPECT_EQ(t.Attr(c.prompt.column + 5, c.prompt.row + 1), Attr(15, 1)) << c.name;
        EXPECT_EQ(t.ui.screen.CursorColumn(), c.prompt.column + 9) << c.name;
        EXPECT_EQ(t.ui.screen.CursorRow(), c.prompt.row + 1) << c.name;
        EXPECT_EQ(t.Text(c.value.column, c.value.row, static_cast<int>(value.size())), value) << c.name;
        EXPECT_EQ(t.Attr(c.value.column, c.value.row), Attr(14, 1)) << c.name << ": value in yellow";
        EXPECT_EQ(t.capsLock.offCalls, c.capsOff ? 1 : 0) << c.name;
    }
}

TEST(Forms, EveryFieldByHotKeyAndByEnterOnTheMovedHighlight) {
    for (const FieldCase& c : kFieldCases) {
        for (bool byHotKey : {true, false}) {
            const std::string what = std::string(c.name) + (byHotKey ? " by hot key" : " by Down and Enter");
            FormApp t;
            std::vector<std::string> expected = t.Fields();
            const Keys choose = byHotKey ? c.hotKey : Keys{Keys::Repeat(keys::kDown, c.item - 1), keys::kEnter};
            t.Script({choose, "New va-l", keys::kEnter, keys::kEscape});
            c.form(t.ui, t.record);
            const std::string stored = c.upper ? "NEW VA-L" : "New va-l";
            expected[FieldIndex(t.record, c.field)] = stored;
            EXPECT_EQ(t.Fields(), expected) << what << ": only this field changes, to " << stored;
            EXPECT_EQ(t.Text(c.value.column, c.value.row, 8), stored) << what;
            EXPECT_EQ(t.Attr(c.value.column, c.value.row), kValue) << what;
            EXPECT_EQ(t.Attr(5, c.itemRow), kHighlight) << what << ": highlight back on the item";
            const int firstRow = c.form == OperatorForm ? 8 : 5;
            if (c.item != 1) {
                EXPECT_EQ(t.Attr(5, firstRow), kNormal) << what;
            }
            EXPECT_EQ(t.capsLock.on, !c.capsOff) << what;
            EXPECT_TRUE(t.input.events.empty()) << what << ": the form stopped early";
        }
    }
}

TEST(Forms, EscInTheInputLineKeepsTheFormOpen) {
    FormApp t;
    const std::string name = t.record.sysopName;
    t.Script({"S", "abc", keys::kEscape, "C", "Paris", keys::kEnter, "X"});
    OperatorForm(t.ui, t.record);
    EXPECT_EQ(t.record.sysopName, name);
    EXPECT_EQ(t.record.city, "Paris");
    EXPECT_TRUE(t.input.events.empty());
}

TEST(Forms, ComingBackToAFieldBelowTheFirstDropsKeysTypedAhead) {
    struct Case {
        const char* hotKey;
        bool dropped;
    } cases[] = {{"S", false}, {"a", true}, {"D", true}};
    for (const Case& c : cases) {
        FormApp t;
        t.Script({c.hotKey, "x", keys::kEnter, "X"});  // Exit, typed ahead during the edit
        t.input.pendingOnDiscard = 1;
        t.input.Key(keys::kEscape);
        OperatorForm(t.ui, t.record);
        EXPECT_EQ(t.input.events.size(), c.dropped ? 0u : 1u) << c.hotKey;
    }
}

TEST(Forms, EscReadBeforeAFieldChosenWithTheMouseClosesTheFormAfterTheEdit) {
    FormApp t;
    t.input.Key(keys::kEscape);
    ASSERT_EQ(t.ui.keyboard.ReadKey(), keys::kEscape);
    t.input.Mouse(true, 10, 10);
    t.input.Mouse(false, 10, 10);
    t.Script({"Akron", keys::kEnter, "never read"});
    OperatorForm(t.ui, t.record);
    EXPECT_EQ(t.record.city, "Akron");
    EXPECT_EQ(t.input.events.size(), 10u) << "the edit is kept and the form closed";
}

TEST(Forms, ExitItemCloses) {
    for (void (*form)(Services&, AppRecord&) : {OperatorForm, SystemForm}) {
        FormApp t;
        t.Script({"x", "never read"});
        form(t.ui, t.record);
        EXPECT_EQ(t.input.events.size(), 10u);
    }
}

TEST(SystemForm, SharedHotKeyB) {
    FormApp t;
    // From item 1, B opens the QWK packet ID; from there (highlight back on item 6) B opens the name.
    t.Script({"b", "tnv", keys::kEnter, "B", "Lantern", keys::kEnter, keys::kEscape});
    SystemForm(t.ui, t.record);
    EXPECT_EQ(t.record.qwkId, "TNV");
    EXPECT_EQ(t.record.bbsName, "Lantern");
    EXPECT_EQ(t.Attr(5, 5), kHighlight);
}

TEST(SystemForm, FeaturesPromptColumnComesBackTo15) {
    FormApp t;
    t.Script({"1", "fast", keys::kEnter, "H"});
    EXPECT_FALSE(t.RunScreen([&] { SystemForm(t.ui, t.record); }));
    EXPECT_EQ(t.Text(15, 20, 9), "Enter The");
    EXPECT_EQ(t.Text(20, 21, 3), "==>");
    EXPECT_EQ(t.record.features1, "fast");
}

TEST(SystemForm, ShorterFeaturesValueLeavesTheOldTail) {
    FormApp t;
    t.Script({"2", "Short", keys::kEnter, keys::kEscape});
    SystemForm(t.ui, t.record);
    EXPECT_EQ(t.record.features2, "Short");
    EXPECT_EQ(t.Text(20, 17, 55), "Short" + std::string(20, ' ') + std::string(29, '\xB1') + "\xB3");
}

TEST(OperatorForm, LongValueWrapsAtTheScreenEdge) {
    FormApp t;
    const std::string longName(65, 'w');
    t.Script({"S", longName, keys::kEnter, keys::kEscape});
    OperatorForm(t.ui, t.record);
    EXPECT_EQ(t.record.sysopName, longName);
    EXPECT_EQ(t.Text(37, 8, 44), std::string(44, 'w'));
    // The rest of row 9 is the frame and item 2, which the menu draws again.
    EXPECT_EQ(t.Text(1, 9, 12), "wwww SysOp's");
    EXPECT_EQ(t.Attr(1, 9), kValue);
}

struct PickCase {
    const char* name;
    std::string AppRecord::*field;
    Keys hotKey;
    int height, width, column, row;
    const char* answer;
    const char* stored;
    const char* golden;
};

// clang-format off
const PickCase kPickCases[] = {
    {"modem speeds",
     &AppRecord::modemSpeed,
     {"M"},
     11, 17, 35, 8,
     "c",
     "C",
     "modem"},
    {"verification",
     &AppRecord::verification,
     {"V"},
     7, 23, 35, 9,
     "zy",
     "ZY",
     "verification"},
    {"access",
     &AppRecord::access,
     {"A"},
     5, 16, 35, 10,
     "$",
     "$",
     "access"},
};
// clang-format on

TEST(SystemForm, PickListsDrawnAndGoneAgain) {
    FormApp closed;
    closed.Script({keys::kEscape});
    SystemForm(closed.ui, closed.record);
    for (const PickCase& c : kPickCases) {
        FormApp t;
        t.Script(c.hotKey);
        EXPECT_FALSE(t.RunScreen([&] { SystemForm(t.ui, t.record); })) << c.name;
        const int bottom = c.row + c.height - 1;
        EXPECT_TRUE(t.Matches(std::string("system_form_pick_") + c.golden)) << c.name;

        FormApp done;
        done.Script({c.hotKey, c.answer, keys::kEnter, keys::kEscape});
        SystemForm(done.ui, done.record);
        EXPECT_EQ(done.record.*c.field, c.stored) << c.name;
        for (int r = c.row; r <= bottom; ++r) {
            EXPECT_EQ(done.Text(35, r, c.width), closed.Text(35, r, c.width)) << c.name << " row " << r;
        }
    }
}

TEST(SystemForm, PickListAnswersAreOnlyAGuide) {
    FormApp t;
    t.Script({"M", "2400", keys::kEnter, keys::kEscape});
    SystemForm(t.ui, t.record);
    EXPECT_EQ(t.record.modemSpeed, "2400");
}

}  // namespace
}  // namespace tv
