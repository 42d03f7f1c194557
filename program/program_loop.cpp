// The program's one loop.
#include "program/program_loop.h"

#include <csignal>

#include "dos/text_file.h"
#include "program/menus.h"
#include "record/config_file.h"

namespace tv {

namespace {

// What the file holds, over the defaults; either way it is not offered
// again. Anything of that name that is not the program's own file is
// neither offered nor removed.
void OfferInterruptedAnswers(ProgramFrontEnd& frontEnd, AppRecord& record) {
    AppRecord interrupted;
    LoadDefaults(interrupted);
    if (!ReadKeptAnswers(interrupted)) return;
    if (frontEnd.AskRestore()) record = interrupted;
    RemoveFile(kInterruptedName);
}

// The exit question, and the save on yes: true when the run may end (no, or
// the answers saved); false when TANVERON.CFG could not be written, so that
// the operator can free the folder and save again.
bool ExitQuestionEndsRun(ProgramFrontEnd& frontEnd, const AppRecord& record) {
    const CtrlCScope fromHereOn(frontEnd, CtrlCMode::EndsProgram);
    if (!frontEnd.AskExitQuestion()) return true;
    return frontEnd.Save(record).ConfigWritten();
}

}  // namespace

void LoadRecord(ProgramFrontEnd& frontEnd, AppRecord& record) {
    LoadDefaults(record);
    if (ReadConfig(record) == ConfigRead::Unreadable) frontEnd.SayReadError();
}

RunEnd RunProgram(ProgramFrontEnd& frontEnd) {
    AppRecord record;
    try {
        frontEnd.Begin();
        LoadRecord(frontEnd, record);
        bool firstRun = true;
        do {
            try {
                if (firstRun) OfferInterruptedAnswers(frontEnd, record);
                // After a save that could not write TANVERON.CFG, the main
                // menu starts on Exit.
                frontEnd.MainMenu(record, firstRun ? 1 : kMainMenuExit);
            } catch (const Interrupted&) {
                // Ctrl+C: every screen or question has given back what lay
                // beneath it; the exit question comes as after Exit.
            }
            firstRun = false;
        } while (!ExitQuestionEndsRun(frontEnd, record));
    } catch (const EndRequested& end) {
        if (end.signal != SIGINT) KeepInterruptedAnswers(record);  // every request to end but Ctrl+C
        return {.status = 128 + end.signal, .endSignal = end.signal};
    } catch (const Disconnected&) {
        KeepInterruptedAnswers(record);  // the line dropped, or the input ended
        return {.status = kDisconnectedStatus};
    }
    try {
        frontEnd.Finish();
    } catch (const Disconnected&) {
        return {.status = kDisconnectedStatus};  // the answers are where the operator put them
    }
    return {.status = frontEnd.FinishedStatus()};
}

}  // namespace tv
