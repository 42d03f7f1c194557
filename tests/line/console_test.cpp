// The line mode's console: answers as their keys edit them, what stands for
// Esc, and the page's height.
#include <gtest/gtest.h>

#include "line/console.h"
#include "tests/line/scripted_lines.h"

namespace tv {
namespace {

TEST(LineConsole, AnAnswerIsItsLineAsEditedAndEscIsAnAnswerOfItsOwn) {
    struct Case {
        const char* line;
        bool escape;
        const char* trimmed;
    };
    for (const Case c : {Case{"  two words \t", false, "two words"}, Case{"", false, ""}, Case{"\x1b", true, ""},
                         Case{"a\x1b", true, ""}, Case{"\x1b[A", false, ""}, Case{"ab\x1b[Dc", false, "ac"}}) {
        test::ScriptedLines device({c.line});
        LineConsole console(device);
        const LineAnswer answer = console.Ask("? ");
        EXPECT_EQ(answer.IsEscape(), c.escape) << c.line;
        EXPECT_EQ(answer.Trimmed(), c.trimmed) << c.line;
    }
}

TEST(LineConsole, APageIsTheHeightLessOneOr22) {
    test::ScriptedLines device;
    LineConsole console(device);
    EXPECT_EQ(console.PageLines(), 22);
    device.rows = 24;
    EXPECT_EQ(console.PageLines(), 23);
    device.rows = 1;
    EXPECT_EQ(console.PageLines(), 22) << "a height of one row says nothing useful";
}

TEST(LineConsole, AYesOrNoQuestionShowsItsAnswersAndSaysWhatItExpects) {
    const struct {
        std::vector<std::string> lines;
        bool yes;
        int reads;
    } cases[] = {{{"y"}, true, 1}, {{"NO"}, false, 1}, {{"maybe", "x", " Yes "}, true, 3}};
    for (const auto& c : cases) {
        test::ScriptedLines device(c.lines);
        LineConsole console(device);
        EXPECT_EQ(console.AskYesOrNo("Save? "), c.yes);
        EXPECT_EQ(device.reads, c.reads);
        EXPECT_EQ(device.SaidLines().back().rfind("Save? [y/n] ", 0), 0u);
        EXPECT_EQ(device.Said("Please answer y or n."), c.reads > 1);
    }
}

}  // namespace
}  // namespace tv
