"""The X11 full-screen watch against real window managers on Xvfb.

The probe (x11_fullscreen_probe) runs the watch on a connection of its own and
prints each answer, and each event that the watch did not claim (there should
be none: the probe selects nothing itself). The test makes plain X windows and asks the window manager,
as a pager or a player does, to activate them and to change their state
(_NET_ACTIVE_WINDOW and _NET_WM_STATE client messages), or writes those
properties itself as any client may, then waits for each answer in turn. Answers change only on edges, so every line is checked in order.

Usage: test_x11_fullscreen_watch.py <x11_fullscreen_probe> [unittest options]
"""
import ctypes
import os
import queue
import struct
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import Desktop, wait_for, _xlib  # noqa: E402

PROBE = None

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
REMOVE, ADD = 0, 1
SOURCE_PAGER = 2
ICONIC_STATE = 3
PROP_MODE_REPLACE = 0
FOCUS_CHANGE_MASK = 1 << 21


class WmDesktop(Desktop):
    """Xvfb with the window manager `wm` (an argv) in place of openbox."""

    def __init__(self, wm, **kw):
        super().__init__(**kw)
        self.wm_argv = wm

    def start_wm(self):
        self.openbox = self.spawn(self.wm_argv, env=self.env(HOME=self.tmp))
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                 20, f"{self.wm_argv[0]} to manage the screen")
        self.wait_wm_manages()


