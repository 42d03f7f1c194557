// The text file pager: shows a text file a page at a time with a More prompt.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "tui/screen_end.h"
#include "tui/services.h"

namespace tv {

// Shows the file; Escaped when the key that closed it was Esc.
ScreenEnd ShowTextFile(Services& ui, std::string_view viewFileName);

// One run of the pager over one file, with everything that run keeps.
class Pager {
public:
    Pager(Services& ui, std::string_view viewFileName) : ui_(ui), viewFileName_(viewFileName) {}
    ScreenEnd Run();
    // The prompt between two pages; its answer decides how paging goes on.
    void MorePrompt();

    // The line read last, for checking that paging stopped where it should.
    const std::string& LastLineRead() const { return lines_[lastRead_]; }

private:
    ScreenEnd ShowNotFound();
    void ShowNextLine();
    // Whether the line just read can wait to be laid out: while Nonstop runs
    // ahead of the terminal, a line that prints as it is, on a bottom row
    // that scrolling leaves blank.
    bool CanHold(std::string_view shown);
    // Lays out the lines held back, the oldest first.
    void LayOutHeldLines();
    ScreenEnd ShowClosingPrompt();

    Services& ui_;
    std::string viewFileName_;
    TextFile pagerFile_;
    // The lines read, as a ring: those held back while Nonstop runs ahead of
    // the terminal (at most the newest screen's height less one, all that can
    // still be on the screen when the next frame goes out; older ones have
    // scrolled off unseen and are never laid out), then room for the next one.
    std::array<std::string, kRows> lines_;
    std::size_t heldFirst_ = 0;
    std::size_t heldCount_ = 0;
    std::size_t lastRead_ = 0;
    int linesOnPage_ = 0;
    bool stopPaging_ = false;
    bool nonStop_ = false;
};

}  // namespace tv
