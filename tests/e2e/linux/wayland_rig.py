"""Headless Wayland desktops for the end-to-end tests: KWin and GNOME Shell,
each with XWayland, a native weston-terminal over the screen (maximized: an
active full-screen window is put above the windows that keep above, the fish
too), and the real program on XWayland.

Each session runs in a private mount namespace (`unshare -m`) under its own
session bus, with every XDG folder and HOME in a temporary folder: nothing
of it outlives the run. Every wait polls with a timeout.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktop import Timeout, run_tests, wait_for  # noqa: E402

import dbus  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
# What the .deb installs under /usr/share: the KWin script, the extensions.
SHARE = os.path.join(SOURCE, "packaging", "linux", "share")
BINARY = os.environ.get("KETTLEWING", "")
WIDTH, HEIGHT = 1024, 768
FISH = "Kettlewing"
# How long a wait for what must happen may last: on a busy machine the
# compositor, XWayland and the program may each be slow. (A wait ends as
# soon as its event comes.)
WAIT = 60
# A desktop's first start, with its session bus and XWayland.
START_WAIT = 180


def is_fish_orange(rgb):
    """The fish's body orange (255, 138, 40) and its shadow (226, 98, 30)."""
    r, g, b = rgb
    return r > 200 and 80 < g < 170 and b < 80


def keep(name, convert, data):
    """With KW_E2E_SHOTS=<folder>, keeps a screenshot for a person to look at."""
    folder = os.environ.get("KW_E2E_SHOTS")
    if folder:
        keep.count = getattr(keep, "count", 0) + 1
        out = os.path.join(folder, f"wayland-{name}-{keep.count}.png")
        subprocess.run(convert + [out], input=data, check=True, timeout=30)


class Session:
    """One compositor; subclasses start it and move its pointer."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="kw-wayland-")
        self.procs = []
        self.vars = {}
        for name in ("runtime", "config", "data", "cache", "state", "home"):
            os.mkdir(self.path(name), 0o700)
        self.vars = {
            "XDG_RUNTIME_DIR": self.path("runtime"),
            "XDG_CONFIG_HOME": self.path("config"),
            "XDG_DATA_HOME": self.path("data"),
            "XDG_CACHE_HOME": self.path("cache"),
            "XDG_STATE_HOME": self.path("state"),
            "XDG_DATA_DIRS": SHARE + ":/usr/local/share:/usr/share",
            "XDG_SESSION_TYPE": "wayland",
            "HOME": self.path("home"),
        }

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def env(self, **extra):
        e = {k: v for k, v in os.environ.items()
             if not k.startswith(("XDG_", "DBUS_", "WAYLAND_", "KDE_", "KETTLEWING_"))}
        e.pop("DISPLAY", None)
        e.update(self.vars)
        e.update({k: str(v) for k, v in extra.items()})
        return e

    def spawn(self, argv, log, **kw):
        out = open(self.path(log), "ab")
        kw.setdefault("env", self.env())
        p = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, **kw)
        out.close()
        self.procs.append(p)
        return p

    def stop(self):
        # Each process leads its own group: the compositor takes its children
        # (XWayland, the session bus) with it.
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def log(self, name):
        try:
            with open(self.path(name), errors="replace") as f:
                return f.read()[-3000:]
        except OSError:
            return ""

    # -- the X side ------------------------------------------------------------
    def x_run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                              check=check, timeout=20).stdout

    def fish_window(self, proc, timeout=WAIT):
        def find():
            out = self.x_run("xdotool", "search", "--all", "--onlyvisible", "--pid",
                             str(proc.pid), "--name", f"^{FISH}$", check=False)
            return [int(w) for w in out.split()]
        return wait_for(find, timeout, "the fish window on XWayland")[0]

    def x_pointer(self):
        """Where the X server (XWayland) has the pointer."""
        out = self.x_run("xdotool", "getmouselocation", "--shell")
        get = lambda k: int(re.search(rf"^{k}=(-?\d+)", out, re.M).group(1))
        return get("X"), get("Y")

    def geometry(self, wid):
        """(x, y, w, h) of a window on XWayland's root."""
        out = self.x_run("xwininfo", "-id", str(wid))
        get = lambda k: int(re.search(rf"{k}:\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"),
                get("Width"), get("Height"))

    # -- the Wayland side --------------------------------------------------------
    def start_terminal(self):
        self.spawn(["weston-terminal", "--maximized"], "terminal.log")

    def bus(self):
        return dbus.bus.BusConnection(self.vars["DBUS_SESSION_BUS_ADDRESS"])

    def wait_name(self, bus, name, timeout, what):
        wait_for(lambda: bus.name_has_owner(name), timeout, what)


