// The ANSI writer: compares the grid the terminal shows with the new one and
// writes only the difference, picking the cheapest cursor move and SGR change
// each time. Colours are the PC's (BIOS order); ANSI swaps red and blue.
#include "platform/term/ansi_writer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tv {

namespace {

constexpr int kBiosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text mode's palette, by PC colour number: the DOS screen's colours
// on every monitor, whatever a terminal's theme makes of the ANSI colours.
constexpr int kVgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The six levels of each channel of the 256-colour cube (indexes 16-231),
// and the grey ramp (232-255) from 8 in steps of 10.
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr int Channel(int rgb, int shift) { return (rgb >> shift) & 0xFF; }

constexpr int NearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
    return best;
}

constexpr int Distance(int a, int b) {
    const int dr = Channel(a, 16) - Channel(b, 16), dg = Channel(a, 8) - Channel(b, 8), db = Channel(a, 0) - Channel(b, 0);
    return dr * dr + dg * dg + db * db;
}

// The colour of the 256-colour palette's index, 16-255.
constexpr int CubeRgb(int index) {
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return grey << 16 | grey << 8 | grey;
    }
    const int n = index - 16;
    return kCubeLevels[n / 36] << 16 | kCubeLevels[n / 6 % 6] << 8 | kCubeLevels[n % 6];
}

std::string Number(int n) { return std::to_string(n); }

std::string Csi(const std::string& body) { return "\x1b[" + body; }

std::string CursorPosition(int column, int row) {
    if (column == 1 && row == 1) return Csi("H");
    if (column == 1) return Csi(Number(row) + "H");
    return Csi(Number(row) + ";" + Number(column) + "H");
}

std::string RelativeMove(int n, char direction) {
    return n == 1 ? Csi(std::string(1, direction)) : Csi(Number(n) + direction);
}

// The SGR code of a rendition's colour; base 30 for the foreground, 40 for
// the background.
std::string ColourCode(int colour, int base) {
    if (colour < 0) return Number(base + 9);
    if (colour < 8) return Number(base + colour);
    if (colour < 16) return Number(base + 60 + colour - 8);
    if (colour < kDirectColour) return Number(base + 8) + ";5;" + Number(colour);
    const int rgb = colour - kDirectColour;
    return Number(base + 8) + ";2;" + Number(Channel(rgb, 16)) + ";" + Number(Channel(rgb, 8)) + ";" +
           Number(Channel(rgb, 0));
}

std::string ForegroundCode(int fg) { return ColourCode(fg, 30); }

std::string BackgroundCode(int bg) { return ColourCode(bg, 40); }

std::string Join(const std::vector<std::string>& codes) {
    std::string s;
    for (const std::string& c : codes) {
        if (!s.empty()) s += ';';
        s += c;
    }
    return s;
}

}  // namespace

int VgaRgb(int pcColour) { return kVgaPalette[pcColour & 15]; }

int NearestCubeIndex(int rgb) {
    const int cube = 16 + 36 * NearestLevel(Channel(rgb, 16)) + 6 * NearestLevel(Channel(rgb, 8)) +
                     NearestLevel(Channel(rgb, 0));
    const int average = (Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0)) / 3;
    const int grey = 232 + std::clamp((average - 3) / 10, 0, 23);
    return Distance(CubeRgb(grey), rgb) < Distance(CubeRgb(cube), rgb) ? grey : cube;
}

AnsiWriter::AnsiWriter(OutputProfile profile) : profile_(profile) {
    for (int c = 0; c < 16; ++c) {
        switch (profile.colours) {
            case OutputProfile::Colours::VgaIndexed:
                colourCodes_[c] = NearestCubeIndex(VgaRgb(c));
                break;
            case OutputProfile::Colours::VgaDirect:
                colourCodes_[c] = kDirectColour + VgaRgb(c);
                break;
            default:
                colourCodes_[c] = kBiosToAnsi[c & 7] + (c & 8);
                break;
        }
    }
}

