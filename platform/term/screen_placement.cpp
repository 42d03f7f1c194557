// The screen's place on the terminal, and the notice on one too small.
#include "platform/term/screen_placement.h"

namespace tv {

namespace {

std::string SizeNotice(int columns, int rows) {
    std::string text = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    text += "Tanveron needs a terminal of at least 80 x 24;\r\nthis one is " + std::to_string(columns) + " x " +
            std::to_string(rows) + ".";
    return text;
}

}  // namespace

ScreenPlacement::Change ScreenPlacement::Follow(std::optional<WindowSize> window) {
    Change change;
    const bool known = window && window->columns > 0 && window->rows > 0;
    if (known && (window->columns < kColumns || window->rows < kLeastRows)) {
        if (!tooSmall_ || window->columns != noticeColumns_ || window->rows != noticeRows_) {
            noticeColumns_ = window->columns;
            noticeRows_ = window->rows;
            change.notice = SizeNotice(window->columns, window->rows);
        }
        tooSmall_ = true;
        return change;
    }
    // A terminal of 24 rows gets a screen of 24 (the program lays its screens
    // out again when told of the change); a larger one shows the screen of 25
    // centred, the rest of it cleared.
    const Geometry size{kColumns, known && window->rows < kRows ? kLeastRows : kRows};
    if (size != size_) {
        size_ = size;
        change.resized = true;
    }
    const int originColumn = known ? (window->columns - kColumns) / 2 : 0;
    const int originRow = known ? (window->rows - size_.rows) / 2 : 0;
    change.moved = originColumn != originColumn_ || originRow != originRow_;
    originColumn_ = originColumn;
    originRow_ = originRow;
    change.redraw = tooSmall_ || change.moved;
    tooSmall_ = false;
    return change;
}

void ScreenPlacement::Forget() {
    tooSmall_ = false;
    noticeColumns_ = noticeRows_ = 0;
}

}  // namespace tv
