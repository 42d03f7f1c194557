// Tests of the command runner: the command-line parser, the program search in
// temporary folders with small script programs, redirection, the built-in COPY,
// and what started programs write landing on the program's own screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dos/command.h"
#include "platform/os/install_layout.h"
#include "tests/support/environment_edit.h"
#include "tests/support/fake_program.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteRecordingProgram;
using test::WriteScript;

// One table row: the raw line, then the values that the parser's result is compared with. A row
// without redirection expects an empty target, not a null one.
struct ParseCase {
    const char* line;
    const char* program;
    const char* arguments;
    bool redirected;
    bool append;
    const char* target;
};

// The rows pin down the parsing rules. The name ends at its first dot or slash, so "tool.v2.exe"
// gives "tool" and "dir/w" gives "dir" with " /w", a blank being put before the slash. Blanks
// between the name and the first argument shrink to one, while later ones stay, as does the one
// before an arrow. Only the first arrow splits the line: "a>b>c" has the target "b>c". A device
// name loses its colon.
TEST(ParseCommandLine, SplitsNameArgumentsAndRedirection) {
    const ParseCase cases[] = {
        {"COPY Tanveron.CFG ABCD1234.APP >NUL", "COPY", " Tanveron.CFG ABCD1234.APP ", true, false, "NUL"},
        {"PKZIP -mex A.ZIP A.APP >>log.txt", "PKZIP", " -mex A.ZIP A.APP ", true, true, "log.txt"},
        {"ARJ m A.ARJ A.APP > NUL: \r\n", "ARJ", " m A.ARJ A.APP ", true, false, "NUL"},
        {"x >> \t CON:", "x", "", true, true, "CON"},
        {" \t PKZIP.EXE -mex", "PKZIP", " -mex", false, false, ""},
        {"tool.v2.exe arg", "tool", " arg", false, false, ""},
        {"dir/w", "dir", " /w", false, false, ""},
        {"prog   a \t b", "prog", " a \t b", false, false, ""},
        {"prog", "prog", "", false, false, ""},
        {"prog   ", "prog", "", false, false, ""},
        {"prog a>b>c", "prog", " a", true, false, "b>c"},
        {">out", "", "", true, false, "out"},
        {"", "", "", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedCommand p = ParseCommandLine(c.line);
        EXPECT_EQ(p.program, c.program);
        EXPECT_EQ(p.arguments, c.arguments);
        EXPECT_EQ(p.redirected, c.redirected);
        EXPECT_EQ(p.append, c.append);
        EXPECT_EQ(p.target, c.target);
    }
}

// "verify" is an internal name that begins with another one, "ver", so "verx" is the row that
// would catch a match on the beginning alone. "cop" and "xcopy" do the same for shortened names
// and for a match on the end.
TEST(IsInternalCommand, WholeNamesInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"copy", true},   {"COPY", true},   {"CoPy", true},   {"ver", true},   {"VER", true},
        {"verify", true}, {"Md", true},     {"rename", true}, {"break", true}, {"copyx", false},
        {"cop", false},   {"xcopy", false}, {"verx", false},  {"", false},     {"command", false},
    };
    for (const auto& [name, internal] : cases) EXPECT_EQ(IsInternalCommand(name), internal) << name;
}

