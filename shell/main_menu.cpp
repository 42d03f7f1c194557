// The main menu: the program's main loop. It draws its box once, then shows the
// four items again and again, runs the chosen screen between a save and a
// restore of the whole screen, and ends on Exit or on an Esc pressed here.
#include "shell/main_menu.h"

#include "form/form_menu.h"
#include "info/pager.h"
#include "program/menus.h"
#include "tui/boxed_menu.h"

namespace tv {

namespace {

constexpr BoxedMenu kMainMenu{.corner = {23, 9}, .texts = kMainMenuTexts};

}  // namespace

void MainMenu(Services& ui, AppRecord& record, int highlight) {
    MainMenu(ui, record,
             MainMenuScreens{.packetMenu = ShowPacketMenu,
                             .history = [](Services& s) { ShowTextFile(s, kHistoryDocument); },
                             .formMenu = [](Services& s, AppRecord& r) { FormMenu(s, r); }},
             highlight);
}

void MainMenu(Services& ui, AppRecord& record, const MainMenuScreens& screens, int highlight) {
    const auto openItem = [&](int choice) -> AfterItem {
        if (choice == kPacketItem) {
            // The packet menu drops the keys typed ahead itself where it must.
            return {.highlight = screens.packetMenu(ui).nextHighlight, .dropTypedAhead = false};
        }
        if (choice == kHistoryItem) {
            screens.history(ui);
        } else {
            screens.formMenu(ui, record);
        }
        return {.highlight = choice};
    };
    RunBoxedMenu(ui, kMainMenu, openItem, highlight);
}

}  // namespace tv
