"""The fewest bytes a change of the screen could have cost, for the benchmarks'
byte floors: worked out from two Snapshots of the emulated screen
(harness.terminal), whatever program drew them.

A rendition is (fg, bg, bold, underline, blink, reverse) with ANSI colour
indexes, -1 the terminal's default.
"""

from harness.terminal import DIRECT

DEFAULT_RENDITION = (-1, -1, False, False, False, False)


def _colour_code(index, base, bright_base):
    if index < 0:
        return str(base + 9)
    if index < 8:
        return str(base + index)
    if index < 16:
        return str(bright_base + index - 8)
    if index < DIRECT:
        return "%d;5;%d" % (base + 8, index)
    rgb = index - DIRECT
    return "%d;2;%d;%d;%d" % (base + 8, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF)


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
