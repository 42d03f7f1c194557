// Tests of saving the application on the screen: which archiver runs with
// which arguments, the confirmation box in each of its forms, the application
// file's name and bytes, packet ids that cannot be file names and why, the
// write-error path, and real archives made by the pkzip tool and by ARJ.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "form/save_application.h"
#include "platform/charset/ascii_case.h"
#include "tests/support/environment_edit.h"
#include "tests/support/fake_program.h"
#include "tests/support/screen_probe.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::Attr;
using test::ReadFile;

const std::string kShades(8, '\xB1');
constexpr int kTextWidth = 45;  // columns 18 to 62, inside the box's right edge

std::string Padded(const std::string& text) { return text + std::string(kTextWidth - text.size(), ' '); }

const fs::path kArj = "/usr/bin/arj";

// A stand-in that logs its tag and arguments, then runs the real archiver.
void WritePackingProgram(const fs::path& path, const std::string& tag, const fs::path& log, const fs::path& real) {
    test::WriteScript(
        path, "printf '%s\\n' \"" + tag + " $*\" >> '" + log.string() + "'\nexec '" + real.string() + "' \"$@\"");
}

class SaveTest : public ::testing::Test {
protected:
    SaveTest() {
        fs::create_directory(Bin());
        LoadDefaults(record);
        record.qwkId = "ABCD1234";
        t.env.Set("PATH", Bin().string());
        // A screen to come back to.
        t.ui.screen.ClearScreen(test::Pc(7, 0));
        t.ui.screen.FillRect({1, 4, 80, 21}, "\xB0", test::Pc(7, 0));
        t.ui.screen.SetColour(test::Pc(14, 4));
    }

    fs::path Bin() const { return folder.Path() / "bin"; }
    fs::path Log() const { return folder.Path() / "log.txt"; }
    void FakePkzip() const { test::WriteRecordingProgram(Bin() / "PKZIP", "PKZIP", Log()); }
    void FakeArj() const { test::WriteRecordingProgram(Bin() / "arj", "ARJ", Log()); }
    std::string Config() const { return ReadFile(folder.Path() / "TANVERON.CFG"); }

    // Runs the save as far as the confirmation box, which waits for a key the
    // script does not have: the box is left on the screen.
    void SaveUpToConfirmation() {
        EXPECT_FALSE(t.RunScreen([&] { SaveApplication(t.ui, record); }));
    }
    void SaveAndDismiss() {
        t.input.Key('x');
        SaveApplication(t.ui, record);
        EXPECT_TRUE(t.input.events.empty());
    }
    std::vector<std::string> BoxLines() const {
        std::vector<std::string> lines;
        for (int row = 7; row <= 13; ++row) lines.push_back(t.Text(18, row, kTextWidth));
        return lines;
    }
    // Names in the folder besides the test's own bin folder and log.
    std::vector<std::string> FilesMade() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.Path())) {
            const std::string name = e.path().filename().string();
            if (name != "bin" && name != "log.txt") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScratchFolder folder;
    test::TestApp t;
    AppRecord record;
};

TEST_F(SaveTest, WithBothArchiversOnlyPkzipRunsAndTheScreenComesBack) {
    FakePkzip();
    FakeArj();
    const CellGrid before = test::GridOf(t.ui.screen);
    SaveAndDismiss();
    EXPECT_EQ(ReadFile(Log()), "PKZIP -mex ABCD1234.ZIP ABCD1234.APP\n");
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config());
    EXPECT_FALSE(Config().empty());
    EXPECT_TRUE(test::GridOf(t.ui.screen).cells == before.cells) << t.Dump();
    EXPECT_EQ(t.ui.screen.CurrentAttribute(), Attr(7, 0));
}

struct BoxCase {
    const char* name;
    bool pkzipOnPath, arjOnPath, pkzipInFolder;
    const char* golden;
    const char* logged;
    std::vector<std::string> lines;  // rows 7 to 13
};

