"""Start-up: where the fish window appears and what it is, and who may run."""
import os
import shutil
import signal
import subprocess

import tempfile

import rig
from rig import FISH, Desktop, FishTest, wait_exit, wait_for


class FishWindowTest(FishTest):
    def test_window_at_top_left_shaped_and_above(self):
        d = self.desktop
        # A window of someone else's under the fish's see-through column.
        below = d.spawn(["xmessage", "-geometry", "300x200+0+0", "below"])
        below_wid = self.window("xmessage")
        p, wid = self.start()

        self.assertEqual(d.geometry(wid), (0, 0, 79, 61))
        self.assertIn("_NET_WM_STATE_ABOVE", d.xprop(wid, "_NET_WM_STATE"))
        # Resting pose FishL is 66 wide: columns 66..78 are navy, and the
        # mouse there belongs to the window below; on the fish, to the fish.
        fish_frame = d.parent(wid)
        self.assertIn(d.window_under_pointer(30, 30), (wid, fish_frame))
        self.assertIn(d.window_under_pointer(72, 30), (below_wid, d.parent(below_wid)))
        self.assertEqual(self.quit(p), 0)

    def taskbar_entries(self, p):
        """The program's windows that a taskbar lists: mapped, not asking to be skipped."""
        return [w for w in self.desktop.windows(pid=p.pid)
                if "_NET_WM_STATE_SKIP_TASKBAR" not in self.desktop.xprop(w, "_NET_WM_STATE")]

    def test_taskbar_entry_follows_no_task_tray(self):
        # The fish is never in the taskbar; the program's owner window is,
        # titled with the application title, when NoTaskTray is 1.
        for no_task_tray, entries in ((0, []), (1, ["Pompitt"])):
            with self.subTest(NoTaskTray=no_task_tray):
                self.write_ini(f"[Unit]\nNoTaskTray={no_task_tray}\n")
                p, wid = self.start()
                state = self.desktop.xprop(wid, "_NET_WM_STATE")
                for atom in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"):
                    self.assertIn(atom, state)
                found = wait_for(lambda: [self.desktop.run("xdotool", "getwindowname", str(w)).strip()
                                          for w in self.taskbar_entries(p)] == entries, 10,
                                 f"the taskbar entries {entries}")
                self.assertTrue(found)
                self.assertEqual(self.quit(p), 0)

    def test_stop_signals_end_the_program_cleanly(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                p, _ = self.start()
                p.send_signal(sig)
                self.assertEqual(wait_exit(p), 0)
                self.assertEqual(self.desktop.windows(name=FISH), [])

    def test_settings_beside_the_program_come_first(self):
        # Portable use: kettlewing.ini beside the executable wins over
        # $XDG_CONFIG_HOME/kettlewing/kettlewing.ini.
        self.write_ini("[Unit]\nNoTaskTray=0\n")
        folder = os.path.join(self.tmp, "portable")
        os.mkdir(folder)
        binary = shutil.copy(rig.BINARY, folder)
        with open(os.path.join(folder, "kettlewing.ini"), "w") as f:
            f.write("[Unit]\nNoTaskTray=1\n")
        p = self.launch(binary=binary)
        self.fish_window(p)
        wait_for(lambda: self.taskbar_entries(p), 10, "the taskbar entry NoTaskTray=1 asks for")


class SingleCopyTest(FishTest):
    def test_second_copy_leaves_at_once(self):
        first, _ = self.start()
        second = self.launch()
        self.assertEqual(wait_exit(second), 0)
        self.assertEqual(self.desktop.windows(name=FISH), [self.fish_window(first)])

    def test_double_exe_lets_two_copies_run(self):
        self.write_ini("[Unit]\nDoubleExe=1\n")
        first, a = self.start()
        second, b = self.start()
        self.assertNotEqual(a, b)
        self.assertIsNone(first.poll())
        self.assertIsNone(second.poll())

    def test_guard_of_a_killed_copy_is_free(self):
        first, _ = self.start()
        first.send_signal(signal.SIGKILL)
        wait_exit(first)
        second, _ = self.start()
        self.assertIsNone(second.poll())

    def test_each_display_has_its_own_fish(self):
        # One user, two X displays (a nested or remote session, a test
        # display): each runs its fish.
        other = Desktop().start()
        self.addCleanup(other.stop)
        first, a = self.start()
        second, b = self.start(desktop=other)
        self.assertIsNone(first.poll())
        self.assertIsNone(second.poll())
        # And the second display keeps its own second copy out.
        third = self.launch(desktop=other)
        self.assertEqual(wait_exit(third), 0)
        self.assertEqual(other.windows(name=FISH), [b])

    def test_the_same_display_however_spelt_has_one_fish(self):
        first, wid = self.start()
        number = self.desktop.display.lstrip(":")
        for spelling in (f":{number}.0", f"unix:{number}", f"unix/:{number}"):
            with self.subTest(DISPLAY=spelling):
                second = self.launch(DISPLAY=spelling)
                self.assertEqual(wait_exit(second), 0)
                self.assertNotIn("kettlewing:", self.stderr(second))
                self.assertEqual(self.desktop.windows(name=FISH), [wid])

    def test_without_a_runtime_folder_the_guard_is_under_tmpdir(self):
        first, _ = self.start(XDG_RUNTIME_DIR=None)
        folder = os.path.join(self.tmpdir, f"kettlewing-{os.getuid()}")
        self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700)
        self.assertTrue(os.listdir(folder))
        second = self.launch(XDG_RUNTIME_DIR=None)
        self.assertEqual(wait_exit(second), 0)

    def test_a_lock_folder_not_the_users_own_is_passed_over(self):
        # A second copy is kept out all the same: the lock goes to the next
        # folder that is the user's alone (a real folder, the user's, with no
        # access for group or others).
        uid = os.getuid()
        tmp_lock = os.path.join(self.tmpdir, f"kettlewing-{uid}")
        cache_lock = os.path.join(self.home, ".cache", "kettlewing")

        def folder(mode, owner=None, name=None):
            path = os.path.join(tempfile.mkdtemp(dir=self.tmp), name) if name else tempfile.mkdtemp(dir=self.tmp)
            if name:
                os.mkdir(path)
            os.chmod(path, mode)
            if owner is not None:
                os.chown(path, owner, owner)
            return path

        def link_to_runtime():
            path = tempfile.mktemp(dir=self.tmp)
            os.symlink(self.runtime, path)
            return path

        def tmpdir_holding(mode, owner=None):
            return os.path.dirname(folder(mode, owner, name=f"kettlewing-{uid}"))
        nobody = 65534
        cases = [
            ("/proc", lambda: {"XDG_RUNTIME_DIR": "/proc"}, tmp_lock),
            ("relative", lambda: {"XDG_RUNTIME_DIR": "runtime"}, tmp_lock),
            ("open to others", lambda: {"XDG_RUNTIME_DIR": folder(0o755)}, tmp_lock),
            ("a link", lambda: {"XDG_RUNTIME_DIR": link_to_runtime()}, tmp_lock),
            ("the one under TMPDIR open to others",
             lambda: {"XDG_RUNTIME_DIR": None, "TMPDIR": tmpdir_holding(0o777)}, cache_lock),
            ("someone else's", lambda: {"XDG_RUNTIME_DIR": folder(0o700, nobody)}, tmp_lock),
            ("the one under TMPDIR someone else's",
             lambda: {"XDG_RUNTIME_DIR": None, "TMPDIR": tmpdir_holding(0o700, nobody)}, cache_lock),
        ]
        for what, env, lock_folder in cases:
            with self.subTest(what):
                if "someone else" in what and uid != 0:
                    self.skipTest("only root can give a folder to another user")
                env = env()
                first, wid = self.start(**env)
                self.assertTrue(os.listdir(lock_folder), lock_folder)
                second = self.launch(**env)
                self.assertEqual(wait_exit(second), 0)
                self.assertEqual(self.desktop.windows(name=FISH), [wid])
                self.assertEqual(self.quit(first), 0)
                self.assertNotIn("kettlewing:", self.stderr(first))
                for made in (tmp_lock, cache_lock):
                    shutil.rmtree(made, ignore_errors=True)

    def test_with_no_folder_of_its_own_it_runs_unguarded_and_says_why(self):
        env = {"XDG_RUNTIME_DIR": "/proc", "TMPDIR": "/proc", "XDG_CACHE_HOME": None,
               "HOME": "/proc/no-home"}
        first, a = self.start(**env)
        second, b = self.start(**env)
        for p in (first, second):
            said = [line for line in self.stderr(p).splitlines() if line.startswith("kettlewing:")]
            self.assertEqual(len(said), 1, said)
            self.assertTrue(said[0].startswith("kettlewing: cannot keep a second copy out:"), said)
            for folder in ("/proc: ", f"/proc/kettlewing-{os.getuid()}: ",
                           "/proc/no-home/.cache/kettlewing: "):
                self.assertIn(folder, said[0])


