// The glyph of each CP437 byte in each output profile.
#include "platform/charset/glyphs.h"

#include <algorithm>
#include <cstring>

#include "platform/charset/byte_scan.h"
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

GlyphTable::GlyphTable(const OutputProfile& profile) : glyphs_{} {
    for (int ch = 0; ch < 256; ++ch) {
        const std::string glyph = GlyphOf(static_cast<std::uint8_t>(ch), profile);
        Glyph& g = glyphs_[ch];
        g.size = static_cast<std::uint8_t>(std::min(glyph.size(), sizeof g.bytes));
        std::memcpy(g.bytes, glyph.data(), g.size);
    }
}

const GlyphTable& GlyphTable::For(const OutputProfile& profile) {
    // One table for each kind of glyphs, and for raw CP437 one for each way
    // of taking C1 controls; colours do not change a glyph.
    static const GlyphTable tables[] = {
        GlyphTable({OutputProfile::Glyphs::Utf8}),
        GlyphTable({OutputProfile::Glyphs::Ascii}),
        GlyphTable({OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Sixteen, true}),
        GlyphTable({OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Sixteen, false}),
    };
    switch (profile.glyphs) {
        case OutputProfile::Glyphs::Utf8:
            return tables[0];
        case OutputProfile::Glyphs::Ascii:
            return tables[1];
        case OutputProfile::Glyphs::Cp437:
            return profile.actsOnC1 ? tables[2] : tables[3];
    }
    return tables[0];
}

void GlyphTable::Append(std::string& out, std::string_view cp437) const {
    while (!cp437.empty()) {
        const std::size_t run = PrintableAsciiLength(cp437);
        out.append(cp437.data(), run);
        cp437.remove_prefix(run);
        if (cp437.empty()) return;
        out.append(Of(static_cast<std::uint8_t>(cp437.front())));
        cp437.remove_prefix(1);
    }
}

std::string GlyphsOf(std::string_view cp437, const OutputProfile& profile) {
    std::string shown;
    shown.reserve(cp437.size());
    GlyphTable::For(profile).Append(shown, cp437);
    return shown;
}

}  // namespace tv
