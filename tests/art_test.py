#!/usr/bin/env python3
"""Checks the artwork in res/ (stdlib only).

    python3 tests/art_test.py [repo_root]
"""
import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
NAVY = (0, 0, 128)
POSES = {'fish-left': (66, 61), 'fish-right': (66, 61), 'fish-eyes-closed': (66, 61),
         'fish-punching': (79, 61), 'sleep-mark': (29, 11)}
PNG_SIZES = (16, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def res(*parts):
    return os.path.join(ROOT, 'res', *parts)


def near_navy(rgb):
    r, g, b = rgb
    return r <= 40 and g <= 40 and b >= 88


def read_bmp(path):
    """Returns rows of (r, g, b), top row first; checks the header."""
    with open(path, 'rb') as f:
        data = f.read()
    magic, size, _, _, offset = struct.unpack_from('<2sIHHI', data, 0)
    (hsize, w, h, planes, bpp, comp, image_size,
     xres, yres, _, _) = struct.unpack_from('<IiiHHIIiiII', data, 14)
    stride = (w * 3 + 3) & ~3
    header = dict(magic=magic, size=size, offset=offset, hsize=hsize,
                  planes=planes, bpp=bpp, comp=comp, image_size=image_size,
                  res=(xres, yres), h=h)
    want = dict(magic=b'BM', size=len(data), offset=54, hsize=40, planes=1,
                bpp=24, comp=0, image_size=stride * abs(h), res=(2835, 2835),
                h=abs(h))  # positive height: bottom-up
    assert header == want, '%s: header %r, want %r' % (path, header, want)
    rows = []
    for y in range(h):
        at = offset + (h - 1 - y) * stride
        rows.append([(data[at + 3 * x + 2], data[at + 3 * x + 1], data[at + 3 * x])
                     for x in range(w)])
    return rows


def read_ico(path):
    """Returns {size: rows of (r, g, b, a)}; checks each entry's header and
    that the 1-bit mask hides exactly the see-through pixels."""
    with open(path, 'rb') as f:
        data = f.read()
    _, kind, count = struct.unpack_from('<HHH', data, 0)
    assert kind == 1, 'not an icon'
    out = {}
    for i in range(count):
        w, h, _, _, planes, bpp, length, offset = struct.unpack_from(
            '<BBBBHHII', data, 6 + 16 * i)
        n = w or 256
        assert (w, planes, bpp) == (h, 1, 32), 'entry %d' % i
        if data[offset:offset + 8] == b'\x89PNG\r\n\x1a\n':
            with tempfile.NamedTemporaryFile(suffix='.png') as f:
                f.write(data[offset:offset + length])
                f.flush()
                pw, ph, out[n] = read_png(f.name)
            assert (pw, ph) == (n, n), 'entry %d' % i
            continue
        hsize, bw, bh, _, bbpp, comp, isize = struct.unpack_from('<IiiHHII', data, offset)
        assert (hsize, bw, bh, bbpp, comp) == (40, n, 2 * n, 32, 0), i
        stride, mstride = n * 4, ((n + 31) // 32) * 4
        assert isize == length - 40 == n * (stride + mstride), 'size of entry %d' % i
        xor, mask = offset + 40, offset + 40 + n * stride
        rows = []
        for y in range(n):
            at, mat = xor + (n - 1 - y) * stride, mask + (n - 1 - y) * mstride
            row = []
            for x in range(n):
                b, g, r, a = data[at + 4 * x: at + 4 * x + 4]
                hidden = data[mat + x // 8] >> (7 - x % 8) & 1
                assert hidden == (a == 0), 'mask of entry %d at %d,%d' % (i, x, y)
                row.append((r, g, b, a))
            rows.append(row)
        out[n] = rows
    return out


def read_png(path):
    """Returns (width, height, rows of (r, g, b, a)) for 8-bit RGBA PNGs."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    at, idat, kinds = 8, b'', []
    while at < len(data):
        length, kind = struct.unpack_from('>I4s', data, at)
        body = data[at + 8: at + 8 + length]
        kinds.append(kind)
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack_from('>IIBB', body)
            assert (depth, colour) == (8, 6), '%s: not RGBA8' % path
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    assert kinds[0] == b'IHDR' and kinds[-1] == b'IEND', kinds
    assert set(kinds) <= {b'IHDR', b'IDAT', b'IEND'}, 'extra chunks %r' % kinds
    raw, rows, prev, stride = zlib.decompress(idat), [], bytearray(w * 4), w * 4
    for y in range(h):
        ftype, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[4 * x: 4 * x + 4]) for x in range(w)])
        prev = line
    return w, h, rows


class Bitmaps(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bmp = {name: read_bmp(res(name + '.bmp')) for name in POSES}

    def test_sizes(self):
        for name, (w, h) in POSES.items():
            rows = self.bmp[name]
            self.assertEqual((len(rows[0]), len(rows)), (w, h), name)

    def test_transparency_is_navy_and_nothing_near_it(self):
        for name, rows in self.bmp.items():
            drawn = [px for r in rows for px in r if px != NAVY]
            self.assertTrue(drawn and len(drawn) < len(rows) * len(rows[0]), name)
            fringe = [px for px in drawn if near_navy(px)]
            self.assertEqual(fringe, [], '%s has near-navy pixels' % name)

    def test_fish_outline_is_dark(self):
        # every drawn pixel touching the transparent background is dark
        for name in ('fish-left', 'fish-eyes-closed'):
            rows = self.bmp[name]
            h, w = len(rows), len(rows[0])
            for y in range(h):
                for x in range(w):
                    if rows[y][x] == NAVY:
                        continue
                    edge = any(not (0 <= x + dx < w and 0 <= y + dy < h)
                               or rows[y + dy][x + dx] == NAVY
                               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    if edge:
                        self.assertLess(sum(rows[y][x]), 200, (name, x, y))

    def test_right_is_mirror_of_left(self):
        self.assertEqual(self.bmp['fish-right'], [r[::-1] for r in self.bmp['fish-left']])

    def test_poses_share_the_body(self):
        left, right = self.bmp['fish-left'], self.bmp['fish-right']
        blink, punch = self.bmp['fish-eyes-closed'], self.bmp['fish-punching']
        # the blink changes only the eye, in the upper front of the body
        diff = {(x, y) for y in range(61) for x in range(66) if blink[y][x] != left[y][x]}
        self.assertTrue(diff, 'blink equals the open eyes')
        self.assertTrue(all(10 <= x <= 40 and 10 <= y <= 36 for x, y in diff), diff)
        # the punch differs from fish-right only around the front glove and arm:
        # the back of the fish (columns 0..37) and the rows above it are equal
        for y in range(61):
            lim = 38 if y >= 36 else 66
            self.assertEqual(punch[y][:lim], right[y][:lim], 'row %d' % y)
        # the extra columns hold the thrust glove
        self.assertTrue(any(px != NAVY for r in punch for px in r[66:]))
        # same rows in every pose: top and bottom of the figure line up
        def extent(rows):
            ys = [y for y, r in enumerate(rows) if any(px != NAVY for px in r)]
            return ys[0], ys[-1]
        self.assertEqual(extent(blink), extent(left))
        self.assertEqual(extent(right), extent(left))
        self.assertEqual(extent(punch)[0], extent(left)[0])

    def test_zzz_bottom_row_empty(self):
        self.assertTrue(all(px == NAVY for px in self.bmp['sleep-mark'][10]))


class Icons(unittest.TestCase):
    def test_ico_holds_every_size_windows_asks_for_with_alpha(self):
        icons = read_ico(res('kettlewing.ico'))
        self.assertEqual(sorted(icons), list(ICO_SIZES))
        for n, rows in icons.items():
            with self.subTest(size=n):
                # hard edges and real holes: drawn pixels opaque, the rest clear
                self.assertEqual({px[3] for r in rows for px in r}, {0, 255})
                drawn = [px[:3] for r in rows for px in r if px[3]]
                self.assertEqual([px for px in drawn if near_navy(px)], [])
                self.assertEqual(rows[0][0][3], 0)

    def test_pngs(self):
        ico = read_ico(res('kettlewing.ico'))
        for n in PNG_SIZES:
            w, h, rows = read_png(res('icons', 'kettlewing-%d.png' % n))
            self.assertEqual((w, h), (n, n))
            alphas = {px[3] for r in rows for px in r}
            self.assertEqual(alphas, {0, 255}, n)  # hard edges, real holes
            self.assertEqual(rows[0][0][3], 0, n)
            if n in ico:  # the PNG and the .ico show the same picture
                self.assertEqual(rows, ico[n], n)

    def test_big_icons_are_not_blown_up(self):
        # a nearest-neighbour enlargement is constant on k x k blocks
        _, _, rows = read_png(res('icons', 'kettlewing-256.png'))
        blocky = all(rows[y][x] == rows[y - y % 8][x - x % 8]
                     for y in range(256) for x in range(256))
        self.assertFalse(blocky)


class Reproducible(unittest.TestCase):
    def test_generator_rewrites_every_file(self):
        names = ['%s.bmp' % p for p in POSES] + ['kettlewing.ico', 'preview.png']
        names += ['icons/kettlewing-%d.png' % n for n in PNG_SIZES]
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, res('draw.py'), '--out', out], check=True)
            made = sorted(os.path.relpath(os.path.join(d, f), out)
                          for d, _, fs in os.walk(out) for f in fs)
            self.assertEqual(made, sorted(names))
            for name in names:
                self.assertTrue(filecmp.cmp(res(name), os.path.join(out, name),
                                            shallow=False), name)


if __name__ == '__main__':
    if len(sys.argv) > 1 and not sys.argv[1].startswith('-'):
        ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
