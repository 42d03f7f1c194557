// The application record: its fields in the configuration file's order and
// the shade-mask defaults every field starts from, both read from the field
// table.
#include "record/app_record.h"

#include "record/field_table.h"

namespace tv {

namespace {

// The fields of a record, changeable or not as the record is.
template <typename Field, typename Record>
std::array<Field*, kRecordFields> FieldsOf(Record& record) {
    std::array<Field*, kRecordFields> fields{};
    const auto& rows = FieldsInFileOrder();
    for (std::size_t i = 0; i < rows.size(); ++i) fields[i] = &(record.*rows[i]->member);
    return fields;
}

}  // namespace

std::array<std::string*, kRecordFields> AppRecord::Fields() { return FieldsOf<std::string>(*this); }

std::array<const std::string*, kRecordFields> AppRecord::Fields() const { return FieldsOf<const std::string>(*this); }

void LoadDefaults(AppRecord& record) {
    for (const RecordField& field : kFieldTable) record.*field.member = MaskOf(field);
}

}  // namespace tv
