// The display the screen layer draws on: the terminal (tests give a headless one).
#pragma once
#include "platform/term/cell_grid.h"

namespace tv {

class Display {
public:
    virtual ~Display() = default;
    // Makes the visible screen equal to the grid; a terminal sends only what changed.
    virtual void Present(const CellGrid& grid) = 0;
    // Sounds the bell (sent with the next Present at the latest).
    virtual void Bell() = 0;
    // True when colours must be shown as a monochrome display shows them.
    virtual bool Monochrome() const = 0;
    // The size of the screen the display shows: 25 rows, or 24 on a terminal
    // of exactly 24.
    virtual Geometry Size() const { return {}; }
};

}  // namespace tv
