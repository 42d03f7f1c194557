// How CP437 text is shown on a terminal: the profile of the terminal's glyphs
// (UTF-8, raw CP437 bytes or ASCII look-alikes) and colours, and the bytes
// that draw each CP437 byte in it. The full screen, the line mode and the
// reader all draw text through these.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct OutputProfile {
    enum class Glyphs { Utf8, Cp437, Ascii };
    // Sixteen: the terminal's 16 colours (its theme paints them). VgaIndexed:
    // the VGA palette's colours through the 256-colour cube and grey ramp,
    // which themes leave alone. VgaDirect: the VGA palette in direct colour.
    // Eight: bright colours through bold. Mono: attributes as a monochrome
    // adapter shows them.
    enum class Colours { Sixteen, VgaIndexed, VgaDirect, Eight, Mono };
    Glyphs glyphs = Glyphs::Utf8;
    Colours colours = Colours::Sixteen;
    // Raw CP437 only: the terminal reads bytes 0x80-0x9F as C1 controls (the
    // Linux console, xterm in 8-bit mode), so those are sent as look-alikes.
    // A terminal that shows them as CP437 glyphs (SyncTERM) gets them raw.
    bool actsOnC1 = true;
};

// The bytes that draw a CP437 byte in this profile: its glyph, or a look-alike
// where the terminal would act on the byte instead of showing it.
std::string GlyphOf(std::uint8_t ch, const OutputProfile& profile);
// The bytes GlyphOf gives for each of the 256 CP437 bytes in one profile,
// worked out once: text is drawn by copying them, without a string a glyph.
class GlyphTable {
public:
    // The table of the profile (made on first use, kept for the program's life).
    static const GlyphTable& For(const OutputProfile& profile);
    std::string_view Of(std::uint8_t ch) const { return {glyphs_[ch].bytes, glyphs_[ch].size}; }
    // Appends the glyphs of the CP437 text; runs of printable ASCII, which
    // every profile shows as they are, are copied whole.
    void Append(std::string& out, std::string_view cp437) const;

private:
    explicit GlyphTable(const OutputProfile& profile);
    struct Glyph {
        char bytes[4];  // a glyph is one byte, or a UTF-8 sequence of at most three
        std::uint8_t size;
    };
    Glyph glyphs_[256];
};

// CP437 text as the glyphs of the profile, byte by byte as GlyphOf draws it.
std::string GlyphsOf(std::string_view cp437, const OutputProfile& profile);

}  // namespace tv
