"""Real window managers from Debian, each on a desktop of its own.

A recipe says how to start one window manager headless on an Xvfb display
(its command, its configuration, whether it needs a session bus) and what it
offers (a tray of its own, a window switcher). `WmDesktop` is the rig's
Desktop with that window manager in place of openbox, configured in the
desktop's own home, and with a D-Bus session of its own where the window
manager needs one.
"""
import ctypes
import os
import re
import subprocess

from desktop import TINT2RC, Desktop, Timeout, _xlib, wait_for


class Recipe:
    """How to run one window manager; the subclasses below fill it in."""
    name = ""
    argv = ()
    needs_bus = False
    # A tray of its own (its panel, bar or toolbar): False means tint2's.
    own_tray = False
    # The keys of its window switcher, where it has one.
    switcher = "alt+Tab"
    # Extra processes beside the window manager (a compositor).
    extras = ()

    def configure(self, home):
        """Writes the window manager's configuration under `home`."""

    def __str__(self):
        return self.name


class Openbox(Recipe):
    name = "openbox"
    argv = ("openbox", "--sm-disable")


class OpenboxPicom(Openbox):
    """openbox with picom compositing and drawing shadows, as a user of a
    plain window manager would add it: xrender, shadows on, no config file."""
    name = "openbox+picom"
    extras = (("picom", "--backend", "xrender", "-c", "--config", "/dev/null"),)


class Xfwm4(Recipe):
    name = "xfwm4"
    # Its compositor on, as in an Xfce session; its settings from xfconf on the bus.
    argv = ("xfwm4", "--compositor=on", "--sm-client-disable")
    needs_bus = True


class KWin(Recipe):
    name = "kwin_x11"
    argv = ("kwin_x11", "--replace")
    needs_bus = True

    def configure(self, home):
        # No welcome or crash dialogs, and the compositor's software path.
        write(home, ".config/kwinrc", "[Compositing]\nEnabled=true\nBackend=XRender\n"
                                      "[Windows]\nFocusStealingPreventionLevel=1\n")


class Mutter(Recipe):
    name = "mutter"
    argv = ("mutter", "--x11", "--replace", "--sm-disable")
    needs_bus = True


class I3(Recipe):
    name = "i3"
    argv = ("i3", "-c", "{home}/.config/i3/config")
    own_tray = True
    # i3 has no window switcher.
    switcher = None

    def configure(self, home):
        # i3bar's tray on Xvfb's one output, "screen" (it has no primary one).
        # The first line says which syntax: without it i3 takes the file for
        # an old one, and shows an error bar when converting it fails.
        write(home, ".config/i3/config",
              "# i3 config file (v4)\n"
              "font pango:monospace 8\n"
              "focus_follows_mouse no\n"
              "bar {\n  tray_output screen\n  position bottom\n}\n")


class IceWM(Recipe):
    name = "icewm"
    argv = ("icewm", "--replace")
    own_tray = True

    def configure(self, home):
        # Its own taskbar at the bottom with the tray; no start-up sounds or
        # tips.
        write(home, ".icewm/preferences", "TaskBarShowTray=1\nTaskBarAtTop=0\n"
                                          "ShowTaskBar=1\nTaskBarShowClock=0\n")


class Fluxbox(Recipe):
    name = "fluxbox"
    argv = ("fluxbox", "-rc", "{home}/.fluxbox/init")
    own_tray = True

    def configure(self, home):
        # The toolbar at the bottom, with its system tray.
        write(home, ".fluxbox/init",
              "session.screen0.toolbar.visible: true\n"
              "session.screen0.toolbar.placement: BottomCenter\n"
              "session.screen0.toolbar.tools: iconbar, systemtray\n"
              "session.screen0.toolbar.widthPercent: 100\n"
              f"session.menuFile: {home}/.fluxbox/menu\n"
              f"session.keyFile: {home}/.fluxbox/keys\n"
              f"session.appsFile: {home}/.fluxbox/apps\n"
              f"session.styleOverlay: {home}/.fluxbox/overlay\n")
        # No wallpaper: its helper reports a failure to set one on Xvfb in a
        # message window of its own, which takes the focus.
        write(home, ".fluxbox/overlay", "background: none\n")
        write(home, ".fluxbox/menu", "[begin] (fluxbox)\n[end]\n")
        write(home, ".fluxbox/apps", "")
        write(home, ".fluxbox/keys", "Mod1 Tab :NextWindow {groups} (workspace=[current])\n"
                                     "Mod1 F4 :Close\n")


RECIPES = {r.name: r for r in (Openbox(), OpenboxPicom(), Xfwm4(), KWin(), Mutter(), I3(),
                               IceWM(), Fluxbox())}


