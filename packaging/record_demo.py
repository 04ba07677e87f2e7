#!/usr/bin/env python3
"""Records the README's pictures from the real program on its own X desktop.

    python3 packaging/record_demo.py [path/to/kettlewing] [--out docs]

writes docs/fish.gif (the fish flying after the pointer), docs/fish-2x.png (the
fish on a desktop of scale 2), docs/settings.png and docs/settings-en.png (the
settings window in Japanese and in English, opened from the fish's menu) and
docs/tray.png; `--only fish-2x.png` makes one of them. Needs Xvfb, openbox,
xdotool, xsetroot (x11-xserver-utils) and ImageMagick: `scripts/deps package-test`.

Frames are read straight from the X server every ~80 ms (ImageMagick's
`import` takes ~300 ms a frame). X screen grabs leave the pointer out, so an
arrow is drawn into each frame where the pointer was when it was grabbed.
"""
import argparse
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from desktop import Desktop, _xlib, wait_for  # noqa: E402

FISH = "Kettlewing"
SETTINGS = "Kettlewing 設定"
BACKGROUND = "#e4edf5"
REGION = (0, 0, 400, 260)   # x, y, w, h of the screen recorded (the fish starts at 0,0)
FRAME_S = 0.08
FRAMES = 110
# The pointer's way: (seconds, x, y) points, walked in straight lines; it
# waits at the end for the fish to come up to it.
PATH = [(0.0, 40, 40), (1.0, 300, 190), (2.4, 340, 80), (3.8, 110, 210),
        (5.0, 70, 100), (6.0, 230, 70), (6.8, 280, 150)]
