"""A real X desktop for end-to-end tests: Xvfb, a window manager and a tray.

Every wait polls with a timeout; nothing sleeps and hopes.
"""
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class Timeout(AssertionError):
    pass


def wait_for(predicate, timeout=10.0, what="condition", interval=0.02):
    """Polls predicate() until it returns a truthy value, which is returned."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = predicate()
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


class Desktop:
    """Xvfb (with -noreset) plus openbox, and tint2 when tray=True."""

    def __init__(self, width=1280, height=800, wm=True, tray=False):
        self.width, self.height = width, height
        self.wm, self.tray = wm, tray
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="kw-desktop-")
        self.display = None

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
             "-screen", "0", f"{self.width}x{self.height}x24"],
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
        e.pop("WAYLAND_DISPLAY", None)
        e["XDG_SESSION_TYPE"] = "x11"
        # No session bus: Qt then docks its tray icon by XEmbed in tint2
        # rather than looking for a StatusNotifier host.
        e.pop("DBUS_SESSION_BUS_ADDRESS", None)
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

    def start_tray(self):
        cfg = os.path.join(self.tmp, "tint2rc")
        if not os.path.exists(cfg):
            with open(cfg, "w") as f:
                f.write(TINT2RC)
        self.tint2 = self.spawn(["tint2", "-c", cfg])
        wait_for(lambda: self.tray_owner() != 0, 10, "tint2 to own the tray selection")

    def stop_tray(self):
        self.tint2.terminate()
        wait_exit(self.tint2)
        wait_for(lambda: self.tray_owner() == 0, 10, "tray selection to be released")

    def restart_tray(self):
        self.stop_tray()
        self.start_tray()

    def stop(self):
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
        out = self.run(*argv, check=False)
        return [int(w) for w in out.split()]

    def geometry(self, wid):
        """(x, y, w, h) of a window's outer top-left, as the X server has it."""
        out = self.run("xwininfo", "-id", str(wid))
        get = lambda k: int(re.search(rf"{k}:\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"),
                get("Width"), get("Height"))

    def xprop(self, wid, *props):
        return self.run("xprop", "-id", str(wid), *props, check=False)

    def pointer(self):
        out = self.run("xdotool", "getmouselocation", "--shell")
        return (int(re.search(r"X=(-?\d+)", out).group(1)),
                int(re.search(r"Y=(-?\d+)", out).group(1)))

    def move_pointer(self, x, y):
        # `mousemove --sync` waits for a motion that never comes when the
        # pointer is already there (xdotool 3.2021).
        if self.pointer() != (x, y):
            self.run("xdotool", "mousemove", "--sync", str(x), str(y), check=False)

    def click(self, x, y, button=1, repeat=1):
        self.move_pointer(x, y)
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))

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

    def active_window(self):
        out = self.xprop_root("_NET_ACTIVE_WINDOW")
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(m.group(1), 16) if m else 0


_XLIB = None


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
        _XLIB = x
    return _XLIB


TINT2RC = """
panel_items = S
panel_position = bottom right horizontal
panel_size = 200 32
panel_background_id = 0
systray_padding = 2 2 2
systray_icon_size = 24
systray_sort = ascending
"""
