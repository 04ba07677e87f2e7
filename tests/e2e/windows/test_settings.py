"""The settings window: opened from the menu, its form, OK saving the file,
and the error box when the save is refused."""
import os

import winrig
from winrig import (VK_C, VK_RETURN, WS_CAPTION, WS_EX_DLGMODALFRAME, WS_MAXIMIZEBOX, WS_MINIMIZEBOX,
                    WS_SYSMENU, WS_THICKFRAME, WineTest, wait_for)

CONTROL_TEXTS = [
    "タスクトレイに入れない（次回から有効）", "多重起動しない（次回から有効）", "魚をダブルクリックで即終了",
    "止まらない（パンチ・まばたきしない）", "魚のスピード", "速く", "遅く", "OK", "キャンセル", "適用"]


class Settings(WineTest):
    def open_settings(self, p, fish):
        self.desktop.move_pointer(400, 300)
        x, y = wait_for(lambda: (a := self.rig.fish_pos(fish)) == self.rig.fish_pos(fish) and a, 30,
                        "the fish to hold", interval=0.2)
        self.desktop.click(x + 30, y + 30, button=3)
        wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
        self.rig.press(VK_C)
        return self.rig.wait_window("Kettlewing 設定")

    def test_form_and_ok_saves_with_crlf(self):
        p, fish = self.start()
        box = self.open_settings(p, fish)
        info = self.rig.info(box)
        self.assertEqual(info.client, (240, 185))
        # A fixed dialog border: a title bar with a close box only (no icon,
        # no minimise or maximise box), no sizing border.
        frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
        self.assertEqual(info.style & frame, WS_CAPTION | WS_SYSMENU)
        self.assertTrue(info.exstyle & WS_EX_DLGMODALFRAME)
        kids = self.rig.children(box)
        self.assertEqual(sorted(t for _, _, t, _ in kids if t), sorted(CONTROL_TEXTS))
        self.assertIn("msctls_trackbar32", [c for _, c, _, _ in kids])
        self.rig.press(VK_RETURN, "Kettlewing 設定")  # Enter presses OK, the default button
        wait_for(lambda: not self.rig.info(box).visible, 10, "the window to hide")
        text = p.read_ini()
        self.assertIn(b"[Unit]\r\nNoTaskTray=0\r\nDoubleExe=0\r\n", text)
        self.assertIn(b"[Fish]\r\nDblClickDead=0\r\nNotStop=0\r\nIntvl=25\r\n", text)
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""))
        # Windows' own reader agrees.
        self.assertEqual(self.rig.driver("profile-get", p.ini.replace("/", "\\"), "Fish", "Intvl").strip(), "25")
        self.quit(p, fish)

    def test_refused_save_shows_the_error_box(self):
        p, fish = self.start()
        os.mkdir(p.ini)  # the file's name is taken by a folder
        box = self.open_settings(p, fish)
        self.rig.press(VK_RETURN, "Kettlewing 設定")
        err = self.rig.wait_window("Pompitt", "#32770")
        self.assertTrue(any("に書き込めません" in t for t in self.rig.texts(err)), self.rig.texts(err))
        self.rig.press(VK_RETURN, "Pompitt", "#32770")
        wait_for(lambda: not self.rig.find("Pompitt", "#32770"), 10, "the error box to close")
        self.assertTrue(p.running())
        self.assertTrue(self.rig.info(box).visible)  # nothing saved: the window stays
        self.quit(p, fish)


if __name__ == "__main__":
    winrig.run_tests()
