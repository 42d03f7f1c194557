// Where teletype text goes: the output of a command that is not redirected.
// The screen provides one; the command runner writes to it and knows nothing
// of cells, colours or frames.
#pragma once
#include <string_view>

namespace tv {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // CP437 text at the cursor as the console's teletype output shows it: bell,
    // backspace, LF and CR act, every other byte is a character.
    virtual void Write(std::string_view text) = 0;
    // Blanks up to the next tab stop (every eight columns).
    virtual void Tab() = 0;
    // What has been written is made visible now: before a command starts and
    // once it has ended.
    virtual void Show() = 0;
};

}  // namespace tv
