// The screens of the save: the notice while TANVERON.CFG is written, the
// messages of the steps at the cursor, and the box that says what was made
// and which file to forward. The saving itself is package/'s.
#include "form/save_application.h"

#include <string>
#include <string_view>

#include "package/save_notice.h"
#include "tui/boxes.h"
#include "tui/line_input.h"

namespace tv {

namespace {

constexpr int kTextColumn = 18;
constexpr int kNoticeRow = 7, kClosingRow = 13;  // row 12 stays empty
constexpr Colours kNotice{Colour::Yellow, Colour::Red};
constexpr Rect kWritingBox{26, 5, 24, 3};

// The save shown on the screen: its text at the cursor as a command
// interpreter shows it, the writing notice kept in view for a moment, and its
// commands run so that Esc or Ctrl+C ends a program they start.
class ScreenFrontEnd : public SaveFrontEnd {
public:
    explicit ScreenFrontEnd(Services& ui) : ui_(ui) {}

    OutputSink& Output() override { return ui_.screen; }
    void ConfigWritten() override { ui_.keyboard.Delay(5); }
    Cancellation Cancel() override {
        Keyboard& keyboard = ui_.keyboard;
        return {.requested = [&keyboard] { return keyboard.CancelRequested(); },
                .wakeSources = [&keyboard] { return keyboard.CancelWakeSources(); }};
    }
    CommandResult WhileCommandRuns(const std::function<CommandResult()>& run) override {
        CommandResult result;
        {
            const CtrlCScope cancels(ui_.keyboard, CtrlCMode::CancelsProgram);
            result = run();
        }
        ui_.screen.DetectDisplay();
        return result;
    }

private:
    Services& ui_;
};

void DrawWritingNotice(Screen& s) {
    DrawShadowedBox(s, kWritingBox, BoxStyle::Single, {Colour::BrightGreen, Colour::Blue});
    s.SetColour({Colour::BrightWhite, Colour::Blue});
    PrintLineAt(s, {28, 6}, kWritingNotice);
}

// Printed where the notice left the cursor, in the notice's colours.
void ShowWriteError(Screen& s) {
    s.PrintText(kWriteError);
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void DrawConfirmationBox(Screen& s) {
    // The bottom shadow ends two columns short of the right one.
    DrawShadowedBox(s, {16, 6, 48, 9}, BoxStyle::Single, kNotice, {.bottomShort = 2});
    // The top edge of the writing box is the only part the new box leaves.
    s.FillRect({16, 5, 40, 1}, "\xB0", {Colour::White, Colour::Black});
}

void PrintLine(Screen& s, int row, const NoticeLine& pieces) {
    s.Locate(kTextColumn, row);
    for (const NoticePiece& piece : pieces) {
        switch (piece.kind) {
            case NoticePiece::Kind::Fixed:
                s.PrintText(piece.text);
                break;
            case NoticePiece::Kind::Name:
                PrintAsTyped(s, piece.text);
                break;
            case NoticePiece::Kind::Glyph:
                for (char c : piece.text) s.PutCell(static_cast<std::uint8_t>(c), kNotice);
                break;
        }
    }
    s.PrintRaw("\r\n");
    s.ResetColour();
}

// The notice of the outcome, on the rows from 7 down.
void PrintNotice(Screen& s, const SaveOutcome& outcome, const std::string& id) {
    int row = kNoticeRow;
    for (const NoticeLine& line : SaveNotice(outcome, id)) PrintLine(s, row++, line);
}

// Shows the box with the notice of the outcome and waits for a keystroke.
void Confirm(Services& ui, const SaveOutcome& outcome, const std::string& id) {
    Screen& s = ui.screen;
    DrawConfirmationBox(s);
    s.SetColour(kNotice);
    PrintNotice(s, outcome, id);
    PrintLine(s, kClosingRow, {kSaveBoxClosing});
    s.PrintRaw("\n");
    ui.keyboard.PauseForKey();
}

SaveOutcome SaveAndConfirm(Services& ui, const AppRecord& record) {
    DrawWritingNotice(ui.screen);
    ScreenFrontEnd frontEnd(ui);
    const SaveOutcome outcome = SaveApplicationFiles(record, ui.env, frontEnd);
    if (!outcome.ConfigWritten()) {
        ShowWriteError(ui.screen);
        // Keep the error in view until the operator has seen it.
        ui.keyboard.PauseForKey();
    } else {
        Confirm(ui, outcome, record.qwkId);
    }
    return outcome;
}

}  // namespace

SaveOutcome SaveApplication(Services& ui, const AppRecord& record) {
    const CtrlCScope duringTheSave(ui.keyboard, CtrlCMode::EndsProgram);
    SaveOutcome outcome;
    {
        const ScreenSnapshot beforeSave(ui.screen);
        outcome = SaveAndConfirm(ui, record);
        // A short wait, in which a key ends it early.
        ui.keyboard.WaitForKey(10);
    }
    ui.screen.SetColour({Colour::White, Colour::Black});
    return outcome;
}

}  // namespace tv
