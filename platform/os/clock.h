// The PC clock: 18.2 ticks a second, from a monotonic clock.
#pragma once
#include <cstdint>

namespace tv {

// Milliseconds of the host's monotonic clock. Async-signal-safe, so that the
// signal handlers keep to their time budgets by the same clock as the rest.
std::uint64_t MonotonicMs();
// Milliseconds from now until deadline (a MonotonicMs time); 0 once it has come.
int MsUntil(std::uint64_t deadline);

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() = 0;  // monotonic milliseconds
    virtual void SleepMs(std::uint64_t ms) = 0;
    std::uint64_t Ticks() { return NowMs() / 55; }
};

// Milliseconds for a number of ticks, 18.2 ticks a second.
inline std::uint64_t TicksToMs(long ticks) { return ticks <= 0 ? 0 : static_cast<std::uint64_t>(ticks) * 10000 / 182; }

class SteadyClock : public Clock {
public:
    std::uint64_t NowMs() override;
    void SleepMs(std::uint64_t ms) override;
};

}  // namespace tv
