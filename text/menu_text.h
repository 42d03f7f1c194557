// The text of a menu item: "&" before the character of its hot key, blanks
// around it to fill the menu's width. Every front end reads items by these
// rules: the screens draw the hot key in its own colour, the line mode names
// it in brackets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

inline constexpr char kHotKeyMarker = '&';

// The character of the item's hot key; nothing when its text marks none.
std::optional<std::uint8_t> MarkedHotKey(std::string_view text);
// True when the key (a character code) is that hot key: a letter in either case.
bool IsHotKey(std::uint8_t hotKey, std::uint16_t key);
// The text without the marker and without the blanks around it: the item's
// name as a label or a title.
std::string ItemLabel(std::string_view text);

// The item a hot key leads to from the item at `current` of `count` items:
// the first after it, wrapping round, of which hasKey(index) is true; the
// current one is looked at last, and only when a hot key chooses at once
// (withCurrent).
template <typename HasKey>
std::optional<std::size_t> NextItemWithHotKey(std::size_t count, std::size_t current, bool withCurrent,
                                              HasKey&& hasKey) {
    if (count == 0) return std::nullopt;
    const std::size_t examined = withCurrent ? count : count - 1;
    for (std::size_t step = 1; step <= examined; ++step) {
        const std::size_t i = (current + step) % count;
        if (hasKey(i)) return i;
    }
    return std::nullopt;
}

}  // namespace tv
