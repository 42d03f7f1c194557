// The rules for answers that come from a file instead of the keyboard: each
// answer is stored as the form would store it typed in, and refused where an
// answer could not hold it.
#pragma once
#include <vector>

#include "batch/answer_file.h"
#include "record/app_record.h"

namespace tv {

struct TakenAnswers {
    std::vector<Remark> problems;  // answers refused: nothing is to be saved
    std::vector<Remark> notes;     // answers stored otherwise than given (upper-cased)
};

// Takes the answers over the record, which holds the folder's answers. An
// answer that is null leaves its field unanswered (its mask); one that equals
// the field's value keeps it as Enter keeps it (upper-cased under UpperAll); an
// empty one empties the field; any other is taken when an answer may hold it
// (record/answer_rule.h: as much as the program reads from a file, more than
// the form lets one type), stored by the field's case rule. A refused answer
// leaves its field as it was.
TakenAnswers TakeAnswers(const std::vector<GivenAnswer>& answers, AppRecord& record);

}  // namespace tv
