// The menu engine on the headless display: how items look, every way of moving
// the highlight and choosing, empty items, and the end of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_probe.h"
#include "tests/support/scripted_input.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Attr;

constexpr std::uint8_t kHighlight = Attr(15, 2);
constexpr int kFirstColumn = 10, kTop = 5, kWidth = 12;

struct Press {
    bool down;
    int column, row;
};

class MenuTest : public ::testing::Test {
protected:
    test::TestApp t;
    MenuEngine& m = t.ui.menu;
    Screen& s = t.ui.screen;
    std::vector<MenuItem> items;
    MenuStyle style = kStandardMenuStyle;

    void SetUp() override { s.ClearScreen(test::Pc(7, 0)); }
    // One column of items at column 10 from row 5 down, 12 cells wide.
    void DefineColumn(const std::vector<std::string>& texts) {
        items.clear();
        for (const std::string& text : texts) Add(text, kFirstColumn, kTop + static_cast<int>(items.size()), kWidth);
    }
    void Add(const std::string& text, int column, int row, int width, std::uint16_t keyCode = 0) {
        items.push_back({.text = text, .at = {column, row}, .width = width, .keyCode = keyCode});
    }
    int Run(const std::vector<std::uint16_t>& keys, int highlight = 1) {
        for (std::uint16_t k : keys) t.input.Key(k);
        return m.Run(items, highlight, style);
    }
    // Rows of the column whose first cell is in the highlighted look.
    std::vector<int> HighlightedRows() const {
        std::vector<int> rows;
        for (int r = kTop; r < kTop + static_cast<int>(items.size()); ++r)
            if (t.Attr(kFirstColumn, r) == kHighlight) rows.push_back(r);
        return rows;
    }
};

const std::vector<std::string> kFour = {" &Alpha", " &Beta", " &Gamma", " &Delta"};

TEST_F(MenuTest, LooksOfItems) {
    // Colours all different, so every cell shows which look it got.
    style = {.normal = test::Pc(7, 0), .hotKey = test::Pc(14, 4), .highlight = test::Pc(0, 3), .fill = test::Pc(2, 5)};
    Add("&Open", 10, 5, 8);
    Add("Sa&ve&&x", 10, 6, 8);
    Add("A very long text", 10, 7, 6);
    s.SetColour(test::Pc(3, 4));
    s.HideCursor();
    EXPECT_EQ(Run({keys::kEscape}), 0);

    EXPECT_EQ(t.Text(10, 5, 8), "Open    ");
    for (int c = 10; c < 18; ++c) EXPECT_EQ(t.Attr(c, 5), Attr(0, 3)) << "highlighted, column " << c;

    EXPECT_EQ(t.Text(10, 6, 8), "Save&x  ");
    const std::uint8_t normal = Attr(7, 0), hot = Attr(14, 4), fill = Attr(2, 5);
    const std::vector<std::uint8_t> second = {normal, normal, hot, normal, hot, normal, fill, fill};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.Attr(10 + i, 6), second[static_cast<std::size_t>(i)]) << "column " << 10 + i;

    EXPECT_EQ(t.Text(10, 7, 17), "A very long text ") << "shown whole in the normal look";
    for (int c = 10; c < 26; ++c) EXPECT_EQ(t.Attr(c, 7), normal) << "column " << c;

    EXPECT_EQ(s.CurrentAttribute(), Attr(3, 4)) << "colours restored";
    EXPECT_TRUE(test::GridOf(s).cursorVisible);

    items.clear();
    Add("&Open", 10, 5, 8);
    Add("A very long text", 10, 7, 6);
    EXPECT_EQ(Run({keys::kEnd, keys::kEnter}), 2);
    EXPECT_EQ(t.Text(10, 7, 16), "A very long text");
    for (int c = 10; c < 16; ++c) EXPECT_EQ(t.Attr(c, 7), Attr(0, 3)) << "cut to its width, column " << c;
    EXPECT_EQ(t.Attr(16, 7), normal);
}

TEST_F(MenuTest, FirstDrawWithTheProgramsColours) {
    DefineColumn(kFour);
    EXPECT_THROW(Run({}), ScriptExhausted);  // drawn, then waiting for input
    EXPECT_EQ(t.display.shown, test::GridOf(s)) << "the menu is on the terminal while it waits";
    EXPECT_FALSE(test::GridOf(s).cursorVisible);
    EXPECT_EQ(t.Text(kFirstColumn, 5, kWidth), " Alpha      ");
    for (int c = kFirstColumn; c < kFirstColumn + kWidth; ++c) EXPECT_EQ(t.Attr(c, 5), kHighlight) << "column " << c;
    EXPECT_EQ(t.Text(kFirstColumn, 6, kWidth), " Beta       ");
    for (int c = kFirstColumn; c < kFirstColumn + kWidth; ++c)
        EXPECT_EQ(t.Attr(c, 6), c == kFirstColumn + 1 ? Attr(14, 1) : Attr(15, 1)) << "column " << c;
}

