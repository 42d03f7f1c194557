// Turns a change of the cell grid into the bytes an ANSI terminal needs to show
// it: only the cells that changed, the shortest cursor moves, the fewest SGR
// changes (the writer remembers what the terminal has set), then the cursor.
// Pure: it writes nothing itself; the terminal backend sends what it returns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cell_grid.h"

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
// CP437 text as the glyphs of the profile, byte by byte as GlyphOf draws it.
std::string GlyphsOf(std::string_view cp437, const OutputProfile& profile);

// A rendition's colour that is direct colour: this plus 0xRRGGBB.
constexpr int kDirectColour = 1 << 24;

// The colour the VGA palette gives a PC colour number 0-15 (0xRRGGBB).
int VgaRgb(int pcColour);
// The nearest colour of the 256-colour cube or grey ramp (16-255) to 0xRRGGBB.
int NearestCubeIndex(int rgb);

class AnsiWriter {
public:
    explicit AnsiWriter(OutputProfile profile);

    // The bytes that turn the terminal from showing `shown` into showing `next`.
    // With shown == nullptr (nothing known about the screen), or a `shown` of
    // another height, the screen is cleared and every cell written. Only the
    // grid's rows that are shown (CellGrid::rows) are written.
    std::string Update(const CellGrid* shown, const CellGrid& next);
    // Forgets what the terminal has set (after something else wrote to it):
    // the next Update sets colours, cursor position and visibility afresh.
    void Forget();
    // Where the grid's top-left cell stands on the terminal, as offsets from the
    // terminal's own (0, 0: in its corner); a larger terminal shows the grid
    // centred. The next Update should redraw everything.
    void SetOrigin(int columnOffset, int rowOffset);

    // How a colour byte is shown: the terminal's attributes for it.
    struct Rendition {
        // ANSI colour 0-15, an index 16-255 of the 256 colours, kDirectColour
        // plus 0xRRGGBB, or -1 the terminal's default.
        int fg = -1;
        int bg = -1;
        bool bold = false, underline = false, blink = false, reverse = false;
        bool invisible = false;  // shown as a blank
        bool operator==(const Rendition&) const = default;
    };
    Rendition RenditionOf(std::uint8_t attr) const;
    // The bytes that draw a CP437 byte in this profile.
    std::string GlyphOf(std::uint8_t ch) const { return tv::GlyphOf(ch, profile_); }

private:
    void WriteCell(std::string& out, int column, int row, const Cell& cell);
    void MoveTo(std::string& out, int column, int row, const CellGrid& next);
    void SetRendition(std::string& out, const Rendition& r);
    void FinishCursor(std::string& out, const CellGrid& next);

    OutputProfile profile_;
    int colourCodes_[16] = {};  // each PC colour's rendition colour in the colour profiles
    // What the terminal has now; unknown until first set.
    bool renditionKnown_ = false;
    Rendition current_{};
    int cursorColumn_ = 0;  // 0: unknown
    int cursorRow_ = 0;
    int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
    int columnOffset_ = 0, rowOffset_ = 0;
};

}  // namespace tv