// A scratch folder as the current one, with two PATH folders and a log that the
// script programs append to.
class CommandTest : public ::testing::Test {
protected:
    // The body runs after folder and t are built, so both can be used here. Only bin1 and bin2 are
    // made. The cleared screen is what lets the tests compare unused rows with plain blanks.
    CommandTest() {
        fs::create_directory(folder.Path() / "bin1");
        fs::create_directory(folder.Path() / "bin2");
        t.ui.screen.ClearScreen(test::Pc(7, 0));
    }
    fs::path Bin(int n) const { return folder.Path() / ("bin" + std::to_string(n)); }
    // Programs write here on their own, apart from their standard output, so a test can see which
    // program ran even when its output is redirected.
    fs::path Log() const { return folder.Path() / "log.txt"; }
    // Tests that expect no program to have run compare this with an empty string, so a log that
    // was never created has to read as empty.
    std::string Logged() const { return ReadFile(Log()); }
    // Changes the PATH in t.env, the environment that both the runner and FindOnPath are given.
    void SetPath(const std::string& path) { t.env.Set("PATH", path); }
    // Runs the line; what kept it from running as asked is kept in reported.
    bool Run(const std::string& line) { return RunWithResult(line).ran; }
    // The line goes through the parser first, so the runner sees the name without its extension
    // and the redirection already taken off. A test that needs exact parts calls RunParsedCommand
    // itself.
    CommandResult RunWithResult(const std::string& line) {
        return RunParsedCommand(t.ui.screen, t.env, ParseCommandLine(line), Reporter(), cancel);
    }
    // The callback holds this, so it must not be used after the fixture is gone. Each report
    // becomes one string, a prefix and the command without its redirection: "NOWHERE.EXE a  b
    // >out.txt" is kept as "cannot run NOWHERE a  b ", with the blank that stood before the arrow.
    CommandReport Reporter() {
        return [this](CommandProblem problem, const ParsedCommand& command) {
            const char* what = problem == CommandProblem::CannotRun   ? "cannot run "
                               : problem == CommandProblem::Cancelled ? "cancelled "
                                                                      : "cannot redirect ";
            reported.push_back(what + command.CommandLine());
        };
    }
    // Left as constructed except where a test fills it in, which must happen before Run because it
    // is handed over with each call.
    CancelCheck cancel;
    bool Find(const std::string& name) { return FindOnPath(t.env, name).found; }
    // The text comes back at full width with blanks included, so asking for more columns than the
    // message has also checks that nothing follows it.
    std::string Screen(int row, int width = 40) const { return t.Text(1, row, width); }

    // Declared before t, so it is constructed first and destroyed last: the folder outlives the
    // application that works in it.
    test::ScratchFolder folder;
    test::TestApp t;
    std::vector<std::string> reported;
};

// The parser drops the typed ".EXE", so the runner looks for plain HELLO. If the current folder
// were searched too, HELLO.COM could answer and the log would begin with "here-com".
TEST_F(CommandTest, ProgramInTheCurrentFolderIsNotRunInsteadOfThePathOne) {
    WriteRecordingProgram(folder.Path() / "HELLO.COM", "here-com", Log());
    WriteRecordingProgram(Bin(1) / "HELLO.EXE", "path-exe", Log());
    SetPath(Bin(1).string());
    EXPECT_TRUE(Run("HELLO.EXE one two"));
    EXPECT_EQ(Logged(), "path-exe one two\n");
}

// Find is strict about the extension it is given, so TOOL.COM is not met by TOOL.EXE. Run has only
// "tool" to go by and still reaches the upper-case file.
TEST_F(CommandTest, SecondPathFolderIsSearched) {
    WriteRecordingProgram(Bin(2) / "TOOL.EXE", "bin2", Log());
    SetPath(Bin(1).string() + ":" + Bin(2).string());
    EXPECT_TRUE(Find("TOOL.EXE"));
    EXPECT_FALSE(Find("TOOL.COM"));
    EXPECT_TRUE(Run("tool x"));
    EXPECT_EQ(Logged(), "bin2 x\n");
}

// The helpers that come with the program are found from the program's own
// folder, after PATH, and only when the program's folder is known.
TEST_F(CommandTest, HelperFolderBesideTheProgramComesAfterPath) {
    const fs::path program = folder.Path() / "tree" / "bin";
    const fs::path helpers = HelperFolder(program.string());
    ASSERT_FALSE(helpers.empty());
    fs::create_directories(helpers);
    // Written without an extension, yet asked for below as HELPER.EXE: the helper folder follows
    // the same naming rule as a PATH folder.
    WriteRecordingProgram(helpers / "HELPER", "bundled", Log());
    SetPath(Bin(1).string());
    EXPECT_FALSE(Find("HELPER.EXE")) << "an environment made by hand knows no program folder";
    t.env.programFolder = program.string();
    EXPECT_TRUE(Run("HELPER.EXE a"));
    // The same name now exists in both places. The second run logs "path b", which shows that PATH
    // is looked at first and not merely as well.
    WriteRecordingProgram(Bin(1) / "HELPER", "path", Log());
    EXPECT_TRUE(Run("HELPER.EXE b"));
    EXPECT_EQ(Logged(), "bundled a\npath b\n");
}