TEST_F(MenuTest, NavigationKeys) {
    using namespace keys;
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        int expected;
    } cases[] = {
        {"Enter at once", {kEnter}, 1},
        {"Down", {kDown, kEnter}, 2},
        {"Down then Up", {kDown, kUp, kEnter}, 1},
        {"Up on the top item wraps to the bottom", {kUp, kEnter}, 4},
        {"Down on the bottom item wraps to the top", {kEnd, kDown, kEnter}, 1},
        {"Left and Right change nothing", {kDown, keys::kLeft, kRight, kEnter}, 2},
        {"Tab", {kTab, kTab, kEnter}, 3},
        {"Tab on the last item", {kEnd, kTab, kEnter}, 1},
        {"Shift-Tab on the first item", {kShiftTab, kEnter}, 4},
        {"Shift-Tab", {kEnd, kShiftTab, kEnter}, 3},
        {"End and Home", {kEnd, kHome, kEnter}, 1},
        {"End", {kEnd, kEnter}, 4},
        {"Page keys and F1 are ignored", {kPageDown, kPageUp, kF1, kDown, kEnter}, 2},
        {"Esc anywhere", {kDown, kDown, kEscape}, 0},
    };
    for (const Case& c : cases) {
        DefineColumn(kFour);
        EXPECT_EQ(Run(c.keys), c.expected) << c.name;
        if (c.expected > 0) {
            EXPECT_EQ(HighlightedRows(), std::vector<int>{kTop + c.expected - 1}) << c.name;
        }
    }
}

TEST_F(MenuTest, SpatialMoves) {
    using namespace keys;
    struct Pos {
        int column, row;
    };
    struct Case {
        const char* name;
        std::vector<Pos> items;
        std::vector<std::uint16_t> keys;
        int expected;
    } cases[] = {
        {"Right in a row", {{10, 5}, {30, 5}, {10, 6}, {30, 6}}, {kRight, kEnter}, 2},
        {"Down keeps the column", {{10, 5}, {30, 5}, {10, 6}, {30, 6}}, {kRight, kDown, kEnter}, 4},
        {"Right wraps to the row's first item", {{10, 5}, {30, 5}, {10, 6}, {30, 6}}, {kRight, kRight, kEnter}, 1},
        {"Left wraps to the row's last item", {{10, 5}, {30, 5}, {10, 6}, {30, 6}}, {keys::kLeft, kEnter}, 2},
        {"Up wraps to the nearest column of the bottom row", {{30, 5}, {10, 5}, {10, 6}, {30, 6}}, {kUp, kEnter}, 4},
        {"nearer row beats nearer column", {{10, 5}, {11, 8}, {40, 6}}, {kDown, kEnter}, 2},
        {"equal distance: the lowest index", {{20, 5}, {30, 6}, {10, 6}}, {kDown, kEnter}, 2},
        {"within the 4095 bound", {{1, 1}, {32, 2}}, {kDown, kEnter}, 2},
        {"at the 4095 bound nothing moves", {{1, 1}, {33, 2}}, {kDown, kEnter}, 1},
    };
    for (const Case& c : cases) {
        items.clear();
        for (const Pos& p : c.items) Add("&x", p.column, p.row, 5);
        EXPECT_EQ(Run(c.keys), c.expected) << c.name;
    }
}

