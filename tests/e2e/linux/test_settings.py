"""The settings window: opened from the menu, changed with mouse and keys,
saved by OK and Apply, left by Cancel and the close box, and a refused save."""
import contextlib
import os
import shutil

import rig
from rig import ERROR, QUESTION, SETTINGS, Desktop, FishTest, wait_exit, wait_for

BODY = (30, 35)
# Centres of controls in the client area (see the form in ui/forms.h).
CHK_NOT_STOP = (20, 84)
CHK_FULL_SCREEN = (20, 108)
CHK_LOG_IN = (20, 132)
OK = (40, 212)
CANCEL = (120, 212)
APPLY = (200, 212)

# _MOTIF_WM_HINTS: its flags, functions and decorations.
MWM_HINTS_FUNCTIONS = 0x1
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x8, 0x10, 0x20
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40

SAVED_DEFAULTS = {"Unit": {"NoTaskTray": "0", "DoubleExe": "0"},
                  "Fish": {"DblClickDead": "0", "NotStop": "0", "Intvl": "25", "FullScreenHide": "1"}}


class SettingsTest(FishTest):
    def open_settings(self, p, wid):
        self.click(*self.catch(wid, BODY), button=3)
        self.popup(p, known=[wid])
        self.desktop.key("c")
        win = self.window(SETTINGS)
        wait_for(lambda: self.desktop.active_window() == win, 10, "the settings window to have focus")
        return win

    def assert_close_box_only(self, win):
        """The window asks for a title bar with a close box and nothing else,
        and the window manager offers neither resizing nor maximising (openbox
        keeps minimising for every dialog, whatever the window asks)."""
        out = self.desktop.xprop(win, "_MOTIF_WM_HINTS")
        flags, functions, decorations = (int(v, 16) for v in out.split("=")[1].split(",")[:3])
        self.assertTrue(flags & MWM_HINTS_FUNCTIONS, out)
        self.assertEqual(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE | MWM_FUNC_CLOSE),
                         MWM_FUNC_CLOSE, out)
        self.assertEqual(decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE), 0, out)
        actions = self.desktop.xprop(win, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE"):
            with self.subTest(action=action):
                self.assertNotIn(action, actions)

    def click_in(self, win, point):
        x, y = self.position(win)
        self.click(x + point[0], y + point[1])

    @contextlib.contextmanager
    def on(self, desktop):
        """The test's verbs act on `desktop` meanwhile."""
        mine, self.desktop = self.desktop, desktop
        try:
            yield
        finally:
            self.desktop = mine

    def save_a_click(self, p, wid, box):
        """Opens the settings window, clicks `box` and OK, and waits until it is saved."""
        win = self.open_settings(p, wid)
        self.click_in(win, box)
        self.click_in(win, OK)
        self.gone(SETTINGS)

    def test_ok_saves_what_the_keys_changed_and_the_fish_follows(self):
        d = self.desktop
        p, wid = self.start()
        win = self.open_settings(p, wid)
        self.shot("settings", win)
        x, y, w, h = d.geometry(win)
        self.assertEqual((w, h), (240, 233))
        # Centred on the 1280x800 screen the first time (the frame aside).
        self.assertLessEqual(abs(x + w // 2 - 640), 20)
        self.assertLessEqual(abs(y + h // 2 - 400), 30)
        self.assert_close_box_only(win)

        # First tab stop: the double-click box; the next one: the speed bar.
        d.key("space", "Tab", "Right", "Right", "Right", "Right", "Right")
        self.click_in(win, OK)
        self.gone(SETTINGS)
        expected = {"Unit": {"NoTaskTray": "0", "DoubleExe": "0"},
                    "Fish": {"DblClickDead": "1", "NotStop": "0", "Intvl": "30", "FullScreenHide": "1"}}
        self.assertEqual(self.read_ini(), expected)
        # DblClickDead acts at once: a double-click ends without a question.
        d.click(*self.catch(wid, BODY), repeat=2)
        self.assertEqual(wait_exit(p), 0)
        self.assertEqual(d.windows(name=QUESTION), [])

    def test_apply_saves_cancel_and_close_box_do_not(self):
        d = self.desktop
        p, wid = self.start()
        win = self.open_settings(p, wid)
        self.click_in(win, CHK_NOT_STOP)
        self.click_in(win, APPLY)
        applied = dict(SAVED_DEFAULTS, Fish=dict(SAVED_DEFAULTS["Fish"], NotStop="1"))
        # Apply writes the keys one after another and leaves the window open:
        # the file is done when it holds all six.
        wait_for(lambda: self.read_ini() == applied, 10, "the applied settings in the file")
        self.assertEqual(d.windows(name=SETTINGS), [win])

        self.click_in(win, CHK_NOT_STOP)
        self.click_in(win, CANCEL)
        self.gone(SETTINGS)
        self.assertEqual(self.read_ini(), applied)

        # Opened again, moved, closed by its close box (the window manager's
        # alt+F4 goes to the focused window: it must be this one, not the
        # fish), opened again: where it was left.
        win = self.open_settings(p, wid)
        d.run("xdotool", "windowmove", "--sync", str(win), "100", "120")
        moved = self.position(win)
        d.key("alt+F4")
        self.gone(SETTINGS)
        self.assertIsNone(p.poll())
        win = self.open_settings(p, wid)
        self.assertEqual(self.position(win), moved)
        self.assertEqual(self.read_ini(), applied)

    def test_two_displays_sharing_the_file_keep_each_others_change(self):
        # Both copies read the file before either saves; each save writes
        # only what its own copy changed.
        other = Desktop().start()
        self.addCleanup(other.stop)
        first, a = self.start()
        with self.on(other):
            second, b = self.start()
        self.save_a_click(first, a, CHK_NOT_STOP)
        not_stop = dict(SAVED_DEFAULTS, Fish=dict(SAVED_DEFAULTS["Fish"], NotStop="1"))
        self.assertEqual(self.read_ini(), not_stop)
        with self.on(other):
            self.save_a_click(second, b, CHK_FULL_SCREEN)
        self.assertEqual(self.read_ini(), dict(not_stop, Fish=dict(not_stop["Fish"], FullScreenHide="0")))
        self.assertIsNone(first.poll())
        self.assertIsNone(second.poll())

    def test_log_in_box_writes_and_removes_the_entry_and_reads_the_desktops_own(self):
        entry = os.path.join(self.config, "autostart", "io.github.kettlewing.Kettlewing.desktop")
        program = os.path.realpath(rig.BINARY)
        p, wid = self.start()
        win = self.open_settings(p, wid)
        self.click_in(win, CHK_LOG_IN)
        self.click_in(win, APPLY)
        # A copy that is not the installed program is started by its full path.
        wait_for(lambda: os.path.exists(entry), 10, "the autostart entry")
        with open(entry) as f:
            self.assertIn(f"Exec={program}\n", f.read())
        self.click_in(win, CHK_LOG_IN)
        self.click_in(win, OK)
        self.gone(SETTINGS)
        self.assertFalse(os.path.exists(entry))
        with open(self.ini_path) as f:
            self.assertNotIn("utostart", f.read())

        # Turned off by a desktop's autostart manager: the box reads it
        # unchecked, so one click checks it and OK turns it on, keeping the
        # user's lines; unchecking an entry with lines of the user's turns it
        # off in place.
        mine = "# mine\n[Desktop Entry]\nType=Application\nName=Kettlewing\nName[ja]=ケトルウィング\n"
        delay = "X-GNOME-Autostart-Delay=10\n"
        for off, on in (("Hidden=true", "Hidden=false"),
                        ("X-GNOME-Autostart-enabled=false", "X-GNOME-Autostart-enabled=true")):
            with self.subTest(off):
                with open(entry, "w") as f:
                    f.write(f"{mine}Exec={program}\n{off}\n{delay}")
                self.save_a_click(p, wid, CHK_LOG_IN)
                with open(entry) as f:
                    self.assertEqual(f.read(), f"{mine}Exec={program}\n{on}\n{delay}")
        self.save_a_click(p, wid, CHK_LOG_IN)
        with open(entry) as f:
            self.assertEqual(f.read(), f"{mine}Exec={program}\nX-GNOME-Autostart-enabled=true\n{delay}Hidden=true\n")

        # Refused: the error box says why, and the program carries on.
        os.remove(entry)
        os.rmdir(os.path.dirname(entry))
        open(os.path.dirname(entry), "w").close()
        win = self.open_settings(p, wid)
        self.click_in(win, CHK_LOG_IN)
        self.click_in(win, APPLY)
        box = self.window(ERROR)
        said = f"{entry} に書き込めません（フォルダーがあるべき場所にファイルがあります）。"
        wait_for(lambda: said in self.stderr(p), 10, f"{said!r} on stderr")
        wait_for(lambda: self.desktop.active_window() == box, 10, "the error box to have focus")
        self.shot("autostart-refused", box)
        self.desktop.key("Return")
        self.gone(ERROR)
        self.assertIsNone(p.poll())
        self.assertEqual(self.desktop.windows(name=SETTINGS), [win])

    def test_log_in_box_says_why_a_path_that_is_not_utf8_cannot_be_written(self):
        folder = os.path.join(os.fsencode(self.tmp), b"caf\xe9")  # Latin-1
        os.mkdir(folder)
        binary = os.path.join(folder, b"kettlewing")
        shutil.copy2(os.path.realpath(rig.BINARY), binary)
        p, wid = self.start(binary=binary)
        win = self.open_settings(p, wid)
        self.click_in(win, CHK_LOG_IN)
        self.click_in(win, APPLY)
        box = self.window(ERROR)
        said = "ログイン時の起動を変えられません。\nこのプログラムのパスが UTF-8 ではないため、デスクトップ エントリーに書けません。"
        wait_for(lambda: said in self.stderr(p), 10, f"{said!r} on stderr")
        wait_for(lambda: self.desktop.active_window() == box, 10, "the error box to have focus")
        self.desktop.key("Return")
        self.gone(ERROR)
        self.assertFalse(os.path.exists(os.path.join(self.config, "autostart")))
        self.assertEqual(self.quit(p), 0)

    def test_an_earlier_versions_entry_is_written_anew_at_start(self):
        entry = os.path.join(self.config, "autostart", "io.github.kettlewing.Kettlewing.desktop")
        program = os.path.realpath(rig.BINARY)
        head = ("# Starts Kettlewing at log-in. Its settings window writes and removes this file.\n"
                f"[Desktop Entry]\nType=Application\nName=Kettlewing\nIcon=kettlewing\nExec={program}\n")
        tail = "Terminal=false\nStartupNotify=false\n"
        os.makedirs(os.path.dirname(entry))
        with open(entry, "w") as f:
            f.write(head + tail)  # as earlier versions wrote it: no TryExec

        def text():
            with open(entry) as f:
                return f.read()
        p, _ = self.start()
        wait_for(lambda: "TryExec" in text(), 10, "the entry written anew")
        self.assertEqual(text(), f"{head}TryExec={program}\n{tail}")
        self.assertEqual(self.quit(p), 0)

    def test_refused_save_shows_the_error_and_carries_on(self):
        def inside_a_file(config):
            # The settings folder would have to be made inside a regular file.
            open(os.path.join(config, "file"), "w").close()
            return os.path.join(config, "file", "sub")

        def ini_is_a_folder(config):
            # Unreadable: a save must not replace what it could not read.
            os.makedirs(os.path.join(config, "kettlewing", "kettlewing.ini"))
            return config

        for setup, reason in ((inside_a_file, "（フォルダーがあるべき場所にファイルがあります）。"),
                              (ini_is_a_folder, "（通常のファイルではありません）。")):
            with self.subTest(setup.__name__):
                base = os.path.join(self.tmp, setup.__name__)
                os.mkdir(base)
                self.config = setup(base)
                p, wid = self.start()
                win = self.open_settings(p, wid)
                self.click_in(win, OK)
                box = self.window(ERROR)
                wait_for(lambda: "kettlewing.ini に書き込めません" + reason in self.stderr(p), 10,
                         f"{reason!r} on stderr")
                self.shot("error-" + setup.__name__, box)
                # Above the other windows while the fish is not, as the question.
                wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(box, "_NET_WM_STATE") and
                         "_NET_WM_STATE_ABOVE" not in self.desktop.xprop(wid, "_NET_WM_STATE"), 10,
                         "the error box above the fish")
                wait_for(lambda: self.desktop.active_window() == box, 10,
                         "the error box to have focus")
                self.desktop.key("Return")
                self.gone(ERROR)
                self.assertIsNone(p.poll())
                self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    rig.main()
