// Screen output services: the cell grid with the current colour and cursor, and
// every drawing operation the screens use (clear, colour, locate, print with
// colour tags, teletype output, boxes, fills, whole-screen save and restore).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/environment.h"

namespace tv {

class Screen {
public:
    Screen(Display& display, Clock& clock, const Environment& env);

    void DetectDisplay();
    void ClearScreen(int fg, int bg);
    void SetColour(int fg, int bg);
    void ResetColour();
    void Locate(int column, int row);
    void PrintText(std::string_view text);
    void PrintRaw(std::string_view text);
    void HideCursor();
    void ShowCursor();
    void DrawBox(int style, int fg, int bg, int height, int width, int column, int row);
    void FillRect(int fg, int bg, std::string_view text, int height, int width, int column, int row);
    int SaveScreen();
    void RestoreScreen(int handle);
    void Delay(int ticks);
    std::string Expand(std::string_view text) const;

    // One character through the console's character output, as PrintText writes
    // it (7 bell, 8 back, 9 tab, 10 LF, 13 CR, others in the current colour).
    void PutChar(std::uint8_t c);

    // The whole colour state (current, base, blink, reverse), so that a routine
    // drawing in colours of its own can leave the caller's colours as they were.
    struct ColourState {
        int fore, back;
        bool blink;
        int baseFore, baseBack;
        bool reverse;
    };
    ColourState SaveColours() const;
    void RestoreColours(const ColourState& state);
    // Writes the character as a glyph (no control meaning) at the cursor in the
    // given colour and moves the cursor one cell on, wrapping to the next row but
    // never scrolling; the current colour is not changed.
    void PutCell(std::uint8_t c, int fg, int bg);

    // Sends the grid to the display; called whenever the program is about to wait.
    void Present();
    // Sends the grid if the last send is older than a frame (about 60 a second), so
    // long output without waits is still seen running.
    void PresentIfDue();

    const CellGrid& Grid() const { return grid_; }
    int CursorColumn() const { return grid_.cursorColumn; }
    int CursorRow() const { return grid_.cursorRow; }
    std::uint8_t CurrentAttribute() const;
    bool Monochrome() const { return monochrome_; }
    const Environment& Env() const { return env_; }

    // Menu engine option: boxes get their built-in shadow while it is on.
    bool boxShadow = false;

private:
    void WriteCell(std::uint8_t c);
    // Prints ordinary characters from the front of the text; returns how many
    // characters it used (at least one).
    std::size_t PrintPlainRun(std::string_view text);
    void LineFeed();
    void ScrollUp();
    bool ApplyTag(std::string_view name);
    int MapTagColour(int fg) const;

    Display& display_;
    Clock& clock_;
    const Environment& env_;
    CellGrid grid_;
    bool monochrome_ = false;
    int fore_ = 7, back_ = 0;
    bool blink_ = false;
    int baseFore_ = 7, baseBack_ = 0;
    bool reverse_ = false;
    std::vector<std::vector<Cell>> saved_;
    std::uint64_t lastPresentMs_ = 0;
    unsigned presentChecks_ = 0;
};

}  // namespace tv