TEST_F(CommandTest, CurrentFolderIsSearchedOnlyWhereAnEmptyPathElementNamesIt) {
    WriteRecordingProgram(folder.Path() / "LOCAL.EXE", "local", Log());
    WriteRecordingProgram(Bin(2) / "LOCAL.EXE", "bin2", Log());
    // LOCAL.EXE exists in the current folder and in bin2, but this PATH names only bin1, so
    // neither copy may be found.
    SetPath(Bin(1).string());
    EXPECT_FALSE(Find("LOCAL.EXE"));
    EXPECT_FALSE(Run("LOCAL a"));
    EXPECT_EQ(reported, std::vector<std::string>{"cannot run LOCAL a"});
    // An empty PATH element is the current folder, in its place in the order.
    const struct {
        std::string path;
        const char* logged;
    } cases[] = {
        {Bin(1).string() + ":", "local b\n"},
        {":" + Bin(2).string(), "local b\n"},
        {Bin(2).string() + "::", "bin2 b\n"},
        {Bin(1).string() + ":.", "local b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The script programs append, so without this the second case would read the first one's
        // "local b" as well. In the first case there is no log yet, and removing a missing file is
        // no error.
        fs::remove(Log());
        SetPath(c.path);
        EXPECT_TRUE(Find("LOCAL.EXE"));
        EXPECT_TRUE(Run("LOCAL b"));
        EXPECT_EQ(Logged(), c.logged);
    }
}

TEST_F(CommandTest, ExecutableWithoutExtensionStandsForComAndExe) {
    WriteRecordingProgram(Bin(1) / "arj", "arj", Log());
    {
        // A file made by ofstream has no execute permission, which is why PKZIP.EXE is not found
        // below although the name matches. The inner block closes the file before the search.
        std::ofstream plain(Bin(1) / "pkzip");
        plain << "not executable";
    }
    SetPath(Bin(1).string());
    EXPECT_TRUE(Find("ARJ.EXE"));
    EXPECT_TRUE(Find("ARJ.COM"));
    EXPECT_FALSE(Find("ARJ.BAT"));
    EXPECT_FALSE(Find("PKZIP.EXE"));
    EXPECT_TRUE(Run("ARJ m A.ARJ"));
    EXPECT_EQ(Logged(), "arj m A.ARJ\n");
}

// Neither the "MZ" file nor the batch file has execute permission. The search must go on past the
// first PATH folder instead of stopping at a matching name, and the batch file in the current
// folder must not count either.
TEST_F(CommandTest, FileThatCannotBeStartedIsPassedOver) {
    {
        std::ofstream dosProgram(Bin(1) / "PKZIP.EXE");
        dosProgram << "MZ";
    }
    WriteRecordingProgram(Bin(2) / "PKZIP.EXE", "bin2", Log());
    {
        std::ofstream batch(folder.Path() / "PKZIP.BAT");
        batch << "@echo off\r\n";
    }
    SetPath(Bin(1).string() + ":" + Bin(2).string());
    EXPECT_TRUE(Run("PKZIP -a"));
    EXPECT_EQ(Logged(), "bin2 -a\n");
}

TEST_F(CommandTest, TrailingSlashOfPathElementIsNotDoubled) {
    // The script logs $0, the path it was started by, so a slash added after the one already in
    // PATH would show as "bin1//WHERE.EXE".
    WriteScript(Bin(1) / "WHERE.EXE", "printf '%s\\n' \"$0\" >> '" + Log().string() + "'");
    SetPath(Bin(1).string() + "/");
    EXPECT_TRUE(Run("WHERE"));
    EXPECT_EQ(Logged(), Bin(1).string() + "/WHERE.EXE\n");
}

TEST_F(CommandTest, PathUnsetReportsIntoTargetAndFailsToTheCaller) {
    test::Unset(t.env, "PATH");
    t.ui.screen.Locate(1, 3);
    EXPECT_FALSE(Run("NOWHERE.EXE a  b >out.txt"));
    EXPECT_EQ(ReadFile(folder.Path() / "OUT.TXT"), "Path not found.\r\n");
    EXPECT_EQ(reported, std::vector<std::string>{"cannot run NOWHERE a  b "});
    EXPECT_EQ(Screen(3, 28), std::string(28, ' ')) << "the caller says it, not the runner";

    EXPECT_TRUE(FindOnPath(t.env, "NOWHERE.EXE").pathUnset);
    SetPath(Bin(1).string());
    EXPECT_FALSE(FindOnPath(t.env, "NOWHERE.EXE").pathUnset);
    EXPECT_FALSE(FindOnPath(t.env, "NOWHERE.EXE").found);
    EXPECT_EQ(Screen(4, 15), std::string(15, ' '));
}

TEST_F(CommandTest, PathUnsetRunsNothingFromTheCurrentFolder) {
    test::Unset(t.env, "PATH");
    WriteRecordingProgram(folder.Path() / "LOCAL.COM", "local", Log());
    t.ui.screen.Locate(1, 1);
    EXPECT_FALSE(Run("LOCAL go"));
    EXPECT_EQ(Logged(), "");
    EXPECT_EQ(reported, std::vector<std::string>{"cannot run LOCAL go"});
    EXPECT_EQ(Screen(1, 15), "Path not found.");
}

TEST_F(CommandTest, SingleArrowTruncatesDoubleArrowAppends) {
    WriteScript(Bin(1) / "SAY.EXE", "printf '%s\\n' \"$*\"");
    SetPath(Bin(1).string());
    // Longer than the "one" that replaces it, so a target opened without being emptied would still
    // show the tail of the old text.
    folder.Write("OUT.TXT", "old contents\r\n");
    EXPECT_TRUE(Run("SAY one >out.txt"));
    EXPECT_EQ(ReadFile(folder.Path() / "OUT.TXT"), "one\n");
    EXPECT_TRUE(Run("SAY two >>OUT.TXT"));
    EXPECT_EQ(ReadFile(folder.Path() / "OUT.TXT"), "one\ntwo\n");
    EXPECT_TRUE(Run("SAY new >>new.txt"));
    EXPECT_EQ(ReadFile(folder.Path() / "NEW.TXT"), "new\n");
    // NUL swallows the output: no file of that name may appear in the folder, and the screen stays
    // blank.
    EXPECT_TRUE(Run("SAY gone >NUL:"));
    EXPECT_FALSE(fs::exists(folder.Path() / "NUL"));
    EXPECT_EQ(Screen(1), std::string(40, ' '));
}

TEST_F(CommandTest, TargetThatCannotBeOpenedLeavesOutputOnScreen) {
    WriteScript(Bin(1) / "SAY.EXE", "printf '%s\\n' \"$*\"");
    SetPath(Bin(1).string());
    // A failed redirection does not stop the program. Run still returns true, the problem is only
    // reported, and the output goes to the screen.
    EXPECT_TRUE(Run("SAY still >nofolder/out.txt"));
    EXPECT_EQ(reported, std::vector<std::string>{"cannot redirect SAY still "});
    EXPECT_EQ(Screen(1, 5), "still");
}

TEST_F(CommandTest, ProgramOutputLandsOnScreenAsCp437Teletype) {
    // Standard input is the null device: cat ends at once instead of waiting.
    WriteScript(Bin(1) / "SHOW.EXE",
                "/bin/cat\nprintf 'h\\303\\251llo\\tX\\n\\342\\226\\222'\nprintf 'err\\r\\n' >&2\nprintf 'ab\\bc\\n'");
    SetPath(Bin(1).string());
    t.ui.screen.Locate(1, 2);
    EXPECT_TRUE(Run("SHOW"));
    // The two UTF-8 bytes of the accented letter become the single CP437 byte 82 hex, so the word
    // takes five columns. The TAB then moves to column 9, which leaves three blanks before the X.
    EXPECT_EQ(Screen(2, 10), "h\x82llo   X ");
    // The line feed alone also returned to the first column. The shade character ends without a
    // line feed, so the error output, shown on the same screen, continues right behind it.
    EXPECT_EQ(Screen(3, 4),
              "\xB1"
              "err");
    // The backspace only moves the cursor back, and the "c" then overwrites the "b". With one row
    // each for the three lines from row 2, the cursor ends on row 5.
    EXPECT_EQ(Screen(4, 3), "ac ");
    EXPECT_EQ(t.ui.screen.CursorRow(), 5) << t.Dump();
}

TEST_F(CommandTest, ArgumentsNeverReachAShell) {
    WriteRecordingProgram(Bin(1) / "SAY.EXE", "say", Log());
    SetPath(Bin(1).string());
    EXPECT_TRUE(Run("SAY hi $(touch pwned) ; touch pwned2 `touch pwned3`"));
    EXPECT_EQ(Logged(), "say hi $(touch pwned) ; touch pwned2 `touch pwned3`\n");
    // The names with a closing sign cover a line that was merely cut at blanks, where the last
    // word would be "pwned)" or "pwned3`".
    for (const char* name : {"pwned", "pwned)", "pwned2", "pwned3`"})
        EXPECT_FALSE(fs::exists(folder.Path() / name)) << name;
}

TEST_F(CommandTest, FileNameArgumentsAreSpelledAsTheFilesOnDisk) {
    WriteRecordingProgram(Bin(1) / "SAY.EXE", "say", Log());
    SetPath(Bin(1).string());
    folder.Write("ABCD1234.APP", "");
    // This file matches the argument "m" in all but case, yet the log must keep the small "m": a
    // command letter is not to be respelled. The missing .zip name also stays as typed.
    folder.Write("M", "");
    EXPECT_TRUE(Run("SAY m abcd1234.app abcd1234.zip"));
    EXPECT_EQ(Logged(), "say m ABCD1234.APP abcd1234.zip\n");
}

TEST_F(CommandTest, CopyIsBuiltInAndMatchesTheSourceInAnyCase) {
    // The shade bytes and the CR LF ends must arrive unchanged: the copy passes bytes on and
    // converts nothing.
    folder.Write("TANVERON.CFG", std::string("line one\r\n\xB1\xB1\r\n"));
    SetPath(Bin(1).string());
    EXPECT_TRUE(Run("COPY Tanveron.CFG ABCD1234.APP >NUL"));
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), "line one\r\n\xB1\xB1\r\n");
    EXPECT_EQ(Screen(1), std::string(40, ' '));

    folder.Write("TANVERON.CFG", "second\r\n");
    // The target is typed in lower case but exists in upper case, so the copy replaces that file
    // and makes no second one beside it.
    EXPECT_TRUE(Run("copy tanveron.cfg abcd1234.app"));
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), "second\r\n");
    EXPECT_EQ(Screen(1, 24), "        1 file(s) copied");

    // A missing source still counts as a command that ran, so Run is true. The failure shows in
    // the text, here sent to the target, and no empty X.APP is left behind.
    EXPECT_TRUE(Run("COPY MISSING.CFG X.APP >report.txt"));
    EXPECT_EQ(ReadFile(folder.Path() / "REPORT.TXT"), "File not found - MISSING.CFG\r\n        0 file(s) copied\r\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "X.APP"));
}

