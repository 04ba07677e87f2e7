"""A real X desktop for end-to-end tests: Xvfb, a window manager and a tray.

Every wait polls with a timeout; nothing sleeps and hopes.
"""
import ctypes
import ctypes.util
import itertools
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest


class Timeout(AssertionError):
    pass


class Stuck(AssertionError):
    """A helper program that did not end in its time: a fault to report, never
    a state to poll again (wait_for lets it through)."""


def run_tests():
    """Runs the tests of the file being run. A test skips only where the
    machine lacks what it names; under CI (CI set), whose machine has it all,
    a skip fails the file."""
    result = unittest.main(exit=False).result
    if os.environ.get("CI") and result.skipped:
        print(f"{len(result.skipped)} skipped, and CI has everything a test may need",
              file=sys.stderr)
        sys.exit(1)
    sys.exit(0 if result.wasSuccessful() else 1)


def wait_for(predicate, timeout=10.0, what="condition", interval=0.02):
    """Polls predicate() until it returns a truthy value, which is returned."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = predicate()
        except Stuck:
            raise
        except Exception as e:  # a window that is not there yet, say
            last = None
            err = e
        else:
            err = None
        if last:
            return last
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout}s waiting for {what}"
                          + (f" (last error: {err})" if err else ""))
        time.sleep(interval)


def wait_exit(proc, timeout=10.0):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Timeout(f"process {proc.pid} still running after {timeout}s")



def drag(desktop, position, grab, to, timeout=10.0):
    """Drags a window with the left button by the screen point `grab` until
    that point is at `to`, as a hand does. `position()` reads the window's
    corner. The drag begins once the window manager (or, without one, the
    program) holds the pointer: until the window follows, the pointer moves
    on, to and fro halfway; it lets go once the window is where `to` puts it."""
    start = position()
    goal = (start[0] + to[0] - grab[0], start[1] + to[1] - grab[1])
    desktop.move_pointer(*grab)
    desktop.run("xdotool", "mousedown", "1")
    half = ((grab[0] + to[0]) // 2, (grab[1] + to[1]) // 2)
    nudges = itertools.cycle([half, (half[0] + 1, half[1])])

    def follows():
        desktop.move_pointer(*next(nudges))
        return position() != start
    wait_for(follows, timeout, "the window to follow the pointer")
    desktop.move_pointer(*to)
    wait_for(lambda: position() == goal, timeout, f"the window at {goal}")
    desktop.run("xdotool", "mouseup", "1")


class Desktop:
    """Xvfb (with -noreset) plus openbox, and tint2 when tray=True."""

    def __init__(self, width=1280, height=800, wm=True, tray=False, second_screen=None):
        """`second_screen`: (width, height) of a second X screen (:N.1) beside
        the first, which the programs and the window manager use."""
        self.width, self.height = width, height
        self.second_screen = second_screen
        self.wm, self.tray = wm, tray
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="kw-desktop-")
        # The desktop's own home and runtime folder, for the window manager,
        # the panel and every tool: the user's settings of openbox or tint2
        # change nothing here, and nothing here lands among the user's files.
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        for folder in (self.home, self.runtime):
            os.mkdir(folder, 0o700)
        self.display = None
        self._xtest_display = None

    # -- lifetime ----------------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{self.width}x{self.height}x24",
             *(["-screen", "1", "{}x{}x24".format(*self.second_screen)] if self.second_screen else [])],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            number = f.readline().strip()
        if not number:
            xvfb.kill()
            raise RuntimeError("Xvfb did not start")
        self.procs.append(xvfb)
        self.display = ":" + number.decode()
        if self.wm:
            self.start_wm()
        if self.tray:
            self.start_tray()
        return self

    def env(self, **extra):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        e.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                 XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                 XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                 XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                 XDG_STATE_HOME=os.path.join(self.home, ".local", "state"))
        e.pop("WAYLAND_DISPLAY", None)
        e["XDG_SESSION_TYPE"] = "x11"
        # No session bus: Qt then docks its tray icon by XEmbed in tint2
        # rather than looking for a StatusNotifier host. An address where no
        # bus is, rather than none: without one D-Bus looks in
        # $XDG_RUNTIME_DIR/bus or starts a bus for the display by itself.
        e["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.tmp}/no-session-bus"
        e.update({k: str(v) for k, v in extra.items()})
        return e

    def spawn(self, argv, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        kw.setdefault("env", self.env())
        p = subprocess.Popen(argv, **kw)
        self.procs.append(p)
        return p

    def start_wm(self):
        self.openbox = self.spawn(["openbox", "--sm-disable"])
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                 10, "openbox to manage the screen")
        # Openbox claims the screen (and sets that property) before it has
        # finished starting, and a window mapped in that spell is never
        # managed: the map request is dropped and the window stays unmapped.
        # The desktop is ready once a window of ours is managed.
        self.wait_wm_manages()

    def wait_wm_manages(self, timeout=60):
        x = _xlib()
        dpy = x.XOpenDisplay(self.display.encode())
        if not dpy:
            raise RuntimeError(f"cannot open {self.display}")
        try:
            probe = x.XCreateSimpleWindow(dpy, x.XDefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0)

            def managed():
                # A request the window manager dropped is asked again: an
                # unmapped window's map request reaches it anew.
                x.XMapWindow(dpy, probe)
                x.XSync(dpy, 0)
                return "WM_STATE(WM_STATE)" in self.xprop(probe, "WM_STATE")
            wait_for(managed, timeout, "the window manager to manage a window", interval=0.2)
            x.XDestroyWindow(dpy, probe)
            x.XSync(dpy, 0)
        finally:
            x.XCloseDisplay(dpy)

    def start_tray(self):
        cfg = os.path.join(self.tmp, "tint2rc")
        if not os.path.exists(cfg):
            with open(cfg, "w") as f:
                f.write(TINT2RC)
        self.tint2 = self.spawn(["tint2", "-c", cfg])
        wait_for(lambda: self.tray_owner() != 0, 10, "tint2 to own the tray selection")

    def set_resources(self, text):
        """Merges X resources ("Xft.dpi: 192") into the root window's
        RESOURCE_MANAGER, as a desktop does at login; programs started later
        read them."""
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=text.encode(), env=self.env(),
                       check=True, timeout=20)

    def split_into_monitors(self, *rects, primary=0):
        """Splits the one screen into RandR monitors, each (x, y, w, h); the
        primary one takes the screen's output."""
        for i, (x, y, w, h) in enumerate(rects):
            name = f"*kw-{i}" if i == primary else f"kw-{i}"
            self.run("xrandr", "--setmonitor", name, f"{w}/{w // 4}x{h}/{h // 4}+{x}+{y}",
                     "screen" if i == primary else "none")
        wait_for(lambda: self.run("xrandr", "--listmonitors").startswith(f"Monitors: {len(rects)}"),
                 10, "the monitors")

    def stop_tray(self):
        self.tint2.terminate()
        wait_exit(self.tint2)
        wait_for(lambda: self.tray_owner() == 0, 10, "tray selection to be released")

    def restart_tray(self):
        self.stop_tray()
        self.start_tray()

    def stop(self):
        if self._xtest_display is not None:
            _xlib().XCloseDisplay(self._xtest_display)
            self._xtest_display = None
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.procs.clear()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- queries -------------------------------------------------------------
    def run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                              check=check, timeout=20).stdout

    def desktop_state(self):
        """The window manager's side, for a failure message."""
        alive = self.wm and self.openbox.poll() is None
        return (f"window manager running: {alive}\n"
                + self.run("xprop", "-root", "_NET_CURRENT_DESKTOP", "_NET_NUMBER_OF_DESKTOPS",
                           "_NET_SHOWING_DESKTOP", "_NET_CLIENT_LIST", check=False).strip())

    def xprop_root(self, prop):
        return self.run("xprop", "-root", prop, check=False)

    def tray_owner(self):
        """The window owning the tray selection of screen 0 (0: no tray host)."""
        return self.selection_owner("_NET_SYSTEM_TRAY_S0")

    def selection_owner(self, selection):
        # No command-line tool reads selection owners: ask Xlib directly.
        x = _xlib()
        dpy = x.XOpenDisplay(self.display.encode())
        if not dpy:
            raise RuntimeError(f"cannot open {self.display}")
        try:
            return x.XGetSelectionOwner(dpy, x.XInternAtom(dpy, selection.encode(), 0))
        finally:
            x.XCloseDisplay(dpy)

    def windows(self, name=None, pid=None, only_visible=True):
        argv = ["xdotool", "search"]
        if name is not None and pid is not None:
            argv.append("--all")  # xdotool matches any one condition by default
        if only_visible:
            argv.append("--onlyvisible")
        if pid is not None:
            argv += ["--pid", str(pid)]
        if name is not None:
            argv += ["--name", f"^{re.escape(name)}$"]
        else:
            argv += ["--name", ".*"] if pid is None else []
        # xdotool walks the whole window tree and gives up at the first window
        # that goes away under it (a menu, a frame, a probe), with an X error
        # on stderr and no answer on stdout: such a walk is no answer, and is
        # made again.
        for _ in range(50):
            r = subprocess.run(argv, env=self.env(), capture_output=True, text=True, timeout=20)
            if "X Error of failed request" not in r.stderr:
                return [int(w) for w in r.stdout.split()]
        raise RuntimeError(f"{' '.join(argv)}: the window tree kept changing under it: {r.stderr}")

    def geometry(self, wid):
        """(x, y, w, h) of a window's outer top-left, as the X server has it."""
        out = self.run("xwininfo", "-id", str(wid))
        get = lambda k: int(re.search(rf"{k}:\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"),
                get("Width"), get("Height"))

    def xprop(self, wid, *props):
        return self.run("xprop", "-id", str(wid), *props, check=False)

    def pointer(self):
        x = _xlib()
        dpy = self._input_display()
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        rx, ry, wx, wy, mask = (ctypes.c_int() for _ in range(5))
        x.XQueryPointer(dpy, x.XDefaultRootWindow(dpy), ctypes.byref(root), ctypes.byref(child),
                        ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy),
                        ctypes.byref(mask))
        return rx.value, ry.value

    def move_pointer(self, x, y):
        """Moves the pointer as a pointing device does, and waits until it is there.

        XTest's fake motion is device input: programs that watch the devices'
        raw motion see it. (`xdotool mousemove` warps the pointer, which no
        device did, and raw motion does not report warps.)"""
        if self.pointer() == (x, y):
            return
        dpy = self._input_display()
        _xtst().XTestFakeMotionEvent(dpy, -1, x, y, 0)
        _xlib().XSync(dpy, 0)
        wait_for(lambda: self.pointer() == (x, y), 10, f"the pointer at {x},{y}")

    def warp_pointer(self, x, y, screen):
        """Puts the pointer at x, y of that X screen. Xvfb's screens do not
        touch: no device motion crosses to another, only a warp does, and no
        program's raw-motion watch hears of it."""
        self.run("xdotool", "mousemove", "--screen", str(screen), str(x), str(y))
        wait_for(lambda: f"screen:{screen}" in self.run("xdotool", "getmouselocation"), 10,
                 f"the pointer on screen {screen}")

    def _input_display(self):
        if self._xtest_display is None:
            self._xtest_display = _xlib().XOpenDisplay(self.display.encode())
            if not self._xtest_display:
                raise RuntimeError(f"cannot open {self.display}")
        return self._xtest_display

    def click(self, x, y, button=1, repeat=1):
        self.move_pointer(x, y)
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def quick_clicks(self, *clicks):
        """Clicks at each (x, y, button) in turn with no pause, as a quick hand
        does (XTest): the X server has them all before the programs answer."""
        dpy = self._input_display()
        for x, y, button in clicks:
            _xtst().XTestFakeMotionEvent(dpy, -1, x, y, 0)
            _xtst().XTestFakeButtonEvent(dpy, button, 1, 0)
            _xtst().XTestFakeButtonEvent(dpy, button, 0, 0)
        _xlib().XSync(dpy, 0)

    def screenshot(self, path, wid="root"):
        self.run("import", "-window", str(wid), path)
        return path

    def grab(self, x, y, w, h):
        """The screen's pixels in a rectangle: rows of (r, g, b)."""
        raw = subprocess.run(
            ["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-"],
            env=self.env(), capture_output=True, check=True, timeout=20).stdout
        px = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
        return [px[r * w:(r + 1) * w] for r in range(h)]

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "40", *keys)

    def window_under_pointer(self, x, y):
        """The client window the X server finds at (x, y), shapes considered."""
        self.move_pointer(x, y)
        out = self.run("xdotool", "getmouselocation", "--shell")
        return int(re.search(r"WINDOW=(\d+)", out).group(1))

    def root(self):
        out = self.run("xwininfo", "-root")
        return int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)

    def parent(self, wid):
        out = self.run("xwininfo", "-children", "-id", str(wid))
        return int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)

    def outline(self, wid):
        """The pixels of a window's bounding shape, in window coordinates: what
        shows of it (a shape may reach past the window, as Wine's do)."""
        x = _xlib()
        ext = _xext()
        dpy = self._input_display()
        _, _, width, height = self.geometry(wid)
        count, ordering = ctypes.c_int(), ctypes.c_int()
        rects = ext.XShapeGetRectangles(dpy, wid, 0, ctypes.byref(count), ctypes.byref(ordering))
        pixels = set()
        for i in range(count.value):
            rx, ry, rw, rh = rects[i]
            pixels.update((c, r) for r in range(max(ry, 0), min(ry + (rh & 0xffff), height))
                          for c in range(max(rx, 0), min(rx + (rw & 0xffff), width)))
        if rects:
            x.XFree.argtypes = [ctypes.c_void_p]
            x.XFree(rects)
        return pixels

    def top_level(self, wid):
        """The child of the root holding `wid` (its frame, or itself)."""
        root = self.root()
        while True:
            parent = self.parent(wid)
            if parent in (root, 0):
                return wid
            wid = parent

    def active_window(self):
        out = self.xprop_root("_NET_ACTIVE_WINDOW")
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(m.group(1), 16) if m else 0


