#!/usr/bin/env python3
"""Kettlewing artwork generator (Python 3 standard library only).

    python3 res/draw.py            rewrite every file in res/
    python3 res/draw.py --out DIR  write the same files into DIR instead

The poses, the sleep mark and the 16/20/32 px icons are pixel maps below, one
character per pixel (see PALETTE).  The other icons are drawn at their own
resolution by draw_icon().  Output is byte-for-byte reproducible.
"""
import os
import struct
import sys
import zlib

NAVY = (0, 0, 128)  # the transparent colour of the window bitmaps

# Palette legend: one character per pixel.
PALETTE = {
    '.': None,             # transparent (navy in the BMPs)
    'K': (44, 26, 22),     # outline, very dark brown
    'O': (255, 138, 40),   # body orange
    'o': (226, 98, 30),    # body shadow, gill line
    'Y': (255, 214, 140),  # belly
    'y': (255, 240, 200),  # shine on the body
    'F': (240, 84, 60),    # fins
    'f': (255, 140, 90),   # fin rays
    'w': (255, 255, 255),  # white of the eye
    'E': (36, 24, 40),     # pupil
    'W': (255, 255, 255),  # eye highlight
    'P': (255, 128, 140),  # cheek blush
    'M': (200, 60, 70),    # inside of the mouth
    'R': (225, 35, 45),    # glove red
    'r': (165, 20, 35),    # glove shadow / far glove
    'h': (255, 130, 130),  # glove shine
    'C': (250, 250, 245),  # glove cuff
    'c': (200, 200, 212),  # cuff shadow
    'S': (255, 190, 40),   # speed lines
    'Z': (255, 221, 51),   # sleep letters
}

W, H = 66, 61        # size of the standing poses
PUNCH_W = 79         # the punch is wider: the thrust glove sticks out

