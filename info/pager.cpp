// The text file pager: shows one text file on the whole screen
// like a teletype, 22 lines a page (21 on a screen of 24 rows) with a More
// prompt between pages (Continue, Stop or Nonstop), then a closing prompt. It
// reads one line at a time and keeps nothing else of the file, so a file of any
// size costs the same memory. A prompt that waits while the terminal is resized
// shows the page again laid out for the new height.
#include "info/pager.h"

#include "program/packet_folder.h"
#include "program/pager_prompts.h"

#include <optional>
#include <string>
#include <string_view>

#include "tui/line_input.h"

namespace tv {

namespace {

constexpr int kDefaultAnswerColumn = 42;  // the C of the trailing "[C]"

// A page fills the screen but its last three rows: 22 lines on 25 rows, the
// More prompt on the row above the last.
int LinesPerPage(const Screen& screen) { return screen.Size().rows - 3; }
int PromptRow(const Screen& screen) { return screen.Size().rows - 1; }

constexpr Colours kText{Colour::White, Colour::Black};

// The prompts' pieces in their colours: yellow, the keys bright white, the
// word More bright red.
constexpr Colour ColourOf(Tone tone) {
    // clang-format off
    switch (tone) {
        case Tone::Plain: return Colour::Yellow;
        case Tone::Bright: return Colour::BrightWhite;
        case Tone::Alert: return Colour::BrightRed;
    }
    // clang-format on
    return Colour::Yellow;
}

template <std::size_t N>
void PrintPieces(Screen& screen, const PromptPiece (&pieces)[N]) {
    for (const PromptPiece& piece : pieces) {
        screen.SetColour({ColourOf(piece.tone), Colour::Black});
        screen.PrintText(piece.text);
    }
}

ScreenEnd EndedBy(std::uint16_t key) { return key == keys::kEscape ? ScreenEnd::Escaped : ScreenEnd::Done; }

// Where teletype output stands: the height of the screen it was printed on and
// the cursor's row.
struct PrintedOn {
    explicit PrintedOn(const Screen& screen) : rows(screen.Size().rows), cursorRow(screen.CursorRow()) {}
    // How far the output moves up (down when negative) on a screen `newRows`
    // high: output that has reached the bottom (the screen has scrolled) stays
    // at the bottom, any other stays at the top.
    int ShiftFor(int newRows) const { return cursorRow == rows ? rows - newRows : 0; }
    int rows;
    int cursorRow;
};

// The page as it stood when a prompt came, kept while the prompt waits and put
// back when it ends, each time laid out for the screen's height then.
class KeptPage {
public:
    explicit KeptPage(Screen& screen) : screen_(screen), printed_(screen), handle_(screen.SaveScreen()) {}
    ~KeptPage() { PutBack(); }
    KeptPage(const KeptPage&) = delete;
    KeptPage& operator=(const KeptPage&) = delete;
    // Shows the page for the screen's height now, and keeps it on.
    void Show() {
        screen_.RestoreScreen(handle_);
        handle_ = screen_.SaveScreen();
        Fit();
    }

private:
    void PutBack() {
        screen_.RestoreScreen(handle_);
        Fit();
    }
    void Fit() { screen_.ScrollRows(printed_.ShiftFor(screen_.Size().rows), kText); }

