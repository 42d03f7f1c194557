// Tests of the save without its screens: the outcome says what was made and
// what each step printed, the archivers are chosen in their order, and a
// read-only application file is refused and left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "package/application_files.h"
#include "platform/os/install_layout.h"
#include "tests/support/environment_edit.h"
#include "tests/support/fake_program.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// A front end that keeps what the save tells it and the commands it runs.
class RecordingFrontEnd : public SaveFrontEnd, public OutputSink {
public:
    OutputSink& Output() override { return *this; }
    void Write(std::string_view text) override { printed += text; }
    void Tab() override { printed += '\t'; }
    void Show() override {}
    void ConfigWritten() override { ++configWritten; }
    Cancellation Cancel() override { return cancel; }
    CommandResult WhileCommandRuns(const std::function<CommandResult()>& run) override {
        ++commandsRun;
        return run();
    }

    std::string printed;
    int configWritten = 0;
    int commandsRun = 0;
    Cancellation cancel;
};

class ApplicationFilesTest : public ::testing::Test {
protected:
    ApplicationFilesTest() {
        fs::create_directory(Bin());
        LoadDefaults(record);
        record.qwkId = "ABCD1234";
        env.Set("PATH", Bin().string());
    }
    fs::path Bin() const { return folder.Path() / "bin"; }
    fs::path Log() const { return folder.Path() / "log.txt"; }
    std::string Config() const { return ReadFile(folder.Path() / "TANVERON.CFG"); }
    SaveOutcome Save() { return SaveApplicationFiles(record, env, frontEnd); }
    // The program as installed in a tree of the folder, its PKZIP among the
    // helpers beside it: one that logs as "bundled".
    void InstallProgram() {
        env.programFolder = (folder.Path() / "tree" / "bin").string();
        const fs::path helpers = HelperFolder(env.programFolder);
        fs::create_directories(helpers);
        test::WriteRecordingProgram(helpers / "pkzip", "bundled", Log());
    }

    test::ScratchFolder folder;
    Environment env;
    AppRecord record;
    RecordingFrontEnd frontEnd;
};

// PKZIP first, then ARJ, each on PATH, and only when neither is there the
// PKZIP that comes with the program; each with its command line.
TEST_F(ApplicationFilesTest, ArchiversAreLookedForInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> onPath;
        ArchiveFormat format;
        bool bundled;
        const char* logged;
    } cases[] = {
        {"both", {"PKZIP", "arj"}, ArchiveFormat::Zip, false, "PKZIP -mex ABCD1234.ZIP ABCD1234.APP\n"},
        {"pkzip", {"pkzip"}, ArchiveFormat::Zip, false, "pkzip -mex ABCD1234.ZIP ABCD1234.APP\n"},
        {"arj alone", {"ARJ.EXE"}, ArchiveFormat::Arj, false, "ARJ.EXE m ABCD1234.ARJ ABCD1234.APP\n"},
        {"neither", {}, ArchiveFormat::Zip, true, "bundled -mex ABCD1234.ZIP ABCD1234.APP\n"},
    };
    InstallProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Bin());
        fs::create_directory(Bin());
        fs::remove(Log());
        for (const char* program : c.onPath) test::WriteRecordingProgram(Bin() / program, program, Log());
        frontEnd.commandsRun = 0;
        const SaveOutcome outcome = Save();
        ASSERT_TRUE(outcome.archiver.has_value());
        EXPECT_EQ(outcome.archiver->format, c.format);
        EXPECT_EQ(outcome.archiver->bundled, c.bundled);
        EXPECT_EQ(ReadFile(Log()), c.logged);
        EXPECT_EQ(frontEnd.commandsRun, 2) << "the copy and the archiver";
        EXPECT_TRUE(outcome.search.printed.empty());
    }
}

// An id in lower case (a hand-edited TANVERON.CFG) names the application file
// and the archive alike, both in capitals.
TEST_F(ApplicationFilesTest, LowerCaseIdNamesBothFilesInCapitals) {
    test::WriteRecordingProgram(Bin() / "arj", "arj", Log());
    record.qwkId = "v23";
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.appFileName, "V23.APP");
    ASSERT_TRUE(outcome.archiver.has_value());
    EXPECT_EQ(outcome.archiver->archiveName, "V23.ARJ");
    EXPECT_EQ(ReadFile(Log()), "arj m V23.ARJ V23.APP\n");
    EXPECT_EQ(ReadFile(folder.Path() / "V23.APP"), Config());
}

