// The menu engine: items at fixed positions with hot keys, one highlighted,
// chosen by Enter, hot key or mouse; Run returns the item's number or 0.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/text_limits.h"
#include "tui/drawing.h"
#include "tui/keyboard.h"
#include "tui/screen.h"

namespace tv {

constexpr std::size_t kMenuTableSize = 40;

// Where an item's hot key is: the character after an "&" in its text, or its
// first character.
enum class HotKeyStyle { Marked, FirstLetter };

struct MenuStyle {
    Colours normal;
    Colours hotKey;
    Colours highlight;
    Colours fill;               // the blanks after the text, up to the item's width
    bool hotKeySelects = true;  // a hot key chooses at once (or only moves the highlight)
    HotKeyStyle hotKeyStyle = HotKeyStyle::Marked;
};

// The look every menu of the program has.
inline constexpr MenuStyle kStandardMenuStyle{
    .normal = {Colour::BrightWhite, Colour::Blue},
    .hotKey = {Colour::Yellow, Colour::Blue},
    .highlight = {Colour::BrightWhite, Colour::Green},
    .fill = {Colour::BrightWhite, Colour::Blue},
    .hotKeySelects = true,
    .hotKeyStyle = HotKeyStyle::Marked,
};

struct MenuItem {
    std::string text;  // may hold the "&" marker; an empty item is left out
    Position at;
    int width = 0;
    int group = 0;              // moves stay within the group; 0 is drawn with every group
    std::uint16_t keyCode = 0;  // a key that chooses the item besides its hot key
};

// The items of a column of one-line items, all of one width, from a row down.
std::vector<MenuItem> MenuColumn(std::span<const char* const> texts, Position first, int width);

class MenuEngine {
public:
    MenuEngine(Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

    // Draws the items (at most 40; texts cut to 121 characters), highlights the
    // item numbered highlight (the first when there is none) and returns the
    // number of the item chosen, 0 for Esc. Items are numbered by their place in
    // the list, left-out empty items counted.
    int Run(const std::vector<MenuItem>& items, int highlight = 1, const MenuStyle& style = kStandardMenuStyle);

private:
    enum class Outcome { Running, Chosen, Escaped };

    struct Entry {
        MenuItem item;
        int number;
    };

    void TakeItems(const std::vector<MenuItem>& items);
    void DrawNormal(const MenuItem& item);
    void DrawHighlighted(const MenuItem& item);
    void MoveTo(std::size_t index);
    Outcome ActOnKey(std::uint16_t key);
    Outcome FollowMouse();
    // The wheel moves the highlight as Up and Down do, one item a step.
    void FollowWheel();
    void EndRun(const Screen::ColourState& colours);
    std::ptrdiff_t SpatialMove(std::uint16_t key) const;
    std::ptrdiff_t HotKeySearch(std::uint16_t key) const;
    bool Matches(const MenuItem& item, std::uint16_t key) const;
    std::size_t IndexOfNumber(int number) const;
    std::ptrdiff_t ItemAt(int column, int row) const;

    Screen& screen_;
    Keyboard& keyboard_;
    std::vector<Entry> table_;
    MenuStyle style_;
    std::size_t current_ = 0;  // index of the highlighted item
    bool following_ = false;   // a button press is being followed
    int pressColumn_ = 0, pressRow_ = 0;
};

}  // namespace tv