TEST_F(SaveTest, ConfirmationBoxNamesTheFileToForward) {
    const std::vector<std::string> zipped = {"Your application information has been saved.",
                                             "A file named ABCD1234.ZIP was created and",
                                             "contains ABCD1234.APP.  Please forward",
                                             "this file per instructions contained in the",
                                             "Official Tanveron Information Packet.",
                                             "",
                                             "        Press any key to continue."};
    std::vector<std::string> arjed = zipped;
    arjed[1] = "A file named ABCD1234.ARJ was created and";
    const std::vector<std::string> copied = {"Your application information has been saved.",
                                             "A file named ABCD1234.APP was created",
                                             "which contains contains your application. ",
                                             "Please this file per instructions contained",
                                             "in the Official Tanveron Information Packet.",
                                             "",
                                             "        Press any key to continue."};
    const BoxCase cases[] = {
        {"both", true, true, false, "zipped", "PKZIP -mex ABCD1234.ZIP ABCD1234.APP\n", zipped},
        {"arj alone", false, true, false, "arj", "ARJ m ABCD1234.ARJ ABCD1234.APP\n", arjed},
        {"none", false, false, false, "copied", "", copied},
        {"pkzip only in the current folder", false, false, true, "copied", "", copied},
    };
    for (const auto& c : cases)
        for (int rows : {kRows, kLeastRows}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(rows) + " rows");
            test::ScratchFolder here;
            test::TestApp program;
            program.StartWithRows(rows);
            fs::create_directory(here.Path() / "bin");
            if (c.pkzipOnPath)
                WritePackingProgram(here.Path() / "bin" / "PKZIP", "PKZIP", here.Path() / "log", test::PkzipTool());
            if (c.arjOnPath) WritePackingProgram(here.Path() / "bin" / "ARJ.EXE", "ARJ", here.Path() / "log", kArj);
            if (c.pkzipInFolder) test::WriteRecordingProgram(here.Path() / "PKZIP.EXE", "PKZIP", here.Path() / "log");
            AppRecord programRecord;
            LoadDefaults(programRecord);
            programRecord.qwkId = "ABCD1234";
            program.env.Set("PATH", (here.Path() / "bin").string());
            EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, programRecord); }));

            EXPECT_EQ(ReadFile(here.Path() / "log"), c.logged);
            for (int row = 7; row <= 13; ++row)
                EXPECT_EQ(program.Text(18, row, kTextWidth), Padded(c.lines[static_cast<std::size_t>(row - 7)]))
                    << "row " << row;
            // The box, its shadow, the shade put back over the notice's top edge;
            // on 24 rows the same less the last row.
            EXPECT_TRUE(program.MatchesTop(std::string("save_box_") + c.golden));
        }
}

