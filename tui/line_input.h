// Line input: a one-line answer typed at the cursor, appended and erased only at
// its end; plus the text helpers the forms use around it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/term/caps_lock.h"
#include "text/text_limits.h"
#include "tui/keyboard.h"
#include "tui/screen.h"

namespace tv {

// True when the line input appends the key to the answer as a character: any
// character code but NUL and the keys it acts on (Enter, Esc, Backspace).
bool TakenIntoAnswer(std::uint16_t key);
// Reads an answer of at most maximum characters into target; returns its length.
int InputLine(Screen& screen, Keyboard& keyboard, std::string& target, int maximum);
// Prints a typed text at the cursor in the current colour as the echo showed
// it: every character as it stands, without expansion or colour tags.
void PrintAsTyped(Screen& screen, std::string_view text);
// Prints the text at the cursor (or at a place), then CR LF, then returns to
// the base colour: one line of teletype output.
void PrintLine(Screen& screen, std::string_view text);
void PrintLineAt(Screen& screen, Position at, std::string_view text);
void CapsLockOff(CapsLock& capsLock);

}  // namespace tv
