// The menu engine: draws the items of the one menu table, moves the highlight
// by cursor keys, Tab, Home, End, hot keys and the mouse, and returns the chosen
// item's number (0 for Esc). It draws the items only; the box around them is
// the calling screen's.
#include "tui/menu.h"

#include <algorithm>
#include <cstdlib>

#include "text/menu_text.h"

namespace tv {

namespace {

constexpr int kCrossWeight = 128;  // a step across rows (or columns) costs this much
constexpr int kFarthest = 4095;    // candidates this far or farther are never taken
constexpr int kWrapLow = 0, kWrapHigh = 100;

struct ShownChar {
    std::uint8_t ch;
    bool hot;
};

// The characters an item shows, each marked when it is the hot-key character.
std::vector<ShownChar> ShownText(const std::string& text, HotKeyStyle hotKeyStyle) {
    std::vector<ShownChar> shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (hotKeyStyle == HotKeyStyle::Marked && c == kHotKeyMarker && i + 1 < text.size()) {
            shown.push_back({static_cast<std::uint8_t>(text[++i]), true});
        } else {
            shown.push_back({c, hotKeyStyle == HotKeyStyle::FirstLetter && i == 0});
        }
    }
    return shown;
}

}  // namespace

std::vector<MenuItem> MenuColumn(std::span<const char* const> texts, Position first, int width) {
    std::vector<MenuItem> items;
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.push_back({.text = texts[i], .at = {first.column, first.row + static_cast<int>(i)}, .width = width});
    return items;
}

void MenuEngine::TakeItems(const std::vector<MenuItem>& items) {
    if (table_.capacity() < kMenuTableSize) table_.reserve(kMenuTableSize);
    table_.clear();
    // Numbers follow the places in the list, counting the empty items left out.
    const std::size_t count = std::min(items.size(), kMenuTableSize);
    for (std::size_t place = 0; place < count; ++place) {
        if (items[place].text.empty()) continue;
        table_.push_back({items[place], static_cast<int>(place + 1)});
        std::string& text = table_.back().item.text;
        if (text.size() > kLineMax) text.resize(kLineMax);
    }
}

std::size_t MenuEngine::IndexOfNumber(int number) const {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i].number == number) return i;
    return 0;
}

void MenuEngine::DrawNormal(const MenuItem& item) {
    screen_.Locate(item.at.column, item.at.row);
    const std::vector<ShownChar> shown = ShownText(item.text, style_.hotKeyStyle);
    for (const ShownChar& s : shown) screen_.PutCell(s.ch, s.hot ? style_.hotKey : style_.normal);
    for (int cell = static_cast<int>(shown.size()); cell < item.width; ++cell) screen_.PutCell(' ', style_.fill);
}

void MenuEngine::DrawHighlighted(const MenuItem& item) {
    screen_.Locate(item.at.column, item.at.row);
    const std::vector<ShownChar> shown = ShownText(item.text, style_.hotKeyStyle);
    for (int cell = 0; cell < item.width; ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        screen_.PutCell(i < shown.size() ? shown[i].ch : ' ', style_.highlight);
    }
}

void MenuEngine::MoveTo(std::size_t index) {
    if (index == current_) return;
    const int group = table_[index].item.group;
    for (const Entry& e : table_)
        if (e.item.group == 0 || e.item.group == group) DrawNormal(e.item);
    DrawHighlighted(table_[index].item);
    current_ = index;
}

