// Start-up, the screen frame, and the exit question at the end of a run.
#pragma once
#include "record/app_record.h"
#include "tui/services.h"

namespace tv {
void DrawFrame(Screen& screen);
// The record's defaults, then TANVERON.CFG when there is one; a file that
// cannot be read is said so on the screen.
void LoadRecord(Services& ui, AppRecord& record);
// Asks "Save information to TANVERON.CFG? "; true for Y.
bool AskExitQuestion(Services& ui);
// The exit question, and the save on Y: true when the run may end (N, or the
// answers saved); false when TANVERON.CFG could not be written, with the
// question gone from the screen, so the operator can free the folder and save
// again.
bool ExitQuestionEndsRun(Services& ui, const AppRecord& record);
// When a run ended by a hang-up or a termination request left its answers,
// asks whether to take them; either way they are not offered again. A
// TANVERON.SAV that is not the program's own (a link, a folder, a file of
// another kind) is not offered and is left as it is.
void OfferInterruptedAnswers(Services& ui, AppRecord& record);
// The whole run: start-up, main menu, exit question, final clear.
int RunProgram(Services& ui);
}  // namespace tv
