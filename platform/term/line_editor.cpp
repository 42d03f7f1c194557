// The line editor over libedit. libedit works in wide characters of the C
// library's locale; it is given the Unicode glyph of each CP437 character and
// runs in C.UTF-8 (only while it works, through uselocale), and what it
// writes comes back through a stream of our own that turns its UTF-8 into the
// terminal's glyphs. Every key reaches it as the control character of the one
// command bound to it.
#include "platform/term/line_editor.h"

#include <histedit.h>
#include <locale.h>

#include <cstdio>
#include <deque>
#include <exception>

#include "platform/charset/cp437.h"

namespace tv {

namespace {

// The control characters the keys are given as, each bound to its command.
constexpr wchar_t kHomeCode = 0x01;       // ^A
constexpr wchar_t kLeftCode = 0x02;       // ^B
constexpr wchar_t kDeleteCode = 0x04;     // ^D
constexpr wchar_t kEndCode = 0x05;        // ^E
constexpr wchar_t kRightCode = 0x06;      // ^F
constexpr wchar_t kBackspaceCode = 0x08;  // ^H
constexpr wchar_t kEnterCode = 0x0A;      // ^J
constexpr wchar_t kEraseCode = 0x15;      // ^U

constexpr const char* kBindings[][2] = {
    {"^A", "ed-move-to-beg"},      {"^B", "ed-prev-char"}, {"^D", "ed-delete-next-char"},
    {"^E", "ed-move-to-end"},      {"^F", "ed-next-char"}, {"^H", "ed-delete-prev-char"},
    {"^J", "ed-newline"},          {"^M", "ed-newline"},   {"^U", "vi-kill-line-prev"},
};

// While it lives, the C library works in the editor's locale.
class InLocale {
public:
    explicit InLocale(locale_t locale) : old_(uselocale(locale)) {}
    ~InLocale() { uselocale(old_); }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

private:
    locale_t old_;
};

wchar_t CodeOf(const EditorKey& key) {
    switch (key.kind) {
        case EditorKey::Kind::Character: return static_cast<wchar_t>(kCp437ToUnicode[key.character]);
        case EditorKey::Kind::Left: return kLeftCode;
        case EditorKey::Kind::Right: return kRightCode;
        case EditorKey::Kind::Home: return kHomeCode;
        case EditorKey::Kind::End: return kEndCode;
        case EditorKey::Kind::Backspace: return kBackspaceCode;
        case EditorKey::Kind::Delete: return kDeleteCode;
        case EditorKey::Kind::EraseToStart: return kEraseCode;
        case EditorKey::Kind::Enter:
        case EditorKey::Kind::Finish: return kEnterCode;
    }
    return kEnterCode;
}

}  // namespace

struct LineEditor::State {
    EditLine* el = nullptr;
    locale_t utf8 = nullptr;
    FILE* in = nullptr;
    FILE* shown = nullptr;
    FILE* errors = nullptr;
    OutputProfile profile;
    Send send;
    std::wstring prompt;
    std::deque<wchar_t> initial;  // the line's first characters, not yet given
    const NextKey* next = nullptr;
    std::exception_ptr failure;   // thrown by next, rethrown once the library is out of the way
    std::string carry;            // the start of a UTF-8 sequence the next write completes

    ~State() {
        if (el) el_end(el);
        for (FILE* f : {in, shown, errors})
            if (f) std::fclose(f);
        if (utf8) freelocale(utf8);
    }

