// The line mode's answers to the program's course.
#include "line/line_program.h"

#include "line/line_menus.h"
#include "program/questions.h"

namespace tv {

LineFrontEnd::LineFrontEnd(LineDevice& device, const Environment& env, LineSaveApplication save)
    : console_(device), env_(env), save_(std::move(save)) {}

void LineFrontEnd::Begin() { console_.Say(std::string(kProgramTitle) + "   " + kMakersNotice); }

void LineFrontEnd::SayReadError() { console_.Say(kConfigReadError); }

bool LineFrontEnd::AskRestore() { return console_.AskYesOrNo(kRestoreQuestion); }

void LineFrontEnd::MainMenu(AppRecord& record, int highlight) {
    LineMainMenu(
        console_, env_, record, [this](const AppRecord& answers) { return Save(answers); }, highlight);
}

bool LineFrontEnd::AskExitQuestion() {
    console_.Blank();
    return console_.AskYesOrNo(kExitQuestion);
}

SaveOutcome LineFrontEnd::Save(const AppRecord& record) {
    lastSave_ = save_(console_, record);
    return *lastSave_;
}

int LineFrontEnd::FinishedStatus() const {
    return lastSave_ && lastSave_->MadeTheFileToForward() ? kLineSaved : kLineNotSaved;
}

RunEnd RunLineProgram(LineDevice& device, const Environment& env, const LineSaveApplication& save) {
    LineFrontEnd frontEnd(device, env, save);
    return RunProgram(frontEnd);
}

}  // namespace tv