// Ids that are no DOS base name: TANVERON.CFG is written and nothing else is
// made or changed; the box says what is wrong with the id and where to change it.
TEST_F(SaveTest, PacketIdThatIsNoDosBaseNameMakesOnlyTheConfigFile) {
    struct Reason {
        std::string row9, row10;
    };
    const Reason noAnswer{"packet ID has not been answered. Please give", "it 1 to 8 letters or digits in the"};
    const Reason tooLong{"packet ID is longer than the 8 characters of", "a DOS file name. Please change it in the"};
    const auto character = [](const std::string& c) {
        return Reason{"packet ID holds \"" + c + "\", which a DOS file name", "cannot hold. Please change it in the"};
    };
    const auto notAscii = [](const std::string& c) {
        return Reason{"packet ID holds \"" + c + "\", which the network's DOS",
                      "tools may misread. Please change it in the"};
    };
    const auto option = [](char c) {
        return Reason{std::string("packet ID begins with \"") + c + "\", which an archiver",
                      "reads as an option. Please change it in the"};
    };
    const auto fileList = [](char c) {
        return Reason{std::string("packet ID begins with \"") + c + "\", which an archiver",
                      "reads as a file list. Please change it in the"};
    };
    const auto device = [](const std::string& id) {
        return Reason{"packet ID \"" + id + "\" names a DOS device, not a", "file. Please change it in the"};
    };
    // clang-format off
    const std::pair<std::string, Reason> badIds[] = {
        {"", noAnswer}, {" ", noAnswer}, {"   ", noAnswer}, {kShades, noAnswer},  // the mask of an id never answered
        {"AB CD", character(" ")}, {"AB\tCD", character("\x09")}, {"A/B", character("/")}, {"../X", character(".")},
        {"A\\B", character("\\")}, {"C:X", character(":")}, {"A>B", character(">")}, {"A<B", character("<")},
        {"A|B", character("|")}, {"A.B", character(".")}, {".", character(".")}, {"..", character(".")},
        {"A\x01", character("\x01")}, {"A\x7F", character("\x7F")}, {"A\rB", character("\r")},
        {"A\nB", character("\n")}, {"A\"B", character("\"")}, {"A+B", character("+")}, {"A,B", character(",")},
        {"A;B", character(";")}, {"A=B", character("=")}, {"\x82T", notAscii("\x82")},
        {"M\x9ANCHEN", notAscii("\x9A")}, {"AB\xB1", notAscii("\xB1")}, {"A\xB1|", notAscii("\xB1")},
        {"ABCDEFGHI", tooLong}, {std::string(60, 'A'), tooLong}, {"AB CDEFGHI", tooLong},
        // wildcards the archivers expand themselves
        {"*", character("*")}, {"????????", character("?")}, {"AB*CD", character("*")}, {"[AB]", character("[")},
        {"[!Z]", character("[")},
        // options and lists of files
        {"-X", option('-')}, {"-mex", option('-')}, {"-", option('-')}, {"@X", fileList('@')},
        {"@LIST", fileList('@')}, {"!X", fileList('!')}, {"!LIST", fileList('!')},
        {"NUL", device("NUL")}, {"con", device("con")}, {"Lpt1", device("Lpt1")}, {"CLOCK$", device("CLOCK$")},
        {"COM1", device("COM1")},
    };
    // clang-format on
    fs::create_directory(folder.Path() / "X");
    folder.Write("A.APP", "a");
    folder.Write("B.APP", "b");
    for (const auto& [id, reason] : badIds) {
        SCOPED_TRACE(::testing::PrintToString(id));
        test::TestApp program;
        AppRecord programRecord;
        LoadDefaults(programRecord);
        programRecord.qwkId = id;
        program.env.Set("PATH", Bin().string());
        FakePkzip();
        FakeArj();
        EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, programRecord); }));
        EXPECT_EQ(FilesMade(), (std::vector<std::string>{"A.APP", "B.APP", "TANVERON.CFG", "X"}));
        EXPECT_TRUE(fs::is_empty(folder.Path() / "X"));
        EXPECT_EQ(folder.Read("A.APP") + folder.Read("B.APP"), "ab");
        EXPECT_FALSE(fs::exists(Log()));
        const std::vector<std::string> notice = {"Your answers have been saved in TANVERON.CFG,",
                                                 "but no application file was made: the .QWK", reason.row9,
                                                 reason.row10, "System Information form and save again."};
        for (int row = 7; row <= 11; ++row)
            EXPECT_EQ(program.Text(18, row, kTextWidth), Padded(notice[static_cast<std::size_t>(row - 7)]));
        EXPECT_EQ(program.Text(18, 13, kTextWidth), Padded("        Press any key to continue."));
        EXPECT_EQ(program.Char(16, 6), 0xDA);
        EXPECT_EQ(program.Attr(18, 7), Attr(14, 4));
        fs::remove(folder.Path() / "TANVERON.CFG");
    }
    // Dismissed, the notice goes like the other box.
    record.qwkId = "A B";
    const CellGrid before = test::GridOf(t.ui.screen);
    SaveAndDismiss();
    EXPECT_TRUE(test::GridOf(t.ui.screen).cells == before.cells);
    EXPECT_EQ(t.ui.screen.CurrentAttribute(), Attr(7, 0));
}

