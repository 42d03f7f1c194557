// Line input: the program's one text-entry widget. Keys come straight from the
// shared key queue (queued keys included) without touching LastKey or the mouse,
// so an Esc typed into an answer never reaches the screen that asked for it.
// Characters are only appended at the end and removed from the end; the echo
// goes through the screen's character output in the current colour.
#include "tui/line_input.h"

#include <cstdint>

namespace tv {

namespace {

// Characters the character output acts on instead of showing them.
bool IsOutputControl(std::uint8_t c) { return c == 7 || c == 9 || c == 10 || c == 13; }

// Takes back the echo of the removed character: one cell left, a blank, one cell
// left again. A shown character that wrapped past column 80 is erased on the
// row above, where it stands.
void EraseEcho(Screen& screen, std::uint8_t removed) {
    if (screen.CursorColumn() > 1 || screen.CursorRow() == 1 || IsOutputControl(removed)) {
        screen.PutChar(keys::kBackspace);
        screen.PutChar(' ');
        screen.PutChar(keys::kBackspace);
        return;
    }
    const int row = screen.CursorRow() - 1;
    screen.Locate(kColumns, row);
    screen.PutChar(' ');
    screen.Locate(kColumns, row);
}

}  // namespace

int InputLine(Screen& screen, Keyboard& keyboard, std::string& target, LineRule rule) {
    LineEdit edit("", rule);
    for (;;) {
        const std::uint16_t key = keyboard.ReadKeyDirect();
        const LineEdit::Step step = edit.Apply(key);
        if (step == LineEdit::Step::Ended || step == LineEdit::Step::Escaped)
            break;  // Esc: the echo stays until the caller redraws
        if (step == LineEdit::Step::Erased) EraseEcho(screen, edit.ErasedCharacter());
        if (step == LineEdit::Step::Appended) screen.PutChar(static_cast<std::uint8_t>(key));
    }
    target = edit.Text();
    return static_cast<int>(target.size());
}

void PrintAsTyped(Screen& screen, std::string_view text) {
    for (char c : text) screen.PutChar(static_cast<std::uint8_t>(c));
}

void CapsLockOff(CapsLock& capsLock) { capsLock.Off(); }

void PrintLine(Screen& screen, std::string_view text) {
    screen.PrintText(text);
    screen.PrintRaw("\r\n");
    screen.ResetColour();
}

void PrintLineAt(Screen& screen, Position at, std::string_view text) {
    screen.Locate(at.column, at.row);
    PrintLine(screen, text);
}

}  // namespace tv
