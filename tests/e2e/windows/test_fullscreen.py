"""Out of the way of full-screen windows, on the Windows build under Wine: a
borderless window of the driver that grows to the monitor's rectangle (as a
game or a player's video window does) hides the fish; restored, closed, or
with the focus on another window, the fish is back where it was. A maximised
window is no full-screen one, and with FullScreenHide=0 the fish stays.

The full-screen window has no caption or frame from the start. A captioned
window that loses them and grows in one step now and then stays at its old
size under Wine and openbox: Wine rewrote its size hints for the old size,
fixed, and openbox kept the full-screen window at that size. The program goes
by the window's rectangle as Windows has it, and rightly kept the fish for
such a window: the test's target, not the program, was at fault.

The driver's window reports its activation, moves and end to WinEvent hooks
as Windows' user32 does by itself (Wine 8 does not): the fish's real hooks
and its real check run against Wine's real window geometry."""
import winrig
from winrig import Target, Timeout, WineTest, wait_for


class FullScreen(WineTest):
    def target(self, title, *kind):
        t = Target(self.rig, title, *kind)
        self.addCleanup(t.kill)
        return t

    def held(self, fish):
        """The fish's place once it holds by the pointer: its corner within 50
        pixels of the pointer each way, where no tick moves it (still at its
        start, before its first tick, it is not held)."""
        px, py = 400, 300
        self.desktop.move_pointer(px, py)

        def holding():
            x, y = self.position(fish)
            return abs(x - px) < 50 and abs(y - py) < 50 and (x, y)
        return wait_for(holding, 30, "the fish to hold by the pointer", interval=0.1)

    def wait_hidden(self, fish, what, target):
        try:
            wait_for(lambda: not self.rig.info(fish).visible, 10, f"the fish to go: {what}", interval=0.1)
        except Timeout as e:
            raise Timeout(f"{e}; the foreground window: {self.rig.driver('foreground').strip()}, "
                          f"{target.title}: {target.hwnd} {dict(self.rig.info(target.hwnd))}, "
                          f"as X has it: {target.x_state()}") from None

    def wait_back(self, fish, where, what):
        wait_for(lambda: (i := self.rig.info(fish)).visible and i.rect[:2] == where, 10,
                 f"the fish back at {where}: {what}", interval=0.1)

    def test_full_screen_hides_and_each_way_out_brings_it_back(self):
        p, fish = self.start()
        where = self.held(fish)
        f = self.target("F", "borderless")
        f.order("full")
        self.wait_hidden(fish, "F full-screen", f)
        f.order("restore")
        self.wait_back(fish, where, "F restored")
        f.order("full")
        self.wait_hidden(fish, "F full-screen again", f)
        f.close()
        self.wait_back(fish, where, "F closed")
        self.assertTrue(p.running())
        self.assertEqual(self.quit(p), 0)

    def test_a_maximised_window_leaves_it_in_sight(self):
        p, fish = self.start()
        where = self.held(fish)
        m = self.target("M")
        m.order("max")
        f = self.target("F", "borderless")
        f.order("full")
        self.wait_hidden(fish, "F full-screen", f)
        # The maximised window taking the focus brings the fish back: its
        # answer is seen, not waited out.
        m.foreground()
        self.wait_back(fish, where, "maximised M in front")
        f.foreground()
        self.wait_hidden(fish, "F in front again", f)
        f.close()
        m.close()
        self.wait_back(fish, where, "both closed")
        self.assertEqual(self.quit(p), 0)

    def test_the_setting_off_keeps_it_flying(self):
        p, fish = self.start("[Fish]\r\nFullScreenHide=0\r\n")
        self.held(fish)
        f = self.target("F", "borderless")
        f.order("full")
        # Flying on after F became full-screen: move after move, in sight.
        self.desktop.move_pointer(1000, 700)
        seen = set()

        def flown():
            info = self.rig.info(fish)
            self.assertTrue(info.visible, "the fish went with the setting off")
            seen.add(info.rect[:2])
            return len(seen) >= 5
        wait_for(flown, 20, "five places of the fish beside full-screen F", interval=0.1)
        f.close()
        self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
