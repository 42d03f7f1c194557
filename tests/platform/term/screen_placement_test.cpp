// Where the screen stands on terminals of many sizes, and when the notice of
// a terminal too small is shown: each case a run of window sizes, the last
// one's change and the placement after it.
#include "platform/term/screen_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

struct Case {
    const char* what;
    std::vector<std::optional<WindowSize>> windows;  // followed in turn; nullopt: Forget()
    const char* notice;                              // the last change's notice text, nullptr for none
    bool resized, moved, redraw;
    bool tooSmall;
    int rows, originColumn, originRow;
};

// A stand-in for "the terminal does not tell its size".
const std::optional<WindowSize> kUnknown = WindowSize{0, 0};

TEST(ScreenPlacementTest, FollowsTheTerminalsSize) {
    // clang-format off
    const Case cases[] = {
        {"80 x 25: the screen fills it", {WindowSize{80, 25}}, nullptr, false, false, false, false, 25, 0, 0},
        {"a size not told: the corner, 25 rows", {kUnknown}, nullptr, false, false, false, false, 25, 0, 0},
        {"a larger one: centred", {WindowSize{101, 30}}, nullptr, false, true, true, false, 25, 10, 2},
        {"24 rows: a screen of 24", {WindowSize{80, 24}}, nullptr, true, false, false, false, 24, 0, 0},
        {"back to 25 rows", {WindowSize{80, 24}, WindowSize{80, 25}}, nullptr, true, false, false, false, 25, 0, 0},
        {"too narrow: the notice", {WindowSize{79, 30}}, "this one is 79 x 30.", false, false, false, true, 25, 0, 0},
        {"too low: the notice", {WindowSize{120, 23}}, "this one is 120 x 23.", false, false, false, true, 25, 0, 0},
        {"the same small size again: no second notice", {WindowSize{60, 20}, WindowSize{60, 20}}, nullptr, false, false, false, true, 25, 0, 0},
        {"another small size: its own notice", {WindowSize{60, 20}, WindowSize{61, 20}}, "this one is 61 x 20.", false, false, false, true, 25, 0, 0},
        {"the terminal cleared: the notice again", {WindowSize{60, 20}, std::nullopt, WindowSize{60, 20}}, "this one is 60 x 20.", false, false, false, true, 25, 0, 0},
        {"large enough again: drawn whole where it was", {WindowSize{60, 20}, WindowSize{80, 25}}, nullptr, false, false, true, false, 25, 0, 0},
        {"large enough again and larger: centred", {WindowSize{60, 20}, WindowSize{90, 24}}, nullptr, true, true, true, false, 24, 5, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        ScreenPlacement placement;
        ScreenPlacement::Change change;
        for (const std::optional<WindowSize>& window : c.windows) {
            if (window) change = placement.Follow(window);
            else placement.Forget();
        }
        if (c.notice) {
            ASSERT_TRUE(change.notice) << c.what;
            EXPECT_NE(change.notice->find("Tanveron needs a terminal of at least 80 x 24;\r\n" + std::string(c.notice)),
                      std::string::npos)
                << c.what << ": " << *change.notice;
        } else {
            EXPECT_FALSE(change.notice) << c.what;
        }
        EXPECT_EQ(change.resized, c.resized) << c.what;
        EXPECT_EQ(change.moved, c.moved) << c.what;
        EXPECT_EQ(change.redraw, c.redraw) << c.what;
        EXPECT_EQ(placement.TooSmall(), c.tooSmall) << c.what;
        EXPECT_EQ(placement.Size().rows, c.rows) << c.what;
        EXPECT_EQ(placement.OriginColumn(), c.originColumn) << c.what;
        EXPECT_EQ(placement.OriginRow(), c.originRow) << c.what;
    }
}

}  // namespace
}  // namespace tv
