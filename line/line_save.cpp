// The save in the line mode. While a program of the save runs, Ctrl+C ends
// that program, as Esc or Ctrl+C does on the screen; at any other moment of
// the save Ctrl+C ends the program, as it does on the screen.
#include "line/line_save.h"

#include "line/line_output.h"
#include "package/save_notice.h"
#include "platform/charset/cp437.h"

namespace tv {

namespace {

class LineFrontEnd : public SaveFrontEnd {
public:
    explicit LineFrontEnd(LineConsole& console) : console_(console), output_(console) {}
    OutputSink& Output() override { return output_; }
    Cancellation Cancel() override { return console_.ProgramCancel(); }
    CommandResult WhileCommandRuns(const std::function<CommandResult()>& run) override {
        const CtrlCScope whileItRuns(console_, CtrlCMode::CancelsProgram);
        const CommandResult result = run();
        output_.Show();
        return result;
    }

private:
    LineConsole& console_;
    LineOutput output_;
};

}  // namespace

SaveOutcome SaveInLineMode(LineConsole& console, const Environment& env, const AppRecord& record) {
    const CtrlCScope duringTheSave(console, CtrlCMode::EndsProgram);
    console.Say(kWritingNotice);
    LineFrontEnd frontEnd(console);
    const SaveOutcome outcome = SaveApplicationFiles(record, env, frontEnd);
    frontEnd.Output().Show();
    if (!outcome.ConfigWritten()) {
        // Said, and left in the lines above; nothing waits for a key here.
        console.Say(kWriteError);
        return outcome;
    }
    console.Blank();
    for (const NoticeLine& line : SaveNotice(outcome, record.qwkId)) console.Say(TextOf(line));
    if (!outcome.packProblem.empty()) console.Say(Utf8ToCp437(PackProblemLine(outcome)));
    console.Blank();
    console.Ask(std::string(kSaveBoxClosing) + " ");
    return outcome;
}

}  // namespace tv
