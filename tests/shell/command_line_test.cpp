// The command line: what runs the program, what prints and ends it, and what is
// a usage error (status 2, a short usage on standard error, nothing on standard
// output), and a help or version text that cannot be written (status 1).
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "tests/support/captured_stream.h"

namespace tv {
namespace {

using test::Captured;

struct Outcome {
    std::optional<int> status;
    std::string out, err;
    CommandLine line;
};

Outcome Read(const std::vector<std::string_view>& args) {
    Captured out, err;
    Outcome o;
    o.line = ReadCommandLine(args, out.File(), err.File());
    o.status = o.line.exitNow;
    o.out = out.Text();
    o.err = err.Text();
    return o;
}

TEST(CommandLineTest, NoArgumentsAndALoneDoubleDashRunTheProgram) {
    for (const auto& args : {std::vector<std::string_view>{}, std::vector<std::string_view>{"--"}}) {
        const Outcome o = Read(args);
        EXPECT_EQ(o.status, std::nullopt);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "");
    }
}

TEST(CommandLineTest, HelpListsOptionsFilesEnvironmentAndExitStatuses) {
    for (std::string_view spelling : {"--help", "-h", "--he", "-hV"}) {
        const Outcome o = Read({spelling});
        EXPECT_EQ(o.status, 0) << spelling;
        EXPECT_EQ(o.err, "") << spelling;
        EXPECT_TRUE(o.out.starts_with("Usage: tanveron")) << o.out;
        for (const char* wanted :
             {"--help", "--version", "TANVERON.CFG", ".TVR", ".APP", "TERM", "NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG",
              "ESCDELAY", "PATH", "Exit status:", "  2  ", "--line", "TERM=dumb", "  3  "})
            EXPECT_NE(o.out.find(wanted), std::string::npos) << spelling << " lacks " << wanted;
    }
}

TEST(CommandLineTest, VersionNamesTheVersionCopyrightAndLicence) {
    for (std::string_view spelling : {"--version", "-V", "--v"}) {
        const Outcome o = Read({spelling});
        EXPECT_EQ(o.status, 0) << spelling;
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(o.out.starts_with(std::string("tanveron ") + TANVERON_VERSION + "\n")) << o.out;
        EXPECT_NE(o.out.find("Copyright (C) 2026 the tanveron authors"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("License: MIT"), std::string::npos) << o.out;
    }
}

TEST(CommandLineTest, AnythingElseIsAUsageErrorOnStandardError) {
    const struct {
        std::vector<std::string_view> args;
        const char* problem;
    } cases[] = {
        {{"--bogus"}, "tanveron: unrecognized option '--bogus'\n"},
        {{"-x"}, "tanveron: invalid option -- 'x'\n"},
        {{"-hx"}, "tanveron: invalid option -- 'x'\n"},
        {{"foo"}, "tanveron: unexpected argument 'foo'\n"},
        {{"--", "--help"}, "tanveron: unexpected argument '--help'\n"},
        {{"--help=yes"}, "tanveron: option '--help' doesn't allow an argument\n"},
        {{"--ver=1"}, "tanveron: option '--version' doesn't allow an argument\n"},
        // A usage error anywhere wins over a help asked for before it.
        {{"--help", "extra"}, "tanveron: unexpected argument 'extra'\n"},
        {{"---"}, "tanveron: unrecognized option '---'\n"},
        {{"-C"}, "tanveron: option requires an argument -- 'C'\n"},
        {{"--directory"}, "tanveron: option '--directory' requires an argument\n"},
        {{"--print"}, "tanveron: --print needs at least one file\n"},
        {{"--print=x", "a"}, "tanveron: option '--print' doesn't allow an argument\n"},
        {{"-C", "dir", "foo"}, "tanveron: unexpected argument 'foo'\n"},
        {{"--save"}, "tanveron: option '--save' requires an argument\n"},
        {{"--save="}, "tanveron: the file of --save must not be empty\n"},
        {{"--save", "a.json", "b.json"}, "tanveron: unexpected argument 'b.json'\n"},
        {{"--save", "a.json", "--save", "b.json"}, "tanveron: --save takes one file\n"},
        {{"--save", "a.json", "--print", "X.ZIP"}, "tanveron: --save and --print cannot be combined\n"},
        {{"--json", "--save", "a.json"}, "tanveron: --save and --print cannot be combined\n"},
        {{"--dry-run"}, "tanveron: --dry-run goes with --save\n"},
        {{"--line", "--save", "a.json"}, "tanveron: --save and --line cannot be combined\n"},
        {{"--print", "--dry-run", "X.ZIP"}, "tanveron: --dry-run goes with --save\n"},
        {{"--check"}, "tanveron: --check needs at least one file\n"},
        {{"--check", "--print", "X.ZIP"}, "tanveron: --check and --print cannot be combined\n"},
        {{"--check", "--csv", "X.ZIP"}, "tanveron: --csv goes with --print, not --check\n"},
        {{"--json", "--csv", "X.ZIP"}, "tanveron: --json and --csv cannot be combined\n"},
        {{"--save", "a.json", "--check", "X.ZIP"}, "tanveron: --save and --check cannot be combined\n"},
        {{"--csv", "--save", "a.json"}, "tanveron: --save and --print cannot be combined\n"},
        {{"--print", "--line", "X.ZIP"}, "tanveron: --print and --line cannot be combined\n"},
        {{"--line", "--json", "X.ZIP"}, "tanveron: --print and --line cannot be combined\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = Read(c.args);
        EXPECT_EQ(o.status, kExitUsage) << c.problem;
        EXPECT_EQ(o.out, "") << c.problem;
        EXPECT_EQ(o.err, std::string(c.problem) +
                             "Usage: tanveron [-C DIR] [--line] | --print [--json | --csv] FILE...\n"
                             "       | --check [--json] FILE...\n"
                             "       | [-C DIR] --save FILE [--dry-run] | --help | --version\n"
                             "Try 'tanveron --help' for more information.\n");
    }
}

// An argument holding escapes, line ends or C1 controls is said with the
// look-alikes the reader shows, never as bytes a terminal acts on.
TEST(CommandLineTest, AnArgumentIsSaidWithoutTheControlsItHolds) {
    for (std::string_view argument : {"X\x1b]0;PWN\x07", "two\nlines",
                                      "csi\xc2\x9b"
                                      "2J"}) {
        const Outcome o = Read({argument});
        EXPECT_EQ(o.status, kExitUsage);
        const std::string firstLine = o.err.substr(0, o.err.find('\n'));
        EXPECT_EQ(firstLine.rfind("tanveron: unexpected argument '", 0), 0u) << firstLine;
        for (const char control : {'\x1b', '\x07', '\r'}) EXPECT_EQ(firstLine.find(control), std::string::npos);
        EXPECT_EQ(firstLine.find("\xc2\x9b"), std::string::npos);
        const std::string plain = Read({"foo"}).err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'))
            << "one line for the problem, as for a plain argument";
    }
}

TEST(CommandLineTest, FolderAndPrintOptions) {
    const struct {
        std::vector<std::string_view> args;
        std::string directory;
        bool print, json;
        std::vector<std::string> files;
        bool check = false, csv = false;
    } cases[] = {
        {{"-C", "/srv/bbs"}, "/srv/bbs", false, false, {}},
        {{"-C/srv/bbs"}, "/srv/bbs", false, false, {}},
        {{"--directory=/srv/bbs"}, "/srv/bbs", false, false, {}},
        {{"--line", "-C", "x"}, "x", false, false, {}},
        {{"--directory", "-odd"}, "-odd", false, false, {}},
        {{"--print", "A.ZIP", "B.APP"}, "", true, false, {"A.ZIP", "B.APP"}},
        {{"--print", "--json", "A.ZIP"}, "", true, true, {"A.ZIP"}},
        {{"--json", "A.ZIP"}, "", true, true, {"A.ZIP"}},
        {{"--pr", "--", "--odd.APP"}, "", true, false, {"--odd.APP"}},
        {{"-C", "in", "--print", "X.CFG"}, "in", true, false, {"X.CFG"}},
        {{"A.ZIP", "--print", "B.APP", "--json"}, "", true, true, {"A.ZIP", "B.APP"}},
        {{"--check", "A.ZIP", "B.ARJ"}, "", false, false, {"A.ZIP", "B.ARJ"}, true},
        {{"--json", "--check", "A.ZIP"}, "", false, true, {"A.ZIP"}, true},
        {{"--csv", "A.ZIP"}, "", true, false, {"A.ZIP"}, false, true},
        {{"--print", "--csv", "A.ZIP"}, "", true, false, {"A.ZIP"}, false, true},
    };
    for (const auto& c : cases) {
        const Outcome o = Read(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(o.status, std::nullopt) << what << o.err;
        EXPECT_EQ(o.line.directory, c.directory) << what;
        EXPECT_EQ(o.line.print, c.print) << what;
        EXPECT_EQ(o.line.json, c.json) << what;
        EXPECT_EQ(o.line.check, c.check) << what;
        EXPECT_EQ(o.line.csv, c.csv) << what;
        EXPECT_EQ(o.line.files, c.files) << what;
        EXPECT_EQ(o.line.lineMode, c.args.front() == "--line") << what;
    }
}

TEST(CommandLineTest, SaveTakesOneFileAndADryRun) {
    const struct {
        std::vector<std::string_view> args;
        std::string save, directory;
        bool dryRun;
    } cases[] = {
        {{"--save", "a.json"}, "a.json", "", false},
        {{"--save=a.json", "--dry-run"}, "a.json", "", true},
        {{"--dry-run", "-C", "in", "--save", "-"}, "-", "in", true},
        {{"--sa", "RUSTY01.APP"}, "RUSTY01.APP", "", false},
        {{"-C", "other", "--save", "--odd.json"}, "--odd.json", "other", false},
    };
    for (const auto& c : cases) {
        const Outcome o = Read(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(o.status, std::nullopt) << what << o.err;
        EXPECT_EQ(o.line.save, c.save) << what;
        EXPECT_EQ(o.line.directory, c.directory) << what;
        EXPECT_EQ(o.line.dryRun, c.dryRun) << what;
        EXPECT_FALSE(o.line.print) << what;
    }
    EXPECT_EQ(Read({}).line.save, std::nullopt);
}

// Files stand anywhere among the options, also where POSIXLY_CORRECT would
// have getopt stop at the first of them.
TEST(CommandLineTest, FilesBeforeOptionsWhateverPosixlyCorrectSays) {
    ::setenv("POSIXLY_CORRECT", "1", 1);
    const Outcome o = Read({"A.ZIP", "--json", "-C", "in"});
    ::unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(o.status, std::nullopt) << o.err;
    EXPECT_EQ(o.line.files, std::vector<std::string>{"A.ZIP"});
    EXPECT_TRUE(o.line.json);
    EXPECT_EQ(o.line.directory, "in");
}

TEST(CommandLineTest, HelpSaysWhereThePacketIsAndWhereTheAnswersGo) {
    const Outcome o = Read({"--help"});
    for (const char* wanted :
         {"-C, --directory=DIR", "--print", "--json", "--save=FILE", "--dry-run", "TANVERON_PACKET",
          "installed packet folder", "working folder", "(no /proc)", "Report bugs to: ",
          "TANVERON_PALETTE", "COLORTERM"})
        EXPECT_NE(o.out.find(wanted), std::string::npos) << "help lacks " << wanted;
}

TEST(CommandLineTest, AHelpOrVersionThatCannotBeWrittenEndsWithStatusOne) {
    for (std::string_view option : {"--help", "--version"}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        Captured err;
        EXPECT_EQ(ReadCommandLine({option}, full, err.File()).exitNow, kExitWriteError) << option;
        EXPECT_EQ(err.Text(), "tanveron: write error: No space left on device\n") << option;
        std::fclose(full);
    }
}

}  // namespace
}  // namespace tv
