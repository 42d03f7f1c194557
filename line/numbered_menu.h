// A menu of the line mode: its items listed with their numbers and hot keys
// ("1) Examine Information Packet [E]"), then one question that takes a
// number, a hot key, Enter for the item the full-screen menu would have
// highlighted, or q or Esc to go back.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "line/console.h"

namespace tv {

struct NumberedItem {
    std::string_view text;             // "&" before the hot key, blank-padded
    std::optional<std::string> value;  // shown after the name (a form's answer)
};

// Lists the items under the title and asks until one is chosen; returns its
// number (counted from 1), or 0 for q or Esc. A hot key leads to the first
// item after the highlighted one that has it, as the full-screen menu looks
// for it. An answer that chooses nothing is said so, and the question comes
// again.
int RunNumberedMenu(LineConsole& console, std::string_view title, std::span<const NumberedItem> items, int highlight);

// How an item is listed: "3) Generate Application Form [G]". A hot key that
// is a digit is not named: digits choose by number.
std::string ListedItem(int number, const NumberedItem& item);

}  // namespace tv
