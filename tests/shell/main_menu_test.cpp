// The main menu on the headless display: its box and items, every item by
// Enter, hot key and mouse, the highlight coming back after a sub-screen, and
// the Esc rules. The sub-screens are stood in by screens that behave like the
// real ones: they draw over the menu and end on the key the user presses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "record/app_record.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "tests/support/screen_probe.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Attr;

// What the stand-in screens saw, in the order they ran.
std::vector<std::string> recordedCalls;

void EndOnAKey(Services& ui, const std::string& name) {
    recordedCalls.push_back(name);
    ui.screen.FillRect({1, 1, 80, 25}, "#", test::Pc(4, 4));  // drawn over everything
    ui.keyboard.ReadKey();
}
PacketMenuEnd FakePacketMenu(Services& ui) {
    EndOnAKey(ui, "packet");
    return {};
}
void FakeHistory(Services& ui) { EndOnAKey(ui, "pager HISTORY.TVR"); }
void FakeFormMenu(Services& ui, AppRecord&) { EndOnAKey(ui, "form"); }
const MainMenuScreens kFakes{.packetMenu = FakePacketMenu, .history = FakeHistory, .formMenu = FakeFormMenu};

constexpr int kItemColumn = 24, kFirstRow = 10;

// The services and a record, as the main menu is run with.
struct ShellApp : test::TestApp {
    AppRecord record;
};

class MainMenuTest : public ::testing::Test {
protected:
    ShellApp t;
    void SetUp() override {
        recordedCalls.clear();
        t.ui.screen.ClearScreen(test::Pc(7, 0));
    }
    // Item rows (10-13) whose first cell is highlighted.
    std::vector<int> HighlightedItems() const {
        std::vector<int> items;
        for (int i = 1; i <= 4; ++i)
            if (t.Attr(kItemColumn, kFirstRow + i - 1) == Attr(15, 2)) items.push_back(i);
        return items;
    }
};

TEST_F(MainMenuTest, BoxShadowAndItems) {
    t.input.Key(keys::kEscape);
    MainMenu(t.ui, t.record, kFakes);
    EXPECT_TRUE(recordedCalls.empty());
    // The box with its shadow, the four items, the first highlighted.
    EXPECT_EQ(t.ui.screen.CurrentAttribute(), Attr(15, 1));
    EXPECT_TRUE(t.input.events.empty());
    EXPECT_TRUE(t.Matches("main_menu"));
}

TEST_F(MainMenuTest, EveryItemByEveryMeans) {
    using namespace keys;
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;  // choosing the item; or empty for a click
        int clickRow;
        std::vector<std::string> calls;
        int highlightAfter;  // where the highlight is when the menu shows again
    } cases[] = {
        {"packet by Enter", {kEnter}, 0, {"packet"}, 1},
        {"packet by hot key", {'e'}, 0, {"packet"}, 1},
        {"packet by mouse", {}, 10, {"packet"}, 1},
        {"history by Enter", {kDown, kEnter}, 0, {"pager HISTORY.TVR"}, 2},
        {"history by hot key", {'H'}, 0, {"pager HISTORY.TVR"}, 2},
        {"history by mouse", {}, 11, {"pager HISTORY.TVR"}, 2},
        {"form by Enter", {kDown, kDown, kEnter}, 0, {"form"}, 3},
        {"form by hot key", {'g'}, 0, {"form"}, 3},
        {"form by mouse", {}, 12, {"form"}, 3},
    };
    for (const Case& c : cases) {
        ShellApp app;
        recordedCalls.clear();
        app.ui.screen.ClearScreen(test::Pc(7, 0));
        for (std::uint16_t k : c.keys) app.input.Key(k);
        if (c.clickRow > 0) {
            app.input.Mouse(true, 30, c.clickRow);
            app.input.Mouse(false, 30, c.clickRow);
        }
        app.input.Key(kEscape);  // ends the sub-screen; the main menu stays
        app.input.Key(kEscape);  // ends the main menu
        MainMenu(app.ui, app.record, kFakes);
        EXPECT_EQ(recordedCalls, c.calls) << c.name;
        EXPECT_TRUE(app.input.events.empty()) << c.name;
        EXPECT_EQ(app.Char(23, 9), 0xDA) << c.name << ": the screen is restored";
        EXPECT_EQ(app.Attr(kItemColumn, kFirstRow + c.highlightAfter - 1), Attr(15, 2)) << c.name;
    }
}