# Facing left, eyes open, gloves up (66 x 61).  Facing right is its mirror.
FISH_L = """
..................................................................
.......................................KKKKKKKKK..................
...................................KKKKFFFFFFFFFK.................
..................................KFFFFffFFFFFFFFK................
.................................KFFFFFfFFFFFFfFFFK...............
................................KFFFFFFfFFFFFFfFFFFK..............
...............................KFFFFFFFfFFFFFffFFFFFK.............
..............................KFFFFFFFffFFFFFfFFFFFFK.............
.............................KFFFFFFFFfFFFFFFfFFFFFfK.............
.............................KFFFFFFFFfFFFFFffFFFFffK.............
.............................KFFFFFFFFfFFFFFfFFFFFfFFK............
............................KFFFFKKKKKKKKKFFfFFFFffFFK............
............................KKKKKOOOOOOOOOKKKKFFFfFFFK............
...........................KKOOOOOOOOOOOOOOOOOKKFFFFK.............
.........................KKyyyyyOOOOOOOOOOOOOOOOKKFK..............
........................KOyyyyyyyOOOOOOOOOOOOOOOOOK...........KKK.
.......................KKKKKyyyyOOOOOOOOOOOOOOOOOOOK.........KFFK.
.....................KKwwwwwKKOOOOOOOOOOOOOOOOOOOOOOK.......KFFFK.
....................KwwwwwwwwwKOOOOOOOOOOOOOOOOOOOOOOK.....KFFFFK.
...................KwEEEEEwwwwwKOOOOOOOoOOOOOOOOOOOOOOK...KFFFFfK.
...................KWWWEEEEwwwwKOOOOOOOoOOOOOOOOOOOOOOoK..KFFFffK.
...................KWWWWEEEEwwwKOOOOOOOOoOOOOOOOOOOOOOOK.KFFFFfFK.
..................KEWWWWEEEEwwwwKOOOOOOOOoOOOOOOOOOOOOOoKFFFFffFK.
..................KEEWWEEEEEEwwwKOOOOOOOOoOOOOOOOOOOOOOOKFFFffFFK.
.................KKEEEEEEEEEEwwwKOOOOOOOOoOOOOOOOOOOOOOOoKFFfFFFK.
.................KKEEEEEEEEEEwwwKOOOOOOOOOoOOOOOOOOOOOOOoKFffFFFK.
.................KOKEEEEEEEEwwwKOOOOOOOOOOoOOOOOOOOOOOOOoKffFFFK..
................KOOKEEEEEWWEwwwKOOOOOOOOOOoOOOOOOOOOOOOOooKFFFFK..
................KOOKEEEEEWWEwwwKOOOOOOOOOOoOOOOOOOOOOOOOooKFFFFK..
................KOOOKEEEEEEwwwKOOOOOOOOOOOoOOOOOOOOOOOOOOoKFFFFK..
................KOOOOKKEEwwwKKOOOOOOOOOOOOoOOOOOOOOOOOOOooKFFFFK..
................KOOOOOOKKKKKOOOOOOOOOOOOOOoOOOOOOOOOOOOOooKffffK..
................KOOOOOOOOOOOOOOOOOOOOOOOOOoOOOOOOOOOOOOOooKffffK..
................KOOOOOOOYYYYYYYYYYYYYYOOOoOOOOOOOOOOOOOOooKFFFFK..
................KOKKKKYYYYYYYYYYYYYYYYYYYoOOOOOOOOOOOOOOooKFFFFK..
................KOKMMKYYYPPPPPYYYYYYYYYYYoYOOOOOOOOOOOOOooKFFFFK..
.......KKKKKKK...KYKKYYYPPPPPPPYYYYYYYYYoYYYOOOOOOOOOOOooKfFFFFFK.
.....KKRRRrrrrKK.KYYYYYYYPPPPPYYYYYYYYYYYYYYYOOOOOOOOOOooKffFFFFK.
....KRRRrrrrrrrrKKYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOOOoooKFffFFFK.
....KRrrrrrrrrrrK.KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOOooKFFFfFFFK.
....KRrrrrrrrrrrK.KYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOoooKFFFffFFK.
....KrrrrrrrrrrrK..KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOoooK.KFFFffFK.
...KKKrrrrrrrrrrKKKKKKKKYYYYYYYYYYYYYYYYYYYYYYYYOOOooooK.KFFFFfFK.
...KRrKrrrrrrrrKKhhhRRRRKKYYYYYYYYYYYYYYYYYYYYYYOOooooK...KFFFffK.
...KrrKrrrrrrrKhhhRRRRRRRrKYYYYYYYYYYYYYYYYYYYYYOooooK.....KFFFfK.
...KrrrKrrrrrrKhRRRRRRRRRrKYYYYYYYYYYYYYYYYYYYYYooooK.......KFFFK.
...KrrrrKrrrrrKhRRRRRRRRRrKYYYYYYYYYYYYYYYYYYYYooooK.........KFFK.
....KrrrrrrrrrKRRRRRRRRRRrKYYYYYYYYYYYYYYYYYYYooooKK..........KK..
.....KrrrrrrrKKKRRRRRRRRRrKYYYYYYYYYYYYYYYYYYoooKKFK..............
.....KKKKKKKKKhRKRRRRRRRRrKKKYYYYYYYYYYYYYYYooKKFFFK..............
.....KCCCCCCCKRRKRRRRRRRRrK..KKKKYYYYYYYYYKKKKFFFFFK..............
.....KCCCCCCCKRRRKRRRRRRrrK......KKKKKKKKKFFFFFFFFFK..............
.....KKKKKKKKKrRRRKRRRRRrrK...............KFFFFFFFFK..............
..............KrRRRRRRRRrrK...............KFFFFFFFFK..............
...............KrrrRRRrrrK.................KFFFFFFFK..............
...............KKKKKKKKKKK.................KFFFFFFFK..............
...............KCCCCCCCCcK..................KFFFFFFK..............
...............KCCCCCCCCcK..................KKFFFFK...............
...............KKKKKKKKKKK....................KKKK................
..................................................................
..................................................................
"""
EYES_CLOSED = (17, 16, """
......KyOOyyyyyO
.....KyyyOOOOOOO
....KOOyOOOOOOOO
...KOOOOOOOOOOOO
..KOOOOOOOOOOOOO
..KOOOOOOOOOOOOO
.KOOOOOOOOOOOOOO
.KOOOOOOOOOOOOOO
KOKOOOOOOOOOOOKO
KOKKOOOOOOOOOKKO
KKOKKKOOOOOKKKOO
KOOOKKKKKKKKKOOO
OOOOOOKKKKKOOOOO
OOOOOOOOOOOOOOOO
OOOOOOOOOOOOOOOO
OOOOOOOOOOOOOOOO
""")  # laid over FISH_L at (x, y): the blink / sleep

