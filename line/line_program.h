// The line mode as the program's front end: the title, the questions asked
// by their words, the main menu with the information packet, the history and
// the application form, the exit question and the save, all one line at a
// time. The program's course is program/'s RunProgram.
#pragma once
#include <functional>
#include <optional>

#include "line/console.h"
#include "package/application_files.h"
#include "platform/os/environment.h"
#include "program/program_loop.h"
#include "record/app_record.h"

namespace tv {

// The exit status of a run that ended at the exit question: kLineSaved when
// the last save it made gave the file to forward, kLineNotSaved otherwise.
inline constexpr int kLineSaved = 0;
inline constexpr int kLineNotSaved = 3;

// Saves the answers and says what it made. The program passes the save of
// package/, said line by line (line/line_save.h).
using LineSaveApplication = std::function<SaveOutcome(LineConsole&, const AppRecord&)>;

class LineFrontEnd : public ProgramFrontEnd {
public:
    LineFrontEnd(LineDevice& device, const Environment& env, LineSaveApplication save);

    void Begin() override;
    void SayReadError() override;
    bool AskRestore() override;
    void MainMenu(AppRecord& record, int highlight) override;
    bool AskExitQuestion() override;
    SaveOutcome Save(const AppRecord& record) override;
    void Finish() override {}
    int FinishedStatus() const override;
    void SetCtrlCMode(CtrlCMode mode) override { console_.SetCtrlCMode(mode); }
    CtrlCMode CurrentCtrlCMode() const override { return console_.CurrentCtrlCMode(); }

private:
    LineConsole console_;
    const Environment& env_;
    LineSaveApplication save_;
    std::optional<SaveOutcome> lastSave_;
};

// The whole run in the line mode.
RunEnd RunLineProgram(LineDevice& device, const Environment& env, const LineSaveApplication& save);

}  // namespace tv