TEST_F(CommandTest, CopyToPacketIdWithShadeCharactersMakesUtf8Name) {
    folder.Write("TANVERON.CFG", "cfg\r\n");
    EXPECT_TRUE(Run("COPY Tanveron.CFG \xB1\xB1\xB1.APP >NUL"));
    // Each one-byte shade character becomes a three-byte UTF-8 character in the name on disk.
    EXPECT_EQ(ReadFile(folder.Path() / "\u2592\u2592\u2592.APP"), "cfg\r\n");
}

// Only COPY is built in: the other internal commands say so like a command
// interpreter, change nothing and fail, as do unknown names.
TEST_F(CommandTest, OtherInternalCommandsFailVisiblyAndUnknownNamesFail) {
    SetPath(Bin(1).string());
    folder.Write("KEEP.TXT", "keep\r\n");
    t.ui.screen.Locate(1, 1);
    EXPECT_FALSE(Run("DIR /w"));
    EXPECT_FALSE(Run("del KEEP.TXT"));
    EXPECT_FALSE(Run("TYPE KEEP.TXT >shown.txt"));
    EXPECT_EQ(Screen(1, 24), "Bad command or file name");
    EXPECT_EQ(Screen(2, 24), "Bad command or file name");
    // The third refusal was redirected, so it is in the file and not on the screen, and TYPE has
    // shown nothing of KEEP.TXT.
    EXPECT_EQ(ReadFile(folder.Path() / "SHOWN.TXT"), "Bad command or file name\r\n");
    EXPECT_EQ(ReadFile(folder.Path() / "KEEP.TXT"), "keep\r\n");
    EXPECT_FALSE(Run("copyx a b"));
    EXPECT_EQ(reported, (std::vector<std::string>{"cannot run DIR /w", "cannot run del KEEP.TXT",
                                                  "cannot run TYPE KEEP.TXT ", "cannot run copyx a b"}));
}

