// The rules of menu items' texts and of colour tags, which every front end
// reads alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/colour_tags.h"
#include "text/menu_text.h"

namespace tv {
namespace {

TEST(MenuText, TheHotKeyIsTheCharacterAfterTheMarker) {
    EXPECT_EQ(MarkedHotKey(" E&xit this program "), 'x');
    EXPECT_EQ(MarkedHotKey(" Features &1 "), '1');
    EXPECT_EQ(MarkedHotKey(" no marker "), std::nullopt);
    EXPECT_EQ(MarkedHotKey("ends with &"), std::nullopt);
    EXPECT_TRUE(IsHotKey('x', 'X'));
    EXPECT_TRUE(IsHotKey('B', 'b'));
    EXPECT_TRUE(IsHotKey('1', '1'));
    EXPECT_FALSE(IsHotKey('1', '!'));
    EXPECT_FALSE(IsHotKey('x', 'y'));
    EXPECT_EQ(ItemLabel(" BBS's '&Online Since' Date    "), "BBS's 'Online Since' Date");
    EXPECT_EQ(ItemLabel("   "), "");
}

TEST(MenuText, AHotKeyLeadsToTheNextItemThatHasIt) {
    // Items 0 and 3 have the key.
    const auto hasKey = [](std::size_t i) { return i == 0 || i == 3; };
    EXPECT_EQ(NextItemWithHotKey(5, 0, true, hasKey), 3u);
    EXPECT_EQ(NextItemWithHotKey(5, 3, true, hasKey), 0u) << "wrapping round";
    EXPECT_EQ(NextItemWithHotKey(5, 1, true, hasKey), 3u);
    const auto onlyFirst = [](std::size_t i) { return i == 0; };
    EXPECT_EQ(NextItemWithHotKey(5, 0, true, onlyFirst), 0u) << "the current one last";
    EXPECT_EQ(NextItemWithHotKey(5, 0, false, onlyFirst), std::nullopt) << "and only when a hot key chooses";
    EXPECT_EQ(NextItemWithHotKey(0, 0, true, onlyFirst), std::nullopt);
}

// Tagged text as the runs and tags it is made of: "[tag]" for each tag.
std::string Pieces(std::string_view text) {
    std::string out;
    ReadTaggedText(
        text, [&](std::string_view run) { out += "(" + std::string(run) + ")"; },
        [&](const ColourTag& tag) {
            out += "[" + std::to_string(static_cast<int>(tag.kind)) + ":" + std::to_string(tag.colour) + "]";
        });
    return out;
}

TEST(ColourTags, TextIsReadAsRunsAndTags) {
    struct Case {
        const char* text;
        const char* pieces;
    };
    const Case cases[] = {
        {"plain", "(plain)"},
        {"<yellow>1.<normal>", "[0:14](1.)[4:0]"},
        {"<Bright White>x", "[0:15](x)"},
        {"a ~<b> c", "(a )(<)(b> c)"},
        {"1 < 2", "(1 < 2)"},
        {"<nonsense> too", "(<nonsense> too)"},
        {"<<red>", "(<<red>)"},
        {"end <", "(end <)"},
        {"<bold><blink><highlight><reverse><underline>", "[1:0][2:0][3:0][5:0][6:0]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

}  // namespace
}  // namespace tv
