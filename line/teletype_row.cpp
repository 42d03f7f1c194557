// Teletype text as lines.
#include "line/teletype_row.h"

namespace tv {

namespace {

constexpr std::size_t kTabStop = 8;

}  // namespace

void TeletypeRow::Write(std::string_view text) {
    for (const char c : text) Put(c);
}

void TeletypeRow::Tab() {
    do Store(' ');
    while (column_ % kTabStop != 0);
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
            Store(c);
    }
}

void TeletypeRow::Store(char c) {
    if (column_ < row_.size()) row_[column_] = c;
    else row_.append(column_ - row_.size(), ' ').push_back(c);
    ++column_;
}

void TeletypeRow::EndLine() {
    const std::size_t end = row_.find_last_not_of(' ');
    row_.resize(end == std::string::npos ? 0 : end + 1);
    onLine_(std::move(row_));
    row_.clear();
    column_ = 0;
}

}  // namespace tv
