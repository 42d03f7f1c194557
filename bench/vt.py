"""A small terminal emulator for the benchmarks: enough of xterm to follow what
tanveron, dialog, whiptail and less write to an 80 x 25 screen (cursor moves,
SGR colours, erasing, scrolling regions, the DEC line-drawing set, repeat),
so the harness can see when a frame is complete and work out the fewest bytes
a change of the screen could have cost.

Every cell holds a character and a rendition (fg, bg, bold, underline, blink,
reverse); colours are ANSI indexes, -1 the terminal's default.
"""

DEFAULT_RENDITION = (-1, -1, False, False, False, False)
BLANK = (" ", DEFAULT_RENDITION)

# DEC special graphics (ESC ( 0) as the Unicode characters they draw.
DEC_GRAPHICS = {
    "`": "\u25c6", "a": "\u2592", "f": "\u00b0", "g": "\u00b1", "j": "\u2518", "k": "\u2510",
    "l": "\u250c", "m": "\u2514", "n": "\u253c", "o": "\u23ba", "p": "\u23bb", "q": "\u2500",
    "r": "\u23bc", "s": "\u23bd", "t": "\u251c", "u": "\u2524", "v": "\u2534", "w": "\u252c",
    "x": "\u2502", "y": "\u2264", "z": "\u2265", "{": "\u03c0", "|": "\u2260", "}": "\u00a3",
    "~": "\u00b7", "0": "\u2588",
}


class Snapshot:
    """The visible state at one moment: cells, cursor, and what SGR is set."""

    def __init__(self, term):
        self.cells = [row[:] for row in term.cells]
        self.cursor = (term.col, term.row)
        self.cursor_visible = term.cursor_visible
        self.rendition = term.rendition

    def row_text(self, row):
        return "".join(ch for ch, _ in self.cells[row - 1])


