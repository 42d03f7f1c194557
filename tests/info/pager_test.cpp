// The text file pager on the headless display: every screen the user sees while
// paging through generated files (page prompts, scrolling, the closing prompt),
// the answers at the More prompt, cut and special lines, missing and unreadable
// files, and the key left in LastKey; the same on a screen of 24 rows, and
// a terminal resized between 24 and 25 rows while a prompt waits.
//
// A run is stopped at the n-th wait by giving the script n-1 keys: the scripted
// keyboard throws when the program waits for one it does not have, and the
// screen is then exactly what the user would be looking at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "info/pager.h"
#include "platform/os/install_layout.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless_display.h"
#include "tests/support/screen_probe.h"
#include "tests/support/scripted_input.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Attr;

const std::string kMore = "-More- [C]ontinue, [S]top or [N]onstop: [C]";
const std::string kClosing = "Press [ENTER] to continue.";

std::string LineText(int n) { return "Line " + std::to_string(n); }

std::string NumberedFile(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += LineText(n) + "\r\n";
    return bytes;
}

// Expected screens are written as blocks of rows, top to bottom.
using Rows = std::vector<std::string>;
Rows Lines(int first, int last) {
    Rows rows;
    for (int n = first; n <= last; ++n) rows.push_back(LineText(n));
    return rows;
}
Rows Blank(int count) { return Rows(static_cast<std::size_t>(count), ""); }
Rows Text(const std::string& text) { return {text}; }
Rows Layout(std::initializer_list<Rows> blocks) {
    Rows all;
    for (const Rows& b : blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

Rows ShownRows(const test::TestApp& t) {
    Rows rows;
    for (int r = 1; r <= t.Grid().rows; ++r) rows.push_back(Trimmed(t.Row(r)));
    return rows;
}

std::string Joined(const Rows& rows) {
    std::string s;
    for (std::size_t i = 0; i < rows.size(); ++i) s += std::to_string(i + 1) + "|" + rows[i] + "\n";
    return s;
}

// Shows the file with the given answers; true when the pager returned, false
// when it was left waiting for a further key.
bool RunPager(test::TestApp& t, const std::string& name, const std::vector<std::uint16_t>& answers,
              ScreenEnd* end = nullptr) {
    for (std::uint16_t k : answers) t.input.Key(k);
    return t.RunScreen([&] {
        const ScreenEnd e = ShowTextFile(t.ui, name);
        if (end) *end = e;
    });
}

enum class Wait { More, Closing };

struct Expected {
    Wait wait;
    Rows screen;
};

// The screen and the cursor while the pager waits at a prompt; the screen is
// as high as the expectation has rows.
void ExpectWaiting(const test::TestApp& t, const Expected& e) {
    const int rows = static_cast<int>(e.screen.size());
    ASSERT_EQ(t.Grid().rows, rows) << "the screen's height";
    EXPECT_EQ(Joined(ShownRows(t)), Joined(e.screen));
    const CellGrid& s = t.Grid();
    if (e.wait == Wait::More) {
        EXPECT_EQ(s.cursorColumn, 42) << "on the C of [C]";
        EXPECT_EQ(s.cursorRow, rows - 1);
        return;
    }
    int promptRow = 0;
    for (int r = 1; r <= rows; ++r)
        if (e.screen[static_cast<std::size_t>(r - 1)] == kClosing) promptRow = r;
    EXPECT_EQ(s.cursorColumn, 27) << "right after the closing prompt";
    EXPECT_EQ(s.cursorRow, promptRow);
    EXPECT_FALSE(s.cursorVisible) << "hidden while the closing prompt waits";
}

// Every wait of a run in turn, each earlier one answered with the given key;
// after the last wait the pager returns. The screen has as many rows as the
// expected screens.
void ExpectRun(const std::string& bytes, std::uint16_t answer, const std::vector<Expected>& waits) {
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", bytes);
    const int rows = static_cast<int>(waits.front().screen.size());
    for (std::size_t n = 0; n < waits.size(); ++n) {
        SCOPED_TRACE("wait " + std::to_string(n + 1));
        test::TestApp t;
        t.StartWithRows(rows);
        ASSERT_FALSE(RunPager(t, "PAGE.TVR", std::vector<std::uint16_t>(n, answer))) << "returned too early";
        ExpectWaiting(t, waits[n]);
    }
    test::TestApp t;
    t.StartWithRows(rows);
    const std::size_t descriptors = test::OpenDescriptors();
    EXPECT_TRUE(RunPager(t, "PAGE.TVR", std::vector<std::uint16_t>(waits.size(), answer)))
        << "still waiting after the last expected prompt:\n"
        << t.Dump();
    EXPECT_EQ(test::OpenDescriptors(), descriptors) << "file left open";
    EXPECT_TRUE(test::GridOf(t.ui.screen).cursorVisible) << "shown again on return";
}

const Expected kFirstPage{Wait::More, Layout({Lines(1, 22), Blank(1), Text(kMore), Blank(1)})};
const Expected kSecondPage{Wait::More, Layout({Blank(2), Lines(23, 43), Text(kMore), Blank(1)})};
// On 24 rows: 21 lines a page, the More prompt on row 23.
const Expected kFirstPageOf24{Wait::More, Layout({Lines(1, 21), Blank(1), Text(kMore), Blank(1)})};
const Expected kSecondPageOf24{Wait::More, Layout({Blank(2), Lines(22, 41), Text(kMore), Blank(1)})};

// The expectations on 25 rows, then on 24.
TEST(Pager, PagesScrollAndPromptsForEveryLength) {
    struct Case {
        int lines;
        std::vector<Expected> waits;
    } cases[] = {
        {0, {{Wait::Closing, Layout({Blank(2), Text(kClosing), Blank(22)})}}},
        {1, {{Wait::Closing, Layout({Lines(1, 1), Blank(1), Text(kClosing), Blank(22)})}}},
        {21, {{Wait::Closing, Layout({Lines(1, 21), Blank(1), Text(kClosing), Blank(2)})}}},
        {22, {kFirstPage, {Wait::Closing, Layout({Lines(2, 22), Blank(3), Text(kClosing)})}}},
        {23, {kFirstPage, {Wait::Closing, Layout({Lines(3, 22), Blank(2), Lines(23, 23), Blank(1), Text(kClosing)})}}},
        {44, {kFirstPage, kSecondPage, {Wait::Closing, Layout({Blank(1), Lines(23, 44), Blank(1), Text(kClosing)})}}},
        {45, {kFirstPage, kSecondPage, {Wait::Closing, Layout({Lines(23, 45), Blank(1), Text(kClosing)})}}},

        {0, {{Wait::Closing, Layout({Blank(2), Text(kClosing), Blank(21)})}}},
        {20, {{Wait::Closing, Layout({Lines(1, 20), Blank(1), Text(kClosing), Blank(2)})}}},
        {21, {kFirstPageOf24, {Wait::Closing, Layout({Lines(2, 21), Blank(3), Text(kClosing)})}}},
        {22,
         {kFirstPageOf24, {Wait::Closing, Layout({Lines(3, 21), Blank(2), Lines(22, 22), Blank(1), Text(kClosing)})}}},
        {42,
         {kFirstPageOf24,
          kSecondPageOf24,
          {Wait::Closing, Layout({Blank(1), Lines(22, 42), Blank(1), Text(kClosing)})}}},
        {43, {kFirstPageOf24, kSecondPageOf24, {Wait::Closing, Layout({Lines(22, 43), Blank(1), Text(kClosing)})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines on " + std::to_string(c.waits.front().screen.size()) + " rows");
        ExpectRun(NumberedFile(c.lines), keys::kEnter, c.waits);
    }
}

TEST(Pager, SpecialLines) {
    const std::string longLine = "<red>" + std::string(90, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        Rows screen;  // at the closing prompt
    } cases[] = {
        {"a long line shows its first 79 characters, tags counted before they act",
         std::string(100, 'a') + "\r\n" + longLine + "\r\nend\r\n",
         Layout({Text(std::string(79, 'a')), Text(std::string(74, 'x')), Text("end"), Blank(1), Text(kClosing),
                 Blank(20)})},
        {"a line starting with Ctrl-Z ends the text", "one\r\ntwo\r\n\x1Athree\r\nfour\r\n",
         Layout({Text("one"), Text("two"), Blank(1), Text(kClosing), Blank(21)})},
        {"a last line without CR LF", "one\r\ntwo",
         Layout({Text("one"), Text("two"), Blank(1), Text(kClosing), Blank(21)})},
        {"percent and tilde references expand", "~65~66 %NOSUCHVAR%! 100% sure\r\n",
         Layout({Text("AB ! 100% sure"), Blank(1), Text(kClosing), Blank(22)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRun(c.bytes, keys::kEnter, {{Wait::Closing, c.screen}});
    }
}

TEST(Pager, ColoursOfLinesAndPrompts) {
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", "<yellow>Head<normal>ing\r\n" + NumberedFile(30));
    test::TestApp t;
    ASSERT_FALSE(RunPager(t, "PAGE.TVR", {}));
    // The heading's own colours, the page in white, the prompt's pieces.
    EXPECT_TRUE(t.Matches("pager_more_prompt"));
    test::TestApp short24;
    short24.StartWithRows(kLeastRows);
    ASSERT_FALSE(RunPager(short24, "PAGE.TVR", {}));
    EXPECT_TRUE(short24.Matches("pager_more_prompt_24_rows"));

    test::TestApp done;
    ASSERT_TRUE(RunPager(done, "PAGE.TVR", {'c', keys::kEnter}));
    EXPECT_TRUE(done.Matches("pager_closing_prompt"));
    EXPECT_EQ(done.ui.screen.CurrentAttribute(), Attr(15, 0)) << "the colour stays as the prompt left it";
}

// A terminal resized while a prompt waits: the page is laid out for the new
// height (text that has reached the bottom stays at the bottom, other text at
// the top), the prompt comes on its row, and paging goes on in the new height.
// Each step is a resize or an answer, and the screen the pager then waits at.
TEST(Pager, ResizedWhileAPromptWaits) {
    struct Step {
        int resizeTo;  // 0: the step is the answer
        std::uint16_t answer;
        Expected then;
    };
    auto resize = [](int rows, Expected then) { return Step{rows, 0, std::move(then)}; };
    auto answer = [](Expected then) { return Step{0, keys::kEnter, std::move(then)}; };
    const Expected firstPageShownOn25{Wait::More, Layout({Lines(1, 21), Blank(2), Text(kMore), Blank(1)})};
    const Expected secondPageShownOn25{Wait::More, Layout({Blank(3), Lines(22, 41), Text(kMore), Blank(1)})};
    const Expected secondPageShownOn24{Wait::More, Layout({Blank(1), Lines(23, 43), Text(kMore), Blank(1)})};
    const Expected longClosing{Wait::Closing, Layout({Lines(23, 45), Blank(1), Text(kClosing)})};
    struct Case {
        const char* name;
        int lines, startRows;
        Expected start;
        std::vector<Step> steps;
    } cases[] = {
        {"24 -> 25 -> 24 on the first page, then paging in 24",
         100,
         kLeastRows,
         kFirstPageOf24,
         {resize(kRows, firstPageShownOn25), resize(kLeastRows, kFirstPageOf24), answer(kSecondPageOf24)}},
        {"24 -> 25 -> 24 -> 25 on a later page, then paging in 25",
         100,
         kLeastRows,
         kFirstPageOf24,
         {answer(kSecondPageOf24), resize(kRows, secondPageShownOn25), resize(kLeastRows, kSecondPageOf24),
          resize(kRows, secondPageShownOn25), answer({Wait::More, Layout({Lines(41, 63), Text(kMore), Blank(1)})})}},
        {"25 -> 24 -> 25 -> 24 on a later page, then paging in 24",
         100,
         kRows,
         kFirstPage,
         {answer(kSecondPage), resize(kLeastRows, secondPageShownOn24), resize(kRows, kSecondPage),
          resize(kLeastRows, secondPageShownOn24),
          answer({Wait::More, Layout({Lines(43, 64), Text(kMore), Blank(1)})})}},
        {"the closing prompt on the last row stays on the last row, and 25 -> 24 -> 25 gives back the page",
         45,
         kRows,
         kFirstPage,
         {answer(kSecondPage), answer(longClosing),
          resize(kLeastRows, {Wait::Closing, Layout({Lines(24, 45), Blank(1), Text(kClosing)})}), resize(kRows, longClosing),
          resize(kLeastRows, {Wait::Closing, Layout({Lines(24, 45), Blank(1), Text(kClosing)})})}},
        {"a closing prompt higher up stays where it is",
         3,
         kRows,
         {Wait::Closing, Layout({Lines(1, 3), Blank(1), Text(kClosing), Blank(20)})},
         {resize(kLeastRows, {Wait::Closing, Layout({Lines(1, 3), Blank(1), Text(kClosing), Blank(19)})}),
          resize(kRows, {Wait::Closing, Layout({Lines(1, 3), Blank(1), Text(kClosing), Blank(20)})})}},
    };
    test::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("PAGE.TVR", NumberedFile(c.lines));
        for (std::size_t n = 0; n <= c.steps.size(); ++n) {
            SCOPED_TRACE("after step " + std::to_string(n));
            test::TestApp t;
            t.StartWithRows(c.startRows);
            for (std::size_t i = 0; i < n; ++i) {
                if (c.steps[i].resizeTo != 0) t.input.Resize(c.steps[i].resizeTo);
                else t.input.Key(c.steps[i].answer);
            }
            ASSERT_FALSE(RunPager(t, "PAGE.TVR", {}));
            ExpectWaiting(t, n == 0 ? c.start : c.steps[n - 1].then);
        }
    }
}

// What the answer at the first More prompt of a 60-line file leads to.
TEST(Pager, AnswersAtTheMorePrompt) {
    const Expected stopped{Wait::Closing, Layout({Lines(2, 22), Blank(3), Text(kClosing)})};
    const Expected nonstop{Wait::Closing, Layout({Lines(38, 60), Blank(1), Text(kClosing)})};
    struct Case {
        const char* name;
        std::uint16_t key;
        const Expected& next;
        // clang-format off
    } cases[] = {
        {"s", 's', stopped},          {"S", 'S', stopped},         {"n", 'n', nonstop},
        {"N", 'N', nonstop},          {"c", 'c', kSecondPage},     {"C", 'C', kSecondPage},
        {"Enter", keys::kEnter, kSecondPage}, {"Space", ' ', kSecondPage}, {"Esc", keys::kEscape, kSecondPage},
        {"x", 'x', kSecondPage},      {"Up", keys::kUp, kSecondPage}, {"F1", keys::kF1, kSecondPage},
    };
    // clang-format on
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", NumberedFile(60));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("answer ") + c.name);
        test::TestApp t;
        ASSERT_FALSE(RunPager(t, "PAGE.TVR", {c.key}));
        ExpectWaiting(t, c.next);
    }
}

TEST(Pager, StopReadsNoFurther) {
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", NumberedFile(60));
    test::TestApp t;
    t.input.Key('S');
    t.input.Key(keys::kEnter);
    const std::size_t descriptors = test::OpenDescriptors();
    Pager pager(t.ui, "PAGE.TVR");
    EXPECT_EQ(pager.Run(), ScreenEnd::Done);
    EXPECT_EQ(t.Dump().find(LineText(23)), std::string::npos) << t.Dump();
    EXPECT_EQ(test::OpenDescriptors(), descriptors) << "file left open";
}

// One line longer than a page of memory could ever hold is skipped in a single
// read; Ctrl+C and a request to end, typed before it ends, are acted on while
// it goes on: nothing of the line is shown and no closing prompt comes.
TEST(Pager, CtrlCAndARequestToEndAreAnsweredInTheMiddleOfALongLine) {
    test::ScratchFolder folder;
    folder.Write("LONG.TVR", std::string(8 << 20, 'A') + "\r\nafter\r\n");
    for (const bool interrupt : {true, false}) {
        SCOPED_TRACE(interrupt ? "Ctrl+C" : "a hang-up");
        test::TestApp t;
        if (interrupt) t.input.Interrupt();
        else t.input.End(SIGHUP);
        const std::size_t descriptors = test::OpenDescriptors();
        {
            Pager pager(t.ui, "LONG.TVR");
            if (interrupt) EXPECT_THROW(pager.Run(), Interrupted);
            else EXPECT_THROW(pager.Run(), EndRequested);
        }
        EXPECT_EQ(t.Dump().find('A'), std::string::npos) << t.Dump();
        EXPECT_EQ(t.Dump().find(kClosing), std::string::npos);
        EXPECT_EQ(test::OpenDescriptors(), descriptors) << "file left open";
    }
}

TEST(Pager, NonstopLastsForOneFileOnly) {
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", NumberedFile(60));
    test::TestApp t;
    ASSERT_TRUE(RunPager(t, "PAGE.TVR", {'n', keys::kEnter}));
    // The same file again, in the same program, stops at its first page.
    ASSERT_FALSE(RunPager(t, "PAGE.TVR", {}));
    ExpectWaiting(t, kFirstPage);
}

TEST(Pager, NonstopSendsFramesNotLines) {
    test::ScratchFolder folder;
    folder.Write("PAGE.TVR", NumberedFile(5000));
    test::TestApp t;
    ASSERT_TRUE(RunPager(t, "PAGE.TVR", {'n', keys::kEnter}));
    // The fake clock stands still, so no frame is due while the lines run by:
    // the display sees the two prompts and hardly anything else.
    EXPECT_LT(t.display.presents, 10);
    EXPECT_EQ(Trimmed(t.Row(23)), LineText(5000));
}

// A clock that moves on by a millisecond whenever it is read, so that frames
// fall due while the lines run by.
struct TickingClock : FakeClock {
    std::uint64_t NowMs() override { return ++now; }
};

// The screen the lines give printed one by one as teletype output, the first
// page, then (N answered, the prompt gone, the cursor below it) the rest, then
// the blank line that opens the closing prompt: what Nonstop must end on
// whatever lines it never laid out.
CellGrid TeletypeOf(const std::vector<std::string>& lines, int& bells) {
    test::TestApp r;
    r.env.Set("COMSPEC", "C:\\COMMAND.COM");
    Screen& s = r.ui.screen;
    s.ClearScreen(test::Pc(7, 0));
    auto print = [&](std::string_view text) {
        s.SetColour(test::Pc(7, 0));
        s.PrintText(text.substr(0, 79));
        s.PrintRaw("\r\n");
        s.ResetColour();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 22) s.Locate(1, kRows);
        print(lines[i]);
    }
    print(" ");
    bells = r.display.bells;
    return test::GridOf(s);
}

TEST(Pager, NonstopEndsOnTheScreenEveryLineWouldHaveGiven) {
    struct Case {
        const char* name;
        std::function<std::string(int)> line;  // line n, from 1
        int count;
        // clang-format off
    } cases[] = {
        {"plain lines", [](int n) { return "Line " + std::to_string(n) + " of plain text"; }, 400},
        {"a coloured first cell now and then, empty lines after it",
         [](int n) { return n % 37 == 0 ? "<red>R<normal> red first" : n % 37 < 4 ? "" : "plain " + std::to_string(n); },
         400},
        {"tabs, bells, a form feed",
         [](int n) { return n % 11 == 0 ? "a\tb\x07" : n % 13 == 0 ? "form\x0c" "feed" : "line " + std::to_string(n); },
         300},
        {"long lines cut, expansions and character codes",
         [](int n) { return n % 7 == 0 ? "%COMSPEC% ~65 100%" : std::string(120, static_cast<char>('a' + n % 26)); },
         300},
        {"a coloured first cell, a few lines, then only empty ones",
         [](int n) { return n == 340 ? "<red>R" : n > 340 && n < 346 ? "x" + std::to_string(n) : n > 340 ? "" : "p"; },
         400},
        {"a tag in the last few lines", [](int n) { return n == 395 ? "<yellow>late" : "p" + std::to_string(n); }, 400},
        {"fewer lines after N than the screen holds", [](int n) { return "short " + std::to_string(n); }, 30},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (std::uint64_t clockStep : {0, 1}) {
            test::ScratchFolder folder;
            std::vector<std::string> lines;
            std::string bytes;
            for (int n = 1; n <= c.count; ++n) {
                lines.push_back(c.line(n));
                bytes += lines.back() + "\r\n";
            }
            folder.Write("PAGE.TVR", bytes);
            // Standing still, no frame falls due and every line but the last
            // screenful waits; ticking, frames fall due all through.
            TickingClock ticking;
            FakeClock still;
            FakeClock& clock = clockStep ? ticking : still;
            ScriptedInput input(clock);
            HeadlessDisplay display;
            FramePacer pacer(clock);
            FakeCapsLock capsLock;
            Environment env;
            env.Set("COMSPEC", "C:\\COMMAND.COM");
            Services ui(Devices{display, pacer, input, clock, capsLock, env});
            input.Key('n');
            EXPECT_THROW(ShowTextFile(ui, "PAGE.TVR"), ScriptExhausted);  // at the closing prompt
            int bells = 0;
            const CellGrid expected = TeletypeOf(lines, bells);
            for (int row = 1; row < kRows; ++row)
                for (int column = 1; column <= kColumns; ++column)
                    ASSERT_EQ(display.shown.At(column, row), expected.At(column, row))
                        << c.name << (clockStep ? ", frames all through" : ", no frame due") << ": column " << column
                        << " row " << row;
            EXPECT_EQ(display.bells, bells) << c.name;
        }
    }
}

TEST(Pager, LastKeyIsTheKeyThatEndedTheLastPrompt) {
    struct Case {
        const char* name;
        int lines;
        std::vector<std::uint16_t> answers;
        std::uint16_t lastKey;  // and the pager ends as Escaped when it is Esc
    } cases[] = {
        {"Esc at the closing prompt", 3, {keys::kEscape}, keys::kEscape},
        {"a letter at the closing prompt", 3, {'q'}, 'q'},
        {"Esc at More, Enter at the end", 30, {keys::kEscape, keys::kEnter}, keys::kEnter},
        {"Enter at More, Esc at the end", 30, {keys::kEnter, keys::kEscape}, keys::kEscape},
    };
    test::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("PAGE.TVR", NumberedFile(c.lines));
        test::TestApp t;
        ScreenEnd end{};
        ASSERT_TRUE(RunPager(t, "PAGE.TVR", c.answers, &end));
        EXPECT_EQ(t.ui.keyboard.LastKey(), c.lastKey);
        EXPECT_EQ(end, c.lastKey == keys::kEscape ? ScreenEnd::Escaped : ScreenEnd::Done);
    }
}

TEST(Pager, MissingFile) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "FOLDER.TVR");  // a directory is no file
    for (const char* name : {"HISTORY.TVR", "FOLDER.TVR"}) {
        SCOPED_TRACE(name);
        test::TestApp t;
        t.ui.screen.HideCursor();
        ASSERT_FALSE(RunPager(t, name, {}));
        EXPECT_EQ(Joined(ShownRows(t)), Joined(Layout({Text(std::string(name) + " - File not found!"), Blank(1),
                                                       Text("Press any key ..."), Blank(22)})));
        EXPECT_EQ(t.Attr(1, 1), Attr(7, 0));

        test::TestApp answered;
        answered.ui.screen.HideCursor();
        ScreenEnd end{};
        ASSERT_TRUE(RunPager(answered, name, {keys::kEscape}, &end));
        EXPECT_EQ(answered.ui.keyboard.LastKey(), keys::kEscape);
        EXPECT_EQ(end, ScreenEnd::Escaped);
        EXPECT_FALSE(test::GridOf(answered.ui.screen).cursorVisible) << "left as it was";
    }
}

// A document the working folder lacks comes from the packet installed beside
// the program, or from the folder TANVERON_PACKET names.
TEST(Pager, MissingDocumentComesFromTheInstalledPacket) {
    test::ScratchFolder folder;
    const std::filesystem::path program = folder.Path() / "tree" / "bin";
    const std::filesystem::path installed = InstalledPacketFolder(program.string());
    const std::filesystem::path named = folder.Path() / "named";
    for (const auto& [where, text] : {std::pair{installed, "Installed history"}, std::pair{named, "Named history"}}) {
        std::filesystem::create_directories(where);
        std::ofstream(where / "history.tvr", std::ios::binary) << text << "\r\n";
    }
    for (const bool namedByVariable : {false, true}) {
        test::TestApp t;
        t.env.programFolder = program.string();
        if (namedByVariable) t.env.Set("TANVERON_PACKET", named.string());
        ASSERT_FALSE(RunPager(t, "HISTORY.TVR", {}));
        EXPECT_EQ(Trimmed(t.Row(1)), namedByVariable ? "Named history" : "Installed history");
    }
}

TEST(Pager, FileThatExistsButCannotBeOpened) {
    test::ScratchFolder folder;
    // A FIFO is found by name but is not a file that can be read.
    ASSERT_EQ(::mkfifo((folder.Path() / "PIPE.TVR").c_str(), 0644), 0);
    test::TestApp t;
    ASSERT_FALSE(RunPager(t, "PIPE.TVR", {}));
    ExpectWaiting(t, {Wait::Closing, Layout({Blank(2), Text(kClosing), Blank(22)})});
    test::TestApp done;
    const std::size_t descriptors = test::OpenDescriptors();
    EXPECT_TRUE(RunPager(done, "PIPE.TVR", {keys::kEnter}));
    EXPECT_EQ(test::OpenDescriptors(), descriptors) << "file left open";
}

}  // namespace
}  // namespace tv