PUNCH = (39, 40, """
YYYYYYYYK.KrrrrrrrrrrRK......KKKKK......
YYYYYYYK..KrrrrrrrrrrrK.....KrRRhKKKKK..
YYYYYYYK..KrrrrrrrrrrKKKKKKKrRRRRKRhhhK.
YYYYYYK...KrrrrrrrrrKrRKCCKrRRRKKRRRRhK.
YYYYYYOKKKKKKKKKKKKKKrrKCCKrRRKRRRRRRhhK
YYYYYOOOOOOOOOOOOOOOOKKKCCKrRKRRRRRRRRhK
YYYYOOOOOOOOOOOOOOOOOOOKCCKRRRRRRRRRRRhK
YYYOOOOOOOOOOOOOOOOOOOOKCCKRRRRRRRRRRRRK
YYoooooooooooooooooooooKCCKRRRRRRRRRRRRK
KKKKKKKKKKKKKKKKKKKKKKKKCCKrRRRRRRRRRRRK
...........KcCCCCCCCCK.KCCKrRRRRRRRRRRRK
...........KcCCCCCCCCK.KccKrrrrRRRRRRRK.
...........KKKKKKKKKKK.KKKKKrrrrrrrrrrK.
............................KKKKKKKKKK..
...........SSSSSSSSSSS..................
........................................
......SSSSSSSSSSSSSS....................
........................................
.............SSSSSSSSSS.................
""")  # laid over the mirrored fish, widened to 79: the punch

# Sleep mark (29 x 11); the bottom row stays empty.
ZZZ = """
................KKKKKK...KKK.
.........KKKKKKKKZZZZKKKKKZK.
KKKKKKKKKKZZZZZKKKKZKKKZKKKK.
KZZZZZZZKKKKKZKKKKZKKKKKK....
KKKKKZZZK.KKZKK.KZZZZK.......
..KKZZKKKKKZKKKKKKKKKK.......
KKKZZKK..KZZZZZK.............
KZZZKKKKKKKKKKKK.............
KZZZZZZZK....................
KKKKKKKKK....................
.............................
"""

# Application icon, 32 x 32.
ICON32 = """
...................KK...........
................KKKFFKK.........
..............KKFFfFFFfK........
.............KFFFFfFFFfFK.......
.............KFFFFfFFffFK.......
............KKKKKKKKKKFFK.......
............KOyyyyyOOOKFK......K
..........KKKKKKOOOOOOOKK.....KK
.........KKwwwwwKOOOOOOOOK...KFK
.........KwEEEwwwKOOOOOOOK..KFK.
........KKEWWEEwwKOOOOOOOOK.KFK.
.......KOKEWWEEEwKOOOOOOOOOKFFK.
.......KOKEEEEEEwKOOOOOOOOOKFFK.
.KKKKK.KOKEEEEEEwKOOOOOOOOOKFFK.
KRRrrrKKOKEEEEWEwKOOOOOOOOOKFFK.
KRrrrrrKOKwEEEEwwKOOOOOOOOOKFFK.
KrrrrrrKOOKwwwwwKOOOOOOOOOOKFFK.
KKKrrrrKOOOKKKKKYYYOOOOOOOOKFFK.
KrrKrrrKOYYYYYYPPPPYYYOOOOOKFFK.
KrrrrrrKKKKKYYYPPPPYYYYOOOOKFFK.
.KrrrrKhhRRRKYYYYYYYYYYYOOK.KFK.
.KCCCCKhRRRRRKYYYYYYYYYYYK..KFK.
.KccccKRRRRRRKYYYYYYYYYYYK...KFK
.KKKKKKKKRRRRKYYYYYYYYYKK.....KK
......KRRKRRrKYYYYYYYYK........K
......KrRRRRrKKKKKKKKK..........
.......KrrrrK...................
.......KCCCCK...................
.......KccccK...................
.......KKKKKK...................
................................
................................
"""

