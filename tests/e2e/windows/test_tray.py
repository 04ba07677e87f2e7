"""The notification-area icon as Wine docks it into tint2 (XEmbed)."""
import re

import winrig
from winrig import VK_ESCAPE, FishWatch, WineTest, wait_for

SETTINGS = "Kettlewing 設定"
PARK = (300, 200)  # the pointer waits here, so that the fish stays off the icon


class Tray(WineTest):
    tray = True

    def icons(self):
        """(x, y, w, h) of each icon docked in the tray panel."""
        out = []
        for panel in self.desktop.run("xdotool", "search", "--classname", "tint2", check=False).split():
            tree = self.desktop.run("xwininfo", "-children", "-id", panel, check=False)
            out += [(int(x), int(y), int(w), int(h))
                    for w, h, x, y in re.findall(r"(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", tree)]
        return out

    def icon(self):
        (x, y, w, h), = wait_for(lambda: len(i := self.icons()) == 1 and i, 20, "one tray icon")
        return x + w // 2, y + h // 2

    def pressable_icon(self):
        """The icon's middle, once Windows routes the mouse there to the
        icon's window: Wine has placed it where the panel shows it."""
        at = self.icon()
        wait_for(lambda: self.rig.driver("window-at", *at, check=False).startswith("__winex11_tray_icon"),
                 60, f"Windows to route the icon's place {at} to the icon")
        return at

    def test_icon_double_click_right_press_and_exit(self):
        p, fish = self.start()
        at = self.pressable_icon()
        self.click(*at, button=3)
        wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
        self.desktop.key("Escape")
        wait_for(lambda: not self.rig.driver("menu", check=False), 10, "the menu to close")
        self.click(*at, repeat=2)
        self.rig.wait_window("Kettlewing 設定")
        self.assertEqual(self.quit(p), 0)
        wait_for(lambda: not self.icons(), 10, "the icon to go")

    def escape(self):
        """Escape through Windows' own input: under Wine the X keyboard focus
        can stay on the icon's window after the press on it."""
        self.rig.driver("key", VK_ESCAPE)
        wait_for(lambda: self.rig.menus() == 0, 10, "the menu to close")

    def right_press(self, at):
        self.click(*at, button=3)
        menu = self.rig.menu()
        self.pointer(*PARK)
        return menu

    def open_settings_from(self, menu):
        """Picks 設定 from the open menu: the menu is live, not just drawn."""
        self.rig.pick(menu, 1)
        self.rig.wait_window(SETTINGS)
        self.assertEqual(self.rig.menus(), 0)

    def cancel_settings(self):
        box = self.rig.wait_window(SETTINGS)
        self.rig.driver("close", box)  # the close box: as Cancel
        wait_for(lambda: not self.rig.info(box).visible, 10, "the settings window to hide")

    def test_right_press_opens_exactly_one_menu(self):
        self.pointer(*PARK)
        p, fish = self.start()
        at = self.pressable_icon()
        with self.subTest("while the settings window is open"):
            self.click(*at, repeat=2)
            self.rig.wait_window(SETTINGS)
            self.pointer(*PARK)
            self.right_press(at)
            self.escape()
        with self.subTest("right after the settings window closed"):
            self.cancel_settings()
            self.open_settings_from(self.right_press(at))
            self.cancel_settings()
        with self.subTest("right after a menu was dismissed with Escape"):
            self.right_press(at)
            self.escape()
            self.open_settings_from(self.right_press(at))
            self.cancel_settings()
        with self.subTest("a second right press while the menu is open"):
            first = self.right_press(at)
            self.click(*at, button=3)
            # The open menu closes and a new one opens at the press.
            second = wait_for(lambda: (m := self.rig.menu()) != first and m, 10, "a new menu")
            self.pointer(*PARK)
            self.assertEqual(self.rig.menus(), 1)
            self.open_settings_from(second)
        self.assertEqual(self.quit(p), 0)

    def test_single_click_opens_nothing(self):
        self.pointer(*PARK)
        p, fish = self.start()
        at = self.pressable_icon()
        self.click(*at)
        # The icon's events come in order: by the time the right press has
        # opened the menu, the click's have been handled.
        self.right_press(at)
        box = self.rig.find(SETTINGS)
        self.assertFalse(box and self.rig.info(box).visible)
        self.escape()
        self.assertEqual(self.quit(p), 0)

    def test_keyboard_on_the_icon(self):
        """The shell's version 4 events for the keyboard, which Wine's tray
        never sends, posted as Windows' shell posts them."""
        self.pointer(*PARK)
        p, fish = self.start()
        self.icon()
        anchor = (PARK[0] + 260, PARK[1] + 140)  # away from the pointer
        for event in ("keyselect", "select"):
            with self.subTest(f"{event}: the settings open"):
                self.rig.driver("tray-key", event, *anchor)
                self.cancel_settings()
        with self.subTest("the menu key: the menu at the icon's place"):
            self.rig.driver("tray-key", "contextmenu", *anchor)
            menu = self.rig.menu()
            self.assertEqual(self.rig.info(menu).rect[:2], anchor)
            self.open_settings_from(menu)
            self.cancel_settings()
        self.assertEqual(self.quit(p), 0)

    def test_menu_stays_open_while_the_fish_flies(self):
        self.pointer(*PARK)
        p, fish = self.start()
        at = self.pressable_icon()
        watch = FishWatch(self.desktop)
        self.addCleanup(watch.close)
        menu = self.right_press(at)
        self.pointer(1200, 100)  # far from the fish: it flies on
        watch.assert_own_steps(self, watch.moves(40))
        self.assertEqual(self.rig.find("-", "#32768"), menu)
        self.assertTrue(watch.override_redirect())
        self.open_settings_from(menu)
        self.assertTrue(watch.override_redirect())
        self.assertEqual(self.quit(p), 0)

    def test_no_icon_when_set(self):
        p, fish = self.start("[Unit]\r\nNoTaskTray=1\r\n")
        self.rig.wait_window("Pompitt")  # start-up is done: the taskbar button is there
        for _ in range(3):
            self.assertEqual(self.icons(), [])
        self.assertEqual(self.quit(p), 0)

    def test_icon_comes_back_with_the_tray(self):
        p, fish = self.start()
        self.icon()
        self.desktop.restart_tray()
        self.icon()
        self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
