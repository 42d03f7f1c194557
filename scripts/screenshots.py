#!/usr/bin/python3
"""Takes the README's screenshots from the built program running in a real terminal.

Starts `tanveron` in tmux at 80 x 25 in a scratch folder that holds the sample
information packet, drives it with keys to each screen wanted, reads every cell's
character and colour with `capture-pane -p -e -N`, and paints the cells into a PNG
in the PC's sixteen text-mode colours. Line-drawing, shade and block characters are
drawn as shapes so that neighbouring cells join as they did on the PC's screen; all
other characters come from DejaVu Sans Mono.

    scripts/screenshots.py [--build build] [--out docs]

Needs tmux, Pillow (Debian python3-pil), pyte (python3-pyte) and fonts-dejavu-core.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ folders in the source tree
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from harness import screens  # noqa: E402  (the shared terminal harness)
from harness.program import packet_files  # noqa: E402
from harness.terminal import VGA_RGB, Cell  # noqa: E402
from harness.tmux import TmuxSession  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 20
CELL_W, CELL_H = 12, 24
COLUMNS, ROWS = 80, 25
DOT = 2  # size in pixels of one dot of the shade patterns

# The PC's text-mode palette, by colour number 0-15, as (red, green, blue).
PALETTE = [(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF) for rgb in VGA_RGB]

# Box-drawing characters of code page 437: the arms (up, down, left, right),
# each 0 (none), 1 (single line) or 2 (double line).
BOX_ARMS = {
    "─": (0, 0, 1, 1), "│": (1, 1, 0, 0), "┌": (0, 1, 0, 1), "┐": (0, 1, 1, 0),
    "└": (1, 0, 0, 1), "┘": (1, 0, 1, 0), "├": (1, 1, 0, 1), "┤": (1, 1, 1, 0),
    "┬": (0, 1, 1, 1), "┴": (1, 0, 1, 1), "┼": (1, 1, 1, 1),
    "═": (0, 0, 2, 2), "║": (2, 2, 0, 0), "╔": (0, 2, 0, 2), "╗": (0, 2, 2, 0),
    "╚": (2, 0, 0, 2), "╝": (2, 0, 2, 0), "╠": (2, 2, 0, 2), "╣": (2, 2, 2, 0),
    "╦": (0, 2, 2, 2), "╩": (2, 0, 2, 2), "╬": (2, 2, 2, 2),
    "╒": (0, 1, 0, 2), "╓": (0, 2, 0, 1), "╕": (0, 1, 2, 0), "╖": (0, 2, 1, 0),
    "╘": (1, 0, 0, 2), "╙": (2, 0, 0, 1), "╛": (1, 0, 2, 0), "╜": (2, 0, 1, 0),
    "╞": (1, 1, 0, 2), "╟": (2, 2, 0, 1), "╡": (1, 1, 2, 0), "╢": (2, 2, 1, 0),
    "╤": (0, 1, 2, 2), "╥": (0, 2, 1, 1), "╧": (1, 0, 2, 2), "╨": (2, 0, 1, 1),
    "╪": (1, 1, 2, 2), "╫": (2, 2, 1, 1),
}

# Block characters as the fraction of the cell they fill: (left, top, right, bottom).
BLOCKS = {
    "█": (0, 0, 1, 1), "▀": (0, 0, 1, 0.5), "▄": (0, 0.5, 1, 1),
    "▌": (0, 0, 0.5, 1), "▐": (0.5, 0, 1, 1), "■": (0.25, 0.3, 0.75, 0.7),
}


def shade_dot(ch, u, v):
    """Whether dot (u, v) of the screen-wide dot grid is lit for a shade character."""
    quarter = (u % 4) == (0 if v % 2 == 0 else 2)
    if ch == "░":
        return quarter
    if ch == "▒":
        return (u + v) % 2 == 0
    return not quarter  # ▓


def colours(cell):
    fg = cell.fg + 8 if cell.bold and cell.fg < 8 else cell.fg
    fg = fg if 0 <= fg < 16 else 7
    bg = cell.bg if 0 <= cell.bg < 16 else 0
    if cell.reverse:
        fg, bg = bg, fg
    return PALETTE[fg], PALETTE[bg]


def draw_box_arms(draw, x, y, arms, colour):
    cx, cy = x + CELL_W // 2 - 1, y + CELL_H // 2 - 1
    right, bottom = x + CELL_W - 1, y + CELL_H - 1
    gap = 2  # half the distance between the two lines of a double arm
    up, down, left, rightArm = arms
    # Horizontal arms: a double arm's two lines run from the cell edge to past the
    # centre line, so corners and junctions close.
    for weight, x0, x1 in ((left, x, cx), (rightArm, cx, right)):
        if weight == 1:
            reach = gap if (up == 2 or down == 2) else 0
            draw.rectangle([min(x0, cx - reach), cy, max(x1, cx + reach), cy + 1], fill=colour)
        elif weight == 2:
            for dy in (-gap, gap):
                draw.rectangle([x0 if x0 == x else cx - gap, cy + dy, x1 if x1 == right else cx + gap,
                                cy + dy + 1], fill=colour)
    for weight, y0, y1 in ((up, y, cy), (down, cy, bottom)):
        if weight == 1:
            reach = gap if (left == 2 or rightArm == 2) else 0
            draw.rectangle([cx, min(y0, cy - reach), cx + 1, max(y1, cy + reach)], fill=colour)
        elif weight == 2:
            for dx in (-gap, gap):
                draw.rectangle([cx + dx, y0 if y0 == y else cy - gap, cx + dx + 1,
                                y1 if y1 == bottom else cy + gap], fill=colour)


def draw_cell(draw, font, column, row, cell):
    fg, bg = colours(cell)
    x, y = column * CELL_W, row * CELL_H
    draw.rectangle([x, y, x + CELL_W - 1, y + CELL_H - 1], fill=bg)
    ch = cell.ch
    if ch in BOX_ARMS:
        draw_box_arms(draw, x, y, BOX_ARMS[ch], fg)
    elif ch in "░▒▓":
        for py in range(y, y + CELL_H, DOT):
            for px in range(x, x + CELL_W, DOT):
                if shade_dot(ch, px // DOT, py // DOT):
                    draw.rectangle([px, py, px + DOT - 1, py + DOT - 1], fill=fg)
    elif ch in BLOCKS:
        l, t, r, b = BLOCKS[ch]
        draw.rectangle([x + round(l * CELL_W), y + round(t * CELL_H),
                        x + round(r * CELL_W) - 1, y + round(b * CELL_H) - 1], fill=fg)
    elif ch.strip():
        draw.text((x, y), ch, font=font, fill=fg, anchor="la")


def render(cells, cursor, path):
    """Paints 80 x 25 cells (and the cursor, when shown) into a PNG."""
    font = ImageFont.truetype(FONT, FONT_SIZE)
    image = Image.new("RGB", (COLUMNS * CELL_W, ROWS * CELL_H), PALETTE[0])
    draw = ImageDraw.Draw(image)
    blank = Cell(" ", 7, 0)
    for row in range(ROWS):
        line = cells[row] if row < len(cells) else []
        for column in range(COLUMNS):
            draw_cell(draw, font, column, row, line[column] if column < len(line) else blank)
    if cursor:
        # The PC's cursor: a bar over the cell's two lowest scan lines, in the cell's colour.
        column, row = cursor
        fg, _ = colours(cells[row][column]) if row < len(cells) and column < len(cells[row]) else (PALETTE[7], None)
        x, y = column * CELL_W, row * CELL_H
        draw.rectangle([x, y + CELL_H - 4, x + CELL_W - 1, y + CELL_H - 2], fill=fg)
    image.save(path, optimize=True)


def take(binary, out):
    os.makedirs(out, exist_ok=True)
    with TmuxSession(width=COLUMNS, height=ROWS, files=packet_files(), binary=binary) as session:
        cells, cursor = session.settled(screens.TITLE, "Exit this program")
        render(cells, cursor, os.path.join(out, "main-menu.png"))
        print("wrote", os.path.join(out, "main-menu.png"))

        screens.open_form_menu(session)
        session.settled("System Information")
        session.keys("y")  # System Information
        session.settled("BBS's Highest Modem speed")
        session.keys("m")  # Highest Modem speed: its pick list opens above the input line
        cells, cursor = session.settled("I) OTHER", screens.PROMPT)
        render(cells, cursor, os.path.join(out, "system-form-picklist.png"))
        print("wrote", os.path.join(out, "system-form-picklist.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"), help="the build folder")
    parser.add_argument("--out", default=os.path.join(SOURCE, "docs"), help="where the PNGs go")
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.build, "shell", "tanveron"))
    if not os.access(binary, os.X_OK):
        sys.exit("no program at %s: build it first (make build)" % binary)
    take(binary, args.out)


if __name__ == "__main__":
    main()
