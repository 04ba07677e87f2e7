"""The fish at the desktop's scale (Xft.dpi 192: scale 2), and on a desktop of
two monitors side by side."""
import os
import struct
import time

import rig
from rig import QUESTION, SETTINGS, FishTest, wait_for

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "res")
POSES = ("fish-left", "fish-right", "fish-eyes-closed", "fish-punching")
NAVY = (0, 0, 128)
SCALE_2 = "Xft.dpi:\t192\n"
FAR = (1250, 780)


def read_bmp(name):
    """A 24-bit BMP as rows of (r, g, b), top row first."""
    with open(os.path.join(RES, name + ".bmp"), "rb") as f:
        b = f.read()
    offset, = struct.unpack_from("<I", b, 10)
    w, h = struct.unpack_from("<ii", b, 18)
    stride = (w * 3 + 3) // 4 * 4
    rows = []
    for r in range(abs(h)):
        base = offset + stride * r
        rows.append([(b[base + 3 * x + 2], b[base + 3 * x + 1], b[base + 3 * x]) for x in range(w)])
    return rows[::-1] if h > 0 else rows


def ink(rows):
    """How many pixels differ from the most common one (the background)."""
    counts = {}
    for row in rows:
        for px in row:
            counts[px] = counts.get(px, 0) + 1
    return sum(counts.values()) - max(counts.values())


def doubled_mismatches(screen, pose):
    """Pixels of a 158x122 screen grab that are not the pose's picture
    doubled: an opaque pixel shown otherwise, or navy shown at all (navy is
    see-through: it never shows)."""
    picture = read_bmp(pose)
    bad = 0
    for sy in range(122):
        for sx in range(158):
            px, py = sx // 2, sy // 2
            opaque = px < len(picture[0]) and picture[py][px] != NAVY
            seen = screen[sy][sx]
            bad += seen != picture[py][px] if opaque else seen == NAVY
    return bad


class ScaleTwoTest(FishTest):
    def test_the_fish_is_its_picture_doubled_pixel_for_pixel(self):
        self.desktop.set_resources(SCALE_2)
        p, wid = self.start(pointer=FAR)
        self.assertEqual(self.desktop.geometry(wid)[2:], (158, 122))
        self.catch(wid, (90, 80))  # held: one pose shows
        x, y = self.position(wid)
        screen = self.desktop.grab(x, y, 158, 122)
        self.shot("fish-at-scale-2")

        counts = {pose: doubled_mismatches(screen, pose) for pose in POSES}
        self.assertIn(0, counts.values(), counts)

    def test_steps_of_six_and_a_hold_box_of_a_hundred(self):
        self.desktop.set_resources(SCALE_2)
        self.write_ini("[Fish]\nNotStop=1\n")
        p, wid = self.start(pointer=FAR)
        moves = self.watch_moves(wid)
        seen = []
        wait_for(lambda: seen.extend(moves.moves()) or (seen and seen[-1][0] >= 300), 30,
                 "the fish to fly 300 px")
        xs = [x for x, _ in seen]
        self.assertEqual({b - a for a, b in zip(xs, xs[1:])}, {6}, xs)

        # 90 px right of and below its corner: outside 50, inside 100.
        self.catch(wid, (90, 90))
        moves.moves()
        time.sleep(0.5)  # a score of periods in which nothing may happen
        self.assertEqual(moves.moves(), [], "the fish moved under the pointer")

    def test_settings_window_and_question_box_are_scaled(self):
        sizes = {}
        for scale, resources in ((1, "Xft.dpi:\t96\n"), (2, SCALE_2)):
            self.desktop.set_resources(resources)
            p, wid = self.start()
            body = (30 * scale, 35 * scale)
            self.click(*self.catch(wid, body), button=3)
            self.popup(p, known=[wid])
            self.desktop.key("c")
            settings = self.window(SETTINGS)
            wait_for(lambda: self.desktop.active_window() == settings, 10, "the settings window")
            self.shot(f"settings-at-scale-{scale}", settings)
            x, y, w, h = self.desktop.geometry(settings)
            sizes[scale, "settings"] = (w, h, ink(self.desktop.grab(x, y, w, h)))

            self.click(*self.catch(wid, body), button=3)
            self.popup(p, known=[wid, settings])
            self.desktop.key("x")
            box = self.window(QUESTION)
            wait_for(lambda: self.desktop.active_window() == box, 10, "the question")
            self.shot(f"question-at-scale-{scale}", box)
            x, y, w, h = self.desktop.geometry(box)
            sizes[scale, "question"] = (w, h, ink(self.desktop.grab(x, y, w, h)))
            self.desktop.key("alt+y")
            rig.wait_exit(p)

        self.assertEqual(sizes[2, "settings"][:2], (480, 466), sizes)
        for window in ("settings", "question"):
            (w1, h1, ink1), (w2, h2, ink2) = sizes[1, window], sizes[2, window]
            with self.subTest(window=window, sizes=(sizes[1, window], sizes[2, window])):
                self.assertGreaterEqual(w2, 1.8 * w1)
                self.assertGreaterEqual(h2, 1.8 * h1)
                # the texts are drawn at twice the size: some four times the ink
                self.assertGreaterEqual(ink2, 3 * ink1)


