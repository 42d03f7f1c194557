// Keyboard services: key codes and LastKey, dropping typed-ahead keys, the pause and the timed
// wait, and the left mouse button, over a scripted input and a fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/key_names.h"
#include "tests/support/screen_probe.h"
#include "tests/support/scripted_input.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::KeyName;

std::string KeyNames(const std::vector<std::uint16_t>& codes) {
    std::string s;
    for (std::uint16_t c : codes) s += (s.empty() ? "" : " ") + KeyName(c);
    return s;
}

// A key the script ends with: reading it proves that nothing else was waiting.
constexpr std::uint16_t kSentinel = keys::kF1;

class KeyboardTest : public ::testing::Test {
protected:
    test::TestApp t;
    Keyboard& kb = t.ui.keyboard;

    std::vector<std::uint16_t> Read(std::size_t n) {
        std::vector<std::uint16_t> got;
        for (std::size_t i = 0; i < n; ++i) got.push_back(kb.ReadKey());
        return got;
    }
};

TEST_F(KeyboardTest, ReadKeyGivesCodesAndKeepsTheLastOne) {
    EXPECT_EQ(kb.LastKey(), keys::kEscape) << "before any key is read";
    t.input.Key(keys::kUp);
    t.input.Key(keys::kEscape);
    t.input.Key('a');
    EXPECT_EQ(kb.ReadKey(), 18432);
    EXPECT_EQ(kb.LastKey(), 18432);
    EXPECT_EQ(kb.ReadKey(), 27);
    EXPECT_EQ(kb.ReadKey(), 'a');
    EXPECT_EQ(kb.LastKey(), 'a');
}

TEST_F(KeyboardTest, ForgetTypedAheadDropsEveryWaitingKeyAndTheLastKey) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> typedBefore;  // sent by the terminal, not yet read
        bool takenBefore;                        // ... the first already taken into the queue
    } cases[] = {
        {"nothing typed", {}, false},
        {"typed-ahead keys are lost", {'q', 'r'}, false},
        {"a key already taken is lost", {'q', 'r'}, true},
    };
    for (const Case& c : cases) {
        test::TestApp app;
        Keyboard& k = app.ui.keyboard;
        app.input.Key(keys::kEscape);
        ASSERT_EQ(k.ReadKey(), keys::kEscape) << c.name;
        for (std::uint16_t key : c.typedBefore) app.input.Key(key);
        if (c.takenBefore) {
            ASSERT_TRUE(k.KeyAvailable()) << c.name;
        }
        app.input.pendingOnDiscard = c.typedBefore.size() - (c.takenBefore ? 1 : 0);
        app.input.Key(kSentinel);
        k.ForgetTypedAhead();
        EXPECT_NE(k.LastKey(), keys::kEscape) << c.name << ": the Esc read before is forgotten";
        EXPECT_EQ(KeyName(k.ReadKey()), KeyName(kSentinel)) << c.name;
    }
}

TEST_F(KeyboardTest, PauseForKey) {
    struct Case {
        const char* name;
        std::uint16_t keystroke;
        std::uint16_t lastKey;
        std::vector<std::uint16_t> readAfter;  // what ReadKey gives next
    } cases[] = {
        {"Esc", keys::kEscape, 3099, {kSentinel}},
        {"a letter", 'a', 3072 + 'a', {kSentinel}},
        {"Enter", keys::kEnter, 3085, {kSentinel}},
        // The character half of Up is 0; its scan code 0x48 ("H") stays waiting.
        {"an extended key", keys::kUp, 3072, {0x48, kSentinel}},
    };
    for (const Case& c : cases) {
        test::TestApp app;
        Keyboard& k = app.ui.keyboard;
        app.input.Key('z');
        ASSERT_TRUE(k.KeyAvailable());  // waiting in the queue
        app.input.Key('t');             // typed ahead, already sent
        app.input.pendingOnDiscard = 1;
        app.input.Key(c.keystroke);
        app.input.Key(kSentinel);
        k.PauseForKey();
        EXPECT_EQ(k.LastKey(), c.lastKey) << c.name;
        std::vector<std::uint16_t> got;
        for (std::size_t i = 0; i < c.readAfter.size(); ++i) got.push_back(k.ReadKey());
        EXPECT_EQ(KeyNames(got), KeyNames(c.readAfter)) << c.name;
    }
}

