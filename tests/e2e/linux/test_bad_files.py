"""Bad files and odd set-ups, in the running program: it never hangs, never
harms the user's file, and says why it will not save."""
import os
import signal
import socket
import stat
import subprocess

import rig
import test_settings
from rig import ERROR, FISH, QUESTION, SETTINGS, FishTest, wait_exit, wait_for

BODY = test_settings.BODY
OK = test_settings.OK

NOT_A_FILE = "に書き込めません（通常のファイルではありません）。"
TOO_LARGE = "に書き込めません（1 MB を超えるファイルは設定ファイルとして扱いません）。"
READ_ONLY = "に書き込めません（読み取り専用です）。"


def fifo(path):
    os.mkfifo(path)


def sparse_gigabyte(path):
    with open(path, "wb") as f:
        f.truncate(1 << 30)


def read_only(path):
    with open(path, "w") as f:
        f.write("[Fish]\nIntvl=30\n")
    os.chmod(path, 0o444)


def link_into_dotfiles(path):
    dots = os.path.join(os.path.dirname(path), "..", "dotfiles")
    os.makedirs(dots)
    with open(os.path.join(dots, "kettlewing.ini"), "w") as f:
        f.write("; mine\n[Fish]\nIntvl=30\n")
    os.symlink("../dotfiles/kettlewing.ini", path)


def dangling_link(path):
    os.symlink("../dotfiles/kettlewing.ini", path)


def period_zero(path):
    with open(path, "w") as f:
        f.write("[Fish]\nIntvl=0\n")


def is_kept(kind, size=None):
    def check(test, path):
        st = os.lstat(path)
        test.assertEqual(stat.S_IFMT(st.st_mode), kind)
        if size is not None:
            test.assertEqual(st.st_size, size)
            test.assertLess(st.st_blocks * 512, 1 << 20)  # still sparse
    return check


def reads(expected, through_link=False):
    def check(test, path):
        if through_link:
            test.assertTrue(os.path.islink(path))
        with open(path) as f:
            test.assertEqual(f.read(), expected)
    return check


class Base(FishTest):
    open_settings = test_settings.SettingsTest.open_settings
    click_in = test_settings.SettingsTest.click_in

    def wait_steps(self, wid, count):
        moves = self.watch_moves(wid)
        seen = []

        def enough():
            seen.extend(moves.moves())
            return len(seen) >= count
        wait_for(enough, 10, f"{count} steps of the fish")


class BadSettingsFiles(Base):
    def test_start_and_ok_with_each(self):
        saved = "[Unit]\nNoTaskTray=0\nDoubleExe=0\n"
        cases = [  # (what is in the file's place, the error box's reason or None, what is left)
            (fifo, NOT_A_FILE, is_kept(stat.S_IFIFO)),
            (sparse_gigabyte, TOO_LARGE, is_kept(stat.S_IFREG, 1 << 30)),
            (read_only, READ_ONLY, reads("[Fish]\nIntvl=30\n")),
            (link_into_dotfiles, None,
             reads("; mine\n[Fish]\nIntvl=30\nDblClickDead=0\nNotStop=0\nFullScreenHide=1\n" + saved,
                   through_link=True)),
            (dangling_link, None,
             reads(saved + "[Fish]\nDblClickDead=0\nNotStop=0\nIntvl=25\nFullScreenHide=1\n", through_link=True)),
            # Read as the default, and left as it is until the speed is changed.
            (period_zero, None, reads("[Fish]\nIntvl=0\nDblClickDead=0\nNotStop=0\nFullScreenHide=1\n" + saved)),
        ]
        for setup, reason, check in cases:
            with self.subTest(setup.__name__):
                self.config = os.path.join(self.tmp, setup.__name__, "config")
                os.makedirs(os.path.dirname(self.ini_path))
                setup(self.ini_path)
                # Away from the corner: the fish must fly, at once.
                p, wid = self.start(pointer=(900, 600))
                self.wait_steps(wid, 10)
                win = self.open_settings(p, wid)
                self.click_in(win, OK)
                if reason:
                    box = self.window(ERROR)
                    self.shot("error-" + setup.__name__, box)
                    wait_for(lambda: reason in self.stderr(p), 10, f"{reason!r} on stderr")
                    wait_for(lambda: self.desktop.active_window() == box, 10, "the error box to have focus")
                    self.desktop.key("Return")
                    self.gone(ERROR)
                else:
                    self.gone(SETTINGS)
                check(self, self.ini_path)
                self.assertEqual(self.quit(p), 0)
                self.assertEqual(sorted(os.listdir(os.path.dirname(self.ini_path))), ["kettlewing.ini"])

    def test_folders_made_for_the_user_alone(self):
        p, wid = self.start()
        self.click_in(self.open_settings(p, wid), OK)
        wait_for(lambda: os.path.exists(self.ini_path), 10, "the settings file")
        for folder in (self.config, os.path.dirname(self.ini_path)):
            self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700, folder)
        self.assertEqual(self.quit(p), 0)


