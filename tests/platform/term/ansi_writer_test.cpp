// The ANSI writer checked against a real terminal emulator: libvterm is fed
// the writer's bytes and must show exactly the grid's characters, colours and
// cursor, after random sequences of updates, in every output profile.
#include "platform/term/ansi_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/charset/cp437.h"

namespace tv {
namespace {

// The ANSI colour index each PC colour (0-15) shows as with sixteen colours.
constexpr int kSixteenColourIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// With eight colours: the index of its dark half, the bright ones drawn bold.
constexpr int kEightColourIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
// Monochrome, by background (rows) and foreground (columns 0-15): ' ' nothing
// shown, '.' plain, 'b' bold, 'u' underlined, 'U' bold and underlined, 'r'
// reverse, 'R' bold and reverse. Blink shows as blink in every profile.
constexpr const char* kMonochrome[8] = {
    " u.......Ubbbbbb",  // on black
    ".u......bUbbbbbb",  // on blue
    "rrrrrrrrRRRRRRRR", "rrrrrrrrRRRRRRRR", "rrrrrrrrRRRRRRRR",
    "rrrrrrrrRRRRRRRR", "rrrrrrrrRRRRRRRR", "rrrrrrrrRRRRRRRR",
};
// With the VGA palette: its colours, and the 256-colour index nearest to each.
constexpr int kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kVgaIndex[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

struct Shown {
    char32_t ch = ' ';
    int fg = -1, bg = -1;  // ANSI index, kDirectColour + 0xRRGGBB, -1 the default colour
    bool bold = false, underline = false, blink = false, reverse = false;
    bool operator==(const Shown&) const = default;
};

std::string ToText(const Shown& s) {
    return "U+" + std::to_string(static_cast<unsigned>(s.ch)) + " fg " + std::to_string(s.fg) + " bg " +
           std::to_string(s.bg) + (s.bold ? " bold" : "") + (s.underline ? " underline" : "") +
           (s.blink ? " blink" : "") + (s.reverse ? " reverse" : "");
}

bool ActedOnControl(std::uint8_t b) {
    return b == 0 || b == 5 || (b >= 7 && b <= 0x0F) || b == 0x18 || b == 0x1A || b == 0x1B || b == 0x7F;
}

// The expected look of a cell, from the written-out tables above.
// clang-format off
Shown Expected(const Cell& cell, OutputProfile profile) {
    Shown s;
    switch (profile.glyphs) {
    case OutputProfile::Glyphs::Utf8: s.ch = kCp437ToUnicode[cell.ch]; break;
    case OutputProfile::Glyphs::Ascii: s.ch = static_cast<unsigned char>(kCp437ToAscii[cell.ch]); break;
    case OutputProfile::Glyphs::Cp437:
        s.ch = ActedOnControl(cell.ch) || (profile.actsOnC1 && cell.ch >= 0x80 && cell.ch <= 0x9F)
                   ? static_cast<unsigned char>(kCp437ToAscii[cell.ch])
                   : kCp437ToUnicode[cell.ch];
        break;
    }
    const int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
    s.blink = (cell.attr & 0x80) != 0;
    switch (profile.colours) {
    case OutputProfile::Colours::Sixteen:
        s.fg = kSixteenColourIndex[fg];
        s.bg = kSixteenColourIndex[bg];
        break;
    case OutputProfile::Colours::VgaIndexed:
        s.fg = kVgaIndex[fg];
        s.bg = kVgaIndex[bg];
        break;
    case OutputProfile::Colours::VgaDirect:
        s.fg = kDirectColour + kVga[fg];
        s.bg = kDirectColour + kVga[bg];
        break;
    case OutputProfile::Colours::Eight:
        s.fg = kEightColourIndex[fg];
        s.bold = fg >= 8;
        s.bg = kEightColourIndex[bg];
        break;
    case OutputProfile::Colours::Mono: {
        const char look = kMonochrome[bg][fg];
        if (look == ' ') {
            s.ch = ' ';
            s.blink = false;  // nothing shown, nothing blinks
            break;
        }
        s.bold = look == 'b' || look == 'U' || look == 'R';
        s.underline = look == 'u' || look == 'U';
        s.reverse = look == 'r' || look == 'R';
        break;
    }
    }
    return s;
}
// clang-format on

// Raw CP437 output turned into what a CP437 terminal shows, for the emulator
// (which speaks UTF-8): escape sequences and the control bytes the writer uses
// for moves pass through; every other byte is a glyph.
std::string Cp437StreamToUtf8(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == 0x1B) {
            std::size_t j = i + 1;
            if (j < bytes.size() && bytes[j] == '[') {
                ++j;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
            }
            out.append(bytes, i, j - i + 1);
            i = j;
        } else if (b == '\r' || b == '\n' || b == 0x07 || b == 0x08) {
            out.push_back(static_cast<char>(b));
        } else {
            AppendUtf8(out, kCp437ToUnicode[b]);
        }
    }
    return out;
}

class Emulator {
public:
    explicit Emulator(int rows = kRows, int columns = kColumns) : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        Feed("\x1b[?7l");  // the terminal backend turns auto-wrap off on entry
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    Shown At(int column, int row) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        Shown s;
        s.ch = c.chars[0] == 0 ? U' ' : c.chars[0];
        s.fg = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) ? -1 : ColourOf(c.fg);
        s.bg = VTERM_COLOR_IS_DEFAULT_BG(&c.bg) ? -1 : ColourOf(c.bg);
        s.bold = c.attrs.bold;
        s.underline = c.attrs.underline != 0;
        s.blink = c.attrs.blink;
        s.reverse = c.attrs.reverse;
        return s;
    }
    static int ColourOf(const VTermColor& colour) {
        if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
        return kDirectColour + (colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
    }
    VTermPos Cursor() {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    bool CursorVisible() const { return cursorVisible_; }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    bool cursorVisible_ = true;
};

// clang-format off
std::string ProfileName(OutputProfile p) {
    const char* g = p.glyphs == OutputProfile::Glyphs::Utf8 ? "utf8" : p.glyphs == OutputProfile::Glyphs::Cp437 ? "cp437" : "ascii";
    const char* c = p.colours == OutputProfile::Colours::Sixteen ? "16" : p.colours == OutputProfile::Colours::Eight ? "8"
                  : p.colours == OutputProfile::Colours::VgaIndexed ? "vga256" : p.colours == OutputProfile::Colours::VgaDirect ? "vgadirect" : "mono";
    return std::string(g) + "/" + c;
}
// clang-format on

// The first draw of a screen all of one attribute, in UTF-8 glyphs with the
// given colours: after the hidden cursor, the reset, the clear and the move
// home it sends `expected` (the colours and the first cell's glyph).
::testing::AssertionResult FirstDrawSends(OutputProfile::Colours colours, std::uint8_t attr,
                                          std::string_view expected) {
    static const std::string kStart = "\x1b[?25l\x1b[0m\x1b[2J\x1b[H";
    CellGrid grid;
    for (Cell& cell : grid.cells) cell = {'x', attr};
    grid.cursorVisible = false;
    const OutputProfile profile{OutputProfile::Glyphs::Utf8, colours};
    const std::string out = AnsiWriter(profile).Update(nullptr, grid);
    const std::string what = ProfileName(profile) + " attribute " + std::to_string(attr);
    if (out.substr(0, kStart.size()) != kStart) return ::testing::AssertionFailure() << what << ": begins otherwise";
    const std::string sent = out.substr(kStart.size(), expected.size());
    if (sent != expected)
        return ::testing::AssertionFailure() << what << ": sends " << ::testing::PrintToString(sent) << ", not "
                                             << ::testing::PrintToString(std::string(expected));
    return ::testing::AssertionSuccess();
}

// Compares every cell and the cursor; returns the first difference, or "".
// The grid stands at the offsets on the emulated terminal.
std::string Difference(Emulator& emulator, const CellGrid& grid, OutputProfile profile, int columnOffset = 0,
                       int rowOffset = 0) {
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            Shown want = Expected(grid.At(column, row), profile);
            Shown got = emulator.At(column + columnOffset, row + rowOffset);
            if (!(want == got))
                return "cell " + std::to_string(column) + "," + std::to_string(row) + ": want " + ToText(want) +
                       ", got " + ToText(got);
        }
    if (emulator.CursorVisible() != grid.cursorVisible) return "cursor visibility";
    if (grid.cursorVisible) {
        VTermPos pos = emulator.Cursor();
        if (pos.row + 1 != grid.cursorRow + rowOffset || pos.col + 1 != grid.cursorColumn + columnOffset)
            return "cursor at " + std::to_string(pos.col + 1) + "," + std::to_string(pos.row + 1);
    }
    return "";
}

