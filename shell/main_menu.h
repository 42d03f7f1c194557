// The main menu loop: information packet, history, application form, exit.
#pragma once
#include <functional>

#include "info/packet_menu.h"
#include "program/menus.h"
#include "record/app_record.h"
#include "tui/services.h"

namespace tv {

// The screens the main menu opens; the program always uses the real ones, tests
// may stand in screens that act like them.
struct MainMenuScreens {
    std::function<PacketMenuEnd(Services&)> packetMenu;
    std::function<void(Services&)> history;
    std::function<void(Services&, AppRecord&)> formMenu;
};

// Runs until Exit or Esc in the menu itself, the highlight first on the item
// given.
void MainMenu(Services& ui, AppRecord& record, int highlight = 1);
void MainMenu(Services& ui, AppRecord& record, const MainMenuScreens& screens, int highlight = 1);

}  // namespace tv