TEST_F(KeyboardTest, WaitForKeyWithoutAKeyLastsItsTicks) {
    const std::uint64_t start = t.clock.NowMs();
    kb.WaitForKey(10);
    const std::uint64_t waited = t.clock.NowMs() - start;
    EXPECT_GT(waited, 9u * 55u);
    EXPECT_LE(waited, 10u * 55u);
    EXPECT_EQ(kb.LastKey(), keys::kEscape);
}

TEST_F(KeyboardTest, WaitForKeyEndsAtOnceOnAKeyAndDiscardsIt) {
    t.input.Key('k');
    t.input.Key('l');  // typed ahead as well
    t.input.pendingOnDiscard = 1;
    t.input.Key(kSentinel);
    const std::uint64_t start = t.clock.NowMs();
    kb.WaitForKey(10);
    EXPECT_EQ(t.clock.NowMs(), start);
    EXPECT_EQ(kb.LastKey(), 'k');
    EXPECT_EQ(KeyName(kb.ReadKey()), KeyName(kSentinel));
}

// A timed pause lasts its ticks, shows the screen at once in a new size when
// the terminal is resized, and reads no key; Ctrl+C and a request to end cut
// it short and reach the next reader.
TEST_F(KeyboardTest, DelayFollowsAResizeAtOnceAndReadsNoKey) {
    t.StartWithRows(25);
    std::vector<std::pair<std::uint64_t, int>> sizes;  // (time, rows) of every change of the frame's height
    t.display.onPresent = [&](const CellGrid& grid) {
        if (sizes.empty() || sizes.back().second != grid.rows) sizes.emplace_back(t.clock.now, grid.rows);
    };
    const std::uint64_t start = t.clock.now;
    t.input.Resize(24);
    t.input.Resize(25);
    t.input.Key('y');
    t.input.Key(kSentinel);
    kb.Delay(55);
    EXPECT_NEAR(static_cast<double>(t.clock.now - start), 3022.0, 1.0);
    const std::vector<std::pair<std::uint64_t, int>> atOnce = {{start, 25}, {start, 24}, {start, 25}};
    EXPECT_EQ(sizes, atOnce) << "each new size shown before any time passes";
    EXPECT_EQ(KeyNames(Read(2)), KeyNames({'y', kSentinel})) << "the keys wait for the next reader";

    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "request to end" : "Ctrl+C");
        const std::uint64_t before = t.clock.now;
        end ? t.input.End(15) : t.input.Interrupt();
        t.input.Key('n');
        kb.Delay(55);
        EXPECT_EQ(t.clock.now, before) << "cut short";
        if (end) EXPECT_THROW(kb.ReadKey(), EndRequested);
        else EXPECT_THROW(kb.ReadKey(), Interrupted);
        EXPECT_EQ(kb.ReadKey(), 'n') << "the key typed after it is kept";
    }
}

TEST_F(KeyboardTest, FlushKeysKeepsTheLastDiscardedKey) {
    t.input.Key('x');
    ASSERT_TRUE(kb.KeyAvailable());
    kb.FlushKeys();
    EXPECT_EQ(kb.LastKey(), 'x');
    EXPECT_FALSE(kb.KeyAvailable());
    kb.FlushKeys();
    EXPECT_EQ(kb.LastKey(), 'x') << "nothing waiting: LastKey unchanged";
}

TEST_F(KeyboardTest, ReadKeyDirectLeavesLastKeyAndIgnoresTheMouse) {
    kb.DetectMouse();
    t.input.Mouse(true, 3, 4);
    t.input.Key('a');
    EXPECT_EQ(kb.ReadKeyDirect(), 'a');
    EXPECT_EQ(kb.LastKey(), keys::kEscape);
}