// Random changes of the kinds screens make: a few cells, a filled box, a line
// of text, everything at once, the last cell, the cursor.
void RandomChange(CellGrid& grid, std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto anyByte = [&] { return static_cast<std::uint8_t>(pick(0, 255)); };
    switch (pick(0, 6)) {
        case 0:
            for (int n = pick(1, 5); n > 0; --n) grid.At(pick(1, kColumns), pick(1, kRows)) = {anyByte(), anyByte()};
            break;
        case 1: {
            int w = pick(3, 40), h = pick(3, 12), c = pick(1, kColumns - w + 1), r = pick(1, kRows - h + 1);
            Cell fill{anyByte(), anyByte()};
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x) grid.At(x, y) = fill;
            break;
        }
        case 2: {
            int r = pick(1, kRows);
            std::uint8_t attr = anyByte();
            for (int x = pick(1, 40); x <= kColumns && pick(0, 20) != 0; ++x)
                grid.At(x, r) = {static_cast<std::uint8_t>(pick(32, 126)), attr};
            break;
        }
        case 3:
            for (Cell& cell : grid.cells) cell = {anyByte(), anyByte()};
            break;
        case 4:
            grid.At(kColumns, kRows) = {anyByte(), anyByte()};
            break;
        case 5:
            grid.cursorColumn = pick(1, kColumns);
            grid.cursorRow = pick(1, kRows);
            grid.cursorVisible = pick(0, 1) == 1;
            break;
        default:  // the same character with a new colour: only SGR changes
            for (int x = pick(1, 70), end = x + pick(1, 10); x <= end; ++x) grid.At(x, 25).attr = anyByte();
            break;
    }
}