# A light panel across the bottom of the screen for the tray picture; its
# empty task list (T) puts the tray (S) at the right end.
TINT2RC = """
rounded = 0
border_width = 1
border_sides = T
background_color = #dce3ea 100
border_color = #9aa6b2 100
panel_items = TS
panel_position = bottom center horizontal
panel_size = 100% 32
panel_background_id = 1
systray_padding = 4 2 4
systray_icon_size = 24
systray_sort = ascending
"""
# An arrow pointer, tip at (0, 0).
ARROW = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """A second Xlib connection: moves the pointer and reads pixels, fast."""

    def __init__(self, display):
        x = self.x = _xlib()
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + \
            [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = x.XOpenDisplay(display.encode())
        self.root = x.XDefaultRootWindow(self.dpy)

    def warp(self, px, py):
        self.x.XWarpPointer(self.dpy, 0, self.root, 0, 0, 0, 0, int(px), int(py))
        self.x.XFlush(self.dpy)

    def grab_ppm(self, rx, ry, w, h):
        img = self.x.XGetImage(self.dpy, self.root, rx, ry, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        im = img.contents
        assert im.bits_per_pixel == 32 and im.byte_order == 0, "expects 32-bit LSB-first pixels"
        raw = ctypes.string_at(im.data, im.bytes_per_line * h)
        # Free the pixels, then the structure (XDestroyImage is a macro).
        self.x.XFree(im.data)
        self.x.XFree(img)
        rows = [raw[r * im.bytes_per_line:r * im.bytes_per_line + 4 * w] for r in range(h)]
        bgrx = b"".join(rows)
        rgb = bytearray(3 * w * h)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        return b"P6 %d %d 255\n" % (w, h) + bytes(rgb)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def pointer_at(t):
    for (t0, x0, y0), (t1, x1, y1) in zip(PATH, PATH[1:]):
        if t <= t1:
            f = 0.0 if t1 == t0 else max(0.0, (t - t0) / (t1 - t0))
            return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
    return PATH[-1][1:]


def start(d, program, tmp, pointer=(40, 40), language="ja"):
    d.run("xsetroot", "-solid", BACKGROUND)
    runtime = os.path.join(tmp, "runtime")
    os.mkdir(runtime, 0o700)
    d.move_pointer(*pointer)
    env = d.env(XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_RUNTIME_DIR=runtime, LANGUAGE=language)
    p = d.spawn([program], env=env)
    fish = wait_for(lambda: d.windows(name=FISH, pid=p.pid), 15, "the fish window")[0]
    return p, fish


def record_gif(d, program, out, tmp):
    p, _ = start(d, program, tmp)
    screen = Screen(d.display)
    rx, ry, w, h = REGION
    frames = []  # (file, seconds it was taken at, pointer)
    t0 = time.monotonic()
    for i in range(FRAMES):
        due = t0 + i * FRAME_S
        time.sleep(max(0.0, due - time.monotonic()))  # pacing the recording
        t = time.monotonic() - t0
        px, py = pointer_at(t)
        screen.warp(px, py)
        path = os.path.join(tmp, f"frame{i:03d}.ppm")
        with open(path, "wb") as f:
            f.write(screen.grab_ppm(rx, ry, w, h))
        frames.append((path, t, (px - rx, py - ry)))
    screen.close()
    p.terminate()
    p.wait(timeout=10)

    argv = ["convert", "-loop", "0"]
    for i, (path, t, (px, py)) in enumerate(frames):
        nxt = frames[i + 1][1] if i + 1 < len(frames) else t + FRAME_S
        delay = max(2, round((nxt - t) * 100))
        pts = " ".join(f"{px + ax:.0f},{py + ay:.0f}" for ax, ay in ARROW)
        argv += ["-delay", str(delay), "(", path, "-fill", "white", "-stroke", "black",
                 "-draw", f"polygon {pts}", ")"]
    argv += ["-layers", "Optimize", out]
    subprocess.run(argv, check=True)


def record_fish_2x(d, program, out, tmp):
    """The fish where the desktop's scale is 2 (Xft.dpi 192), held by the
    pointer after a short flight."""
    d.set_resources("Xft.dpi:\t192\n")
    # Never stopping on its own, it is still only while it holds.
    os.makedirs(os.path.join(tmp, "config", "kettlewing"))
    with open(os.path.join(tmp, "config", "kettlewing", "kettlewing.ini"), "w") as f:
        f.write("[Fish]\nNotStop=1\n")
    p, fish = start(d, program, tmp, pointer=(300, 200))
    wait_for(lambda: d.geometry(fish)[:2] != (0, 0), 10, "the fish to set off")
    seen = [None, None]

    def still():
        seen[:] = [seen[1], d.geometry(fish)]
        return seen[0] == seen[1] and seen[1]
    x, y, w, h = wait_for(still, 30, "the fish to hold by the pointer", 0.3)
    margin = 24  # the pointer stays: X screen grabs leave it out
    d.run("import", "-window", "root", "-crop", f"{w + 2 * margin}x{h + 2 * margin}"
          f"+{max(0, x - margin)}+{max(0, y - margin)}", "+repage", out)
    p.terminate()
    p.wait(timeout=10)


def record_settings(d, program, out, tmp, language="ja"):
    p, fish = start(d, program, tmp, language=language)
    d.click(30, 35, button=3)
    wait_for(lambda: [w for w in d.windows(pid=p.pid) if w != fish], 10, "the menu")
    d.key("c" if language == "ja" else "t")  # 設定(&C), Se&ttings
    title = SETTINGS if language == "ja" else "Kettlewing Settings"
    win = wait_for(lambda: d.windows(name=title), 10, "the settings window")[0]
    wait_for(lambda: d.active_window() == win, 10, "the settings window to have focus")
    d.move_pointer(d.width - 10, d.height - 10)  # no hover highlight on a control
    frame = d.parent(win)  # openbox's frame: the title bar too
    d.run("import", "-window", str(frame), out)
    p.terminate()
    p.wait(timeout=10)


def record_settings_en(d, program, out, tmp):
    record_settings(d, program, out, tmp, language="en")


def record_tray(d, program, out, tmp):
    with open(os.path.join(d.tmp, "tint2rc"), "w") as f:
        f.write(TINT2RC)  # Desktop.start_tray keeps a tint2rc that is there
    d.start_tray()
    p, fish = start(d, program, tmp)
    root = d.root()

    def docked():
        return [w for w in d.windows(pid=p.pid)
                if w != fish and d.geometry(w)[1] >= d.height - 40 and d.parent(w) != root]
    icon = wait_for(docked, 15, "the icon in the tray")[0]
    ix, iy, iw, ih = d.geometry(icon)
    d.click(ix + iw // 2, iy + ih // 2, button=3)
    menu = wait_for(lambda: [w for w in d.windows(pid=p.pid) if w not in (fish, icon)],
                    10, "the menu")[0]
    mx, my, mw, mh = d.geometry(menu)
    d.move_pointer(ix + iw // 2, iy + ih // 2)
    # The menu and the panel under it, with a margin of the desktop around.
    left, top = max(0, min(mx, ix) - 40), max(0, my - 16)
    width, height = d.width - left, d.height - top
    d.run("import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage", out)
    p.terminate()
    p.wait(timeout=10)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("program", nargs="?", default=os.path.join(ROOT, "build", "linux", "kettlewing"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    ap.add_argument("--only", help="one picture's file name")
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    os.makedirs(args.out, exist_ok=True)
    for name, record in (("fish.gif", record_gif), ("fish-2x.png", record_fish_2x),
                         ("settings.png", record_settings), ("settings-en.png", record_settings_en),
                         ("tray.png", record_tray)):
        if args.only and name != args.only:
            continue
        tmp = tempfile.mkdtemp(prefix="kw-demo-")
        try:
            with Desktop() as d:
                record(d, program, os.path.join(args.out, name), tmp)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        print(os.path.join(args.out, name), os.path.getsize(os.path.join(args.out, name)), "bytes")


if __name__ == "__main__":
    main()
