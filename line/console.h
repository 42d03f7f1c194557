// The line mode's console: questions asked one line at a time and the lines
// said in between, over a LineDevice. An answer is one line; Ctrl+C, a request
// to end and the end of the input end the wait by throwing, so the questions
// unwind to the program, which acts on them as the full screen does.
#pragma once
#include <string>
#include <string_view>

#include "platform/os/input.h"
#include "platform/term/line_terminal.h"

namespace tv {

// Ctrl+C in CtrlCMode::InterruptsScreens: the questions unwind to the exit question.
struct LineInterrupted {};
// A hang-up or a termination request (or Ctrl+C in CtrlCMode::EndsProgram):
// what is to be kept is kept, then the program ends by the signal.
struct LineEndRequested {
    int signal;
};
// The input has ended, or the output can no longer be written: taken as a
// hang-up that no signal announced.
struct LineClosed {};

// One line answered.
struct LineAnswer {
    std::string text;  // CP437, without its line end
    bool cut = false;  // the line was longer than could be kept

    // Esc typed before Enter (or a key that sends an escape sequence).
    bool IsEscape() const { return !text.empty() && text.front() == '\x1b'; }
    // The text without the blanks around it.
    std::string_view Trimmed() const;
};

class LineConsole {
public:
    explicit LineConsole(LineDevice& device) : device_(device) {}

    // Says a line: the text, then the line end.
    void Say(std::string_view cp437);
    void Blank() { device_.EndLine(); }
    // Shows the text without a line end, then reads a line. An answer read
    // from a file or a pipe is shown after the question as if it had been
    // typed, so that what is said reads the same either way.
    LineAnswer Ask(std::string_view question);

    // Lines a page of a document has: the terminal's height less the row of
    // the prompt, or 22 when the height is not known.
    int PageLines();

    // While a program of the save runs: Ctrl+C ends that program.
    Cancellation ProgramCancel();

    // What Ctrl+C does from here on (a CtrlCScope sets it for a while): it
    // leads to the exit question (CtrlCMode::InterruptsScreens, the default)
    // or ends the program; a program the save runs is ended by ProgramCancel.
    void SetCtrlCMode(CtrlCMode mode) { ctrlCMode_ = mode; }
    CtrlCMode CurrentCtrlCMode() const { return ctrlCMode_; }

private:
    LineDevice& device_;
    CtrlCMode ctrlCMode_ = CtrlCMode::InterruptsScreens;
};

}  // namespace tv
