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
    // True when the terminal has taken everything presented so far, so a new
    // frame would not queue behind an old one (on a slow line it may not have).
    virtual bool FrameTaken() { return true; }
    // How long the terminal took to take the last frame it was given, in
    // milliseconds; 0 when it took it at once or that is not known.
    virtual int FrameTransitMs() const { return 0; }
};

// A display that only keeps the last grid it was given; used by tests.
class HeadlessDisplay : public Display {
public:
    void Present(const CellGrid& grid) override { shown = grid; ++presents; }
    void Bell() override { ++bells; }
    bool Monochrome() const override { return monochrome; }
    Geometry Size() const override { return size; }
    bool FrameTaken() override { return frameTaken; }
    int FrameTransitMs() const override { return transitMs; }

    CellGrid shown{};
    int presents = 0;
    int bells = 0;
    bool monochrome = false;
    Geometry size{};
    // A slow terminal, as a test makes it.
    bool frameTaken = true;
    int transitMs = 0;
};

}  // namespace tv
