// An application as it arrives at the network: the bytes of a saved
// TANVERON.CFG or of the .APP file copied from it, read back into a record by
// the program's own reader of the configuration file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "record/app_record.h"

namespace tv {

struct ApplicationRead {
    std::optional<AppRecord> record;  // the answers, when the bytes are an application
    std::string problem;              // otherwise why they are not one
};

// Reads the bytes as the program reads TANVERON.CFG, so every answer comes out
// as the program would hold it. They are an application when they have the
// shape of the file the program writes (record/config_file.h); anything after
// the closing line is not looked at.
ApplicationRead ReadApplication(std::string_view bytes);

}  // namespace tv
