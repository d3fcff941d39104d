#!/usr/bin/env python3
"""Draws the editor's button pictures and writes them as XPM files beside this script.

Each picture is a small function painting on a grid of colour letters; the strips are
assembled at the offsets the dialogs cut them from. Light grey 0xC0C0C0 ('.') is the
background every button shows as transparent. Run it again after changing a picture:
    python3 quillet/resources/images/draw_bitmaps.py
"""
import os

COLOURS = {
    '.': 'C0C0C0',  # background, shown transparent
    'K': '000000', 'W': 'FFFFFF', 'G': '808080', 'D': '404040', 'L': 'E0E0E0',
    'R': 'D00000', 'r': 'FF8080', 'Y': 'FFE040', 'y': 'B08000', 'T': 'E8C090',
    'B': '0040C0', 'b': '80B0FF', 'N': '000080', 'g': '008000', 'V': '40C040',
    'O': 'FF9000', 'P': 'F0B0C0', 'M': 'A000A0', 'C': '00A0C0',
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.put(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.put(x, y, c)

    def rows(self, x0, y0, rows, palette=None):
        """Copies a hand-drawn block; ' ' leaves a pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != ' ':
                    self.put(x0 + dx, y0 + dy, palette.get(ch, ch) if palette else ch)

    def mirrored(self):
        m = Canvas(self.w, self.h)
        m.px = [list(reversed(row)) for row in self.px]
        return m


# --- pictures of 16 x 15 (14 x 15 for undo and redo) ---------------------------------

def pen():
    c = Canvas(16, 15)
    for y in range(15):
        for x in range(16):
            s, t = x + y - 14, x - y  # across and along the pencil, point at t = -12
            half = (t + 12) // 2      # half width of the sharpened end
            if t < -12 or t > 11 or abs(s) > 2:
                continue
            if t <= -10:
                colour = 'K' if abs(s) <= half else None  # graphite point
            elif t <= -7:
                colour = None if abs(s) > half else ('K' if abs(s) == half else 'T')  # wood
            elif abs(s) == 2 or t == 11:
                colour = 'K'
            elif t >= 9:
                colour = 'R'  # rubber
            elif t >= 7:
                colour = 'G'  # ferrule
            else:
                colour = 'Y' if s < 1 else 'y'
            if colour:
                c.put(x, y, colour)
    return c


def marquee(c, x0, y0, x1, y1):
    """A dashed selection outline, black and white."""
    i = 0
    path = [(x, y0) for x in range(x0, x1)] + [(x1, y) for y in range(y0, y1)] + \
           [(x, y1) for x in range(x1, x0, -1)] + [(x0, y) for y in range(y1, y0, -1)]
    for x, y in path:
        c.put(x, y, 'K' if (i // 2) % 2 == 0 else 'W')
        i += 1


def select_fill():
    c = Canvas(16, 15)  # its last column is shared with the fill picture
    c.fill(2, 3, 11, 11, 'b')
    c.fill(4, 5, 9, 9, 'B')
    marquee(c, 1, 2, 12, 12)
    c.rows(9, 9, ["KK  ", "KWK ", "KWWK", "KWK ", "KK  "])  # pointer
    for y in range(15):
        c.put(15, y, '.')
    return c


def bucket():
    c = Canvas(16, 15)  # its first column is shared with select & fill
    c.rows(1, 1, [
        "     KKK       ",
        "    K   K      ",
        "    K  KWK     ",
        "    K KWWWK    ",
        "    KKWWWWWK   ",
        "   KKWWWWWWWKB ",
        "  KWWWWWWWWWKBB",
        " KWWWWWWWWWKBBB",
        "  KWWWWWWWKBBBB",
        "   KWWWWWK BBBB",
        "    KWWWK   BB ",
        "     KWK    BB ",
        "      K     B  ",
    ])
    for y in range(15):
        c.put(0, y, '.')
    return c


def arrow_undo():
    c = Canvas(14, 15)
    c.rows(0, 2, [
        "   B          ",
        "  BB          ",
        " BBBBBBBBB    ",
        "BBBBBBBBBBB   ",
        " BBBBBBBBBBB  ",
        "  BB      BBB ",
        "   B       BB ",
        "           BB ",
        "          BBB ",
        "    BBBBBBBB  ",
        "    BBBBBBB   ",
    ], {'B': 'N'})
    return c


def magnifier(sign):
    c = Canvas(16, 15)
    c.rows(0, 0, [
        "   KKKKK        ",
        "  KWWWWWK       ",
        " KWWWWWWWK      ",
        "KWWWWWWWWWK     ",
        "KWWWWWWWWWK     ",
        "KWWWWWWWWWK     ",
        "KWWWWWWWWWK     ",
        "KWWWWWWWWWK     ",
        " KWWWWWWWK      ",
        "  KWWWWWKKK     ",
        "   KKKKK KDK    ",
        "          KDK   ",
        "           KDDK ",
        "            KDDK",
        "             KK ",
    ])
    if sign in '+-':
        c.hline(3, 7, 5, 'K')
    if sign == '+':
        c.vline(5, 3, 7, 'K')
    if sign == '1':
        # "1:1" in a three-pixel font
        c.rows(2, 3, ["K   K", "K K K", "K   K", "K K K", "K   K"])
        c.put(1, 4, 'K')
        c.put(5, 4, 'K')
    return c


def crop():
    c = Canvas(16, 15)
    c.fill(3, 0, 4, 10, 'K')   # left-hand L
    c.fill(3, 9, 14, 10, 'K')
    c.fill(0, 3, 11, 4, 'G')   # right-hand L
    c.fill(10, 3, 11, 14, 'G')
    c.fill(5, 5, 9, 8, 'b')    # the part that stays
    return c


def eraser():
    c = Canvas(16, 15)
    c.rows(0, 1, [
        "         KKKKKK ",
        "        KPPPPPK ",
        "       KPPPPPKK ",
        "      KPPPPPKPK ",
        "     KWWWWWKPPK ",
        "    KWWWWWKPPK  ",
        "   KWWWWWKPPK   ",
        "  KWWWWWKPPK    ",
        "  KKKKKKKPK     ",
        "  KWWWWWKK      ",
        "  KKKKKKK       ",
        "                ",
        "  GGGGGGGGGGGG  ",
    ])
    return c


def frame_step(forward):
    """Previous or next frame: a film frame with an arrow head on the side it leads to."""
    c = Canvas(16, 15)
    c.rows(0, 2, [
        "      KKKKKKKKK ",
        "      KLKLKLKLK ",
        " K    KKKKKKKKK ",
        " KK   KbbbbbbbK ",
        " KVK  KbbbbbbbK ",
        " KVVK KbbbbbbbK ",
        " KVK  KbbbbbbbK ",
        " KK   KKKKKKKKK ",
        " K    KLKLKLKLK ",
        "      KKKKKKKKK ",
    ])
    film_left = c.mirrored()  # film at the left, arrow pointing left at the right
    if forward:
        # film at the left, arrow pointing right at the right
        c = Canvas(16, 15)
        for y in range(15):
            for x in range(16):
                c.px[y][x] = film_left.px[y][x] if x < 10 else '.'
        c.rows(11, 4, ["K   ", "KK  ", "KVK ", "KVVK", "KVK ", "KK  ", "K   "])
        return c
    # arrow pointing left at the left, film at the right
    c2 = Canvas(16, 15)
    for y in range(15):
        for x in range(16):
            c2.px[y][x] = c.px[y][x] if x >= 6 else '.'
    c2.rows(1, 4, ["   K", "  KK", " KVK", "KVVK", " KVK", "  KK", "   K"])
    return c2


def properties():
    c = Canvas(16, 15)
    c.rows(2, 0, [
        "KKKKKKKK   ",
        "KWWWWWWKK  ",
        "KWWWWWWKWK ",
        "KWGGGGWKKKK",
        "KWWWWWWWWWK",
        "KWGGGGGGGWK",
        "KWWWWWWWWWK",
        "KWGGGGGGGWK",
        "KWWWWWWWWWK",
        "KWGGGGGWWWK",
        "KWWWWWWWWWK",
        "KWGGGGGGGWK",
        "KWWWWWWWWWK",
        "KKKKKKKKKKK",
    ])
    return c


def folder(c, x0, y0):
    c.rows(x0, y0, [
        " KKKK          ",
        "KYYYYK         ",
        "KYYYYYKKKKKKK  ",
        "KYWWWWWWWWWWYK ",
        "KYW  KKKKKKKKKK",
        "KYW KYYYYYYYYYK",
        "KY KYYYYYYYYYK ",
        "KYKYYYYYYYYYK  ",
        "KKYYYYYYYYYK   ",
        "KKKKKKKKKKK    ",
    ])


def open_file():
    c = Canvas(16, 15)
    folder(c, 0, 4)
    c.rows(8, 0, ["  N    ", " NNN   ", "NNNNN  ", "  N    "])  # arrow: open
    return c


# --- player buttons ------------------------------------------------------------------

def play():
    c = Canvas(16, 15)
    for i in range(6):
        c.vline(4 + i, 2 + i, 12 - i, 'g')
    c.vline(10, 7, 7, 'g')
    return c


def stop():
    c = Canvas(16, 15)
    c.fill(4, 3, 11, 10, 'K')
    c.fill(5, 4, 10, 9, 'R')
    return c


def triangle(c, tip_x, forward, colour='K', height=4):
    """Arrow head pointing right (forward) or left with its tip at column tip_x."""
    for i in range(height + 1):
        x = tip_x - i if forward else tip_x + i
        c.vline(x, 7 - i, 7 + i, colour)


def first_frame():
    c = Canvas(16, 15)
    c.fill(2, 3, 3, 11, 'K')
    triangle(c, 4, False)
    triangle(c, 9, False)
    return c


def previous_frame():
    c = Canvas(16, 15)  # its last column is shared with the next button
    triangle(c, 5, False)
    c.fill(10, 5, 11, 9, 'K')
    return c


def next_frame():
    c = Canvas(16, 15)
    c.fill(3, 5, 4, 9, 'K')
    triangle(c, 10, True)
    return c


def last_frame():
    c = Canvas(16, 15)
    triangle(c, 7, True)
    triangle(c, 12, True)
    c.fill(13, 3, 14, 11, 'K')
    return c


# --- pictures of 130 -----------------------------------------------------------------

def transparent_all():
    c = Canvas(13, 13)
    c.frame(4, 0, 12, 8, 'K')     # the frames behind
    c.fill(5, 1, 11, 7, 'G')
    c.frame(2, 2, 10, 10, 'K')
    c.fill(3, 3, 9, 9, 'L')
    c.frame(0, 4, 8, 12, 'K')     # the frame in front: a checkerboard means see-through
    for y in range(5, 12):
        for x in range(1, 8):
            c.put(x, y, 'W' if ((x - 1) // 2 + (y - 5) // 2) % 2 == 0 else 'G')
    return c


def swap_colors():
    c = Canvas(12, 12)
    c.fill(5, 5, 11, 11, 'K')  # background colour
    c.fill(6, 6, 10, 10, 'W')
    c.fill(0, 0, 6, 6, 'K')    # foreground colour, in front
    c.fill(1, 1, 5, 5, 'N')
    c.rows(7, 0, [" K   ", "KKKK ", " K K ", "  KKK", "   K "])  # the two bent arrows
    c.rows(0, 7, [" K   ", "KKK  ", " K K ", " KKKK", "   K "])
    return c


# --- palette buttons, 12 x 11 --------------------------------------------------------

def palette_cells(c, x0, y0):
    c.frame(x0, y0, x0 + 7, y0 + 7, 'K')
    c.fill(x0 + 1, y0 + 1, x0 + 3, y0 + 3, 'R')
    c.fill(x0 + 4, y0 + 1, x0 + 6, y0 + 3, 'V')
    c.fill(x0 + 1, y0 + 4, x0 + 3, y0 + 6, 'B')
    c.fill(x0 + 4, y0 + 4, x0 + 6, y0 + 6, 'Y')


def save_palette():
    c = Canvas(12, 11)
    c.rows(1, 0, [
        "KKKKKKKKKK",
        "KNWWWWWWNK",
        "KNWWWWWWNK",
        "KNWWWWWWNK",
        "KNNNNNNNNK",
        "KNNNNNNNNK",
        "KNNLLLLNNK",
        "KNNLLNLNNK",
        "KNNLLNLNNK",
        "KKKKKKKKKK",
    ])
    c.hline(3, 8, 2, 'R')
    return c


def load_palette():
    c = Canvas(12, 11)
    c.rows(0, 2, [
        " KKK        ",
        "KYYYKKKKKK  ",
        "KYYYYYYYYK  ",
        "KYYKKKKKKKKK",
        "KYKYYYYYYYK ",
        "KKYYYYYYYK  ",
        "KKKKKKKKK   ",
    ])
    c.rows(7, 0, [" N  ", "NNN ", " N  "])
    c.vline(8, 0, 2, 'N')
    return c


def add_color():
    c = Canvas(12, 11)
    palette_cells(c, 0, 3)
    c.fill(8, 2, 10, 2, 'g')
    c.fill(9, 1, 9, 3, 'g')
    c.rows(7, 0, [" KKK ", "KKgKK", "KgggK", "KKgKK", " KKK "])
    return c


def delete_color():
    c = Canvas(12, 11)
    palette_cells(c, 0, 3)
    c.rows(7, 0, ["R   R", " R R ", "  R  ", " R R ", "R   R"])
    return c


def replace_color():
    c = Canvas(12, 11)
    c.frame(0, 0, 4, 4, 'K')
    c.fill(1, 1, 3, 3, 'R')
    c.frame(6, 6, 11, 10, 'K')
    c.fill(7, 7, 10, 9, 'B')
    c.rows(5, 1, ["    ", "KKKK ", "   K ", "  KKK", "   K "])  # old colour becomes new
    return c


def gradient():
    c = Canvas(12, 11)
    ramp = ['N', 'B', 'B', 'C', 'C', 'b', 'b', 'L', 'L', 'W']
    c.frame(0, 1, 11, 9, 'K')
    for i, colour in enumerate(ramp):
        c.vline(1 + i, 2, 8, colour)
    return c


def sort():
    c = Canvas(12, 11)
    for i, colour in enumerate(['R', 'O', 'Y', 'V', 'B']):
        h = 2 + 2 * i
        c.fill(2 * i + 1, 10 - h, 2 * i + 1, 10, colour)
        c.vline(2 * i + 2, 10 - h, 10, 'K')
    c.hline(0, 11, 10, 'K')
    return c


# --- the Optimization Wizard's side picture, 128 x 217 ---------------------------------

def scene(c, x0, y0, w, h):
    """One animation frame: black edge, sky, sun and a hill."""
    c.fill(x0 + 2, y0 + 2, x0 + w + 1, y0 + h + 1, 'G')  # shadow
    c.fill(x0, y0, x0 + w - 1, y0 + h - 1, 'b')
    c.frame(x0, y0, x0 + w - 1, y0 + h - 1, 'K')
    r = max(2, h // 6)
    cx, cy = x0 + w * 3 // 4, y0 + h // 3
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                c.put(x, y, 'Y')
    for x in range(x0 + 1, x0 + w - 1):
        top = y0 + h - 2 - int((h // 2) * (1 - ((x - x0 - w / 3) / (w * 0.7)) ** 2))
        for y in range(max(top, y0 + 1), y0 + h - 1):
            c.put(x, y, 'g' if y > top + 1 else 'V')


def sparkle(c, x, y, n):
    c.hline(x - n, x + n, y, 'Y')
    c.vline(x, y - n, y + n, 'Y')
    c.put(x, y, 'W')


def wizard_side():
    c = Canvas(128, 217)
    for i, (x, y) in enumerate([(10, 8), (24, 22), (38, 36)]):
        scene(c, x, y, 76, 56)
    # the arrow down to the smaller file
    c.fill(58, 104, 69, 128, 'B')
    for k in range(14):
        c.hline(50 + k, 77 - k, 129 + k, 'B')
    scene(c, 36, 150, 56, 40)
    # the palette it was made with: eight cells
    for i, colour in enumerate('KWRYgBbO'):
        c.fill(30 + i * 9, 200, 37 + i * 9, 207, colour)
        c.frame(30 + i * 9, 200, 37 + i * 9, 207, 'D')
    sparkle(c, 104, 112, 4)
    sparkle(c, 18, 136, 3)
    sparkle(c, 110, 164, 3)
    return c


# --- assembly ------------------------------------------------------------------------

def compose(w, h, pieces):
    strip = Canvas(w, h)
    owner = [[None] * w for _ in range(h)]
    for x0, y0, pic in pieces:
        for y in range(pic.h):
            for x in range(pic.w):
                ch = pic.px[y][x]
                tx, ty = x0 + x, y0 + y
                assert tx < w and ty < h, f'piece at {x0},{y0} leaves the {w}x{h} bitmap'
                if owner[ty][tx] is not None and strip.px[ty][tx] != ch:
                    raise SystemExit(f'pieces disagree at {tx},{ty}')
                owner[ty][tx] = pic
                strip.px[ty][tx] = ch
    return strip


def write_xpm(name, canvas):
    used = sorted({ch for row in canvas.px for ch in row})
    lines = [f'/* XPM */', f'static const char* const bitmap_{name}_xpm[] = {{',
             f'"{canvas.w} {canvas.h} {len(used)} 1",']
    lines += [f'"{ch} c #{COLOURS[ch]}",' for ch in used]
    lines += [f'"{"".join(row)}",' for row in canvas.px]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), f'bitmap_{name}.xpm')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


BITMAPS = {
    130: (48, 48, [(1, 1, transparent_all()), (1, 31, swap_colors())]),
    136: (48, 15, [(0, 0, frame_step(False)), (16, 0, frame_step(True)), (32, 0, properties())]),
    137: (16, 15, [(0, 0, open_file())]),
    142: (176, 15, [(0, 0, pen()), (16, 0, select_fill()), (31, 0, bucket()), (49, 0, arrow_undo()),
                    (64, 0, magnifier('+')), (96, 0, crop()), (112, 0, eraser()),
                    (129, 0, arrow_undo().mirrored()), (144, 0, magnifier('-')),
                    (160, 0, magnifier('1'))]),
    143: (192, 15, [(0, 0, play()), (16, 0, stop()), (32, 0, first_frame()), (49, 0, previous_frame()),
                    (64, 0, next_frame()), (80, 0, last_frame())]),
    292: (24, 11, [(0, 0, save_palette()), (12, 0, load_palette())]),
    293: (36, 11, [(0, 0, add_color()), (12, 0, delete_color()), (24, 0, replace_color())]),
    294: (24, 11, [(0, 0, gradient()), (12, 0, sort())]),
    241: (128, 217, [(0, 0, wizard_side())]),
}

if __name__ == '__main__':
    for number, (w, h, pieces) in BITMAPS.items():
        write_xpm(str(number), compose(w, h, pieces))
