"""The settings window: opened from the menu, its form, OK saving the file
in its own encoding, and the error box, with the reason, when the save is
refused; the settings in the user's roaming folder when the program's own
folder takes no new files."""
import os
import shutil
import subprocess

import winrig
from winrig import (VK_C, VK_RETURN, WS_CAPTION, WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW, WS_MAXIMIZEBOX,
                    WS_MINIMIZEBOX, WS_SYSMENU, WS_THICKFRAME, Program, WineTest, run_wine, wait_for)

CONTROL_TEXTS = [
    "タスクトレイに入れない（次回から有効）", "多重起動しない（次回から有効）", "魚をダブルクリックで即終了",
    "止まらない（パンチ・まばたきしない）", "全画面のウィンドウの前では隠れる", "ログイン時に起動する", "魚のスピード", "速く", "遅く", "OK", "キャンセル", "適用"]


# Points of the client area (see the form in ui/forms.h).
LOG_IN_BOX = (20, 132)
OK = (40, 212)
APPLY = (200, 212)


class Settings(WineTest):
    def open_settings(self, p, fish):
        self.pointer(400, 300)
        x, y = self.wait_held(fish, (400, 300))
        self.click(x + 30, y + 30, button=3)
        wait_for(lambda: self.rig.driver("menu", check=False), 10, "the menu")
        self.rig.press(VK_C)
        return self.rig.wait_window("Kettlewing 設定")

    def test_form_and_ok_saves_with_crlf(self):
        p, fish = self.start()
        box = self.open_settings(p, fish)
        info = self.rig.info(box)
        self.assertEqual(info.client, (240, 233))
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
        self.assertIn(b"[Fish]\r\nDblClickDead=0\r\nNotStop=0\r\nIntvl=25\r\nFullScreenHide=1\r\n", text)
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""))
        # Windows' own reader agrees.
        self.assertEqual(self.rig.driver("profile-get", p.ini.replace("/", "\\"), "Fish", "Intvl").strip(), "25")
        self.assertEqual(self.quit(p), 0)

    def click_in(self, box, point):
        """A click at a point of the window's client area (the form's units at
        scale 1), as the user does."""
        info = self.rig.info(box)
        x, y, w, h = info.rect
        border = (w - info.client[0]) // 2
        self.desktop.click(x + border + point[0], y + h - border - info.client[1] + point[1])

    def test_log_in_box_writes_and_removes_the_run_value(self):
        self.rig.driver("reg-del", "Kettlewing")
        self.addCleanup(self.rig.driver, "reg-del", "Kettlewing")
        p, fish = self.start()
        ours = '"Z:' + p.exe.replace("/", "\\") + '"'
        run_value = lambda: self.rig.driver("reg-get", "Kettlewing", check=False).strip()  # noqa: E731

        box = self.open_settings(p, fish)
        self.click_in(box, LOG_IN_BOX)
        self.click_in(box, APPLY)
        wait_for(lambda: run_value() == ours, 10, "the Run value of this copy")
        self.click_in(box, LOG_IN_BOX)
        self.click_in(box, OK)
        wait_for(lambda: not self.rig.info(box).visible, 10, "the window to hide")
        self.assertEqual(run_value(), "")
        self.assertNotIn(b"utostart", p.read_ini())

        # A value for another copy reads unchecked: one click checks the box,
        # and OK puts this copy in its place.
        self.rig.driver("reg-set", "Kettlewing", '"C:\\Other\\Kettlewing.exe"')
        box = self.open_settings(p, fish)
        self.click_in(box, LOG_IN_BOX)
        self.click_in(box, OK)
        wait_for(lambda: run_value() == ours, 10, "this copy's Run value in the other's place")
        self.assertEqual(self.quit(p), 0)

    def lock(self, folder):
        """Has the folder refuse new files, as Program Files does to a user.
        Wine runs as root here and would be let in anyway: the folder is made
        immutable, which refuses root too."""
        if subprocess.run(["chattr", "+i", folder], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("this machine cannot refuse root a folder: chattr +i is not allowed on its file system")
        self.addCleanup(subprocess.run, ["chattr", "-i", folder], check=True)

    def roaming_settings(self):
        """%APPDATA%\\Kettlewing\\Kettlewing.ini as Windows and as Linux name it;
        none there yet."""
        windows = self.rig.driver("env", "APPDATA").strip() + "\\Kettlewing\\Kettlewing.ini"
        path = run_wine(self.desktop, "winepath", "-u", windows)[1].strip()
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        self.addCleanup(shutil.rmtree, os.path.dirname(path), ignore_errors=True)
        return windows, path

    def test_locked_folder_keeps_the_settings_in_appdata(self):
        beside = "[Unit]\r\nNoTaskTray=1\r\n[Fish]\r\nIntvl=30\r\n"
        cases = [  # (the file beside the exe, NoTaskTray and Intvl saved)
            (beside, "1", "30"),
            (None, "0", "25"),
        ]
        for ini, no_tray, interval in cases:
            with self.subTest(beside=ini):
                windows, roaming = self.roaming_settings()
                p = Program(self.rig, ini, start=False)
                self.lock(p.folder)
                p, fish = self.start(program=p)
                if ini:
                    # Filled from the file beside the exe, and read from there.
                    with open(roaming, "rb") as f:
                        self.assertEqual(f.read(), beside.encode())
                    owner = self.rig.info(self.rig.info(fish).owner)
                    self.assertEqual(owner.exstyle & WS_EX_TOOLWINDOW, 0)  # NoTaskTray=1 was read
                box = self.open_settings(p, fish)
                self.rig.press(VK_RETURN, "Kettlewing 設定")
                wait_for(lambda: not self.rig.info(box).visible, 10, "the window to hide, saved")
                self.assertFalse(self.rig.find("Pompitt", "#32770"))  # no error box
                profile = lambda section, key: self.rig.driver("profile-get", windows, section, key).strip()  # noqa: E731
                self.assertEqual((profile("Unit", "NoTaskTray"), profile("Fish", "Intvl")), (no_tray, interval))
                # The folder as it was, the file beside the exe untouched.
                self.assertEqual(sorted(os.listdir(p.folder)), ["Kettlewing.exe"] + ["Kettlewing.ini"] * bool(ini))
                if ini:
                    self.assertEqual(p.read_ini(), beside.encode())
                self.assertEqual(self.quit(p), 0)

    def test_refused_save_says_why(self):
        def folder(ini):  # the file's name is taken by a folder
            os.mkdir(ini)

        def read_only(ini):  # Wine shows a file without write permission as read-only
            with open(ini, "wb") as f:
                f.write(b"[Fish]\r\nIntvl=30\r\n")
            os.chmod(ini, 0o444)

        def read_only_in_locked_folder(ini):  # the user's choice stays, even there
            read_only(ini)
            self.lock(os.path.dirname(ini))

        def too_large(ini):
            with open(ini, "wb") as f:
                f.write(b"[Fish]\r\n" + b";" * (2 << 20))

        def fifo(ini):  # Wine hands the program the FIFO as a file
            os.mkfifo(ini)

        cases = [(folder, "（通常のファイルではありません）"), (fifo, "（通常のファイルではありません）"),
                 (read_only, "（読み取り専用です）"),
                 (read_only_in_locked_folder, "（読み取り専用です）"),
                 (too_large, "（1 MB を超えるファイルは設定ファイルとして扱いません）")]
        for setup, reason in cases:
            with self.subTest(setup.__name__):
                p = Program(self.rig, start=False)  # a folder of its own
                setup(p.ini)
                before = os.stat(p.ini)
                p, fish = self.start(program=p)
                box = self.open_settings(p, fish)
                self.rig.press(VK_RETURN, "Kettlewing 設定")
                err = self.rig.wait_window("Pompitt", "#32770")
                texts = self.rig.texts(err)
                said = "\\Kettlewing.ini に書き込めません" + reason + "。"
                self.assertTrue(any(t.endswith(said) for t in texts), texts)
                self.rig.press(VK_RETURN, "Pompitt", "#32770")
                wait_for(lambda: not self.rig.find("Pompitt", "#32770"), 10, "the error box to close")
                self.assertTrue(p.running())
                self.assertTrue(self.rig.info(box).visible)  # nothing saved: the window stays
                self.assertEqual(os.stat(p.ini).st_mtime_ns, before.st_mtime_ns)
                self.assertEqual(sorted(os.listdir(p.folder)), ["Kettlewing.exe", "Kettlewing.ini"])
                self.assertEqual(self.quit(p), 0)

    def test_byte_order_marks_are_kept(self):
        # Windows' own profile functions read each as the program does.
        text = "[Unit]\r\nNoTaskTray=1\r\n"
        saved = text + "DoubleExe=0\r\n[Fish]\r\nDblClickDead=0\r\nNotStop=0\r\nIntvl=25\r\nFullScreenHide=1\r\n"
        cases = [("utf-8-sig", b""), ("utf-16-le", b"\xff\xfe"), ("utf-16-be", b"\xfe\xff")]
        for codec, mark in cases:
            with self.subTest(codec):
                p, fish = self.start(mark + text.encode(codec))
                owner = self.rig.info(self.rig.info(fish).owner)
                self.assertEqual(owner.exstyle & WS_EX_TOOLWINDOW, 0)  # NoTaskTray=1 was read
                self.open_settings(p, fish)
                self.rig.press(VK_RETURN, "Kettlewing 設定")
                wait_for(lambda: p.read_ini() != mark + text.encode(codec), 10, "the file to be saved")
                self.assertEqual(p.read_ini(), mark + saved.encode(codec))
                self.assertEqual(self.rig.driver("profile-get", p.ini.replace("/", "\\"), "Fish", "Intvl").strip(), "25")
                self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
