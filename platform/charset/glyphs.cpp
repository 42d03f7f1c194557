// The glyph of each CP437 byte in each output profile.
#include "platform/charset/glyphs.h"

#include "platform/charset/cp437.h"

namespace tv {

namespace {

// Bytes a terminal acts on instead of showing (enquiry, which a terminal with
// an answerback answers as if typed, bell, backspace, tab, line and form
// feeds, carriage return, shift-out/in, cancel, substitute, escape, delete):
// in raw CP437 mode these are sent as look-alikes.
bool IsActedOnControl(std::uint8_t b) {
    return b == 0x00 || b == 0x05 || (b >= 0x07 && b <= 0x0F) || b == 0x18 || b == 0x1A || b == 0x1B || b == 0x7F;
}

bool IsC1(std::uint8_t b) { return b >= 0x80 && b <= 0x9F; }

}  // namespace

std::string GlyphOf(std::uint8_t ch, const OutputProfile& profile) {
    switch (profile.glyphs) {
        case OutputProfile::Glyphs::Utf8: {
            std::string s;
            AppendUtf8(s, kCp437ToUnicode[ch]);
            return s;
        }
        case OutputProfile::Glyphs::Ascii:
            return std::string(1, kCp437ToAscii[ch]);
        case OutputProfile::Glyphs::Cp437:
            return std::string(
                1, IsActedOnControl(ch) || (profile.actsOnC1 && IsC1(ch)) ? kCp437ToAscii[ch] : static_cast<char>(ch));
    }
    return " ";
}

std::string GlyphsOf(std::string_view cp437, const OutputProfile& profile) {
    std::string shown;
    shown.reserve(cp437.size());
    for (const char c : cp437) shown += GlyphOf(static_cast<std::uint8_t>(c), profile);
    return shown;
}

}  // namespace tv
