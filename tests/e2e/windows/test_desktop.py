"""The Windows build on the desktop: it never takes the keyboard from the window
the user types in, the quit question is above the fish while it is open, a
minimised settings window comes back, and with NoTaskTray=1 the one taskbar
entry is "Pompitt" with the icon. Under Wine on openbox, read both as Windows
and as the X window manager sees it."""
import os
import subprocess

import winrig
from winrig import WS_EX_TOPMOST, WineTest, wait_for

SETTINGS = "Kettlewing 設定"


class Desktop(WineTest):
    # A tray for the icon: without one, Wine shows a tray window of its own,
    # which takes the focus.
    tray = True

    def x_window(self, title):
        """The largest X window of that title (the owner window shares the
        application's title and has no size)."""
        d = self.desktop
        wids = wait_for(lambda: d.windows(name=title), 20, f"the X window {title!r}")
        return max(wids, key=lambda w: d.geometry(w)[2] * d.geometry(w)[3])

    def focus(self):
        out = self.desktop.run("xdotool", "getwindowfocus", check=False).strip()
        return int(out) if out.isdigit() else 0

    def test_the_keyboard_stays_with_the_terminal(self):
        d = self.desktop
        typed = os.path.join(d.tmp, "typed.txt")
        open(typed, "w").close()
        term = d.spawn(["xterm", "-geometry", "50x8+700+500", "-e", "sh", "-c", f"exec cat >> {typed}"])
        xterm = wait_for(lambda: d.windows(pid=term.pid), 20, "the terminal")[0]
        self.addCleanup(term.kill)
        d.run("xdotool", "windowactivate", "--sync", str(xterm), check=False)

        def arrived(word):
            with open(typed) as f:
                return word in f.read()

        def types(word):
            subprocess.run(["xdotool", "type", "--delay", "30", word + "\n"], env=d.env(), check=True, timeout=30)
            wait_for(lambda: arrived(word), 30, f"{word!r} in the terminal")
        types("first")
        p, fish, at = self.held_fish()
        fish_x = self.x_window("Kettlewing")
        self.assertNotEqual(self.focus(), fish_x)
        types("start")
        d.click(*at)  # asleep
        self.assertNotEqual(self.focus(), fish_x)
        types("click")
        self.assertEqual(self.quit(p), 0)

    def fish_across(self, fish, rect):
        """Brings the flying fish to the pointer at the bottom edge of `rect`
        (x, y, w, h) until it holds with the middle of its body inside and
        some of its window below; that point. The fish holds once its corner
        is within 50 pixels of the pointer: coming from above left, about 50
        pixels above left of it."""
        d = self.desktop
        x, y, w, h = rect
        for dy in (0, -10, 10, -20, 20):
            px, py = x + w // 2 + 20, y + h + dy
            d.move_pointer(px - 200, max(py - 200, 0))
            d.move_pointer(px, py)

            def held():
                a, b = self.position(fish), self.position(fish)
                return a == b and abs(a[0] - px) < 50 and abs(a[1] - py) < 50 and a
            fx, fy = wait_for(held, 30, "the fish to hold", interval=0.2)
            body = (fx + 30, fy + 35)
            if x <= body[0] < x + w and y <= body[1] < y + h <= fy + 60:
                d.move_pointer(*body)  # on the fish: it holds on
                return body
        self.fail(f"the fish never held across the bottom edge of {rect}")

    def test_question_above_the_fish(self):
        d = self.desktop
        p, fish, at = self.held_fish()
        self.assertTrue(self.rig.info(fish).exstyle & WS_EX_TOPMOST)
        d.click(*at)  # asleep: the double-click wakes it, and it flies while asked
        d.click(at[0] + 15, at[1] + 10, repeat=2)
        box = self.rig.wait_window("確認")
        self.assertTrue(self.rig.info(box).exstyle & WS_EX_TOPMOST)
        self.assertFalse(self.rig.info(fish).exstyle & WS_EX_TOPMOST, "the fish top-most over the question")
        rect = self.rig.info(box).rect
        body = self.fish_across(fish, rect)
        # Windows finds the question over the fish's body, and so does the X
        # server: there the fish is a window the window manager does not
        # manage, above every managed one, and see-through where the question
        # lies over it; the rest of it shows.
        self.assertEqual(self.rig.driver("window-at", *body).split()[-1], "#32770")
        box_x, fish_x = self.x_window("確認"), self.x_window("Kettlewing")
        wait_for(lambda: d.window_under_pointer(*body) in (box_x, d.top_level(box_x)), 10,
                 "the X server to find the question over the fish's body")
        # What the X server shows: the question in its window manager's frame.
        fx, fy, _, _ = d.geometry(fish_x)
        x, y, w, h = d.geometry(d.top_level(box_x))
        shown = [(fx + c, fy + r) for c, r in d.outline(fish_x)]
        self.assertEqual([(px, py) for px, py in shown if x <= px < x + w and y <= py < y + h], [],
                         f"the fish drawn over the question (Windows has it at {rect})")
        self.assertTrue(shown, "none of the fish shows beside the question")
        shots = os.environ.get("KW_E2E_SHOTS")
        if shots:
            d.screenshot(os.path.join(shots, "windows-question.png"))
        self.rig.press(0x4E, "確認")  # N
        wait_for(lambda: not self.rig.find("確認"), 10, "the question to close")
        wait_for(lambda: self.rig.info(fish).exstyle & WS_EX_TOPMOST, 10, "the fish top-most again")
        self.assertEqual(self.quit(p), 0)

    def test_a_minimised_settings_window_comes_back(self):
        d = self.desktop
        p, fish, at = self.held_fish()

        def open_settings():
            # On the fish wherever it holds now (it followed the pointer to the menu).
            x, y = self.position(fish)
            d.move_pointer(x + 30, y + 30)

            def held():
                a, b = self.position(fish), self.position(fish)
                return a == b and abs(a[0] - x - 30) < 50 and abs(a[1] - y - 30) < 50 and a
            x, y = wait_for(held, 30, "the fish to hold", interval=0.2)
            d.click(x + 30, y + 30, button=3)
            self.rig.pick(self.rig.menu(), 1)  # 設定
            return self.rig.wait_window(SETTINGS)
        settings = open_settings()
        self.rig.driver("minimize", settings)  # as its system menu does
        # A minimised window sits at -32000, -32000.
        wait_for(lambda: self.rig.info(settings).rect[0] == -32000, 10, "the settings window minimised")
        self.assertEqual(open_settings(), settings)
        wait_for(lambda: self.rig.info(settings).rect[0] > -32000, 10, "the settings window back")
        self.assertEqual(self.quit(p), 0)

    def test_one_taskbar_entry_named_pompitt_with_the_icon(self):
        d = self.desktop
        p, fish = self.start("[Unit]\r\nNoTaskTray=1\r\n")
        entry = wait_for(lambda: [w for w in d.windows(name="Pompitt")
                                  if "_NET_WM_STATE_SKIP_TASKBAR" not in d.xprop(w, "_NET_WM_STATE")],
                         20, "the taskbar entry")
        self.assertEqual(len(entry), 1)
        self.assertIn("_NET_WM_ICON(CARDINAL)", d.xprop(entry[0], "_NET_WM_ICON"))
        # The fish is no window the window manager lists (Wine leaves it unmanaged).
        fish_x = self.x_window("Kettlewing")
        self.assertNotIn(hex(fish_x), d.xprop_root("_NET_CLIENT_LIST"))
        self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
