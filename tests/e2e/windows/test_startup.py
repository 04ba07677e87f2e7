"""Start-up as Windows reports it: the fish window, its owner, the guard, the
version resource."""
import os
import re

import winrig
from winrig import (EXE, VK_C, VK_RETURN, WS_EX_LAYERED, WS_EX_NOACTIVATE, WS_EX_TOOLWINDOW,
                    WS_EX_TOPMOST, WineTest, set_registry, wait_for)

DPI_KEY = r"HKCU\Control Panel\Desktop"


class Startup(WineTest):
    def test_fish_window_and_hidden_owner(self):
        self.pointer(20, 20)  # near the corner, the fish holds where it starts
        p, fish = self.start()
        info = self.rig.info(fish)
        self.assertEqual(info.rect, (0, 0, 79, 61))
        self.assertEqual(info["class"], "KettlewingFish")
        # Never the foreground window, in no Alt+Tab list.
        fish_ex = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW
        self.assertEqual(info.exstyle & fish_ex, fish_ex)
        owner = self.rig.info(info.owner)
        self.assertEqual(owner["title"], "Pompitt")
        self.assertEqual(owner.exstyle, WS_EX_TOOLWINDOW)
        # Shown, for the keyboard's sake under Wine, but with nothing to show.
        self.assertEqual(owner["shape"], "empty")
        self.assertTrue(self.rig.mutex_held())
        self.assertEqual(self.quit(p), 0)
        self.assertFalse(self.rig.mutex_held())

    def test_taskbar_button_when_no_tray_icon(self):
        p, fish = self.start("[Unit]\r\nNoTaskTray=1\r\n")
        owner = self.rig.info(self.rig.info(fish).owner)
        self.assertTrue(owner.visible)
        self.assertEqual(owner.exstyle & WS_EX_TOOLWINDOW, 0)
        # The window manager lists it under the application title.
        wait_for(lambda: self.desktop.windows(name="Pompitt"), 10, "a managed window titled Pompitt")
        self.assertEqual(self.quit(p), 0)

    def test_second_copy(self):
        cases = [  # (settings, the second copy leaves at once)
            ("", True),
            ("[Unit]\r\nDoubleExe=1\r\n", False),
        ]
        for ini, leaves in cases:
            with self.subTest(ini=ini):
                first, fish = self.start(ini)
                second = self.launch(folder=first.folder)
                if leaves:
                    self.assertEqual(second.exit_code(), 0)
                    self.assertTrue(first.running())
                else:
                    # Two fish windows: the second one appears beside the first.
                    wait_for(lambda: len(self.desktop.windows(name="Kettlewing")) == 2, 30, "two fish")
                    self.assertFalse(self.rig.mutex_held())
                self.rig.stop_all()

    def test_options_answer_in_a_message_box_without_starting(self):
        first, fish = self.start()
        cases = [  # (arguments, exit code, the box's text starts with)
            (["--help"], 0, "使い方: Kettlewing.exe [--help | --version]"),
            (["--version"], 0, "Kettlewing 1."),
            (["/bogus"], 2, "Kettlewing.exe: 不明なオプションです: /bogus"),
        ]
        for args, code, text in cases:
            with self.subTest(args=args):
                p = self.launch(folder=first.folder, args=args)
                box = self.rig.wait_window("Kettlewing", "#32770")
                texts = self.rig.texts(box)
                self.assertTrue(any(t.startswith(text) for t in texts), texts)
                self.rig.press(VK_RETURN, "Kettlewing", "#32770")
                self.assertEqual(p.exit_code(), code)
                self.assertTrue(first.running())
                self.assertEqual(self.rig.find("Kettlewing", "KettlewingFish"), fish)
        self.assertEqual(self.quit(first), 0)

    def test_window_icons_are_drawn_for_the_dpi(self):
        # Each copy takes Wine's DPI when it starts; at 96 DPI Windows' icons
        # are 32 and 16 px. Another process's WM_GETICON answers nothing under
        # Wine: the icons are read as Wine hands them to the window manager.
        self.addCleanup(set_registry, self.desktop, DPI_KEY, "LogPixels")
        for dpi in (96, 192):
            set_registry(self.desktop, DPI_KEY, "LogPixels", "REG_DWORD", dpi)
            self.pointer(400, 300)
            p, fish = self.start("[Unit]\r\nNoTaskTray=1\r\n[Fish]\r\nNotStop=1\r\n")
            x, y = wait_for(lambda: (a := self.position(fish)) == self.position(fish) and a, 30,
                            "the fish to hold", interval=0.2)
            self.click(x + 30 * dpi // 96, y + 30 * dpi // 96, button=3)
            wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
            self.rig.press(VK_C)
            self.rig.wait_window("Kettlewing 設定")
            big, small = 32 * dpi // 96, 16 * dpi // 96
            # The taskbar button's window and the settings window.
            for title in ("Pompitt", "Kettlewing 設定"):
                xid = wait_for(lambda: self.desktop.windows(name=title), 10, title)[0]
                icons = re.findall(r"Icon \((\d+) x (\d+)\)",
                                   self.desktop.xprop(xid, "_NET_WM_ICON"))
                self.assertEqual(icons, [(str(big),) * 2, (str(small),) * 2], (dpi, title))
            self.assertEqual(self.quit(p), 0)

    def test_version_resource(self):
        out = self.rig.driver("version", os.path.abspath(EXE))
        self.assertIn("fixed=1.1.0.0", out)
        self.assertIn("translation=0411,1200", out)
        self.assertIn("FileVersion=1.1.0.0", out)
        self.assertIn("FileDescription=マウスを追っかけるPompitt", out)
        self.assertIn("ProductName=Kettlewing", out)
        # The English block, as Windows' own reader finds it.
        out = self.rig.driver("version", os.path.abspath(EXE), "0409")
        self.assertIn("FileDescription=Pompitt, who chases the mouse", out)
        self.assertIn("ProductName=Kettlewing", out)


if __name__ == "__main__":
    winrig.run_tests()
