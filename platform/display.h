// The display the screen layer draws on: the terminal, or a headless grid in tests.
#pragma once
#include "platform/cell_grid.h"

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

// A display that only keeps the last grid it was given; used by tests.
class HeadlessDisplay : public Display {
public:
    void Present(const CellGrid& grid) override { shown = grid; ++presents; }
    void Bell() override { ++bells; }
    bool Monochrome() const override { return monochrome; }
    Geometry Size() const override { return size; }

    CellGrid shown{};
    int presents = 0;
    int bells = 0;
    bool monochrome = false;
    Geometry size{};
};

}  // namespace tv
