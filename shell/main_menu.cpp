// The main menu: the program's main loop. It draws its box once, then shows the
// four items again and again, runs the chosen screen between a save and a
// restore of the whole screen, and ends on Exit or on an Esc pressed here.
#include "shell/main_menu.h"

#include <string>

#include "form/form_menu.h"
#include "info/packet_menu.h"
#include "info/pager.h"
#include "record/app.h"

namespace tv {

namespace {

struct Item {
    const char* text;
    int row;
};
constexpr Item kItems[] = {
    {" &Examine Information Packet ", 10},
    {" &History of Tanveron        ", 11},
    {" &Generate Application Form  ", 12},
    {" E&xit this program          ", 13},
};
constexpr int kItemColumn = 24, kItemWidth = 29;
enum Choice { kPacket = 1, kHistory = 2, kForm = 3, kExit = 4 };


void DrawMainMenuBox(App& app) {
    Screen& s = app.screen;
    s.DrawBox(1, 10, 1, 6, 31, 23, 9);
    app.menu.SetStandardColours();
    s.SetColour(15, 1);
    s.FillRect(8, 0, "\xB0", 1, 31, 25, 15);
    s.FillRect(8, 0, "\xB0", 6, 2, 54, 10);
}

void DefineMainMenu(App& app) {
    app.menu.BeginMenu();
    for (const Item& item : kItems) app.menu.AddMenuItem(0, 0, kItemWidth, item.row, kItemColumn, item.text);
}

// Runs a sub-screen between a save and a restore of the whole screen; an Esc
// that ended it must not end the main menu as well.
void RunSubScreen(App& app, void (*screen)(App&)) {
    const int saved = app.screen.SaveScreen();
    screen(app);
    app.screen.RestoreScreen(saved);
    if (app.keyboard.LastKey == keys::kEsc) app.SubmenuShown = "YES";
}

}  // namespace

void MainMenu(App& app) { MainMenu(app, MainMenuScreens{ShowPacketMenu, ShowTextFile, FormMenu}); }

void MainMenu(App& app, const MainMenuScreens& screens) {
    DrawMainMenuBox(app);
    std::string runMainMenu = "Y";
    while (runMainMenu != "N") {
        app.SubmenuShown = "NO";
        DefineMainMenu(app);
        switch (app.menu.RunMenu(4)) {
            case kPacket:
                RunSubScreen(app, screens.packetMenu);
                runMainMenu = "Y";
                break;
            case kHistory:
                app.ViewFileName = "HISTORY.TVR";
                RunSubScreen(app, screens.pager);
                runMainMenu = "Y";
                app.keyboard.QueueKeys(queued::kDown[1]);  // the highlight comes back on History
                break;
            case kForm:
                RunSubScreen(app, screens.formMenu);
                runMainMenu = "Y";
                app.keyboard.QueueKeys(queued::kDown[2]);  // and on Generate Application Form
                break;
            case kExit:
                runMainMenu = "N";
                break;
            default:  // Esc in this menu
                break;
        }
        if (app.SubmenuShown != "YES" && app.keyboard.LastKey == keys::kEsc) runMainMenu = "N";
    }
}

}  // namespace tv
