// The line mode's menus: how items are listed, and what each answer chooses.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "line/numbered_menu.h"
#include "program/menus.h"
#include "record/field_table.h"
#include "tests/line/scripted_lines.h"

namespace tv {
namespace {

std::vector<NumberedItem> MainMenuItems() {
    std::vector<NumberedItem> items;
    for (const char* text : kMainMenuTexts) items.push_back({text, std::nullopt});
    return items;
}

// The system form's field menu, Exit last.
std::vector<NumberedItem> SystemFormItems() {
    std::vector<NumberedItem> items;
    for (const RecordField& field : FormFields(Form::System)) items.push_back({field.item, std::nullopt});
    items.push_back({kFormExitText, std::nullopt});
    return items;
}

TEST(NumberedMenu, ListsEachItemWithItsNumberAndHotKey) {
    test::ScriptedLines device({"1"});
    LineConsole console(device);
    RunNumberedMenu(console, "Main Menu", MainMenuItems(), 1);
    const std::vector<std::string> lines = device.SaidLines();
    const std::vector<std::string> expected = {
        "",
        "Main Menu",
        "  1) Examine Information Packet [E]",
        "  2) History of Tanveron [H]",
        "  3) Generate Application Form [G]",
        "  4) Exit this program [X]",
        "Choose 1-4 or a letter; Enter for 1, q to go back: 1",
    };
    EXPECT_EQ(lines, expected);
}

TEST(NumberedMenu, DigitHotKeysAreNotNamedAndValuesFollowTheName) {
    std::vector<NumberedItem> items = SystemFormItems();
    items[9].value = "Doors";
    EXPECT_EQ(ListedItem(10, items[9]), " 10) Features 1: Doors");
    EXPECT_EQ(ListedItem(6, items[5]), "  6) Your BBS's .QWK packet ID [B]");
    EXPECT_EQ(ListedItem(12, items[11]), " 12) Exit [X]");
}

struct Case {
    const char* name;
    std::vector<std::string> answers;
    int highlight;
    int chosen;
    int questions;  // how often the question was asked
};

TEST(NumberedMenu, EachAnswerChoosesAsTheFullScreenMenuWould) {
    const Case cases[] = {
        {"a number", {"3"}, 1, 3, 1},
        {"a number with blanks", {"  2 "}, 1, 2, 1},
        {"a hot key", {"h"}, 1, 2, 1},
        {"a hot key in upper case", {"G"}, 1, 3, 1},
        {"Enter takes the highlighted item", {""}, 3, 3, 1},
        {"q goes back", {"q"}, 2, 0, 1},
        {"Esc goes back", {"\x1b"}, 2, 0, 1},
        {"a cursor key is a key, no answer: Enter's item", {"\x1b[A"}, 2, 2, 1},
        {"the Exit item's hot key", {"x"}, 1, 4, 1},
        {"a number out of range, then a good one", {"5", "4"}, 1, 4, 2},
        {"zero", {"0", "1"}, 1, 1, 2},
        {"a letter no item has", {"z", "e"}, 1, 1, 2},
        {"a word", {"exit", "x"}, 1, 4, 2},
    };
    for (const Case& c : cases) {
        test::ScriptedLines device(c.answers);
        LineConsole console(device);
        EXPECT_EQ(RunNumberedMenu(console, "Main Menu", MainMenuItems(), c.highlight), c.chosen) << c.name;
        EXPECT_EQ(device.reads, c.questions) << c.name;
        EXPECT_EQ(device.Said("Please answer with a number from 1 to 4"), c.questions > 1) << c.name;
    }
}

TEST(NumberedMenu, AHotKeyTwoItemsShareLeadsToTheNextAfterTheHighlight) {
    struct HotKeyCase {
        int highlight;
        int chosen;
    };
    // B is the hot key of the BBS's Name (1) and of the packet id (6).
    for (const HotKeyCase c : {HotKeyCase{1, 6}, HotKeyCase{5, 6}, HotKeyCase{6, 1}, HotKeyCase{12, 1}}) {
        test::ScriptedLines device({"b"});
        LineConsole console(device);
        EXPECT_EQ(RunNumberedMenu(console, "System Information", SystemFormItems(), c.highlight), c.chosen)
            << "from item " << c.highlight;
    }
}

TEST(NumberedMenu, DigitsChooseByNumberNotByHotKey) {
    test::ScriptedLines device({"1"});
    LineConsole console(device);
    EXPECT_EQ(RunNumberedMenu(console, "System Information", SystemFormItems(), 5), 1);
}

TEST(NumberedMenu, AnAnswerFromAPipeIsShownAfterTheQuestion) {
    test::ScriptedLines device({"h"});
    device.echoes = false;
    LineConsole console(device);
    RunNumberedMenu(console, "Main Menu", MainMenuItems(), 1);
    EXPECT_EQ(device.SaidLines().back(), "Choose 1-4 or a letter; Enter for 1, q to go back: h");
}

TEST(NumberedMenu, CtrlCAndTheEndOfInputEndTheQuestion) {
    {
        test::ScriptedLines device;
        device.Interrupt();
        LineConsole console(device);
        EXPECT_THROW(RunNumberedMenu(console, "Main Menu", MainMenuItems(), 1), Interrupted);
    }
    {
        test::ScriptedLines device;
        LineConsole console(device);
        EXPECT_THROW(RunNumberedMenu(console, "Main Menu", MainMenuItems(), 1), Disconnected);
    }
    {
        test::ScriptedLines device;
        device.End(SIGHUP);
        LineConsole console(device);
        try {
            RunNumberedMenu(console, "Main Menu", MainMenuItems(), 1);
            ADD_FAILURE() << "no end";
        } catch (const EndRequested& end) {
            EXPECT_EQ(end.signal, SIGHUP);
        }
    }
}

}  // namespace
}  // namespace tv
