#!/usr/bin/env python3
"""What a terminal shows, from tmux's capture-pane -p -e -N, compared with a
headless snapshot of the same program at the same point.

  terminal_screen.py text SNAP.txt CAPTURE [COLUMNS ROWS]
      the 80 x 25 cells at the top left: every character, and the colours
      (the background of a blank, both colours of anything else) as the
      snapshot's attributes give them; the rest of a larger terminal blank.
      In 24 or 23 rows the screen's rows in order, one or two left out (not
      the cursor's, not 24 and 25) and marked.
  terminal_screen.py picture SNAP.png CAPTURE COLUMNS ROWS
      a 4:3 picture as large as fits, centred, black bars around it, and every
      cell whose part of the snapshot's picture is of one colour in that colour.
  terminal_screen.py texts SNAP.txt CAPTURE COLUMNS ROWS
      every text the snapshot lists as drawn (a graphics screen) written as
      characters in its colour in the picture's box, on the row of its
      position (give or take one) and, along the row, near where it starts,
      ends or is centred; a text drawn over at its place later is not asked.
  terminal_screen.py notice CAPTURE
      the notice of a terminal that is too small (the size it needs, how to
      leave), and nothing else.

Colours count by the standard palette's colour they stand for: the 16 named
colours in the terminal's order, the 256-colour table's entries by the nearest
palette colour, direct colours only when exactly the palette's (a picture's
symbols may mix colours at their edges: those count by the nearest).
Exit 0 when the screen is as expected, 1 (with the differences) otherwise.
"""
import itertools
import re
import sys
import zlib

PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# The terminal's 16 colours (black, red, green, yellow, blue, magenta, cyan,
# white, then the bright ones) as the PC's colour numbers.
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
TOO_SMALL = ["Das Fenster ist zu klein: 80 × 23 Zeichen nötig", "Ende mit Strg+C"]


def nearest(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, PALETTE[i])))


