// The application record: the nineteen answers in the configuration file's
// order, their shade-mask defaults, and the configuration file's reader and writer.
#pragma once
#include <array>
#include <string>

namespace tv {

struct App;

struct AppRecord {
    std::string SysopName, VoicePhone, BirthDate, StreetAddress, City, State, ZipCode, BbsName, BbsPhone,
        ModemSpeed, Verification, Access, QwkId, OnlineSince, UserCount, HubSystem, Spare, Features1, Features2;

    // The fields in file order (lines 12 to 30).
    std::array<std::string*, 19> Fields();
};

void LoadDefaults(AppRecord& record);
void LoadConfig(App& app);
// Writes TANVERON.CFG; false (with the message on the screen) when it could not
// be written, in which case the old file is left as it was.
bool WriteConfig(App& app);

}  // namespace tv
