// The glyphs text is shown in on a terminal, from the terminal's name (TERM)
// and its locale's character set: raw CP437 bytes on the terminals of the BBS
// world, UTF-8 in a UTF-8 locale, CP437 in a CP437 one, ASCII look-alikes in
// any other.
#pragma once
#include <string_view>

#include "platform/charset/glyphs.h"

namespace tv {

// Terminals of the BBS world (SyncTERM and the ANSI-BBS family): they show
// CP437 glyphs as raw bytes, whatever the locale says.
bool IsCp437Terminal(std::string_view term);

// The profile text is shown in (colours left at their default) on the
// terminal TERM names, in a locale of this character set (as
// nl_langinfo(CODESET) names it).
OutputProfile TextProfile(std::string_view term, std::string_view codeset);

}  // namespace tv
