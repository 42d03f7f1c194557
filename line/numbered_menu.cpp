// The line mode's menus.
#include "line/numbered_menu.h"

#include <algorithm>
#include <charconv>

#include "text/menu_text.h"

namespace tv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Shown(std::uint8_t hotKey) {
    return hotKey >= 'a' && hotKey <= 'z' ? static_cast<char>(hotKey - 'a' + 'A') : static_cast<char>(hotKey);
}

std::string Question(std::size_t count, int highlight) {
    return "Choose 1-" + std::to_string(count) + " or a letter; Enter for " + std::to_string(highlight) +
           ", q to go back: ";
}

// The item the answer chooses (1-based), 0 to go back, nothing when it
// chooses nothing.
std::optional<int> ChoiceOf(const LineAnswer& answer, std::span<const NumberedItem> items, int highlight) {
    if (answer.IsEscape()) return 0;
    const std::string_view typed = answer.Trimmed();
    if (typed.empty()) return highlight;
    if (typed == "q" || typed == "Q") return 0;
    if (std::all_of(typed.begin(), typed.end(), IsDigit)) {
        int number = 0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
        if (error == std::errc() && number >= 1 && number <= static_cast<int>(items.size())) return number;
        return std::nullopt;
    }
    if (typed.size() != 1) return std::nullopt;
    const auto key = static_cast<std::uint8_t>(typed.front());
    const std::optional<std::size_t> found =
        NextItemWithHotKey(items.size(), static_cast<std::size_t>(highlight - 1), true, [&](std::size_t i) {
            const std::optional<std::uint8_t> hotKey = MarkedHotKey(items[i].text);
            return hotKey && IsHotKey(*hotKey, key);
        });
    if (!found) return std::nullopt;
    return static_cast<int>(*found) + 1;
}

}  // namespace

std::string ListedItem(int number, const NumberedItem& item) {
    std::string line = (number < 10 ? "  " : " ") + std::to_string(number) + ") " + ItemLabel(item.text);
    if (const std::optional<std::uint8_t> hotKey = MarkedHotKey(item.text);
        hotKey && !IsDigit(static_cast<char>(*hotKey)))
        line += std::string(" [") + Shown(*hotKey) + "]";
    if (item.value) line += ": " + *item.value;
    return line;
}

int RunNumberedMenu(LineConsole& console, std::string_view title, std::span<const NumberedItem> items, int highlight) {
    highlight = std::clamp(highlight, 1, static_cast<int>(items.size()));
    console.Blank();
    console.Say(title);
    for (std::size_t i = 0; i < items.size(); ++i) console.Say(ListedItem(static_cast<int>(i) + 1, items[i]));
    const std::string question = Question(items.size(), highlight);
    for (;;) {
        if (const std::optional<int> choice = ChoiceOf(console.Ask(question), items, highlight)) return *choice;
        console.Say("Please answer with a number from 1 to " + std::to_string(items.size()) +
                    ", a letter in brackets, Enter or q.");
    }
}

}  // namespace tv
