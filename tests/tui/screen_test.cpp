// Screen output services on the headless grid.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/support/screen_probe.h"
#include "tests/support/test_app.h"
#include "tui/boxes.h"

namespace tv {
namespace {

using test::Attr;

class ScreenTest : public ::testing::Test {
protected:
    test::TestApp t;
    Screen& s = t.ui.screen;
    void SetUp() override { s.ClearScreen(test::Pc(7, 0)); }
};

TEST_F(ScreenTest, PrintTextTagsAndColours) {
    struct Case {
        const char* input;
        const char* shown;
        std::vector<std::uint8_t> attrs;  // one per shown cell
    } cases[] = {
        {"<red>Hi<normal>!", "Hi!", {Attr(4, 1), Attr(4, 1), Attr(7, 1)}},
        {"<purple>x", "<purple>x", std::vector<std::uint8_t>(9, Attr(7, 1))},
        {"~<red>", "<red>", std::vector<std::uint8_t>(5, Attr(7, 1))},
        {"<YELLOW>a<bold>", "a", {Attr(14, 1)}},
        {"<blue><bold>b", "b", {Attr(9, 1)}},
        {"<blink>c", "c", {static_cast<std::uint8_t>(Attr(7, 1) | 0x80)}},
        {"<highlight>d", "d", {Attr(15, 0)}},
        {"a<b", "a<b", std::vector<std::uint8_t>(3, Attr(7, 1))},
        // A tag deep in a long run ends the run where it stands.
        {"0123456789ab<red>c", "0123456789abc",
         [] {
             std::vector<std::uint8_t> v(12, Attr(7, 1));
             v.push_back(Attr(4, 1));
             return v;
         }()},
    };
    for (const auto& c : cases) {
        s.ClearScreen(test::Pc(7, 0));
        s.SetColour(test::Pc(7, 1));
        s.Locate(1, 1);
        s.PrintText(c.input);
        s.ResetColour();
        EXPECT_EQ(t.Text(1, 1, static_cast<int>(std::string(c.shown).size())), c.shown) << c.input;
        for (std::size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(t.Attr(static_cast<int>(i) + 1, 1), c.attrs[i]) << c.input << " cell " << i;
    }
}

TEST_F(ScreenTest, ReverseTagFromWhiteOnBlack) {
    s.SetColour(test::Pc(7, 0));
    s.PrintText("<reverse>R<normal>N");
    EXPECT_EQ(t.Attr(1, 1), Attr(0, 7));
    EXPECT_EQ(t.Attr(2, 1), Attr(7, 0));
}

TEST_F(ScreenTest, MonochromeMapsTagColoursAndBoxes) {
    t.display.monochrome = true;
    s.DetectDisplay();
    s.SetColour(test::Pc(9, 0));
    s.PrintText("a<red>b<bright red>c<underline>d");
    EXPECT_EQ(t.Attr(1, 1), Attr(15, 0));
    EXPECT_EQ(t.Attr(2, 1), Attr(7, 0));
    EXPECT_EQ(t.Attr(3, 1), Attr(15, 0));
    EXPECT_EQ(t.Attr(4, 1), Attr(1, 1));
    s.DrawBox({10, 10, 3, 3}, BoxStyle::Single, test::Pc(1, 0));
    EXPECT_EQ(t.Attr(10, 10), Attr(7, 0));
}

TEST_F(ScreenTest, LongRunsWrapAndKeepBytesThatLookLikeControls) {
    // Runs longer than a row, with bytes below 14 that the character output
    // does not act on (shown as glyphs) among those it does.
    s.SetColour(test::Pc(2, 1));
    s.Locate(75, 3);
    s.PrintText("abcdefgh\x01\x0b\x0cijklm");
    EXPECT_EQ(t.Text(75, 3, 6), "abcdef");
    EXPECT_EQ(t.Text(1, 4, 10), "gh\x01\x0b\x0cijklm");
    EXPECT_EQ(t.Attr(3, 4), Attr(2, 1));
    // A CR in the middle of a run goes back to column 1; the rest writes over.
    s.PrintText("xyz\rnopqrstuvwxyz0123456789");
    EXPECT_EQ(t.Text(1, 4, 23), "nopqrstuvwxyz0123456789");
    EXPECT_EQ(s.CursorColumn(), 24);
    EXPECT_EQ(s.CursorRow(), 4);
}

TEST_F(ScreenTest, TeletypeScrollsAtTheLastCell) {
    s.Locate(1, 1);
    s.PrintText("top");
    s.Locate(79, 25);
    s.PrintText("ab");  // the second character fills the last cell
    EXPECT_EQ(t.Text(1, 24, 1), " ");
    EXPECT_EQ(t.Text(79, 24, 2), "ab");
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_EQ(s.CursorRow(), 25);
    s.Locate(1, 1);
    EXPECT_NE(t.Text(1, 1, 3), "top");  // scrolled away
}

TEST_F(ScreenTest, PrintRawLineEndsScrollOnlyOnTheLastRow) {
    s.Locate(5, 3);
    s.PrintRaw("\r\n");
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_EQ(s.CursorRow(), 4);
    s.Locate(1, 1);
    s.PrintText("first");
    s.Locate(1, 25);
    s.PrintText("last");
    s.PrintRaw("\r\n");
    EXPECT_EQ(t.Text(1, 24, 4), "last");
    EXPECT_EQ(t.Text(1, 25, 4), "    ");
    EXPECT_EQ(s.CursorRow(), 25);
}

TEST_F(ScreenTest, LongScrollingKeepsRowsInOrderForEveryReader) {
    // More lines than rows, in colours of their own, scrolled through with and
    // without saves between them: every row reads back in screen order.
    auto line = [](int n) { return "line " + std::to_string(n); };
    s.Locate(1, 1);
    for (int n = 1; n <= 61; ++n) {
        s.SetColour(test::Pc(n % 15 + 1, 0));
        s.PrintText(line(n));
        s.PrintRaw("\r\n");
        if (n == 40) {
            const CellGrid shownAt40 = test::GridOf(s);
            const int saved = s.SaveScreen();
            s.ClearScreen(test::Pc(4, 4));
            s.RestoreScreen(saved);
            EXPECT_EQ(test::GridOf(s).cells, shownAt40.cells);
            s.Locate(1, 25);
        }
    }
    for (int row = 1; row <= 24; ++row) {
        const int n = 61 - 24 + row;
        EXPECT_EQ(t.Text(1, row, 8), (line(n) + "   ").substr(0, 8)) << "row " << row;
        EXPECT_EQ(t.Attr(1, row), Attr(n % 15 + 1, 0)) << "row " << row;
    }
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
    s.Present();
    EXPECT_EQ(t.display.shown.cells, test::GridOf(s).cells);
    // Drawing after the scroll lands on the rows the caller names.
    s.DrawBox({5, 23, 10, 3}, BoxStyle::Single, test::Pc(15, 1));
    EXPECT_EQ(t.Char(5, 23), 0xDA);
    EXPECT_EQ(t.Char(14, 25), 0xD9);
    EXPECT_EQ(t.Text(1, 22, 7), "line 59");
}

// A screen of 24 rows: teletype output scrolls at row 24 and leaves the grid's
// 25th row alone, which shows again when the screen grows; the cursor stays
// inside the screen.
TEST_F(ScreenTest, AScreenOf24RowsScrollsAboveTheRowItKeeps) {
    s.FillRect({1, 25, 80, 1}, " ", test::Pc(0, 7));  // a status row, as the frame draws it
    t.StartWithRows(kLeastRows);
    EXPECT_EQ(s.Size(), (Geometry{80, 24}));
    s.Locate(1, 25);
    EXPECT_EQ(s.CursorRow(), 24) << "no position below the screen";
    s.Locate(1, 1);
    for (int n = 1; n <= 30; ++n) {
        s.PrintText("line " + std::to_string(n));
        s.PrintRaw("\r\n");
    }
    EXPECT_EQ(s.CursorRow(), 24);
    EXPECT_EQ(t.Text(1, 23, 7), "line 30");
    EXPECT_EQ(t.Text(1, 1, 7), "line 8 ");
    s.Present();
    EXPECT_EQ(t.display.shown.rows, 24);
    EXPECT_EQ(t.display.shown.cells, test::GridOf(s).cells);

    t.display.size.rows = kRows;
    EXPECT_TRUE(s.FollowDisplaySize());
    EXPECT_FALSE(s.FollowDisplaySize()) << "the same size again";
    EXPECT_EQ(t.Text(1, 23, 7), "line 30") << "nothing moves";
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
    EXPECT_EQ(t.Attr(40, 25), Attr(0, 7)) << "the status row kept";

    // Shrunk with the cursor on row 25: it moves up onto the screen.
    s.Locate(10, 25);
    t.display.size.rows = kLeastRows;
    EXPECT_TRUE(s.FollowDisplaySize());
    EXPECT_EQ(s.CursorColumn(), 10);
    EXPECT_EQ(s.CursorRow(), 24);
}

TEST_F(ScreenTest, ScrollRowsMovesTheWholeGrid) {
    for (int row = 1; row <= kRows; ++row)
        s.FillRect({1, row, 80, 1}, std::string(1, static_cast<char>('A' + row - 1)), test::Pc(7, 0));
    s.Locate(3, 4);
    s.ScrollRows(2, test::Pc(7, 1));
    EXPECT_EQ(t.Char(1, 1), 'C');
    EXPECT_EQ(t.Char(80, 23), 'Y');
    EXPECT_EQ(t.Row(24), std::string(80, ' '));
    EXPECT_EQ(t.Attr(1, 25), Attr(7, 1));
    s.ScrollRows(-3, test::Pc(7, 0));
    EXPECT_EQ(t.Row(3), std::string(80, ' '));
    EXPECT_EQ(t.Char(1, 4), 'C');
    EXPECT_EQ(t.Char(1, 25), 'X');
    EXPECT_EQ(s.CursorColumn(), 3);
    EXPECT_EQ(s.CursorRow(), 4);
}

TEST_F(ScreenTest, RunningOutputIsShownWhenTheClockSaysAFrameIsDue) {
    // Lines as the pager prints them: text, CR LF, a frame check. The rule
    // itself is the pacer's (its own tests); here the screen follows it.
    int next = 1;
    auto lines = [&](int count) {
        for (int i = 0; i < count; ++i) {
            s.PrintText("line " + std::to_string(next++));
            s.PrintRaw("\r\n");
            s.PresentIfDue();
        }
    };
    s.Present();
    const int start = t.display.presents;
    t.clock.Advance(10000);
    lines(40);
    EXPECT_EQ(t.display.presents, start) << "a wait is no part of a frame";
    t.clock.Advance(17);
    lines(40);
    EXPECT_EQ(t.display.presents, start + 1);
    lines(40);
    EXPECT_EQ(t.display.presents, start + 1) << "the next frame starts its clock afresh";
}

TEST_F(ScreenTest, TabBellAndBackspace) {
    s.SetColour(test::Pc(14, 1));
    s.Locate(3, 2);
    s.PrintText("a\tb\x07");
    EXPECT_EQ(t.Text(3, 2, 7), "a     b");
    EXPECT_EQ(t.Attr(5, 2), Attr(7, 0));  // tab blanks keep their colour
    EXPECT_EQ(t.display.bells, 1);
    s.PrintText("\x08X");
    EXPECT_EQ(t.Text(9, 2, 1), "X");
}

TEST_F(ScreenTest, BoxFillAndShadow) {
    s.SetColour(test::Pc(3, 5));
    s.DrawBox({23, 9, 31, 6}, BoxStyle::Single, test::Pc(10, 1));
    EXPECT_EQ(t.Char(23, 9), 0xDA);
    EXPECT_EQ(t.Char(53, 9), 0xBF);
    EXPECT_EQ(t.Char(23, 14), 0xC0);
    EXPECT_EQ(t.Char(53, 14), 0xD9);
    EXPECT_EQ(t.Char(30, 9), 0xC4);
    EXPECT_EQ(t.Char(23, 12), 0xB3);
    EXPECT_EQ(t.Attr(23, 9), Attr(10, 1));
    EXPECT_EQ(t.Char(30, 12), ' ');
    EXPECT_EQ(t.Attr(30, 12), Attr(0, 1));
    EXPECT_EQ(t.Attr(54, 10), Attr(7, 0));  // no shadow unless asked for
    s.PrintText("x");
    EXPECT_EQ(t.Attr(1, 1), Attr(3, 5));  // colour unchanged by the box

    s.DrawBox({2, 2, 10, 3}, BoxStyle::Double, test::Pc(14, 4));
    EXPECT_EQ(t.Char(2, 2), 0xC9);
    EXPECT_EQ(t.Char(11, 4), 0xBC);

    s.DrawBox({60, 10, 5, 3}, BoxStyle::Single, test::Pc(15, 1));
    DrawShadow(s, {60, 10, 5, 3});
    for (auto [column, row] : {std::pair{65, 11}, {66, 12}, {62, 13}, {66, 13}}) {
        EXPECT_EQ(t.Char(column, row), 0xB0) << column << "," << row;
        EXPECT_EQ(t.Attr(column, row), Attr(8, 0)) << column << "," << row;
    }
    EXPECT_EQ(t.Attr(65, 10), Attr(7, 0));
    EXPECT_EQ(t.Attr(61, 13), Attr(7, 0));

    s.Locate(7, 7);
    s.FillRect({1, 4, 80, 21}, "\xB0", test::Pc(7, 0));
    for (int r = 4; r <= 24; ++r) EXPECT_EQ(t.Row(r), std::string(80, '\xB0'));
    EXPECT_EQ(s.CursorColumn(), 7);
    EXPECT_EQ(s.CursorRow(), 7);
}

TEST_F(ScreenTest, SnapshotRestoresOnEveryWayOut) {
    s.PrintText("one");
    const CellGrid before = test::GridOf(s);
    try {
        const ScreenSnapshot snapshot(s);
        s.ClearScreen(test::Pc(4, 4));
        throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(test::GridOf(s).cells, before.cells);
    {
        const ScreenSnapshot outer(s);
        s.Locate(1, 2);
        s.PrintText("two");
        {
            const ScreenSnapshot inner(s);
            s.ClearScreen(test::Pc(1, 1));
        }
        EXPECT_EQ(t.Text(1, 2, 3), "two") << "the inner snapshot gives back the outer's screen";
    }
    EXPECT_EQ(test::GridOf(s).cells, before.cells);
}

TEST_F(ScreenTest, SaveAndRestoreNest) {
    s.PrintText("one");
    const CellGrid before = test::GridOf(s);
    const int outer = s.SaveScreen();
    s.DrawBox({1, 1, 5, 5}, BoxStyle::Single, test::Pc(1, 2));
    const CellGrid middle = test::GridOf(s);
    const int inner = s.SaveScreen();
    s.ClearScreen(test::Pc(4, 4));
    s.Locate(9, 9);
    s.RestoreScreen(inner);
    EXPECT_EQ(test::GridOf(s).cells, middle.cells);
    s.RestoreScreen(outer);
    EXPECT_EQ(test::GridOf(s).cells, before.cells);
    EXPECT_EQ(s.CursorColumn(), 9);  // the cursor stays where the drawing left it
}

}  // namespace
}  // namespace tv
