// Start-up in its order, the fixed screen frame, and the exit question.
#include "shell/startup.h"

#include <cctype>

#include "package/save_application.h"
#include "record/app.h"
#include "shell/main_menu.h"

namespace tv {

namespace {

constexpr const char* kTitle = "Tanveron Application Generator v1.04";
constexpr const char* kMakersNotice = "Linux edition (c) 2026 Tanveron team";

void DrawShadow(App& app, int height, int width, int column, int row) {
    // Two columns right of the box from its second row to one row below it, and
    // the row below the box from its third column to the end of that shadow.
    app.screen.FillRect(8, 0, "\xB0", height, 2, column + width, row + 1);
    app.screen.FillRect(8, 0, "\xB0", 1, width, column + 2, row + height);
}

// Reads keys until y or n (either case); other keys are ignored. Leaves LastKey alone.
char WaitForYesOrNo(App& app) {
    for (;;) {
        const std::uint16_t key = app.keyboard.ReadKeyDirect();
        if (key > 0xFF) continue;  // cursor and function keys
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
        if (c == 'y' || c == 'n') return c;
    }
}

}  // namespace

void DrawFrame(App& app) {
    Screen& s = app.screen;
    s.DrawBox(1, 1, 3, 3, 80, 1, 1);
    s.SetColour(1, 3);
    s.Locate(3, 2);
    s.PrintText(std::string(kTitle) + "   " + kMakersNotice);
    s.FillRect(7, 0, "\xB0", 21, 80, 1, 4);
    s.FillRect(0, 7, " ", 1, 80, 1, 25);
}

bool AskExitQuestion(App& app) {
    Screen& s = app.screen;
    s.DrawBox(1, 14, 4, 3, 39, 19, 14);
    DrawShadow(app, 3, 39, 19, 14);
    s.SetColour(14, 4);
    s.ShowCursor();
    s.Locate(21, 15);
    s.PrintText("Save information to TANVERON.CFG? ");
    const char answer = WaitForYesOrNo(app);
    s.PrintText(answer == 'y' ? "Y" : "N");
    return answer == 'y';
}

int RunProgram(App& app) {
    Screen& s = app.screen;
    s.DetectDisplay();
    s.HideCursor();
    s.ClearScreen(7, 0);
    DrawFrame(app);
    LoadDefaults(app.record);
    LoadConfig(app);
    MainMenu(app);
    if (AskExitQuestion(app)) {
        s.HideCursor();
        SaveApplication(app);
    }
    s.ShowCursor();
    s.ClearScreen(7, 0);
    s.Present();
    return 0;
}

}  // namespace tv
