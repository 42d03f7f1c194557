// The frame pacer: the frame in flight, the time it took to arrive, and the
// rule for the next frame of output that runs without waits.
#include "platform/frame_pacer.h"

#include <algorithm>

namespace tv {

namespace {

// A frame's time, and how long after writing a frame a wait first looks
// whether the terminal has taken it (a terminal at local speed has by then).
constexpr std::uint64_t kFrameMs = 16;
// While output runs, frames take at most about a tenth of a slow line: each
// comes no sooner than ten times as long as the last one took to arrive, so
// the line is free again when the program next waits and that screen
// arrives without queueing behind a frame nobody had time to read.
constexpr std::uint64_t kTransitsPerFrame = 10;
// The longest transit counted: a terminal held up longer (stopped, or its
// window hidden) is not taken as the pace of the line for ever after.
constexpr std::uint64_t kTransitMaxMs = 5000;
// The clock is read on every 16th call of running output only: enough for a
// frame rate of about 60 a second while text scrolls, without a clock read
// per line.
constexpr unsigned kCallsPerClockRead = 16;

}  // namespace

FramePacer::FramePacer(Clock& clock, FrameLink* link) : clock_(clock), link_(link) {}

bool FramePacer::FrameDue() {
    // The first call after a frame was shown starts the frame clock afresh:
    // after a wait (a key at a prompt) a page that follows is sent whole when
    // the program next waits, not torn at its first line.
    if (!resumed_) {
        resumed_ = true;
        dueChecks_ = 0;
        shownMs_ = clock_.NowMs();
        return false;
    }
    if (++dueChecks_ % kCallsPerClockRead != 0) return false;
    const std::uint64_t now = clock_.NowMs();
    const auto transit = static_cast<std::uint64_t>(transitMs_);
    if (now - shownMs_ < std::max(kFrameMs, transit * kTransitsPerFrame)) return false;
    return FrameTaken();
}

void FramePacer::Shown() {
    shownMs_ = clock_.NowMs();
    resumed_ = false;
}

void FramePacer::FrameWritten() {
    inFlight_ = true;
    seenQueued_ = false;
    sentMs_ = clock_.NowMs();
}

bool FramePacer::FrameTaken() {
    if (!inFlight_) return true;
    if (link_ != nullptr && link_->OutputState() != FrameLink::Output::Taken) {
        seenQueued_ = true;
        return false;
    }
    inFlight_ = false;
    // Only a frame seen waiting has a transit worth counting; one found taken
    // at the first look went at the terminal's own speed.
    transitMs_ = seenQueued_ ? static_cast<int>(std::min(clock_.NowMs() - sentMs_, kTransitMaxMs)) : 0;
    return true;
}

FramePacer::Watch FramePacer::WhileWaiting() {
    // A frame's time after the frame was written, the wait looks whether it
    // has arrived; when it has not, it waits until the terminal takes output
    // again, or a frame's time more for a serial line's queue, which poll
    // cannot wait for. So the time it took is known before the program next
    // runs output.
    Watch watch;
    if (!inFlight_) return watch;
    const std::uint64_t now = clock_.NowMs();
    if (now < sentMs_ + kFrameMs) {
        watch.lookInMs = static_cast<int>(sentMs_ + kFrameMs - now);
    } else if (!FrameTaken()) {
        if (link_->OutputState() == FrameLink::Output::Blocked) watch.untilWritable = true;
        else watch.lookInMs = static_cast<int>(kFrameMs);
    }
    return watch;
}

}  // namespace tv