class Terminal:
    def __init__(self, columns=80, rows=25):
        self.columns, self.rows = columns, rows
        self.cells = [[BLANK] * columns for _ in range(rows)]
        self.col, self.row = 1, 1
        self.pending_wrap = False
        self.autowrap = True
        self.cursor_visible = True
        self.app_cursor_keys = False
        self.rendition = DEFAULT_RENDITION
        self.top, self.bottom = 1, rows
        self.g = ["B", "B"]  # G0, G1 designations
        self.shift = 0
        self.saved = (1, 1, DEFAULT_RENDITION)
        self.last_char = " "
        self.main_cells = None
        self._state = "ground"
        self._buffer = ""
        self._utf8 = b""

    # ----- reading the screen -------------------------------------------------
    def text(self, row):
        return "".join(ch for ch, _ in self.cells[row - 1])

    def screen_text(self):
        return "\n".join(self.text(r) for r in range(1, self.rows + 1))

    def snapshot(self):
        return Snapshot(self)

    # ----- feeding ------------------------------------------------------------
    def feed(self, data):
        data = self._utf8 + data
        self._utf8 = b""
        # Keep an unfinished UTF-8 character for the next piece.
        cut = len(data)
        for back in range(1, min(4, len(data)) + 1):
            b = data[-back]
            if b & 0xC0 == 0x80:
                continue
            need = 2 if b & 0xE0 == 0xC0 else 3 if b & 0xF0 == 0xE0 else 4 if b & 0xF8 == 0xF0 else 1
            if need > back:
                cut = len(data) - back
            break
        self._utf8 = data[cut:]
        for ch in data[:cut].decode("utf-8", "replace"):
            self._char(ch)

    def _char(self, ch):
        state = self._state
        if state == "ground":
            o = ord(ch)
            if o >= 0x20 and o != 0x7F:
                self._print(ch)
            elif ch == "\x1b":
                self._state, self._buffer = "escape", ""
            else:
                self._control(ch)
        elif state == "escape":
            if ch == "[":
                self._state, self._buffer = "csi", ""
            elif ch == "]":
                self._state, self._buffer = "osc", ""
            elif ch in "()*+":
                self._state, self._buffer = "charset", ch
            elif ch in " #%":
                self._state = "skip1"
            elif ch == "P" or ch == "_" or ch == "^":
                self._state = "string"
            else:
                self._state = "ground"
                self._escape(ch)
        elif state == "csi":
            if "\x40" <= ch <= "\x7e":
                self._state = "ground"
                self._csi(self._buffer, ch)
            elif ch == "\x1b":
                self._state = "escape"
            elif ch == "\x18" or ch == "\x1a":
                self._state = "ground"
            else:
                self._buffer += ch
        elif state == "charset":
            self.g[0 if self._buffer == "(" else 1] = ch
            self._state = "ground"
        elif state == "skip1":
            self._state = "ground"
        elif state in ("osc", "string"):
            if ch == "\x07":
                self._state = "ground"
            elif ch == "\x1b":
                self._state = "string_esc"
        elif state == "string_esc":
            self._state = "ground" if ch == "\\" else "string"

    def _print(self, ch):
        if self.g[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.pending_wrap and self.autowrap:
            self.col = 1
            self._line_feed()
        self.pending_wrap = False
        self.cells[self.row - 1][self.col - 1] = (ch, self.rendition)
        self.last_char = ch
        if self.col < self.columns:
            self.col += 1
        else:
            self.pending_wrap = True

    def _control(self, ch):
        if ch == "\r":
            self.col, self.pending_wrap = 1, False
        elif ch in "\n\x0b\x0c":
            self._line_feed()
        elif ch == "\x08":
            if self.col > 1:
                self.col -= 1
            self.pending_wrap = False
        elif ch == "\t":
            self.col = min(self.columns, (self.col - 1) // 8 * 8 + 9)
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0

    def _line_feed(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows:
            self.row += 1

    def _blank_row(self):
        return [(" ", self._erase_rendition())] * self.columns

    def _erase_rendition(self):
        # Erasing fills with the background colour only (xterm's bce).
        fg, bg = -1, self.rendition[1]
        return (fg, bg, False, False, False, False) if bg != -1 else DEFAULT_RENDITION

    def _scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top - 1]
            self.cells.insert(self.bottom - 1, self._blank_row())

    def _scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom - 1]
            self.cells.insert(self.top - 1, self._blank_row())

    def _escape(self, ch):
        if ch == "7":
            self.saved = (self.col, self.row, self.rendition)
        elif ch == "8":
            self.col, self.row, self.rendition = self.saved
        elif ch == "D":
            self._line_feed()
        elif ch == "E":
            self.col = 1
            self._line_feed()
        elif ch == "M":
            if self.row == self.top:
                self._scroll_down(1)
            elif self.row > 1:
                self.row -= 1
        elif ch == "c":
            self.__init__(self.columns, self.rows)

    def _csi(self, body, final):
        private = body[:1] in ("?", ">", "<", "=")
        if private:
            marker, body = body[0], body[1:]
        else:
            marker = ""
        body = body.rstrip(" !\"$'")
        params = []
        for p in body.split(";") if body else []:
            p = p.split(":")[0]
            params.append(int(p) if p.isdigit() else 0)

        def arg(i, default=1):
            v = params[i] if i < len(params) else 0
            return v if v else default

        self.pending_wrap = False if final not in "m" else self.pending_wrap
        if marker == "?" and final in "hl":
            self._private_mode(params, final == "h")
            return
        if marker:
            return
        if final in "Hf":
            self.row = min(max(arg(0), 1), self.rows)
            self.col = min(max(arg(1), 1), self.columns)
        elif final == "A":
            self.row = max(self.row - arg(0), 1)
        elif final in "Be":
            self.row = min(self.row + arg(0), self.rows)
        elif final in "Ca":
            self.col = min(self.col + arg(0), self.columns)
        elif final == "D":
            self.col = max(self.col - arg(0), 1)
        elif final == "E":
            self.row, self.col = min(self.row + arg(0), self.rows), 1
        elif final == "F":
            self.row, self.col = max(self.row - arg(0), 1), 1
        elif final in "G`":
            self.col = min(max(arg(0), 1), self.columns)
        elif final == "d":
            self.row = min(max(arg(0), 1), self.rows)
        elif final == "J":
            self._erase_display(arg(0, 0))
        elif final == "K":
            self._erase_line(arg(0, 0))
        elif final == "X":
            n = arg(0)
            row = self.cells[self.row - 1]
            for c in range(self.col - 1, min(self.col - 1 + n, self.columns)):
                row[c] = (" ", self._erase_rendition())
        elif final == "@":
            row = self.cells[self.row - 1]
            n = arg(0)
            row[self.col - 1:self.col - 1] = [(" ", self._erase_rendition())] * n
            del row[self.columns:]
        elif final == "P":
            row = self.cells[self.row - 1]
            n = arg(0)
            del row[self.col - 1:self.col - 1 + n]
            row.extend([(" ", self._erase_rendition())] * (self.columns - len(row)))
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                for _ in range(arg(0)):
                    del self.cells[self.bottom - 1]
                    self.cells.insert(self.row - 1, self._blank_row())
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                for _ in range(arg(0)):
                    del self.cells[self.row - 1]
                    self.cells.insert(self.bottom - 1, self._blank_row())
        elif final == "S":
            self._scroll_up(arg(0))
        elif final == "T":
            self._scroll_down(arg(0))
        elif final == "b":
            for _ in range(arg(0)):
                self._print(self.last_char)
        elif final == "r":
            self.top = min(max(arg(0), 1), self.rows)
            self.bottom = min(max(arg(1, self.rows), 1), self.rows)
            self.col, self.row = 1, 1
        elif final == "m":
            self._sgr(params)
        elif final == "s":
            self.saved = (self.col, self.row, self.rendition)
        elif final == "u":
            self.col, self.row, _ = self.saved

    def _private_mode(self, params, on):
        for p in params:
            if p == 25:
                self.cursor_visible = on
            elif p == 7:
                self.autowrap = on
            elif p == 1:
                self.app_cursor_keys = on
            elif p in (1049, 1047, 47):
                if on and self.main_cells is None:
                    self.main_cells = self.cells
                    self.cells = [[BLANK] * self.columns for _ in range(self.rows)]
                elif not on and self.main_cells is not None:
                    self.cells, self.main_cells = self.main_cells, None

    def _erase_display(self, mode):
        blank = (" ", self._erase_rendition())
        if mode == 0:
            self._erase_line(0)
            for r in range(self.row, self.rows):
                self.cells[r] = [blank] * self.columns
        elif mode == 1:
            self._erase_line(1)
            for r in range(0, self.row - 1):
                self.cells[r] = [blank] * self.columns
        elif mode in (2, 3):
            self.cells = [[blank] * self.columns for _ in range(self.rows)]

    def _erase_line(self, mode):
        blank = (" ", self._erase_rendition())
        row = self.cells[self.row - 1]
        if mode == 0:
            span = range(self.col - 1, self.columns)
        elif mode == 1:
            span = range(0, self.col)
        else:
            span = range(0, self.columns)
        for c in span:
            row[c] = blank

    def _sgr(self, params):
        fg, bg, bold, under, blink, rev = self.rendition
        if not params:
            params = [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                fg, bg, bold, under, blink, rev = DEFAULT_RENDITION
            elif p == 1:
                bold = True
            elif p == 4:
                under = True
            elif p == 5:
                blink = True
            elif p == 7:
                rev = True
            elif p in (21, 22):
                bold = False
            elif p == 24:
                under = False
            elif p == 25:
                blink = False
            elif p == 27:
                rev = False
            elif 30 <= p <= 37:
                fg = p - 30
            elif p == 39:
                fg = -1
            elif 40 <= p <= 47:
                bg = p - 40
            elif p == 49:
                bg = -1
            elif 90 <= p <= 97:
                fg = p - 90 + 8
            elif 100 <= p <= 107:
                bg = p - 100 + 8
            elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                if p == 38:
                    fg = params[i + 2]
                else:
                    bg = params[i + 2]
                i += 2
            elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                i += 4
            i += 1
        self.rendition = (fg, bg, bold, under, blink, rev)


# ----- the fewest bytes a change could have cost ---------------------------

def _colour_code(index, base, bright_base):
    if index < 0:
        return str(base + 9)
    if index < 8:
        return str(base + index)
    if index < 16:
        return str(bright_base + index - 8)
    return "%d;5;%d" % (base + 8, index)


def sgr_cost(current, wanted):
    """Bytes of the shortest SGR sequence that turns `current` into `wanted`."""
    if current == wanted:
        return 0
    names = (("1", "22"), ("4", "24"), ("5", "25"), ("7", "27"))

    def codes(frm, to):
        out = []
        if frm[0] != to[0]:
            out.append(_colour_code(to[0], 30, 90))
        if frm[1] != to[1]:
            out.append(_colour_code(to[1], 40, 100))
        for k, (on, off) in enumerate(names):
            if frm[2 + k] != to[2 + k]:
                out.append(on if to[2 + k] else off)
        return out

    incremental = 3 + len(";".join(codes(current, wanted))) if current is not None else 10 ** 6
    fresh_codes = codes(DEFAULT_RENDITION, wanted)
    fresh = 3 + len(";".join(["0"] + fresh_codes)) if fresh_codes else 3
    return min(incremental, fresh)


def move_cost(frm, to):
    """Bytes of the cheapest single cursor motion from `frm` to `to` (1-based
    column, row; frm None when unknown): CUP, CHA, VPA, a relative move, CR,
    LF or CR LF."""
    if frm == to:
        return 0
    c, r = to
    best = len("\x1b[H") if to == (1, 1) else len("\x1b[%dH" % r) if c == 1 else len("\x1b[%d;%dH" % (r, c))
    if frm is None:
        return best
    c0, r0 = frm

    def rel(n):
        return 3 if n == 1 else 3 + len(str(n))

    if r0 == r:
        best = min(best, rel(abs(c - c0)), 3 + len(str(c)))
        if c == 1:
            best = min(best, 1)
    if c0 == c:
        best = min(best, rel(abs(r - r0)), 3 + len(str(r)))
        if r == r0 + 1:
            best = min(best, 1)
    if c == 1 and r == r0 + 1:
        best = min(best, 2)
    # A move along the row followed by one along the column (CR LF, then
    # forward, or back, then LF).
    horizontal = 0 if c == c0 else min(1 if c == 1 else 10 ** 6, rel(abs(c - c0)), 3 + len(str(c)),
                                        1 + rel(c - 1) if c > 1 else 1)
    vertical = 0 if r == r0 else min(1 if r == r0 + 1 else 10 ** 6, rel(abs(r - r0)), 3 + len(str(r)))
    return min(best, horizontal + vertical)


def floor_bytes(before, after, columns=80):
    """The fewest bytes that turn the screen `before` into `after`: every
    changed cell written once in its rendition, one cursor motion per run of
    changed cells (a short run of unchanged cells is written over instead when
    that is cheaper), the fewest SGR changes, and the final cursor."""
    cost = 0
    cursor = before.cursor
    rendition = before.rendition
    if before.cursor_visible and not after.cursor_visible:
        cost += 6
    for r in range(len(after.cells)):
        old, new = before.cells[r], after.cells[r]
        changed = [c for c in range(columns) if old[c] != new[c]]
        if not changed:
            continue
        # Runs, merging gaps that are cheaper to write over than to move across.
        runs = []
        for c in changed:
            if runs and c - runs[-1][1] - 1 <= 2 and all(new[g][1] == new[c][1] for g in range(runs[-1][1] + 1, c)):
                runs[-1][1] = c
            elif runs and c == runs[-1][1] + 1:
                runs[-1][1] = c
            else:
                runs.append([c, c])
        for start, end in runs:
            cost += move_cost(cursor, (start + 1, r + 1))
            for c in range(start, end + 1):
                ch, rend = new[c]
                cost += sgr_cost(rendition, rend)
                rendition = rend
                cost += len(ch.encode("utf-8"))
            cursor = (min(end + 2, columns), r + 1) if end + 1 < columns else None
    if after.cursor_visible:
        cost += move_cost(cursor, after.cursor)
        if not before.cursor_visible:
            cost += 6
    return cost
