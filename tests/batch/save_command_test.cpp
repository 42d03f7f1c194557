// The save from an answer file over a table of files: what it prints on
// standard output and standard error, the status, and what the folder holds
// afterwards (nothing new when the answers are refused or on a dry run).
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/save_command.h"
#include "record/config_file.h"
#include "tests/record/config_fixture.h"
#include "tests/record/saved_config.h"
#include "tests/support/captured_stream.h"
#include "tests/support/fake_program.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

using test::Captured;

// Every entry of the folder with its bytes.
std::map<std::string, std::string> FolderState(const fs::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::directory_iterator(folder))
        state[entry.path().filename().string()] =
            entry.is_regular_file() ? test::ReadFile(entry.path()) : "(not a file)";
    return state;
}

AppRecord FolderAnswers() {
    AppRecord record;
    LoadDefaults(record);
    record.sysopName = "Old Name";
    record.qwkId = "OLDID";
    return record;
}

struct Said {
    int status;
    std::string out, err;
};

class SaveCommandTest : public ::testing::Test {
protected:
    SaveCommandTest() {
        fs::create_directory(bin);
        env.Set("PATH", bin.string());  // no archiver on it
        EXPECT_TRUE(WriteConfig(FolderAnswers()));
    }

    Said Save(const std::string& bytes, bool dryRun = false) {
        Captured out, err;
        const AnswerInput input{"answers.json", bytes, {}};
        const int status = SaveFromFile(input, dryRun, env, out.File(), err.File());
        return {status, out.Text(), err.Text()};
    }

    AppRecord Saved() const {
        AppRecord record;
        LoadDefaults(record);
        ReadConfig(record);
        return record;
    }

    test::ScratchFolder folder;
    fs::path bin = folder.Path() / "bin";
    Environment env;
};

TEST_F(SaveCommandTest, RefusedAnswersWriteNothingAndEachIsNamedByItsLine) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> err;
        // clang-format off
    } cases[] = {
        {"too long", "{\n\"city\": \"" + std::string(122, 'c') + "\"\n}",
         {"tanveron: answers.json:2: city: 122 characters; an answer holds at most 121"}},
        {"a wrong type", "{\"qwkId\": 12345}", {"tanveron: answers.json:1: qwkId: a string or null expected, not a number"}},
        {"an unknown key", "{\n\n\"QWKID\": \"A\"}",
         {"tanveron: answers.json:3: unknown key \"QWKID\" (did you mean \"qwkId\"?)"}},
        {"a broken JSON file", "[{\"city\": \"A\",]",
         {"tanveron: answers.json:1:15: not valid JSON: syntax error while parsing object key - unexpected ']'; "
          "expected string literal"}},
        {"neither JSON nor an application", "city: A\n",
         {"tanveron: answers.json: not an application: " + test::LinesExpected(1) +
          ", nor JSON (which begins with \"{\" or \"[\")"}},
        {"an id left unanswered", "{\n\"city\": \"A\",\n\"qwkId\": null\n}",
         {"tanveron: answers.json:3: qwkId: packet ID has not been answered. Please give it 1 to 8 letters or "
          "digits in the System Information form and save again."}},
        {"an id too long", "{\"qwkId\": \"rusty0123\"}",
         {"tanveron: answers.json:1: qwkId: packet ID is longer than the 8 characters of a DOS file name. Please "
          "change it in the System Information form and save again."}},
        {"an id that names a device", "{\"qwkId\": \"con\"}",
         {"tanveron: answers.json:1: qwkId: packet ID \"CON\" names a DOS device, not a file. Please change it in "
          "the System Information form and save again."}},
        {"problems in the file's order", "{\n\"state\": 1,\n\"city\": \"\\u001b\",\n\"zipCode\": [],\n\"x\": 1}",
         {"tanveron: answers.json:2: state: a string or null expected, not a number",
          "tanveron: answers.json:3: city: character 1 is the control code 27, which an answer cannot hold",
          "tanveron: answers.json:4: zipCode: a string or null expected, not an array",
          "tanveron: answers.json:5: unknown key \"x\""}},
    };
    // clang-format on
    const auto before = FolderState(folder.Path());
    for (const auto& c : cases) {
        const Said run = Save(c.file);
        std::vector<std::string> err = c.err;
        err.push_back("tanveron: the answers were refused: nothing was written");
        std::string expected;
        for (const std::string& line : err) expected += line + "\n";
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, expected) << c.what;
        EXPECT_EQ(FolderState(folder.Path()), before) << c.what;
    }
}

