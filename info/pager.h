// The text file pager: shows a text file a page at a time with a More prompt.
#pragma once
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
    const std::string& LastLineRead() const { return pagerLine_; }

private:
    ScreenEnd ShowNotFound();
    void ShowNextLine();
    ScreenEnd ShowClosingPrompt();

    Services& ui_;
    std::string viewFileName_;
    TextFile pagerFile_;
    std::string pagerLine_;
    int linesOnPage_ = 0;
    bool stopPaging_ = false;
    bool nonStop_ = false;
};

}  // namespace tv