def write(home, path, text):
    full = os.path.join(home, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


class WmDesktop(Desktop):
    """Xvfb with the window manager of `recipe`, and a tray: its own, or tint2's."""

    def __init__(self, recipe, width=1280, height=800, tray=True):
        super().__init__(width, height, wm=True, tray=tray)
        self.recipe = recipe
        self.bus = None
        self.wm_proc = None

    def start(self):
        try:
            return super().start()
        except BaseException:
            self.stop()
            raise

    def env(self, **extra):
        e = super().env()
        for k in list(e):
            if k.startswith(("XDG_CURRENT_", "DESKTOP_SESSION", "KDE_", "GNOME_")):
                e.pop(k)
        if self.bus:
            e["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        e.update({k: str(v) for k, v in extra.items()})
        return e

    def start_wm(self):
        r = self.recipe
        r.configure(self.home)
        if r.needs_bus:
            self.start_bus()
        argv = [a.format(home=self.home) for a in r.argv]
        with open(os.path.join(self.tmp, "wm.log"), "wb") as log:
            self.wm_proc = self.spawn(argv, stderr=log)
        self.openbox = self.wm_proc  # the name the base class reports on
        try:
            wait_for(lambda: self.wm_proc.poll() is None and
                     "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                     30, f"{r} to manage the screen")
            self.wait_wm_manages(60)
            for extra in r.extras:
                with open(os.path.join(self.tmp, "extra.log"), "ab") as log:
                    self.spawn(list(extra), stderr=log)
            if r.extras:
                wait_for(lambda: self.selection_owner("_NET_WM_CM_S0") != 0, 30,
                         "the compositor to own the screen")
        except Timeout as e:
            raise Timeout(f"{e}\n{self.wm_log()}") from None

    def start_bus(self):
        r, w = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address", str(w),
                    f"--address=unix:path={self.runtime}/bus"], pass_fds=(w,))
        os.close(w)
        with os.fdopen(r) as f:
            self.bus = f.readline().strip()
        if not self.bus:
            raise RuntimeError("the session bus did not start")

    def start_tray(self):
        if not self.recipe.own_tray:
            cfg = os.path.join(self.tmp, "tint2rc")
            with open(cfg, "w") as f:
                f.write(TINT2RC)
            self.tint2 = self.spawn(["tint2", "-c", cfg])
        wait_for(lambda: self.tray_owner() != 0, 30, f"a tray on {self.recipe}")

    def wm_log(self):
        try:
            with open(os.path.join(self.tmp, "wm.log"), errors="replace") as f:
                return f"{self.recipe} said:\n" + f.read()[-3000:]
        except OSError:
            return ""

    # -- what the window manager says about windows ----------------------------
    def client_list(self):
        out = self.xprop_root("_NET_CLIENT_LIST")
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]

    def managed(self, pid):
        """The windows of process `pid` that the window manager manages
        (_NET_CLIENT_LIST)."""
        return [w for w in self.client_list()
                if re.search(rf"= {pid}$", self.xprop(w, "_NET_WM_PID").strip())]

    def task_list(self, pid):
        """The windows of process `pid` that a taskbar lists: managed and not
        asking to be skipped."""
        return [w for w in self.managed(pid)
                if "_NET_WM_STATE_SKIP_TASKBAR" not in self.xprop(w, "_NET_WM_STATE")]

    def keyboard_free(self):
        """Whether no client holds the keyboard (a window switcher holds it
        while it shows): a grab of our own is granted, and let go at once."""
        x = _xlib()
        dpy = self._input_display()
        x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_ulong]
        x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        granted = x.XGrabKeyboard(dpy, x.XDefaultRootWindow(dpy), 0, 1, 1, 0) == 0
        if granted:
            x.XUngrabKeyboard(dpy, 0)
        x.XSync(dpy, 0)
        return granted

    def stacking(self):
        """The children of the root, bottom to top (XQueryTree's order)."""
        x = _xlib()
        dpy = self._input_display()
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
        x.XQueryTree(dpy, x.XDefaultRootWindow(dpy), ctypes.byref(root), ctypes.byref(parent),
                     ctypes.byref(children), ctypes.byref(count))
        out = [children[i] for i in range(count.value)]
        if children:
            x.XFree.argtypes = [ctypes.c_void_p]
            x.XFree(children)
        return out

    def is_above(self, upper, lower):
        """Whether window `upper` is stacked above `lower` (their frames compared)."""
        order = self.stacking()
        return order.index(self.top_level(upper)) > order.index(self.top_level(lower))

    def focus(self):
        """The window with the keyboard focus (XGetInputFocus)."""
        out = self.run("xdotool", "getwindowfocus", check=False).strip()
        return int(out) if out.isdigit() else 0


def buttons(desktop, wid):
    """The push buttons along the bottom of a box, left to right, as screen
    rectangles (x, y, w, h): the runs of border pixels in the lowest row that
    has runs as long as a button is wide (Qt draws no window per button)."""
    x0, y0, w, h = desktop.geometry(wid)
    rows = desktop.grab(x0, y0, w, h)
    background = rows[h // 2][1]

    def runs(row):
        found, start = [], None
        for x, px in enumerate(row + [background]):
            edge = sum(abs(a - b) for a, b in zip(px, background)) > 60
            if edge and start is None:
                start = x
            elif not edge and start is not None:
                if x - start >= 40:
                    found.append((start, x))
                start = None
        return found
    for bottom in range(h - 1, h // 2, -1):
        if runs(rows[bottom]):
            break
    else:
        raise AssertionError("no buttons in the box")
    spans = runs(rows[bottom])

    def same(other):  # the corners may be rounded
        return len(other) == len(spans) and all(abs(a - c) <= 3 and abs(b - d) <= 3
                                                for (a, b), (c, d) in zip(spans, other))
    top = bottom - 2
    while top > 0 and not same(runs(rows[top])):
        top -= 1
    return [(x0 + a, y0 + top, b - a, bottom - top + 1) for a, b in spans]


def typing_reaches(desktop, path, word, timeout=30):
    """Types `word` and Return, as on a keyboard, and waits until the
    terminal writing into `path` has it."""
    subprocess.run(["xdotool", "type", "--delay", "30", word], env=desktop.env(), check=True, timeout=30)
    subprocess.run(["xdotool", "key", "Return"], env=desktop.env(), check=True, timeout=30)

    def arrived():
        with open(path) as f:
            return word in f.read()
    wait_for(arrived, timeout, f"{word!r} typed into the terminal")
