// Start-up in its order, the fixed screen frame, and the exit question.
#include "shell/startup.h"

#include <signal.h>

#include "dos/text_file.h"
#include "form/save_application.h"
#include "platform/term/terminal.h"
#include "program/questions.h"
#include "record/config_file.h"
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

void ShowReadError(Screen& s) {
    s.SetColour({Colour::BrightRed, Colour::Black});
    PrintLineAt(s, {16, 12}, kConfigReadError);
    s.Delay(55);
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

void LoadRecord(Services& ui, AppRecord& record) {
    LoadDefaults(record);
    if (ReadConfig(record) == ConfigRead::Unreadable) ShowReadError(ui.screen);
}

bool AskExitQuestion(Services& ui) { return AskInBox(ui, {19, 14, 39, 3}, kExitQuestion); }

void OfferInterruptedAnswers(Services& ui, AppRecord& record) {
    // What the file holds, over the defaults. Anything of that name that is
    // not the program's own file is neither offered nor removed.
    AppRecord interrupted;
    LoadDefaults(interrupted);
    if (!ReadKeptAnswers(interrupted)) return;
    bool restore = false;
    {
        const ScreenSnapshot underQuestion(ui.screen);
        restore = AskInBox(ui, {17, 14, 45, 3}, kRestoreQuestion);
        ui.screen.HideCursor();
    }
    if (restore) record = interrupted;
    RemoveFile(kInterruptedName);
}

bool ExitQuestionEndsRun(Services& ui, const AppRecord& record) {
    const CtrlCScope fromHereOn(ui.keyboard, CtrlCMode::EndsProgram);
    const ScreenSnapshot underQuestion(ui.screen);
    if (!AskExitQuestion(ui)) return true;
    ui.screen.HideCursor();
    // TANVERON.CFG could not be written: the answers are kept for another try.
    return SaveApplication(ui, record).ConfigWritten();
}

int RunProgram(Services& ui) {
    Screen& s = ui.screen;
    s.DetectDisplay();
    s.HideCursor();
    s.ClearScreen({Colour::White, Colour::Black});
    DrawFrame(s);
    AppRecord record;
    try {
        LoadRecord(ui, record);
        bool firstRun = true;
        do {
            try {
                if (firstRun) OfferInterruptedAnswers(ui, record);
                // After a save that failed, the highlight waits on Exit.
                MainMenu(ui, record, firstRun ? 1 : kMainMenuExit);
            } catch (const Interrupted&) {
                // Ctrl+C: every screen has given back what lay beneath it; the exit
                // question comes as after Exit. The answer being typed is not kept.
            }
            firstRun = false;
        } while (!ExitQuestionEndsRun(ui, record));
    } catch (const EndRequested& end) {
        if (end.signal == SIGHUP || end.signal == SIGTERM) KeepInterruptedAnswers(record);
        throw;
    } catch (const TerminalClosed&) {
        KeepInterruptedAnswers(record);  // the line dropped
        throw;
    }
    s.ShowCursor();
    s.ClearScreen({Colour::White, Colour::Black});
    s.Present();
    return 0;
}

}  // namespace tv
