// A clock for tests: time passes only when a test (or a wait of the program)
// says so.
#pragma once
#include <cstdint>

#include "platform/os/clock.h"

namespace tv {

// clang-format off
class FakeClock : public Clock {
public:
    std::uint64_t NowMs() override { return now; }
    void SleepMs(std::uint64_t ms) override { now += ms; slept += ms; }
    void Advance(std::uint64_t ms) { now += ms; }
    std::uint64_t now = 1000000;
    std::uint64_t slept = 0;
};
// clang-format on

}  // namespace tv
