// Screen helpers for widgets that draw cells in colours of their own (the menu
// engine): saving and restoring the whole colour state, and writing one cell.
#include "tui/screen.h"

namespace tv {

Screen::ColourState Screen::SaveColours() const {
    return ColourState{fore_, back_, blink_, baseFore_, baseBack_, reverse_};
}

void Screen::RestoreColours(const ColourState& state) {
    fore_ = state.fore;
    back_ = state.back;
    blink_ = state.blink;
    baseFore_ = state.baseFore;
    baseBack_ = state.baseBack;
    reverse_ = state.reverse;
}

void Screen::PutCell(std::uint8_t c, Colours colours) {
    At(grid_.cursorColumn, grid_.cursorRow) = Cell{c, CellAttribute(colours.fore, colours.back)};
    if (grid_.cursorColumn < kColumns) {
        ++grid_.cursorColumn;
    } else if (grid_.cursorRow < rows_) {
        grid_.cursorColumn = 1;
        ++grid_.cursorRow;
    }
}

}  // namespace tv