// Every character a DOS file name may hold reaches the file name, the archiver
// and the box as it is: an id is a name, never a text to expand.
TEST_F(SaveTest, PacketIdIsUsedLiterallyInFilesCommandsAndTheBox) {
    const std::string goodIds[] = {"NODE~1", "50%OFF", "50%OFF%", "HUB&NODE", "A'B",      "(X)", "{a}",
                                   "`^$#_",  "~65",    "%PATH%",  "X!@-",     "ABCDEFGH", "7"};
    for (const auto& id : goodIds) {
        SCOPED_TRACE(id);
        test::ScratchFolder here;
        test::TestApp program;
        program.env.Set("OFF", "expanded");
        fs::create_directory(here.Path() / "bin");
        test::WriteScript(here.Path() / "bin" / "PKZIP", "printf '%s\\n' \"$*\" >> '" + (here.Path() / "log").string() +
                                                             "'\n/bin/cp \"$3\" \"$2\"\n/bin/rm \"$3\"");
        AppRecord programRecord;
        LoadDefaults(programRecord);
        programRecord.qwkId = id;
        program.env.Set("PATH", (here.Path() / "bin").string());
        EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, programRecord); }));
        const std::string upper = AsciiUpper(id);
        // Both names in capitals, however the id was written.
        EXPECT_EQ(ReadFile(here.Path() / "log"), "-mex " + upper + ".ZIP " + upper + ".APP\n");
        // The stand-in "packs" by copying, so the box tells of a failed pack
        // and what it made is not put in place; what matters here is the
        // name the box shows.
        EXPECT_EQ(program.Text(18, 8, kTextWidth), Padded("A file named " + upper + ".APP was created, but it"));
        EXPECT_EQ(program.Text(18, 9, kTextWidth), Padded("could not be packed into " + upper + ".ZIP. Please"));
        EXPECT_FALSE(fs::exists(here.Path() / (upper + ".ZIP")));
        EXPECT_EQ(ReadFile(here.Path() / (upper + ".APP")), ReadFile(here.Path() / "TANVERON.CFG"));
    }
}

TEST_F(SaveTest, WriteErrorStaysOnScreenUntilAKeyAndMakesNothing) {
    fs::create_directory(folder.Path() / "TANVERON.CFG");
    FakePkzip();
    SaveUpToConfirmation();  // waiting for a key, with the error in view
    EXPECT_NE(t.Dump().find("Error writing TANVERON.CFG"), std::string::npos) << t.Dump();
    EXPECT_EQ(FilesMade(), std::vector<std::string>{"TANVERON.CFG"});
    EXPECT_FALSE(fs::exists(Log()));

    test::TestApp program;
    AppRecord programRecord;
    LoadDefaults(programRecord);
    program.ui.screen.ClearScreen(test::Pc(7, 0));
    const CellGrid before = test::GridOf(program.ui.screen);
    program.input.Key('x');
    SaveApplication(program.ui, programRecord);
    EXPECT_TRUE(program.input.events.empty());
    EXPECT_TRUE(test::GridOf(program.ui.screen).cells == before.cells);
    EXPECT_EQ(program.ui.screen.CurrentAttribute(), Attr(7, 0));
    EXPECT_EQ(FilesMade(), std::vector<std::string>{"TANVERON.CFG"});
}

TEST_F(SaveTest, WritingNoticeAndWriteErrorAtItsCursor) {
    fs::create_directory(folder.Path() / "TANVERON.CFG");
    SaveUpToConfirmation();
    // The notice's box and shadow, "Error writing TANVERON.CFG" on the line
    // below its text in its colours, and the cursor on the next line.
    EXPECT_TRUE(t.Matches("save_write_error"));
    EXPECT_EQ(t.clock.slept, 0u) << "no pause after a failed write";
}

TEST_F(SaveTest, WrittenFileIsShownBrieflyUnderItsNotice) {
    std::optional<std::uint64_t> noticeShown, boxShown;
    t.display.onPresent = [&](const CellGrid&) {
        if (!noticeShown && t.Text(28, 6, 20) == "Writing TANVERON.CFG") noticeShown = t.clock.now;
        if (!boxShown && t.Char(16, 6) == 0xDA) boxShown = t.clock.now;
    };
    t.input.Key('x');
    SaveApplication(t.ui, record);
    ASSERT_TRUE(noticeShown && boxShown);
    EXPECT_EQ(*boxShown - *noticeShown, TicksToMs(5));
}

TEST_F(SaveTest, WithoutAPathTheSearchesSaySoAtTheCursor) {
    test::Unset(t.env, "PATH");
    SaveUpToConfirmation();
    EXPECT_EQ(t.Text(1, 7, 15), "Path not found.");
    EXPECT_EQ(t.Text(1, 8, 15), "Path not found.");
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config()) << "the copy needs no path";
}

const std::vector<std::string> kNotMade = {
    "Your answers have been saved in TANVERON.CFG,", "but the application file ABCD1234.APP could",
    "not be made, so there is no file to forward.", "Please check the disk and this folder, then", "save again."};
const std::vector<std::string> kNotPacked = {
    "Your application information has been saved.", "A file named ABCD1234.APP was created, but it",
    "could not be packed into ABCD1234.ZIP. Please", "forward ABCD1234.APP per instructions in the",
    "Official Tanveron Information Packet."};

