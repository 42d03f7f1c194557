// Prints the configuration file's layout as the program has it, as JSON, for
// the end-to-end tests, which build files and read saved ones by it: the
// header and the closing line, every field in file order (its key, line,
// mask, form, label, case rule, longest typed answer), the answers' keys in
// the forms' order, how many lines today's
// file has and how many field lines the earlier versions' files hold, and how
// much of a line a read keeps. Bytes stand as the characters U+0000 to U+00FF
// of the same numbers (Python: text.encode("latin-1")).
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "record/config_file.h"
#include "record/field_table.h"
#include "text/text_limits.h"

namespace {

std::string AsLatin1(std::string_view bytes) {
    std::string text;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            text.push_back(ch);
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

const char* FormName(tv::Form form) {
    switch (form) {
        case tv::Form::Operator:
            return "operator";
        case tv::Form::System:
            return "system";
        case tv::Form::None:
            break;
    }
    return "none";
}

const char* CaseRuleName(tv::CaseRule rule) {
    switch (rule) {
        case tv::CaseRule::UpperNew:
            return "UpperNew";
        case tv::CaseRule::UpperAll:
            return "UpperAll";
        case tv::CaseRule::AsTyped:
            break;
    }
    return "AsTyped";
}

nlohmann::json FieldAsJson(const tv::RecordField& field) {
    return {{"key", field.jsonKey},         {"line", field.line},          {"mask", AsLatin1(tv::MaskOf(field))},
            {"form", FormName(field.form)}, {"label", tv::LabelOf(field)}, {"caseRule", CaseRuleName(field.caseRule)},
            {"maxLength", field.maxLength}};
}

}  // namespace

int main() {
    nlohmann::json header = nlohmann::json::array();
    for (const std::string& line : tv::ConfigHeader()) header.push_back(AsLatin1(line));
    nlohmann::json fields = nlohmann::json::array();
    for (const tv::RecordField* field : tv::FieldsInFileOrder()) fields.push_back(FieldAsJson(*field));
    nlohmann::json answers = nlohmann::json::array();
    for (const tv::RecordField& field : tv::Answers()) answers.push_back(field.jsonKey);
    const nlohmann::json layout = {{"header", header},          {"closing", tv::ConfigClosingLine()},
                                   {"fields", fields},          {"answers", answers},
                                   {"lines", tv::kConfigLines}, {"olderFileFields", tv::kOlderFileFields},
                                   {"lineMax", tv::kLineMax}};
    std::puts(layout.dump(2).c_str());
    return 0;
}
