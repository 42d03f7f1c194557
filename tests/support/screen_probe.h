// The screen's grid as it stands, drawn but not yet presented, for the tests.
#pragma once
#include "platform/term/cell_grid.h"
#include "tui/screen.h"

namespace tv {

struct ScreenProbe {
    static const CellGrid& Grid(const Screen& screen) {
        screen.Unroll();
        return screen.grid_;
    }
};

namespace test {

inline const CellGrid& GridOf(const Screen& screen) { return ScreenProbe::Grid(screen); }

}  // namespace test
}  // namespace tv
