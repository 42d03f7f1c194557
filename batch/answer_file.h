// An answer file for `tanveron --save`: one application's answers as
// `--print --json` prints them, or as an application file (.APP, .CFG) holds
// them. Reading it only finds the answers and the line each stands on; the
// forms' rules are applied afterwards (batch/answer_rules.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/field_table.h"

namespace tv {

// One answer of the file.
struct GivenAnswer {
    const RecordField* field;
    std::optional<std::string> value;  // CP437; nothing: null, the field left unanswered
    int line;                          // where the file gives it
};

// A message about the file: where (line 0 for the file as a whole) and what.
struct Remark {
    int line = 0;
    int column = 0;  // 0: the whole line
    std::string text;
};

struct AnswerFile {
    std::vector<GivenAnswer> answers;  // in the file's order
    std::vector<Remark> problems;
};

// JSON when the bytes begin with an object or an array (after blanks and a
// UTF-8 byte order mark); otherwise an application file, read as the program
// reads TANVERON.CFG, which gives all the answers.
AnswerFile ReadAnswerFile(std::string_view bytes);

}  // namespace tv
