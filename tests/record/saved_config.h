// The bytes of TANVERON.CFG exactly as the program saves a record, for tests
// that read applications back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "record/config_file.h"
#include "tests/support/scratch_folder.h"

namespace tv::test {

inline std::string SavedConfigBytes(const AppRecord& record) {
    ScratchFolder folder;
    EXPECT_TRUE(WriteConfig(record));
    return folder.Read("TANVERON.CFG");
}

}  // namespace tv::test
