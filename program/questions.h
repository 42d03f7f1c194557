// The program's title, its questions and its message at start-up, the same
// whatever the front end, and how a question is answered.
#pragma once
#include <cstdint>
#include <optional>

namespace tv {

inline constexpr const char* kProgramTitle = "Tanveron Application Generator v1.04";
inline constexpr const char* kMakersNotice = "Linux edition (c) 2026 Tanveron team";

inline constexpr const char* kExitQuestion = "Save information to TANVERON.CFG? ";
inline constexpr const char* kRestoreQuestion = "Restore answers from an interrupted run? ";
inline constexpr const char* kConfigReadError = "Error reading TANVERON.CFG - Restoring default values.";

// What a key answers to a yes-or-no question: y or n in either case; nothing
// for any other key, which the question ignores.
std::optional<bool> YesOrNo(std::uint16_t key);

}  // namespace tv