# Application icon, 20 x 20 (the small icon at 125 %).
ICON20 = """
.......KKKKK........
......KFfFfFK.......
.....KKKKKKKKK......
....KOyyOOOOOOK...KK
...KOKKKKKOOOOOK.KFK
..KOKwwWEEKOOOOOKFFK
..KOKwWWEEKOOOOOKFFK
..KOKEEEEEKOOOOOKFfK
..KOKEEEEEKOOOOOKFFK
.KKOOKEEEKOOOOOOKFFK
KrrKOOKKKOPPPOOOKFfK
KRrrKOYYYYYYYYOOKKFK
KRrrrKYYYYYYYYYOK.KK
KrrrKRRRKYYYYYYK...K
KCCCKhRRRKYYYYK.....
KKKKKRRRrKKKKK......
....KRRrrK..........
....KCCCCK..........
....KKKKKK..........
....................
"""

# Application icon, 16 x 16.
ICON16 = """
......KKKK......
.....KFfFfK.....
....KKKKKKKK....
...KOOOOOOOOK.KK
..KOKKKKOOOOOKFK
.KOKwWEEKOOOOKFK
.KOKWWEEKOOOOKfK
.KOKEEEEKOOOOKFK
KKKOKEEKOOOOOKFK
KrrKOKKOPPOOOKFK
KRrrKYYYYYYYOKKK
KrrKRRRKYYYYYK.K
KCCKhRRRKYYYK...
KKKKRRrRKKKK....
...KCCCCK.......
...KKKKKK.......
"""


# ---------------------------------------------------------------- pixel maps

def grid(text):
    rows = [r for r in text.strip('\n').split('\n')]
    assert len({len(r) for r in rows}) == 1, 'ragged map'
    return rows


def patched(base, patch):
    """Copy of base (list of str) with patch = (x0, y0, map) laid over it."""
    x0, y0, text = patch
    rows = [list(r) for r in base]
    for dy, r in enumerate(grid(text)):
        for dx, c in enumerate(r):
            rows[y0 + dy][x0 + dx] = c
    return [''.join(r) for r in rows]


def mirrored(rows):
    return [r[::-1] for r in rows]


def poses():
    fish_l = grid(FISH_L)
    fish_r = mirrored(fish_l)
    fish_ls = patched(fish_l, EYES_CLOSED)
    fish_rs = patched([r + '.' * (PUNCH_W - W) for r in fish_r], PUNCH)
    return {'fish-left': fish_l, 'fish-right': fish_r, 'fish-eyes-closed': fish_ls,
            'fish-punching': fish_rs, 'sleep-mark': grid(ZZZ)}


def to_rgba(rows):
    """Pixel map -> rows of (r, g, b, a)."""
    out = []
    for r in rows:
        line = []
        for c in r:
            rgb = PALETTE[c]
            line.append((0, 0, 0, 0) if rgb is None else rgb + (255,))
        out.append(line)
    return out


# ------------------------------------------------------- icons drawn to size

