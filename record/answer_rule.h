// What an answer may hold, the one rule every front end takes answers by:
// typed into the full screen's line input or the line mode, given in a file
// to --save, or read from TANVERON.CFG or an application file. An answer is
// a line of the file, so it holds no line end (LF, CR) and no NUL, which the
// reader takes for a line's end, nor ESC, which would begin a control
// sequence wherever the file is shown. Every other CP437 character stands for
// its glyph, a tab included. Its steps come in one order: the characters, then
// the length, then the field's case rule (AnswerToStore, record/field_table.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_limits.h"

namespace tv {

// The longest answer a field holds: what a line of the file keeps when read.
// Typing stops earlier, at the field's limit (RecordField::maxLength).
inline constexpr std::size_t kAnswerHeldMax = kLineMax;

// True when an answer may hold the character.
bool HeldInAnswer(std::uint8_t c);
// True when the line input appends the key to the answer: a character key
// whose character an answer may hold. (Enter, Esc, Backspace and Left act on
// the line before this is asked.) So the glyph of 0x0A typed (◙) is not
// taken, and the glyph of 0x0D or ESC typed is the key of that code.
bool TakenIntoAnswer(std::uint16_t key);
// Why an answer given whole cannot be held, its characters looked at first,
// then its length; nothing when it can.
std::optional<std::string> WhyNotHeld(std::string_view answer);
// A line read from a file as an answer: the characters an answer cannot hold
// left out. The reader cuts the line to kAnswerHeldMax before.
std::string HeldPartOf(std::string_view line);

}  // namespace tv
