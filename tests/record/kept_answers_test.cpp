// TANVERON.SAV, the answers an interrupted run keeps: written as a new regular
// file in the folder itself, whatever stands there under that name (a link is
// replaced, its target never touched; a folder or a FIFO is left alone), and
// read back only from a regular file of the folder that has the shape of the
// file the program writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "record/config_file.h"
#include "tests/record/config_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

const std::string kOutside = "elsewhere/APPLICATION.CFG";

class KeptAnswersTest : public ::testing::Test {
protected:
    KeptAnswersTest() {
        LoadDefaults(answers);
        answers.city = "Akron";
        fs::create_directory("elsewhere");
        outside = test::ConfigFileWith(test::FieldLines("outside"));
        folder.Write(kOutside, outside);
    }
    // Reads TANVERON.SAV into a record with the defaults; its city, or why
    // nothing was read.
    std::string KeptCity() {
        AppRecord kept;
        LoadDefaults(kept);
        if (!ReadKeptAnswers(kept)) return "(not offered)";
        return kept.city;
    }

    test::ScratchFolder folder;
    AppRecord answers;
    std::string outside;
};

TEST_F(KeptAnswersTest, WhatIsWrittenIsReadBack) {
    ASSERT_TRUE(WriteKeptAnswers(answers));
    EXPECT_EQ(KeptCity(), "Akron");
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::set<std::string>{"TANVERON.SAV", "elsewhere"}));
}

TEST_F(KeptAnswersTest, OnlyTheProgramsOwnFileIsOffered) {
    struct Case {
        const char* name;
        void (*make)(const test::ScratchFolder&);
    } cases[] = {
        {"a link to an application elsewhere",
         [](const test::ScratchFolder&) { fs::create_symlink(kOutside, "TANVERON.SAV"); }},
        {"a file that is no application",
         [](const test::ScratchFolder& f) { f.Write("TANVERON.SAV", "Akron\r\nAkron\r\n"); }},
        {"an application whose box is broken",
         [](const test::ScratchFolder& f) {
             std::string bytes = test::ConfigFileWith(test::FieldLines("Akron"));
             bytes[80 + 77] = ' ';  // the right side of the box's second line
             f.Write("TANVERON.SAV", bytes);
         }},
        {"a box of another program's header",
         [](const test::ScratchFolder& f) {
             std::string bytes = test::ConfigFileWith(test::FieldLines("Akron"));
             bytes.replace(2 * 80 + 7, 8, "Somebody");  // inside the header's title line
             f.Write("TANVERON.SAV", bytes);
         }},
        {"an application cut short",
         [](const test::ScratchFolder& f) {
             const std::string bytes = test::ConfigFileWith(test::FieldLines("Akron"));
             f.Write("TANVERON.SAV", bytes.substr(0, bytes.size() - 100));
         }},
        {"a FIFO", [](const test::ScratchFolder&) { ::mkfifo("TANVERON.SAV", 0600); }},
        {"a folder", [](const test::ScratchFolder&) { fs::create_directory("TANVERON.SAV"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(folder);
        EXPECT_EQ(KeptCity(), "(not offered)");
        EXPECT_TRUE(fs::exists(fs::symlink_status("TANVERON.SAV"))) << "left as it is";
        EXPECT_EQ(folder.Read(kOutside), outside);
        fs::remove_all("TANVERON.SAV");
    }
}

TEST_F(KeptAnswersTest, ALinkOfThatNameIsReplacedAndItsTargetNeverTouched) {
    // Whichever case the entry's name has: the entry itself is replaced.
    for (const char* name : {"TANVERON.SAV", "tanveron.sav"}) {
        SCOPED_TRACE(name);
        fs::create_symlink(kOutside, name);
        ASSERT_TRUE(WriteKeptAnswers(answers));
        EXPECT_FALSE(fs::is_symlink(name));
        EXPECT_TRUE(fs::is_regular_file(name));
        EXPECT_EQ(folder.Read(kOutside), outside);
        EXPECT_EQ(KeptCity(), "Akron");
        fs::remove(name);
    }
    // A dangling link: nothing is made where it points.
    fs::create_symlink("elsewhere/MADE.CFG", "TANVERON.SAV");
    ASSERT_TRUE(WriteKeptAnswers(answers));
    EXPECT_FALSE(fs::exists("elsewhere/MADE.CFG"));
    EXPECT_EQ(KeptCity(), "Akron");
}

TEST_F(KeptAnswersTest, AFolderOrAFifoOfThatNameIsLeftAlone) {
    fs::create_directory("TANVERON.SAV");
    EXPECT_FALSE(WriteKeptAnswers(answers));
    EXPECT_TRUE(fs::is_directory("TANVERON.SAV"));
    EXPECT_TRUE(fs::is_empty("TANVERON.SAV"));
    fs::remove("TANVERON.SAV");
    ASSERT_EQ(::mkfifo("TANVERON.SAV", 0600), 0);
    EXPECT_FALSE(WriteKeptAnswers(answers));
    EXPECT_TRUE(fs::is_fifo("TANVERON.SAV"));
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::set<std::string>{"TANVERON.SAV", "elsewhere"}));
}

// TANVERON.CFG is the user's own: a link of that name is written through.
TEST_F(KeptAnswersTest, TheConfigurationIsWrittenThroughItsLink) {
    fs::create_symlink(kOutside, "TANVERON.CFG");
    ASSERT_TRUE(WriteConfig(answers));
    EXPECT_TRUE(fs::is_symlink("TANVERON.CFG"));
    AppRecord read;
    LoadDefaults(read);
    ASSERT_EQ(ReadConfig(read), ConfigRead::Read);
    EXPECT_EQ(read.city, "Akron");
    EXPECT_NE(folder.Read(kOutside), outside);
}

}  // namespace
}  // namespace tv
