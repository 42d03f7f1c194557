// Text as the program prints it beside the screen (the reader's output, the
// messages on standard error, the help), in the character set its output
// takes: every
// character shown, as itself or as the look-alike the screens use, and none
// that a terminal acts on (no control, no line end, no escape sequence)
// written raw, so that a name or an answer can neither move the cursor, paint
// the screen nor start a line of its own.
#pragma once
#include <string>
#include <string_view>

#include "platform/charset/glyphs.h"

namespace tv {

// UTF-8 text (a file or member name, a message). A character CP437 has is
// shown as the screens show that byte; a C1 control (U+0080-U+009F) as the
// look-alikes of its seven-bit form, ESC and a letter; any other character as
// itself where the output is UTF-8 and as "?" where it is not; a byte that is
// not part of well-formed UTF-8 as the CP437 byte it is.
std::string PrintableText(std::string_view utf8, const OutputProfile& profile);
// CP437 text (an answer), byte by byte as the screens show it.
std::string PrintableAnswer(std::string_view cp437, const OutputProfile& profile);

}  // namespace tv
