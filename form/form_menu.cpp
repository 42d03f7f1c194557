// The application form menu: a small boxed menu that opens the operator's
// form, the system form or the save operation, each between a save and a
// restore of the whole screen, and goes back to the main menu on Exit or Esc.
// An Esc that closed one of its screens must not close the menu as well.
#include "form/form_menu.h"

#include <string>

#include "form/operator_form.h"
#include "form/system_form.h"
#include "package/save_application.h"
#include "record/app.h"

namespace tv {

namespace {

struct Item {
    const char* text;
    int row;
};
constexpr Item kItems[] = {
    {" &Operator's Information     ", 14},
    {" S&ystem Information         ", 15},
    {" &Save Information           ", 16},
    {" E&xit to Main Menu          ", 17},
};
constexpr int kItemColumn = 26, kItemWidth = 29, kItemCount = 4;
enum Choice { kOperator = 1, kSystem = 2, kSave = 3, kExit = 4 };


constexpr Position kOperatorPrompt{15, 17};
constexpr Position kSystemPrompt{15, 20};

void DrawFormMenuBox(App& app) {
    Screen& s = app.screen;
    s.DrawBox(1, 10, 1, 6, 31, 25, 13);
    app.menu.SetStandardColours();
    s.SetColour(15, 1);
    s.FillRect(8, 0, "\xB0", 1, 31, 27, 19);
    s.FillRect(8, 0, "\xB0", 6, 2, 56, 14);
}

int RunFormMenu(App& app) {
    app.menu.BeginMenu();  // each item keeps its own copy of the text
    for (const Item& item : kItems) app.menu.AddMenuItem(0, 0, kItemWidth, item.row, kItemColumn, item.text);
    return app.menu.RunMenu(kItemCount);
}

// Runs one of the menu's screens between a save and a restore of the screen,
// then queues the keys that bring the highlight back onto its item.
void RunSubScreen(App& app, void (*screen)(App&), const char* keysAfter) {
    const int saved = app.screen.SaveScreen();
    screen(app);
    app.screen.RestoreScreen(saved);
    if (*keysAfter) app.keyboard.QueueKeys(keysAfter);
}

}  // namespace

void FormMenu(App& app) { FormMenu(app, FormMenuScreens{OperatorForm, SystemForm, SaveApplication}); }

void FormMenu(App& app, const FormMenuScreens& screens) {
    DrawFormMenuBox(app);
    app.SubmenuShown = "YES";
    bool FormReturnGuard = false;
    std::string runFormMenu = "Y";
    while (runFormMenu != "N") {
        FormReturnGuard = true;
        switch (RunFormMenu(app)) {
            case kOperator:
                app.PromptPos = kOperatorPrompt;
                RunSubScreen(app, screens.operatorForm, "");  // item 1 is highlighted first anyway
                FormReturnGuard = false;
                break;
            case kSystem:
                app.PromptPos = kSystemPrompt;
                RunSubScreen(app, screens.systemForm, queued::kDown[1]);
                FormReturnGuard = false;
                break;
            case kSave:
                RunSubScreen(app, screens.save, queued::kUp[2]);
                FormReturnGuard = false;
                break;
            case kExit:
                runFormMenu = "N";
                break;
            default:  // Esc in this menu
                break;
        }
        if (app.keyboard.LastKey == keys::kEsc) {
            if (!FormReturnGuard) {
                FormReturnGuard = true;
            } else {
                runFormMenu = "N";
            }
        }
    }
}

}  // namespace tv
