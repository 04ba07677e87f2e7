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

    def click_icon(self, icon, **kw):
        x, y, w, h = self.desktop.geometry(icon)
        self.desktop.click(x + w // 2, y + h // 2, **kw)

    def test_icon_opens_settings_and_menu(self):
        p, wid = self.start_fish()
        icon = self.icon(p)
        self.click_icon(icon, repeat=2)
        self.window(SETTINGS)
        self.desktop.key("Escape")  # leaves it open; Cancel closes it
        x, y = self.position(self.window(SETTINGS))
        self.desktop.click(x + 120, y + 164)
        self.gone(SETTINGS)

        # One menu on the right press, and it takes the keys.
        self.click_icon(icon, button=3)
        menu = self.popup(p, known=[wid, icon])
        self.assertEqual(len([w for w in self.desktop.windows(pid=p.pid)
                              if w not in (wid, icon)]), 1)
        self.desktop.key("s")
        self.wait_asleep(wid)
        self.assertNotIn(menu, self.desktop.windows(pid=p.pid))

        self.assertEqual(self.end(p), 0)
        self.assertEqual(self.desktop.windows(pid=p.pid), [])

    def test_no_task_tray_docks_no_icon(self):
        # A copy with the icon, started after one without, is the yardstick:
        # once its icon docked, the first copy's would have too.
        self.write_ini("[Unit]\nNoTaskTray=1\nDoubleExe=1\n")
        quiet, _ = self.start_fish()
        self.write_ini("[Unit]\nDoubleExe=1\n")
        loud, _ = self.start_fish()
        self.icon(loud)
        self.assertEqual(self.icons(quiet), [])

    def test_icon_comes_back_when_the_tray_restarts(self):
        p, _ = self.start_fish()
        self.icon(p)
        self.desktop.stop_tray()
        wait_for(lambda: not self.icons(p), 10, "the icon to leave with the tray")
        self.desktop.start_tray()
        self.icon(p)
        self.assertIsNone(p.poll())


if __name__ == "__main__":
    rig.main()