TEST_F(MenuTest, HotKeys) {
    using namespace keys;
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool selects;
        HotKeyStyle hotKeyStyle;
        std::vector<std::uint16_t> keys;
        int expected;
        // clang-format off
    } cases[] = {
        {"upper case chooses at once", kFour, true, HotKeyStyle::Marked, {'G'}, 3},
        {"lower case as well", kFour, true, HotKeyStyle::Marked, {'d'}, 4},
        {"the highlighted item's own letter", kFour, true, HotKeyStyle::Marked, {'a'}, 1},
        {"a letter of no item is ignored", kFour, true, HotKeyStyle::Marked, {'z', kDown, kEnter}, 2},
        {"same letter: the item after the highlight", {"&Apple", "&Bear", "&Avocado", "&Cat"}, true, HotKeyStyle::Marked, {'a'}, 3},
        {"same letter: wrapping to the start", {"&Apple", "&Bear", "&Avocado", "&Cat"}, true, HotKeyStyle::Marked, {kEnd, 'A'}, 1},
        {"same letter from the second of them", {"&Apple", "&Bear", "&Avocado", "&Cat"}, true, HotKeyStyle::Marked, {kDown, kDown, 'a'}, 1},
        {"only moving: then Enter", {"&Apple", "&Bear", "&Cat"}, false, HotKeyStyle::Marked, {'c', kEnter}, 3},
        {"only moving: the other item with the letter", {"&Apple", "&Avocado"}, false, HotKeyStyle::Marked, {'a', kEnter}, 2},
        {"only moving: and back", {"&Apple", "&Avocado"}, false, HotKeyStyle::Marked, {'a', 'a', kEnter}, 1},
        {"marker style: no marker, no hot key", {"&Bear", "Apple"}, true, HotKeyStyle::Marked, {'a', kEnter}, 1},
        {"marker style: the letter after the first marker", {"x", "a&b&c"}, true, HotKeyStyle::Marked, {'c', 'B'}, 2},
        {"first-letter style", {"Apple", "Bear", "&Cat"}, true, HotKeyStyle::FirstLetter, {'b'}, 2},
        {"first-letter style: & is a letter", {"Apple", "Bear", "&Cat"}, true, HotKeyStyle::FirstLetter, {'&'}, 3},
        {"first-letter style: a marked letter means nothing", {"Apple", "Bear", "&Cat"}, true, HotKeyStyle::FirstLetter, {'c', kEnter}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        style.hotKeySelects = c.selects;
        style.hotKeyStyle = c.hotKeyStyle;
        DefineColumn(c.texts);
        EXPECT_EQ(Run(c.keys), c.expected) << c.name;
        EXPECT_TRUE(t.input.events.empty()) << c.name << ": keys left unread";
        t.input.events.clear();
    }
}

TEST_F(MenuTest, FirstLetterStyleShowsTheMarkerAndColoursTheFirstLetter) {
    style.hotKeyStyle = HotKeyStyle::FirstLetter;
    DefineColumn({"Apple", "&Cat"});
    EXPECT_EQ(Run({keys::kEscape}), 0);
    EXPECT_EQ(t.Text(kFirstColumn, 6, 5), "&Cat ");
    EXPECT_EQ(t.Attr(kFirstColumn, 6), Attr(14, 1));
    EXPECT_EQ(t.Attr(kFirstColumn + 1, 6), Attr(15, 1));
}

TEST_F(MenuTest, ExtraKeyCodes) {
    auto define = [&] {
        items.clear();
        Add("&Alpha", 10, 5, 10);
        Add("Plain", 10, 6, 10, 0x2020);  // both bytes set: no key has this code
        Add("Help", 10, 7, 10, keys::kF1);
        Add("Quit", 10, 8, 10, 'Q');
    };
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        int expected;
    } cases[] = {
        {"an extended key code", {keys::kF1}, 3},
        {"0x2020 matches neither a blank nor its scan code", {' ', 0x2000, keys::kEnter}, 1},
        {"a code is matched exactly, without case folding", {'q', keys::kEnter}, 1},
        {"a character code", {'Q'}, 4},
    };
    for (const Case& c : cases) {
        define();
        EXPECT_EQ(Run(c.keys), c.expected) << c.name;
    }
}

TEST_F(MenuTest, EmptyItemsAreRemovedAndNumbersKept) {
    DefineColumn({"&One", "", "&Three", "", "&Five"});
    EXPECT_EQ(Run({keys::kDown, keys::kEnter}), 3);
    EXPECT_EQ(t.Row(6), std::string(80, ' ')) << "an empty item is not drawn";
    DefineColumn({"&One", "", "&Three", "", "&Five"});
    EXPECT_EQ(Run({keys::kEnd, keys::kEnter}), 5) << "the last item keeps the number of its place";

    DefineColumn({"&One", "", "&Three", "", "&Five"});
    EXPECT_EQ(Run({'f'}), 5);
    DefineColumn({"&One", "", "&Three", "", "&Five"});
    EXPECT_EQ(Run({keys::kEnd, keys::kShiftTab, keys::kEnter}), 3);
}

