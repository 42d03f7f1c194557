// The editing of a line typed on a terminal in the line mode, by the BSD
// editline library (libedit): the cursor moves in the line, characters go in
// where it stands, and the line is shown again as it changes. The library
// only edits and shows: the keys come decoded from the line terminal, which
// has already measured each against the line's rule, so the library never
// reads the terminal, never sees a key it could take for a command of its
// own, reads no startup file and keeps no history. It is told the terminal is
// a dumb one, whatever TERM says, so what it writes is glyphs, carriage
// returns, backspaces, blanks and line ends: never an escape sequence.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/charset/glyphs.h"

namespace tv {

// One step of typing, as the line terminal hands it to the editor.
struct EditorKey {
    enum class Kind {
        Character,     // the CP437 character goes in where the cursor stands
        Left,          // the cursor one character left, right, to the start, to the end
        Right,
        Home,
        End,
        Backspace,     // the character before the cursor goes
        Delete,        // the character under the cursor goes
        EraseToStart,  // everything before the cursor goes (Ctrl+U)
        Enter,         // the line is done
        Finish,        // the line ends here for another reason (the caller knows which)
    };
    Kind kind = Kind::Finish;
    std::uint8_t character = 0;  // Character: the CP437 byte
};

class LineEditor {
public:
    // Sends bytes the editor shows, already in the terminal's glyphs.
    using Send = std::function<void(std::string_view)>;
    // Gives the next key; may wait as long as it takes.
    using NextKey = std::function<EditorKey()>;

    // An editor of lines typed on the terminal inFd (shown on the terminal
    // shownFd: the output, or the input's own terminal), showing text in the
    // profile's glyphs through send. Nothing when the library cannot edit
    // there; then the terminal's own line editing is all there is.
    static std::unique_ptr<LineEditor> Open(int inFd, int shownFd, const OutputProfile& profile, Send send);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // Shows the prompt and the initial text, the cursor after it, and edits
    // with the keys next gives until Enter or Finish; returns the line
    // (CP437). After Finish the line is ended on the terminal as after Enter.
    std::string Edit(std::string_view promptCp437, std::string_view initialCp437, const NextKey& next);
    // How many characters the line being edited holds.
    std::size_t Length() const;
    // The prompt and the line again on a row of their own (after the program
    // was stopped and continued), the cursor where it was.
    void Redraw();
    // Takes the terminal's size again (after it changed).
    void FollowSize();

    struct State;

private:
    explicit LineEditor(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tv