class KWinSession(Session):
    """kwin_wayland --virtual --xwayland. Its pointer moves through KWin's
    fake-input protocol (kwin_pointer_mover)."""

    desktop = "KDE"

    def __init__(self, mover):
        super().__init__()
        self.mover = mover

    def start(self):
        # KWin offers fake input only to a program a .desktop file names.
        apps = self.path("data", "applications")
        os.makedirs(apps)
        with open(os.path.join(apps, "kettlewing-test-pointer.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Kettlewing test pointer\n"
                    f"Exec={self.mover}\nNoDisplay=true\n"
                    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        # KWin starts this once it is up (detached: it may end at once).
        with open(self.path("session.sh"), "w") as f:
            f.write("#!/bin/sh\n"
                    f'env > "{self.path("session.env")}.part"\n'
                    f'mv "{self.path("session.env")}.part" "{self.path("session.env")}"\n')
        os.chmod(self.path("session.sh"), 0o755)
        # kwin_wayland carries a file capability, and exec of such a file is
        # refused here: a copy without it, bound over the original inside this
        # namespace only, keeps its path (KWin finds its plugins from it).
        script = (
            f'cp /usr/bin/kwin_wayland "{self.path("kwin_wayland")}" && '
            f'mount --bind "{self.path("kwin_wayland")}" /usr/bin/kwin_wayland && '
            "exec dbus-run-session -- sh -c '"
            "kbuildsycoca5 >/dev/null 2>&1; "
            "exec kwin_wayland --virtual --xwayland --socket wayland-kw "
            f'--width {WIDTH} --height {HEIGHT} "{self.path("session.sh")}"\'')
        self.spawn(["unshare", "-m", "--propagation", "private", "sh", "-c", script], "kwin.log",
                   env=self.env(KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1, XDG_CURRENT_DESKTOP="KDE",
                                KDE_SESSION_VERSION=5),
                   start_new_session=True)
        wait_for(lambda: os.path.exists(self.path("session.env")), START_WAIT,
                 "KWin to start its session:\n" + self.log("kwin.log"))
        with open(self.path("session.env")) as f:
            inner = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        for k in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.vars[k] = inner[k]
        self.vars["XDG_CURRENT_DESKTOP"] = "KDE"
        self.vars["KDE_SESSION_VERSION"] = "5"
        wait_for(lambda: self.x_run("xwininfo", "-root", check=False), START_WAIT, "XWayland")
        return self

    def move_pointer(self, x, y):
        # The mover waits for KWin's answer to the motion: KWin has moved the
        # pointer when it returns.
        r = subprocess.run([self.mover, str(x), str(y)], env=self.env(),
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise AssertionError(f"cannot move KWin's pointer: {r.stderr.strip()}")

    def grab(self, x, y, w, h):
        """The screen's pixels in a rectangle, as rows of (r, g, b), through
        KWin's ScreenShot2."""
        bus = self.bus()
        shots = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                               "org.kde.KWin.ScreenShot2")
        reader, writer = os.pipe()
        meta = shots.CaptureActiveScreen({"include-cursor": dbus.Boolean(False)},
                                         dbus.types.UnixFd(writer))
        os.close(writer)
        with os.fdopen(reader, "rb") as f:
            data = f.read()
        bus.close()
        width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
        keep("kwin", ["convert", "-size", f"{stride // 4}x{height}", "-depth", "8", "bgra:-"], data)
        # Format 5, ARGB32: B, G, R, A in memory.
        at = lambda i, j: (data[j * stride + 4 * i + 2], data[j * stride + 4 * i + 1],
                           data[j * stride + 4 * i])
        return [[at(i, j) for i in range(max(x, 0), min(x + w, width))]
                for j in range(max(y, 0), min(y + h, height))]


class GnomeSession(Session):
    """gnome-shell --headless --wayland. Its pointer moves through Mutter's
    RemoteDesktop; screenshots and the X display come from a test-only
    extension (gnome_probe)."""

    desktop = "GNOME"

    def __init__(self, installed=True):
        super().__init__()
        # Without the program's extension where the Shell looks: as in the
        # session during which the package was installed.
        if not installed:
            self.vars["XDG_DATA_DIRS"] = "/usr/local/share:/usr/share"

    def start(self):
        probe = "kettlewing-test-probe@kettlewing.org"
        shutil.copytree(os.path.join(HERE, "gnome_probe", probe),
                        self.path("data", "gnome-shell", "extensions", probe))
        # Settings in a key file: no dconf service, and only the probe is on.
        # The program's own extension is installed (XDG_DATA_DIRS) but off,
        # as after a log-in that followed installing the package.
        os.makedirs(self.path("config", "glib-2.0", "settings"))
        with open(self.path("config", "glib-2.0", "settings", "keyfile"), "w") as f:
            f.write(f"[org/gnome/shell]\nenabled-extensions=['{probe}']\n"
                    "welcome-dialog-last-shown-version='999'\n")
        self.vars.update(GSETTINGS_BACKEND="keyfile", XDG_CURRENT_DESKTOP="GNOME")
        # A stand-in system bus, so the Shell can make its system proxies.
        self.spawn(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                             f"--address=unix:path={self.path('system_bus')}", "--nofork",
                             "--print-address=1"], "system-bus.log", start_new_session=True)
        wait_for(lambda: "unix:" in self.log("system-bus.log"), WAIT, "the stand-in system bus")
        self.vars["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={self.path('system_bus')}"
        with open(self.path("session.sh"), "w") as f:
            f.write(f'echo "$DBUS_SESSION_BUS_ADDRESS" > "{self.path("bus")}.part"\n'
                    f'mv "{self.path("bus")}.part" "{self.path("bus")}"\n'
                    f"exec gnome-shell --headless --wayland --virtual-monitor {WIDTH}x{HEIGHT} "
                    "--wayland-display wayland-gn\n")
        # A tmpfs on /run/systemd hides the machine's login seats: the Shell
        # then runs without logind, on its own.
        script = ("mount -t tmpfs none /run/systemd && "
                  f'exec dbus-run-session -- sh "{self.path("session.sh")}"')
        self.spawn(["unshare", "-m", "--propagation", "private", "sh", "-c", script], "shell.log",
                   start_new_session=True)
        wait_for(lambda: os.path.exists(self.path("bus")), WAIT,
                 "the session bus:\n" + self.log("shell.log"))
        with open(self.path("bus")) as f:
            self.vars["DBUS_SESSION_BUS_ADDRESS"] = f.read().strip()
        self.vars["WAYLAND_DISPLAY"] = "wayland-gn"
        bus = self.bus()
        self.wait_name(bus, "org.kettlewing.TestProbe", START_WAIT,
                       "GNOME Shell and its test probe:\n" + self.log("shell.log"))
        self.probe = dbus.Interface(bus.get_object("org.kettlewing.TestProbe",
                                                   "/org/kettlewing/TestProbe"),
                                    "org.kettlewing.TestProbe")
        self.vars["DISPLAY"] = wait_for(lambda: str(self.probe.Display()), START_WAIT, "XWayland")
        auth = wait_for(lambda: [n for n in os.listdir(self.path("runtime"))
                                 if n.startswith(".mutter-Xwaylandauth")], START_WAIT,
                    "XWayland's key")
        self.vars["XAUTHORITY"] = self.path("runtime", auth[0])
        wait_for(lambda: self.x_run("xwininfo", "-root", check=False), START_WAIT, "XWayland")
        remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                               "/org/gnome/Mutter/RemoteDesktop"),
                                "org.gnome.Mutter.RemoteDesktop")
        self.input = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                                   remote.CreateSession()),
                                    "org.gnome.Mutter.RemoteDesktop.Session")
        self.input.Start()
        wait_for(lambda: self.probe.LeaveOverview(), START_WAIT, "the Shell to start and leave the overview",
                 interval=0.2)
        return self

    def move_pointer(self, x, y):
        # Motion is relative only: from the bottom-right corner, where no hot
        # corner is (the top-left one opens the overview).
        self.input.NotifyPointerMotionRelative(10000.0, 10000.0)
        self.input.NotifyPointerMotionRelative(float(x - (WIDTH - 1)), float(y - (HEIGHT - 1)))
        # The Shell takes the motion in on a thread of its own: done once it
        # has the pointer there.
        wait_for(lambda: tuple(self.probe.Pointer()) == (x, y), WAIT, f"the Shell's pointer at {x},{y}")

    def grab(self, x, y, w, h):
        """The screen's pixels in a rectangle, as rows of (r, g, b)."""
        png = self.path("shot.png")
        if not self.probe.Screenshot(png, timeout=30):
            raise AssertionError("the Shell took no screenshot")
        with open(png, "rb") as f:
            keep("gnome", ["convert", "png:-"], f.read())
        raw = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True,
                             timeout=30).stdout
        px = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
        return [px[r * w:(r + 1) * w] for r in range(len(px) // w)]


# Where the pointer goes, all over the terminal: a start, then three points,
# each within reach of the last in well under 2 s at the settings below, and
# each more than 100 px from the screen's centre, where XWayland's pointer
# stays while the pointer is over the terminal.
START = (400, 300)
POINTS = [(680, 400), (420, 560), (700, 620)]
REACH = 50
# Where the pointer goes in the control, out of reach of the fish's own
# flight to XWayland's pointer at the screen's centre: from the top-left
# corner the fish turns only where its arc ends on its 3-pixel grid, up to
# 141 px apart (471 and 612 around the centre), so its window (79 x 61, the
# arc dipping 25 px) stays left of x = 700 and above y = 530. Were the
# pointer over the fish's window, XWayland would see it there, and the fish
# would rightly come.
AWAY = [(900, 120), (120, 700), (900, 700)]


class FollowsThePointer:
    """The tests of one desktop; a subclass names its session."""

    def make_session(self):
        raise NotImplementedError

    def setUp(self):
        self.assertTrue(BINARY and os.access(BINARY, os.X_OK), f"no program at {BINARY!r}")
        self.session = self.make_session()
        self.addCleanup(self.session.stop)
        self.session.start()
        self.session.start_terminal()

    def start_fish(self, **env):
        # Fast and never stopping: the fish covers the distance between the
        # points quickly, and holds once the pointer is near.
        ini = self.session.path("config", "kettlewing", "kettlewing.ini")
        os.makedirs(os.path.dirname(ini), exist_ok=True)
        with open(ini, "w") as f:
            f.write("[Fish]\nIntvl=5\nNotStop=1\n")
        p = self.session.spawn([BINARY], "kettlewing.log", env=self.session.env(LANGUAGE="en", **env))
        self.addCleanup(self._end, p)
        return p, self.session.fish_window(p)

    def wait_near(self, wid, point, timeout):
        try:
            wait_for(lambda: self.near(wid, point), timeout, f"the fish within {REACH} px of {point}")
        except Timeout as e:
            raise Timeout(f"{e}; it is at {self.session.geometry(wid)[:2]}") from None

    def told(self):
        """The notices the program has shown, as desktop:reason."""
        try:
            with open(self.session.path("state", "kettlewing", "told")) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def _end(self, p):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def near(self, wid, point):
        x, y, _, _ = self.session.geometry(wid)
        return abs(x - point[0]) < REACH and abs(y - point[1]) < REACH

    def fish_pixels(self, wid):
        rows = self.session.grab(*self.session.geometry(wid))
        return sum(is_fish_orange(px) for row in rows for px in row)

    def test_follows_the_pointer_over_a_native_window(self):
        self.session.move_pointer(*START)
        p, wid = self.start_fish()
        try:
            self.wait_near(wid, START, WAIT)
        except Timeout as e:
            raise Timeout(f"{e}; the program said:\n{self.session.log('kettlewing.log')}")
        for point in POINTS:
            self.session.move_pointer(*point)
            self.wait_near(wid, point, WAIT)
            # Drawn there, above the terminal, from the compositor's next frame.
            wait_for(lambda: self.fish_pixels(wid) > 200, WAIT, f"the fish on the screen at {point}")

    def test_with_the_x_servers_pointer_alone_it_stays_behind(self):
        # The check above can fail: the X server's pointer does not follow
        # the pointer over a native window. The fish comes to the X server's
        # pointer and holds there, while the X server's pointer stays where
        # it was and the pointer is far away.
        self.session.move_pointer(*AWAY[0])
        x_pointer = self.session.x_pointer()
        p, wid = self.start_fish(KETTLEWING_POINTER_SOURCE="x11")
        for point in AWAY:
            self.session.move_pointer(*point)
            self.wait_near(wid, x_pointer, WAIT)
            self.assertEqual(self.session.x_pointer(), x_pointer)
            self.assertFalse(self.near(wid, point))


def main():
    """`python3 test_x.py path/to/kettlewing [helpers...] [unittest args]`."""
    global BINARY
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        BINARY = os.path.abspath(sys.argv.pop(1))
    run_tests()