// Without PATH both searches say so; the copy needs none, and the PKZIP that
// comes with the program packs where there is one.
TEST_F(ApplicationFilesTest, OutcomeTellsWhatWasMadeAndWhatEachStepPrinted) {
    test::Unset(env, "PATH");
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "with its own pkzip" : "without");
        if (installed) InstallProgram();
        frontEnd.printed.clear();
        const SaveOutcome outcome = Save();
        EXPECT_TRUE(outcome.packetId.Usable());
        EXPECT_EQ(outcome.appFileName, "ABCD1234.APP");
        EXPECT_EQ(outcome.search.printed, "Path not found.\r\nPath not found.\r\n");
        ASSERT_TRUE(outcome.copy.run.has_value());
        EXPECT_TRUE(outcome.copy.run->Succeeded());
        EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config());
        EXPECT_EQ(outcome.archiver.has_value(), installed);
        EXPECT_EQ(outcome.pack.run.has_value(), installed);
        // The stand-in logs and makes no archive.
        EXPECT_EQ(outcome.result, installed ? SaveResult::NotPacked : SaveResult::Copied);
        EXPECT_EQ(frontEnd.printed, outcome.search.printed + outcome.copy.printed + outcome.pack.printed);
    }
    EXPECT_EQ(frontEnd.configWritten, 2);
}

TEST_F(ApplicationFilesTest, ArchiverThatCannotRunIsSaidAndTheApplicationFileStays) {
    // Found by the search (a file of that name), refused by the system.
    folder.Write("bin/PKZIP.EXE", "not a program");
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.result, SaveResult::NotPacked);
    EXPECT_EQ(outcome.pack.printed, "Unable to run PKZIP -mex ABCD1234.ZIP ABCD1234.APP \r\n");
    ASSERT_TRUE(outcome.pack.run.has_value());
    EXPECT_FALSE(outcome.pack.run->ran);
    EXPECT_TRUE(outcome.copy.printed.empty());
    EXPECT_EQ(ReadFile(folder.Path() / "ABCD1234.APP"), Config());
}

TEST_F(ApplicationFilesTest, ArchiverStoppedByTheUserHasFailedToPack) {
    test::WriteScript(Bin() / "PKZIP", "exec sleep 1000");
    env.Set("PATH", Bin().string() + ":/usr/bin:/bin");
    frontEnd.cancel.requested = [] { return true; };
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.result, SaveResult::NotPacked);
    ASSERT_TRUE(outcome.pack.run.has_value());
    EXPECT_TRUE(outcome.pack.run->cancelled);
    EXPECT_EQ(outcome.pack.printed, "Packing failed.\r\n");
}

// A read-only application file stays as it was, for the superuser too; the
// archiver does not run.
TEST_F(ApplicationFilesTest, ReadOnlyApplicationFileIsNotReplaced) {
    test::WriteRecordingProgram(Bin() / "PKZIP", "PKZIP", Log());
    for (const char* name : {"ABCD1234.APP", "abcd1234.app"}) {
        SCOPED_TRACE(name);
        folder.Write(name, "sent last year\r\n");
        ::chmod(name, 0444);
        const SaveOutcome outcome = Save();
        EXPECT_EQ(outcome.result, SaveResult::AppFileReadOnly);
        ASSERT_TRUE(outcome.copy.run.has_value());
        EXPECT_TRUE(outcome.copy.run->ran);
        EXPECT_EQ(outcome.copy.run->exitCode, 1);
        EXPECT_EQ(folder.Read(name), "sent last year\r\n");
        EXPECT_EQ(fs::status(name).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_FALSE(fs::exists(Log())) << "the archiver ran";
        fs::remove(name);
    }
}

TEST_F(ApplicationFilesTest, UnwritableConfigFileStopsTheSaveBeforeAnythingElse) {
    fs::create_directory(folder.Path() / "TANVERON.CFG");
    test::WriteRecordingProgram(Bin() / "PKZIP", "PKZIP", Log());
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.result, SaveResult::ConfigNotWritten);
    EXPECT_FALSE(outcome.ConfigWritten());
    EXPECT_EQ(frontEnd.configWritten, 0);
    EXPECT_EQ(frontEnd.commandsRun, 0);
    EXPECT_TRUE(frontEnd.printed.empty());
    EXPECT_FALSE(fs::exists(folder.Path() / "ABCD1234.APP"));
}

TEST_F(ApplicationFilesTest, RefusedIdSaysWhyAndRunsNothing) {
    const std::pair<const char*, PacketIdCheck> cases[] = {
        {"", {PacketIdProblem::NoAnswer}},          {"ABCDEFGHI", {PacketIdProblem::TooLong}},
        {"A|B", {PacketIdProblem::Character, '|'}}, {"\x9A" "1", {PacketIdProblem::NotAscii, '\x9A'}},
        {"-X", {PacketIdProblem::Option, '-'}},
        {"@X", {PacketIdProblem::FileList, '@'}},   {"!X", {PacketIdProblem::FileList, '!'}},
        {"Com1", {PacketIdProblem::DeviceName}},
    };
    for (const auto& [id, check] : cases) {
        SCOPED_TRACE(id);
        record.qwkId = id;
        const SaveOutcome outcome = Save();
        EXPECT_EQ(outcome.result, SaveResult::IdRefused);
        EXPECT_EQ(outcome.packetId.problem, check.problem);
        EXPECT_EQ(outcome.packetId.character, check.character);
        EXPECT_EQ(frontEnd.commandsRun, 0);
        EXPECT_FALSE(Config().empty());
    }
}

}  // namespace
}  // namespace tv
