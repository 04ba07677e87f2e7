"""The notification-area icon in tint2's tray (XEmbed)."""
import rig
from rig import FISH, SETTINGS, FishTest, wait_exit, wait_for

PANEL_HEIGHT = 32  # tint2's panel: bottom right of the screen, see desktop.py


class TrayTest(FishTest):
    tray = True

    def icons(self, p):
        """The program's windows docked in the panel: inside its rectangle,
        and held by it (a tray that dies hands its icons back to the root)."""
        d = self.desktop
        fish = set(d.windows(name=FISH))
        top, root = d.height - PANEL_HEIGHT, d.root()
        return [w for w in d.windows(pid=p.pid)
                if w not in fish and d.geometry(w)[1] >= top and d.parent(w) != root]

    def icon(self, p):
        return wait_for(lambda: self.icons(p), 10, "the icon in the tray")[0]

    def click_icon(self, icon, dx=0, **kw):
        """Clicks the icon's middle, or `dx` pixels beside it."""
        x, y, w, h = self.desktop.geometry(icon)
        self.click(x + w // 2 + dx, y + h // 2, **kw)

    def menus(self, p, known):
        return [w for w in self.shows(self.desktop.windows(pid=p.pid)) if w not in known]

    def right_press(self, p, icon, known, dx=0):
        """Right-presses the icon: exactly one menu opens, which is returned."""
        self.click_icon(icon, dx=dx, button=3)
        menu = self.popup(p, known=known)
        self.assertEqual(self.menus(p, known), [menu])
        return menu

    def pick(self, p, menu, key):
        self.desktop.key(key)
        wait_for(lambda: menu not in self.desktop.windows(pid=p.pid), 10, "the menu to close")

    def test_icon_opens_settings_and_menu(self):
        p, wid = self.start()
        icon = self.icon(p)
        self.click_icon(icon, repeat=2)
        settings = self.window(SETTINGS)
        self.desktop.key("Escape")  # leaves it open; Cancel closes it
        known = [wid, icon, settings]

        # While the settings window is open: the menu stays open while the
        # fish flies on (toward the pointer on the icon), and takes the keys.
        menu = self.right_press(p, icon, known)
        self.wait_moving(wid)
        self.pick(p, menu, "s")
        self.wait_asleep(wid)

        # Right after a menu was dismissed with Escape.
        menu = self.right_press(p, icon, known)
        self.pick(p, menu, "Escape")
        menu = self.right_press(p, icon, known)
        self.pick(p, menu, "s")
        self.wait_awake(wid)

        # Right after the settings window was closed by Cancel.
        x, y = self.position(settings)
        self.click(x + 120, y + 212)  # Cancel
        self.gone(SETTINGS)
        menu = self.right_press(p, icon, [wid, icon])
        self.pick(p, menu, "s")
        self.wait_asleep(wid)

        self.assertEqual(self.quit(p), 0)
        self.assertEqual(self.desktop.windows(pid=p.pid), [])

    def test_right_press_as_the_settings_window_closes(self):
        # The right press comes at once after Cancel: it lands while the
        # program's focus is leaving the closed window, and the program going
        # inactive then must not close the menu.
        p, wid = self.start()
        icon = self.icon(p)
        self.click_icon(icon, repeat=2)
        settings = self.window(SETTINGS)
        x, y = self.position(settings)
        ix, iy, iw, ih = self.desktop.geometry(icon)
        self.click(x + 120, y + 212)  # Cancel
        self.desktop.quick_clicks((ix + iw // 2, iy + ih // 2, 3))
        self.gone(SETTINGS)
        menu = self.popup(p, known=[wid, icon])
        self.assertEqual(self.menus(p, [wid, icon]), [menu])
        self.pick(p, menu, "s")
        self.wait_asleep(wid)

    def test_right_press_while_the_menu_is_open_opens_it_anew(self):
        # The second press comes a few pixels beside the first, soon enough
        # for Qt to make it a double-click; the menu opens at it.
        p, wid = self.start()
        icon = self.icon(p)
        known = [wid, icon]
        x, y = self.position(self.right_press(p, icon, known, dx=-2))
        self.click_icon(icon, dx=2, button=3)

        def anew():
            menus = self.menus(p, known)
            return len(menus) == 1 and self.position(menus[0]) == (x + 4, y) and menus[0]
        menu = wait_for(anew, 10, "one menu, opened at the second press")
        self.pick(p, menu, "s")
        self.wait_asleep(wid)

    def test_no_task_tray_docks_no_icon(self):
        # A copy with the icon, started after one without, is the yardstick:
        # once its icon docked, the first copy's would have too.
        self.write_ini("[Unit]\nNoTaskTray=1\nDoubleExe=1\n")
        quiet, _ = self.start()
        self.write_ini("[Unit]\nDoubleExe=1\n")
        loud, _ = self.start()
        self.icon(loud)
        self.assertEqual(self.icons(quiet), [])

    def test_icon_comes_back_when_the_tray_restarts(self):
        p, _ = self.start()
        self.icon(p)
        self.desktop.stop_tray()
        wait_for(lambda: not self.icons(p), 10, "the icon to leave with the tray")
        self.desktop.start_tray()
        self.icon(p)
        self.assertIsNone(p.poll())


if __name__ == "__main__":
    rig.main()