// An application file of that name that is no regular file of the folder is
// never written through or into, and the archiver is not run.
TEST_F(SaveTest, ApplicationFileThatIsNoFileIsNotWrittenThrough) {
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"folder", [] { fs::create_directory("ABCD1234.APP"); }},
        {"link to a folder", [] { fs::create_directory_symlink("elsewhere", "ABCD1234.APP"); }},
        {"link to a file", [] { fs::create_symlink("elsewhere/TARGET.TXT", "abcd1234.app"); }},
        {"dangling link", [] { fs::create_symlink("elsewhere/NONE.TXT", "ABCD1234.APP"); }},
        {"fifo", [] { ::mkfifo("ABCD1234.APP", 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder here;
        test::TestApp program;
        fs::create_directory("elsewhere");
        here.Write("elsewhere/TANVERON.CFG", "not to be replaced");
        here.Write("elsewhere/TARGET.TXT", "not to be replaced");
        c.make();
        fs::create_directory("bin");
        test::WriteRecordingProgram(here.Path() / "bin" / "PKZIP", "PKZIP", here.Path() / "log");
        program.env.Set("PATH", (here.Path() / "bin").string());
        EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, record); }));
        EXPECT_EQ(here.Read("elsewhere/TANVERON.CFG"), "not to be replaced");
        EXPECT_EQ(here.Read("elsewhere/TARGET.TXT"), "not to be replaced");
        EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere"), fs::directory_iterator()), 2);
        EXPECT_FALSE(fs::exists(here.Path() / "log")) << "the archiver ran";
        // The box names the entry as it stands in the folder.
        std::vector<std::string> notMade = kNotMade;
        if (fs::is_symlink("abcd1234.app")) notMade[1] = "but the application file abcd1234.app could";
        for (int row = 7; row <= 11; ++row)
            EXPECT_EQ(program.Text(18, row, kTextWidth), Padded(notMade[static_cast<std::size_t>(row - 7)]));
        EXPECT_EQ(program.Attr(18, 8), Attr(14, 4));
        EXPECT_EQ(program.Text(18, 13, kTextWidth), Padded("        Press any key to continue."));
    }
}

// A read-only application file is not replaced: the box says that no file
// was made and that the old one is left as it was.
TEST_F(SaveTest, ReadOnlyApplicationFileIsLeftAsItWas) {
    FakePkzip();
    folder.Write("ABCD1234.APP", "sent last year\r\n");
    ::chmod("ABCD1234.APP", 0444);
    SaveUpToConfirmation();
    const std::vector<std::string> notice = {
        "Your answers have been saved in TANVERON.CFG,", "but the application file ABCD1234.APP could",
        "not be made: the old one is read-only and is", "left as it was. Please make it writable, then", "save again."};
    for (int row = 7; row <= 11; ++row)
        EXPECT_EQ(t.Text(18, row, kTextWidth), Padded(notice[static_cast<std::size_t>(row - 7)]));
    EXPECT_EQ(folder.Read("ABCD1234.APP"), "sent last year\r\n");
    EXPECT_FALSE(fs::exists(Log())) << "the archiver ran";
}

// An archiver that fails, or ends well without making an archive that holds
// the application file: the box says the .APP is the file to forward, and it
// is there; an archive of that name from before is left as it was.
TEST_F(SaveTest, ArchiverThatFailsLeavesTheApplicationFileToForward) {
    struct Case {
        const char* name;
        std::string body;
        bool oldArchive;
    } cases[] = {
        {"fails", "echo 'PKZIP: disk not ready' >&2\nexit 1", true},
        {"killed", "kill -9 $$", true},
        {"makes nothing", "exit 0", false},
        {"makes no zip", "echo junk > \"$2\"\n/bin/rm \"$3\"", false},
        {"leaves the old archive", "/bin/rm \"$3\"", true},
        {"packs other bytes, then fails", "exec '" + test::PkzipTool().string() + "' -m \"$2\" OTHER.APP", false},
        {"deletes the .APP, then fails", "/bin/rm \"$3\"\nexit 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder here;
        test::TestApp program;
        fs::create_directory("bin");
        test::WriteScript(here.Path() / "bin" / "PKZIP", c.body);
        here.Write("OTHER.APP", "other");
        if (c.oldArchive) here.Write("ABCD1234.ZIP", "last year's archive");
        program.env.Set("PATH", (here.Path() / "bin").string());
        EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, record); }));
        for (int row = 7; row <= 11; ++row)
            EXPECT_EQ(program.Text(18, row, kTextWidth), Padded(kNotPacked[static_cast<std::size_t>(row - 7)]));
        EXPECT_EQ(here.Read("ABCD1234.APP"), here.Read("TANVERON.CFG"));
        if (c.oldArchive) {
            EXPECT_EQ(here.Read("ABCD1234.ZIP"), "last year's archive");
        }
    }
}

