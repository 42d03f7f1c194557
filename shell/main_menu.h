// The main menu loop: information packet, history, application form, exit.
#pragma once

namespace tv {
struct App;

// The screens the main menu opens; the program always uses the real ones, tests
// may stand in screens that act like them.
struct MainMenuScreens {
    void (*packetMenu)(App&);
    void (*pager)(App&);
    void (*formMenu)(App&);
};

void MainMenu(App& app);
void MainMenu(App& app, const MainMenuScreens& screens);
}  // namespace tv
