// The PC text display as the program sees it: 80 x 25 cells, each a CP437 byte
// and a colour byte (background x 16 + foreground, +128 blink), plus the cursor.
#pragma once
#include <array>
#include <cstdint>

namespace tv {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct CellGrid {
    std::array<Cell, kColumns * kRows> cells{};
    int cursorColumn = 1;  // 1-based
    int cursorRow = 1;     // 1-based
    bool cursorVisible = true;

    // 1-based column and row; the caller keeps them inside the screen.
    Cell& At(int column, int row) { return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))]; }
    const Cell& At(int column, int row) const {
        return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
    }
    bool operator==(const CellGrid&) const = default;
};

}  // namespace tv
