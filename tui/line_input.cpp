// Line input: the program's one text-entry widget. Keys come straight from the
// shared key queue (queued keys included) without touching LastKey or the mouse,
// so an Esc typed into an answer never reaches the screen that asked for it.
// Characters are only appended at the end and removed from the end; the echo
// goes through the screen's character output in the current colour.
#include "tui/line_input.h"

#include <algorithm>
#include <cstdint>

namespace tv {

namespace {

bool ErasesLast(std::uint16_t key) { return key == keys::kBackspace || key == keys::kLeft; }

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

bool TakenIntoAnswer(std::uint16_t key) {
    return !keys::IsExtended(key) && key != 0 && key != keys::kEnter && key != keys::kEscape && !ErasesLast(key);
}

int InputLine(Screen& screen, Keyboard& keyboard, std::string& target, int maximum) {
    const auto limit = static_cast<std::size_t>(std::max(maximum, 0));
    std::string typed;
    for (;;) {
        const std::uint16_t key = keyboard.ReadKeyDirect();
        if (key == keys::kEnter) break;
        if (key == keys::kEscape) {
            typed.clear();  // the echo stays until the caller redraws
            break;
        }
        if (ErasesLast(key)) {
            if (!typed.empty()) {
                const auto removed = static_cast<std::uint8_t>(typed.back());
                typed.pop_back();
                EraseEcho(screen, removed);
            }
            continue;
        }
        if (!TakenIntoAnswer(key) || typed.size() >= limit) continue;
        const auto c = static_cast<std::uint8_t>(key);
        typed.push_back(static_cast<char>(c));
        screen.PutChar(c);
    }
    target = typed;
    return static_cast<int>(typed.size());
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
