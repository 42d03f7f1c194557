// The full screen's answers to the program's course: the fixed screen frame,
// the read error, and the questions in their boxes.
#include "shell/startup.h"

#include "form/save_application.h"
#include "program/questions.h"
#include "shell/main_menu.h"
#include "tui/boxes.h"
#include "tui/line_input.h"

namespace tv {

namespace {

// Reads keys until y or n (either case); true for y. Other keys are ignored,
// and the last key is left alone.
bool WaitForYesOrNo(Keyboard& keyboard) {
    for (;;) {
        if (const std::optional<bool> yes = YesOrNo(keyboard.ReadKeyDirect())) return *yes;
    }
}

// A question in a red box with yellow letters; the answer, Y or N, is shown
// after it. True for Y.
bool AskInBox(Services& ui, Rect box, const char* question) {
    Screen& s = ui.screen;
    DrawShadowedBox(s, box, BoxStyle::Single, {Colour::Yellow, Colour::Red});
    s.SetColour({Colour::Yellow, Colour::Red});
    s.ShowCursor();
    s.Locate(box.column + 2, box.row + 1);
    s.PrintText(question);
    const bool yes = WaitForYesOrNo(ui.keyboard);
    s.PrintText(yes ? "Y" : "N");
    return yes;
}

}  // namespace

// The status row is drawn on a screen of 24 rows too: the grid keeps its 25th
// row, which shows when the terminal grows to 25.
void DrawFrame(Screen& s) {
    s.DrawBox({1, 1, 80, 3}, BoxStyle::Single, {Colour::Blue, Colour::Cyan});
    s.SetColour({Colour::Blue, Colour::Cyan});
    s.Locate(3, 2);
    s.PrintText(std::string(kProgramTitle) + "   " + kMakersNotice);
    s.FillRect({1, 4, 80, 21}, "\xB0", {Colour::White, Colour::Black});
    s.FillRect({1, 25, 80, 1}, " ", {Colour::Black, Colour::White});
}

void FullScreenFrontEnd::Begin() {
    Screen& s = ui_.screen;
    s.DetectDisplay();
    s.HideCursor();
    s.ClearScreen({Colour::White, Colour::Black});
    DrawFrame(s);
}

void FullScreenFrontEnd::SayReadError() {
    ui_.screen.SetColour({Colour::BrightRed, Colour::Black});
    PrintLineAt(ui_.screen, {16, 12}, kConfigReadError);
    ui_.keyboard.Delay(55);
}

bool FullScreenFrontEnd::AskRestore() {
    const ScreenSnapshot underQuestion(ui_.screen);
    const bool restore = AskInBox(ui_, {17, 14, 45, 3}, kRestoreQuestion);
    ui_.screen.HideCursor();
    return restore;
}

void FullScreenFrontEnd::MainMenu(AppRecord& record, int highlight) { tv::MainMenu(ui_, record, highlight); }

bool FullScreenFrontEnd::AskExitQuestion() {
    underExitQuestion_.emplace(ui_.screen);
    const bool yes = AskInBox(ui_, {19, 14, 39, 3}, kExitQuestion);
    if (!yes) {
        underExitQuestion_.reset();
        return false;
    }
    ui_.screen.HideCursor();
    return true;
}

SaveOutcome FullScreenFrontEnd::Save(const AppRecord& record) {
    const SaveOutcome outcome = SaveApplication(ui_, record);
    underExitQuestion_.reset();
    return outcome;
}

void FullScreenFrontEnd::Finish() {
    Screen& s = ui_.screen;
    s.ShowCursor();
    s.ClearScreen({Colour::White, Colour::Black});
    s.Present();
}

RunEnd RunFullScreenProgram(Services& ui) {
    FullScreenFrontEnd frontEnd(ui);
    return RunProgram(frontEnd);
}

}  // namespace tv
