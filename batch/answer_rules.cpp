// Each answer goes through the field table's rules (its limit and case rule,
// AnswerToStore), the line input's choice of characters and what a line of
// TANVERON.CFG can hold.
#include "batch/answer_rules.h"

#include <optional>
#include <string>

#include "dos/text_file.h"
#include "platform/charset/cp437.h"
#include "tui/line_input.h"

namespace tv {

namespace {

// Why the form could not have taken the answer typed in; nothing when it could.
std::optional<std::string> Refusal(const RecordField& field, std::string_view answer) {
    if (answer.size() > field.maxLength)
        return std::to_string(answer.size()) + " characters; the form takes at most " + std::to_string(field.maxLength);
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(answer[i]);
        if (!TakenIntoAnswer(code) || !ReadsBackAsWritten(answer.substr(i, 1)))
            return "character " + std::to_string(i + 1) + " is the control code " + std::to_string(code) +
                   ", which the form does not take";
    }
    return std::nullopt;
}

// The answer as a JSON string would give it, for a message.
std::string Shown(std::string_view cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }

}  // namespace

TakenAnswers TakeAnswers(const std::vector<GivenAnswer>& answers, AppRecord& record) {
    TakenAnswers taken;
    for (const GivenAnswer& answer : answers) {
        const RecordField& field = *answer.field;
        std::string& value = record.*field.member;
        const std::string key(field.jsonKey);
        if (!answer.value) {
            value = MaskOf(field);
            continue;
        }
        const std::string& given = *answer.value;
        if (given.empty() || given == value) {
            // An empty answer: the field answered with nothing. The field's own
            // value: kept, as Enter keeps it.
            std::string stored = given.empty() ? std::string() : AnswerToStore(field, "", value);
            if (stored != given)
                taken.notes.push_back(
                    {answer.line, 0, key + ": kept as " + Shown(stored) + ", upper-cased as the form keeps it"});
            value = std::move(stored);
            continue;
        }
        if (const auto refusal = Refusal(field, given)) {
            taken.problems.push_back({answer.line, 0, key + ": " + *refusal});
            continue;
        }
        std::string stored = AnswerToStore(field, given, value);
        if (stored != given)
            taken.notes.push_back(
                {answer.line, 0, key + ": stored as " + Shown(stored) + ", upper-cased as the form stores it"});
        value = std::move(stored);
    }
    return taken;
}

}  // namespace tv