// clang-format off
AnsiWriter::Rendition AnsiWriter::RenditionOf(std::uint8_t attr) const {
    Rendition r;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    bool blink = (attr & 0x80) != 0;
    switch (profile_.colours) {
    case OutputProfile::Colours::Sixteen:
    case OutputProfile::Colours::VgaIndexed:
    case OutputProfile::Colours::VgaDirect:
        r.fg = colourCodes_[fg];
        r.bg = colourCodes_[bg];
        r.blink = blink;
        break;
    case OutputProfile::Colours::Eight:
        r.fg = kBiosToAnsi[fg & 7];
        r.bold = (fg & 8) != 0;
        r.bg = kBiosToAnsi[bg];
        r.blink = blink;
        break;
    case OutputProfile::Colours::Mono: {
        // As a monochrome adapter shows attributes: black on white is reverse,
        // blue (1 or 9) on black or blue underlined, black on black invisible;
        // the bright bit is bold. Dark gray on black (0x08) stays visible, so
        // the shadows drawn in it do not vanish. A colour screen's lighter
        // backgrounds (green and up: highlight bars, title and status lines,
        // question boxes) show reversed, as on a grey-scale monitor; black and
        // blue, the window colours, stay dark. Otherwise a highlight bar and
        // the items beside it (bright white on green, bright white on blue)
        // would look the same and the choice could not be seen.
        int low = fg & 7;
        bool bright = (fg & 8) != 0;
        if (low == 0 && bg == 0 && !bright) {
            r.invisible = true;
            return r;
        }
        r.bold = bright && !(low == 0 && bg == 0);
        r.reverse = bg >= 2;
        r.underline = low == 1 && bg <= 1;
        r.blink = blink;
        break;
    }
    }
    return r;
}
// clang-format on

void AnsiWriter::SetOrigin(int columnOffset, int rowOffset) {
    columnOffset_ = std::max(columnOffset, 0);
    rowOffset_ = std::max(rowOffset, 0);
    Forget();
}

void AnsiWriter::Forget() {
    renditionKnown_ = false;
    cursorColumn_ = 0;
    cursorRow_ = 0;
    cursorVisible_ = -1;
}

std::string AnsiWriter::Update(const CellGrid* shown, const CellGrid& next) {
    std::string out;
    if (shown != nullptr && shown->rows != next.rows) shown = nullptr;  // another height: drawn whole
    if (!next.cursorVisible && cursorVisible_ != 0) {
        out += Csi("?25l");  // hide before drawing, so it is not seen moving
        cursorVisible_ = 0;
    }
    if (shown == nullptr) {
        out += Csi("0m") + Csi("2J");
        current_ = Rendition{};
        renditionKnown_ = true;
        cursorColumn_ = cursorRow_ = 0;
    }
    for (int row = 1; row <= next.rows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = next.At(column, row);
            if (shown != nullptr && shown->At(column, row) == cell) continue;
            MoveTo(out, column, row, next);
            WriteCell(out, column, row, cell);
        }
    }
    FinishCursor(out, next);
    return out;
}

void AnsiWriter::WriteCell(std::string& out, int column, int row, const Cell& cell) {
    Rendition r = RenditionOf(cell.attr);
    bool invisible = r.invisible;
    r.invisible = false;
    SetRendition(out, r);
    std::uint8_t ch = invisible ? std::uint8_t{' '} : cell.ch;
    out += GlyphOf(ch);
    cursorRow_ = row;
    bool rawControl = profile_.glyphs == OutputProfile::Glyphs::Cp437 && ch < 0x20;
    // After the last column the cursor stays there (no auto-wrap) or moves on
    // (a wider terminal): either way it is no longer known. A raw control byte
    // shown as a glyph by a CP437 terminal may be ignored by another.
    cursorColumn_ = (column < kColumns && !rawControl) ? column + 1 : 0;
}