TEST_F(SaveCommandTest, AnIdKeptFromTheFolderIsCheckedToo) {
    AppRecord unanswered = FolderAnswers();
    LoadDefaults(unanswered);
    ASSERT_TRUE(WriteConfig(unanswered));
    const auto before = FolderState(folder.Path());
    const Said run = Save("{\"city\": \"Lanternfield\"}");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.starts_with("tanveron: answers.json: qwkId (kept from TANVERON.CFG): packet ID has not been "
                            "answered."))
        << run.err;
    EXPECT_EQ(FolderState(folder.Path()), before);
}

TEST_F(SaveCommandTest, TheAnswersAreTakenOverTheFoldersAndSaved) {
    const Said run = Save(
        "[{\"file\": \"X.APP\", \"archive\": null, \"member\": null,\n"
        "\"city\": \"Lanternfield\",\n\"qwkId\": \"rusty01\",\n\"zipCode\": null,\n\"state\": \"\"}]");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tanveron: answers.json:3: qwkId: stored as \"RUSTY01\", upper-cased as the form stores it\n");
    EXPECT_EQ(run.out,
              "Your application information has been saved.\n"
              "A file named RUSTY01.APP was created\n"
              "which contains contains your application. \n"
              "Please this file per instructions contained\n"
              "in the Official Tanveron Information Packet.\n"
              "It was not packed: no archiver was found.\n");
    AppRecord expected = FolderAnswers();
    expected.city = "Lanternfield";
    expected.qwkId = "RUSTY01";
    expected.state = "";
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(folder.Read("RUSTY01.APP"), folder.Read("TANVERON.CFG"));
}

TEST_F(SaveCommandTest, AnApplicationFileGivesEveryAnswer) {
    AppRecord sent;
    LoadDefaults(sent);
    sent.sysopName = "Jane";
    sent.qwkId = "RUSTY01";
    const std::string app = test::SavedConfigBytes(sent);
    const Said run = Save(app);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.Read("RUSTY01.APP"), app);
}

TEST_F(SaveCommandTest, ADryRunSaysWhatItWouldWriteAndWritesNothing) {
    const auto before = FolderState(folder.Path());
    const Said run = Save("{\"city\": \"Lanternfield\", \"qwkId\": \"RUSTY01\", \"sysopName\": \"Old Name\"}", true);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("TANVERON.CFG would hold these answers, 2 of them changed (*):\n"
                           "  Applying SysOp's Name:      Old Name\n"
                           "  SysOp's Street Address:     (not answered)\n"
                           "* SysOp's City of Residence:  Lanternfield\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("* Your BBS's .QWK packet ID:  RUSTY01\n"), std::string::npos) << run.out;
    EXPECT_TRUE(
        run.out.ends_with("RUSTY01.APP would be copied from it; no archiver was found, so it would not be "
                          "packed.\nNothing was written (--dry-run).\n"))
        << run.out;
    EXPECT_EQ(FolderState(folder.Path()), before);
}

TEST_F(SaveCommandTest, AFileThatCannotBeReadIsSaidSo) {
    Captured out, err;
    const AnswerInput input = ReadAnswerInput((folder.Path() / "missing.json").string(), stdin);
    EXPECT_EQ(SaveFromFile(input, false, env, out.File(), err.File()), 1);
    EXPECT_EQ(err.Text(), "tanveron: " + (folder.Path() / "missing.json").string() + ": No such file or directory\n");
    const AnswerInput folderInput = ReadAnswerInput(folder.Path().string(), stdin);
    EXPECT_EQ(folderInput.problem, "Is a directory");
    // A name holding a C1 CSI, an escape or a line end is said on one line,
    // with look-alikes for what a terminal would act on.
    for (const std::string name : {"x\xc2\x9b"
                                   "2J.json",
                                   "x\x1b]0;t\x07.json", "two\nlines.json"}) {
        Captured hostileOut, hostileErr;
        const AnswerInput hostile = ReadAnswerInput((folder.Path() / name).string(), stdin);
        EXPECT_EQ(SaveFromFile(hostile, false, env, hostileOut.File(), hostileErr.File()), 1);
        const std::string said = hostileErr.Text();
        EXPECT_EQ(said.find_first_of("\x1b\x07\r"), std::string::npos) << said;
        EXPECT_EQ(said.find("\xc2\x9b"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A TANVERON.CFG that cannot be written (here a folder holds its name) ends
// the save before anything else is made.
TEST_F(SaveCommandTest, AConfigurationThatCannotBeWrittenMakesNothing) {
    fs::remove(folder.Path() / "TANVERON.CFG");
    fs::create_directory(folder.Path() / "TANVERON.CFG");
    const auto before = FolderState(folder.Path());
    const Said run = Save("{\"qwkId\": \"RUSTY01\"}");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tanveron: Error writing TANVERON.CFG: nothing was saved\n");
    EXPECT_EQ(FolderState(folder.Path()), before);
}

}  // namespace
}  // namespace tv
