// The line mode's run, in the order of the full screen's: the title, the
// answers loaded (a file that cannot be read said so), answers kept from an
// interrupted run offered, the main menu, the exit question, the save. Ctrl+C
// leads to the exit question; a hang-up, a termination request or the end of
// the input keeps changed answers in TANVERON.SAV for the next start.
#include "line/line_program.h"

#include <csignal>
#include <optional>

#include "dos/text_file.h"
#include "line/line_menus.h"
#include "line/line_save.h"
#include "program/menus.h"
#include "program/questions.h"
#include "record/config_file.h"

namespace tv {

namespace {

// The answer to a yes-or-no question: y or n (either case), as the key the
// screen takes, or the word yes or no; nothing for any other line.
std::optional<bool> YesOrNoLine(std::string_view typed) {
    if (typed.size() == 1) return YesOrNo(static_cast<std::uint8_t>(typed.front()));
    std::string word(typed);
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

// Asks until the answer is yes or no; every other answer is let be, as the
// full screen lets other keys be. True for yes.
bool AskYesOrNo(LineConsole& console, std::string_view question) {
    for (;;) {
        if (const std::optional<bool> yes = YesOrNoLine(console.Ask(question).Trimmed())) return *yes;
    }
}

void LoadRecord(LineConsole& console, AppRecord& record) {
    LoadDefaults(record);
    if (ReadConfig(record) == ConfigRead::Unreadable) console.Say(kConfigReadError);
}

// What the file holds, over the defaults. Anything of that name that is not
// the program's own file is neither offered nor removed.
void OfferInterruptedAnswers(LineConsole& console, AppRecord& record) {
    AppRecord interrupted;
    LoadDefaults(interrupted);
    if (!ReadKeptAnswers(interrupted)) return;
    if (AskYesOrNo(console, kRestoreQuestion)) record = interrupted;
    RemoveFile(kInterruptedName);
}

// The exit question, and the save on Y. False when the answers could not be
// written to TANVERON.CFG: they are kept for another try, and the main menu
// comes again.
bool ExitQuestionEndsRun(LineConsole& console, const AppRecord& record, const LineSave& save) {
    const CtrlCScope fromHereOn(console, CtrlCMode::EndsProgram);
    console.Blank();
    if (!AskYesOrNo(console, kExitQuestion)) return true;
    return save(record) != SaveResult::ConfigNotWritten;
}

}  // namespace

LineRunEnd RunLineProgram(LineDevice& device, const Environment& env, const LineSaveApplication& save) {
    LineConsole console(device);
    console.Say(std::string(kProgramTitle) + "   " + kMakersNotice);
    AppRecord record;
    std::optional<SaveResult> lastSave;
    const LineSave saveRecord = [&](const AppRecord& answers) {
        lastSave = save(console, answers);
        return *lastSave;
    };
    try {
        LoadRecord(console, record);
        bool firstRun = true;
        do {
            try {
                if (firstRun) OfferInterruptedAnswers(console, record);
                // After a save that could not write TANVERON.CFG, Enter takes Exit.
                LineMainMenu(console, env, record, saveRecord, firstRun ? 1 : kMainMenuExit);
            } catch (const LineInterrupted&) {
                // Ctrl+C: the exit question comes as after Exit. The answer
                // being typed is not kept.
            }
            firstRun = false;
        } while (!ExitQuestionEndsRun(console, record, saveRecord));
    } catch (const LineEndRequested& end) {
        if (end.signal != SIGINT) KeepInterruptedAnswers(record);  // every request to end but Ctrl+C
        return {.status = 128 + end.signal, .endSignal = end.signal};
    } catch (const LineClosed&) {
        KeepInterruptedAnswers(record);  // the input ended before the end: as a hang-up
        return {.status = kLineHungUp};
    }
    return {.status = lastSave && MadeTheFileToForward(*lastSave) ? kLineSaved : kLineNotSaved};
}

}  // namespace tv