TEST_F(MainMenuTest, ExitByEveryMeans) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        bool click;
    } cases[] = {
        {"Enter", {keys::kEnd, keys::kEnter}, false},
        {"hot key x", {'x'}, false},
        {"hot key X", {'X'}, false},
        {"mouse", {}, true},
        {"Esc", {keys::kDown, keys::kEscape}, false},
    };
    for (const Case& c : cases) {
        ShellApp app;
        recordedCalls.clear();
        for (std::uint16_t k : c.keys) app.input.Key(k);
        if (c.click) {
            app.input.Mouse(true, 52, 13);
            app.input.Mouse(false, 52, 13);
        }
        MainMenu(app.ui, app.record, kFakes);
        EXPECT_TRUE(recordedCalls.empty()) << c.name;
        EXPECT_TRUE(app.input.events.empty()) << c.name;
    }
}

TEST_F(MainMenuTest, SubScreensInARowAndTheHighlightComingBack) {
    using namespace keys;
    // History, then Enter again on the highlight that came back on History, then
    // the form, then Enter on the highlight back on the form, then leave.
    for (std::uint16_t k : std::initializer_list<std::uint16_t>{kDown, kEnter, kEscape, kEnter, kEscape, 'g', kEscape,
                                                                kEnter, kEscape, kEscape})
        t.input.Key(k);
    MainMenu(t.ui, t.record, kFakes);
    EXPECT_EQ(recordedCalls, (std::vector<std::string>{"pager HISTORY.TVR", "pager HISTORY.TVR", "form", "form"}));
    EXPECT_TRUE(t.input.events.empty());
    EXPECT_EQ(HighlightedItems(), std::vector<int>{3});
}

TEST_F(MainMenuTest, KeysTypedAheadWhileHistoryEndsAreLost) {
    t.input.Key('h');
    t.input.Key(keys::kEscape);  // ends the pager
    t.input.Key('g');            // typed ahead: lost when the Down key is queued
    t.input.Key(keys::kEnter);
    t.input.pendingOnDiscard = 2;
    t.input.Key(keys::kEscape);
    MainMenu(t.ui, t.record, kFakes);
    EXPECT_EQ(recordedCalls, std::vector<std::string>{"pager HISTORY.TVR"});
    EXPECT_EQ(HighlightedItems(), std::vector<int>{2});
}

TEST_F(MainMenuTest, APagerLeavingEscInLastKeyDoesNotEndTheMenu) {
    // Chosen by mouse before any key was read, so LastKey is Esc when the pager
    // returns, as after a pager closed with Esc.
    t.input.Mouse(true, 30, 11);
    t.input.Mouse(false, 30, 11);
    t.input.Key(keys::kEscape);
    MainMenu(t.ui, t.record,
             MainMenuScreens{.packetMenu = FakePacketMenu,
                             .history = [](Services&) { recordedCalls.push_back("pager"); },
                             .formMenu = FakeFormMenu});
    EXPECT_EQ(recordedCalls, std::vector<std::string>{"pager"});
    EXPECT_EQ(HighlightedItems(), std::vector<int>{2});
}

// Esc at a document's closing prompt closes the packet menu before its
// highlight came back; the main menu then comes back on the item of the same
// number.
TEST(MainMenuProgram, EscAtAPacketDocumentLeavesTheHighlightOnTheSameNumber) {
    struct Case {
        char item;
        int mainItem;
    } cases[] = {
        {'c', 1},  // Examine Information Packet
        {'n', 2},  // History of Tanveron
        {'r', 3},  // Generate Application Form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item ") + c.item);
        test::ScratchFolder folder;
        for (const char* name : {"CONFLIST.TVR", "HUB&NODE.TVR", "NETRULES.TVR"}) folder.Write(name, "text\r\n");
        ShellApp t;
        t.input.Type("e");
        t.input.Key(static_cast<std::uint8_t>(c.item));
        t.input.Key(keys::kEscape);
        ASSERT_FALSE(t.RunScreen([&] { MainMenu(t.ui, t.record); })) << "the main menu closed";
        EXPECT_EQ(t.Attr(kItemColumn, kFirstRow + c.mainItem - 1), Attr(15, 2)) << t.Dump();
        EXPECT_NE(t.Char(55, 16), 0xD9) << "the packet box is gone";
    }
}

TEST(MainMenuProgram, UnreadableConfigurationIsSaidAndTheDefaultsKept) {
    test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo("tanveron.cfg", 0666), 0);  // found by name, but no file to read
    ShellApp t;
    const std::uint64_t start = t.clock.now;
    FullScreenFrontEnd frontEnd(t.ui);
    LoadRecord(frontEnd, t.record);
    AppRecord defaults;
    LoadDefaults(defaults);
    EXPECT_EQ(t.record, defaults);
    const std::string message = "Error reading TANVERON.CFG - Restoring default values.";
    EXPECT_EQ(t.Text(16, 12, static_cast<int>(message.size())), message);
    EXPECT_EQ(t.Attr(16, 12), Attr(12, 0));
    EXPECT_EQ(t.clock.now - start, TicksToMs(55)) << "a pause after the message";
}

