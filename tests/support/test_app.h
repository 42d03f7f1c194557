// The screen services on a headless display with a scripted keyboard and a
// fake clock, for screen tests.
#pragma once
#include <string>

#include "platform/os/clock.h"
#include "platform/os/environment.h"
#include "platform/os/input.h"
#include "platform/term/caps_lock.h"
#include "platform/term/display.h"
#include "platform/term/frame_pacer.h"
#include "tests/support/fake_clock.h"
#include "tests/support/golden.h"
#include "tests/support/headless_display.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/screen_probe.h"
#include "tests/support/scripted_input.h"
#include "tui/services.h"

namespace tv::test {

struct TestDevices {
    FakeClock clock;
    ScriptedInput input{clock};
    HeadlessDisplay display;
    FramePacer pacer{clock};
    FakeCapsLock capsLock;
    Environment env;
};

struct TestApp : TestDevices {
    TestApp() : ui(Devices{display, pacer, input, clock, capsLock, env}) {
        env.parameters = {"/usr/bin/tanveron"};
        input.resizeDisplay = [this](int rows) { display.size.rows = rows; };
    }
    // The display made `rows` high before the screen routine starts, as the
    // program finds it at start-up.
    void StartWithRows(int rows) {
        display.size.rows = rows;
        ui.screen.DetectDisplay();
    }

    // Runs a screen routine until it returns (true) or waits for input the
    // script does not have (false). The accessors below then read the screen
    // as it stands on return, or as it was shown while the routine waited
    // (what lay under a sub-screen is restored as the routine unwinds).
    template <typename Routine>
    bool RunScreen(Routine&& routine) {
        waiting_ = false;
        try {
            routine();
            return true;
        } catch (const ScriptExhausted&) {
            waiting_ = true;
            return false;
        }
    }
    // The grid the accessors read.
    const CellGrid& Grid() const { return waiting_ ? display.shown : test::GridOf(ui.screen); }

    // Row of the program's grid as CP437 text (80 characters).
    std::string Row(int row) const;
    // Columns first..last of a row as CP437 text.
    std::string Text(int column, int row, int width) const;
    std::uint8_t Char(int column, int row) const { return Grid().At(column, row).ch; }
    std::uint8_t Attr(int column, int row) const { return Grid().At(column, row).attr; }
    // Every row joined with newlines, for failure messages.
    std::string Dump() const;
    // The whole grid against the golden screen of that name.
    ::testing::AssertionResult Matches(const std::string& goldenName) const {
        return MatchesGolden(Grid(), goldenName);
    }
    // The grid against the golden screen less the rows the display does not
    // have (none on 25 rows: the same as Matches).
    ::testing::AssertionResult MatchesTop(const std::string& goldenName) const {
        return MatchesGoldenTop(Grid(), goldenName);
    }

    Services ui;

private:
    bool waiting_ = false;
};

constexpr std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>(bg * 16 + fg); }
// Colours from the PC's numbers, as the tests write them beside Attr.
constexpr Colours Pc(int fg, int bg) { return {static_cast<Colour>(fg), static_cast<Colour>(bg)}; }

}  // namespace tv::test