std::ptrdiff_t MenuEngine::SpatialMove(std::uint16_t key) const {
    const MenuItem& cur = table_[current_].item;
    const bool vertical = key == keys::kUp || key == keys::kDown;
    const bool towardsLow = key == keys::kUp || key == keys::kLeft;
    int reference = vertical ? cur.at.row : cur.at.column;
    for (;;) {
        std::ptrdiff_t best = -1;
        int bestDistance = kFarthest;
        for (std::size_t i = table_.size(); i-- > 0;) {
            const MenuItem& item = table_[i].item;
            if (item.group != cur.group) continue;
            const int along = vertical ? item.at.row : item.at.column;
            const bool beyond = towardsLow ? along < reference : along > reference;
            if (!beyond) continue;
            const int across = vertical ? item.at.column - cur.at.column : item.at.row - cur.at.row;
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
    if (item.keyCode != 0 && item.keyCode == key) return true;
    if (style_.hotKeyStyle == HotKeyStyle::FirstLetter) return IsHotKey(static_cast<std::uint8_t>(item.text[0]), key);
    const std::optional<std::uint8_t> hotKey = MarkedHotKey(item.text);
    return hotKey && IsHotKey(*hotKey, key);
}

std::ptrdiff_t MenuEngine::HotKeySearch(std::uint16_t key) const {
    const int group = table_[current_].item.group;
    const std::optional<std::size_t> found = NextItemWithHotKey(
        table_.size(), current_, style_.hotKeySelects,
        [&](std::size_t i) { return table_[i].item.group == group && Matches(table_[i].item, key); });
    return found ? static_cast<std::ptrdiff_t>(*found) : -1;
}

std::ptrdiff_t MenuEngine::ItemAt(int column, int row) const {
    // The cell just right of an item's last cell belongs to it too.
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const MenuItem& item = table_[i].item;
        if (item.at.row == row && item.at.column <= column && column <= item.at.column + item.width)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

MenuEngine::Outcome MenuEngine::ActOnKey(std::uint16_t key) {
    switch (key) {
        case keys::kEnter:
            return Outcome::Chosen;
        case keys::kEscape:
            return Outcome::Escaped;
        case keys::kUp:
        case keys::kDown:
        case keys::kLeft:
        case keys::kRight:
            if (const std::ptrdiff_t i = SpatialMove(key); i >= 0) MoveTo(static_cast<std::size_t>(i));
            return Outcome::Running;
        case keys::kTab:
            MoveTo((current_ + 1) % table_.size());
            return Outcome::Running;
        case keys::kShiftTab:
            MoveTo(current_ == 0 ? table_.size() - 1 : current_ - 1);
            return Outcome::Running;
        case keys::kHome:
            MoveTo(0);
            return Outcome::Running;
        case keys::kEnd:
            MoveTo(table_.size() - 1);
            return Outcome::Running;
        default:
            break;
    }
    const std::ptrdiff_t i = HotKeySearch(key);
    if (i < 0) return Outcome::Running;
    MoveTo(static_cast<std::size_t>(i));
    return style_.hotKeySelects ? Outcome::Chosen : Outcome::Running;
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

void MenuEngine::FollowWheel() {
    const int steps = keyboard_.TakeWheelSteps();
    for (int i = 0; i < std::abs(steps); ++i) ActOnKey(steps < 0 ? keys::kUp : keys::kDown);
}

void MenuEngine::EndRun(const Screen::ColourState& colours) {
    screen_.RestoreColours(colours);
    screen_.ShowCursor();
    if (keyboard_.MousePresent()) keyboard_.ResetMouse();
}

int MenuEngine::Run(const std::vector<MenuItem>& items, int highlight, const MenuStyle& style) {
    style_ = style;
    TakeItems(items);
    if (table_.empty()) return 0;  // nothing that could be chosen

    const Screen::ColourState colours = screen_.SaveColours();
    screen_.HideCursor();
    for (const Entry& e : table_) DrawNormal(e.item);
    current_ = IndexOfNumber(highlight);
    DrawHighlighted(table_[current_].item);
    if (!keyboard_.MouseLooked()) keyboard_.DetectMouse();
    following_ = false;
    keyboard_.TakeWheelSteps();  // turned before this menu was shown: not for it

    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        if (keyboard_.KeyAvailable()) {
            outcome = ActOnKey(keyboard_.ReadKey());
            continue;
        }
        if (keyboard_.MousePresent()) {
            outcome = FollowMouse();
            if (outcome != Outcome::Running) break;
            FollowWheel();
        }
        keyboard_.WaitForInput();  // nothing to do until the next key or mouse event
    }
    EndRun(colours);
    return outcome == Outcome::Escaped ? 0 : table_[current_].number;
}

}  // namespace tv
