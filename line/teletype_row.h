// Teletype text as lines: characters written at a column of the line being
// made, which the controls of the screen's character output move (a tab
// blanks to the next stop of eight columns, backspace and CR move back, a bell
// is left out, an LF ends the line and goes on below in the same column).
// Blanks at the end of a line are left out.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tv {

class TeletypeRow {
public:
    // onLine gets each line made; the text is the row's own, valid during the call.
    explicit TeletypeRow(std::function<void(std::string_view)> onLine) : onLine_(std::move(onLine)) {}
    void Write(std::string_view text);
    void Tab();
    // Ends the line being made, even an empty one.
    void EndLine();
    // True when the line being made holds something.
    bool Pending() const { return !row_.empty(); }

private:
    void Put(char c);
    // Stores characters from the column on, each shown as it is.
    void Store(std::string_view characters);

    std::function<void(std::string_view)> onLine_;
    std::string row_;  // kept from line to line, so that a line costs no allocation
    std::size_t column_ = 0;
};

}  // namespace tv
