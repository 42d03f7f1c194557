// The monotonic clock behind the tick counter.
#include "platform/os/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace tv {

std::uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

int MsUntil(std::uint64_t deadline) {
    const std::uint64_t now = MonotonicMs();
    return now >= deadline ? 0 : static_cast<int>(std::min<std::uint64_t>(deadline - now, INT_MAX));
}

std::uint64_t SteadyClock::NowMs() { return MonotonicMs(); }

void SteadyClock::SleepMs(std::uint64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace tv
