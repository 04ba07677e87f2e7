"""The fish among other programs' windows, on the Windows build under Wine: a
menu on it or its quit question gives the keyboard back to the window that
had it, and another
top-most window that comes to the front does not keep the fish below it.

Windows' foreground and Z order are read by the driver. Its target windows
report their activation to WinEvent hooks as user32 does (Wine 8 does not)."""
import winrig
from winrig import VK_ESCAPE, Target, WineTest, wait_for


class FishForeground(WineTest):
    # A tray for the icon: without one, Wine shows a tray window of its own,
    # which takes the focus.
    tray = True

    def target(self, title):
        t = Target(self.rig, title)
        self.addCleanup(t.kill)
        return t

    def foreground(self):
        return int(self.rig.driver("foreground").strip() or 0)

    def above(self, a, b):
        return self.rig.driver("above", a, b).strip() == "1"

    def test_a_menu_gives_the_keyboard_back(self):
        p, fish, at = self.held_fish()
        t = self.target("T")
        owner = self.rig.info(fish).owner
        for how in ("Esc", "Sleep"):
            with self.subTest(closed_by=how):
                t.foreground()
                self.click(*at, button=3)
                menu = self.rig.menu()
                wait_for(lambda: self.foreground() == owner, 10, "the menu's owner in the foreground")
                if how == "Esc":
                    self.rig.press(VK_ESCAPE)
                else:
                    self.rig.pick(menu, 0)
                wait_for(lambda: self.rig.menus() == 0, 10, "the menu to close")
                wait_for(lambda: self.foreground() == t.hwnd, 10, "T in the foreground again")
        self.assertEqual(self.quit(p), 0)

    def test_the_question_answered_no_gives_the_keyboard_back(self):
        # Under Wine the window manager also focuses T when the managed box
        # closes: this holds the end state; the layer suite foreground-back
        # shows the program's own step, which Windows needs.
        p, fish, at = self.held_fish()
        t = self.target("T")
        t.foreground()
        self.click(*at, repeat=2)
        self.rig.press(0x4E, "確認")  # N: the box had the keyboard
        wait_for(lambda: not self.rig.find("確認"), 10, "the question to close")
        wait_for(lambda: self.foreground() == t.hwnd, 10, "T in the foreground again")
        self.assertTrue(p.running())
        self.assertEqual(self.quit(p), 0)

    def test_back_above_a_top_most_window_when_the_foreground_changes(self):
        p, fish, _ = self.held_fish()
        t = self.target("T")
        t.order("topmost")
        # Nothing puts the fish back until the foreground changes.
        for _ in range(3):
            self.assertTrue(self.above(t.hwnd, fish))
        self.target("U")  # comes to the front
        wait_for(lambda: self.above(fish, t.hwnd), 10, "the fish above T again")
        self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
