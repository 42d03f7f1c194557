// The menu engine: draws the items of the one menu table, moves the highlight
// by cursor keys, Tab, Home, End, hot keys and the mouse, and returns the chosen
// item's number (0 for Esc). It draws the items only; the box around them is
// the calling screen's.
#include "tui/menu.h"

#include <algorithm>
#include <cstdlib>

namespace tv {

namespace {

constexpr char kMarker = '&';
constexpr int kCrossWeight = 128;   // a step across rows (or columns) costs this much
constexpr int kFarthest = 4095;     // candidates this far or farther are never taken
constexpr int kWrapLow = 0, kWrapHigh = 100;

// The same letter in the other case, or 0 for a key that is not a letter.
std::uint16_t OtherCase(std::uint16_t key) {
    if (key >= 'A' && key <= 'Z') return static_cast<std::uint16_t>(key + 32);
    if (key >= 'a' && key <= 'z') return static_cast<std::uint16_t>(key - 32);
    return 0;
}

bool SameLetter(std::uint8_t c, std::uint16_t key) {
    if (c == key) return true;
    const std::uint16_t other = OtherCase(key);
    return other != 0 && c == other;
}

struct ShownChar {
    std::uint8_t ch;
    bool hot;
};

// The characters an item shows, each marked when it is the hot-key character.
std::vector<ShownChar> ShownText(const std::string& text, int hotKeyStyle) {
    std::vector<ShownChar> shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (hotKeyStyle == 0 && c == kMarker && i + 1 < text.size()) {
            shown.push_back({static_cast<std::uint8_t>(text[++i]), true});
        } else {
            shown.push_back({c, hotKeyStyle != 0 && i == 0});
        }
    }
    return shown;
}

}  // namespace

void MenuEngine::BeginMenu() {
    if (table_.capacity() < kMenuTableSize) table_.reserve(kMenuTableSize);
    table_.clear();
}

void MenuEngine::AddMenuItem(std::uint16_t keyCode, int group, int width, int row, int column,
                             std::string_view text) {
    if (table_.size() >= kMenuTableSize) return;  // the table holds 40 items
    MenuItem item;
    item.Text = std::string(text.substr(0, kMenuTextMax));
    item.Column = column;
    item.Row = row;
    item.Width = width;
    item.Group = group;
    item.KeyCode = keyCode;
    table_.push_back(std::move(item));
}

void MenuEngine::SetMenuColours(int normalFore, int normalBack, int hotFore, int hotBack, int highlightFore,
                                int highlightBack, int fillFore, int fillBack, int hotKeySelects, int hotKeyStyle,
                                int unused, int boxShadow) {
    colours_ = MenuColours{normalFore,    normalBack, hotFore,  hotBack,       highlightFore, highlightBack,
                           fillFore,      fillBack,   hotKeySelects, hotKeyStyle, unused,        boxShadow};
    screen_.boxShadow = boxShadow != 0;
}

void MenuEngine::RemoveEmptyItems() {
    // Numbers follow the places in the definition, counting the removed items too.
    const std::size_t defined = count_;
    std::size_t index = 0;
    for (std::size_t place = 1; place <= defined; ++place) {
        if (table_[index].Text.empty()) {
            table_.erase(table_.begin() + static_cast<std::ptrdiff_t>(index));
            --count_;
        } else {
            table_[index++].Number = static_cast<int>(place);
        }
    }
}

void MenuEngine::DrawNormal(const MenuItem& item) {
    if (item.Text.empty()) return;
    const MenuColours& c = colours_;
    screen_.Locate(item.Column, item.Row);
    const std::vector<ShownChar> shown = ShownText(item.Text, c.HotKeyStyle);
    for (const ShownChar& s : shown) {
        if (s.hot)
            screen_.PutCell(s.ch, c.HotFore, c.HotBack);
        else
            screen_.PutCell(s.ch, c.NormalFore, c.NormalBack);
    }
    for (int cell = static_cast<int>(shown.size()); cell < item.Width; ++cell)
        screen_.PutCell(' ', c.FillFore, c.FillBack);
}

void MenuEngine::DrawHighlighted(const MenuItem& item) {
    const MenuColours& c = colours_;
    screen_.Locate(item.Column, item.Row);
    const std::vector<ShownChar> shown = ShownText(item.Text, c.HotKeyStyle);
    for (int cell = 0; cell < item.Width; ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        screen_.PutCell(i < shown.size() ? shown[i].ch : ' ', c.HighlightFore, c.HighlightBack);
    }
}

void MenuEngine::MoveTo(std::size_t index) {
    if (index == current_) return;
    const int group = table_[index].Group;
    for (std::size_t i = 0; i < count_; ++i)
        if (table_[i].Group == 0 || table_[i].Group == group) DrawNormal(table_[i]);
    DrawHighlighted(table_[index]);
    current_ = index;
}

std::ptrdiff_t MenuEngine::SpatialMove(std::uint16_t key) const {
    const MenuItem& cur = table_[current_];
    const bool vertical = key == keys::kUp || key == keys::kDown;
    const bool towardsLow = key == keys::kUp || key == keys::kLeft;
    int reference = vertical ? cur.Row : cur.Column;
    for (;;) {
        std::ptrdiff_t best = -1;
        int bestDistance = kFarthest;
        for (std::size_t i = count_; i-- > 0;) {
            const MenuItem& item = table_[i];
            if (item.Group != cur.Group) continue;
            const int along = vertical ? item.Row : item.Column;
            const bool beyond = towardsLow ? along < reference : along > reference;
            if (!beyond) continue;
            const int across = vertical ? item.Column - cur.Column : item.Row - cur.Row;
            const int distance = std::abs(along - reference) + kCrossWeight * std::abs(across);
            if (distance < kFarthest && distance <= bestDistance) {
                best = static_cast<std::ptrdiff_t>(i);
                bestDistance = distance;
            }
        }
        if (best >= 0) return best;
        if (reference == kWrapLow || reference == kWrapHigh) return -1;
        reference = towardsLow ? kWrapHigh : kWrapLow;  // wrap round once
    }
}