// An archive name that is taken by a folder or a link is not packed into; the
// archiver does not run.
TEST_F(SaveTest, ArchiveThatIsNoFileIsNotPackedInto) {
    FakePkzip();
    fs::create_directory(folder.Path() / "elsewhere");
    fs::create_directory_symlink("elsewhere", folder.Path() / "ABCD1234.ZIP");
    SaveUpToConfirmation();
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_TRUE(fs::is_empty(folder.Path() / "elsewhere"));
    for (int row = 7; row <= 11; ++row)
        EXPECT_EQ(t.Text(18, row, kTextWidth), Padded(kNotPacked[static_cast<std::size_t>(row - 7)]));
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config());
}

// A real archiver on PATH under the name the save looks for.
class RealArchiverTest : public SaveTest {
protected:
    void Link(const fs::path& program, const std::string& name) {
        if (!fs::exists(program)) GTEST_SKIP() << program << " is not there";
        fs::create_symlink(program, Bin() / name);
    }
    std::string Run(const std::vector<std::string>& argv, int expectedStatus = 0) {
        int status = -1;
        const std::string out = test::RunAndCapture(argv, &status);
        EXPECT_EQ(status, expectedStatus) << out;
        return out;
    }
};

TEST_F(RealArchiverTest, PkzipToolMakesAZipThatUnzipReadsAndASecondSaveReplaces) {
    Link(test::PkzipTool(), "pkzip");
    if (IsSkipped()) return;
    for (const char* sysop : {"First Sysop", "Second Sysop"}) {
        SCOPED_TRACE(sysop);
        record.sysopName = sysop;
        SaveAndDismiss();
        EXPECT_EQ(FilesMade(), (std::vector<std::string>{"ABCD1234.ZIP", "TANVERON.CFG"}));
        EXPECT_NE(Run({"/usr/bin/unzip", "-t", "ABCD1234.ZIP"}).find("No errors detected"), std::string::npos);
        EXPECT_EQ(Run({"/usr/bin/unzip", "-p", "ABCD1234.ZIP", "ABCD1234.APP"}), Config());
        EXPECT_NE(Config().find(sysop), std::string::npos);
        EXPECT_NE(Run({"/usr/bin/unzip", "-l", "ABCD1234.ZIP"}).find(" 1 file"), std::string::npos);
    }
}

// With the real archivers, ids with the characters the expansion would read
// are packed under exactly their names, and the box names them so.
TEST_F(RealArchiverTest, LiteralIdsArePackedUnderTheirNames) {
    if (!fs::exists(kArj)) GTEST_SKIP() << kArj << " is not there";
    t.env.Set("OFF", "expanded");
    struct Tool {
        const char* name;
        fs::path program;
        const char* extension;
    } tools[] = {{"pkzip", test::PkzipTool(), ".ZIP"}, {"arj", kArj, ".ARJ"}};
    for (const auto& tool : tools) {
        for (const std::string id : {"NODE~1", "50%OFF", "HUB&NODE", "A'B", "(X)", "{$^#}"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + id);
            test::ScratchFolder here;
            test::TestApp program;
            fs::create_directory("bin");
            fs::create_symlink(tool.program, here.Path() / "bin" / tool.name);
            here.Write("A.APP", "a");
            AppRecord programRecord;
            LoadDefaults(programRecord);
            programRecord.qwkId = id;
            program.env.Set("PATH", (here.Path() / "bin").string());
            program.env.Set("OFF", "expanded");
            EXPECT_FALSE(program.RunScreen([&] { SaveApplication(program.ui, programRecord); }));
            const std::string archive = id + tool.extension;
            EXPECT_EQ(program.Text(18, 8, kTextWidth), Padded("A file named " + archive + " was created and"));
            EXPECT_EQ(program.Text(18, 9, kTextWidth), Padded("contains " + id + ".APP.  Please forward"));
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(here.Path())) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            std::vector<std::string> expected{"A.APP", archive, "TANVERON.CFG", "bin"};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected);
            fs::create_directory("out");
            if (std::string(tool.name) == "pkzip") {
                Run({"/usr/bin/unzip", "-q", archive, "-d", "out"});
            } else {
                Run({kArj.string(), "e", archive, "out/", "-y"});
            }
            EXPECT_EQ(ReadFile(here.Path() / "out" / (id + ".APP")), ReadFile(here.Path() / "TANVERON.CFG"));
        }
    }
}

