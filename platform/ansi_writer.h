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
    enum class Colours { Sixteen, Eight, Mono };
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

class AnsiWriter {
public:
    explicit AnsiWriter(OutputProfile profile) : profile_(profile) {}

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
        int fg = -1;  // ANSI colour 0-15, -1 the terminal's default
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
    // What the terminal has now; unknown until first set.
    bool renditionKnown_ = false;
    Rendition current_{};
    int cursorColumn_ = 0;  // 0: unknown
    int cursorRow_ = 0;
    int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
    int columnOffset_ = 0, rowOffset_ = 0;
};

}  // namespace tv
