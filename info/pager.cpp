// The text file pager: shows one text file on the whole screen
// like a teletype, 22 lines a page with a More prompt between pages (Continue,
// Stop or Nonstop), then a closing prompt. It reads one line at a time and keeps
// nothing else of the file, so a file of any size costs the same memory.
#include "info/pager.h"

#include "info/packet_folder.h"

#include <string>
#include <string_view>


namespace tv {

namespace {

constexpr int kLinesPerPage = 22;
constexpr std::size_t kShownWidth = 79;  // column 80 stays free, so a line never wraps
constexpr int kPromptRow = 24;
constexpr int kDefaultAnswerColumn = 42;  // the C of the trailing "[C]"

constexpr Colours kText{Colour::White, Colour::Black};

struct Piece {
    const char* text;
    Colour fore;
};

constexpr Colour kBrightRed = Colour::BrightRed, kYellow = Colour::Yellow, kBrightWhite = Colour::BrightWhite;

// "-More- [C]ontinue, [S]top or [N]onstop: [C]", the key letters stand out.
constexpr Piece kMorePrompt[] = {
    {"-", kBrightWhite}, {"More", kBrightRed}, {"-", kBrightWhite},  {" [", kYellow},       {"C", kBrightWhite},
    {"]ontinue", kYellow}, {",", kBrightWhite}, {" [", kYellow},      {"S", kBrightWhite},   {"]top or [", kYellow},
    {"N", kBrightWhite},  {"]onstop", kYellow}, {": ", kBrightWhite}, {"[C]", kYellow},
};

constexpr Piece kClosingPrompt[] = {
    {"Press [", kYellow},
    {"ENTER", kBrightWhite},
    {"] to continue", kYellow},
    {".", kBrightWhite},
};

template <std::size_t N>
void PrintPieces(Screen& screen, const Piece (&pieces)[N]) {
    for (const Piece& piece : pieces) {
        screen.SetColour({piece.fore, Colour::Black});
        screen.PrintText(piece.text);
    }
}

// One line of teletype output at the cursor: the text, then CR LF.
void PrintLine(Screen& screen, std::string_view text) {
    screen.PrintText(text);
    screen.PrintRaw("\r\n");
    screen.ResetColour();
}

ScreenEnd EndedBy(std::uint16_t key) { return key == keys::kEscape ? ScreenEnd::Escaped : ScreenEnd::Done; }

}  // namespace

ScreenEnd ShowTextFile(Services& ui, std::string_view viewFileName) { return Pager(ui, viewFileName).Run(); }

ScreenEnd Pager::ShowNotFound() {
    Screen& screen = ui_.screen;
    screen.ClearScreen(kText);
    PrintLine(screen, viewFileName_ + " - File not found!");
    screen.PrintRaw("\r\n");
    PrintLine(screen, "Press any key ...");
    return EndedBy(ui_.keyboard.ReadKey());
}

void Pager::ShowNextLine() {
    Screen& screen = ui_.screen;
    lastRead_ = (heldFirst_ + heldCount_) % lines_.size();
    std::string& line = lines_[lastRead_];
    ReadLine(pagerFile_, line);  // a failed read shows as an empty line
    const std::string_view shown = std::string_view(line).substr(0, kShownWidth);
    screen.SetColour(kText);
    if (CanHold(shown)) {
        // Held back; with kRows - 1 lines after it, the oldest held line would
        // have scrolled off before any frame showed it.
        if (heldCount_ + 1 < lines_.size()) ++heldCount_;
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
    return EndedBy(ui_.keyboard.ReadKey());
}

ScreenEnd Pager::Run() {
    // A file that exists but cannot be opened reads as one empty line.
    if (FileExists(ui_.env, viewFileName_)) {
        OpenTextFile(ui_.env, pagerFile_, viewFileName_, TextFile::Mode::Read);
    } else if (const auto installed = InstalledDocument(ui_.env, viewFileName_)) {
        OpenHostTextFile(pagerFile_, *installed);
    } else {
        return ShowNotFound();
    }
    Screen& screen = ui_.screen;
    screen.ClearScreen(kText);

    while (!stopPaging_) {
        ShowNextLine();
        if (++linesOnPage_ >= kLinesPerPage) {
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
    const ScreenSnapshot underPrompt(screen);
    screen.SetColour(kText);
    screen.Locate(1, kPromptRow);
    screen.PrintText(std::string(kShownWidth, ' '));
    screen.Locate(1, kPromptRow);
    PrintPieces(screen, kMorePrompt);
    screen.Locate(kDefaultAnswerColumn, kPromptRow);

    switch (ui_.keyboard.ReadKey()) {
        case 'S':
        case 's':
            stopPaging_ = true;
            break;
        case 'C':
        case 'c':
            stopPaging_ = false;
            break;
        case 'N':
        case 'n':
            nonStop_ = true;
            break;
        default:  // any other key continues
            break;
    }

    PrintLine(screen, " ");
}

}  // namespace tv
