// The PC text display as the program sees it: 80 x 25 cells, each a CP437 byte
// and a colour byte (background x 16 + foreground, +128 blink), plus the cursor.
// On a terminal of 24 rows the screen is one row shorter: the grid keeps its 25
// rows and shows the first 24.
#pragma once
#include <array>
#include <cstdint>

namespace tv {

constexpr int kColumns = 80;
constexpr int kRows = 25;       // the rows the grid holds, and the screen's full height
constexpr int kLeastRows = 24;  // the shortest screen: the frame's status row left out

// The size of the screen the program draws on.
struct Geometry {
    int columns = kColumns;
    int rows = kRows;
    bool operator==(const Geometry&) const = default;
};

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
    int rows = kRows;  // the rows shown, from the top; the others are kept but not shown

    // 1-based column and row; the caller keeps them inside the screen.
    Cell& At(int column, int row) { return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))]; }
    const Cell& At(int column, int row) const {
        return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
    }
    bool operator==(const CellGrid&) const = default;
};

}  // namespace tv
