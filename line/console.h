// The line mode's console: questions asked one line at a time and the lines
// said in between, over a LineDevice. An answer is one line; Ctrl+C, a request
// to end and the end of the input end the wait by throwing Interrupted,
// EndRequested or Disconnected (platform/os/input.h), so the questions unwind to
// the program's loop, which acts on them as it does for the full screen.
#pragma once
#include <string>
#include <string_view>

#include "platform/os/input.h"
#include "platform/term/line_terminal.h"

namespace tv {

// One line answered.
struct LineAnswer {
    std::string text;      // CP437, as edited, without its line end
    bool cut = false;      // characters were refused because the line was full
    bool escaped = false;  // Esc ended it

    bool IsEscape() const { return escaped; }
    // The text without the blanks around it.
    std::string_view Trimmed() const;
};

// Where the screen waits for any key, the line mode reads a line: it says so.
inline constexpr const char* kPressEnter = "Press Enter to continue. ";

class LineConsole {
public:
    explicit LineConsole(LineDevice& device) : device_(device) {}

    // Says a line: the text, then the line end.
    void Say(std::string_view cp437);
    void Blank() { device_.EndLine(); }
    // Shows the question without a line end, then reads a line: any
    // characters, or those of the rule given. An answer read from a file or a
    // pipe is shown after the question as if it had been typed, so that what
    // is said reads the same either way.
    LineAnswer Ask(std::string_view question);
    // As Ask, the typed line starting with initial there to edit where the
    // device can (EditsInitialText); elsewhere the line read replaces it.
    LineAnswer Ask(std::string_view question, LineRule rule, std::string_view initial = {});
    // True when a typed answer starts with the text given to edit.
    bool EditsInitialText() const { return device_.EditsInitialText(); }
    // Asks until the answer is yes or no (y or n, in either case, or the
    // words); every other answer is said to be none and the question comes
    // again. The question shows the answers: "[y/n] ". True for yes.
    bool AskYesOrNo(std::string_view question);

    // Lines a page of a document has: the terminal's height less the row of
    // the prompt, or 22 when the height is not known.
    int PageLines();

    // While a program of the save runs: Ctrl+C ends that program.
    Cancellation ProgramCancel();

    // What Ctrl+C does from here on (a CtrlCScope sets it for a while): it
    // leads to the exit question (CtrlCMode::InterruptsScreens, the default),
    // ends the program, or ends a program the save runs (ProgramCancel).
    void SetCtrlCMode(CtrlCMode mode) { device_.SetCtrlCMode(mode); }
    CtrlCMode CurrentCtrlCMode() const { return device_.CurrentCtrlCMode(); }

private:
    LineDevice& device_;
};

}  // namespace tv
