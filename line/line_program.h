// The whole program in the line mode: the title, the answers loaded, the main
// menu with the information packet, the history and the application form,
// then the exit question and the save, all asked one line at a time.
#pragma once
#include <functional>

#include "line/console.h"
#include "package/application_files.h"
#include "platform/os/environment.h"
#include "record/app_record.h"

namespace tv {

// How a run in the line mode ended.
struct LineRunEnd {
    // The exit status: kLineSaved when the run ended at the exit question and
    // the last save it made gave the file to forward, kLineNotSaved when it
    // ended there without one, kLineHungUp when the input ended (or the
    // output could no longer be written) before the end.
    int status = 0;
    // A hang-up, a termination request or a Ctrl+C that ends the program: the
    // program ends by that signal (after the terminal and the programs it
    // started are seen to).
    int endSignal = 0;
};

inline constexpr int kLineSaved = 0;
inline constexpr int kLineHungUp = 1;
inline constexpr int kLineNotSaved = 3;

// Saves the answers and says what it made. The program passes the save of
// package/, said line by line (line/line_save.h).
using LineSaveApplication = std::function<SaveResult(LineConsole&, const AppRecord&)>;

LineRunEnd RunLineProgram(LineDevice& device, const Environment& env, const LineSaveApplication& save);

}  // namespace tv
