// Colour tags in printed text: "<name>" sets a colour or an attribute of what
// follows (the names without regard to case), "~<" stands for a "<" itself. A
// "<" that opens no tag is shown as it is, together with the character after
// it. The screens act on the tags; a front end without colour leaves them out.
#pragma once
#include <optional>
#include <string_view>

#include "platform/charset/byte_scan.h"

namespace tv {

struct ColourTag {
    enum class Kind {
        Foreground,  // colour: 0-15, by the names of the sixteen colours
        Bold,        // the bright form of the colour
        Blink,
        Highlight,  // bright white on black
        Normal,     // back to the base colours
        Reverse,
        Underline,
    };
    Kind kind;
    int colour = 0;
};

// The tag of that name, if it is one.
std::optional<ColourTag> ReadColourTag(std::string_view name);

// Goes through expanded text in order: onText with each run of characters to
// show (which may hold controls), onTag with each tag between them.
template <typename OnText, typename OnTag>
void ReadTaggedText(std::string_view text, OnText&& onText, OnTag&& onTag) {
    const std::size_t n = text.size();
    std::size_t runStart = 0, i = 0;
    const auto endRun = [&](std::size_t end) {
        if (end > runStart) onText(text.substr(runStart, end - runStart));
    };
    while (i < n) {
        // Straight to the next byte that may begin a tag or a literal "<" (a
        // NUL stops the scan too, and is a character like any other).
        i += LengthWithout<1, '<', '~'>(text.substr(i));
        if (i >= n) break;
        if (text[i] == '~') {
            if (i + 1 < n && text[i + 1] == '<') {  // a literal "<"
                endRun(i);
                onText(text.substr(i + 1, 1));
                i += 2;
                runStart = i;
            } else {
                ++i;
            }
            continue;
        }
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos) {
            if (const std::optional<ColourTag> tag = ReadColourTag(text.substr(i + 1, close - i - 1))) {
                endRun(i);
                onTag(*tag);
                i = close + 1;
                runStart = i;
                continue;
            }
        }
        i += 2;  // not a tag: the "<" and the character after it are shown
    }
    endRun(n < i ? n : i);
}

}  // namespace tv
