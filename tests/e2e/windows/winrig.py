"""The Windows build under wine64 on a real X desktop, read through the driver.

Paths come from the environment CTest sets: KW_EXE (Kettlewing.exe), KW_DRIVER
(kw_win_driver.exe), WINEPREFIX (made once per run by the setup test).
Every wait polls with a timeout.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktop import Desktop, MoveWatch, Stuck, Timeout, drag, run_tests, wait_for, wait_exit  # noqa: E402,F401

WINE = "/usr/lib/wine/wine64"
EXE = os.environ.get("KW_EXE", "")
DRIVER = os.environ.get("KW_DRIVER", "")

WS_EX_TOOLWINDOW = 0x80
WS_EX_NOACTIVATE = 0x08000000
WS_EX_TOPMOST = 0x8
WS_EX_LAYERED = 0x80000
WS_EX_APPWINDOW = 0x40000
WS_EX_DLGMODALFRAME = 0x1
WS_CAPTION = 0xC00000
WS_SYSMENU = 0x80000
WS_THICKFRAME = 0x40000
WS_MINIMIZEBOX = 0x20000
WS_MAXIMIZEBOX = 0x10000
VK_RETURN, VK_TAB, VK_RIGHT, VK_ESCAPE = 0x0D, 0x09, 0x27, 0x1B
VK_C, VK_X, VK_Y = 0x43, 0x58, 0x59


def wine_env(desktop, **extra):
    """Wine takes the display language from LC_ALL: Japanese unless a test asks otherwise."""
    e = dict(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d", FC_LANG="ja",
             LC_ALL="ja_JP.UTF-8", WINEPREFIX=os.environ["WINEPREFIX"])
    e.update(extra)
    return desktop.env(**e)


class Info(dict):
    """`driver info`: rect (x, y, w, h), client (w, h), style, exstyle, owner, visible..."""

    @property
    def rect(self):
        return tuple(int(v) for v in self["rect"].split(","))

    @property
    def client(self):
        return tuple(int(v) for v in self["client"].split(","))

    @property
    def style(self):
        return int(self["style"], 16)

    @property
    def exstyle(self):
        return int(self["exstyle"], 16)

    @property
    def owner(self):
        return int(self["owner"])

    @property
    def visible(self):
        return self["visible"] == "1"


class Program:
    """One copy of Kettlewing.exe, run from its own folder so its .ini sits beside it."""

    def __init__(self, rig, ini=None, folder=None, args=(), start=True, **env):
        self.rig = rig
        self.folder = folder or tempfile.mkdtemp(prefix="copy-", dir=rig.tmp)
        self.exe = os.path.join(self.folder, "Kettlewing.exe")
        self.ini = os.path.join(self.folder, "Kettlewing.ini")
        self.args, self.env = args, env
        self.fish = None  # its fish window's handle, once WineTest.start has found it
        if not os.path.exists(self.exe):
            shutil.copy(EXE, self.exe)
        if ini is not None:
            with open(self.ini, "wb") as f:
                f.write(ini.encode() if isinstance(ini, str) else ini)
        if start:
            self.run()

    def run(self):
        """Starts it (once, when made with start=False). Wine's error messages
        go to a file of this copy's, for a test that fails to show."""
        fd, self.stderr_path = tempfile.mkstemp(prefix="stderr-", suffix=".txt", dir=self.rig.tmp)
        with os.fdopen(fd, "wb") as stderr:
            self.proc = subprocess.Popen([WINE, self.exe, *self.args],
                                         env=wine_env(self.rig.desktop, **{"WINEDEBUG": "-all,err+all", **self.env}),
                                         stdout=subprocess.DEVNULL, stderr=stderr)
        self.rig.programs.append(self)

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def exit_code(self, timeout=15):
        return wait_exit(self.proc, timeout)

    def running(self):
        return self.proc.poll() is None

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()


