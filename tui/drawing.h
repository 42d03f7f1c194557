// The small types drawing is spoken in: the sixteen colours by name, a colour
// pair, a cell position, a rectangle and the two box styles.
#pragma once
#include <cstdint>

namespace tv {

// The PC's colours in their BIOS order (foreground 0-15, background 0-7).
enum class Colour : std::uint8_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    White,
    Gray,
    BrightBlue,
    BrightGreen,
    BrightCyan,
    BrightRed,
    BrightMagenta,
    Yellow,
    BrightWhite,
};

constexpr int ColourIndex(Colour c) { return static_cast<int>(c); }
// The colour with the bright bit set (white to bright white, black to gray ...).
constexpr Colour Brightened(Colour c) { return static_cast<Colour>(ColourIndex(c) | 8); }
// A cell's attribute byte: background x 16 + foreground, the blink bit on top.
constexpr std::uint8_t CellAttribute(Colour fore, Colour back, bool blink = false) {
    return static_cast<std::uint8_t>(((ColourIndex(back) * 16 + ColourIndex(fore)) & 0xFF) | (blink ? 0x80 : 0));
}

// A foreground on a background.
struct Colours {
    Colour fore = Colour::White;
    Colour back = Colour::Black;
    bool operator==(const Colours&) const = default;
};

// A cell of the screen, 1-based, column first.
struct Position {
    int column = 1;
    int row = 1;
    bool operator==(const Position&) const = default;
};

// Cells from column, row: width across and height down.
struct Rect {
    int column = 1;
    int row = 1;
    int width = 0;
    int height = 0;
};

enum class BoxStyle { Single, Double };

}  // namespace tv