class NoticeRecord(Base):
    """The record of the one notice per desktop, which a Wayland desktop the
    program cannot ask for the pointer brings about at start."""
    UNSUPPORTED = {"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "sway"}

    def test_a_fifo_in_its_place_holds_nothing_up(self):
        state = os.path.join(self.tmp, "state")
        os.makedirs(os.path.join(state, "kettlewing"))
        fifo(os.path.join(state, "kettlewing", "told"))
        p, wid = self.start(pointer=(900, 600), XDG_STATE_HOME=state, **self.UNSUPPORTED)
        self.wait_steps(wid, 10)
        self.assertEqual(self.quit(p), 0)

    def test_a_relative_state_home_is_ignored(self):
        home = self.home  # the test's own, empty
        cwd = os.path.join(self.tmp, "cwd")
        os.makedirs(cwd)
        p, _ = self.start(cwd=cwd, XDG_STATE_HOME="state", **self.UNSUPPORTED)
        record = os.path.join(home, ".local", "state", "kettlewing", "told")
        wait_for(lambda: os.path.exists(record), 10, "the record in ~/.local/state")
        with open(record) as f:
            self.assertEqual(f.read(), "sway:unsupported\n")
        self.assertEqual(os.listdir(cwd), [])
        for folder in (".local", ".local/state", ".local/state/kettlewing"):
            self.assertEqual(os.stat(os.path.join(home, folder)).st_mode & 0o777, 0o700, folder)
        self.assertEqual(self.quit(p), 0)


class Fifos(Base):
    """No file the program opens can hold it up: each made a FIFO, the
    program starts, does what reads the file, and ends on SIGTERM."""

    AUTOSTART = os.path.join("autostart", "io.github.kettlewing.Kettlewing.desktop")

    def lock_file(self):
        # Its name is the program's: taken from a copy that ran.
        p, _ = self.start()
        self.assertEqual(self.quit(p), 0)
        names = os.listdir(self.runtime)
        self.assertEqual(len(names), 1, names)
        path = os.path.join(self.runtime, names[0])
        os.remove(path)
        return path

    def test_each_file_the_program_opens(self):
        state = os.path.join(self.tmp, "state")
        cases = [  # (what, where, environment, what reads it, what the program says)
            ("the single-copy lock", self.lock_file, {}, None,
             "cannot keep a second copy out: "),
            ("the settings file", lambda: self.ini_path, {}, None, "is not read: not a regular file"),
            ("the autostart entry", lambda: os.path.join(self.config, self.AUTOSTART), {},
             self.open_settings, None),
            ("the record of notices", lambda: os.path.join(state, "kettlewing", "told"),
             dict(XDG_STATE_HOME=state, **NoticeRecord.UNSUPPORTED), None, None),
        ]
        for what, where, env, reader, said in cases:
            with self.subTest(what):
                path = where()
                os.makedirs(os.path.dirname(path), exist_ok=True)
                fifo(path)
                p, wid = self.start(pointer=(900, 600), **env)
                self.wait_steps(wid, 10)
                if reader:
                    reader(p, wid)
                if said:
                    wait_for(lambda: said in self.stderr(p), 10, f"{said!r} on stderr")
                self.assertEqual(self.quit(p), 0)
                self.assertTrue(stat.S_ISFIFO(os.lstat(path).st_mode))
                os.remove(path)

    def test_an_x_authority_file_that_is_one_says_so(self):
        # Xlib would wait in its open before any window.
        authority = os.path.join(self.tmp, "Xauthority")
        fifo(authority)
        env = self.user_env(XAUTHORITY=authority)
        r = subprocess.run([rig.BINARY], env=env, capture_output=True, text=True, timeout=20)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.splitlines(), [
            f'kettlewing: cannot open the X display "{self.desktop.display}": '
            f"its authority file {authority} is not a regular file"])


def silent_x_server():
    """A display that takes connections and never answers, as a hung X server
    does: (its name, its listening socket)."""
    for number in range(100, 200):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            # Xlib tries the abstract name first.
            server.bind(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            server.close()
            continue
        server.listen(4)
        server.settimeout(10)
        return f":{number}", server
    raise RuntimeError("no free display number")


class HeldBeforeAnyWindow(Base):
    def test_the_stop_signals_end_it(self):
        # Waiting for a hung X server's answer, with nothing to tidy yet.
        display, server = silent_x_server()
        self.addCleanup(server.close)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                p = self.launch(DISPLAY=display)
                connection, _ = server.accept()
                with connection:
                    connection.settimeout(10)
                    self.assertTrue(connection.recv(12))  # its first request: it waits
                    p.send_signal(sig)
                    self.assertEqual(wait_exit(p), 0)


class StopSignals(Base):
    """SIGTERM, SIGINT and SIGHUP end the program at once whatever is open."""

    def test_in_every_state(self):
        def question(p, wid):
            self.click(*self.catch(wid, BODY), repeat=2)
            return self.window(QUESTION)

        def settings_window(p, wid):
            return self.open_settings(p, wid)

        def error_box(p, wid):
            os.makedirs(self.ini_path)  # the file's name is taken by a folder
            self.click_in(self.open_settings(p, wid), OK)
            return self.window(ERROR)

        for state, sig in ((question, signal.SIGTERM), (settings_window, signal.SIGHUP),
                           (error_box, signal.SIGINT)):
            with self.subTest(state.__name__):
                self.config = os.path.join(self.tmp, state.__name__)
                p, wid = self.start()
                state(p, wid)
                p.send_signal(sig)
                self.assertEqual(wait_exit(p), 0)
                self.assertEqual(self.desktop.windows(name=FISH), [])

    def test_before_input_already_queued(self):
        # Clicks that each put the fish to sleep or wake it (two places on
        # the body, too far apart for a double-click) pile up while the
        # program is stopped; the signal comes after them.
        p, wid = self.start()
        x, y = self.catch(wid, BODY)
        shapes = self.watch_shapes(wid)
        p.send_signal(signal.SIGSTOP)
        shapes.right_edges()
        clicks = 3000
        self.desktop.quick_clicks(*[(x + 12 * (i % 2), y, 1) for i in range(clicks)])
        p.send_signal(signal.SIGTERM)
        p.send_signal(signal.SIGCONT)
        self.assertEqual(wait_exit(p), 0)
        # Each click handled would have changed the fish's outline.
        self.assertLess(len(shapes.right_edges()), 10)


if __name__ == "__main__":
    rig.main()
