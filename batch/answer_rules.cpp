// Each answer goes through the one rule of what an answer may hold
// (record/answer_rule.h) and its field's case rule (AnswerToStore).
#include "batch/answer_rules.h"

#include <optional>
#include <string>

#include "platform/charset/cp437.h"
#include "record/answer_rule.h"

namespace tv {

namespace {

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
        if (const auto refusal = WhyNotHeld(given)) {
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
