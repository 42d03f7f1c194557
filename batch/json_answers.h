// The answers of an application in JSON, as `tanveron --print --json` prints
// it: one object, or an array holding one, with the answers under the field
// table's JSON keys (a string, or null for a field left unanswered) and the
// keys that say where the application came from, which are taken and let be.
#pragma once
#include <string_view>

#include "batch/answer_file.h"

namespace tv {

// Every problem is named by its line: a key that is no answer, a key given
// twice, a value that is neither a string nor null, a string with a character
// code page 437 has no form for, and JSON that does not parse.
AnswerFile ReadJsonAnswers(std::string_view bytes);

}  // namespace tv
