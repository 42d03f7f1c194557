"""The screen a program draws, followed by the terminal emulator library pyte.

pyte does the parsing, the cursor, the modes and scrolling. Four things
differ from pyte 0.8, each read by the tests or the benchmarks:

- colours are kept as ANSI indexes (direct colour as DIRECT + 0xRRGGBB), and
  SGR 90-97 and 100-107 give bright colours of their own as xterm shows
  them, not bold (pyte turns bold on with them, so bright white and bold
  white would read alike);
- a cell blinks or not (SGR 5 and 25, which pyte ignores);
- erasing fills with the current background colour alone, as xterm's bce
  does (pyte copies every attribute of the cursor and leaves the cells it
  never wrote in the default colours), so a screen that dialog or whiptail
  clears in colour reads in that colour;
- the DEC line-drawing set (ESC ( 0, as dialog draws its boxes) works in
  the text decoded here from UTF-8.

Cell shows one cell in the PC's colour numbers, as the program meant it,
whether it came in the terminal's 16 colours or as the VGA palette's.
"""
import codecs
from collections import namedtuple

import pyte
from pyte import graphics
from pyte.screens import StaticDefaultDict

DEFAULT = -1  # the terminal's default colour, as an ANSI index

DIRECT = 1 << 24  # a direct colour: DIRECT + 0xRRGGBB

# ANSI colour index -> the PC's colour number (red and blue swapped).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

# The VGA palette by PC colour number, and the 256-colour index nearest to
# each, as a terminal of 256 colours is sent them.
VGA_RGB = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
VGA_INDEX = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]

# DECCKM, shifted by 5 as pyte keeps private modes.
APPLICATION_CURSOR_KEYS = 1 << 5


# pyte's cell with a blink flag. Cells written before the first SGR, and
# erased ones, are pyte's own and do not blink.
Char = namedtuple("Char", pyte.screens.Char._fields + ("blink",),
                  defaults=("default", "default", False, False, False, False, False, False))


def blinks(char):
    return getattr(char, "blink", False)


def ansi_index(colour):
    """A cell's colour as an ANSI index: DEFAULT for pyte's "default"."""
    return DEFAULT if colour == "default" else colour


class Screen(pyte.Screen):
    def select_graphic_rendition(self, *params, private=False):
        if private:
            return
        attrs = {"blink": blinks(self.cursor.attrs), **self.cursor.attrs._asdict()}
        params = list(params) or [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                attrs.update(self.default_char._asdict(), blink=False)
            elif p in (5, 25):
                attrs["blink"] = p == 5
            elif p in graphics.TEXT:
                flag = graphics.TEXT[p]
                attrs[flag[1:]] = flag.startswith("+")
            elif 30 <= p <= 37 or 40 <= p <= 47:
                attrs["fg" if p < 40 else "bg"] = p % 10
            elif p in (39, 49):
                attrs["fg" if p == 39 else "bg"] = "default"
            elif 90 <= p <= 97 or 100 <= p <= 107:
                attrs["fg" if p < 100 else "bg"] = p % 10 + 8
            elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                attrs["fg" if p == 38 else "bg"] = params[i + 2]
                i += 2
            elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                r, g, b = params[i + 2:i + 5]
                attrs["fg" if p == 38 else "bg"] = DIRECT + (r << 16 | g << 8 | b)
                i += 4
            i += 1
        attrs["data"] = " "
        self.cursor.attrs = Char(**attrs)

    def blank(self):
        """An erased cell: a space in the current background colour alone."""
        return pyte.screens.Char(" ", bg=self.cursor.attrs.bg)

    def erase_characters(self, count=None):
        line = self.buffer[self.cursor.y]
        for x in range(self.cursor.x, min(self.cursor.x + (count or 1), self.columns)):
            line[x] = self.blank()

    def erase_in_line(self, how=0, private=False):
        line = self.buffer[self.cursor.y]
        span = {0: range(self.cursor.x, self.columns), 1: range(min(self.cursor.x, self.columns - 1) + 1),
                2: range(self.columns)}.get(how, ())
        for x in span:
            line[x] = self.blank()

    def erase_in_display(self, how=0, private=False):
        rows = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y),
                2: range(self.lines), 3: range(self.lines)}.get(how, ())
        for y in rows:
            self.buffer[y] = StaticDefaultDict(self.blank())  # the cells never written too
        if how in (0, 1):
            self.erase_in_line(how)