def ell(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def poly(pts):
    def inside(x, y):
        hit = False
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i], pts[i - 1]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def mitten(tag, cx, cy, s, far=False):
    """An upright boxing glove (thumb on the left, cuff below), size s."""
    red, shade, shine = ('r', 'r', 'R') if far else ('R', 'r', 'h')
    fist = ell(cx, cy, 0.46 * s, 0.50 * s)
    cuff = both(box(cx - 0.38 * s, cy + 0.25 * s, cx + 0.38 * s, cy + 0.84 * s),
                ell(cx, cy + 0.50 * s, 0.44 * s, 0.40 * s))
    return [
        (tag + 'c', 'C', cuff),
        (tag + 'c', 'c', both(cuff, lambda x, y: y > cy + 0.70 * s)),
        (tag, red, fist),
        (tag, shade, minus(fist, ell(cx - 0.08 * s, cy - 0.07 * s, 0.46 * s, 0.50 * s))),
        (tag, shine, ell(cx + 0.08 * s, cy - 0.28 * s, 0.17 * s, 0.09 * s)),
        (tag + 't', red, ell(cx - 0.30 * s, cy + 0.06 * s, 0.16 * s, 0.27 * s)),
    ]


def icon_scene():
    """The face with its two gloves, in unit coordinates, back to front."""
    body = ell(0.545, 0.47, 0.335, 0.35)
    eye = ell(0.425, 0.37, 0.135, 0.15)
    return [
        ('tail', 'F', poly([(0.80, 0.47), (0.90, 0.26), (0.995, 0.17),
                            (0.955, 0.47), (0.995, 0.77), (0.90, 0.68)])),
        ('tail', 'f', poly([(0.885, 0.47), (0.935, 0.34), (0.95, 0.47),
                            (0.935, 0.60)])),
        ('top', 'F', poly([(0.38, 0.19), (0.45, 0.06), (0.56, 0.01),
                           (0.68, 0.03), (0.77, 0.12), (0.74, 0.21)])),
        ('top', 'f', poly([(0.54, 0.13), (0.58, 0.05), (0.62, 0.05),
                           (0.60, 0.13)])),
    ] + mitten('gb', 0.14, 0.64, 0.25, far=True) + [
        ('body', 'O', body),
        ('body', 'o', minus(body, ell(0.525, 0.45, 0.325, 0.34))),
        ('body', 'Y', both(body, ell(0.48, 0.69, 0.29, 0.18))),
        ('body', 'y', ell(0.50, 0.175, 0.06, 0.025)),
        ('body', 'P', ell(0.48, 0.57, 0.055, 0.032)),
        ('mouth', 'M', ell(0.262, 0.525, 0.036, 0.030)),
        ('eye', 'w', eye),
        ('eye', 'E', both(eye, ell(0.40, 0.385, 0.095, 0.115))),
        ('eye', 'W', ell(0.37, 0.325, 0.038, 0.042)),
        ('eye', 'W', ell(0.435, 0.44, 0.018, 0.018)),
    ] + mitten('gf', 0.33, 0.70, 0.27)


