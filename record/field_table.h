// The field table: one row for each of the record's fields, saying
// where it stands in the configuration file, the mask it starts from, which
// form asks for it and how, and its key in JSON. Everything that lists the
// answers takes them from here: the defaults, the file's reader and writer,
// the two forms' menus and prompts, the reader's labels and its JSON.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "record/app_record.h"
#include "text/text_limits.h"

namespace tv {

// How an answer is stored: as typed; a new answer upper-cased; a new answer and
// a kept value upper-cased.
enum class CaseRule { AsTyped, UpperNew, UpperAll };

// The form that asks for a field; None for the spare line, which nothing shows,
// edits or uses.
enum class Form { Operator, System, None };

struct RecordField {
    std::string AppRecord::*member;
    int line;                 // its line in the configuration file
    std::string_view mask;    // its default, "_" standing for the shade character 0xB1
    Form form;                // the rows of a form stand in the order of its menu
    std::string_view item;    // the form's menu item: "&" before the hot key, blank-padded
    std::string_view prompt;  // the line shown above the answer while it is typed, blank-padded
    std::string_view jsonKey;
    CaseRule caseRule;
    bool capsLockOff;                    // Caps Lock is switched off before the prompt
    std::size_t maxLength = kAnswerMax;  // the longest answer typed into the form
    // The answers the form suggests while the field is answered, each with the
    // letter or sign to type for it; only a guide, the answer is typed freely.
    std::span<const char* const> choices = {};
};

inline constexpr const char* kModemSpeedChoices[] = {"A) 28800", "B) 24000", "C) 21600", "D) 19200", "E) 16800",
                                                     "F) 14400", "G) 9600",  "H) 2400",  "I) OTHER"};
inline constexpr const char* kVerificationChoices[] = {"Z) 1st Call Access", "Y) Callback US    ", "X) Loc Callback   ",
                                                       "W) Validation Req.", "V) Mail-in Validat"};
inline constexpr const char* kAccessChoices[] = {"R = Ratio   ", "N = No Ratio", "$ = Pay Only"};

// The operator's seven answers in the order of their form, the system's eleven
// in the order of theirs, then the spare line. No field limits which characters
// its answer holds: the forms check no format, and an answer holds what the
// one rule of record/answer_rule.h lets it, typed up to maxLength characters.
inline constexpr auto kFieldTable = std::to_array<RecordField>({
    {&AppRecord::sysopName, 12, "_________________", Form::Operator, " Applying &SysOp's Name       ",
     "Enter the SysOp's full legal name ...             ", "sysopName", CaseRule::AsTyped, false},
    {&AppRecord::streetAddress, 15, "_________________________", Form::Operator, " SysOp's Street &Address      ",
     "Enter the SysOp's Street Address           ", "streetAddress", CaseRule::AsTyped, true},
    {&AppRecord::city, 16, "_______________", Form::Operator, " SysOp's &City of Residence   ",
     "Enter the SysOp's City of Residence        ", "city", CaseRule::AsTyped, true},
    {&AppRecord::state, 17, "__", Form::Operator, " SysOp's S&tate of Residence  ",
     "Enter the SysOps State  (ie - OH or CA)    ", "state", CaseRule::UpperAll, true},
    {&AppRecord::zipCode, 18, "_____-____", Form::Operator, " SysOp's &ZIP Code             ",
     "Enter the SysOp's ZIP Code [ZIP Plus-4 if known)    ", "zipCode", CaseRule::AsTyped, false},
    {&AppRecord::voicePhone, 13, "___-___-____", Form::Operator, " SysOp's &Voice Phone Number  ",
     "Enter the SysOp's Voice Phone (XXX-XXX-XXXX)      ", "voicePhone", CaseRule::UpperNew, false},
    {&AppRecord::birthDate, 14, "__/__/__", Form::Operator, " SysOp's &Date of Birth       ",
     "Enter the SysOp's Date of Birth            ", "birthDate", CaseRule::AsTyped, true},

    {&AppRecord::bbsName, 19, "_____________________", Form::System, " &BBS's Name                  ",
     "Enter your the applying BBS's Name                 ", "bbsName", CaseRule::AsTyped, true},
    {&AppRecord::bbsPhone, 20, "___-___-____", Form::System, " BBS's &Phone Number          ",
     "Enter your BBS's Phone Number (XXX-XXX-XXXX).", "bbsPhone", CaseRule::UpperNew, false},
    {&AppRecord::modemSpeed, 21, "__", Form::System, " BBS's Highest &Modem speed   ",
     "Enter your BBS's highest Modem Speed         ", "modemSpeed", CaseRule::UpperAll, false, kAnswerMax,
     kModemSpeedChoices},
    {&AppRecord::verification, 22, "___", Form::System, " BBS's &Verification Process  ",
     "Enter your BBS's Verification Process        ", "verification", CaseRule::UpperAll, false, kAnswerMax,
     kVerificationChoices},
    {&AppRecord::access, 23, "__", Form::System, " BBS's &Access Requirements   ",
     "Enter your BBS's Access Requirements         ", "access", CaseRule::UpperAll, false, kAnswerMax, kAccessChoices},
    {&AppRecord::qwkId, 24, "________", Form::System, " Your &BBS's .QWK packet ID   ",
     "Enter your BBS' .QWK packet ID/Name                ", "qwkId", CaseRule::UpperAll, true},
    {&AppRecord::onlineSince, 25, "__/__/__", Form::System, " BBS's '&Online Since' Date    ",
     "Enter your BBS's 'Online Since' Date                ", "onlineSince", CaseRule::UpperAll, false},
    {&AppRecord::userCount, 26, "____", Form::System, " Your BBS's &Number of Users   ",
     "Enter the Number Of Users on your BBS               ", "userCount", CaseRule::AsTyped, false},
    {&AppRecord::hubSystem, 27, "___________________", Form::System, " Requested &HUB System         ",
     "Enter The HUB System you would prefer (or 'NONE')   ", "hubSystem", CaseRule::AsTyped, false},
    {&AppRecord::features1, 29, "______________________________________________________", Form::System, " Features &1 ",
     "List some Features of your BBS (Line 1 of 2)        ", "features1", CaseRule::AsTyped, false},
    {&AppRecord::features2, 30, "______________________________________________________", Form::System, " Features &2 ",
     "List some Features of your BBS (Line 2 of 2)        ", "features2", CaseRule::AsTyped, false},

    {&AppRecord::spare, 28, "", Form::None, "", "", "", CaseRule::AsTyped, false, 0},
});
// How many fields the record has, one a row.
inline constexpr std::size_t kRecordFields = kFieldTable.size();

// How many field lines the configuration files of the program's earlier
// versions hold, oldest first, for each version whose form had fewer answers:
// such a file still reads, its fields from their lines and the fields it has
// no line for left as they were. Each field added takes the next line, so an
// older file holds the first of today's field lines.
inline constexpr std::array<std::size_t, 0> kOlderFileFields = {};

// The keys an application's JSON has beside the answers: where it was read
// from, the application file or the archive and the member in it.
inline constexpr std::string_view kJsonFileKey = "file";
inline constexpr std::string_view kJsonArchiveKey = "archive";
inline constexpr std::string_view kJsonMemberKey = "member";
inline constexpr std::array<std::string_view, 3> kJsonSourceKeys = {kJsonFileKey, kJsonArchiveKey, kJsonMemberKey};

// How many rows the form has.
constexpr std::size_t FieldCount(Form form) {
    std::size_t count = 0;
    for (const RecordField& field : kFieldTable) count += field.form == form;
    return count;
}
// The rows a form asks for, in the order of its menu.
constexpr std::span<const RecordField> FormFields(Form form) {
    const std::span<const RecordField> all(kFieldTable);
    const std::size_t operatorFields = FieldCount(Form::Operator), systemFields = FieldCount(Form::System);
    // clang-format off
    switch (form) {
        case Form::Operator: return all.first(operatorFields);
        case Form::System: return all.subspan(operatorFields, systemFields);
        case Form::None: return all.subspan(operatorFields + systemFields);
    }
    // clang-format on
    return {};
}
// Every row a form asks for: the operator's, then the system's.
constexpr std::span<const RecordField> Answers() {
    return std::span<const RecordField>(kFieldTable).first(FieldCount(Form::Operator) + FieldCount(Form::System));
}
// The rows in the order of their lines in the configuration file.
const std::array<const RecordField*, kRecordFields>& FieldsInFileOrder();

// The field's default: its mask of shade characters.
std::string MaskOf(const RecordField& field);
// The menu item's text without the hot-key marker and the padding, as a label.
std::string LabelOf(const RecordField& field);
// True when the field still holds its whole mask: the operator never answered it.
bool IsUnanswered(const AppRecord& record, const RecordField& field);
// How a text listing of the answers shows a field never answered.
inline constexpr std::string_view kUnansweredText = "(not answered)";
// The value to store for an answer typed into the field's prompt: the answer,
// or the kept value when nothing was typed, under the field's case rule. The
// case rules change letters only; a percent sign, a tilde or a tag is stored as
// typed.
std::string AnswerToStore(const RecordField& field, std::string_view answer, std::string_view kept);

}  // namespace tv
