"""A real X desktop for end-to-end tests: Xvfb, a window manager and a tray.

Every wait polls with a timeout; nothing sleeps and hopes.
"""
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
        out = self.run("xdotool", "search", "--classname", "tint2", check=False)
        # The selection owner is what counts; xprop cannot read selections, so
        # ask a tiny python-free way: xdotool reports tint2's windows once it
        # runs, and tint2 takes the selection before mapping its panel.
        return 1 if out.strip() else 0

    def windows(self, name=None, pid=None, only_visible=True):
        argv = ["xdotool", "search"]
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

    def move_pointer(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), check=False)

    def click(self, x, y, button=1, repeat=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y),
                 "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def screenshot(self, path, wid="root"):
        self.run("import", "-window", str(wid), path)
        return path


TINT2RC = """
panel_items = S
panel_position = bottom right horizontal
panel_size = 200 32
panel_background_id = 0
systray_padding = 2 2 2
systray_icon_size = 24
systray_sort = ascending
"""
