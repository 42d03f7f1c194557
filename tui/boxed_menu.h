// The small boxed menus of the program (the main menu, the packet menu and the
// form menu): one column of items in a framed box with a shadow, the last item
// the way out. Each other item opens a screen over the menu; when it returns,
// the screen under it is restored and the menu goes on as the item says.
#pragma once
#include <array>
#include <vector>

#include "tui/boxes.h"
#include "tui/services.h"

namespace tv {

constexpr int kBoxedMenuItems = 4;
constexpr int kBoxedItemWidth = 29;

struct BoxedMenu {
    Position corner;  // the box's top-left corner; the items stand one cell in
    std::array<const char*, kBoxedMenuItems> texts;

    Rect Box() const { return {corner.column, corner.row, kBoxedItemWidth + 2, kBoxedMenuItems + 2}; }
    std::vector<MenuItem> Items() const {
        return MenuColumn(texts, {corner.column + 1, corner.row + 1}, kBoxedItemWidth);
    }
};

// How the menu goes on once an item's screen has returned.
struct AfterItem {
    int highlight = 1;           // the item the menu comes back on
    bool dropTypedAhead = true;  // the keys typed meanwhile, and the last key, are dropped
    bool close = false;          // the menu closes as well
};

// Draws the box and runs the menu, the highlight first on the item given,
// until Esc or its last item; returns how the item that closed it ended (the
// default for Esc and the last item). openItem takes the item's number and
// returns its AfterItem.
template <typename OpenItem>
AfterItem RunBoxedMenu(Services& ui, const BoxedMenu& menu, OpenItem&& openItem, int highlight = 1) {
    DrawMenuBox(ui.screen, menu.Box());
    const std::vector<MenuItem> items = menu.Items();
    for (;;) {
        const int choice = ui.menu.Run(items, highlight);
        if (choice == 0 || choice == kBoxedMenuItems) return {};
        AfterItem after;
        {
            const ScreenSnapshot underItem(ui.screen);
            after = openItem(choice);
        }
        if (after.dropTypedAhead) ui.keyboard.ForgetTypedAhead();
        if (after.close) return after;
        highlight = after.highlight;
    }
}

}  // namespace tv
