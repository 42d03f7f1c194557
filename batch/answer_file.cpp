// Telling the two kinds of answer file apart by their first character: JSON
// begins with "{" or "[", an application file with its box of asterisks.
#include "batch/answer_file.h"

#include "batch/json_answers.h"
#include "record/application_file.h"

namespace tv {

namespace {

bool BeginsAsJson(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '[');
}

// Every answer of the application, each on its line of the file.
AnswerFile ReadApplicationAnswers(std::string_view bytes) {
    const ApplicationRead read = ReadApplication(bytes);
    AnswerFile file;
    if (!read.record) {
        file.problems.push_back({0, 0, read.problem + ", nor JSON (which begins with \"{\" or \"[\")"});
        return file;
    }
    for (const RecordField& field : Answers())
        file.answers.push_back({&field, (*read.record).*field.member, field.line});
    return file;
}

}  // namespace

AnswerFile ReadAnswerFile(std::string_view bytes) {
    return BeginsAsJson(bytes) ? ReadJsonAnswers(bytes) : ReadApplicationAnswers(bytes);
}

}  // namespace tv