class TwoMonitorsTest(FishTest):
    screen = (2560, 800)
    LEFT = (0, 0, 1280, 800)
    RIGHT = (1280, 0, 1280, 800)

    def assert_centred_on(self, wid, monitor):
        x, y, w, h = self.desktop.geometry(wid)
        mx, my, mw, mh = monitor
        self.assertLessEqual(abs((x + w // 2) - (mx + mw // 2)), 40, (x, y, w, h))

    def test_the_fish_crosses_and_its_boxes_open_on_its_monitor(self):
        self.desktop.split_into_monitors(self.LEFT, self.RIGHT)
        self.write_ini("[Fish]\nNotStop=1\nIntvl=10\n")
        p, wid = self.start(pointer=(2400, 500))
        wait_for(lambda: self.position(wid)[0] >= 1400, 60, "the fish on the right monitor")
        self.assertEqual(self.desktop.geometry(wid)[2:], (79, 61))

        self.click(*self.catch(wid, (30, 35)), button=3)
        self.popup(p, known=[wid])
        self.desktop.key("c")
        settings = self.window(SETTINGS)
        self.assert_centred_on(settings, self.RIGHT)

        self.click(*self.catch(wid, (30, 35)), button=3)
        self.popup(p, known=[wid, settings])
        self.desktop.key("x")
        box = self.window(QUESTION)
        self.assert_centred_on(box, self.RIGHT)
        wait_for(lambda: self.desktop.active_window() == box, 10, "the question")
        self.desktop.key("alt+n")
        self.gone(QUESTION)

        # Its monitor goes away under it: it flies on to the pointer, back
        # onto the left one.
        self.desktop.run("xrandr", "--delmonitor", "kw-1")
        wait_for(lambda: self.desktop.run("xrandr", "--listmonitors").startswith("Monitors: 1"), 10,
                 "the right monitor to go")
        self.pointer(100, 100)
        wait_for(lambda: self.position(wid)[0] < 1200, 60, "the fish on the left monitor")
        self.assertIsNone(p.poll())

    def test_a_sleeping_fish_whose_monitor_goes_comes_back_whole(self):
        self.desktop.split_into_monitors(self.LEFT, self.RIGHT)
        self.write_ini("[Fish]\nNotStop=1\nIntvl=10\n")
        p, wid = self.start(pointer=(2400, 500))
        wait_for(lambda: self.position(wid)[0] >= 1400, 60, "the fish on the right monitor")
        self.click(*self.catch(wid, (30, 35)))
        self.wait_asleep(wid)
        self.pointer(100, 100)

        self.desktop.run("xrandr", "--delmonitor", "kw-1")
        lx, ly, lw, lh = self.LEFT

        def wholly_on_the_left():
            x, y, w, h = self.desktop.geometry(wid)
            return lx <= x and x + w <= lx + lw and ly <= y and y + h <= ly + lh
        wait_for(wholly_on_the_left, 10, "the sleeping fish wholly on the left monitor")
        self.wait_asleep(wid)
        self.assertIsNone(p.poll())


if __name__ == "__main__":
    rig.main()
