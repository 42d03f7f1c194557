// Screen output services: the cell grid with the current colour and cursor, and
// every drawing operation the screens use (clear, colour, locate, print with
// colour tags, teletype output, boxes, fills, whole-screen save and restore).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/environment.h"
#include "platform/term/cell_grid.h"
#include "platform/term/display.h"
#include "platform/term/frame_pacer.h"
#include "text/colour_tags.h"
#include "text/output_sink.h"
#include "tui/drawing.h"
#include "tui/presenter.h"

namespace tv {

// The screen is also where a command's output goes when it is not redirected
// (OutputSink): teletype output at the cursor, sent while it runs.
class Screen : public Presenter, public OutputSink {
public:
    // Frames go to the display at the pace the pacer keeps.
    Screen(Display& display, FramePacer& pacer, const Environment& env);

    // Reads the display: monochrome or colour, and its size (FollowDisplaySize).
    void DetectDisplay();
    // Takes the display's size as the screen's. The cells stay where they are:
    // a screen of 24 rows shows the first 24 of the grid's 25, and the 25th
    // keeps what was drawn there (the frame's status row) for when the screen
    // grows again. The cursor stays inside the screen. True when the size changed.
    bool FollowDisplaySize() override;
    // The screen's size, the one place every screen takes it from.
    Geometry Size() const { return {kColumns, rows_}; }
    // Moves every row of the grid `count` rows up (down when negative); the rows
    // that come in at the other edge are blank in the colours. The cursor stays.
    void ScrollRows(int count, Colours blank);
    void ClearScreen(Colours colours);
    void SetColour(Colours colours);
    void ResetColour();
    void Locate(int column, int row);
    void PrintText(std::string_view text);
    void PrintRaw(std::string_view text);
    void HideCursor();
    void ShowCursor();
    // The frame in the colours, its inside blanked to black on the background.
    void DrawBox(Rect rect, BoxStyle style, Colours colours);
    // Every cell of the rectangle gets the first character of the expanded text.
    void FillRect(Rect rect, std::string_view fill, Colours colours);
    // Whole-screen copies; saves nest, and restoring one releases the later ones.
    // Screens use ScreenSnapshot below rather than these.
    int SaveScreen();
    void RestoreScreen(int handle);
    std::string Expand(std::string_view text) const;

    // One character through the console's character output, as PrintText writes
    // it (7 bell, 8 back, 9 tab, 10 LF, 13 CR, others in the current colour).
    void PutChar(std::uint8_t c);

    // The whole colour state (current, base, blink, reverse), so that a routine
    // drawing in colours of its own can leave the caller's colours as they were.
    struct ColourState {
        Colour fore, back;
        bool blink;
        Colour baseFore, baseBack;
        bool reverse;
    };
    ColourState SaveColours() const;
    void RestoreColours(const ColourState& state);
    // Writes the character as a glyph (no control meaning) at the cursor in the
    // given colour and moves the cursor one cell on, wrapping to the next row but
    // never scrolling; the current colour is not changed.
    void PutCell(std::uint8_t c, Colours colours);

    // Sends the grid to the display; called whenever the program is about to wait.
    void Present() override;
    // Called by output that runs without waits (a line of a document, a chunk
    // of a command's output), so it is still seen running: sends the grid when
    // the pacer has a frame due.
    void PresentIfDue();
    // The same question without the sending, for output that lays out only
    // what a frame will show: true when the pacer has a frame due now.
    bool FrameDue() { return pacer_.FrameDue(); }

    // For teletype output that skips lines no frame would show: true when
    // PrintText would put exactly the text's characters into consecutive
    // cells in the current colour (nothing expanded, no tag, no character
    // the output acts on).
    bool PrintsAsIs(std::string_view text);
    // True when the cursor stands at the start of the bottom row and that row
    // is blank in the current colour, as scrolling leaves it after a line
    // printed that way.
    bool AtBlankBottomRow() const;

    // Command output: PrintRaw of the text, sent when a frame is due; a tab
    // as PutChar shows it; Show presents.
    void Write(std::string_view text) override;
    void Tab() override;
    void Show() override;

    int CursorColumn() const { return grid_.cursorColumn; }
    int CursorRow() const { return grid_.cursorRow; }
    std::uint8_t CurrentAttribute() const;
    bool Monochrome() const { return monochrome_; }

private:
    // The tests read the grid (tests/support/screen_probe.h).
    friend struct ScreenProbe;
    // The cell at a 1-based column and row of the grid. Scrolling turns the
    // rows of the screen as a ring (rowBase_ is the stored row the screen's
    // first row is in), so a line feed at the bottom clears one row instead of
    // moving all of them; a grid row below the screen stays in its place.
    Cell& At(int column, int row) { return grid_.cells[Stored(column, row)]; }
    const Cell& At(int column, int row) const { return grid_.cells[Stored(column, row)]; }
    std::size_t Stored(int column, int row) const {
        int stored = row - 1;
        if (row <= rows_) {
            stored += rowBase_;
            if (stored >= rows_) stored -= rows_;
        }
        return static_cast<std::size_t>(stored * kColumns + column - 1);
    }
    // Puts the rows back in screen order, for everyone who reads the grid whole.
    void Unroll() const;
    void WriteCell(std::uint8_t c);
    // Prints ordinary characters from the front of the text; returns how many
    // characters it used (at least one).
    std::size_t PrintPlainRun(std::string_view text);
    void LineFeed();
    void ScrollUp();
    void ApplyTag(const ColourTag& tag);
    Colour MapTagColour(Colour fore) const;

    Display& display_;
    FramePacer& pacer_;
    const Environment& env_;
    mutable CellGrid grid_;
    mutable int rowBase_ = 0;
    int rows_ = kRows;          // the screen's height: the grid's first rows_ rows are shown
    std::string expandBuffer_;  // reused, so printing costs no allocation per line
    bool monochrome_ = false;
    Colour fore_ = Colour::White, back_ = Colour::Black;
    bool blink_ = false;
    Colour baseFore_ = Colour::White, baseBack_ = Colour::Black;
    bool reverse_ = false;
    std::vector<std::vector<Cell>> saved_;
};

// The whole screen as it was when the snapshot was taken, put back when the
// snapshot goes out of scope, on every way out of the routine that took it.
class ScreenSnapshot {
public:
    explicit ScreenSnapshot(Screen& screen) : screen_(screen), handle_(screen.SaveScreen()) {}
    ~ScreenSnapshot() { screen_.RestoreScreen(handle_); }
    ScreenSnapshot(const ScreenSnapshot&) = delete;
    ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

private:
    Screen& screen_;
    int handle_;
};

}  // namespace tv
