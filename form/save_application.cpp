// The screens of the save: the notice while TANVERON.CFG is written, the
// messages of the steps at the cursor, and the box that says what was made
// and which file to forward. The saving itself is package/'s.
#include "form/save_application.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "tui/boxes.h"
#include "tui/line_input.h"

namespace tv {

namespace {

constexpr int kTextColumn = 18;
constexpr Colours kNotice{Colour::Yellow, Colour::Red};
constexpr Rect kWritingBox{26, 5, 24, 3};

// While a program runs, Ctrl+C is a key, not the end of the program.
class InterruptsCaught {
public:
    explicit InterruptsCaught(Keyboard& keyboard) : keyboard_(keyboard) { keyboard_.CatchInterrupt(true); }
    ~InterruptsCaught() { keyboard_.CatchInterrupt(false); }
    InterruptsCaught(const InterruptsCaught&) = delete;
    InterruptsCaught& operator=(const InterruptsCaught&) = delete;

private:
    Keyboard& keyboard_;
};

// The save shown on the screen: its text at the cursor as a command
// interpreter shows it, the writing notice kept in view for a moment, and its
// commands run so that Esc or Ctrl+C ends a program they start.
class ScreenFrontEnd : public SaveFrontEnd {
public:
    explicit ScreenFrontEnd(Services& ui) : ui_(ui) {}

