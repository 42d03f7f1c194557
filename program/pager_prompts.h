// What the pager says, whatever the front end: the More prompt between pages
// and its answers, the closing prompt, the notice for a missing document, and
// how much of a line it shows.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tv {

// Lines are shown up to this many characters (the last column stays free).
inline constexpr std::size_t kShownWidth = 79;

// How a piece of a prompt stands out: the screens give each its colour.
enum class Tone { Plain, Bright, Alert };

struct PromptPiece {
    const char* text;
    Tone tone;
};

// "-More- [C]ontinue, [S]top or [N]onstop: [C]", the key letters bright.
inline constexpr PromptPiece kMorePrompt[] = {
    {"-", Tone::Bright},  {"More", Tone::Alert},      {"-", Tone::Bright}, {" [", Tone::Plain},
    {"C", Tone::Bright},  {"]ontinue", Tone::Plain},  {",", Tone::Bright}, {" [", Tone::Plain},
    {"S", Tone::Bright},  {"]top or [", Tone::Plain}, {"N", Tone::Bright}, {"]onstop", Tone::Plain},
    {": ", Tone::Bright}, {"[C]", Tone::Plain},
};

// "Press [ENTER] to continue."
inline constexpr PromptPiece kClosingPrompt[] = {
    {"Press [", Tone::Plain},
    {"ENTER", Tone::Bright},
    {"] to continue", Tone::Plain},
    {".", Tone::Bright},
};

// After the document's name when it is not there; then a blank line and the
// request for a key.
inline constexpr const char* kNotFound = " - File not found!";
inline constexpr const char* kPressAnyKey = "Press any key ...";

enum class MoreAnswer {
    Continue,  // C, and every key that is not one of the three
    Stop,      // S: the rest of the document is not shown
    NonStop,   // N: no more prompts for this document
};
MoreAnswer MoreAnswerFor(std::uint16_t key);

}  // namespace tv
