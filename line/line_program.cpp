// The line mode's answers to the program's course.
#include "line/line_program.h"

#include <optional>

#include "line/line_menus.h"
#include "platform/charset/ascii_case.h"
#include "program/questions.h"

namespace tv {

namespace {

// The answer to a yes-or-no question: y or n (either case), as the key the
// screen takes, or the word yes or no; nothing for any other line.
std::optional<bool> YesOrNoLine(std::string_view typed) {
    if (typed.size() == 1) return YesOrNo(static_cast<std::uint8_t>(typed.front()));
    if (EqualsIgnoringCase(typed, "yes")) return true;
    if (EqualsIgnoringCase(typed, "no")) return false;
    return std::nullopt;
}

// Asks until the answer is yes or no; every other answer is let be, as the
// full screen lets other keys be. True for yes.
bool AskYesOrNo(LineConsole& console, std::string_view question) {
    for (;;) {
        if (const std::optional<bool> yes = YesOrNoLine(console.Ask(question).Trimmed())) return *yes;
    }
}

}  // namespace

LineFrontEnd::LineFrontEnd(LineDevice& device, const Environment& env, LineSaveApplication save)
    : console_(device), env_(env), save_(std::move(save)) {}

void LineFrontEnd::Begin() { console_.Say(std::string(kProgramTitle) + "   " + kMakersNotice); }

void LineFrontEnd::SayReadError() { console_.Say(kConfigReadError); }

bool LineFrontEnd::AskRestore() { return AskYesOrNo(console_, kRestoreQuestion); }

void LineFrontEnd::MainMenu(AppRecord& record, int highlight) {
    LineMainMenu(
        console_, env_, record, [this](const AppRecord& answers) { return Save(answers); }, highlight);
}

bool LineFrontEnd::AskExitQuestion() {
    console_.Blank();
    return AskYesOrNo(console_, kExitQuestion);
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
