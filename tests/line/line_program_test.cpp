// The line mode's whole run: the menus in the full screen's order, the exit
// question, the exit status, and Ctrl+C, a hang-up and the end of the input
// as the full screen meets them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "line/line_program.h"
#include "record/config_file.h"
#include "tests/line/scripted_lines.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

// A save's outcome with nothing but its result.
SaveOutcome OutcomeOf(SaveResult result) {
    SaveOutcome outcome;
    outcome.result = result;
    return outcome;
}

class LineProgramTest : public ::testing::Test {
protected:
    LineProgramTest() {
        env.Set("TANVERON_PACKET", (folder.Path() / "none").string());
        folder.Write("HISTORY.TVR", "The history.\r\n");
    }
    // Runs the program on the answers; the save is counted and says it made
    // the file to forward when saveMakes is set.
    RunEnd Run(const std::vector<std::string>& answers) {
        for (const std::string& answer : answers) device.Line(answer);
        return RunLineProgram(device, env, [this](LineConsole& console, const AppRecord& record) {
            console.Say("(saved)");
            saved.push_back(record);
            return OutcomeOf(saveGives);
        });
    }
    bool Kept() const { return std::filesystem::exists(folder.Path() / "TANVERON.SAV"); }
    int Count(std::string_view text) const {
        int n = 0;
        for (std::size_t at = device.said.find(text); at != std::string::npos; at = device.said.find(text, at + 1)) ++n;
        return n;
    }

    test::ScratchFolder folder;
    Environment env;
    test::ScriptedLines device;
    std::vector<AppRecord> saved;
    SaveResult saveGives = SaveResult::Packed;
};

// Generate Application Form, Operator's Information, the SysOp's name.
const std::vector<std::string> kAnswerTheName = {"g", "o", "s", "Jane Q. Sysop"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_F(LineProgramTest, AnAnswerSavedAtTheExitQuestionEndsWithStatus0) {
    const RunEnd end = Run(Then(kAnswerTheName, {"x", "x", "x", "y"}));
    EXPECT_EQ(end.status, kLineSaved);
    EXPECT_EQ(end.endSignal, 0);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].sysopName, "Jane Q. Sysop");
    EXPECT_TRUE(device.Said("Tanveron Application Generator v1.04"));
    EXPECT_TRUE(device.Said("Save information to TANVERON.CFG? [y/n] y\n(saved)"));
    EXPECT_FALSE(Kept());
}

