// The text of a menu item: "&" before the character of its hot key, blanks
// around it to fill the menu's width. Every front end reads items by these
// rules: the screens draw the hot key in its own colour, the line mode names
// it in brackets.
#pragma once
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

}  // namespace tv
