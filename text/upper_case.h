// Upper-casing a text as the program does for answers.
#pragma once
#include <string>
#include <string_view>

namespace tv {

// The text cut to 121 characters with a-z made A-Z; nothing else changes (no
// expansion), so an answer keeps every character typed.
std::string UpperCase(std::string_view text);

}  // namespace tv