TEST(AnsiWriter, EmulatorShowsTheGridAfterRandomUpdatesInEveryProfile) {
    using G = OutputProfile::Glyphs;
    using C = OutputProfile::Colours;
    for (G glyphs : {G::Utf8, G::Cp437, G::Ascii}) {
        for (C colours : {C::Sixteen, C::VgaIndexed, C::VgaDirect, C::Eight, C::Mono}) {
            OutputProfile profile{glyphs, colours};
            std::mt19937 rng(1234 + static_cast<unsigned>(glyphs) * 10 + static_cast<unsigned>(colours));
            Emulator emulator;
            AnsiWriter writer(profile);
            auto feed = [&](const std::string& bytes) {
                emulator.Feed(glyphs == G::Cp437 ? Cp437StreamToUtf8(bytes) : bytes);
            };
            CellGrid grid;
            feed(writer.Update(nullptr, grid));
            ASSERT_EQ(Difference(emulator, grid, profile), "") << ProfileName(profile) << " first draw";
            for (int update = 1; update <= 300; ++update) {
                CellGrid before = grid;
                for (int n = std::uniform_int_distribution<int>(1, 3)(rng); n > 0; --n) RandomChange(grid, rng);
                bool redraw = update % 97 == 0;  // as after a resize or a return from Ctrl+Z
                if (redraw) writer.Forget();
                feed(writer.Update(redraw ? nullptr : &before, grid));
                ASSERT_EQ(Difference(emulator, grid, profile), "") << ProfileName(profile) << " update " << update;
            }
        }
    }
}

// A monochrome terminal: the attributes a monochrome adapter knows look as
// they did there, and a highlight bar on a colour screen still stands out from
// the items beside it.
// On a larger terminal the grid stands centred and the rest stays blank,
// whatever the moves the writer picks (carriage returns among them).
TEST(AnsiWriter, CentredOnALargerTerminal) {
    constexpr int kWideColumns = 100, kTallRows = 30, kColumnOffset = 10, kRowOffset = 2;
    const OutputProfile profile{OutputProfile::Glyphs::Utf8, OutputProfile::Colours::Sixteen};
    Emulator emulator(kTallRows, kWideColumns);
    emulator.Feed(std::string(500, 'x'));  // something for the first update to clear
    AnsiWriter writer(profile);
    writer.SetOrigin(kColumnOffset, kRowOffset);
    std::mt19937 rng(7);
    CellGrid shown{}, grid{};
    emulator.Feed(writer.Update(nullptr, grid));
    for (int step = 0; step < 300; ++step) {
        RandomChange(grid, rng);
        emulator.Feed(writer.Update(&shown, grid));
        shown = grid;
        ASSERT_EQ(Difference(emulator, grid, profile, kColumnOffset, kRowOffset), "") << "step " << step;
    }
    for (int row = 1; row <= kTallRows; ++row)
        for (int column = 1; column <= kWideColumns; ++column) {
            const bool inside = column > kColumnOffset && column <= kColumnOffset + kColumns && row > kRowOffset &&
                                row <= kRowOffset + kRows;
            if (!inside) {
                ASSERT_EQ(emulator.At(column, row).ch, U' ') << column << "," << row;
            }
        }
}

