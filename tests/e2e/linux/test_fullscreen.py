"""Out of the way of full-screen windows: a terminal made full-screen through
the window manager (as a video player or a slide show asks it) hides the
fish; leaving full-screen, the focus moving to another window, or the
terminal closing brings it back where it was, as it was. A maximised window
is no full-screen one, and with FullScreenHide=0 nothing hides the fish."""
import rig
from rig import FishTest, wait_for

BODY = (30, 35)


class FullScreenTest(FishTest):
    def terminal(self, title):
        """An xterm of the test's own, managed and with the focus."""
        self.procs.append(self.desktop.spawn(["xterm", "-T", title, "-geometry", "60x15+300+200"]))
        wid = self.window(title)
        self.wmctrl("-a", wid)
        wait_for(lambda: self.desktop.active_window() == wid, 10, f"{title} to have the focus")
        return wid

    def wmctrl(self, action, wid, *args):
        self.desktop.run("wmctrl", "-i", action, hex(wid), *args)

    def state(self, wid, action, *states):
        self.wmctrl("-r", wid, "-b", ",".join([action, *states]))
        want = action == "add"
        wait_for(lambda: all((f"_NET_WM_STATE_{s.upper()}" in self.desktop.xprop(wid, "_NET_WM_STATE")) == want
                             for s in states), 10, f"{action} {states} on {wid:#x}")

    def viewable(self, wid):
        return "IsViewable" in self.desktop.run("xwininfo", "-id", str(wid), check=False)

    def wait_hidden(self, wid, what):
        wait_for(lambda: not self.viewable(wid), 10, f"the fish to go: {what}")

    def wait_back(self, wid, where, what):
        wait_for(lambda: self.viewable(wid) and self.position(wid) == where, 10,
                 f"the fish back at {where}: {what}")

    def test_full_screen_hides_and_each_way_out_brings_it_back(self):
        d = self.desktop
        p, wid = self.start()
        d.click(*self.catch(wid, BODY))  # asleep: it stays where it is
        self.wait_asleep(wid)
        where = self.position(wid)

        term = self.terminal("FS")
        self.state(term, "add", "fullscreen")
        self.wait_hidden(wid, "the terminal made full-screen")
        self.shot("fullscreen-hidden")
        self.state(term, "remove", "fullscreen")
        self.wait_back(wid, where, "the terminal left full-screen")
        self.wait_asleep(wid)  # asleep it went, asleep it comes back

        # The focus moving away and back, and the window closing.
        self.state(term, "add", "fullscreen")
        self.wait_hidden(wid, "full-screen again")
        self.terminal("Other")
        self.wait_back(wid, where, "another window took the focus")
        self.wmctrl("-a", term)
        self.wait_hidden(wid, "the full-screen terminal has the focus again")
        self.wmctrl("-c", term)
        self.wait_back(wid, where, "the full-screen terminal closed")
        self.assertNotEqual(d.active_window(), term)
        self.assertEqual(self.quit(p), 0)

    def test_an_awake_fish_comes_back_and_flies_on(self):
        p, wid = self.start()
        self.catch(wid, BODY)
        where = self.position(wid)
        term = self.terminal("FS")
        self.state(term, "add", "fullscreen")
        self.wait_hidden(wid, "the terminal made full-screen")
        self.state(term, "remove", "fullscreen")
        self.wait_back(wid, where, "the terminal left full-screen")
        # The timer runs again: the fish follows the pointer.
        self.desktop.move_pointer(where[0] + 400, where[1] + 300)
        self.wait_moving(wid)

    def test_a_maximised_window_leaves_it_in_sight(self):
        p, wid = self.start()
        self.desktop.click(*self.catch(wid, BODY))
        self.wait_asleep(wid)
        where = self.position(wid)
        big = self.terminal("Maximised")
        self.state(big, "add", "maximized_vert", "maximized_horz")
        # A full-screen window hides the fish; the maximised one taking the
        # focus from it brings the fish back: the answer for the maximised
        # window is seen, not waited out.
        full = self.terminal("FS")
        self.state(full, "add", "fullscreen")
        self.wait_hidden(wid, "the terminal made full-screen")
        self.wmctrl("-a", big)
        self.wait_back(wid, where, "the maximised terminal has the focus")
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", self.desktop.xprop(big, "_NET_WM_STATE"))

    def test_the_setting_off_keeps_it_in_sight_and_flying(self):
        self.write_ini("[Fish]\nFullScreenHide=0\n")
        p, wid = self.start()
        term = self.terminal("FS")
        self.state(term, "add", "fullscreen")
        # Flying on over the full-screen window after it became full-screen:
        # move after move, never withdrawn.
        x, y = self.position(wid)
        self.desktop.move_pointer(x + 500, y + 400)
        seen = set()

        def flown():
            self.assertTrue(self.viewable(wid), "the fish went with the setting off")
            seen.add(self.position(wid))
            return len(seen) >= 10
        wait_for(flown, 20, "ten places of the fish over the full-screen terminal")
        self.assertEqual(self.desktop.active_window(), term)


if __name__ == "__main__":
    rig.main()