class NoDisplayTest(FishTest):
    def test_no_display_says_so_in_one_line(self):
        # None set, and one that cannot be opened whatever else runs on the
        # machine: a screen the test's own display does not have.
        bad = self.desktop.display + ".7"
        cases = [  # (DISPLAY, None: unset; QT_QPA_PLATFORM; the line)
            (None, None, "kettlewing: no X display: DISPLAY is not set"),
            ("", None, "kettlewing: no X display: DISPLAY is not set"),
            (bad, None, f'kettlewing: cannot open the X display "{bad}"'),
            # Qt can do without a display there; the fish cannot.
            (None, "offscreen", "kettlewing: no X display: DISPLAY is not set"),
        ]
        for display, qpa, line in cases:
            with self.subTest(DISPLAY=display, QT_QPA_PLATFORM=qpa):
                env = self.user_env(DISPLAY=display, QT_QPA_PLATFORM=qpa)
                r = subprocess.run([rig.BINARY], env=env, capture_output=True, text=True,
                                   timeout=20)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr.splitlines(), [line])


class QtPlatformTest(FishTest):
    def test_a_platform_qt_cannot_start_says_so_in_one_line(self):
        # Not installed, or no such plugin; the machine has no Wayland display.
        for value in ("bogus", "wayland"):
            with self.subTest(QT_QPA_PLATFORM=value):
                env = self.user_env(QT_QPA_PLATFORM=value)
                r = subprocess.run([rig.BINARY], env=env, capture_output=True, text=True,
                                   timeout=20)
                self.assertEqual(r.returncode, 1)
                lines = r.stderr.splitlines()
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertTrue(lines[0].startswith(
                    f'kettlewing: Qt cannot start the platform that QT_QPA_PLATFORM names, "{value}"'),
                    lines[0])

    def test_what_qt_can_start_runs(self):
        # A list Qt goes through until one starts; options after a colon.
        for value in ("wayland;xcb", "xcb:foo=bar"):
            with self.subTest(QT_QPA_PLATFORM=value):
                p, _ = self.start(QT_QPA_PLATFORM=value)
                self.assertEqual(self.quit(p), 0)


