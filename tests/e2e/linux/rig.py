"""The fixture of the Linux end-to-end tests: kettlewing on its own desktop.

Each test gets its own Xvfb (with openbox, and tint2 where it asks for a
tray) and its own user folders: HOME, every XDG folder, XDG_RUNTIME_DIR and
TMPDIR. Settings files, single-copy guards and notices of one test never meet
another's, nor those of a copy of the program the machine's user runs.
"""
import configparser
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktop import Desktop, MoveWatch, ShapeWatch, Timeout, drag, run_tests, wait_for, wait_exit  # noqa: E402,F401

BINARY = os.environ.get("KETTLEWING", "")

FISH = "Kettlewing"
SETTINGS = "Kettlewing 設定"
QUESTION = "確認"
ERROR = "Pompitt"

# Where the sleep mark sits in the fish window, and its yellow.
MARK = (16, 16, 29, 10)


def is_mark_yellow(rgb):
    r, g, b = rgb
    return r > 230 and g > 200 and b < 100


class FishTest(unittest.TestCase):
    tray = False
    wm = True
    screen = (1280, 800)

    def setUp(self):
        self.assertTrue(BINARY and os.access(BINARY, os.X_OK), f"no program at {BINARY!r}")
        self.tmp = tempfile.mkdtemp(prefix="kw-e2e-")
        self.config = os.path.join(self.tmp, "config")
        self.runtime = os.path.join(self.tmp, "runtime")
        self.home = os.path.join(self.tmp, "home")
        self.tmpdir = os.path.join(self.tmp, "tmp")
        for folder in (self.runtime, self.home, self.tmpdir):
            os.mkdir(folder, 0o700)
        self.procs = []
        self.desktop = self.make_desktop().start()
        self.addCleanup(self._clean)

    def make_desktop(self):
        """The desktop of each test: Xvfb with openbox (and tint2)."""
        return Desktop(*self.screen, wm=self.wm, tray=self.tray)

    def _clean(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.desktop.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- the program -----------------------------------------------------------
    @property
    def ini_path(self):
        return os.path.join(self.config, "kettlewing", "kettlewing.ini")

    def write_ini(self, text):
        os.makedirs(os.path.dirname(self.ini_path), exist_ok=True)
        with open(self.ini_path, "w") as f:
            f.write(text)

    def read_ini(self):
        ini = configparser.ConfigParser()
        ini.optionxform = str  # keys keep their case
        with open(self.ini_path) as f:
            ini.read_file(f)
        return {s: dict(ini[s]) for s in ini.sections()}

    def user_env(self, desktop=None, **extra):
        """The environment of a copy: the desktop's, the test's own user
        folders, and `extra`; a variable given as None is left out."""
        home = self.home
        e = {"HOME": home, "XDG_CONFIG_HOME": self.config, "XDG_RUNTIME_DIR": self.runtime,
             "XDG_CACHE_HOME": os.path.join(home, ".cache"),
             "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
             "XDG_STATE_HOME": os.path.join(home, ".local", "state"), "TMPDIR": self.tmpdir}
        e.update(extra)
        full = (desktop or self.desktop).env(**{k: v for k, v in e.items() if v is not None})
        for k in [k for k, v in e.items() if v is None]:
            full.pop(k, None)
        return full

    # -- the verbs both rigs offer (tests/e2e/windows/winrig.py has the same):
    # launch, start, position, pointer, click, drag, quit ------------------------
    def launch(self, pointer=(40, 40), desktop=None, binary=None, cwd=None, **env):
        """Starts a copy and returns its process at once, without waiting for
        its window; the pointer is parked first (near 0,0 the fish holds)."""
        desktop = desktop or self.desktop
        desktop.move_pointer(*pointer)
        # The program's texts are Japanese unless a test asks for another language.
        e = {"LANGUAGE": "ja"}
        e.update(env)
        # The program's stderr is kept for the failure message of a test
        # that waited in vain; KW_E2E_VERBOSE=1 shows it as it comes.
        if os.environ.get("KW_E2E_VERBOSE"):
            err = None
        else:
            err = open(os.path.join(self.tmp, f"stderr-{len(self.procs)}.txt"), "w+")
            self.addCleanup(err.close)
        p = desktop.spawn([binary or BINARY], env=self.user_env(desktop, **e), stderr=err, cwd=cwd)
        p.stderr_file = err
        self.procs.append(p)
        return p

    def start(self, **kw):
        """Starts a copy and waits for its fish window: (process, window)."""
        p = self.launch(**kw)
        return p, self.fish_window(p, desktop=kw.get("desktop"))

    def position(self, wid):
        """Where a window's top-left corner is on the screen."""
        return self.desktop.geometry(wid)[:2]

    def pointer(self, x, y):
        """Moves the pointer there as a hand does, and waits until it is there."""
        self.desktop.move_pointer(x, y)

    def click(self, x, y, button=1, repeat=1):
        self.desktop.click(x, y, button=button, repeat=repeat)

    def drag(self, wid, grab, to, timeout=10):
        """Drags the window by the screen point `grab` until that point is at
        `to`, as a hand does: presses there, moves on until the window follows
        (the drag begins once the window manager, or without one the program,
        holds the pointer), moves to `to` and lets go once the window is there."""
        drag(self.desktop, lambda: self.position(wid), grab, to, timeout)

    def quit(self, proc, timeout=10):
        """Ends a copy as the end of a session does (SIGTERM) and returns its
        exit code."""
        proc.send_signal(signal.SIGTERM)
        return wait_exit(proc, timeout)

    def stderr(self, proc):
        """What a copy has written to its stderr until now."""
        err = getattr(proc, "stderr_file", None)
        if err is None:
            return ""
        err.flush()
        err.seek(0)
        return err.read()

    def fish_window(self, proc, timeout=10, desktop=None):
        desktop = desktop or self.desktop
        try:
            return wait_for(lambda: desktop.windows(name=FISH, pid=proc.pid), timeout,
                            "the fish window")[0]
        except Timeout as e:
            raise Timeout(f"{e}\n{self.why_no_window(proc, desktop)}") from None

    def why_no_window(self, proc, desktop=None):
        """What the program was doing when its window did not come."""
        desktop = desktop or self.desktop
        lines = [f"exit code: {proc.poll()}"]
        for wid in desktop.windows(pid=proc.pid, only_visible=False):
            lines.append(f"window {wid}: {desktop.run('xwininfo', '-id', str(wid), check=False).strip()}")
            lines.append(desktop.run("xwininfo", "-tree", "-id", str(wid), check=False).strip())
            lines.append(desktop.xprop(wid, "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP").strip())
        lines.append(desktop.desktop_state())
        lines.append("stderr: " + self.stderr(proc)[-2000:])
        if proc.poll() is None and shutil.which("gdb"):
            stack = subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex", "thread apply all bt"],
                                   capture_output=True, text=True, timeout=60).stdout
            lines.append("stacks:\n" + stack[-6000:])
        return "\n".join(lines)


    def shows(self, windows):
        """`windows` without the program's owner window: one pixel with nothing
        drawn, titled "Pompitt" like the error box."""
        return [w for w in windows if self.desktop.geometry(w)[2:] != (1, 1)]

    def window(self, name, timeout=10):
        try:
            return wait_for(lambda: self.shows(self.desktop.windows(name=name)), timeout,
                            f"window {name!r}")[0]
        except Timeout as e:
            lines = [str(e)]
            for wid in self.desktop.windows(name=name, only_visible=False):
                lines.append(self.desktop.run("xwininfo", "-tree", "-id", str(wid), check=False).strip())
                lines.append(self.desktop.xprop(wid, "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP").strip())
            lines.append(self.desktop.desktop_state())
            raise Timeout("\n".join(lines)) from None

    def gone(self, name, timeout=10):
        wait_for(lambda: not self.shows(self.desktop.windows(name=name)), timeout, f"{name!r} to close")

    def popup(self, proc, known, timeout=10):
        """A new visible window of the program (a menu): not one of `known`."""
        def find():
            new = [w for w in self.shows(self.desktop.windows(pid=proc.pid)) if w not in known]
            return new[0] if new else None
        try:
            return wait_for(find, timeout, "a menu to open")
        except Timeout as e:
            d = self.desktop
            out = d.run("xdotool", "getmouselocation", "--shell", check=False).replace("\n", " ")
            lines = [str(e), f"pointer: {out}", f"input focus: {d.run('xdotool', 'getwindowfocus', check=False).strip()}"]
            for wid in d.windows(pid=proc.pid, only_visible=False):
                lines.append(d.run("xwininfo", "-id", str(wid), check=False).strip())
            lines.append(d.desktop_state())
            lines.append("stderr: " + self.stderr(proc)[-2000:])
            raise Timeout("\n".join(lines)) from None


    # -- what the screen shows ---------------------------------------------------
    def shot(self, name, wid="root"):
        """With KW_E2E_SHOTS=<folder>, keeps a screenshot for a person to look at."""
        folder = os.environ.get("KW_E2E_SHOTS")
        if folder:
            self.desktop.screenshot(os.path.join(folder, name + ".png"), wid)

    def shape_right_edge(self, wid):
        """Rightmost opaque column + 1 of the window's shape: 66 for a plain
        pose, 79 while the fish punches to the right."""
        out = self.desktop.run("xwininfo", "-shape", "-id", str(wid))
        w, _, x, _ = map(int, re.search(r"Window shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)",
                                         out).groups())
        return x + w

    def mark_pixels(self, wid):
        x, y = self.position(wid)
        mx, my, mw, mh = MARK
        rows = self.desktop.grab(x + mx, y + my, mw, mh)
        return sum(is_mark_yellow(px) for row in rows for px in row)

    def wait_asleep(self, wid, timeout=10):
        wait_for(lambda: self.mark_pixels(wid) > 20, timeout, "the sleep mark")

    def wait_awake(self, wid, timeout=10):
        wait_for(lambda: self.mark_pixels(wid) == 0, timeout, "the sleep mark to go")

    def catch(self, wid, point, timeout=10):
        """Puts the pointer on `point` of the fish, wherever it has flown, and
        returns that point on the screen once the fish holds still there
        (the pointer within 50 pixels of its corner)."""
        x, y = self.position(wid)
        self.pointer(x + point[0], y + point[1])
        seen = [None]

        def still():
            now, before = self.position(wid), seen[0]
            seen[0] = now
            return now == before and now
        # Unchanged from one poll to the next, four movement periods apart:
        # held (a stop in progress ends in the hold, as the pointer is near).
        x, y = wait_for(still, timeout, "the fish to hold under the pointer", interval=0.1)
        self.pointer(x + point[0], y + point[1])
        return x + point[0], y + point[1]

    def watch_moves(self, wid):
        """From now on, every move of the window, in order (MoveWatch)."""
        watch = MoveWatch(self.desktop.display, wid)
        self.addCleanup(watch.close)
        return watch

    def watch_shapes(self, wid):
        """From now on, the right edge of every new outline (ShapeWatch)."""
        watch = ShapeWatch(self.desktop.display, wid)
        self.addCleanup(watch.close)
        return watch

    def wait_moving(self, wid, timeout=10):
        start = self.position(wid)
        wait_for(lambda: self.position(wid) != start, timeout, "the fish to move")


def main():
    """Runs a test file: `python3 test_x.py path/to/kettlewing [unittest args]`."""
    global BINARY
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        BINARY = os.path.abspath(sys.argv.pop(1))
    run_tests()
