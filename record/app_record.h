// The application record: the fields of one application. What each field is
// (its line, mask, form, label, JSON key) is its row in record/field_table.h,
// which has one row for each of them.
#pragma once
#include <string>
#include <vector>

namespace tv {

struct AppRecord {
    std::string sysopName, voicePhone, birthDate, streetAddress, city, state, zipCode, bbsName, bbsPhone, modemSpeed,
        verification, access, qwkId, onlineSince, userCount, hubSystem, spare, features1, features2;

    // The fields in file order (from line 12).
    std::vector<std::string*> Fields();
    std::vector<const std::string*> Fields() const;
    bool operator==(const AppRecord&) const = default;
};

// Every field set to its mask of shade characters shaped like the answer (the
// spare line to the empty text).
void LoadDefaults(AppRecord& record);

}  // namespace tv