class Clients:
    """Plain X windows of the test's own, and the requests a pager sends the
    window manager about them."""

    def __init__(self, desktop):
        self.desktop = desktop
        x = self.x = _xlib()
        x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        self.dpy = x.XOpenDisplay(desktop.display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open {desktop.display}")
        self.root = x.XDefaultRootWindow(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def make(self, title):
        w = self.x.XCreateSimpleWindow(self.dpy, self.root, 100, 100, 300, 200, 0, 0, 0xffffff)
        self.x.XStoreName(self.dpy, w, title.encode())
        self.x.XMapWindow(self.dpy, w)
        self.x.XSync(self.dpy, 0)
        wait_for(lambda: "WM_STATE(WM_STATE)" in self.desktop.xprop(w, "WM_STATE"),
                 10, f"the window manager to manage {title}")
        return w

    def destroy(self, w):
        self.x.XDestroyWindow(self.dpy, w)
        self.x.XSync(self.dpy, 0)

    def send(self, window, message_type, *data):
        """A client message to the root window about `window`, as EWMH asks."""
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        # XClientMessageEvent on LP64: type, serial, send_event, display,
        # window, message_type, format, then five longs.
        struct.pack_into("i", event, 0, CLIENT_MESSAGE)
        struct.pack_into("Q", event, 32, window)
        struct.pack_into("Q", event, 40, self.atom(message_type))
        struct.pack_into("i", event, 48, 32)
        struct.pack_into("5q", event, 56, *(list(data) + [0] * (5 - len(data))))
        self.x.XSendEvent(self.dpy, self.root, 0, SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK, event)
        self.x.XSync(self.dpy, 0)

    def set_property(self, w, name, type_name, items):
        """Writes a format-32 property directly, as any client may."""
        values = (ctypes.c_ulong * max(len(items), 1))(*items)
        self.x.XChangeProperty(self.dpy, w, self.atom(name), self.atom(type_name), 32, PROP_MODE_REPLACE,
                               values, len(items))
        self.x.XSync(self.dpy, 0)

    def activate(self, w):
        self.send(w, "_NET_ACTIVE_WINDOW", SOURCE_PAGER, 0, 0)
        wait_for(lambda: self.desktop.active_window() == w, 10, f"window {w:#x} to be active")

    def change_state(self, w, action, *states):
        atoms = [self.atom(s) for s in states] + [0] * (2 - len(states))
        self.send(w, "_NET_WM_STATE", action, atoms[0], atoms[1], SOURCE_PAGER)

    def states(self, w):
        return self.desktop.xprop(w, "_NET_WM_STATE")

    def minimise(self, w):
        self.send(w, "WM_CHANGE_STATE", ICONIC_STATE)


class Probe:
    """The watch on its own connection; its answers, one per line."""

    def __init__(self, desktop):
        self.proc = desktop.spawn([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        own = self.next_line()
        self.own = int(own.split()[1])
        assert self.next_line() == "ready"

    def order(self, line):
        self.proc.stdin.write(line.encode() + b"\n")
        self.proc.stdin.flush()

    def map_own(self):
        self.order("map-own")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.decode().strip())
        self.lines.put(None)

    def next_line(self, timeout=10):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"the probe said nothing for {timeout}s") from None
        if line is None:
            raise AssertionError(f"the probe ended (exit {self.proc.wait()})")
        return line


class WatchUnderWm:
    WM = None

    def setUp(self):
        self.desktop = WmDesktop(self.WM)
        self.desktop.start()
        self.addCleanup(self.desktop.stop)
        self.clients = Clients(self.desktop)
        self.addCleanup(self.clients.close)
        # Openbox leaves the id of the desktop's first window (made and
        # closed while the desktop starts) as the active one, and the test's
        # first window gets the same id anew: the watch must not take it for
        # the window it already knew. The probe maps its own window later, so
        # that the active window goes straight from the old id to the new.
        self.probe = Probe(self.desktop)

    def expect(self, answer, what):
        try:
            line = self.probe.next_line()
        except AssertionError as e:
            raise AssertionError(f"{what}: {e}\n{self.desktop.desktop_state()}\n"
                                 f"{self.desktop.xprop_root('_NET_ACTIVE_WINDOW')}"
                                 f"{self.clients.states(self.desktop.active_window())}") from None
        self.assertEqual(line, answer, what)

    def test_focus_state_and_closing(self):
        c = self.clients
        a = c.make("A")
        c.activate(a)
        # Maximised is no full-screen: the answer stays until A is made
        # full-screen, and comes back when A is maximised again.
        c.change_state(a, ADD, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
        wait_for(lambda: "MAXIMIZED_HORZ" in c.states(a), 10, "A maximised")
        c.change_state(a, ADD, "_NET_WM_STATE_FULLSCREEN")
        self.expect("full", "A made full-screen")
        c.change_state(a, REMOVE, "_NET_WM_STATE_FULLSCREEN")
        self.expect("not-full", "A maximised again")
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", c.states(a))
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", c.states(a))
        self.assertEqual(self.desktop.active_window(), a)
        c.change_state(a, ADD, "_NET_WM_STATE_FULLSCREEN")
        self.expect("full", "A full-screen again")

        # The focus moves to another window, to the program's own, and back.
        b = c.make("B")
        c.activate(b)
        self.expect("not-full", "B active, A full-screen behind it")
        c.activate(a)
        self.expect("full", "A active again")
        self.probe.map_own()
        wait_for(lambda: "WM_STATE(WM_STATE)" in self.desktop.xprop(self.probe.own, "WM_STATE"),
                 10, "the probe's own window to be managed")
        c.activate(self.probe.own)
        self.expect("not-full", "the program's own window active")
        c.activate(a)
        self.expect("full", "A active once more")

        # A full-screen window that closes, and one that is minimised.
        c.destroy(a)
        self.expect("not-full", "A closed")
        c.activate(b)
        c.change_state(b, ADD, "_NET_WM_STATE_FULLSCREEN")
        self.expect("full", "B made full-screen")
        c.minimise(b)
        self.expect("not-full", "B minimised")

    def test_any_active_window_named_leaves_the_watch_working(self):
        # Whatever the root's _NET_ACTIVE_WINDOW says for a moment (a desktop
        # names the root window when nothing has the focus), the watch goes
        # on answering when a full-screen window is active again. B is
        # activated in between, as the window manager may not name again the
        # window it thinks still has the focus.
        c = self.clients
        a, b = c.make("A"), c.make("B")
        gone = c.make("gone")
        c.destroy(gone)
        c.activate(a)
        c.change_state(a, ADD, "_NET_WM_STATE_FULLSCREEN")
        self.expect("full", "A made full-screen")
        for what, type_name, items in [
                ("the root window", "WINDOW", [c.root]),
                ("a window that is gone", "WINDOW", [gone]),
                ("the program's own window", "WINDOW", [self.probe.own]),
                ("no window", "WINDOW", [0]),
                ("no item", "WINDOW", []),
                ("another type", "CARDINAL", [a])]:
            with self.subTest(what):
                c.set_property(c.root, "_NET_ACTIVE_WINDOW", type_name, items)
                self.expect("not-full", f"{what} named active")
                c.activate(b)
                c.activate(a)
                self.expect("full", f"A active again after {what}")

    def test_full_screen_after_many_states(self):
        # A window may carry any number of states: the full-screen one is
        # seen wherever in the list it is.
        c = self.clients
        a = c.make("A")
        c.activate(a)
        others = [c.atom(f"KW_TEST_STATE_{i}") for i in range(80)]
        c.set_property(a, "_NET_WM_STATE", "ATOM", others + [c.atom("_NET_WM_STATE_FULLSCREEN")])
        self.expect("full", "full-screen as the 81st state")
        c.set_property(a, "_NET_WM_STATE", "ATOM", others)
        self.expect("not-full", "the 81st state gone")

    def test_an_ended_watch_leaves_the_owners_own_selection(self):
        # The owner selects on the root window after the watch started: the
        # watch takes back only what it added.
        self.probe.order("select-root")
        self.probe.order("end-watch")
        line = self.probe.next_line()
        while line.startswith("not-claimed"):  # the owner's own focus events
            line = self.probe.next_line()
        self.assertTrue(line.startswith("root-mask "), line)
        mask = int(line.split()[1])
        self.assertEqual(mask, FOCUS_CHANGE_MASK, f"{mask:#x}")


class Openbox(WatchUnderWm, unittest.TestCase):
    WM = ["openbox", "--sm-disable"]


class IceWM(WatchUnderWm, unittest.TestCase):
    WM = ["icewm"]


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
