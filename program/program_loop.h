// The program's course, the same under every front end: the answers loaded
// (a file that cannot be read said so), answers kept from an interrupted run
// offered, the main menu, the exit question and the save on yes, the end.
// What Ctrl+C, a hang-up, a termination request and the end of the input
// lead to is decided here, once: a front end only asks and shows, and its
// readers throw Interrupted, EndRequested or Disconnected (platform/os/input.h).
#pragma once
#include "package/application_files.h"
#include "platform/os/input.h"
#include "record/app_record.h"

namespace tv {

// What a front end asks and shows for the program's course.
class ProgramFrontEnd {
public:
    virtual ~ProgramFrontEnd() = default;
    // Before anything else: the title (and the screen's frame).
    virtual void Begin() = 0;
    // TANVERON.CFG is there and cannot be read: its defaults stand.
    virtual void SayReadError() = 0;
    // Answers kept from an interrupted run are there; true to take them.
    virtual bool AskRestore() = 0;
    // The main menu and what it opens, until Exit; highlight is the item it
    // starts on.
    virtual void MainMenu(AppRecord& record, int highlight) = 0;
    // "Save information to TANVERON.CFG? "; true for yes.
    virtual bool AskExitQuestion() = 0;
    // Saves the answers and shows what was made.
    virtual SaveOutcome Save(const AppRecord& record) = 0;
    // The run has come to its end at the exit question: the front end leaves
    // the terminal tidy.
    virtual void Finish() = 0;
    // The exit status of a run that ended at the exit question.
    virtual int FinishedStatus() const = 0;
    // What Ctrl+C does from here on (a CtrlCScope sets it for a while).
    virtual void SetCtrlCMode(CtrlCMode mode) = 0;
    virtual CtrlCMode CurrentCtrlCMode() const = 0;
};

// The record's defaults, then TANVERON.CFG when there is one; a file that
// cannot be read is said so.
void LoadRecord(ProgramFrontEnd& frontEnd, AppRecord& record);

// The status of a run whose terminal or input went before its end.
inline constexpr int kDisconnectedStatus = 1;

// How a run ended.
struct RunEnd {
    int status = 0;
    // The answers were kept in TANVERON.SAV for the next start.
    bool answersKept = false;
    // A hang-up, a termination request or a Ctrl+C that ends the program:
    // the program ends by that signal once the terminal and the programs it
    // started are seen to.
    int endSignal = 0;
};

// The whole run. A hang-up, a termination request and the end of the input
// keep changed answers in TANVERON.SAV for the next start; Ctrl+C leads to
// the exit question (the answer being typed is not kept), and at the exit
// question and during its save ends the program.
RunEnd RunProgram(ProgramFrontEnd& frontEnd);

}  // namespace tv