class MoveWatch:
    """The moves of one window as the X server reports them (ConfigureNotify),
    on a connection of its own, in the order they happened."""

    STRUCTURE_NOTIFY_MASK = 1 << 17
    CONFIGURE_NOTIFY = 22

    def __init__(self, display, wid):
        x = _xlib()
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open {display}")
        x.XSelectInput(self.dpy, wid, self.STRUCTURE_NOTIFY_MASK)
        x.XSync(self.dpy, 0)

    def close(self):
        _xlib().XCloseDisplay(self.dpy)

    def moves(self):
        """Every move reported until now: [(x, y), ...]; each is taken once."""
        x = _xlib()
        x.XSync(self.dpy, 0)  # the server has sent all it had for us
        out = []
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        while x.XPending(self.dpy):
            x.XNextEvent(self.dpy, event)
            kind, = struct.unpack_from("i", event, 0)
            if kind == self.CONFIGURE_NOTIFY:
                out.append(struct.unpack_from("ii", event, 48))  # XConfigureEvent.x, .y
        return out

    def next_move(self, timeout):
        return wait_for(lambda: self.moves(), timeout, "the window to move", interval=0.005)


class ShapeWatch:
    """The outline changes of one window (ShapeNotify of its bounding shape),
    on a connection of its own, in the order they happened: each frame of the
    fish swaps the shape, so no frame can slip between two looks."""

    SHAPE_NOTIFY_MASK = 1

    def __init__(self, display, wid):
        x, ext = _xlib(), _xext()
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open {display}")
        base, error_base = ctypes.c_int(), ctypes.c_int()
        if not ext.XShapeQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(error_base)):
            raise RuntimeError("no SHAPE extension")
        self.event_type = base.value  # ShapeNotify is the extension's first event
        ext.XShapeSelectInput(self.dpy, wid, self.SHAPE_NOTIFY_MASK)
        x.XSync(self.dpy, 0)

    def close(self):
        _xlib().XCloseDisplay(self.dpy)

    def right_edges(self):
        """The right edge (x + width) of every new bounding shape until now."""
        x = _xlib()
        x.XSync(self.dpy, 0)
        out = []
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        while x.XPending(self.dpy):
            x.XNextEvent(self.dpy, event)
            kind_of_event, = struct.unpack_from("i", event, 0)
            # XShapeEvent: kind at 40 (0: bounding), then x, y, width, height.
            kind, left, _, width = struct.unpack_from("iiii", event, 40)
            if kind_of_event == self.event_type and kind == 0:
                out.append(left + width)
        return out