TEST_F(CommandTest, ResultCarriesTheExitCode) {
    WriteScript(Bin(1) / "ENDS.EXE", "exit \"$1\"");
    // The script kills itself, so there is no exit status to pass on. The table expects -1 with
    // ran still true.
    WriteScript(Bin(1) / "KILLED.EXE", "kill -9 $$");
    SetPath(Bin(1).string());
    folder.Write("A.TXT", "a\r\n");
    struct Case {
        const char* line;
        bool ran;
        int exitCode;
        // clang-format off
    } cases[] = {
        {"ENDS 0", true, 0},           {"ENDS 3 >NUL", true, 3},       {"KILLED", true, -1},
        {"COPY A.TXT B.TXT", true, 0}, {"COPY NONE.TXT C.TXT", true, 1}, {"NOWHERE", false, -1},
        {"VER", false, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // An exit code of -1 does not say by itself whether anything ran: KILLED has it with ran
        // true, NOWHERE and VER with ran false. Succeeded needs both ran and a code of 0.
        const CommandResult result = RunWithResult(c.line);
        EXPECT_EQ(result.ran, c.ran);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.Succeeded(), c.ran && c.exitCode == 0);
    }
}

// A command given in parts is used as it stands: "%" and "~" in a file name
// reach the copy and the program unexpanded, however long the line.
TEST_F(CommandTest, ParsedCommandIsNotExpanded) {
    WriteRecordingProgram(Bin(1) / "SAY.EXE", "say", Log());
    SetPath(Bin(1).string());
    t.env.Set("OFF", "expanded");
    folder.Write("TANVERON.CFG", "cfg\r\n");
    ParsedCommand copy;
    copy.program = "COPY";
    copy.arguments = " Tanveron.CFG 50%OFF%~1.APP";
    copy.redirected = true;
    copy.target = "NUL";
    EXPECT_TRUE(RunParsedCommand(t.ui.screen, t.env, copy, Reporter()).Succeeded());
    EXPECT_EQ(ReadFile(folder.Path() / "50%OFF%~1.APP"), "cfg\r\n");
    const std::string longWord(200, 'w');
    ParsedCommand say;
    say.program = "SAY";
    say.arguments = " 50%OFF% ~65 " + longWord;
    EXPECT_TRUE(RunParsedCommand(t.ui.screen, t.env, say, Reporter()).Succeeded());
    EXPECT_EQ(Logged(), "say 50%OFF% ~65 " + longWord + "\n");
    EXPECT_TRUE(reported.empty());
}

