// Tests of the pkzip tool run as a program: its options, the files it deletes
// only after a good archive, its errors, and the CP437 entry names it stores.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/fake_program.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct ToolCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    bool appLeft;        // A.APP still on disk afterwards
    bool archiveMade;    // T.ZIP on disk afterwards
    const char* method;  // as unzip -v names it, when an archive is made
};

TEST(PkzipTool, OptionsMovesAndErrors) {
    if (!fs::exists(test::PkzipTool())) GTEST_SKIP() << test::PkzipTool() << " is not built";
    const ToolCase cases[] = {
        {"move at maximum", {"-mex", "T.ZIP", "A.APP"}, 0, false, true, "Defl:X"},
        {"extension added", {"-mex", "T", "A.APP"}, 0, false, true, "Defl:X"},
        {"add without move", {"-e0", "T.ZIP", "A.APP"}, 0, true, true, "Stored"},
        {"options apart", {"-m", "-ef", "T.ZIP", "A.APP"}, 0, false, true, "Defl:F"},
        {"normal by default", {"T.ZIP", "A.APP"}, 0, true, true, "Defl:N"},
        {"missing file changes nothing", {"-mex", "T.ZIP", "A.APP", "NONE.APP"}, 1, true, false, ""},
        {"unknown option", {"-mq", "T.ZIP", "A.APP"}, 2, true, false, ""},
        {"unknown level", {"-mez", "T.ZIP", "A.APP"}, 2, true, false, ""},
        {"no files", {"-mex", "T.ZIP"}, 2, true, false, ""},
        {"no arguments", {}, 2, true, false, ""},
        {"not a zip archive", {"-mex", "BAD.ZIP", "A.APP"}, 1, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        folder.Write("A.APP", "application\r\n");
        folder.Write("BAD.ZIP", "not a zip");
        std::vector<std::string> argv{test::PkzipTool().string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        int status = -1;
        const std::string out = test::RunAndCapture(argv, &status);
        EXPECT_EQ(status, c.status) << out;
        EXPECT_EQ(fs::exists(folder.Path() / "A.APP"), c.appLeft);
        EXPECT_EQ(fs::exists(folder.Path() / "T.ZIP"), c.archiveMade);
        if (c.status != 0) {
            // A usage error adds the short usage and where to read more.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.status == 2 ? 3 : 1) << out;
        }
        if (!c.archiveMade) continue;
        const std::string listing = test::RunAndCapture({"/usr/bin/unzip", "-v", "T.ZIP"});
        EXPECT_NE(listing.find(c.method), std::string::npos) << listing;
        EXPECT_EQ(test::RunAndCapture({"/usr/bin/unzip", "-p", "T.ZIP", "A.APP"}), "application\r\n");
    }
}

TEST(PkzipTool, HelpVersionAndUsageErrorsAsGnuProgramsGiveThem) {
    if (!fs::exists(test::PkzipTool())) GTEST_SKIP() << test::PkzipTool() << " is not built";
    const struct {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> wanted;  // each somewhere in the output
    } cases[] = {
        {{"--help"}, 0, {"Usage: pkzip", "-m ", "-ex", "-e0", "--version", "Exit status:", "Environment:"}},
        {{"-h"}, 0, {"Usage: pkzip"}},
        {{"--version"},
         0,
         {"pkzip (tanveron) " TANVERON_VERSION "\n", "Copyright (C) 2026 the tanveron authors", "License: MIT"}},
        {{"--vers"}, 0, {"License: MIT"}},
        {{"--bogus", "T.ZIP", "A.APP"}, 2, {"pkzip: unrecognized option '--bogus'\n", "Try 'pkzip --help'"}},
        {{"--help=x"}, 2, {"option '--help' doesn't allow an argument"}},
        {{"-mq", "T.ZIP", "A.APP"}, 2, {"pkzip: invalid option -- 'q'\nUsage: pkzip"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{test::PkzipTool().string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        int status = -1;
        const std::string out = test::RunAndCapture(argv, &status);
        EXPECT_EQ(status, c.status) << c.args[0] << ": " << out;
        for (const auto& w : c.wanted)
            EXPECT_NE(out.find(w), std::string::npos) << c.args[0] << " lacks " << w << ":\n" << out;
    }
    // Standard output that cannot be written.
    for (const char* option : {"--help", "--version"}) {
        const std::string command = test::PkzipTool().string() + " " + option + " >/dev/full 2>/dev/null";
        const int rc = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << option << ": " << rc;
    }
}

TEST(PkzipTool, EntryNamesAreCp437WithoutTheUtf8Flag) {
    if (!fs::exists(test::PkzipTool())) GTEST_SKIP() << test::PkzipTool() << " is not built";
    test::ScratchFolder folder;
    folder.Write("\u2592\u2592.APP", "x");
    int status = -1;
    test::RunAndCapture({test::PkzipTool().string(), "-mex", "\u2592\u2592.ZIP", "\u2592\u2592.APP"}, &status);
    ASSERT_EQ(status, 0);
    // The first local header: flags at offset 6, name length at 26, name at 30.
    const std::string zip = folder.Read("\u2592\u2592.ZIP");
    ASSERT_GT(zip.size(), 36u);
    EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(static_cast<unsigned char>(zip[7]) & 0x08, 0);  // bit 11 of the flags: UTF-8 names
    EXPECT_EQ(zip[26], 6);
    EXPECT_EQ(zip.substr(30, 6), "\xB1\xB1.APP");
    EXPECT_FALSE(fs::exists(folder.Path() / "\u2592\u2592.APP"));
}

// The names of everything in the folder, its subfolders' files among them.
std::vector<std::string> EntriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files from different folders that would share an entry name are refused
// before anything is written or deleted, in any case of their names, and
// nothing is left behind (no archive, no temporary file).
TEST(PkzipTool, SameEntryNameTwiceChangesNothing) {
    if (!fs::exists(test::PkzipTool())) GTEST_SKIP() << test::PkzipTool() << " is not built";
    const std::vector<std::vector<std::string>> cases = {
        {"x/f.txt", "y/f.txt"}, {"x/f.txt", "y/F.TXT"}, {"A.APP", "x/f.txt", "A.APP"}};
    for (const auto& files : cases) {
        SCOPED_TRACE(files.back());
        test::ScratchFolder folder;
        fs::create_directory(folder.Path() / "x");
        fs::create_directory(folder.Path() / "y");
        folder.Write("A.APP", "a\r\n");
        folder.Write("x/f.txt", "x's\r\n");
        folder.Write("y/f.txt", "y's\r\n");
        folder.Write("y/F.TXT", "Y's\r\n");
        const std::vector<std::string> before = EntriesOf(folder.Path());
        std::vector<std::string> argv{test::PkzipTool().string(), "-m", "T.ZIP"};
        argv.insert(argv.end(), files.begin(), files.end());
        int status = -1;
        const std::string out = test::RunAndCapture(argv, &status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find("the same entry name"), std::string::npos) << out;
        EXPECT_EQ(EntriesOf(folder.Path()), before);
        EXPECT_EQ(folder.Read("A.APP"), "a\r\n");
        EXPECT_EQ(folder.Read("x/f.txt"), "x's\r\n");
        EXPECT_EQ(folder.Read("y/f.txt"), "y's\r\n");
        EXPECT_EQ(folder.Read("y/F.TXT"), "Y's\r\n");
    }
}

}  // namespace
}  // namespace tv
