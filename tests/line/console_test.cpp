// The line mode's console: answers, what stands for Esc, and a question asked
// again after the program was stopped and continued.
#include <gtest/gtest.h>

#include "line/console.h"
#include "tests/line/scripted_lines.h"

namespace tv {
namespace {

TEST(LineConsole, AnAnswerIsItsLineAndEscIsALineBeginningWithEsc) {
    struct Case {
        const char* line;
        bool escape;
        const char* trimmed;
    };
    for (const Case c : {Case{"  two words \t", false, "two words"}, Case{"", false, ""}, Case{"\x1b", true, "\x1b"},
                         Case{"\x1b[A", true, "\x1b[A"}, Case{"a\x1b", false, "a\x1b"}}) {
        const LineAnswer answer{c.line};
        EXPECT_EQ(answer.IsEscape(), c.escape) << c.line;
        EXPECT_EQ(answer.Trimmed(), c.trimmed) << c.line;
    }
}

TEST(LineConsole, AQuestionComesAgainAfterAStop) {
    test::ScriptedLines device;
    device.Resume();
    device.Line("yes");
    LineConsole console(device);
    EXPECT_EQ(console.Ask("Go on? ").text, "yes");
    EXPECT_EQ(device.said, "Go on? \nGo on? yes\n");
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

}  // namespace
}  // namespace tv