TEST_F(LineProgramTest, TheStatusSaysWhetherTheLastSaveMadeTheFileToForward) {
    saveGives = SaveResult::IdRefused;
    EXPECT_EQ(Run({"x", "y"}).status, kLineNotSaved) << "a save that made nothing to forward";
    saved.clear();
    device = test::ScriptedLines();
    EXPECT_EQ(Run({"x", "n"}).status, kLineNotSaved) << "no save";
    EXPECT_TRUE(saved.empty());
    device = test::ScriptedLines();
    saveGives = SaveResult::Copied;
    // Save Information on the form menu, then N at the end.
    EXPECT_EQ(Run({"g", "s", "x", "x", "n"}).status, kLineSaved);
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(LineProgramTest, ASaveThatCouldNotWriteTheAnswersLeadsBackToTheMainMenuOnExit) {
    saveGives = SaveResult::ConfigNotWritten;
    const RunEnd end = Run({"x", "y", "", "n"});
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(end.status, kLineNotSaved);
    EXPECT_EQ(Count("Save information to TANVERON.CFG? "), 2);
    EXPECT_TRUE(device.Said("Enter for 4, q to go back: \n")) << "Enter takes Exit";
}

TEST_F(LineProgramTest, OtherAnswersToTheExitQuestionAreLetBe) {
    Run({"q", "", "maybe", "\x1b", "yn", "Y"});
    EXPECT_EQ(Count("Save information to TANVERON.CFG? "), 5);
    EXPECT_EQ(saved.size(), 1u);
    for (const char* no : {"n", "N", "no", " No "}) {
        device = test::ScriptedLines({"x", no});
        saved.clear();
        Run({});
        EXPECT_TRUE(saved.empty()) << no;
    }
    device = test::ScriptedLines({"x", "YES"});
    Run({});
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(LineProgramTest, EnterTakesTheItemTheFullScreenMenuWouldHighlight) {
    // History, its closing prompt, then Enter: History again.
    Run({"h", "", "", "", "x", "n"});
    EXPECT_EQ(Count("The history."), 2);
    EXPECT_TRUE(device.Said("Enter for 2,"));
    // After a field, its form's menu comes back with that field as Enter.
    device = test::ScriptedLines();
    Run(Then(kAnswerTheName, {"t", "oh", "", "", "x", "x", "x", "n"}));
    EXPECT_TRUE(device.Said("SysOp's State of Residence [OH]: \n"));
}

TEST_F(LineProgramTest, EscAtADocumentsLastPromptClosesThePacketMenuToo) {
    folder.Write("HUB&NODE.TVR", "Nodes.\r\n");
    Run({"e", "n", "\x1b", "x", "n"});
    // The main menu then starts on the item of the document's number, as the
    // full-screen one does.
    EXPECT_TRUE(device.Said("Main Menu\n  1) Examine"));
    EXPECT_EQ(Count("Enter for 2, q to go back: x"), 1);
}

TEST_F(LineProgramTest, CtrlCLeadsToTheExitQuestionWithoutTheAnswerTyped) {
    for (const char* answer : {"g", "o", "s"}) device.Line(answer);
    device.Interrupt();
    device.Line("y");
    RunLineProgram(device, env, [this](LineConsole&, const AppRecord& record) {
        saved.push_back(record);
        return OutcomeOf(SaveResult::Packed);
    });
    ASSERT_EQ(saved.size(), 1u);
    AppRecord defaults;
    LoadDefaults(defaults);
    EXPECT_EQ(saved[0].sysopName, defaults.sysopName);
}

TEST_F(LineProgramTest, CtrlCAtTheExitQuestionEndsTheProgram) {
    device.Line("x");
    device.Interrupt();
    const RunEnd end =
        RunLineProgram(device, env, [](LineConsole&, const AppRecord&) { return OutcomeOf(SaveResult::Packed); });
    EXPECT_EQ(end.endSignal, SIGINT);
    EXPECT_FALSE(Kept());
}

TEST_F(LineProgramTest, TheEndOfTheInputKeepsTheChangedAnswersAsAHangUpDoes) {
    const RunEnd end = Run(kAnswerTheName);
    EXPECT_EQ(end.status, kDisconnectedStatus);
    EXPECT_EQ(end.endSignal, 0);
    ASSERT_TRUE(Kept());
    AppRecord kept;
    LoadDefaults(kept);
    EXPECT_EQ(ReadConfig(kept, kInterruptedName), ConfigRead::Read);
    EXPECT_EQ(kept.sysopName, "Jane Q. Sysop");
    EXPECT_TRUE(saved.empty());
}

TEST_F(LineProgramTest, NothingChangedKeepsNothing) {
    EXPECT_EQ(Run({"g"}).status, kDisconnectedStatus);
    EXPECT_FALSE(Kept());
}

TEST_F(LineProgramTest, AHangUpOrATerminationRequestKeepsThemAndEndsBySignal) {
    for (const int signal : {SIGHUP, SIGTERM}) {
        device = test::ScriptedLines(kAnswerTheName);
        device.End(signal);
        const RunEnd end =
            RunLineProgram(device, env, [](LineConsole&, const AppRecord&) { return OutcomeOf(SaveResult::Packed); });
        EXPECT_EQ(end.endSignal, signal);
        EXPECT_TRUE(Kept()) << signal;
        std::filesystem::remove(folder.Path() / "TANVERON.SAV");
    }
}

TEST_F(LineProgramTest, KeptAnswersAreOfferedAtTheNextStart) {
    Run(kAnswerTheName);
    ASSERT_TRUE(Kept());
    device = test::ScriptedLines();
    saved.clear();
    Run({"y", "x", "y"});
    EXPECT_TRUE(device.Said("Restore answers from an interrupted run? [y/n] y"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].sysopName, "Jane Q. Sysop");
    EXPECT_FALSE(Kept()) << "offered once";
}

}  // namespace
}  // namespace tv
