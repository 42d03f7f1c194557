// The save in the line mode: the notice, what the steps print and the box's
// lines, said one after the other, and what the save made.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "line/line_save.h"
#include "tests/line/scripted_lines.h"
#include "tests/support/environment_edit.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

class LineSaveTest : public ::testing::Test {
protected:
    LineSaveTest() {
        LoadDefaults(record);
        // No archiver anywhere: an empty folder on PATH, no helpers beside the program.
        std::filesystem::create_directory(folder.Path() / "bin");
        env.Set("PATH", (folder.Path() / "bin").string());
    }
    SaveOutcome Save() {
        device.Line("");
        LineConsole console(device);
        return SaveInLineMode(console, env, record);
    }

    test::ScratchFolder folder;
    Environment env;
    AppRecord record;
    test::ScriptedLines device;
};

TEST_F(LineSaveTest, TheBoxsLinesAfterTheNoticeThenEnter) {
    record.qwkId = "ABCD1234";
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.result, SaveResult::Copied);
    EXPECT_TRUE(outcome.MadeTheFileToForward());
    const std::vector<std::string> expected = {
        "Writing TANVERON.CFG",
        "",
        "Your application information has been saved.",
        "A file named ABCD1234.APP was created",
        "which contains contains your application. ",
        "Please this file per instructions contained",
        "in the Official Tanveron Information Packet.",
        "",
        "Press Enter to continue. ",
    };
    EXPECT_EQ(device.SaidLines(), expected);
    EXPECT_EQ(folder.Read("ABCD1234.APP"), folder.Read("TANVERON.CFG"));
}

TEST_F(LineSaveTest, APacketIdThatNamesNoFileIsSaidSo) {
    const SaveOutcome outcome = Save();
    EXPECT_EQ(outcome.result, SaveResult::IdRefused);
    EXPECT_FALSE(outcome.MadeTheFileToForward());
    EXPECT_TRUE(device.Said("packet ID has not been answered. Please give\n"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "TANVERON.CFG"));
}

TEST_F(LineSaveTest, WhatTheStepsPrintComesAsLinesOfTheirOwn) {
    record.qwkId = "ABCD1234";
    test::Unset(env, "PATH");
    Save();
    const std::vector<std::string> said = device.SaidLines();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said[1], "Path not found.");
    EXPECT_EQ(said[2], "Path not found.");
}

TEST_F(LineSaveTest, AnswersThatCannotBeWrittenAreSaidSoAndNothingWaits) {
    std::filesystem::create_directory(folder.Path() / "TANVERON.CFG");
    LineConsole console(device);
    EXPECT_EQ(SaveInLineMode(console, env, record).result, SaveResult::ConfigNotWritten);
    const std::vector<std::string> expected = {"Writing TANVERON.CFG", "Error writing TANVERON.CFG"};
    EXPECT_EQ(device.SaidLines(), expected);
    EXPECT_EQ(device.reads, 0);
}

TEST_F(LineSaveTest, CtrlCDuringTheSaveEndsTheProgram) {
    record.qwkId = "ABCD1234";
    device.Interrupt();
    LineConsole console(device);
    try {
        SaveInLineMode(console, env, record);
        ADD_FAILURE() << "no end";
    } catch (const EndRequested& end) {
        EXPECT_EQ(end.signal, SIGINT);
    }
    EXPECT_EQ(console.CurrentCtrlCMode(), CtrlCMode::InterruptsScreens) << "given back as it was";
}

}  // namespace
}  // namespace tv
