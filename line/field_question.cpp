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

// A mask that is more than a run of shade characters gives the answer a
// format (a date, a telephone number): the question shows it.
bool HasFormat(const RecordField& field) { return field.mask.find_first_not_of('_') != std::string_view::npos; }

}  // namespace

std::string ShownValue(const AppRecord& record, const RecordField& field) {
    return IsUnanswered(record, field) ? "not answered" : record.*field.member;
}

void AskField(LineConsole& console, AppRecord& record, const RecordField& field) {
    for (const char* choice : field.choices)
        console.Say(std::string("    ") + std::string(WithoutTrailingBlanks(choice)));
    console.Say(WithoutTrailingBlanks(field.prompt));
    std::string& value = record.*field.member;
    // On a terminal the answer is there to edit, unless it is longer than one
    // can type: then Enter on it would cut it, so it is named in brackets, as
    // from a pipe, and an empty line keeps it whole.
    const bool editable = console.EditsInitialText() && !IsUnanswered(record, field) && value.size() <= field.maxLength;
    std::string question = LabelOf(field);
    // The format as the form shows it; the form takes any answer, and so does this.
    if (HasFormat(field)) question += ", as " + MaskOf(field) + " (not checked)";
    if (!editable) question += " [" + ShownValue(record, field) + "]";
    const LineAnswer answer =
        console.Ask(question + ": ", {.limit = field.maxLength, .takes = TakenIntoAnswer}, editable ? value : "");
    value = ValueFor(console, field, answer, value);
}

}  // namespace tv
