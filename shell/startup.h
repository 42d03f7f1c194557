// The full screen as the program's front end: start-up, the screen frame,
// the questions in their boxes, and the end of a run. The program's course
// is program/'s RunProgram.
#pragma once
#include <optional>

#include "program/program_loop.h"
#include "record/app_record.h"
#include "tui/services.h"

namespace tv {

void DrawFrame(Screen& screen);

class FullScreenFrontEnd : public ProgramFrontEnd {
public:
    explicit FullScreenFrontEnd(Services& ui) : ui_(ui) {}

    // The display detected, the cursor hidden, the screen cleared, the frame.
    void Begin() override;
    void SayReadError() override;
    // Asked in a box over the main menu, which comes back as it was.
    bool AskRestore() override;
    void MainMenu(AppRecord& record, int highlight) override;
    // Asked in a box, which stays under the save on yes; the screen under it
    // comes back when the answer is no or the save is over.
    bool AskExitQuestion() override;
    SaveOutcome Save(const AppRecord& record) override;
    // The screen cleared with the cursor shown.
    void Finish() override;
    int FinishedStatus() const override { return 0; }
    void SetCtrlCMode(CtrlCMode mode) override { ui_.keyboard.SetCtrlCMode(mode); }
    CtrlCMode CurrentCtrlCMode() const override { return ui_.keyboard.CurrentCtrlCMode(); }

private:
    Services& ui_;
    std::optional<ScreenSnapshot> underExitQuestion_;
};

// The whole run on the full screen.
RunEnd RunFullScreenProgram(Services& ui);

}  // namespace tv