    // What the library writes, in the terminal's glyphs: a character as its
    // glyph, a carriage return, a backspace and a line end as they are; any
    // other control (the bell at a key that does nothing) is left out.
    void Show(std::string_view bytes) {
        carry.append(bytes);
        std::string glyphs;
        std::size_t at = 0;
        while (at < carry.size()) {
            const auto b = static_cast<unsigned char>(carry[at]);
            if (b < 0x80) {
                if (b == '\r' || b == '\b' || b == '\n') glyphs += static_cast<char>(b);
                else if (b >= 0x20 && b != 0x7F) glyphs += GlyphOf(b, profile);
                ++at;
                continue;
            }
            const int length = Utf8SequenceLength(b);
            if (length > 1 && at + static_cast<std::size_t>(length) > carry.size()) break;  // the rest comes next
            if (const std::optional<char32_t> cp = DecodeUtf8(carry, at)) {
                if (const std::optional<std::uint8_t> c = UnicodeToCp437(*cp)) glyphs += GlyphOf(*c, profile);
            } else {
                ++at;
            }
        }
        carry.erase(0, at);
        if (!glyphs.empty()) send(glyphs);
    }
};

namespace {

LineEditor::State& StateOf(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return *static_cast<LineEditor::State*>(data);
}

ssize_t WriteShown(void* cookie, const char* buffer, std::size_t size) {
    static_cast<LineEditor::State*>(cookie)->Show(std::string_view(buffer, size));
    return static_cast<ssize_t>(size);
}

ssize_t WriteNowhere(void*, const char*, std::size_t size) { return static_cast<ssize_t>(size); }
ssize_t ReadNothing(void*, char*, std::size_t) { return 0; }

int NextCharacter(EditLine* el, wchar_t* c) {
    LineEditor::State& state = StateOf(el);
    if (!state.initial.empty()) {
        *c = state.initial.front();
        state.initial.pop_front();
        return 1;
    }
    *c = kEnterCode;
    if (state.failure || state.next == nullptr) return 1;
    try {
        *c = CodeOf((*state.next)());
    } catch (...) {
        state.failure = std::current_exception();  // no exception may cross the library
    }
    return 1;
}

wchar_t* PromptOf(EditLine* el) { return StateOf(el).prompt.data(); }

std::wstring Widened(std::string_view cp437) {
    std::wstring wide;
    for (const char c : cp437) wide += static_cast<wchar_t>(kCp437ToUnicode[static_cast<std::uint8_t>(c)]);
    return wide;
}

}  // namespace

std::unique_ptr<LineEditor> LineEditor::Open(int inFd, int shownFd, const OutputProfile& profile, Send send) {
    auto state = std::make_unique<State>();
    state->profile = profile;
    state->send = std::move(send);
    state->utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!state->utf8) return nullptr;
    state->in = fopencookie(nullptr, "r", {.read = ReadNothing, .write = nullptr, .seek = nullptr, .close = nullptr});
    state->shown =
        fopencookie(state.get(), "w", {.read = nullptr, .write = WriteShown, .seek = nullptr, .close = nullptr});
    state->errors =
        fopencookie(nullptr, "w", {.read = nullptr, .write = WriteNowhere, .seek = nullptr, .close = nullptr});
    if (!state->in || !state->shown || !state->errors) return nullptr;
    const InLocale inUtf8(state->utf8);
    state->el = el_init_fd("tanveron", state->in, state->shown, state->errors, inFd, shownFd, shownFd);
    if (!state->el) return nullptr;
    EditLine* el = state->el;
    el_set(el, EL_CLIENTDATA, state.get());
    el_set(el, EL_SIGNAL, 0);  // the program's own handlers stay
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_TERMINAL, "dumb");
    el_wset(el, EL_GETCFN, NextCharacter);
    el_wset(el, EL_PROMPT, PromptOf);
    for (const auto& [key, command] : kBindings) el_set(el, EL_BIND, key, command, nullptr);
    // Between two lines the terminal stays as the line terminal set it: no
    // echo, no line editing of its own, signals on.
    el_set(el, EL_SETTY, "-x", "-icanon", "-echo", "-iexten", "-icrnl", "-inlcr", "-igncr", "quit=", nullptr);
    // While a line is edited, Ctrl+\ stays a key, as the line terminal has it.
    el_set(el, EL_SETTY, "-d", "quit=", nullptr);
    return std::unique_ptr<LineEditor>(new LineEditor(std::move(state)));
}

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

LineEditor::~LineEditor() = default;

std::string LineEditor::Edit(std::string_view promptCp437, std::string_view initialCp437, const NextKey& next) {
    State& state = *state_;
    state.prompt = Widened(promptCp437);
    const std::wstring initial = Widened(initialCp437);
    state.initial.assign(initial.begin(), initial.end());
    state.next = &next;
    state.failure = nullptr;
    int count = 0;
    const wchar_t* line = nullptr;
    {
        const InLocale inUtf8(state.utf8);
        line = el_wgets(state.el, &count);
        std::fflush(state.shown);
    }
    state.next = nullptr;
    state.initial.clear();
    if (state.failure) std::rethrow_exception(state.failure);
    std::string text;
    for (int i = 0; line && i < count && line[i] != L'\n'; ++i)
        if (const std::optional<std::uint8_t> c = UnicodeToCp437(static_cast<char32_t>(line[i]))) text += static_cast<char>(*c);
    return text;
}

std::size_t LineEditor::Length() const {
    const LineInfoW* info = el_wline(state_->el);
    return static_cast<std::size_t>(info->lastchar - info->buffer);
}

void LineEditor::Redraw() {
    const InLocale inUtf8(state_->utf8);
    el_set(state_->el, EL_REFRESH);
    std::fflush(state_->shown);
}

void LineEditor::FollowSize() {
    const InLocale inUtf8(state_->utf8);
    el_resize(state_->el);
}

}  // namespace tv