TEST_F(KeyboardTest, HeldButtonReadsAsEnterUntilReleased) {
    t.input.Mouse(true, 5, 7);
    t.input.Key('b');
    EXPECT_EQ(kb.ReadKey(), 'b') << "before a mouse has been looked for, the button means nothing";

    kb.DetectMouse();
    ASSERT_TRUE(kb.MousePresent());
    t.input.Mouse(true, 5, 7);
    EXPECT_EQ(kb.ReadKey(), keys::kEnter);
    EXPECT_EQ(kb.ReadKey(), keys::kEnter) << "every call while the button is held";
    EXPECT_EQ(kb.LastKey(), keys::kEnter);
    t.input.Mouse(false, 5, 7);
    t.input.Key('c');
    EXPECT_EQ(kb.ReadKey(), 'c');
    EXPECT_THROW(kb.ReadKey(), ScriptExhausted) << "released: ReadKey waits for a key";
}

TEST_F(KeyboardTest, MouseButtonDownRecordsTheCellWhileDown) {
    kb.DetectMouse();
    t.input.Mouse(true, 12, 6);
    t.input.Mouse(false, 30, 20);  // a quick click: both reports arrive together
    EXPECT_TRUE(kb.MouseButtonDown());
    EXPECT_EQ(kb.MouseColumn(), 12);
    EXPECT_EQ(kb.MouseRow(), 6);
    EXPECT_FALSE(kb.MouseButtonDown()) << "the release is seen by the next look";
    EXPECT_EQ(kb.MouseColumn(), 12);
    EXPECT_EQ(kb.MouseRow(), 6);
}

TEST_F(KeyboardTest, WithoutAMouseTheButtonIsNeverDown) {
    t.input.mouseAvailable = false;
    kb.DetectMouse();
    EXPECT_TRUE(kb.MouseLooked());
    EXPECT_FALSE(kb.MousePresent());
    t.input.Mouse(true, 1, 1);
    EXPECT_FALSE(kb.MouseButtonDown());
}

// A resize taken while a key is awaited: ReadKeyUnlessResized returns at
// once, each resize on its own and the keys still waiting; ReadKey goes on
// waiting. Neither changes LastKey for a resize.
TEST_F(KeyboardTest, AResizeEndsReadKeyUnlessResized) {
    t.input.Key('a');
    t.input.Resize(kLeastRows);
    t.input.Resize(kRows);
    t.input.Key('b');
    t.input.Resize(kLeastRows);
    t.input.Key('c');
    t.input.Resize(kLeastRows);  // the size it has already: nothing to lay out again
    t.input.Key(kSentinel);
    EXPECT_EQ(kb.ReadKeyUnlessResized(), std::optional<std::uint16_t>('a'));
    EXPECT_EQ(kb.ReadKeyUnlessResized(), std::nullopt);
    EXPECT_EQ(t.ui.screen.Size().rows, kLeastRows);
    EXPECT_EQ(kb.ReadKeyUnlessResized(), std::nullopt);
    EXPECT_EQ(t.ui.screen.Size().rows, kRows);
    EXPECT_EQ(kb.LastKey(), 'a');
    EXPECT_EQ(kb.ReadKeyUnlessResized(), std::optional<std::uint16_t>('b'));
    EXPECT_EQ(KeyNames(Read(2)), "'c' F1") << "ReadKey waits on past a resize";
}

TEST_F(KeyboardTest, TheScreenIsShownBeforeWaiting) {
    t.ui.screen.Locate(1, 1);
    t.ui.screen.PrintText("Waiting");
    EXPECT_THROW(kb.ReadKey(), ScriptExhausted);
    EXPECT_EQ(t.display.shown, test::GridOf(t.ui.screen));
}

}  // namespace
}  // namespace tv
