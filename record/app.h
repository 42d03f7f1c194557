// The context every screen routine works in: the platform's devices, the screen,
// keyboard and menu services, the two text files, the application record and the
// named variables through which the screens talk to each other.
#pragma once
#include <string>

#include "dos/text_file.h"
#include "platform/caps_lock.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/environment.h"
#include "platform/input.h"
#include "record/app_record.h"
#include "tui/keyboard.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace tv {

struct Platform {
    Display& display;
    InputSource& input;
    Clock& clock;
    CapsLock& capsLock;
    Environment& env;
};

struct Position {
    int column = 1;
    int row = 1;
};

struct App {
    explicit App(Platform p)
        : platform(p), env(p.env), screen(p.display, p.clock, p.env), keyboard(p.input, p.clock, screen),
          menu(screen, keyboard), capsLock(p.capsLock) {}

    Platform platform;
    Environment& env;
    Screen screen;
    Keyboard keyboard;
    MenuEngine menu;
    CapsLock& capsLock;

    TextFile ConfigFile;
    TextFile PagerFile;
    AppRecord record;
    std::string ConfigName;
    // The screen WriteConfig saved before drawing its notice; the save operation
    // restores it when the save ends (-1 when there is none).
    int SavedScreen = -1;

    // Shared by the main menu and its sub-screens.
    std::string SubmenuShown = "NO";
    std::string ViewFileName;

    // The pager's state for the file it is showing, reset at the start of every run.
    std::string PagerLine;
    int LinesOnPage = 0;
    bool StopPaging = false;
    bool NonStop = false;

    // Shared by the field editing routines of the forms.
    std::string PromptText, EditBuffer, FieldResult;
    Position ValuePos, PromptPos;
};

}  // namespace tv