// A copy is no more readable than its source, even over a file that was.
TEST_F(CommandTest, CopyKeepsTheSourcePermissions) {
    folder.Write("TANVERON.CFG", "private\r\n");
    ::chmod("TANVERON.CFG", 0600);
    folder.Write("OLD.APP", "old\r\n");
    ::chmod("OLD.APP", 0644);
    // With no mask, a target created with wide permissions would keep them all and fail the check
    // below. A strict mask could hide that. The mask belongs to the whole process, so it is put
    // back after the copies.
    const mode_t mask = ::umask(0);
    EXPECT_TRUE(Run("COPY TANVERON.CFG NEW.APP >NUL"));
    EXPECT_TRUE(Run("COPY TANVERON.CFG OLD.APP >NUL"));
    ::umask(mask);
    for (const char* name : {"NEW.APP", "OLD.APP"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadFile(folder.Path() / name), "private\r\n");
    }
}

// A read-only target is refused as DOS refuses it, whoever runs the copy (the
// superuser too); the copy has failed and the target is as it was.
TEST_F(CommandTest, CopyRefusesAReadOnlyTarget) {
    folder.Write("TANVERON.CFG", "new\r\n");
    folder.Write("OLD.APP", "old\r\n");
    ::chmod("OLD.APP", 0444);
    t.ui.screen.Locate(1, 1);
    const CommandResult shown = RunWithResult("COPY TANVERON.CFG old.app");
    // A refused copy is a command that ran and ended with code 1. The refusal is the command's own
    // output, which is why nothing is reported at the end.
    EXPECT_TRUE(shown.ran);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(Screen(1, 14), "Access denied ");
    EXPECT_EQ(Screen(2, 26), "        0 file(s) copied  ");
    EXPECT_FALSE(RunWithResult("COPY TANVERON.CFG OLD.APP >LOG.TXT").Succeeded());
    EXPECT_EQ(ReadFile(folder.Path() / "LOG.TXT"), "Access denied\r\n        0 file(s) copied\r\n");
    EXPECT_EQ(ReadFile(folder.Path() / "OLD.APP"), "old\r\n");
    EXPECT_EQ(fs::status("OLD.APP").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(reported.empty());
}

// A started program leads a session of its own without a terminal, so it can
// neither write past the program's screen nor change the terminal's modes.
TEST_F(CommandTest, ProgramRunsWithoutTheTerminal) {
    // The sixth field of /proc/self/stat is the session id, and it equals the shell's own process
    // id only in a session leader. Opening /dev/tty fails for a process without a controlling
    // terminal. The subshell keeps that failure from ending the script.
    WriteScript(Bin(1) / "WHERE.EXE",
                "read -r pid comm state ppid pgrp sid rest < /proc/self/stat\n"
                "if [ \"$sid\" = \"$$\" ]; then echo own-session; else echo shared-session; fi\n"
                "if (exec 3>/dev/tty) 2>/dev/null; then echo has-terminal; else echo no-terminal; fi");
    SetPath(Bin(1).string());
    t.ui.screen.Locate(1, 1);
    EXPECT_TRUE(Run("WHERE"));
    EXPECT_EQ(Screen(1, 12), "own-session ");
    EXPECT_EQ(Screen(2, 12), "no-terminal ");
}

// A process that exists and has not ended (a zombie has ended).
bool IsRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No such file in /proc means that no process has this id.
    if (!std::getline(stat, line)) return false;
    // The name stands in parentheses and may itself contain one, hence the search from the end.
    // The state letter comes two places further: in "123 (sleep) S 1" the parenthesis is at index
    // 10 and the "S" at 12.
    const auto nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] != 'Z';
}

