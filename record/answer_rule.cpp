// The rule for what an answer may hold.
#include "record/answer_rule.h"

#include <algorithm>

#include "platform/charset/key_codes.h"

namespace tv {

namespace {

constexpr std::uint8_t kLf = 0x0A, kCr = 0x0D, kEsc = 0x1B;

}  // namespace

bool HeldInAnswer(std::uint8_t c) { return c != 0 && c != kLf && c != kCr && c != kEsc; }

bool TakenIntoAnswer(std::uint16_t key) {
    return !keys::IsExtended(key) && key != keys::kBackspace && HeldInAnswer(static_cast<std::uint8_t>(key));
}

std::optional<std::string> WhyNotHeld(std::string_view answer) {
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(answer[i]);
        if (!HeldInAnswer(code))
            return "character " + std::to_string(i + 1) + " is the control code " + std::to_string(code) +
                   ", which an answer cannot hold";
    }
    if (answer.size() > kAnswerHeldMax)
        return std::to_string(answer.size()) + " characters; an answer holds at most " + std::to_string(kAnswerHeldMax);
    return std::nullopt;
}

std::string HeldPartOf(std::string_view line) {
    std::string held;
    std::copy_if(line.begin(), line.end(), std::back_inserter(held),
                 [](char c) { return HeldInAnswer(static_cast<std::uint8_t>(c)); });
    return held;
}

}  // namespace tv
