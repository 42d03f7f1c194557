// One answer of the application form in the line mode: asked by the field's
// label with its current value, the suggested answers listed first, stored by
// the field's case rule and limit. An empty line keeps the value; "-" clears
// it back to unanswered (the field's mask).
#pragma once
#include <string>

#include "line/console.h"
#include "record/app_record.h"
#include "record/field_table.h"

namespace tv {

// What "-" answers: the field back to unanswered.
inline constexpr const char* kClearAnswer = "-";

void AskField(LineConsole& console, AppRecord& record, const RecordField& field);

// The field's value as the line mode shows it: "not answered" for the mask.
std::string ShownValue(const AppRecord& record, const RecordField& field);

}  // namespace tv