_XLIB = None
_XEXT = None
_XTST = None


def _xext():
    global _XEXT
    if _XEXT is None:
        ext = ctypes.CDLL(ctypes.util.find_library("Xext") or "libXext.so.6")
        ext.XShapeQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        ext.XShapeSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        ext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_void_p, ctypes.c_void_p]
        ext.XShapeGetRectangles.restype = ctypes.POINTER(ctypes.c_short * 4)
        _XEXT = ext
    return _XEXT


def _xlib():
    global _XLIB
    if _XLIB is None:
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XGetSelectionOwner.restype = ctypes.c_ulong
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        _XLIB = x
    return _XLIB


def _xtst():
    global _XTST
    if _XTST is None:
        t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        _XTST = t
    return _XTST


# Icons of 20 px: the size of Wine's icon windows (a 16-px icon and its
# border). tint2 answers an icon of another size, now and then (about one
# start in four at its default 24 px), with a made-up ConfigureNotify that
# gives the icon's place in the panel's coordinates; Wine takes such an
# event's place as a place on the screen, as the X rules say it is, and puts
# its icon window at the screen's corner, where no press on the icon reaches
# it while the program runs (README: the notification-area icon).
TINT2RC = """
panel_items = S
panel_position = bottom right horizontal
panel_size = 200 32
panel_background_id = 0
systray_padding = 2 2 2
systray_icon_size = 20
systray_sort = ascending
"""
