// An environment with a variable taken away, for the tests (the program itself
// never removes one).
#pragma once
#include <algorithm>
#include <string_view>

#include "platform/charset/ascii_case.h"
#include "platform/os/environment.h"

namespace tv::test {

// The variable gone from the environment, its name compared without regard to case.
inline void Unset(Environment& env, std::string_view name) {
    std::erase_if(env.variables, [&](const auto& variable) { return EqualsIgnoringCase(variable.first, name); });
}

}  // namespace tv::test
