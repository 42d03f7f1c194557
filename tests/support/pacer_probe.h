// What the tests read of the frame pacer beyond what the program itself uses:
// the frame in flight and the last frame's transit.
#pragma once
#include "platform/term/frame_pacer.h"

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

}  // namespace test
}  // namespace tv