TEST_F(MenuTest, RunStartsOnTheItemAskedFor) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int highlight;
        std::vector<std::uint16_t> keys;
        int expected;
    } cases[] = {
        {"the third item", kFour, 3, {keys::kEnter}, 3},
        {"moves go on from there", kFour, 3, {keys::kDown, keys::kEnter}, 4},
        {"a number of no item: the first", kFour, 9, {keys::kEnter}, 1},
        {"the number of a left-out item: the first", {"&One", "", "&Three"}, 2, {keys::kEnter}, 1},
        {"numbers count left-out items", {"&One", "", "&Three"}, 3, {keys::kEnter}, 3},
    };
    for (const Case& c : cases) {
        DefineColumn(c.texts);
        EXPECT_EQ(Run(c.keys, c.highlight), c.expected) << c.name;
    }
    // Starting on an item draws the same screen as moving there from the first.
    DefineColumn(kFour);
    EXPECT_EQ(Run({keys::kDown, keys::kDown, keys::kEscape}), 0);
    const CellGrid moved = test::GridOf(s);
    s.ClearScreen(test::Pc(7, 0));
    EXPECT_EQ(Run({keys::kEscape}, 3), 0);
    EXPECT_EQ(test::GridOf(s), moved);
}

TEST_F(MenuTest, Mouse) {
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<std::uint16_t> keysAfter;  // typed after the presses
        int expected;
        // clang-format off
    } cases[] = {
        {"a click on an item", {{true, 12, 7}, {false, 12, 7}}, {}, 3},
        {"press on one, drag to another, release",
         {{true, 12, 5}, {true, 14, 6}, {true, 15, 8}, {false, 15, 8}}, {}, 4},
        {"the cell just right of an item counts", {{true, kFirstColumn + kWidth, 6}, {false, kFirstColumn + kWidth, 6}}, {}, 2},
        {"one cell further is no item", {{true, kFirstColumn + kWidth + 1, 6}, {false, 40, 6}}, {keys::kEnter}, 1},
        {"release outside: nothing chosen, the menu goes on",
         {{true, 12, 6}, {true, 40, 20}, {false, 40, 20}}, {keys::kEnter}, 2},
        {"a key while the button is held comes first",
         {{true, 12, 6}}, {keys::kEscape}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        DefineColumn(kFour);
        for (const Press& p : c.presses) t.input.Mouse(p.down, p.column, p.row);
        EXPECT_EQ(Run(c.keysAfter), c.expected) << c.name;
        EXPECT_TRUE(t.input.events.empty()) << c.name << ": input left unread";
        t.input.events.clear();
        if (c.expected > 0) {
            EXPECT_EQ(HighlightedRows(), std::vector<int>{kTop + c.expected - 1}) << c.name;
        }
    }
}

TEST_F(MenuTest, WheelMovesTheHighlightAsUpAndDown) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int expected;
    } cases[] = {
        {"one step down", {1}, 2},
        {"two steps down", {1, 1}, 3},
        {"up from the top wraps to the bottom", {-1}, 4},
        {"down and up again", {1, 1, -1}, 2},
    };
    for (const Case& c : cases) {
        DefineColumn(kFour);
        ASSERT_EQ(Run({keys::kEscape}), 0);  // the first run looks for the mouse
        for (int step : c.steps) t.input.Wheel(step, 30, 20);
        EXPECT_EQ(Run({keys::kEnter}), c.expected) << c.name;
    }
}

TEST_F(MenuTest, WheelTurnedBeforeAMenuRunsOrOutsideMenusDoesNothing) {
    DefineColumn(kFour);
    ASSERT_EQ(Run({keys::kEscape}), 0);
    t.input.Wheel(1, 30, 20);
    t.input.Key('x');
    EXPECT_EQ(t.ui.keyboard.ReadKey(), 'x') << "a key reader does not see the wheel";
    EXPECT_EQ(Run({keys::kEnter}), 1) << "the steps turned meanwhile are not for the menu";
}

TEST_F(MenuTest, MouseIsLookedForOnceByTheFirstRun) {
    EXPECT_FALSE(t.ui.keyboard.MouseLooked());
    DefineColumn(kFour);
    EXPECT_EQ(Run({keys::kEscape}), 0);
    EXPECT_TRUE(t.ui.keyboard.MousePresent());
    t.input.mouseAvailable = false;  // a second look would find none
    DefineColumn(kFour);
    t.input.Mouse(true, 12, 6);
    t.input.Mouse(false, 12, 6);
    EXPECT_EQ(Run({}), 2);
}

TEST_F(MenuTest, WithoutAMouseClicksMeanNothing) {
    t.input.mouseAvailable = false;
    DefineColumn(kFour);
    t.input.Mouse(true, 12, 7);
    t.input.Mouse(false, 12, 7);
    EXPECT_EQ(Run({keys::kEnter}), 1);
}

}  // namespace
}  // namespace tv
