// Fuzzes text expansion and printing with colour tags: any bytes, printed at any
// cursor position in any colour, must stay inside the grid and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/environment.h"
#include "platform/term/display.h"
#include "platform/term/frame_pacer.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless_display.h"
#include "text/expand_text.h"
#include "tui/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    static tv::FakeClock clock;
    static tv::HeadlessDisplay display;
    static tv::FramePacer pacer(clock);
    tv::Environment env;
    env.parameters = {"tanveron", "one"};
    env.Set("SYSOP", "Bob <red>");
    display.monochrome = (data[0] & 1) != 0;
    tv::Screen screen(display, pacer, env);
    screen.DetectDisplay();
    screen.SetColour({static_cast<tv::Colour>(data[0] >> 4), static_cast<tv::Colour>(data[1] & 7)});
    screen.Locate(1 + data[1] % 80, 1 + data[2] % 25);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    if (tv::ExpandText(text, env).size() > tv::kExpandedMax) __builtin_trap();
    screen.PrintText(text);
    screen.PrintRaw(text);
    if (screen.CursorColumn() < 1 || screen.CursorColumn() > 80 || screen.CursorRow() < 1 || screen.CursorRow() > 25)
        __builtin_trap();
    return 0;
}