class RuntimeFolderTest(FishTest):
    def test_no_folder_is_made_for_qt_and_the_guard_holds(self):
        # Qt makes a runtime folder that is not there at its start; the
        # program gives it the lock's folder instead.
        cwd = os.path.join(self.tmp, "cwd")
        os.mkdir(cwd)
        missing = os.path.join(self.tmp, "missing")
        for what, value in (("relative", "relrun"), ("missing", missing), ("unset", None)):
            with self.subTest(what):
                first, wid = self.start(cwd=cwd, XDG_RUNTIME_DIR=value)
                second = self.launch(cwd=cwd, XDG_RUNTIME_DIR=value)
                self.assertEqual(wait_exit(second), 0)
                self.assertEqual(self.desktop.windows(name=FISH), [wid])
                self.assertEqual(self.quit(first), 0)
                self.assertEqual(os.listdir(cwd), [])
                self.assertFalse(os.path.exists(missing))
                self.assertEqual(os.listdir(self.tmpdir), [f"kettlewing-{os.getuid()}"])
                self.assertEqual(self.stderr(first), "")


class CommandLineTest(FishTest):
    def test_options_answer_without_starting_also_beside_a_copy(self):
        first, wid = self.start()
        cases = [  # (arguments, exit code, stdout starts with, stderr starts with)
            (["--help"], 0, "Usage: kettlewing [--help | --version]\n", ""),
            (["--version"], 0, "Kettlewing 1.", ""),
            (["--bogus"], 2, "", "kettlewing: unknown option: --bogus\n\nUsage: kettlewing"),
            (["-platform", "xcb"], 2, "", "kettlewing: unknown option: -platform\n"),
        ]
        for arguments, code, out, err in cases:
            with self.subTest(arguments=arguments):
                env = self.user_env(LANGUAGE="en")
                r = subprocess.run([rig.BINARY, *arguments], env=env, capture_output=True,
                                   text=True, timeout=20)
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertTrue(r.stdout.startswith(out), r.stdout)
                self.assertTrue(r.stderr.startswith(err), r.stderr)
                self.assertEqual(self.desktop.windows(name=FISH), [wid])
        # Without a display too, in the user's language.
        env = self.user_env(LANGUAGE="ja", DISPLAY=None)
        r = subprocess.run([rig.BINARY, "--help"], env=env, capture_output=True, text=True, timeout=20)
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith("使い方: kettlewing"), r.stdout)
        self.assertIsNone(first.poll())

    def test_an_answer_that_cannot_be_written_fails(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for arguments in (["--help"], ["--version"]):
            with self.subTest(arguments=arguments), open("/dev/full", "w") as full:
                r = subprocess.run([rig.BINARY, *arguments], env=self.user_env(LANGUAGE="en"),
                                   stdout=full, stderr=subprocess.PIPE, text=True, timeout=20)
                self.assertEqual(r.returncode, 1)
                lines = r.stderr.splitlines()
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertTrue(lines[0].startswith("kettlewing: cannot write to standard output: "),
                                lines[0])


if __name__ == "__main__":
    rig.main()