TEST(AnsiWriter, MonochromeKeepsTheHighlightVisible) {
    AnsiWriter writer({OutputProfile::Glyphs::Utf8, OutputProfile::Colours::Mono});
    struct Case {
        std::uint8_t attr;
        bool bold, underline, reverse, invisible;
    };
    const Case cases[] = {
        {0x07, false, false, false, false},  // normal
        {0x0F, true, false, false, false},   // bright
        {0x70, false, false, true, false},   // reverse (the status line)
        {0x01, false, true, false, false},   // underline
        {0x11, false, true, false, false},   // the underline tag's colour
        {0x00, false, false, false, true},   // invisible
        {0x08, false, false, false, false},  // shadows stay visible
        {0x1F, true, false, false, false},   // a menu item on blue
        {0x2F, true, false, true, false},    // the highlight bar on green
        {0x4E, true, false, true, false},    // a question box on red
    };
    for (const Case& c : cases) {
        AnsiWriter::Rendition r = writer.RenditionOf(c.attr);
        SCOPED_TRACE(static_cast<int>(c.attr));
        EXPECT_EQ(r.fg, -1);
        EXPECT_EQ(r.bg, -1);
        EXPECT_EQ(r.bold, c.bold);
        EXPECT_EQ(r.underline, c.underline);
        EXPECT_EQ(r.reverse, c.reverse);
        EXPECT_EQ(r.invisible, c.invisible);
    }
    EXPECT_NE(writer.RenditionOf(0x2F), writer.RenditionOf(0x1F));
}