class Stream(pyte.Stream):
    def __init__(self, screen):
        super().__init__(screen)
        self.use_utf8 = False  # the text arrives decoded; keep ESC ( 0 and SI / SO working


class Cell:
    """One cell as the program meant it: its character and its colours as PC
    colour numbers (foreground 7 and background 0 where the default is left)."""

    def __init__(self, ch, fg=7, bg=0, bold=False, reverse=False, underline=False, blink=False, sent=None):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.reverse, self.underline, self.blink = bold, reverse, underline, blink
        self.sent = sent  # (fg, bg) as the terminal was sent them: ANSI indexes or DIRECT + 0xRRGGBB

    @classmethod
    def of(cls, char):
        return cls(char.data, pc_colour(char.fg, 7), pc_colour(char.bg, 0), char.bold, char.reverse,
                   char.underscore, blinks(char), (ansi_index(char.fg), ansi_index(char.bg)))

    def pc(self):
        """The cell's colour as a PC attribute (background x 16 + foreground)."""
        fg = self.fg + 8 if self.bold and self.fg < 8 else self.fg
        return self.bg * 16 + fg

    def __repr__(self):
        return "Cell(%r, fg=%d, bg=%d%s)" % (self.ch, self.fg, self.bg, ", bold" if self.bold else "")


def pc_colour(colour, default):
    index = ansi_index(colour)
    if index == DEFAULT:
        return default
    if index < 16:
        return ANSI_TO_PC[index % 8] + (8 if index >= 8 else 0)
    if index in VGA_INDEX:
        return VGA_INDEX.index(index)
    if index - DIRECT in VGA_RGB:
        return VGA_RGB.index(index - DIRECT)
    return index


# The visible state at one moment: rows of (character, rendition), the cursor
# (1-based column, row), whether it shows, and the current rendition; a
# rendition is (fg, bg, bold, underline, blink, reverse) with ANSI indexes.
Snapshot = namedtuple("Snapshot", "cells cursor cursor_visible rendition")


def rendition(char):
    return ansi_index(char.fg), ansi_index(char.bg), char.bold, char.underscore, blinks(char), char.reverse


class Terminal:
    """A screen of the given size fed with the bytes a program writes."""

    def __init__(self, columns=80, rows=25):
        self.columns, self.rows = columns, rows
        self.screen = Screen(columns, rows)
        self.stream = Stream(self.screen)
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def feed(self, data):
        self.stream.feed(self.decoder.decode(data) if isinstance(data, bytes) else data)

    def line(self, row):
        """The characters of a 1-based row."""
        line = self.screen.buffer[row - 1]
        return "".join(line[x].data for x in range(self.columns))

    def text(self):
        return "\n".join(self.line(r) for r in range(1, self.rows + 1))

    def cell(self, column, row):
        return Cell.of(self.screen.buffer[row - 1][column - 1])

    def cursor(self):
        """1-based (column, row); a cursor waiting to wrap stands in the last column."""
        return min(self.screen.cursor.x, self.columns - 1) + 1, self.screen.cursor.y + 1

    def cursor_visible(self):
        return not self.screen.cursor.hidden

    def app_cursor_keys(self):
        return APPLICATION_CURSOR_KEYS in self.screen.mode

    def snapshot(self):
        buffer = self.screen.buffer
        cells = [[(c.data, rendition(c)) for c in (buffer[y][x] for x in range(self.columns))]
                 for y in range(self.rows)]
        return Snapshot(cells, self.cursor(), self.cursor_visible(), rendition(self.screen.cursor.attrs))


def read_capture(text):
    """Rows of Cells from tmux's `capture-pane -p -e -N`: every line drawn in
    the colours its SGR sequences set (they carry on from line to line); each
    row as long as the line it comes from."""
    lines = text.split("\n")
    term = Terminal(1024, len(lines))
    rows = []
    for i, line in enumerate(lines):
        term.feed(line)
        width = term.screen.cursor.x
        rows.append([term.cell(c, i + 1) for c in range(1, width + 1)])
        if i + 1 < len(lines):
            term.feed("\r\n")
    return rows
