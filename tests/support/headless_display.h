// A display for tests: it keeps the last grid it was given.
#pragma once
#include <functional>

#include "platform/term/display.h"

namespace tv {

// clang-format off
class HeadlessDisplay : public Display {
public:
    void Present(const CellGrid& grid) override {
        shown = grid;
        ++presents;
        if (onPresent) onPresent(grid);
    }
    void Bell() override { ++bells; }
    bool Monochrome() const override { return monochrome; }
    Geometry Size() const override { return size; }

    CellGrid shown{};
    int presents = 0;
    int bells = 0;
    bool monochrome = false;
    Geometry size{};
    std::function<void(const CellGrid&)> onPresent;  // told of every grid shown
};
// clang-format on

}  // namespace tv
