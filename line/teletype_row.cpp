// Teletype text as lines.
#include "line/teletype_row.h"

#include <algorithm>

#include "platform/charset/byte_scan.h"

namespace tv {

namespace {

constexpr std::size_t kTabStop = 8;

bool MovesOrEnds(char c) { return c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void TeletypeRow::Write(std::string_view text) {
    while (!text.empty()) {
        // The characters up to the next one that moves the column or ends
        // the line are stored in one piece; the other controls below 14 are
        // characters like any other.
        std::size_t run = LengthWithout<14>(text);
        while (run < text.size() && !MovesOrEnds(text[run])) run += 1 + LengthWithout<14>(text.substr(run + 1));
        Store(text.substr(0, run));
        if (run == text.size()) return;
        Put(text[run]);
        text.remove_prefix(run + 1);
    }
}

void TeletypeRow::Tab() {
    const std::size_t blanks = kTabStop - column_ % kTabStop;
    Store(std::string_view("        ", blanks));
}

void TeletypeRow::Put(char c) {
    switch (c) {
        case '\a':
            return;
        case '\b':
            if (column_ > 0) --column_;
            return;
        case '\t':
            Tab();
            return;
        case '\n': {
            const std::size_t column = column_;
            EndLine();
            row_.assign(column, ' ');  // a line feed keeps the column
            column_ = column;
            return;
        }
        case '\r':
            column_ = 0;
            return;
        default:
            Store(std::string_view(&c, 1));
    }
}

void TeletypeRow::Store(std::string_view characters) {
    if (characters.empty()) return;
    if (column_ > row_.size()) row_.append(column_ - row_.size(), ' ');
    const std::size_t over = std::min(characters.size(), row_.size() - column_);
    row_.replace(column_, over, characters.substr(0, over));
    row_.append(characters.substr(over));
    column_ += characters.size();
}

void TeletypeRow::EndLine() {
    const std::size_t end = row_.find_last_not_of(' ');
    onLine_(std::string_view(row_).substr(0, end == std::string::npos ? 0 : end + 1));
    row_.clear();
    column_ = 0;
}

}  // namespace tv
