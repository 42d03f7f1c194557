// What the tests read of the program's objects beyond what the program itself
// uses: the screen's grid as it stands, the frame pacer's frame in flight and
// its last transit, and an environment with a variable taken away.
#pragma once
#include <algorithm>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/cell_grid.h"
#include "platform/environment.h"
#include "platform/frame_pacer.h"

namespace tv {

struct PacerProbe {
    static bool FrameTaken(FramePacer& pacer) { return pacer.Taken(pacer.clock_.NowMs(), true); }
    static int TransitMs(const FramePacer& pacer) { return pacer.transitMs_; }
};

namespace test {

// True when the terminal has taken the frame in flight (or there is none),
// read from the terminal as a wait would.
inline bool FrameTaken(FramePacer& pacer) { return PacerProbe::FrameTaken(pacer); }
// How long the terminal took to take the last frame, in milliseconds; 0 when
// it took it at once or that is not known.
inline int TransitMs(const FramePacer& pacer) { return PacerProbe::TransitMs(pacer); }

// The variable gone from the environment, its name compared without regard to case.
inline void Unset(Environment& env, std::string_view name) {
    std::erase_if(env.variables, [&](const auto& variable) { return EqualsIgnoringCase(variable.first, name); });
}

}  // namespace test
}  // namespace tv
