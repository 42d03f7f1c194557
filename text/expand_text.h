// The one text expansion of the program: %NAME% environment variables, %0-%9
// parameters and ~NNN character codes, the result cut at 128 characters.
#pragma once
#include <string>
#include <string_view>

#include "platform/os/environment.h"

namespace tv {

constexpr std::size_t kExpandedMax = 128;

std::string ExpandText(std::string_view text, const Environment& env);
// The same without a copy where it can: plain text (nothing to expand) comes
// back as a view of itself, cut to the maximum; other text is expanded into
// `buffer` (its storage reused) and the view shows the buffer.
std::string_view ExpandTextView(std::string_view text, const Environment& env, std::string& buffer);

}  // namespace tv
