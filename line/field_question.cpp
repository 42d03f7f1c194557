// One answer of the application form in the line mode.
#include "line/field_question.h"

#include "record/answer_rule.h"

namespace tv {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// What the answer stores: the mask for "-", else the answer (Esc and an empty
// line keep the value) by the field's case rule. The line took what the
// field's prompt takes (record/answer_rule.h), up to the field's limit.
std::string ValueFor(LineConsole& console, const RecordField& field, const LineAnswer& answer, std::string_view kept) {
    if (answer.IsEscape()) return AnswerToStore(field, "", kept);
    if (answer.Trimmed() == kClearAnswer) return MaskOf(field);
    if (answer.cut) console.Say("Only the first " + std::to_string(field.maxLength) + " characters are kept.");
    return AnswerToStore(field, answer.text, kept);
}

}  // namespace

std::string ShownValue(const AppRecord& record, const RecordField& field) {
    return IsUnanswered(record, field) ? "not answered" : record.*field.member;
}

void AskField(LineConsole& console, AppRecord& record, const RecordField& field) {
    for (const char* choice : field.choices)
        console.Say(std::string("    ") + std::string(WithoutTrailingBlanks(choice)));
    console.Say(WithoutTrailingBlanks(field.prompt));
    const LineAnswer answer = console.Ask(LabelOf(field) + " [" + ShownValue(record, field) + "]: ",
                                          {.limit = field.maxLength, .takes = TakenIntoAnswer});
    std::string& value = record.*field.member;
    value = ValueFor(console, field, answer, value);
}

}  // namespace tv
