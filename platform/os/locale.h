// The host's locale as the environment names it: its character set, and the
// glyphs text is shown in for it on the terminal TERM names.
#pragma once
#include <string>
#include <string_view>

#include "platform/charset/glyphs.h"
#include "platform/os/environment.h"

namespace tv {

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG, the first that is set), as nl_langinfo(CODESET) gives it; when that
// locale is not installed, the name's own ".charset" part.
std::string LocaleCodeset(const Environment& env);

// The profile text is shown in (colours left at their default) on the
// terminal and in the locale the environment names (platform/charset/text_profile.h).
OutputProfile LocaleTextProfile(const Environment& env);

// A name, a path or an argument in a message of the program (UTF-8, one
// line), shown as the reader shows names (platform/charset/printed_text.h) in
// the glyphs of this process's terminal and locale.
std::string PrintableName(std::string_view utf8);

}  // namespace tv