// A private TANVERON.CFG gives a private application file and archive, with
// either archiver, whatever the umask allows.
TEST_F(RealArchiverTest, CopiesAreNoMoreReadableThanTheConfigFile) {
    if (!fs::exists(kArj)) GTEST_SKIP() << kArj << " is not there";
    const mode_t mask = ::umask(0);
    for (const auto& [tool, archive] :
         {std::pair{test::PkzipTool(), "ABCD1234.ZIP"}, std::pair{kArj, "ABCD1234.ARJ"}}) {
        SCOPED_TRACE(archive);
        test::ScratchFolder here;
        test::TestApp program;
        fs::create_directory("bin");
        fs::create_symlink(tool, here.Path() / "bin" / (std::string(archive).ends_with("ZIP") ? "pkzip" : "arj"));
        here.Write("TANVERON.CFG", "old");
        ::chmod("TANVERON.CFG", 0600);
        here.Write("ABCD1234.APP", "readable by all");
        ::chmod("ABCD1234.APP", 0666);
        program.env.Set("PATH", (here.Path() / "bin").string());
        // Without an archiver first: the .APP stays, private.
        program.env.Set("PATH", "/nonexistent");
        program.input.Key('x');
        SaveApplication(program.ui, record);
        EXPECT_EQ(fs::status("ABCD1234.APP").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        program.env.Set("PATH", (here.Path() / "bin").string());
        program.input.Key('x');
        SaveApplication(program.ui, record);
        EXPECT_EQ(fs::status("TANVERON.CFG").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::status(archive).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists("ABCD1234.APP")) << "moved into the archive";
    }
    ::umask(mask);
}

TEST_F(RealArchiverTest, ArjMakesAnArchiveHoldingTheApplicationFile) {
    Link("/usr/bin/arj", "arj");
    if (IsSkipped()) return;
    for (const char* sysop : {"First Sysop", "Second Sysop"}) {
        SCOPED_TRACE(sysop);
        record.sysopName = sysop;
        SaveAndDismiss();
        EXPECT_EQ(FilesMade(), (std::vector<std::string>{"ABCD1234.ARJ", "TANVERON.CFG"}));
        fs::create_directory(folder.Path() / "out");
        Run({"/usr/bin/arj", "e", "ABCD1234.ARJ", "out/", "-y"});
        EXPECT_EQ(ReadFile(folder.Path() / "out" / "ABCD1234.APP"), Config());
        fs::remove_all(folder.Path() / "out");
        EXPECT_NE(Run({"/usr/bin/arj", "l", "ABCD1234.ARJ"}).find(" 1 files"), std::string::npos);
    }
}

TEST_F(SaveTest, EscWhileTheArchiverRunsEndsItAndSaysPackingFailed) {
    test::WriteScript(Bin() / "PKZIP", "exec sleep 1000");
    t.env.Set("PATH", Bin().string() + ":/usr/bin:/bin");
    // Esc typed while the archiver runs.
    t.input.Key(27);
    t.input.pendingOnDiscard = 1;
    SaveUpToConfirmation();
    EXPECT_TRUE(t.input.events.empty());
    EXPECT_GE(t.input.cancelChecks, 1);
    EXPECT_NE(t.input.ctrlCMode, CtrlCMode::CancelsProgram) << "Ctrl+C cancels nothing once the run is over";
    EXPECT_EQ(t.Text(1, 7, 15), "Packing failed.");
    EXPECT_EQ(t.Text(18, 8, kTextWidth), Padded("A file named ABCD1234.APP was created, but it"));
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config());
}

}  // namespace
}  // namespace tv