// The bytes that draw a screen of one attribute, after the reset, the clear and
// the move home, up to the first cell's glyph ("x", or a blank where nothing
// is shown), written out for each profile.
// clang-format off
TEST(AnsiWriter, EachAttributeSendsItsWrittenOutColoursInEveryProfile) {
    struct Case {
        std::uint8_t attr;
        const char* sixteen;
        const char* eight;
        const char* mono;
    };
    const Case cases[] = {
        {0x00, "\x1b[30;40mx", "\x1b[30;40mx", " "},
        {0x01, "\x1b[34;40mx", "\x1b[34;40mx", "\x1b[4mx"},
        {0x02, "\x1b[32;40mx", "\x1b[32;40mx", "x"},
        {0x03, "\x1b[36;40mx", "\x1b[36;40mx", "x"},
        {0x04, "\x1b[31;40mx", "\x1b[31;40mx", "x"},
        {0x05, "\x1b[35;40mx", "\x1b[35;40mx", "x"},
        {0x06, "\x1b[33;40mx", "\x1b[33;40mx", "x"},
        {0x07, "\x1b[37;40mx", "\x1b[37;40mx", "x"},
        {0x08, "\x1b[90;40mx", "\x1b[1;30;40mx", "x"},
        {0x09, "\x1b[94;40mx", "\x1b[1;34;40mx", "\x1b[1;4mx"},
        {0x0A, "\x1b[92;40mx", "\x1b[1;32;40mx", "\x1b[1mx"},
        {0x0B, "\x1b[96;40mx", "\x1b[1;36;40mx", "\x1b[1mx"},
        {0x0C, "\x1b[91;40mx", "\x1b[1;31;40mx", "\x1b[1mx"},
        {0x0D, "\x1b[95;40mx", "\x1b[1;35;40mx", "\x1b[1mx"},
        {0x0E, "\x1b[93;40mx", "\x1b[1;33;40mx", "\x1b[1mx"},
        {0x0F, "\x1b[97;40mx", "\x1b[1;37;40mx", "\x1b[1mx"},
        {0x10, "\x1b[30;44mx", "\x1b[30;44mx", "x"},
        {0x20, "\x1b[30;42mx", "\x1b[30;42mx", "\x1b[7mx"},
        {0x30, "\x1b[30;46mx", "\x1b[30;46mx", "\x1b[7mx"},
        {0x40, "\x1b[30;41mx", "\x1b[30;41mx", "\x1b[7mx"},
        {0x50, "\x1b[30;45mx", "\x1b[30;45mx", "\x1b[7mx"},
        {0x60, "\x1b[30;43mx", "\x1b[30;43mx", "\x1b[7mx"},
        {0x70, "\x1b[30;47mx", "\x1b[30;47mx", "\x1b[7mx"},
        {0x11, "\x1b[34;44mx", "\x1b[34;44mx", "\x1b[4mx"},   // the underline tag's colour
        {0x18, "\x1b[90;44mx", "\x1b[1;30;44mx", "\x1b[1mx"},
        {0x1F, "\x1b[97;44mx", "\x1b[1;37;44mx", "\x1b[1mx"},   // a menu item on blue
        {0x2F, "\x1b[97;42mx", "\x1b[1;37;42mx", "\x1b[1;7mx"}, // the highlight bar on green
        {0x4E, "\x1b[93;41mx", "\x1b[1;33;41mx", "\x1b[1;7mx"}, // a question box on red
        {0x87, "\x1b[5;37;40mx", "\x1b[5;37;40mx", "\x1b[5mx"},
        {0x80, "\x1b[5;30;40mx", "\x1b[5;30;40mx", " "},
        {0x9F, "\x1b[5;97;44mx", "\x1b[1;5;37;44mx", "\x1b[1;5mx"},
        {0xF1, "\x1b[5;34;47mx", "\x1b[5;34;47mx", "\x1b[5;7mx"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(FirstDrawSends(OutputProfile::Colours::Sixteen, c.attr, c.sixteen));
        EXPECT_TRUE(FirstDrawSends(OutputProfile::Colours::Eight, c.attr, c.eight));
        EXPECT_TRUE(FirstDrawSends(OutputProfile::Colours::Mono, c.attr, c.mono));
    }
}
// clang-format on

// The VGA palette: the title (blue on cyan), the highlight bar (bright white
// on green), the text colour and a blinking one, as cube indexes and as
// direct colour.
TEST(AnsiWriter, VgaPaletteSendsCubeIndexesOrDirectColour) {
    const struct Case {
        std::uint8_t attr;
        const char* indexed;
        const char* direct;
    } cases[] = {
        {0x31, "\x1b[38;5;19;48;5;37mx", "\x1b[38;2;0;0;170;48;2;0;170;170mx"},
        {0x2F, "\x1b[38;5;231;48;5;34mx", "\x1b[38;2;255;255;255;48;2;0;170;0mx"},
        {0x07, "\x1b[38;5;248;48;5;16mx", "\x1b[38;2;170;170;170;48;2;0;0;0mx"},
        {0x86, "\x1b[5;38;5;130;48;5;16mx", "\x1b[5;38;2;170;85;0;48;2;0;0;0mx"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(FirstDrawSends(OutputProfile::Colours::VgaIndexed, c.attr, c.indexed));
        EXPECT_TRUE(FirstDrawSends(OutputProfile::Colours::VgaDirect, c.attr, c.direct));
    }
}

TEST(AnsiWriter, NothingChangedSendsNothing) {
    AnsiWriter writer({});
    CellGrid grid;
    grid.At(5, 5) = {'x', 0x1E};
    writer.Update(nullptr, grid);
    EXPECT_EQ(writer.Update(&grid, grid), "");
}

TEST(AnsiWriter, OneChangedCellCostsAHandfulOfBytes) {
    for (bool cursorVisible : {false, true}) {
        AnsiWriter writer({});
        CellGrid grid;
        for (Cell& c : grid.cells) c = {0xB1, 0x17};
        grid.cursorVisible = cursorVisible;
        grid.cursorColumn = 10;
        grid.cursorRow = 3;
        std::size_t full = writer.Update(nullptr, grid).size();
        CellGrid next = grid;
        next.At(40, 12).ch = 'A';
        std::string sameColour = writer.Update(&grid, next);
        CellGrid third = next;
        third.At(41, 12) = {'B', 0x4F};
        std::string newColour = writer.Update(&next, third);
        EXPECT_GT(full, 2000u);
        EXPECT_LE(sameColour.size(), cursorVisible ? 20u : 10u) << sameColour;
        EXPECT_LE(newColour.size(), cursorVisible ? 28u : 18u) << newColour;
    }
}

TEST(AnsiWriter, EchoOfTypingAndErasingCostsTheCharactersAndBackspaces) {
    // An input line: a character typed, then taken back (the cursor one cell
    // left, a blank, left again), then two cells back at once.
    Emulator emulator;
    AnsiWriter writer({});
    CellGrid grid;
    for (Cell& c : grid.cells) c = {' ', 0x17};
    grid.cursorColumn = 10;
    grid.cursorRow = 5;
    emulator.Feed(writer.Update(nullptr, grid));
    struct Step {
        int column;  // cell changed
        char ch;     // what it shows now
        int cursor;  // where the cursor ends
        const char* bytes;
        // clang-format off
    } steps[] = {
        {10, 'a', 11, "a"},
        {11, 'b', 12, "b"},
        {11, ' ', 11, "\b \b"},
        {10, ' ', 10, "\b \b"},
        {12, 'c', 10, "  c\b\b\b"},  // the blanks again are cheaper than CSI 2 C
    };
    // clang-format on
    for (const Step& step : steps) {
        CellGrid next = grid;
        next.At(step.column, 5).ch = static_cast<std::uint8_t>(step.ch);
        next.cursorColumn = step.cursor;
        std::string bytes = writer.Update(&grid, next);
        EXPECT_EQ(bytes, step.bytes) << step.column << step.ch;
        emulator.Feed(bytes);
        EXPECT_EQ(Difference(emulator, next, {}), "") << step.column << step.ch;
        grid = next;
    }
}

// Final bytes of the control sequences in a stream ("m" for SGR, "H" for CUP...).
std::string ControlFinals(const std::string& bytes) {
    std::string finals;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        if (j < bytes.size()) finals.push_back(bytes[j]);
        i = j;
    }
    return finals;
}

TEST(AnsiWriter, UniformScreenNeedsOneColourChangeAndOneMove) {
    AnsiWriter writer({});
    CellGrid grid;
    for (Cell& c : grid.cells) c = {' ', 0x70};
    grid.cursorVisible = false;
    // Hide the cursor, reset and clear, one move home, one colour; rows follow on with CR LF.
    EXPECT_EQ(ControlFinals(writer.Update(nullptr, grid)), "lmJHm");
}

// Text drawn from the table of glyphs is what GlyphOf gives byte by byte,
// in every profile: every byte, alone and inside and at the ends of runs of
// printable ASCII longer than a scanned block.
TEST(GlyphTable, DrawsTextAsGlyphOfDrawsEachByte) {
    std::string text = "A run of printable ASCII that is long enough";
    for (int b = 0; b < 256; ++b) {
        text.push_back(static_cast<char>(b));
        if (b % 7 == 0) text += "0123456789abcdefghij";
    }
    text += "~ and the end";
    const OutputProfile profiles[] = {{OutputProfile::Glyphs::Utf8},
                                      {OutputProfile::Glyphs::Ascii},
                                      {OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Sixteen, true},
                                      {OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Mono, false}};
    for (const OutputProfile& profile : profiles) {
        std::string expected;
        for (const char c : text) expected += GlyphOf(static_cast<std::uint8_t>(c), profile);
        EXPECT_EQ(GlyphsOf(text, profile), expected) << "glyphs " << int(profile.glyphs) << ", C1 " << profile.actsOnC1;
    }
}

// Raw CP437 output: bytes 0x80-0x9F go out as look-alikes unless the terminal
// shows them as glyphs; the C0 bytes a terminal acts on never go out raw, and
// every other byte is sent as it is.
TEST(AnsiWriter, RawCp437SendsNoByteTheTerminalActsOn) {
    for (bool actsOnC1 : {true, false}) {
        SCOPED_TRACE(actsOnC1 ? "terminal acts on C1" : "terminal shows C1 as glyphs");
        AnsiWriter writer({OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Eight, actsOnC1});
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            const std::string_view sent = writer.GlyphOf(byte);
            ASSERT_EQ(sent.size(), 1u) << b;
            const auto out = static_cast<std::uint8_t>(sent[0]);
            const bool c1 = b >= 0x80 && b <= 0x9F;
            if (ActedOnControl(byte) || (actsOnC1 && c1)) {
                EXPECT_EQ(out, static_cast<std::uint8_t>(kCp437ToAscii[b])) << b;
                EXPECT_TRUE(out >= 0x20 && out < 0x7F) << b;
            } else {
                EXPECT_EQ(out, byte) << b;
            }
        }
    }
    // A whole screen of them: 0x9B (CSI) and 0x9D (OSC) never reach the terminal.
    AnsiWriter writer({OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Eight, true});
    CellGrid grid;
    for (int column = 1; column <= 64; ++column)
        grid.At(column, 3) = {static_cast<std::uint8_t>(0x80 + column % 32), 0x07};
    const std::string bytes = writer.Update(nullptr, grid);
    for (char c : bytes) EXPECT_FALSE(static_cast<std::uint8_t>(c) >= 0x80 && static_cast<std::uint8_t>(c) <= 0x9F);
}

}  // namespace
}  // namespace tv
