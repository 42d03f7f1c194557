// Turns a change of the cell grid into the bytes an ANSI terminal needs to show
// it: only the cells that changed, the shortest cursor moves, the fewest SGR
// changes (the writer remembers what the terminal has set), then the cursor.
// Pure: it writes nothing itself; the terminal backend sends what it returns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/charset/glyphs.h"
#include "platform/term/cell_grid.h"

namespace tv {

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
    std::string_view GlyphOf(std::uint8_t ch) const { return glyphs_->Of(ch); }

private:
    void WriteCell(std::string& out, int column, int row, const Cell& cell);
    void MoveTo(std::string& out, int column, int row, const CellGrid& next);
    void SetRendition(std::string& out, const Rendition& r);
    void FinishCursor(std::string& out, const CellGrid& next);

    OutputProfile profile_;
    const GlyphTable* glyphs_ = &GlyphTable::For(profile_);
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