// The program comes back when the started program ends, even though a process
// it left running still holds its output open.
TEST_F(CommandTest, ProcessLeftRunningIsNotWaitedFor) {
    const fs::path pidFile = folder.Path() / "helper.pid";
    // The background sleep inherits the script's output, so a runner that waited for that output
    // to close would hang for up to 30 seconds.
    WriteScript(Bin(1) / "LEAVE.EXE", "sleep 30 &\necho $! > '" + pidFile.string() + "'\necho left");
    // The script finds sleep through this PATH, so the system folders must be in it.
    SetPath(Bin(1).string() + ":/usr/bin:/bin");
    t.ui.screen.Locate(1, 1);
    EXPECT_TRUE(Run("LEAVE"));
    const pid_t helper = std::stoi(ReadFile(pidFile));
    EXPECT_TRUE(IsRunning(helper)) << "the helper should still be running";
    ::kill(helper, SIGKILL);
    EXPECT_EQ(Screen(1, 5), "left ");
}

TEST_F(CommandTest, CancelledProgramEndsWithEveryProcessOfItsGroup) {
    const fs::path helperPid = folder.Path() / "helper.pid";
    // It ignores SIGTERM, so only the kill after the grace time ends it.
    WriteScript(Bin(1) / "HANG.EXE", "trap '' TERM\nsleep 1000 &\necho $! > '" + helperPid.string() + ".new'\nmv '" +
                                         helperPid.string() + ".new' '" + helperPid.string() +
                                         "'\nwhile :; do sleep 1; done");
    SetPath(Bin(1).string() + ":/usr/bin:/bin");
    int helper = -1;  // a pidfd: readable once the helper has ended
    // Nothing is typed until the helper has started; then Esc. The cancel is
    // looked at now and then, as for a key that waits to be completed.
    cancel.requested = [&] {
        // The script writes the process id under another name and then renames the file, so once
        // it exists it is complete and can be converted to a number. The descriptor is opened
        // while the helper lives and goes on meaning that process even if its number is used
        // again.
        if (helper < 0 && fs::exists(helperPid))
            helper = static_cast<int>(::syscall(SYS_pidfd_open, std::stoi(ReadFile(helperPid)), 0));
        return helper >= 0;
    };
    // No descriptor announces this cancel, so the runner is asked to look again every 20
    // milliseconds.
    cancel.wakeSources = [] { return WakeSources{.fds = {}, .recheckMs = 20}; };
    // The program was started, so Run is true. Only the report tells that it was cancelled.
    EXPECT_TRUE(Run("HANG now"));
    EXPECT_EQ(reported, std::vector<std::string>{"cancelled HANG now"});
    ASSERT_GE(helper, 0);
    pollfd ended{helper, POLLIN, 0};
    // poll returns 1 once the helper has ended and 0 after ten seconds. The helper would sleep for
    // 1000 seconds, so its end in that time comes from the cancel.
    EXPECT_EQ(::poll(&ended, 1, 10000), 1) << "the helper left in the group still runs";
    ::close(helper);
}

TEST_F(CommandTest, ProgramGetsOnlyTheStandardDescriptors) {
    // Inherited without close-on-exec, as a descriptor the program was started with is.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    // dup2 leaves close-on-exec off on the new descriptor, and the fixed number 57 is one the
    // script can ask about. It has to stay open until Run has returned, or the test would prove
    // nothing.
    ASSERT_EQ(::dup2(stray, 57), 57);
    WriteScript(Bin(1) / "FDS.EXE",
                "for fd in 0 1 2 57; do [ -e /proc/$$/fd/$fd ] && echo $fd; done > '" + Log().string() + "'");
    SetPath(Bin(1).string());
    EXPECT_TRUE(Run("FDS"));
    ::close(57);
    ::close(stray);
    // The three standard descriptors must all be there, so a runner that simply closed everything
    // would fail as well.
    EXPECT_EQ(Logged(), "0\n1\n2\n");
}

}  // namespace
}  // namespace tv
