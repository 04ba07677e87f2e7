"""The Windows build at 192 DPI (scale 2) on two monitors side by side: the
primary on the right, the other left of it at negative coordinates."""
import os
import struct
import sys

import winrig
from winrig import VK_C, VK_X, VK_Y, WineTest, serve_wine, set_registry, stop_wine, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from test_screen_scale import POSES, doubled_mismatches, ink  # noqa: E402

DPI_KEY = r"HKCU\Control Panel\Desktop"
# Wine's X11 driver finds RandR monitors through the Xinerama that RandR
# offers, not through its own RandR code, which sees one screen.
X11_KEY = r"HKCU\Software\Wine\X11 Driver"
LEFT_X = 1280  # where Windows' 0 is on the X screen: the primary's left edge
LEFT = (-1280, 0, 1280, 800)    # as Windows has them
PRIMARY = (0, 0, 1280, 800)
NOT_STOP = "[Fish]\r\nNotStop=1\r\n"


def x_of(x, y):
    return x + LEFT_X, y


class ScaleTwo(WineTest):
    screen = (2560, 800)

    @classmethod
    def prepare(cls):
        d = cls.desktop
        d.split_into_monitors((0, 0, 1280, 800), (1280, 0, 1280, 800), primary=1)
        # Cleanups run last first: the values deleted on a server of their
        # own, after the file's server has gone.
        cls.addClassCleanup(stop_wine, d)
        cls.addClassCleanup(set_registry, d, X11_KEY, "UseXRandR")
        cls.addClassCleanup(set_registry, d, DPI_KEY, "LogPixels")
        cls.addClassCleanup(serve_wine, d)
        serve_wine(d)
        set_registry(d, X11_KEY, "UseXRandR", "REG_SZ", "N")
        set_registry(d, DPI_KEY, "LogPixels", "REG_DWORD", 192)
        # Read when Wine's desktop process starts on the display (setUpClass).
        stop_wine(d)

    def set_dpi(self, dpi):
        """The DPI of programs started from now on."""
        set_registry(self.desktop, DPI_KEY, "LogPixels", "REG_DWORD", dpi)

    def positions(self, fish, until, timeout=60):
        seen = [self.position(fish)]

        def step():
            pos = self.position(fish)
            if pos != seen[-1]:
                seen.append(pos)
            return until(seen[-1])
        wait_for(step, timeout, "the fish to fly on", interval=0.05)
        return seen

    def hold(self, fish, offset):
        """Puts the pointer `offset` right of and below the flying fish's
        corner and waits until it holds: its corner."""
        x, y = self.position(fish)
        self.pointer(*x_of(x + offset, y + offset))
        return wait_for(lambda: (a := self.position(fish)) == self.position(fish) and a, 10,
                        "the fish to hold", interval=0.2)

    def open_from_menu(self, at, vk):
        self.click(*x_of(*at), button=3)
        wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
        self.rig.press(vk)

    def assert_centred_on(self, hwnd, monitor):
        x, y, w, h = self.rig.info(hwnd).rect
        self.assertLessEqual(abs(x + w // 2 - (monitor[0] + monitor[2] // 2)), 40, (x, y, w, h))

    def test_doubled_fish_flies_onto_the_left_monitor_and_its_boxes_follow(self):
        self.assertEqual(sorted(self.rig.driver("monitors").splitlines()),
                         ["-1280,0,1280,800 192", "0,0,1280,800 192"])
        # Held at its start (the pointer is near its corner) until the pointer
        # goes to the far end of the left monitor: every step is seen.
        self.pointer(*x_of(40, 40))
        p, fish = self.start(NOT_STOP)
        self.assertEqual(self.rig.info(fish).rect, (0, 0, 158, 122))
        self.pointer(*x_of(-1270, 790))
        seen = self.positions(fish, lambda pos: pos[0] <= -300)
        xs = [x for x, _ in seen]
        self.assertTrue(all(x % 6 == 0 for x in xs), f"steps of 6 from 0: {seen}")
        self.assertEqual(xs, sorted(xs, reverse=True), seen)

        # 90 px from its corner: outside 50, inside 100; never stopping on
        # its own, it holds only for the pointer.
        x, y = self.hold(fish, 90)
        for _ in range(3):
            self.assertEqual(self.position(fish), (x, y))
        screen = self.desktop.grab(*x_of(x, y), 158, 122)

        counts = {pose: doubled_mismatches(screen, pose) for pose in POSES}
        self.assertIn(0, counts.values(), counts)

        # The settings window on the pointer's monitor, the question on the fish's.
        self.open_from_menu((x + 60, y + 60), VK_C)
        settings = self.rig.wait_window("Kettlewing 設定")
        self.assertEqual(self.rig.info(settings).client, (480, 466))
        self.assert_centred_on(settings, LEFT)
        self.open_from_menu((x + 60, y + 60), VK_X)
        box = self.rig.wait_window("確認")
        self.assert_centred_on(box, LEFT)
        self.rig.press(VK_Y, "確認")
        self.assertEqual(p.exit_code(), 0)

    def test_settings_window_and_question_box_grow_with_the_dpi_and_hold_their_controls(self):
        self.addCleanup(self.set_dpi, 192)
        measured = {}
        for dpi in (96, 192):
            self.set_dpi(dpi)
            self.pointer(*x_of(400, 300))
            # Never stopping on its own, it is still only when it holds by the pointer.
            p, fish = self.start(NOT_STOP)
            x, y = wait_for(lambda: (a := self.position(fish)) == self.position(fish) and a, 30,
                            "the fish to hold", interval=0.2)
            at = (x + 30 * dpi // 96, y + 30 * dpi // 96)
            self.open_from_menu(at, VK_C)
            settings = self.rig.wait_window("Kettlewing 設定")
            self.assert_centred_on(settings, PRIMARY)
            self.open_from_menu(at, VK_X)
            box = self.rig.wait_window("確認")
            for name, hwnd in (("settings", settings), ("question", box)):
                with self.subTest(window=name, dpi=dpi):
                    self.assert_holds_its_controls(hwnd)
                wx, wy, w, h = self.rig.info(hwnd).rect
                measured[dpi, name] = (w, h, ink(self.desktop.grab(*x_of(wx, wy), w, h)))
            self.assertEqual(self.rig.info(settings).client, (240, 233) if dpi == 96 else (480, 466))
            self.rig.press(VK_Y, "確認")
            self.assertEqual(p.exit_code(), 0)
        for name in ("settings", "question"):
            (w1, h1, ink1), (w2, h2, ink2) = measured[96, name], measured[192, name]
            with self.subTest(window=name, sizes=(measured[96, name], measured[192, name])):
                self.assertGreaterEqual(w2, 1.8 * w1)
                self.assertGreaterEqual(h2, 1.7 * h1)  # the title bar grows less
                self.assertGreaterEqual(ink2, 3 * ink1)  # texts twice the size


if __name__ == "__main__":
    winrig.run_tests()
