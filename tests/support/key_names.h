// Readable names of DOS key codes, for test failure messages.
#pragma once
#include <cstdint>
#include <string>

namespace tv::test {

// "Up", "F5", "'a'", or the code in hex.
std::string KeyName(std::uint16_t code);

}  // namespace tv::test
