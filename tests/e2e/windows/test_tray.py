"""The notification-area icon as Wine docks it into tint2 (XEmbed)."""
import re
import unittest

from winrig import WineTest, wait_for


class Tray(WineTest):
    tray = True

    def icons(self):
        """Absolute (x, y) of each icon docked in the tray panel."""
        out = []
        for panel in self.desktop.run("xdotool", "search", "--classname", "tint2", check=False).split():
            tree = self.desktop.run("xwininfo", "-children", "-id", panel, check=False)
            out += [(int(x), int(y)) for x, y in re.findall(r"\d+x\d+\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", tree)]
        return out

    def icon(self):
        (x, y), = wait_for(lambda: len(i := self.icons()) == 1 and i, 20, "one tray icon")
        return x + 12, y + 12

    def test_icon_double_click_right_press_and_exit(self):
        p, fish = self.start()
        at = self.icon()
        self.desktop.click(*at, button=3)
        wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
        self.desktop.key("Escape")
        wait_for(lambda: not self.rig.driver("menu", check=False), 10, "the menu to close")
        self.desktop.click(*at, repeat=2)
        self.rig.wait_window("Kettlewing 設定")
        self.quit(p, fish)
        wait_for(lambda: not self.icons(), 10, "the icon to go")

    def test_no_icon_when_set(self):
        p, fish = self.start("[Unit]\r\nNoTaskTray=1\r\n")
        self.rig.wait_window("Pompitt")  # start-up is done: the taskbar button is there
        for _ in range(3):
            self.assertEqual(self.icons(), [])
        self.quit(p, fish)

    def test_icon_comes_back_with_the_tray(self):
        p, fish = self.start()
        self.icon()
        self.desktop.restart_tray()
        self.icon()
        self.quit(p, fish)


if __name__ == "__main__":
    unittest.main()
