// Where the program's own files are found from: the real folder of the
// executable when the system's link to it can be read, else the bin folder the
// build was configured for, marked as such.
#include "platform/os/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, TheProgramsOwnFolderComesFirstAndTheConfiguredOneStandsInForAnUnreadableOne) {
    test::ScratchFolder scratch;
    const fs::path program = scratch.Path() / "tree" / "bin" / "tanveron";
    fs::create_directories(program.parent_path());
    scratch.Write("tree/bin/tanveron", "");
    fs::create_symlink(program, scratch.Path() / "absolute");
    fs::create_symlink("tree/bin/tanveron", scratch.Path() / "relative");
    const struct {
        const char* link;
        std::string folder;
        bool configured;
    } cases[] = {
        {"absolute", program.parent_path().string(), false},
        {"missing", TANVERON_INSTALL_BINDIR, true},
        // A link that names no absolute path tells no folder.
        {"relative", TANVERON_INSTALL_BINDIR, true},
        {"tree/bin/tanveron", TANVERON_INSTALL_BINDIR, true},
    };
    for (const auto& c : cases) {
        const ProgramPlace place = ProgramPlaceFrom((scratch.Path() / c.link).string());
        EXPECT_EQ(place.folder, c.folder) << c.link;
        EXPECT_EQ(place.configured, c.configured) << c.link;
    }
    EXPECT_EQ(ConfiguredProgramFolder(), TANVERON_INSTALL_BINDIR);
}

TEST(InstallLayout, ARunningProgramFindsItsOwnFolder) {
    if (!fs::is_symlink("/proc/self/exe")) GTEST_SKIP() << "no /proc here: the configured folder stands in";
    const ProgramPlace place = RunningProgramPlace();
    EXPECT_FALSE(place.configured);
    EXPECT_TRUE(fs::exists(fs::path(place.folder) / fs::read_symlink("/proc/self/exe").filename())) << place.folder;
    EXPECT_EQ(RunningProgramFolder(), place.folder);
}

}  // namespace
}  // namespace tv
