// Line input on the headless grid: the answer and the screen after each key
// sequence, the shared key queue without LastKey, and the text helpers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/keys.h"
#include "tests/support/screen_probe.h"
#include "tests/support/test_app.h"
#include "tui/line_input.h"

namespace tv {
namespace {

using test::Attr;

using test::Keys;

constexpr int kStartColumn = 10, kStartRow = 5;
const std::string k65(65, 'x');

class LineInputTest : public ::testing::Test {
protected:
    test::TestApp t;
    Screen& s = t.ui.screen;

    void SetUp() override {
        s.ClearScreen(test::Pc(7, 0));
        s.SetColour(test::Pc(7, 1));
    }
    int Run(const Keys& keys, std::string& target, int maximum = kAnswerMax, int column = kStartColumn,
            int row = kStartRow) {
        for (std::uint16_t c : keys.codes) t.input.Key(c);
        s.Locate(column, row);
        return InputLine(s, t.ui.keyboard, target, {.limit = static_cast<std::size_t>(maximum)});
    }
};

TEST_F(LineInputTest, AnswersAndEcho) {
    using namespace keys;
    struct Case {
        const char* name;
        Keys keys;
        int maximum;
        std::string answer;
        std::string shown;  // columns 10..21 of row 5 afterwards
        int cursorColumn;
        // clang-format off
    } cases[] = {
        {"Enter first", {kEnter}, 65, "", "            ", 10},
        {"typed then Esc", {"abc", kEscape}, 65, "", "abc         ", 13},
        {"Backspace at the start", {kBackspace, kEnter}, 65, "", "            ", 10},
        {"Left at the start", {kLeft, "ab", kEnter}, 65, "ab", "ab          ", 12},
        {"Backspace after typing", {"abc", kBackspace, kEnter}, 65, "ab", "ab          ", 12},
        {"a b c Left d", {"abc", kLeft, "d", kEnter}, 65, "abd", "abd         ", 13},
        {"everything erased", {"ab", kBackspace, kLeft, kBackspace, kEnter}, 65, "", "            ", 10},
        {"ignored extended keys",
         {"a", kHome, kEnd, kDelete, kInsert, kUp, kDown, kRight, kPageUp, kPageDown, kF1, kShiftTab, "b", kEnter},
         65,
         "ab",
         "ab          ",
         12},
        {"control character stored", {"a\x01" "b", kEnter}, 65, "a\x01" "b", "a\x01" "b         ", 13},
        {"tab to the next stop", {"a\tb", kEnter}, 65, "a\tb", "a      b    ", 18},
        {"code page 437 letter", {"\x82t\x82", kEnter}, 65, "\x82t\x82", "\x82t\x82         ", 13},
        {"full field refuses", {"abcd", kEnter}, 3, "abc", "abc         ", 13},
        {"full field: Backspace then type", {"abcd", kBackspace, "xy", kEnter}, 3, "abx", "abx         ", 13},
        {"full field: Left deletes", {"abc", kLeft, "d", kEnter}, 3, "abd", "abd         ", 13},
        {"full field: Esc", {"abc", kEscape}, 3, "", "abc         ", 13},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUp();
        std::string target = "old value";
        const int count = Run(c.keys, target, c.maximum);
        EXPECT_EQ(target, c.answer) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.answer.size())) << c.name;
        EXPECT_EQ(t.Text(kStartColumn, kStartRow, 12), c.shown) << c.name;
        EXPECT_EQ(s.CursorColumn(), c.cursorColumn) << c.name;
        EXPECT_EQ(s.CursorRow(), kStartRow) << c.name;
        EXPECT_TRUE(t.input.events.empty()) << c.name << ": keys left unread";
    }
}

TEST_F(LineInputTest, EchoAndEraseUseTheCurrentColour) {
    s.SetColour(test::Pc(14, 1));
    std::string target;
    Run({"ab", keys::kBackspace, keys::kEnter}, target);
    EXPECT_EQ(t.Attr(10, 5), Attr(14, 1));
    EXPECT_EQ(t.Char(11, 5), ' ');
    EXPECT_EQ(t.Attr(11, 5), Attr(14, 1));
}

