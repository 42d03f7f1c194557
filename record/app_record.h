// The application record: the nineteen fields of one application. What each
// field is (its line, mask, form, label, JSON key) is in record/field_table.h.
#pragma once
#include <array>
#include <string>

namespace tv {

constexpr std::size_t kRecordFields = 19;

struct AppRecord {
    std::string sysopName, voicePhone, birthDate, streetAddress, city, state, zipCode, bbsName, bbsPhone, modemSpeed,
        verification, access, qwkId, onlineSince, userCount, hubSystem, spare, features1, features2;

    // The fields in file order (lines 12 to 30).
    std::array<std::string*, kRecordFields> Fields();
    std::array<const std::string*, kRecordFields> Fields() const;
    bool operator==(const AppRecord&) const = default;
};

// Every field set to its mask of shade characters shaped like the answer (the
// spare line to the empty text).
void LoadDefaults(AppRecord& record);

}  // namespace tv
