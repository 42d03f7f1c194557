// The application form menu: its box, the hot keys, the guard that keeps it
// open after an Esc that closed one of its screens, the highlight after each
// screen, and one pass through the real forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/form_menu.h"
#include "tests/form/form_fixture.h"

namespace tv {
namespace {

using test::Attr;
using test::FormApp;
using test::Keys;

constexpr std::uint8_t kHighlight = Attr(15, 2);

// Stand-in screens: each records its call, scribbles on the screen (which the
// menu must restore) and ends on one key read as a real screen would.
struct Call {
    std::string screen;
};
std::vector<Call> recordedCalls;

void Visit(Services& ui, const char* name) {
    recordedCalls.push_back({name});
    ui.screen.FillRect({1, 1, 80, 25}, "#", test::Pc(4, 4));
    ui.keyboard.ReadKey();
}
const FormMenuScreens kFakes{.operatorForm = [](Services& ui, AppRecord&) { Visit(ui, "operator"); },
                             .systemForm = [](Services& ui, AppRecord&) { Visit(ui, "system"); },
                             .save = [](Services& ui, const AppRecord&) { Visit(ui, "save"); }};

void RunWithFakes(FormApp& t, const Keys& keys) {
    recordedCalls.clear();
    t.Script(keys);
    FormMenu(t.ui, t.record, kFakes);
}

int HighlightedRow(const FormApp& t) {
    for (int row = 14; row <= 17; ++row)
        if (t.Attr(26, row) == kHighlight) return row;
    return 0;
}

std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (const Call& c : recordedCalls) names.push_back(c.screen);
    return names;
}

TEST(FormMenu, BoxShadowAndItems) {
    FormApp t;
    RunWithFakes(t, {keys::kEscape});
    EXPECT_TRUE(t.Matches("form_menu"));
    EXPECT_EQ(HighlightedRow(t), 14);
    EXPECT_TRUE(t.input.events.empty());
}

TEST(FormMenu, EscThatClosedAScreenKeepsTheMenuAndHighlightComesBack) {
    struct Case {
        Keys choose;
        const char* screen;
        int highlightRow;
    } cases[] = {
        {{"O"}, "operator", 14},
        {{"y"}, "system", 15},
        {{"S"}, "save", 16},
        {{keys::kDown, keys::kEnter}, "system", 15},
        {{keys::kUp, keys::kUp, keys::kEnter}, "save", 16},
    };
    for (const Case& c : cases) {
        FormApp t;
        const std::string before = t.Text(1, 1, 80);
        // The screen ends on Esc; the menu must stay and show the item again.
        RunWithFakes(t, {c.choose, keys::kEscape, keys::kEscape});
        ASSERT_EQ(Screens(), std::vector<std::string>{c.screen});
        EXPECT_TRUE(t.input.events.empty()) << c.screen << ": the menu did not stay";
        EXPECT_EQ(HighlightedRow(t), c.highlightRow) << c.screen;
        EXPECT_EQ(t.Text(1, 1, 80), before) << c.screen << ": screen not restored";
    }
}

TEST(FormMenu, KeysTypedAheadDuringAScreenAreDropped) {
    for (const char* choose : {"O", "y", "S"}) {
        FormApp t;
        // The screen reads its one key; the next two were typed ahead meanwhile.
        t.Script({choose, keys::kEnter, "x", "x"});
        t.input.pendingOnDiscard = 2;
        t.input.Key(keys::kEscape);
        recordedCalls.clear();
        FormMenu(t.ui, t.record, kFakes);
        EXPECT_EQ(recordedCalls.size(), 1u) << choose << ": the typed-ahead Exit key was dropped";
        EXPECT_TRUE(t.input.events.empty()) << choose;
    }
}

TEST(FormMenu, EscInTheMenuLeavesAtOnce) {
    FormApp t;
    RunWithFakes(t, {keys::kEscape, "O"});
    EXPECT_TRUE(recordedCalls.empty());
    EXPECT_EQ(t.input.events.size(), 1u);
}

TEST(FormMenu, ExitLeavesAndHotKeysInEitherCase) {
    FormApp t;
    RunWithFakes(t, {"o", keys::kEnter, "Y", keys::kEnter, "s", keys::kEnter, "x", "left over"});
    EXPECT_EQ(Screens(), (std::vector<std::string>{"operator", "system", "save"}));
    EXPECT_EQ(t.input.events.size(), 9u);
}

TEST(FormMenu, UpOnTheFirstItemReachesExit) {
    FormApp t;
    RunWithFakes(t, {keys::kUp, keys::kEnter, "never read"});
    EXPECT_TRUE(recordedCalls.empty());
    EXPECT_EQ(HighlightedRow(t), 17);
    EXPECT_EQ(t.input.events.size(), 10u);
}

TEST(FormMenu, RealFormsThenBack) {
    FormApp t;
    // Operator's form: a name, Esc out; the menu stays. System form: a QWK id,
    // Esc out; the menu stays with System Information highlighted. Then Exit.
    t.Script(
        {"O", "S", "Jo Q", keys::kEnter, keys::kEscape, "Y", "B", "lfd", keys::kEnter, keys::kEscape, keys::kEscape});
    FormMenu(t.ui, t.record);
    EXPECT_EQ(t.record.sysopName, "Jo Q");
    EXPECT_EQ(t.record.qwkId, "LFD");
    EXPECT_EQ(t.Attr(26, 15), kHighlight);
    EXPECT_TRUE(t.input.events.empty());
    EXPECT_EQ(t.Text(4, 7, 5), std::string(5, '\xB1')) << "the forms are gone";
}

}  // namespace
}  // namespace tv
