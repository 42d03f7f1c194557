// The line input's editing rules.
#include "platform/term/line_edit.h"

#include "platform/charset/key_codes.h"

namespace tv {

bool TakesCharacter(const LineRule& rule, std::uint16_t key) {
    return !keys::IsExtended(key) && key != 0 && (!rule.takes || rule.takes(key));
}

LineEdit::LineEdit(std::string_view initial, LineRule rule)
    : rule_(rule), text_(initial.substr(0, rule.limit)), cut_(initial.size() > rule.limit) {}

LineEdit::Step LineEdit::Apply(std::uint16_t key) {
    if (key == keys::kEnter) return Step::Ended;
    if (key == keys::kEscape) {
        text_.clear();
        return Step::Escaped;
    }
    if (key == keys::kBackspace || key == keys::kLeft) {
        if (text_.empty()) return Step::Ignored;
        erased_ = static_cast<std::uint8_t>(text_.back());
        text_.pop_back();
        return Step::Erased;
    }
    if (!TakesCharacter(rule_, key)) return Step::Ignored;
    if (text_.size() >= rule_.limit) {
        cut_ = true;
        return Step::Refused;
    }
    text_.push_back(static_cast<char>(key));
    return Step::Appended;
}

}  // namespace tv