bool MenuEngine::Matches(const MenuItem& item, std::uint16_t key) const {
    if (item.KeyCode != 0 && item.KeyCode == key) return true;
    if (item.Text.empty()) return false;
    if (colours_.HotKeyStyle != 0) return SameLetter(static_cast<std::uint8_t>(item.Text[0]), key);
    const std::size_t marker = item.Text.find(kMarker);
    if (marker == std::string::npos || marker + 1 >= item.Text.size()) return false;
    return SameLetter(static_cast<std::uint8_t>(item.Text[marker + 1]), key);
}

std::ptrdiff_t MenuEngine::HotKeySearch(std::uint16_t key) const {
    const int group = table_[current_].Group;
    // The items after the current one, wrapping round; the current one last,
    // and only when a hot key chooses at once.
    const std::size_t examined = colours_.HotKeySelects != 0 ? count_ : count_ - 1;
    for (std::size_t step = 1; step <= examined; ++step) {
        const std::size_t i = (current_ + step) % count_;
        if (table_[i].Group != group) continue;
        if (Matches(table_[i], key)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::ptrdiff_t MenuEngine::ItemAt(int column, int row) const {
    // The cell just right of an item's last cell belongs to it too.
    for (std::size_t i = 0; i < count_; ++i) {
        const MenuItem& item = table_[i];
        if (item.Row == row && item.Column <= column && column <= item.Column + item.Width)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

MenuEngine::Outcome MenuEngine::ActOnKey(std::uint16_t key) {
    switch (key) {
        case keys::kEnter:
            return Outcome::Chosen;
        case keys::kEsc:
            return Outcome::Escaped;
        case keys::kUp:
        case keys::kDown:
        case keys::kLeft:
        case keys::kRight:
            if (const std::ptrdiff_t i = SpatialMove(key); i >= 0) MoveTo(static_cast<std::size_t>(i));
            return Outcome::Running;
        case keys::kTab:
            MoveTo((current_ + 1) % count_);
            return Outcome::Running;
        case keys::kShiftTab:
            MoveTo(current_ == 0 ? count_ - 1 : current_ - 1);
            return Outcome::Running;
        case keys::kHome:
            MoveTo(0);
            return Outcome::Running;
        case keys::kEnd:
            MoveTo(count_ - 1);
            return Outcome::Running;
        default:
            break;
    }
    const std::ptrdiff_t i = HotKeySearch(key);
    if (i < 0) return Outcome::Running;
    MoveTo(static_cast<std::size_t>(i));
    return colours_.HotKeySelects != 0 ? Outcome::Chosen : Outcome::Running;
}

MenuEngine::Outcome MenuEngine::FollowMouse() {
    if (keyboard_.MouseButtonDown()) {
        // The highlight follows the pointer from item to item while the button is held.
        following_ = true;
        pressColumn_ = keyboard_.MouseColumn();
        pressRow_ = keyboard_.MouseRow();
        if (const std::ptrdiff_t i = ItemAt(pressColumn_, pressRow_); i >= 0) MoveTo(static_cast<std::size_t>(i));
        return Outcome::Running;
    }
    if (!following_) return Outcome::Running;
    // Released: the item under the last recorded cell is chosen; off every item
    // the press is forgotten.
    following_ = false;
    const std::ptrdiff_t i = ItemAt(pressColumn_, pressRow_);
    if (i < 0) return Outcome::Running;
    MoveTo(static_cast<std::size_t>(i));
    return Outcome::Chosen;
}

void MenuEngine::EndRun(const Screen::ColourState& colours) {
    screen_.RestoreColours(colours);
    screen_.ShowCursor();
    if (keyboard_.MousePresent()) {
        keyboard_.HidePointer();
        keyboard_.ResetMouse();
    }
    colours_.BoxShadow = 0;
    screen_.boxShadow = false;
}

int MenuEngine::RunMenu(int count) {
    count_ = std::min(static_cast<std::size_t>(std::max(count, 0)), table_.size());
    RemoveEmptyItems();
    if (count_ == 0) return 0;  // nothing that could be chosen

    const Screen::ColourState colours = screen_.SaveColours();
    screen_.HideCursor();
    for (std::size_t i = 0; i < count_; ++i) DrawNormal(table_[i]);
    current_ = 0;
    DrawHighlighted(table_[0]);
    if (!keyboard_.MouseLooked()) keyboard_.DetectMouse();
    if (keyboard_.MousePresent()) keyboard_.ShowPointer();
    following_ = false;

    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        if (keyboard_.KeyAvailable()) {
            outcome = ActOnKey(keyboard_.ReadKey());
            continue;
        }
        if (keyboard_.MousePresent()) {
            outcome = FollowMouse();
            if (outcome != Outcome::Running) break;
        }
        keyboard_.WaitForInput();  // nothing to do until the next key or mouse event
    }
    EndRun(colours);
    return outcome == Outcome::Escaped ? 0 : table_[current_].Number;
}

}  // namespace tv