TEST(MainMenuProgram, ReadableConfigurationIsLoadedWithoutAWord) {
    test::ScratchFolder folder;
    std::string file;
    for (int line = 1; line <= 11; ++line) file += "*\r\n";
    file += "Jo Sysop\r\n";
    folder.Write("TANVERON.CFG", file);
    ShellApp t;
    FullScreenFrontEnd frontEnd(t.ui);
    LoadRecord(frontEnd, t.record);
    EXPECT_EQ(t.record.sysopName, "Jo Sysop");
    EXPECT_EQ(t.record.features2, "") << "missing lines read as empty";
    EXPECT_EQ(test::GridOf(t.ui.screen), CellGrid{});
    EXPECT_EQ(t.clock.slept, 0u);
}

// On a terminal of 24 rows the frame leaves its status row out and nothing else moves.
TEST(MainMenuProgram, EscAtTheMainMenuLeadsToTheExitQuestion) {
    for (int rows : {kRows, kLeastRows}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        test::ScratchFolder folder;
        test::TestApp t;
        t.display.size.rows = rows;
        t.input.Key(keys::kEscape);
        EXPECT_FALSE(t.RunScreen([&] { RunFullScreenProgram(t.ui); }));  // waiting for the answer
        std::string row15;
        for (int c = 1; c <= kColumns; ++c) row15.push_back(static_cast<char>(t.display.shown.At(c, 15).ch));
        EXPECT_NE(row15.find("Save information to TANVERON.CFG? "), std::string::npos) << row15;
        // The frame, the main menu under the question, the question's box and shadow.
        EXPECT_TRUE(t.MatchesTop("exit_question"));
    }
}

// A resize between 24 and 25 rows at the main menu: the status row goes and
// comes back, the rest stays as it was.
TEST(MainMenuProgram, ResizeBetween24And25RowsAtTheMainMenu) {
    test::ScratchFolder folder;
    test::TestApp t;
    t.display.size.rows = kLeastRows;
    t.input.Resize(kRows);
    EXPECT_FALSE(t.RunScreen([&] { RunFullScreenProgram(t.ui); }));
    const CellGrid tall = t.display.shown;
    EXPECT_EQ(tall.rows, kRows);
    for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(tall.At(c, kRows), (Cell{' ', Attr(0, 7)})) << "column " << c;

    test::TestApp shrunk;
    shrunk.input.Resize(kLeastRows);
    EXPECT_FALSE(shrunk.RunScreen([&] { RunFullScreenProgram(shrunk.ui); }));
    CellGrid expected = tall;
    expected.rows = kLeastRows;
    EXPECT_EQ(shrunk.display.shown, expected);
}

// A save at the exit that cannot write TANVERON.CFG shows its error and goes
// back to the main menu on Exit, every answer kept; N at the next exit
// question ends without a save.
TEST(MainMenuProgram, FailedSaveAtTheExitGoesBackToTheMainMenuOnExit) {
    test::ScratchFolder folder;
    folder.Write("TANVERON.CFG", "old\r\n");
    ::chmod("TANVERON.CFG", 0444);  // refused to every user, the superuser too
    // An answer given, then Esc from the form, the form menu and the main menu;
    // Y, a key for the error, and one the short wait after it takes.
    const auto failedSave = [](test::TestApp& t) {
        t.input.Type("gosJo Sysop");
        for (std::uint16_t k : {keys::kEnter, keys::kEscape, keys::kEscape, keys::kEscape}) t.input.Key(k);
        t.input.Type("yxz");
    };
    // The main menu as the program shows it with the highlight moved to Exit.
    test::TestApp onExit;
    onExit.input.Key(keys::kEnd);
    EXPECT_FALSE(onExit.RunScreen([&] { RunFullScreenProgram(onExit.ui); }));

    test::TestApp back;
    failedSave(back);
    EXPECT_FALSE(back.RunScreen([&] { RunFullScreenProgram(back.ui); }));
    EXPECT_TRUE(back.Grid().cells == onExit.Grid().cells) << back.Dump();
    EXPECT_EQ(folder.Read("TANVERON.CFG"), "old\r\n");

    test::TestApp kept;
    failedSave(kept);
    kept.input.Type("go");
    EXPECT_FALSE(kept.RunScreen([&] { RunFullScreenProgram(kept.ui); }));
    EXPECT_NE(kept.Row(8).find("Jo Sysop"), std::string::npos) << kept.Dump();

    test::TestApp leaving;
    failedSave(leaving);
    leaving.input.Key(keys::kEnter);  // Exit, highlighted
    leaving.input.Type("n");
    EXPECT_TRUE(leaving.RunScreen([&] { RunFullScreenProgram(leaving.ui); }));
    EXPECT_EQ(folder.Read("TANVERON.CFG"), "old\r\n");
}

}  // namespace
}  // namespace tv