    OutputSink& Output() override { return ui_.screen; }
    void ConfigWritten() override { ui_.screen.Delay(5); }
    Cancellation Cancel() override {
        Keyboard& keyboard = ui_.keyboard;
        return {.requested = [&keyboard] { return keyboard.CancelRequested(); },
                .wakeSources = [&keyboard] { return keyboard.CancelWakeSources(); }};
    }
    CommandResult WhileCommandRuns(const std::function<CommandResult()>& run) override {
        CommandResult result;
        {
            const InterruptsCaught caught(ui_.keyboard);
            result = run();
        }
        ui_.screen.DetectDisplay();
        return result;
    }

private:
    Services& ui_;
};

void DrawWritingNotice(Screen& s) {
    s.DrawBox(kWritingBox, BoxStyle::Single, {Colour::BrightGreen, Colour::Blue});
    s.FillRect({50, 6, 2, 3}, kShadowFill, kShadowColours);
    s.FillRect({28, 8, 24, 1}, kShadowFill, kShadowColours);
    s.SetColour({Colour::BrightWhite, Colour::Blue});
    s.Locate(28, 6);
    s.PrintText("Writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

// Printed where the notice left the cursor, in the notice's colours.
void ShowWriteError(Screen& s) {
    s.PrintText("Error writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void DrawConfirmationBox(Screen& s) {
    s.DrawBox({16, 6, 48, 9}, BoxStyle::Single, kNotice);
    // The bottom shadow ends two columns short of the right one.
    s.FillRect({18, 15, 46, 1}, kShadowFill, kShadowColours);
    s.FillRect({64, 7, 2, 9}, kShadowFill, kShadowColours);
    // The top edge of the writing box is the only part the new box leaves.
    s.FillRect({16, 5, 40, 1}, "\xB0", {Colour::White, Colour::Black});
}

// A piece of a line of the box: fixed text; a name (a file name or the packet
// id), shown exactly as it is; or a character of the id, shown as its glyph
// whatever it is (a tab, a line end or another control included).
struct Piece {
    enum class Kind { Fixed, Name, Glyph };
    Piece(const char* fixed) : text(fixed) {}  // NOLINT(google-explicit-constructor): pieces read as text
    Piece(std::string_view t, Kind k) : text(t), kind(k) {}
    std::string_view text;
    Kind kind = Kind::Fixed;
};

Piece Name(std::string_view name) { return {name, Piece::Kind::Name}; }
Piece Glyph(const char& character) { return {std::string_view(&character, 1), Piece::Kind::Glyph}; }

void PrintLine(Screen& s, int row, std::initializer_list<Piece> pieces) {
    s.Locate(kTextColumn, row);
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
            case Piece::Kind::Fixed:
                s.PrintText(piece.text);
                break;
            case Piece::Kind::Name:
                PrintAsTyped(s, piece.text);
                break;
            case Piece::Kind::Glyph:
                for (char c : piece.text) s.PutCell(static_cast<std::uint8_t>(c), kNotice);
                break;
        }
    }
    s.PrintRaw("\r\n");
    s.ResetColour();
}

// Why the packet id names no file, on rows 9 and 10; each ends by saying
// where to change it, which row 11 finishes.
void PrintIdProblem(Screen& s, const PacketIdCheck& check, std::string_view id) {
    const Piece character = Glyph(check.character);
    switch (check.problem) {
        case PacketIdProblem::NoAnswer:
            PrintLine(s, 9, {"packet ID has not been answered. Please give"});
            PrintLine(s, 10, {"it 1 to 8 letters or digits in the"});
            return;
        case PacketIdProblem::TooLong:
            PrintLine(s, 9, {"packet ID is longer than the 8 characters of"});
            PrintLine(s, 10, {"a DOS file name. Please change it in the"});
            return;
        case PacketIdProblem::Character:
            PrintLine(s, 9, {"packet ID holds \"", character, "\", which a DOS file name"});
            PrintLine(s, 10, {"cannot hold. Please change it in the"});
            return;
        case PacketIdProblem::Option:
            PrintLine(s, 9, {"packet ID begins with \"", character, "\", which an archiver"});
            PrintLine(s, 10, {"reads as an option. Please change it in the"});
            return;
        case PacketIdProblem::FileList:
            PrintLine(s, 9, {"packet ID begins with \"", character, "\", which an archiver"});
            PrintLine(s, 10, {"reads as a file list. Please change it in the"});
            return;
        case PacketIdProblem::DeviceName:
            PrintLine(s, 9, {"packet ID \"", Name(id), "\" names a DOS device, not a"});
            PrintLine(s, 10, {"file. Please change it in the"});
            return;
        case PacketIdProblem::None:
            return;
    }
}

void PrintNotice(Screen& s, const SaveOutcome& outcome, const std::string& id) {
    const std::string_view app = outcome.appFileName;
    const std::string_view archive = outcome.archiver ? std::string_view(outcome.archiver->archiveName) : "";
    switch (outcome.result) {
        case SaveResult::Packed:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(archive), " was created and"});
            PrintLine(s, 9, {"contains ", Name(id), ".APP.  Please forward"});
            PrintLine(s, 10, {"this file per instructions contained in the"});
            PrintLine(s, 11, {"Official Tanveron Information Packet."});
            return;
        case SaveResult::Copied:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(id), ".APP was created"});
            PrintLine(s, 9, {"which contains contains your application. "});
            PrintLine(s, 10, {"Please this file per instructions contained"});
            PrintLine(s, 11, {"in the Official Tanveron Information Packet."});
            return;
        case SaveResult::NotPacked:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(app), " was created, but it"});
            PrintLine(s, 9, {"could not be packed into ", Name(archive), ". Please"});
            PrintLine(s, 10, {"forward ", Name(app), " per instructions in the"});
            PrintLine(s, 11, {"Official Tanveron Information Packet."});
            return;
        case SaveResult::AppFileNotMade:
            PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
            PrintLine(s, 8, {"but the application file ", Name(app), " could"});
            PrintLine(s, 9, {"not be made, so there is no file to forward."});
            PrintLine(s, 10, {"Please check the disk and this folder, then"});
            PrintLine(s, 11, {"save again."});
            return;
        case SaveResult::AppFileReadOnly:
            PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
            PrintLine(s, 8, {"but the application file ", Name(app), " could"});
            PrintLine(s, 9, {"not be made: the old one is read-only and is"});
            PrintLine(s, 10, {"left as it was. Please make it writable, then"});
            PrintLine(s, 11, {"save again."});
            return;
        case SaveResult::IdRefused:
            PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
            PrintLine(s, 8, {"but no application file was made: the .QWK"});
            PrintIdProblem(s, outcome.packetId, id);
            PrintLine(s, 11, {"System Information form and save again."});
            return;
        case SaveResult::ConfigNotWritten:
            return;
    }
}

// Shows the box with the notice of the outcome and waits for a keystroke.
void Confirm(Services& ui, const SaveOutcome& outcome, const std::string& id) {
    Screen& s = ui.screen;
    DrawConfirmationBox(s);
    s.SetColour(kNotice);
    PrintNotice(s, outcome, id);
    PrintLine(s, 13, {"        Press any key to continue."});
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
    const InterruptsEnd duringTheSave(ui.keyboard);  // Ctrl+C now ends the program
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
