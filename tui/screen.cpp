// Screen output services on the program's own cell grid. The grid is sent to the
// display only when the program is about to wait (Present), or while output
// runs without waits when the frame pacer has a frame due (PresentIfDue), so a
// burst of drawing costs the terminal what it finally shows.
#include "tui/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "platform/charset/byte_scan.h"
#include "text/colour_tags.h"
#include "text/expand_text.h"

namespace tv {

namespace {

struct BoxChars {
    std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr BoxChars kSingleBox{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr BoxChars kDoubleBox{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

Screen::Screen(Display& display, FramePacer& pacer, const Environment& env)
    : display_(display), pacer_(pacer), env_(env) {}

void Screen::DetectDisplay() {
    monochrome_ = display_.Monochrome();
    FollowDisplaySize();
}

bool Screen::FollowDisplaySize() {
    const int rows = std::clamp(display_.Size().rows, kLeastRows, kRows);
    if (rows == rows_) return false;
    Unroll();
    rows_ = rows;
    grid_.rows = rows;
    grid_.cursorRow = std::min(grid_.cursorRow, rows_);
    return true;
}

void Screen::ScrollRows(int count, Colours blank) {
    Unroll();
    const Cell cell{' ', CellAttribute(blank.fore, blank.back)};
    const auto shift = static_cast<std::ptrdiff_t>(std::clamp(count, -kRows, kRows)) * kColumns;
    auto& cells = grid_.cells;
    if (shift > 0) {
        std::move(cells.begin() + shift, cells.end(), cells.begin());
        std::fill(cells.end() - shift, cells.end(), cell);
    } else if (shift < 0) {
        std::move_backward(cells.begin(), cells.end() + shift, cells.end());
        std::fill(cells.begin(), cells.begin() - shift, cell);
    }
}

void Screen::ClearScreen(Colours colours) {
    fore_ = baseFore_ = colours.fore;
    back_ = baseBack_ = colours.back;
    blink_ = false;
    const std::uint8_t attr = CellAttribute(colours.fore, colours.back);
    for (Cell& cell : grid_.cells) cell = Cell{' ', attr};
    rowBase_ = 0;
    Locate(1, 1);
}

void Screen::SetColour(Colours colours) {
    Colour fore = colours.fore;
    if (monochrome_ && fore == Colour::BrightBlue) fore = Colour::BrightWhite;
    fore_ = baseFore_ = fore;
    back_ = baseBack_ = colours.back;
}

void Screen::ResetColour() {
    fore_ = baseFore_;
    back_ = baseBack_;
    blink_ = false;
    reverse_ = false;
}

void Screen::Locate(int column, int row) {
    grid_.cursorColumn = std::clamp(column, 1, kColumns);
    grid_.cursorRow = std::clamp(row, 1, rows_);
}

std::uint8_t Screen::CurrentAttribute() const { return CellAttribute(fore_, back_, blink_); }

// A monochrome display shows black, white and bright white: the dark colours
// (and gray) as white, the bright ones as bright white.
Colour Screen::MapTagColour(Colour fore) const {
    if (!monochrome_ || fore == Colour::Black || fore == Colour::White) return fore;
    return ColourIndex(fore) <= ColourIndex(Colour::Gray) ? Colour::White : Colour::BrightWhite;
}

void Screen::ApplyTag(const ColourTag& tag) {
    switch (tag.kind) {
        case ColourTag::Kind::Foreground:
            fore_ = MapTagColour(static_cast<Colour>(tag.colour));
            break;
        case ColourTag::Kind::Bold:
            fore_ = MapTagColour(Brightened(fore_));
            break;
        case ColourTag::Kind::Blink:
            blink_ = true;
            break;
        case ColourTag::Kind::Highlight:
            fore_ = Colour::BrightWhite;
            back_ = Colour::Black;
            break;
        case ColourTag::Kind::Normal:
            fore_ = baseFore_;
            back_ = baseBack_;
            blink_ = false;
            break;
        case ColourTag::Kind::Reverse:
            if (fore_ == Colour::White && back_ == Colour::Black) {
                fore_ = Colour::Black;
                reverse_ = true;
            }
            baseBack_ = back_;
            back_ = Colour::White;
            break;
        case ColourTag::Kind::Underline:
            if (monochrome_) {
                fore_ = Colour::Blue;
                back_ = Colour::Blue;
            }
            break;
    }
}

void Screen::PrintText(std::string_view text) {
    const std::string_view expanded = ExpandTextView(text, env_, expandBuffer_);
    if (reverse_ && fore_ == Colour::White) fore_ = Colour::Black;
    ReadTaggedText(
        expanded,
        [this](std::string_view run) {
            while (!run.empty()) run.remove_prefix(PrintPlainRun(run));
        },
        [this](const ColourTag& tag) { ApplyTag(tag); });
}

namespace {

// Characters that end a run of ordinary ones: a tag, a literal "<", and the
// controls the character output acts on.
constexpr std::array<bool, 256> kEndsRun = [] {
    std::array<bool, 256> t{};
    for (int c : {int{'<'}, int{'~'}, 7, 8, 9, 10, 13}) t[static_cast<std::size_t>(c)] = true;
    return t;
}();

// Length of the run of ordinary characters at the front of the text: the
// bytes below 14 are looked at one by one, since only some of them end a run.
std::size_t PlainRunLength(std::string_view text) {
    std::size_t n = 0;
    for (;;) {
        n += LengthWithout<14, '<', '~'>(text.substr(n));
        if (n == text.size() || kEndsRun[static_cast<std::uint8_t>(text[n])]) return n;
        ++n;  // a control character shown as a glyph
    }
}

// Writes the characters into consecutive cells, all in one colour; four cells
// a store where the byte order lets the pairs be built in a register.
void FillCells(Cell* cells, const char* chars, std::size_t count, std::uint8_t attr) {
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);
    const char* const end = chars + count;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t attrs = std::uint64_t{attr} * 0x0100010001000100ULL;
        for (; end - chars >= 4; chars += 4, cells += 4) {
            std::uint32_t four;
            std::memcpy(&four, chars, 4);
            std::uint64_t x = four;
            x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
            x = (x | (x << 8)) & 0x00FF00FF00FF00FFULL;
            x |= attrs;
            std::memcpy(static_cast<void*>(cells), &x, 8);
        }
    }
    for (; chars != end; ++chars, ++cells) *cells = Cell{static_cast<std::uint8_t>(*chars), attr};
}

}  // namespace

bool Screen::PrintsAsIs(std::string_view text) {
    if (reverse_) return false;
    // Most lines of a document hold no control character and none of the
    // bytes a tag or an expansion begins with: one scan says so.
    if (text.size() <= kExpandedMax && LengthWithout<14, '<', '~', '%'>(text) == text.size()) return true;
    if (PlainRunLength(text) != text.size()) return false;
    // Text with nothing to expand comes back from the expansion as itself.
    const std::string_view expanded = ExpandTextView(text, env_, expandBuffer_);
    return expanded.data() == text.data() && expanded.size() == text.size();
}

bool Screen::AtBlankBottomRow() const {
    if (grid_.cursorColumn != 1 || grid_.cursorRow != rows_) return false;
    const Cell blank{' ', CurrentAttribute()};
    for (int column = 1; column <= kColumns; ++column)
        if (At(column, rows_) != blank) return false;
    return true;
}

std::size_t Screen::PrintPlainRun(std::string_view text) {
    // Ordinary characters go straight into the cells of the cursor's row, a
    // row's worth at a time; the last column (where the cursor wraps) and a
    // control character or a tag go the long way through PutChar.
    const std::size_t n = PlainRunLength(text);
    if (n == 0) {
        PutChar(static_cast<std::uint8_t>(text[0]));
        return 1;
    }
    const std::uint8_t attr = CurrentAttribute();
    std::size_t done = 0;
    while (done < n) {
        if (grid_.cursorColumn == kColumns) {
            PutChar(static_cast<std::uint8_t>(text[done++]));
            continue;
        }
        const std::size_t room = static_cast<std::size_t>(kColumns - grid_.cursorColumn);
        const std::size_t count = std::min(room, n - done);
        FillCells(&At(grid_.cursorColumn, grid_.cursorRow), text.data() + done, count, attr);
        grid_.cursorColumn += static_cast<int>(count);
        done += count;
    }
    return n;
}

void Screen::PutChar(std::uint8_t c) {
    switch (c) {
        case 7:
            display_.Bell();
            return;
        case 8:
            if (grid_.cursorColumn > 1) --grid_.cursorColumn;
            return;
        case 9: {
            // Blanks up to the next tab stop (every 8 columns), colours left alone.
            do {
                At(grid_.cursorColumn, grid_.cursorRow).ch = ' ';
                if (grid_.cursorColumn == kColumns) {
                    grid_.cursorColumn = 1;
                    LineFeed();
                    return;
                }
                ++grid_.cursorColumn;
            } while ((grid_.cursorColumn - 1) % 8 != 0);
            return;
        }
        case 10:
            LineFeed();
            return;
        case 13:
            grid_.cursorColumn = 1;
            return;
        default:
            WriteCell(c);
    }
}

void Screen::WriteCell(std::uint8_t c) {
    At(grid_.cursorColumn, grid_.cursorRow) = Cell{c, CurrentAttribute()};
    if (grid_.cursorColumn < kColumns) {
        ++grid_.cursorColumn;
        return;
    }
    grid_.cursorColumn = 1;
    LineFeed();
}

void Screen::LineFeed() {
    if (grid_.cursorRow < rows_) {
        ++grid_.cursorRow;
        return;
    }
    ScrollUp();
}

void Screen::ScrollUp() {
    // The new bottom row takes the colour of the cell under the cursor, as the
    // PC's teletype output does.
    const std::uint8_t attr = At(grid_.cursorColumn, rows_).attr;
    rowBase_ = rowBase_ + 1 == rows_ ? 0 : rowBase_ + 1;
    static constexpr std::array<char, kColumns> kBlanks = [] {
        std::array<char, kColumns> b{};
        b.fill(' ');
        return b;
    }();
    FillCells(&At(1, rows_), kBlanks.data(), kColumns, attr);
}

void Screen::PrintRaw(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        switch (c) {
            case 7:
                display_.Bell();
                break;
            case 8:
                if (grid_.cursorColumn > 1) --grid_.cursorColumn;
                break;
            case 10:
                LineFeed();
                break;
            case 13:
                grid_.cursorColumn = 1;
                break;
            default: {
                // Teletype output keeps the colour the cell already has.
                At(grid_.cursorColumn, grid_.cursorRow).ch = c;
                if (grid_.cursorColumn < kColumns) {
                    ++grid_.cursorColumn;
                } else {
                    grid_.cursorColumn = 1;
                    LineFeed();
                }
            }
        }
    }
}

void Screen::HideCursor() { grid_.cursorVisible = false; }

void Screen::ShowCursor() { grid_.cursorVisible = true; }

void Screen::DrawBox(Rect rect, BoxStyle style, Colours colours) {
    const auto [column, row, width, height] = rect;
    Colour fore = colours.fore;
    if (monochrome_ && fore == Colour::Blue) fore = Colour::White;
    if (monochrome_ && fore == Colour::BrightBlue) fore = Colour::BrightWhite;
    const BoxChars& box = style == BoxStyle::Single ? kSingleBox : kDoubleBox;
    const std::uint8_t inside = CellAttribute(Colour::Black, colours.back);
    const std::uint8_t frame = CellAttribute(fore, colours.back);
    auto put = [&](int c, int r, std::uint8_t ch, std::uint8_t attr) {
        if (c >= 1 && c <= kColumns && r >= 1 && r <= kRows) At(c, r) = Cell{ch, attr};
    };
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) put(c, r, ' ', inside);
    const int right = column + width - 1, bottom = row + height - 1;
    for (int c = column + 1; c < right; ++c) {
        put(c, row, box.horizontal, frame);
        put(c, bottom, box.horizontal, frame);
    }
    for (int r = row + 1; r < bottom; ++r) {
        put(column, r, box.vertical, frame);
        put(right, r, box.vertical, frame);
    }
    put(column, row, box.topLeft, frame);
    put(right, row, box.topRight, frame);
    put(column, bottom, box.bottomLeft, frame);
    put(right, bottom, box.bottomRight, frame);
}

void Screen::FillRect(Rect rect, std::string_view fill, Colours colours) {
    const auto [column, row, width, height] = rect;
    const std::string expanded = Expand(fill);
    if (expanded.empty()) return;
    const Cell cell{static_cast<std::uint8_t>(expanded[0]), CellAttribute(colours.fore, colours.back)};
    for (int r = std::max(row, 1); r < row + height && r <= kRows; ++r)
        for (int c = std::max(column, 1); c < column + width && c <= kColumns; ++c) At(c, r) = cell;
}

int Screen::SaveScreen() {
    Unroll();
    saved_.emplace_back(grid_.cells.begin(), grid_.cells.end());
    return static_cast<int>(saved_.size());
}

void Screen::RestoreScreen(int handle) {
    if (handle < 1 || static_cast<std::size_t>(handle) > saved_.size()) return;
    const auto& cells = saved_[static_cast<std::size_t>(handle - 1)];
    std::copy(cells.begin(), cells.end(), grid_.cells.begin());
    rowBase_ = 0;
    // Saves nest: restoring one releases it and any made after it.
    saved_.resize(static_cast<std::size_t>(handle - 1));
}

std::string Screen::Expand(std::string_view text) const { return ExpandText(text, env_); }

void Screen::Unroll() const {
    if (rowBase_ == 0) return;
    std::rotate(grid_.cells.begin(), grid_.cells.begin() + rowBase_ * kColumns, grid_.cells.begin() + rows_ * kColumns);
    rowBase_ = 0;
}

void Screen::Present() {
    Unroll();
    display_.Present(grid_);
    pacer_.Shown();
}

void Screen::Write(std::string_view text) {
    PrintRaw(text);
    PresentIfDue();
}

void Screen::Tab() { PutChar('\t'); }

void Screen::Show() { Present(); }

void Screen::PresentIfDue() {
    if (pacer_.FrameDue()) Present();
}

}  // namespace tv
