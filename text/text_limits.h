// The lengths a text of the program can have. Each is a limit the operator can
// run into, so each is declared here once and used wherever it applies.
#pragma once
#include <cstddef>

namespace tv {

// A text value: copying one into another keeps at most this many characters.
constexpr std::size_t kTextMax = 127;
// A menu item's text, a line read from a text file and an upper-cased copy.
constexpr std::size_t kLineMax = 121;
// An answer typed into a form.
constexpr int kAnswerMax = 65;

}  // namespace tv
