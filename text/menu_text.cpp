// The rules of menu items' texts.
#include "text/menu_text.h"

namespace tv {

namespace {

// The same letter in the other case, or 0 for a key that is not a letter.
std::uint16_t OtherCase(std::uint16_t key) {
    if (key >= 'A' && key <= 'Z') return static_cast<std::uint16_t>(key + 32);
    if (key >= 'a' && key <= 'z') return static_cast<std::uint16_t>(key - 32);
    return 0;
}

}  // namespace

std::optional<std::uint8_t> MarkedHotKey(std::string_view text) {
    const std::size_t marker = text.find(kHotKeyMarker);
    if (marker == std::string_view::npos || marker + 1 >= text.size()) return std::nullopt;
    return static_cast<std::uint8_t>(text[marker + 1]);
}

bool IsHotKey(std::uint8_t hotKey, std::uint16_t key) {
    if (hotKey == key) return true;
    const std::uint16_t other = OtherCase(key);
    return other != 0 && hotKey == other;
}

std::string ItemLabel(std::string_view text) {
    std::string label;
    for (const char c : text)
        if (c != kHotKeyMarker) label.push_back(c);
    const std::size_t first = label.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

}  // namespace tv
