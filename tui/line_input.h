// Line input: a one-line answer typed at the cursor, appended and erased only at
// its end; plus the text helpers the forms use around it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/term/caps_lock.h"
#include "platform/term/line_edit.h"
#include "text/text_limits.h"
#include "tui/keyboard.h"
#include "tui/screen.h"

namespace tv {

// Reads an answer into target: at most rule.limit characters, of the keys
// rule.takes says; returns its length. Esc gives an empty answer.
int InputLine(Screen& screen, Keyboard& keyboard, std::string& target, LineRule rule);
// Prints a typed text at the cursor in the current colour as the echo showed
// it: every character as it stands, without expansion or colour tags.
void PrintAsTyped(Screen& screen, std::string_view text);
// Prints the text at the cursor (or at a place), then CR LF, then returns to
// the base colour: one line of teletype output.
void PrintLine(Screen& screen, std::string_view text);
void PrintLineAt(Screen& screen, Position at, std::string_view text);
void CapsLockOff(CapsLock& capsLock);

}  // namespace tv
