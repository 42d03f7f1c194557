// Fuzzes the reading of answer files for --save: any bytes read without a
// crash or a hang, every problem on a line of the file, and the answers taken
// only as the one answer rule allows. The bytes are also cut into answers,
// printed as --print --json prints them and read back: every answer a field
// can hold comes back as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/answer_file.h"
#include "batch/answer_rules.h"
#include "dos/text_file.h"
#include "reader/print_applications.h"
#include "record/answer_rule.h"
#include "record/config_file.h"
#include "text/upper_case.h"

namespace {

int LinesOf(std::string_view bytes) { return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1; }

void CheckReadingAnyBytes(std::string_view bytes) {
    const tv::AnswerFile file = tv::ReadAnswerFile(bytes);
    for (const tv::Remark& problem : file.problems)
        if (problem.line < 0 || problem.line > LinesOf(bytes) || problem.text.empty()) __builtin_trap();
    tv::AppRecord record;
    tv::LoadDefaults(record);
    const tv::AppRecord folder = record;
    const tv::TakenAnswers taken = tv::TakeAnswers(file.answers, record);
    for (const tv::GivenAnswer& answer : file.answers) {
        if (answer.line < 1) __builtin_trap();
        const std::string& stored = record.*answer.field->member;
        // A new answer the rules let through is one an answer may hold, and
        // reads back from the file as it stands.
        if (taken.problems.empty() && answer.value && *answer.value != folder.*answer.field->member &&
            (tv::WhyNotHeld(stored) || !tv::ReadsBackAsWritten(stored)))
            __builtin_trap();
    }
}

// The bytes cut into answers an answer may hold (as long as a line of the file
// keeps), one for each field in turn.
tv::AppRecord AnswersFrom(std::string_view bytes) {
    tv::AppRecord record;
    tv::LoadDefaults(record);
    std::size_t at = 0;
    for (const tv::RecordField& field : tv::Answers()) {
        std::string answer;
        for (; at < bytes.size() && bytes[at] != '|' && answer.size() < tv::kAnswerHeldMax; ++at)
            if (tv::HeldInAnswer(static_cast<std::uint8_t>(bytes[at]))) answer += bytes[at];
        if (at < bytes.size()) ++at;
        record.*field.member = tv::AnswerToStore(field, answer, record.*field.member);
    }
    return record;
}

void CheckRoundTrip(std::string_view bytes) {
    const tv::AppRecord sent = AnswersFrom(bytes);
    const std::string json = tv::ApplicationsAsJson({{"SENT.APP", std::nullopt, sent}});
    const tv::AnswerFile file = tv::ReadAnswerFile(json);
    tv::AppRecord received;
    tv::LoadDefaults(received);
    const tv::TakenAnswers taken = tv::TakeAnswers(file.answers, received);
    if (!file.problems.empty() || !taken.problems.empty()) __builtin_trap();
    for (const tv::RecordField& field : tv::Answers())
        if (received.*field.member != sent.*field.member) __builtin_trap();
}

// The bytes read as an application file, printed as --print --json prints it
// and given to --save: nothing the program reads is refused, and every answer
// comes back as read (upper-cased in the fields the form upper-cases).
void CheckWhatIsReadIsTakenBack(std::string_view bytes) {
    tv::AppRecord read;
    tv::LoadDefaults(read);
    tv::ReadConfigBytes(bytes, read);
    const std::string json = tv::ApplicationsAsJson({{"READ.APP", std::nullopt, read}});
    const tv::AnswerFile file = tv::ReadAnswerFile(json);
    tv::AppRecord received;
    tv::LoadDefaults(received);
    const tv::TakenAnswers taken = tv::TakeAnswers(file.answers, received);
    if (!file.problems.empty() || !taken.problems.empty()) __builtin_trap();
    for (const tv::RecordField& field : tv::Answers()) {
        const std::string& sent = read.*field.member;
        const std::string& got = received.*field.member;
        if (got != sent && (field.caseRule == tv::CaseRule::AsTyped || got != tv::UpperCase(sent))) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckReadingAnyBytes(bytes);
    CheckRoundTrip(bytes);
    CheckWhatIsReadIsTakenBack(bytes);
    return 0;
}