class Rig:
    def __init__(self, desktop):
        self.desktop = desktop
        self.programs = []
        self.tmp = tempfile.mkdtemp(prefix="kw-win-")  # the copies' folders, gone at close()

    def close(self):
        self.stop_all()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def driver(self, *args, check=True, timeout=60):
        code, out = run_wine(self.desktop, DRIVER, *args, timeout=timeout)
        if check and code != 0:
            raise LookupError(f"driver {' '.join(map(str, args))}: exit {code}")
        return out

    def find(self, title, cls="-"):
        """The handle of a top-level window by title (hidden ones too), or 0."""
        out = self.driver("find", cls, title, check=False).strip()
        return int(out) if out else 0

    def wait_window(self, title, cls="-", visible=True, timeout=20):
        def found():
            h = self.find(title, cls)
            return h if h and (not visible or self.info(h).visible) else 0
        return wait_for(found, timeout, f"window {title!r}", interval=0.1)

    def info(self, hwnd):
        out = self.driver("info", hwnd)
        return Info(line.split("=", 1) for line in out.splitlines() if "=" in line)

    def children(self, hwnd):
        """(id, class, text, visible) of each child window; a line break in a
        text comes as a "\\n"."""
        rows = []
        for line in self.driver("children", hwnd).splitlines():
            cid, cls, text, vis = line.split("\t")
            rows.append((int(cid), cls, text, vis == "1"))
        return rows

    def texts(self, hwnd):
        return [c[2] for c in self.children(hwnd)]

    def places(self, hwnd):
        """The client area's (w, h) and each child's (id, (x, y, w, h)) in it."""
        *kids, client = self.driver("places", hwnd).splitlines()
        rows = [(int(cid), tuple(int(v) for v in rect.split(",")))
                for cid, rect in (line.split() for line in kids)]
        return tuple(int(v) for v in client.split()[1].split(",")), rows

    def mutex_held(self):
        return self.driver("mutex-held", "MutexKettlewing").strip() == "1"

    def fish(self, timeout=45):
        return self.wait_window("Kettlewing", "KettlewingFish", timeout=timeout)

    def position(self, hwnd):
        """Where a window's top-left corner is on the screen."""
        return self.info(hwnd).rect[:2]

    def menus(self):
        """How many popup menus are open."""
        return int(self.driver("menus"))

    def menu(self, timeout=10):
        """The handle of the open popup menu, once exactly one is open."""
        return wait_for(lambda: self.menus() == 1 and self.find("-", "#32768"), timeout, "one open menu")

    def press(self, vk, title=None, cls="-"):
        """A key as Windows routes it: to the foreground window's thread (an
        open menu reads it there). Under Wine an X key goes wherever the X
        focus is, and Windows' foreground follows the X focus, which openbox
        does not always give to a window when it maps it. With `title`, that
        window is activated as a click on it would, and the key waits until
        it is the foreground window."""
        if title:
            hwnd = self.wait_window(title, cls)
            # Its X window: the largest of that name (the owner window shares
            # the application's title and has no size).
            def area(xid):
                _, _, w, h = self.desktop.geometry(xid)
                return w * h
            xids = wait_for(lambda: self.desktop.windows(name=title), 10, f"the X window of {title!r}")
            self.desktop.run("xdotool", "windowactivate", "--sync", str(max(xids, key=area)), check=False)
            wait_for(lambda: self.driver("foreground").strip() == str(hwnd), 10,
                     f"{title!r} in the foreground", interval=0.1)
        self.driver("key", vk)

    def pick(self, menu, row, rows=3):
        """Clicks a menu's item by its row, as the user does."""
        x, y, w, h = self.info(menu).rect
        self.desktop.click(x + w // 2, y + h * (2 * row + 1) // (2 * rows))


    def stop_all(self):
        for p in self.programs:
            if p.running():
                p.proc.kill()
                p.proc.wait()
        self.programs.clear()


def run_wine(desktop, *argv, timeout=60):
    """Runs a Wine program to its end: (exit code, its standard output).

    The output goes through a file, not a pipe: Wine's own processes that a
    program starts (services, the desktop process) inherit its standard
    handles and would hold a pipe open long after the program ended."""
    with tempfile.TemporaryFile() as out:
        proc = subprocess.Popen([WINE, *map(str, argv)], env=wine_env(desktop), stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.DEVNULL)
        try:
            code = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise Stuck(f"{' '.join(map(str, argv))} still running after {timeout}s")
        out.seek(0)
        return code, out.read().decode("utf-8", "replace")


def set_registry(desktop, key, name, kind=None, data=None):
    """Sets a value in the prefix's registry with reg.exe, or deletes it
    (kind None)."""
    argv = ["reg", "add" if kind else "delete", key, "/v", name, "/f"]
    if kind:
        argv[5:5] = ["/t", kind, "/d", str(data)]
    code, _ = run_wine(desktop, *argv, timeout=120)
    # Deleting a value that is not there fails, and leaves things as wanted.
    if kind and code != 0:
        raise AssertionError(f"reg {' '.join(argv)}: exit {code}")


def serve_wine(desktop):
    """Starts the prefix's Wine server to run until stop_wine.

    Started by a program instead, Debian's server ends Wine's services and
    desktop process the moment no program of the prefix runs (-p0), takes no
    new program from then on and exits 4 s later: every gap between two driver
    calls or two tests took Wine down under the next program, which then
    waited for a new Wine or was ended with the old one (exit code 1). One
    server for the whole file runs all its programs on one Wine."""
    # One left by a test ended on its time limit would refuse to make room.
    stop_wine(desktop)
    subprocess.run(["wineserver", "-p"], env=wine_env(desktop), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=30)


def start_wine(desktop):
    """serve_wine, then Wine's services and desktop process on the display:
    the first program starts them, which takes a while, once."""
    serve_wine(desktop)
    run_wine(desktop, DRIVER, "find", "-", "-", timeout=120)


def stop_wine(desktop):
    """Ends the prefix's Wine server and, with it, Wine's desktop process."""
    subprocess.run(["wineserver", "-k"], env=wine_env(desktop), timeout=30)
    subprocess.run(["wineserver", "-w"], env=wine_env(desktop), timeout=30)


class Target:
    """A window of the driver (`driver window`), running until closed."""

    def __init__(self, rig, title, *kind):
        self.rig, self.title = rig, title
        self.proc = subprocess.Popen([WINE, DRIVER, "window", title, *kind],
                                     env=wine_env(rig.desktop), stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.hwnd = int(self.proc.stdout.readline())
        self.foreground()

    def order(self, what):
        self.rig.driver("order", self.title, what, timeout=20)

    def x_state(self):
        """Its X window's place and size, frame, state and size hints, as one line."""
        d = self.rig.desktop
        found = d.windows(name=self.title, only_visible=False)
        if len(found) != 1:
            return f"X windows titled {self.title!r}: {found}"
        props = d.xprop(found[0], "_NET_FRAME_EXTENTS", "_NET_WM_STATE", "WM_NORMAL_HINTS")
        return f"{found[0]} at {d.geometry(found[0])} " + props.replace("\n", " ")

    def foreground(self):
        """Brought to the front as a click on it would, and waited for."""
        self.order("foreground")
        wait_for(lambda: self.rig.driver("foreground").strip() == str(self.hwnd), 10,
                 f"{self.title} in the foreground", interval=0.1)

    def close(self):
        if self.proc.poll() is None:
            self.order("close")
            self.proc.wait(timeout=20)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()


class FishWatch:
    """The fish's X window as the X server has it: whether it is left to the
    window manager, and each place it is moved to."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.xid, = wait_for(lambda: desktop.windows(name="Kettlewing"), 10, "the fish's X window")
        self.watch = MoveWatch(desktop.display, self.xid)
        self.place = desktop.geometry(self.xid)[:2]

    def close(self):
        self.watch.close()

    def override_redirect(self):
        return "Override Redirect State: yes" in self.desktop.run("xwininfo", "-id", str(self.xid))

    def moves(self, count, timeout=20):
        """Waits for `count` more moves; every move, from the last known place.
        A notice of the same place (a change of stacking order) is no move."""
        seen = []

        def more():
            for place in self.watch.moves():
                if place != (seen[-1] if seen else self.place):
                    seen.append(place)
            return len(seen) >= count
        wait_for(more, timeout, f"{count} moves of the fish", interval=0.05)
        steps = list(zip([self.place] + seen, seen))
        self.place = seen[-1]
        return steps

    def skip(self):
        """Forgets the moves until now (a drag's): the next step starts from the last."""
        for place in self.watch.moves():
            self.place = place

    def assert_own_steps(self, test, steps):
        """Each move is one of the fish's own steps: 3 pixels across, and down or
        up by no more than its arc's swing (25, more than usual on the first step
        after a drag) and its drift of 1."""
        for (x0, y0), (x1, y1) in steps:
            test.assertTrue(abs(x1 - x0) == 3 and abs(y1 - y0) <= 26, f"{(x0, y0)} -> {(x1, y1)}")


class WineTest(unittest.TestCase):
    """One desktop for the test file; every test's programs are gone afterwards."""

    tray = False
    screen = (1280, 800)

    @classmethod
    def prepare(cls):
        """Sets up the desktop and the prefix before Wine boots on the display."""

    @classmethod
    def setUpClass(cls):
        if not (EXE and DRIVER and os.environ.get("WINEPREFIX")):
            raise unittest.SkipTest("KW_EXE, KW_DRIVER and WINEPREFIX are set by CTest")
        cls.desktop = Desktop(*cls.screen, tray=cls.tray).start()
        cls.rig = Rig(cls.desktop)
        cls.prepare()
        start_wine(cls.desktop)
        cls.desktop.move_pointer(640, 400)

    @classmethod
    def tearDownClass(cls):
        cls.rig.close()
        # Wine's desktop process belongs to this X display: stop it with the server.
        stop_wine(cls.desktop)
        cls.desktop.stop()

    def assert_holds_its_controls(self, hwnd):
        """Every child of the window wholly inside its client area."""
        (cw, ch), kids = self.rig.places(hwnd)
        for cid, (x, y, w, h) in kids:
            self.assertTrue(x >= 0 and y >= 0 and x + w <= cw and y + h <= ch,
                            f"control {cid} at {(x, y, w, h)} in a client area of {(cw, ch)}")

    def tearDown(self):
        self.rig.stop_all()
        wait_for(lambda: not self.rig.mutex_held(), 15, "the guard to be gone")

    # -- the verbs both rigs offer (tests/e2e/linux/rig.py has the same):
    # launch, start, position, pointer, click, drag, quit ------------------------
    def launch(self, ini=None, **kw):
        """Starts a copy (Program) and returns it at once, without waiting for
        its window."""
        return Program(self.rig, ini, **kw)

    def start(self, ini=None, program=None, **kw):
        """Starts a copy (or runs `program`, made with start=False) and waits
        for its fish window: (program, fish handle)."""
        p = program or self.launch(ini, **kw)
        if program:
            p.run()
        try:
            p.fish = self.rig.fish()
        except Timeout as e:
            state = "runs" if p.running() else f"left with exit code {p.proc.returncode}"
            raise Timeout(f"{e}; the copy {state}; its stderr:\n{p.stderr()}") from None
        return p, p.fish

    def position(self, hwnd):
        """Where a window's top-left corner is on the screen."""
        return self.rig.position(hwnd)

    def pointer(self, x, y):
        """Moves the pointer there as a hand does, and waits until it is there."""
        self.desktop.move_pointer(x, y)

    def click(self, x, y, button=1, repeat=1):
        self.desktop.click(x, y, button=button, repeat=repeat)

    def drag(self, hwnd, grab, to, timeout=10):
        """Drags the window by the screen point `grab` until that point is at
        `to`, as a hand does (desktop.drag)."""
        drag(self.desktop, lambda: self.position(hwnd), grab, to, timeout)

    def held_fish(self, ini=None):
        """A running copy whose fish holds still under the pointer: (program,
        hwnd, the middle of the fish, opaque and still within the hold box)."""
        cx, cy = 400, 300
        self.pointer(cx, cy)
        p, fish = self.start(ini)
        x, y = self.wait_held(fish, (cx, cy))
        return p, fish, (x + 30, y + 30)

    def wait_held(self, fish, pointer):
        """Waits until the fish holds by the pointer at `pointer`: still, with
        its corner in the hold box. Still alone may be a stop at an arc's end,
        from which it flies on. Its corner."""
        cx, cy = pointer

        def held():
            a, b = self.position(fish), self.position(fish)
            return a == b and abs(a[0] - cx) < 50 and abs(a[1] - cy) < 50 and a
        return wait_for(held, 30, "the fish to hold", interval=0.2)

    def quit(self, program, timeout=15):
        """Ends a copy started by start() as the end of a session does (its
        fish window is asked to close) and returns its exit code."""
        self.rig.driver("close", program.fish)
        return program.exit_code(timeout)
