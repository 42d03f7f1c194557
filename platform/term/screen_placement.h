// Where the program's screen stands on a terminal of any size: 80 x 25
// centred on a larger one, 80 x 24 on one of 24 rows, and on one too small
// for either a notice of the size it needs in its place.
#pragma once
#include <optional>
#include <string>

#include "platform/term/cell_grid.h"
#include "platform/term/tty_channel.h"

namespace tv {

class ScreenPlacement {
public:
    // What a change of the terminal's size asks of the terminal backend.
    struct Change {
        std::optional<std::string> notice;  // bytes that show the notice in place of the screen
        bool resized = false;               // the screen's size has changed: tell the program
        bool moved = false;                 // the screen stands elsewhere on the terminal
        bool redraw = false;                // the screen is to be drawn whole (moved, or the notice gone)
    };

    // The terminal's window now has this size; nothing (or a size of 0) when
    // the terminal does not tell, and the screen stands in its corner, 25 rows
    // high.
    Change Follow(std::optional<WindowSize> window);
    // The terminal has been cleared (taken again, or resized): the next Follow
    // shows the notice again if the terminal is still too small.
    void Forget();

    bool TooSmall() const { return tooSmall_; }
    Geometry Size() const { return size_; }
    // The terminal's cells left of and above the screen.
    int OriginColumn() const { return originColumn_; }
    int OriginRow() const { return originRow_; }

private:
    bool tooSmall_ = false;
    int noticeColumns_ = 0, noticeRows_ = 0;  // the size the notice shown tells
    Geometry size_{};
    int originColumn_ = 0, originRow_ = 0;
};

}  // namespace tv
