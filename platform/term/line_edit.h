// One typed line, edited as the program's line input edits it: characters
// appended at the end only, Backspace and Left erase the last one, Enter
// ends the line, Esc ends it with nothing kept; every other key without a
// character does nothing. Pure: the full screen's line input and the line
// mode's terminal each show its steps their own way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// What a line takes: at most limit characters, and of the character keys
// those that takes says (nullptr: every one).
struct LineRule {
    std::size_t limit = 0;
    bool (*takes)(std::uint16_t key) = nullptr;
};

// True when the rule takes the key as a character of the line: a character
// key (not an extended one, not NUL) that the rule's takes allows.
bool TakesCharacter(const LineRule& rule, std::uint16_t key);

class LineEdit {
public:
    // What one key did to the line.
    enum class Step {
        Appended,  // its character was added at the end
        Erased,    // the last character went (ErasedCharacter says which)
        Refused,   // a character the rule takes, but the line is full
        Ignored,   // nothing: a key without a character, or one the rule does not take
        Ended,     // Enter
        Escaped,   // Esc: the line ends empty
    };

    // The line starts with initial (as much of it as the limit leaves).
    LineEdit(std::string_view initial, LineRule rule);

    Step Apply(std::uint16_t key);
    const std::string& Text() const { return text_; }
    std::uint8_t ErasedCharacter() const { return erased_; }
    // True when a character was refused because the line was full.
    bool Cut() const { return cut_; }

private:
    LineRule rule_;
    std::string text_;
    std::uint8_t erased_ = 0;
    bool cut_ = false;
};

}  // namespace tv
