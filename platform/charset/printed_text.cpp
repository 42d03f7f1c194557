// Both forms go through the glyphs of the screens' writer, so a byte looks the
// same on a form and in the reader's output.
#include "platform/charset/printed_text.h"

#include "platform/charset/cp437.h"

namespace tv {

namespace {

constexpr std::uint8_t kEscape = 0x1B;

bool IsC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }

void AppendCharacter(std::string& out, char32_t cp, const OutputProfile& profile) {
    if (const std::optional<std::uint8_t> byte = UnicodeToCp437(cp)) {
        out += GlyphOf(*byte, profile);
    } else if (IsC1(cp)) {
        out += GlyphOf(kEscape, profile);
        out += GlyphOf(static_cast<std::uint8_t>(cp - 0x40), profile);
    } else if (profile.glyphs == OutputProfile::Glyphs::Utf8) {
        AppendUtf8(out, cp);
    } else {
        out += '?';
    }
}

}  // namespace

std::string PrintableText(std::string_view utf8, const OutputProfile& profile) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (const std::optional<char32_t> cp = DecodeUtf8(utf8, at)) AppendCharacter(out, *cp, profile);
        else out += GlyphOf(static_cast<std::uint8_t>(utf8[at++]), profile);
    }
    return out;
}

std::string PrintableAnswer(std::string_view cp437, const OutputProfile& profile) { return GlyphsOf(cp437, profile); }

}  // namespace tv