def draw_icon(n):
    """Render icon_scene() at n x n pixels: hard edges, outline ~n/36 thick."""
    items = icon_scene()
    depth = {}
    for g, _, _ in items:
        depth.setdefault(g, len(depth))
    grp = [[None] * n for _ in range(n)]
    rows = [['.'] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            u, v = (x + 0.5) / n, (y + 0.5) / n
            for g, c, f in items:
                if f(u, v):
                    grp[y][x], rows[y][x] = g, c
    # outline: pixels of a part that border empty space or a part behind it,
    # then thickened inwards within the same part
    t = max(1, round(n / 36))
    edge = []
    for y in range(n):
        for x in range(n):
            g = grp[y][x]
            if g is None:
                continue
            for X, Y in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                h = grp[Y][X] if 0 <= X < n and 0 <= Y < n else None
                if h is None or (h != g and depth[h] < depth[g]):
                    edge.append((x, y))
                    break
    seen = set(edge)
    for _ in range(t - 1):
        nxt = []
        for x, y in edge:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    X, Y = x + dx, y + dy
                    if (0 <= X < n and 0 <= Y < n and (X, Y) not in seen
                            and grp[Y][X] == grp[y][x]):
                        seen.add((X, Y))
                        nxt.append((X, Y))
        edge = nxt
    for x, y in seen:
        rows[y][x] = 'K'
    return [''.join(r) for r in rows]


# The sizes Windows asks for: small and large icons from 100 % to 200 %
# scale, and 256 for Explorer's largest view.
ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_SIZES = (16, 32, 48, 64, 128, 256)


def icons():
    out = {16: grid(ICON16), 20: grid(ICON20), 32: grid(ICON32)}
    for n in (24, 40, 48, 64, 128, 256):
        out[n] = draw_icon(n)
    return out


# ------------------------------------------------------------- file formats

def bmp(rows):
    """24-bit bottom-up BMP; transparent pixels become navy."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for r in reversed(rows):
        line = bytearray()
        for c in r:
            rgb = PALETTE[c] or NAVY
            line += bytes((rgb[2], rgb[1], rgb[0]))
        data += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data),
                       2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54)
    return head + info + bytes(data)


def ico(maps):
    """.ico of 32-bit images with alpha (and the 1-bit mask older readers
    want); 256 px as PNG, as Windows stores it."""
    images = []
    for rows in maps:
        n = len(rows)
        if n >= 256:
            images.append((n, png(to_rgba(rows), alpha=True)))
            continue
        xor = bytearray()
        mask = bytearray()
        for r in reversed(rows):
            bits = bytearray((n + 31) // 32 * 4)
            for i, px in enumerate(to_rgba([r])[0]):
                xor += bytes((px[2], px[1], px[0], px[3]))
                if not px[3]:
                    bits[i // 8] |= 0x80 >> i % 8
            mask += bits
        info = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0,
                           len(xor) + len(mask), 0, 0, 0, 0)
        images.append((n, info + bytes(xor) + bytes(mask)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(d for _, d in images)


def png(pixels, alpha):
    """PNG from rows of (r, g, b[, a]); fixed zlib level, no extra chunks."""
    h, w = len(pixels), len(pixels[0])
    raw = bytearray()
    for r in pixels:
        raw.append(0)
        for p in r:
            raw += bytes(p[:4] if alpha else p[:3])

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data)))
    head = struct.pack('>IIBBBBB', w, h, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


# ------------------------------------------------------------ contact sheet

def preview(pictures):
    """Every picture at 1x and 4x, on a light and on a dark background."""
    gap = 8
    backs = [(236, 236, 230), (38, 42, 52)]
    lines = [[(p, 1) for p in pictures], [(p, 4) for p in pictures[:5]],
             [(p, 4) for p in pictures[5:-1]], [(pictures[-1], 4)]]
    band_h = sum(max(len(p) * s for p, s in line) + gap for line in lines) + gap
    width = max(sum(len(p[0]) * s + gap for p, s in line) for line in lines) + gap
    sheet = [[(128, 128, 128)] * width for _ in range(2 * band_h)]
    for b, back in enumerate(backs):
        for y in range(band_h):
            sheet[b * band_h + y] = [back] * width
        y0 = b * band_h + gap
        for line in lines:
            x0 = gap
            for p, s in line:
                for y, r in enumerate(p):
                    for x, c in enumerate(r):
                        rgb = PALETTE[c]
                        if rgb is None:
                            continue
                        for dy in range(s):
                            row = sheet[y0 + y * s + dy]
                            for dx in range(s):
                                row[x0 + x * s + dx] = rgb
                x0 += len(p[0]) * s + gap
            y0 += max(len(p) * s for p, s in line) + gap
    return png(sheet, alpha=False)


# --------------------------------------------------------------------- main

def build():
    files = {}
    pics = poses()
    for name, rows in pics.items():
        files[name + '.bmp'] = bmp(rows)
    icon = icons()
    files['kettlewing.ico'] = ico([icon[n] for n in ICO_SIZES])
    for n in PNG_SIZES:
        files['icons/kettlewing-%d.png' % n] = png(to_rgba(icon[n]), alpha=True)
    files['preview.png'] = preview(list(pics.values())
                                   + [icon[n] for n in PNG_SIZES])
    return files


def main(argv):
    out = os.path.dirname(os.path.abspath(__file__))
    if len(argv) == 2 and argv[0] == '--out':
        out = argv[1]
    elif argv:
        sys.exit('usage: draw.py [--out DIR]')
    for name, data in sorted(build().items()):
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main(sys.argv[1:])
