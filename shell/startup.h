// Start-up, the screen frame, and the exit question at the end of a run.
#pragma once

namespace tv {
struct App;
void DrawFrame(App& app);
// Asks "Save information to TANVERON.CFG? "; true for Y.
bool AskExitQuestion(App& app);
// The whole run: start-up, main menu, exit question, final clear.
int RunProgram(App& app);
}  // namespace tv