TEST_F(LineInputTest, SixtySixthCharacterRefusedThenBackspace) {
    std::string target;
    Run({k65, "y", keys::kBackspace, "z", keys::kEnter}, target);
    EXPECT_EQ(target, std::string(64, 'x') + "z");
    EXPECT_EQ(t.Text(10, 5, 66), std::string(64, 'x') + "z ");
}

TEST_F(LineInputTest, WrapsPastColumn80AndErasesBackAcross) {
    std::string target;
    Run({"abcde", keys::kEnter}, target, kAnswerMax, 78, 5);
    EXPECT_EQ(target, "abcde");
    EXPECT_EQ(t.Text(78, 5, 3), "abc");
    EXPECT_EQ(t.Text(1, 6, 3), "de ");
    EXPECT_EQ(s.CursorColumn(), 3);
    EXPECT_EQ(s.CursorRow(), 6);

    SetUp();
    Run({"abcde", keys::kBackspace, keys::kBackspace, keys::kBackspace, "Z", keys::kEnter}, target, kAnswerMax, 78, 5);
    EXPECT_EQ(target, "abZ");
    EXPECT_EQ(t.Text(78, 5, 3), "abZ");
    EXPECT_EQ(t.Text(1, 6, 2), "  ");
}

// clang-format off
TEST_F(LineInputTest, BellAndLineFeedActOnTheScreen) {
    std::string target;
    Run({"a\x07" "b\n" "c", keys::kEnter}, target);
    EXPECT_EQ(target, "a\x07" "b\nc");
    EXPECT_EQ(t.display.bells, 1);
    EXPECT_EQ(t.Text(10, 5, 3), "ab ");
    EXPECT_EQ(t.Char(12, 6), 'c');  // Ctrl+J one row down, same column
}
// clang-format on

TEST_F(LineInputTest, ReadsKeysAlreadyQueuedAndLeavesLastKeyAlone) {
    t.input.Key('O');
    ASSERT_EQ(t.ui.keyboard.ReadKey(), 'O');
    t.input.Key('h');
    ASSERT_TRUE(t.ui.keyboard.KeyAvailable());  // taken into the queue
    t.input.Type("i\r");
    t.input.Key(keys::kEscape);  // typed after the Enter: still waiting afterwards
    std::string target;
    Run({}, target);
    EXPECT_EQ(target, "hi");
    EXPECT_EQ(t.ui.keyboard.LastKey(), 'O');
    EXPECT_EQ(t.ui.keyboard.ReadKey(), keys::kEscape);
}

TEST_F(LineInputTest, EscLeavesLastKeyAlone) {
    t.input.Key('S');
    ASSERT_EQ(t.ui.keyboard.ReadKey(), 'S');
    std::string target;
    Run({"abc", keys::kEscape}, target);
    EXPECT_EQ(t.ui.keyboard.LastKey(), 'S');
}

TEST(LineInputHelpers, PrintAsTypedShowsEveryCharacterInTheCurrentColour) {
    test::TestApp t;
    Screen& s = t.ui.screen;
    t.env.Set("HOME", "/root");
    s.ClearScreen(test::Pc(7, 0));
    s.SetColour(test::Pc(14, 1));
    s.Locate(3, 2);
    PrintAsTyped(s, "50%OFF ~65 <red>%HOME%");
    EXPECT_EQ(t.Text(3, 2, 22), "50%OFF ~65 <red>%HOME%");
    EXPECT_EQ(test::GridOf(s).At(3, 2).attr, Attr(14, 1));
    EXPECT_EQ(test::GridOf(s).At(24, 2).attr, Attr(14, 1));
    EXPECT_EQ(s.CursorColumn(), 25);
}

}  // namespace
}  // namespace tv
