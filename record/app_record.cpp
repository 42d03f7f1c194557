// The application record: its fields in the configuration file's order and
// the shade-mask defaults every field starts from, both read from the field
// table.
#include "record/app_record.h"

#include "record/field_table.h"

namespace tv {

namespace {

// The fields of a record, changeable or not as the record is.
template <typename Field, typename Record>
std::vector<Field*> FieldsOf(Record& record) {
    std::vector<Field*> fields;
    for (const RecordField* row : FieldsInFileOrder()) fields.push_back(&(record.*row->member));
    return fields;
}

}  // namespace

std::vector<std::string*> AppRecord::Fields() { return FieldsOf<std::string>(*this); }

std::vector<const std::string*> AppRecord::Fields() const { return FieldsOf<const std::string>(*this); }

void LoadDefaults(AppRecord& record) {
    for (const RecordField& field : kFieldTable) record.*field.member = MaskOf(field);
}

}  // namespace tv
