"""Start-up as Windows reports it: the fish window, its owner, the guard, the
version resource."""
import os

import winrig
from winrig import (EXE, VK_RETURN, WS_EX_LAYERED, WS_EX_NOACTIVATE, WS_EX_TOOLWINDOW,
                    WS_EX_TOPMOST, WineTest, wait_for)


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

    def test_version_resource(self):
        out = self.rig.driver("version", os.path.abspath(EXE))
        self.assertIn("fixed=1.1.0.0", out)
        self.assertIn("translation=0411,1200", out)
        self.assertIn("FileVersion=1.1.0.0", out)
        self.assertIn("FileDescription=マウスを追っかけるPompitt", out)
        self.assertIn("ProductName=Kettlewing", out)


if __name__ == "__main__":
    winrig.run_tests()
