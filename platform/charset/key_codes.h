// PC key codes: a character key's code is its character (CP437), an
// extended key's is its scan code x 256, as the PC's keyboard services gave
// them. The names of the keys the program acts on.
#pragma once
#include <cstdint>

namespace tv {

namespace keys {
constexpr std::uint16_t kCtrlC = 3;
constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kEscape = 27;
constexpr std::uint16_t kShiftTab = 0x0F00;
constexpr std::uint16_t kF1 = 0x3B00;  // F1-F10 follow in steps of 0x100
constexpr std::uint16_t kF11 = 0x8500;
constexpr std::uint16_t kF12 = 0x8600;
constexpr std::uint16_t kHome = 0x4700;
constexpr std::uint16_t kUp = 0x4800;
constexpr std::uint16_t kPageUp = 0x4900;
constexpr std::uint16_t kLeft = 0x4B00;
constexpr std::uint16_t kRight = 0x4D00;
constexpr std::uint16_t kEnd = 0x4F00;
constexpr std::uint16_t kDown = 0x5000;
constexpr std::uint16_t kPageDown = 0x5100;
constexpr std::uint16_t kInsert = 0x5200;
constexpr std::uint16_t kDelete = 0x5300;

// A key without a character (an arrow, a function key ...): its code is its
// scan code x 256.
constexpr bool IsExtended(std::uint16_t code) { return code > 0xFF; }

}  // namespace keys

}  // namespace tv