void AnsiWriter::MoveTo(std::string& out, int column, int row, const CellGrid& next) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    // Cursor positions and carriage returns count from the terminal's corner;
    // relative moves do not care where the grid stands.
    const int terminalColumn = column + columnOffset_;
    std::string best = CursorPosition(terminalColumn, row + rowOffset_);
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursorRow_ == row && cursorColumn_ != 0) {
        if (column > cursorColumn_) {
            consider(RelativeMove(column - cursorColumn_, 'C'));
            // Writing the cells in between again can be cheaper than a move:
            // they already show what `next` holds.
            if (column - cursorColumn_ <= 8 && renditionKnown_) {
                std::string rewrite;
                bool ok = true;
                for (int c = cursorColumn_; c < column && ok; ++c) {
                    const Cell& cell = next.At(c, row);
                    Rendition r = RenditionOf(cell.attr);
                    std::uint8_t ch = r.invisible ? std::uint8_t{' '} : cell.ch;
                    r.invisible = false;
                    ok = r == current_ && !(profile_.glyphs == OutputProfile::Glyphs::Cp437 && ch < 0x20);
                    rewrite += GlyphOf(ch);
                }
                if (ok) consider(rewrite);
            }
        } else {
            consider(RelativeMove(cursorColumn_ - column, 'D'));
            // Backspace moves one cell left as CSI D does, in one byte: the column
            // is known only where no wrap is pending (never after the last column
            // was written), and the move never reaches past the left margin.
            consider(std::string(static_cast<std::size_t>(cursorColumn_ - column), '\b'));
        }
    }
    if (cursorRow_ == row) consider(terminalColumn == 1 ? "\r" : "\r" + RelativeMove(terminalColumn - 1, 'C'));
    if (cursorRow_ != 0 && cursorColumn_ == column)
        consider(row > cursorRow_ ? RelativeMove(row - cursorRow_, 'B') : RelativeMove(cursorRow_ - row, 'A'));
    if (cursorRow_ != 0 && row == cursorRow_ + 1)
        consider(terminalColumn == 1 ? "\r\n" : "\r\n" + RelativeMove(terminalColumn - 1, 'C'));
    out += best;
    cursorColumn_ = column;
    cursorRow_ = row;
}

void AnsiWriter::SetRendition(std::string& out, const Rendition& r) {
    if (renditionKnown_ && r == current_) return;
    std::vector<std::string> fresh = {"0"};
    if (r.bold) fresh.push_back("1");
    if (r.underline) fresh.push_back("4");
    if (r.blink) fresh.push_back("5");
    if (r.reverse) fresh.push_back("7");
    if (r.fg >= 0) fresh.push_back(ForegroundCode(r.fg));
    if (r.bg >= 0) fresh.push_back(BackgroundCode(r.bg));
    std::string best = Join(fresh);
    if (renditionKnown_) {
        std::vector<std::string> change;
        if (r.bold != current_.bold) change.push_back(r.bold ? "1" : "22");
        if (r.underline != current_.underline) change.push_back(r.underline ? "4" : "24");
        if (r.blink != current_.blink) change.push_back(r.blink ? "5" : "25");
        if (r.reverse != current_.reverse) change.push_back(r.reverse ? "7" : "27");
        if (r.fg != current_.fg) change.push_back(ForegroundCode(r.fg));
        if (r.bg != current_.bg) change.push_back(BackgroundCode(r.bg));
        std::string incremental = Join(change);
        if (incremental.size() < best.size()) best = incremental;
    }
    out += Csi(best + "m");
    current_ = r;
    renditionKnown_ = true;
}

void AnsiWriter::FinishCursor(std::string& out, const CellGrid& next) {
    if (!next.cursorVisible) return;  // hidden at the start of the update
    int column = std::clamp(next.cursorColumn, 1, kColumns);
    int row = std::clamp(next.cursorRow, 1, next.rows);
    MoveTo(out, column, row, next);
    if (cursorVisible_ != 1) {
        out += Csi("?25h");
        cursorVisible_ = 1;
    }
}

}  // namespace tv
