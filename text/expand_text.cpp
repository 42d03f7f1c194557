// Text expansion: %NAME% variables, %0-%9 parameters, ~NNN character codes.
#include "text/expand_text.h"

#include "platform/charset/byte_scan.h"

namespace tv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends a character unless the result is full; false once it is.
bool Append(std::string& out, char c) {
    if (out.size() >= kExpandedMax) return false;
    out.push_back(c);
    return true;
}

bool AppendAll(std::string& out, std::string_view s) {
    for (char c : s)
        if (!Append(out, c)) return false;
    return true;
}

// True when the text holds nothing the expansion changes (the common case of a
// line of a text file), so it can be used as it stands. Only the part that
// survives the cut is looked at.
bool IsPlain(std::string_view text) {
    text = text.substr(0, kExpandedMax);
    return LengthWithout<1, '%', '~'>(text) == text.size();  // no NUL, "%" or "~"
}

void ExpandInto(std::string_view text, const Environment& env, std::string& out);

}  // namespace

std::string ExpandText(std::string_view text, const Environment& env) {
    if (IsPlain(text)) return std::string(text.substr(0, kExpandedMax));
    std::string out;
    ExpandInto(text, env, out);
    return out;
}

std::string_view ExpandTextView(std::string_view text, const Environment& env, std::string& buffer) {
    if (IsPlain(text)) return text.substr(0, kExpandedMax);
    buffer.clear();
    ExpandInto(text, env, buffer);
    return buffer;
}

namespace {

void ExpandInto(std::string_view text, const Environment& env, std::string& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && out.size() < kExpandedMax) {
        const char c = text[i];
        if (c == '\0') break;  // a NUL ends the text, as in a C string
        if (c == '%') {
            if (i + 1 >= n || text[i + 1] == ' ') {  // a lone percent sign stays
                Append(out, '%');
                ++i;
            } else if (text[i + 1] == '%') {  // "%%" is dropped
                i += 2;
            } else if (IsDigit(text[i + 1])) {
                AppendAll(out, env.Parameter(text[i + 1] - '0'));
                i += 2;
            } else {
                std::size_t close = i + 1;
                while (close < n && text[close] != '%' && text[close] != '\r') ++close;
                if (close >= n || text[close] != '%') break;  // unclosed name: the text ends here
                if (auto value = env.Get(text.substr(i + 1, close - i - 1))) AppendAll(out, *value);
                i = close + 1;
            }
        } else if (c == '~') {
            if (i + 1 >= n) {  // a tilde at the very end is dropped
                ++i;
            } else if (IsDigit(text[i + 1])) {
                unsigned code = 0;
                ++i;
                while (i < n && IsDigit(text[i])) {
                    code = (code * 10 + static_cast<unsigned>(text[i] - '0')) % 256;
                    ++i;
                }
                if (code == 0) break;  // a NUL ends the text, as in a C string
                Append(out, static_cast<char>(code));
            } else if (text[i + 1] == '<') {  // "~<" stays, so printing shows a literal "<"
                Append(out, '~');
                Append(out, '<');
                i += 2;
            } else {
                Append(out, text[i + 1]);
                i += 2;
            }
        } else {
            Append(out, c);
            ++i;
        }
    }
}

}  // namespace

}  // namespace tv
