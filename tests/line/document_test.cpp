// The line mode's pager: documents as plain text, a More prompt each page of
// the terminal's height with the pager's answers, the closing prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line/document.h"
#include "tests/line/scripted_lines.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

constexpr std::string_view kMore = "-More- [C]ontinue, [S]top or [N]onstop: [C] ";
const std::string kClosing = "Press [ENTER] to continue. ";

// A document of numbered lines, CR LF after each.
std::string Numbered(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        // No installed packet: a document is the working folder's or none.
        env.Set("TANVERON_PACKET", (folder.Path() / "none").string());
    }
    std::vector<std::string> Show(const std::string& bytes, const std::vector<std::string>& answers) {
        folder.Write("HISTORY.TVR", bytes);
        for (const std::string& answer : answers) device.Line(answer);
        LineConsole console(device);
        end = ShowDocument(console, env, "HISTORY.TVR");
        return device.SaidLines();
    }
    int Count(std::string_view line) const {
        int n = 0;
        for (const std::string& said : device.SaidLines()) n += said == line;
        return n;
    }
    // The More prompts, each with its answer after it.
    int Prompts() const {
        int n = 0;
        for (const std::string& said : device.SaidLines()) n += said.starts_with(kMore);
        return n;
    }

    test::ScratchFolder folder;
    Environment env;
    test::ScriptedLines device;
    DocumentEnd end = DocumentEnd::Done;
};

TEST_F(DocumentTest, AShortDocumentThenTheClosingPrompt) {
    const std::vector<std::string> said = Show(Numbered(3), {""});
    const std::vector<std::string> expected = {"line 1", "line 2", "line 3", "", kClosing};
    EXPECT_EQ(said, expected);
    EXPECT_EQ(end, DocumentEnd::Done);
}

TEST_F(DocumentTest, APageIsTheTerminalsHeightLessThePromptsRow) {
    device.rows = 10;
    const std::vector<std::string> said = Show(Numbered(20), {"", "", ""});
    ASSERT_GE(said.size(), 10u);
    EXPECT_EQ(said[9], kMore) << "after 9 lines";
    EXPECT_EQ(said[19], kMore) << "after 18 lines";
    EXPECT_EQ(said[10], "line 10");
    EXPECT_EQ(said.back(), kClosing);
    EXPECT_EQ(Count("line 20"), 1);
}

TEST_F(DocumentTest, APageIs22LinesWhenTheHeightIsNotKnown) {
    const std::vector<std::string> said = Show(Numbered(44), {"", "", ""});
    EXPECT_EQ(said[22], kMore);
    EXPECT_EQ(said[45], kMore) << "a full last page still gets its prompt";
    EXPECT_EQ(said.back(), kClosing);
}

TEST_F(DocumentTest, StopEndsTheDocumentAndNonstopPromptsNoMore) {
    device.rows = 6;
    Show(Numbered(30), {"s", ""});
    EXPECT_EQ(Count("line 5"), 1);
    EXPECT_EQ(Count("line 6"), 0) << "nothing after Stop";
    EXPECT_EQ(Prompts(), 1);

    device = test::ScriptedLines();
    device.rows = 6;
    Show(Numbered(30), {"N", ""});
    EXPECT_EQ(Count("line 30"), 1);
    EXPECT_EQ(Prompts(), 1) << "Nonstop";

    device = test::ScriptedLines();
    device.rows = 6;
    Show(Numbered(12), {"continue", "x", ""});
    EXPECT_EQ(Count("line 12"), 1);
    EXPECT_EQ(Prompts(), 2) << "any other answer continues";
}

TEST_F(DocumentTest, EscAtTheClosingPromptIsTold) {
    Show(Numbered(1), {"\x1b"});
    EXPECT_EQ(end, DocumentEnd::Escaped);
}

TEST_F(DocumentTest, AMissingDocumentIsSaidSo) {
    device = test::ScriptedLines({"\x1b"});
    LineConsole console(device);
    EXPECT_EQ(ShowDocument(console, env, "NETRULES.TVR"), DocumentEnd::Escaped);
    const std::vector<std::string> expected = {"NETRULES.TVR - File not found!", "", "Press Enter to continue. \x1b"};
    EXPECT_EQ(device.SaidLines(), expected);
}

TEST_F(DocumentTest, AnEmptyDocumentIsOneEmptyLine) {
    const std::vector<std::string> expected = {"", "", kClosing};
    EXPECT_EQ(Show("", {""}), expected);
}

TEST_F(DocumentTest, TheInstalledPacketIsReadWhenTheFolderHasNoDocument) {
    env.Set("TANVERON_PACKET", TANVERON_PACKET_DIR);
    device = test::ScriptedLines({"", "", "", "", "", ""});
    LineConsole console(device);
    ShowDocument(console, env, "CONFLIST.TVR");
    EXPECT_TRUE(device.Said("TANVERON BBS NETWORK"));
    EXPECT_FALSE(device.Said("<bright white>"));
}

TEST(PlainLines, ALineAsTheScreenWouldShowIt) {
    Environment env;
    env.Set("SYSOP", "Jane");
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> plain;
    };
    const Case cases[] = {
        {"colour tags left out", "<yellow>1. A modem<normal> and <BOLD>more", {"1. A modem and more"}},
        {"a literal <", "a ~<b> c", {"a <b> c"}},
        {"a < that opens no tag", "1 < 2 and <nonsense> too", {"1 < 2 and <nonsense> too"}},
        {"variables expanded", "Hello %SYSOP%!", {"Hello Jane!"}},
        {"character codes", "~065~066", {"AB"}},
        {"the first 79 characters", std::string(100, 'x'), {std::string(79, 'x')}},
        {"a tab to the next stop", "a\tb", {"a       b"}},
        {"backspace and CR move back", "abc\bX\rY", {"YbX"}},
        {"a bell is left out", "ding\a", {"ding"}},
        {"an LF goes on below, in the same column", "ab\ncd", {"ab", "  cd"}},
        {"blanks at the end left out", "text   ", {"text"}},
        {"CP437 stays CP437", "\xB1\xC4", {"\xB1\xC4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainLines(c.line, env), c.plain) << c.name;
}

}  // namespace
}  // namespace tv