def colour_of_256(n):
    if n < 16:
        return ("ansi", n)
    if n >= 232:
        v = 8 + 10 * (n - 232)
        return ("table", (v, v, v))
    n -= 16
    levels = [0, 95, 135, 175, 215, 255]
    return ("table", (levels[n // 36], levels[n // 6 % 6], levels[n % 6]))


def pc_colour(colour, exact=True):
    """The PC colour number a terminal colour shows, or None: a direct colour
    must be the palette's own, unless it may be a mixture."""
    kind, value = colour
    if kind == "ansi":
        return PC_OF_ANSI[value]
    if kind == "table":
        return nearest(value)
    if kind == "rgb":
        index = nearest(value)
        return index if not exact or PALETTE[index] == tuple(value) else None
    return None


class Cell:
    __slots__ = ("ch", "fg", "bg", "look")

    def __init__(self, ch, fg, bg, look=frozenset()):
        # look: the attributes that stand for colours without them (SGR 1
        # bold, 4 underline, 7 reverse video).
        self.ch, self.fg, self.bg, self.look = ch, fg, bg, look


def parse_capture(path):
    """The cells of capture-pane -p -e -N, row by row. tmux writes a colour
    only where it changes, also across line ends."""
    text = open(path, encoding="utf-8", errors="replace").read()
    rows = []
    fg = bg = ("default", None)
    look = frozenset()
    exact = {"fg": False, "bg": False}
    for line in text.split("\n"):
        row = []
        i = 0
        while i < len(line):
            m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                j = 0
                while j < len(params):
                    p = params[j]
                    if p == 0:
                        fg = bg = ("default", None)
                        look = frozenset()
                    elif p in (1, 4, 7):
                        look = look | {p}
                    elif p in (22, 24, 27):
                        look = look - {p - 20 if p != 22 else 1}
                    elif 30 <= p <= 37:
                        fg = ("ansi", p - 30)
                    elif 90 <= p <= 97:
                        fg = ("ansi", p - 90 + 8)
                    elif 40 <= p <= 47:
                        bg = ("ansi", p - 40)
                    elif 100 <= p <= 107:
                        bg = ("ansi", p - 100 + 8)
                    elif p == 39:
                        fg = ("default", None)
                    elif p == 49:
                        bg = ("default", None)
                    elif p in (38, 48) and j + 2 < len(params) and params[j + 1] == 5:
                        c = colour_of_256(params[j + 2])
                        fg, bg = (c, bg) if p == 38 else (fg, c)
                        j += 2
                    elif p in (38, 48) and j + 4 < len(params) and params[j + 1] == 2:
                        c = ("rgb", tuple(params[j + 2:j + 5]))
                        fg, bg = (c, bg) if p == 38 else (fg, c)
                        j += 4
                    j += 1
                i += m.end()
                continue
            m = re.match(r"\x1b[^a-zA-Z]*[a-zA-Z]", line[i:])
            if m:  # any other sequence: not a cell
                i += m.end()
                continue
            row.append(Cell(line[i], fg, bg, look))
            i += 1
        rows.append(row)
    return rows


def cell_at(rows, x, y):
    if y < len(rows) and x < len(rows[y]):
        return rows[y][x]
    return Cell(" ", ("default", None), ("default", None))


def read_snapshot(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    chars = lines[3:28]
    attrs = [[int(line[i:i + 2], 16) for i in range(0, 160, 2)] for line in lines[28:53]]
    return chars, attrs


def screen_row_matches(rows, line, chars, attrs, y, skip_column):
    """The problems of terminal row line showing snapshot row y."""
    problems = []
    for x in range(80):
        if x == skip_column:
            continue
        want = chars[y][x] if x < len(chars[y]) else " "
        cell = cell_at(rows, x, line)
        fg, bg = attrs[y][x] & 15, (attrs[y][x] >> 4) & 15
        got_fg, got_bg = pc_colour(cell.fg), pc_colour(cell.bg)
        if cell.ch != want:
            problems.append(f"row {line + 1} col {x + 1}: '{cell.ch}' instead of '{want}'")
        elif got_bg != bg or (want != " " and got_fg != fg):
            problems.append(f"row {line + 1} col {x + 1} '{want}': colours {cell.fg}/{cell.bg}, "
                            f"expected {fg}/{bg}")
    return problems


def row_fits(rows, line, chars, attrs, y, skip_column):
    """Whether terminal row line shows snapshot row y (its characters first:
    most rows differ there)."""
    shown = "".join(cell_at(rows, x, line).ch for x in range(80))
    want = chars[y].ljust(80)[:80]
    if skip_column is not None:
        shown = shown[:skip_column] + want[skip_column:skip_column + 1] + shown[skip_column + 1:]
    return shown == want and not screen_row_matches(rows, line, chars, attrs, y, skip_column)


HIDDEN_MARK = "\u25b2"


def compare_text(args):
    snap, capture = args[0], args[1]
    columns, rows_count = (int(args[2]), int(args[3])) if len(args) > 3 else (80, 25)
    chars, attrs = read_snapshot(snap)
    cursor_row = int(open(snap, encoding="utf-8").read().split("\n")[1].split()[2])
    rows = parse_capture(capture)
    problems = []
    if rows_count >= 25:
        for y in range(25):
            problems += screen_row_matches(rows, y, chars, attrs, y, None)
    else:
        # Fewer rows: the screen's rows in order with 25 - rows_count left
        # out, never the cursor's row or rows 24 and 25; the terminal row
        # below a row left out carries the mark in its last column (beside
        # the screen in a wider terminal), and no other row does.
        mark_column = min(columns, 81) - 1
        marked = [cell_at(rows, mark_column, line).ch == HIDDEN_MARK for line in range(rows_count)]
        fits = [[row_fits(rows, line, chars, attrs, y, mark_column if marked[line] else None)
                 for y in range(25)] for line in range(rows_count)]
        allowed = [y for y in range(25) if y + 1 < 24 and y + 1 != cursor_row]
        found = None
        for hidden in itertools.combinations(allowed, 25 - rows_count):
            shown = [y for y in range(25) if y not in hidden]
            marks = [line > 0 and shown[line] != shown[line - 1] + 1 or (line == 0 and shown[0] > 0)
                     for line in range(rows_count)]
            if marks == marked and all(fits[line][y] for line, y in enumerate(shown)):
                found = hidden
                break
        if found is None:
            problems.append(f"no choice of {25 - rows_count} rows left out (not the cursor's "
                            f"row {cursor_row}, not 24 or 25) and marked gives this screen")
            for line in range(rows_count):
                if not any(fits[line]):
                    problems += screen_row_matches(rows, line, chars, attrs, line, None)[:3]
    for y in range(rows_count):
        for x in range(columns):
            if (x >= 80 or y >= 25) and cell_at(rows, x, y).ch not in (" ", HIDDEN_MARK):
                problems.append(f"row {y + 1} col {x + 1}: '{cell_at(rows, x, y).ch}' outside the "
                                "80 x 25 screen")
    return problems


def read_png(path):
    """An 8-bit palette PNG: width, height, rows of colour numbers, palette."""
    data = open(path, "rb").read()
    pos = 8
    idat = b""
    width = height = 0
    palette = []
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width = int.from_bytes(body[0:4], "big")
            height = int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[9] != 3:
                raise ValueError("not an 8-bit palette PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    pixels = []
    previous = bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            left = line[x - 1] if x > 0 else 0
            up = previous[x]
            corner = previous[x - 1] if x > 0 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + predictor) & 255
        pixels.append(line)
        previous = line
    return width, height, pixels, palette


def is_symbol(ch):
    """A block symbol of the picture (or a blank), not a text's character."""
    return ch == " " or "\u2580" <= ch <= "\u259f"


def shows_entirely(cell, colour):
    fg, bg = pc_colour(cell.fg, False), pc_colour(cell.bg, False)
    # A text's character stands on the picture's colour there.
    if cell.ch == " " or not is_symbol(cell.ch):
        return bg == colour
    if cell.ch == "█":
        return fg == colour
    return fg == colour and bg == colour


def compare_picture(args):
    png, capture, columns, rows_count = args[0], args[1], int(args[2]), int(args[3])
    width, height, pixels, palette = read_png(png)
    colours = [nearest(c) for c in palette]
    rows = parse_capture(capture)
    # Cells are twice as high as wide: the largest 4:3 box of them.
    if columns * 3 >= rows_count * 8:
        box_h, box_w = rows_count, rows_count * 8 // 3
    else:
        box_w, box_h = columns, columns * 3 // 8
    box_x, box_y = (columns - box_w) // 2, (rows_count - box_h) // 2
    problems = []
    for y in range(rows_count):
        for x in range(columns):
            inside = box_x <= x < box_x + box_w and box_y <= y < box_y + box_h
            if not inside and not shows_entirely(cell_at(rows, x, y), 0):
                problems.append(f"row {y + 1} col {x + 1}: the bar is not black")
    uniform = wrong = 0
    seen = set()
    # The colours a cell must be able to show: those that cover most of some
    # cell's area. Thin strokes (small text, a one-pixel line) may fall
    # between the terminal's symbols.
    expected_colours = set()
    for cy in range(box_h):
        y0, y1 = cy * height // box_h, (cy + 1) * height // box_h
        for cx in range(box_w):
            x0, x1 = cx * width // box_w, (cx + 1) * width // box_w
            area = [pixels[y][x] for y in range(y0, y1) for x in range(x0, x1)]
            if area:
                most = max(set(area), key=area.count)
                if area.count(most) * 2 > len(area):
                    expected_colours.add(colours[most])
            values = set(area)
            cell = cell_at(rows, box_x + cx, box_y + cy)
            seen.add(pc_colour(cell.bg, False))
            seen.add(pc_colour(cell.fg, False))
            if len(values) != 1:
                continue
            uniform += 1
            colour = colours[values.pop()]
            if not shows_entirely(cell, colour):
                wrong += 1
                if wrong <= 5:
                    problems.append(f"cell {cx},{cy} of the picture: {cell.ch} {cell.fg}/"
                                    f"{cell.bg} instead of colour {colour}")
    if uniform == 0 or wrong > uniform // 50:
        problems.append(f"{wrong} of {uniform} cells of one colour show another")
    if not expected_colours <= seen:
        problems.append(f"colours {sorted(expected_colours - seen)} of the picture are not shown")
    return problems


def picture_box(columns, rows_count):
    # Cells are twice as high as wide: the largest 4:3 box of them.
    if columns * 3 >= rows_count * 8:
        box_h, box_w = rows_count, rows_count * 8 // 3
    else:
        box_w, box_h = columns, columns * 3 // 8
    return (columns - box_w) // 2, (rows_count - box_h) // 2, box_w, box_h


def read_texts(path):
    """The graphics snapshot's size, background and drawn texts."""
    lines = open(path, encoding="utf-8").read().split("\n")
    width, height = (int(v) for v in lines[0].split()[2:4])
    background = int(lines[2].split()[1])
    pattern = re.compile(r'text (-?\d+) (-?\d+) font (\d+) dir (\d+) size (\d+) just (\d+) (\d+) '
                         r'colour (\d+) "((?:[^"\\]|\\.)*)"$')
    texts = []
    for line in lines[3:]:
        m = pattern.match(line)
        if m:
            x, y, font, direction, size, horiz, vert, colour = (int(v) for v in m.groups()[:8])
            text = re.sub(r"\\(.)", r"\1", m.group(9))
            texts.append((x, y, direction, horiz, colour, text))
    return width, height, background, texts


def compare_texts(args):
    snap, capture, columns, rows_count = args[0], args[1], int(args[2]), int(args[3])
    width, height, background, texts = read_texts(snap)
    rows = parse_capture(capture)
    box_x, box_y, box_w, box_h = picture_box(columns, rows_count)
    problems = []
    if not texts:
        problems.append("the snapshot lists no text")
    for i, (x, y, direction, horiz, colour, text) in enumerate(texts):
        if any((t[0], t[1]) == (x, y) for t in texts[i + 1:]):
            continue
        want = text.strip(" ")
        if not want:
            continue
        colour = background if colour == 0 else colour
        # Upward texts are written downwards, centred on their place.
        line = box_x + x * box_w // width if direction else box_y + y * box_h // height
        along = box_y + y * box_h // height if direction else box_x + x * box_w // width
        later = texts[i + 1:]

        def covered(cell):
            # A later text may take some of its cells, as on the screen.
            return any(cell.ch in t[5] and pc_colour(cell.fg, False) == (t[4] or background)
                       for t in later)

        found = False
        for at in (line, line - 1, line + 1):
            first_cell, last_cell = (box_y, box_y + box_h) if direction else (box_x, box_x + box_w)
            for first in range(first_cell, last_cell - len(want) + 1):
                cells = [cell_at(rows, at, first + k) if direction else cell_at(rows, first + k, at)
                         for k in range(len(want))]
                same = [c.ch == w and (w == " " or pc_colour(c.fg, False) == colour)
                        for c, w in zip(cells, want)]
                if not all(s or covered(c) for s, c in zip(same, cells)) or sum(same) * 2 < len(want):
                    continue
                # Near the start (left), the end (right) or the middle.
                anchor = [first, first + len(want) // 2, first + len(want)][1 if direction else horiz]
                if abs(anchor - along) <= len(want) // 2 + 3:
                    found = True
                    break
            if found:
                break
        if not found:
            problems.append(f"'{want}' (at {x},{y}, colour {colour}) is not written near "
                            f"{'column' if direction else 'row'} {line + 1}")
    return problems


def notice(args):
    rows = parse_capture(args[0])
    text = ["".join(c.ch for c in row).rstrip() for row in rows]
    problems = []
    if text[:2] != TOO_SMALL:
        problems.append(f"the first rows are {text[:2]}")
    if any(line for line in text[2:]):
        problems.append("more than the notice is shown")
    return problems


def no_colour(args):
    """Without colour: no cell in a colour, the snapshot's characters in
    place, and cells side by side whose colours differ look different (a
    hot letter beside its item, the highlight bar beside its menu's box,
    the prompts' bars beside the work area)."""
    snap, capture = args[0], args[1]
    rows = parse_capture(capture)
    problems = []
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell.fg != ("default", None) or cell.bg != ("default", None):
                problems.append(f"row {y + 1} col {x + 1}: coloured {cell.fg}/{cell.bg}")
    if "graphics" in open(snap, encoding="utf-8").readline():
        return problems
    chars, attrs = read_snapshot(snap)
    for y in range(25):
        for x in range(80):
            want = chars[y][x] if x < len(chars[y]) else " "
            if cell_at(rows, x, y).ch != want:
                problems.append(f"row {y + 1} col {x + 1}: '{cell_at(rows, x, y).ch}' "
                                f"instead of '{want}'")
        for x in range(79):
            a, b = attrs[y][x], attrs[y][x + 1]
            ca, cb = cell_at(rows, x, y), cell_at(rows, x + 1, y)
            if ca.ch == " " and cb.ch == " ":
                # Blanks show only their background: a bar's against the
                # screen's own black or grey.
                differ = ((a >> 4) & 7 in (0, 7)) != ((b >> 4) & 7 in (0, 7))
                shown_differ = (7 in ca.look) != (7 in cb.look)
            else:
                differ = a != b
                shown_differ = ca.look != cb.look
            if differ and not shown_differ and not (ca.ch == " " or cb.ch == " "):
                problems.append(f"row {y + 1} cols {x + 1}-{x + 2} ('{ca.ch}{cb.ch}'): colours "
                                f"{a:02x} and {b:02x} look alike ({sorted(ca.look)})")
            elif differ and not shown_differ and ca.ch == " " and cb.ch == " ":
                problems.append(f"row {y + 1} cols {x + 1}-{x + 2}: backgrounds {a:02x} and "
                                f"{b:02x} look alike")
    return problems


def main():
    command, args = sys.argv[1], sys.argv[2:]
    problems = {"text": compare_text, "picture": compare_picture, "texts": compare_texts,
                "notice": notice, "nocolour": no_colour}[command](args)
    for p in problems[:10]:
        print("  " + p)
    if len(problems) > 10:
        print(f"  ... and {len(problems) - 10} more")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
