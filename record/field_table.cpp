// The views of the field table and the rules read from its rows. The table's
// shape is checked when it compiles: the forms' rows stand together, and the
// lines are those of the file, each once.
#include "record/field_table.h"

#include <algorithm>

#include "text/menu_text.h"
#include "text/upper_case.h"

namespace tv {

namespace {

constexpr char kShade = '\xB1';

constexpr std::size_t kOperatorFields = FieldCount(Form::Operator);
constexpr std::size_t kSystemFields = FieldCount(Form::System);

// The rows of one form stand together, the operator's first, the spare line last.
constexpr bool FormsInOrder() {
    for (std::size_t i = 0; i < kFieldTable.size(); ++i) {
        const Form expected = i < kOperatorFields                   ? Form::Operator
                              : i < kOperatorFields + kSystemFields ? Form::System
                                                                    : Form::None;
        if (kFieldTable[i].form != expected) return false;
    }
    return true;
}
static_assert(FormsInOrder(), "each form's rows stand together: the operator's, the system's, the spare line");
static_assert(FieldCount(Form::None) == 1, "one spare line");
// The record holds its fields and nothing else, so a field without a row
// does not compile.
static_assert(sizeof(AppRecord) == kRecordFields * sizeof(std::string), "one row for each field of the record");

constexpr std::array<const RecordField*, kRecordFields> SortedByLine() {
    std::array<const RecordField*, kRecordFields> rows{};
    for (std::size_t i = 0; i < kFieldTable.size(); ++i) rows[i] = &kFieldTable[i];
    std::sort(rows.begin(), rows.end(), [](const RecordField* a, const RecordField* b) { return a->line < b->line; });
    return rows;
}

constexpr std::array<const RecordField*, kRecordFields> kInFileOrder = SortedByLine();

constexpr bool LinesFollowOneAnother() {
    for (std::size_t i = 1; i < kInFileOrder.size(); ++i)
        if (kInFileOrder[i]->line != kInFileOrder[i - 1]->line + 1) return false;
    return true;
}
static_assert(LinesFollowOneAnother(), "the fields fill one block of lines, each line once");

}  // namespace

const std::array<const RecordField*, kRecordFields>& FieldsInFileOrder() { return kInFileOrder; }

std::string MaskOf(const RecordField& field) {
    std::string mask(field.mask);
    std::replace(mask.begin(), mask.end(), '_', kShade);
    return mask;
}

std::string LabelOf(const RecordField& field) { return ItemLabel(field.item); }

bool IsUnanswered(const AppRecord& record, const RecordField& field) {
    const std::string& value = record.*field.member;
    return std::equal(value.begin(), value.end(), field.mask.begin(), field.mask.end(),
                      [](char held, char mask) { return held == (mask == '_' ? kShade : mask); });
}

std::string AnswerToStore(const RecordField& field, std::string_view answer, std::string_view kept) {
    // A copy from one text value into another keeps at most 127 characters.
    const auto copy = [](std::string_view text) { return std::string(text.substr(0, kTextMax)); };
    if (answer.empty()) return field.caseRule == CaseRule::UpperAll ? UpperCase(kept) : copy(kept);
    return field.caseRule == CaseRule::AsTyped ? copy(answer) : UpperCase(answer);
}

}  // namespace tv
