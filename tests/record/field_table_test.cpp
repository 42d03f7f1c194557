// The field table: each answer its own line, label and JSON key; which values
// count as unanswered; the case rules on the values stored.
#include <gtest/gtest.h>

#include <set>

#include "record/field_table.h"

namespace tv {
namespace {

TEST(FieldTableTest, EachAnswerHasALineALabelAndAKeyOfItsOwn) {
    std::set<int> lines;
    std::set<std::string> labels, keys;
    for (const RecordField& field : kFieldTable) lines.insert(field.line);
    for (const RecordField& answer : Answers()) {
        labels.insert(LabelOf(answer));
        keys.insert(std::string(answer.jsonKey));
        EXPECT_EQ(LabelOf(answer).find('&'), std::string::npos) << answer.item;
        EXPECT_EQ(answer.item.find('&') + 1 < answer.item.size(), true) << "a hot key: " << answer.item;
    }
    EXPECT_EQ(lines.size(), kRecordFields);
    EXPECT_EQ(labels.size(), Answers().size());
    EXPECT_EQ(keys.size(), Answers().size());
    EXPECT_EQ(FormFields(Form::Operator).size() + FormFields(Form::System).size(), Answers().size());
    EXPECT_EQ(LabelOf(FormFields(Form::System)[6]), "BBS's 'Online Since' Date");
    EXPECT_EQ(&FormFields(Form::None)[0], &kFieldTable.back());
    EXPECT_EQ(FormFields(Form::None)[0].member, &AppRecord::spare);
}

TEST(FieldTableTest, OnlyAFieldStillHoldingItsWholeMaskIsUnanswered) {
    const auto row = [](std::string AppRecord::*member) -> const RecordField& {
        for (const RecordField& field : kFieldTable)
            if (field.member == member) return field;
        throw std::logic_error("no such field");
    };
    AppRecord masks;
    LoadDefaults(masks);
    for (std::string AppRecord::*field : {&AppRecord::sysopName, &AppRecord::voicePhone, &AppRecord::birthDate,
                                          &AppRecord::zipCode, &AppRecord::qwkId, &AppRecord::features2})
        EXPECT_TRUE(IsUnanswered(masks, row(field)));

    AppRecord answered = masks;
    answered.voicePhone = "\xB1\xB1\xB1-\xB1\xB1\xB1-\xB1\xB1\xB1";  // one shade short
    answered.birthDate = "\xB1\xB1-\xB1\xB1-\xB1\xB1";               // other separators
    answered.state = "\xB1";
    answered.city.clear();  // answered with nothing
    answered.qwkId = "RUSTY01";
    answered.zipCode = "_____-____";  // the table's spelling is no mask
    for (std::string AppRecord::*field : {&AppRecord::voicePhone, &AppRecord::birthDate, &AppRecord::state,
                                          &AppRecord::city, &AppRecord::qwkId, &AppRecord::zipCode})
        EXPECT_FALSE(IsUnanswered(answered, row(field)));
}

}  // namespace
}  // namespace tv