    Screen& screen_;
    PrintedOn printed_;
    int handle_;
};

}  // namespace

ScreenEnd ShowTextFile(Services& ui, std::string_view viewFileName) { return Pager(ui, viewFileName).Run(); }

ScreenEnd Pager::ShowNotFound() {
    Screen& screen = ui_.screen;
    screen.ClearScreen(kText);
    PrintLine(screen, viewFileName_ + kNotFound);
    screen.PrintRaw("\r\n");
    PrintLine(screen, kPressAnyKey);
    return EndedBy(ui_.keyboard.ReadKey());
}

void Pager::ShowNextLine() {
    Screen& screen = ui_.screen;
    std::string& line = lines_[(heldFirst_ + heldCount_) % lines_.size()];
    ReadLine(pagerFile_, line);  // a failed read shows as an empty line
    const std::string_view shown = std::string_view(line).substr(0, kShownWidth);
    screen.SetColour(kText);
    if (CanHold(shown)) {
        // Held back; with a screen's height less one of lines after it, the
        // oldest held line would have scrolled off before any frame showed it.
        if (heldCount_ + 1 < static_cast<std::size_t>(screen.Size().rows)) ++heldCount_;
        else heldFirst_ = (heldFirst_ + 1) % lines_.size();
        return;
    }
    LayOutHeldLines();
    PrintLine(screen, shown);
}

bool Pager::CanHold(std::string_view shown) {
    // Each such line would be printed on a blank bottom row in the text's
    // colour and leave one behind as it scrolls up, so a line dropped unseen
    // changes nothing but the row it scrolls away, and the held lines laid
    // out on that row when a frame is due give the screen all of them would
    // have given.
    Screen& screen = ui_.screen;
    return nonStop_ && screen.PrintsAsIs(shown) && (heldCount_ > 0 || screen.AtBlankBottomRow());
}

void Pager::LayOutHeldLines() {
    Screen& screen = ui_.screen;
    for (; heldCount_ > 0; --heldCount_) {
        screen.SetColour(kText);
        PrintLine(screen, std::string_view(lines_[heldFirst_]).substr(0, kShownWidth));
        heldFirst_ = (heldFirst_ + 1) % lines_.size();
    }
}

ScreenEnd Pager::ShowClosingPrompt() {
    Screen& screen = ui_.screen;
    screen.SetColour(kText);
    PrintLine(screen, " ");
    PrintPieces(screen, kClosingPrompt);
    // Each resize lays the last page and the prompt out again from this copy,
    // so a row that a smaller screen had no room for comes back.
    const PrintedOn printed(screen);
    const int cursorColumn = screen.CursorColumn();
    KeptPage lastPage(screen);
    for (;;) {
        if (const std::optional<std::uint16_t> key = ui_.keyboard.ReadKeyUnlessResized()) return EndedBy(*key);
        lastPage.Show();
        // The cursor after the prompt moves with the text.
        screen.Locate(cursorColumn, printed.cursorRow - printed.ShiftFor(screen.Size().rows));
    }
}

ScreenEnd Pager::Run() {
    // A long line is skipped in one read, which may go through gigabytes:
    // Ctrl+C and a request to end are answered meanwhile.
    pagerFile_.whileReading = [this] { ui_.keyboard.TakeInterrupts(); };
    // A file that exists but cannot be opened reads as one empty line.
    if (!OpenDocument(ui_.env, pagerFile_, viewFileName_)) return ShowNotFound();
    Screen& screen = ui_.screen;
    screen.ClearScreen(kText);

    while (!stopPaging_) {
        ShowNextLine();
        if (++linesOnPage_ >= LinesPerPage(screen)) {
            linesOnPage_ = 0;
            if (!nonStop_) MorePrompt();
        }
        // The page-full test comes first: a full last page still gets its prompt.
        if (AtEndOfFile(pagerFile_)) stopPaging_ = true;
        // Non-stop output is shown running at frame rate, not line by line.
        if (screen.FrameDue()) {
            LayOutHeldLines();
            screen.Present();
        }
    }
    LayOutHeldLines();

    CloseTextFile(pagerFile_);
    screen.HideCursor();
    const ScreenEnd end = ShowClosingPrompt();
    screen.ShowCursor();
    return end;
}

void Pager::MorePrompt() {
    Screen& screen = ui_.screen;
    KeptPage underPrompt(screen);
    std::optional<std::uint16_t> key;
    for (;;) {
        const int promptRow = PromptRow(screen);
        screen.SetColour(kText);
        screen.Locate(1, promptRow);
        screen.PrintText(std::string(kShownWidth, ' '));
        screen.Locate(1, promptRow);
        PrintPieces(screen, kMorePrompt);
        screen.Locate(kDefaultAnswerColumn, promptRow);
        if ((key = ui_.keyboard.ReadKeyUnlessResized())) break;
        underPrompt.Show();  // resized: the page laid out again, then the prompt
    }

    switch (MoreAnswerFor(*key)) {
        case MoreAnswer::Stop:
            stopPaging_ = true;
            break;
        case MoreAnswer::NonStop:
            nonStop_ = true;
            break;
        case MoreAnswer::Continue:
            stopPaging_ = false;
            break;
    }

    PrintLine(screen, " ");
}

}  // namespace tv
