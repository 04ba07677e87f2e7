"""The fish under real window managers: one table of checks, run on each.

`python3 test_desktops.py path/to/kettlewing WM [unittest args]`, WM one of
window_managers.RECIPES (openbox, openbox+picom, xfwm4, kwin_x11, mutter,
i3, icewm, fluxbox). Each test has its own Xvfb with that window manager and
a tray (the window manager's own, or tint2), its own home, runtime folder and,
where the window manager needs one, session bus.

Per window manager:
- the fish appears borderless and follows the pointer;
- a terminal keeps the keyboard through the fish's start, a click, a drag, a
  wake and the window switcher (what is typed arrives);
- the fish is in no task list, and the quit question and the settings window
  have no taskbar entry of their own;
- the fish stays above a window raised over it;
- the quit question stays above a fish that comes to the pointer on its
  buttons, and the button under both takes the click;
- a minimised settings window comes back when the settings are opened (and
  where the window manager refuses to minimise it, it stays in reach);
- with NoTaskTray=1 the program has one taskbar entry, "Pompitt", with the icon;
- under a compositor the fish casts no shadow outside its outline;
- the tray icon docks and its right press opens the menu.
"""
import os
import re
import sys

import rig
from rig import QUESTION, SETTINGS, FishTest, Timeout, wait_exit, wait_for
from window_managers import RECIPES, WmDesktop, buttons, typing_reaches

BODY = (30, 35)
BODY2 = (45, 45)  # far enough from BODY that a click there is no double-click
ON_MARK = (22, 20)
FAR = (1000, 600)
# Where a started fish is brought to hold: away from the screen's corners,
# where KWin keeps a window of its own (36 x 36 px at the top left, its hot
# corner) that may lie above the fish and take the clicks meant for it.
AWAY = (120, 120)

RECIPE = None  # set from the command line
# How long a step may take: a compositing window manager on a loaded machine
# is slow to show a window or a frame.
WAIT = 30


class DesktopTest(FishTest):
    def make_desktop(self):
        return WmDesktop(RECIPE, *self.screen, tray=True)

    # -- helpers -------------------------------------------------------------------
    def start_terminal(self, geometry="50x8+400+300"):
        """A terminal with the keyboard focus; what is typed into it lands in a file."""
        d = self.desktop
        self.typed = os.path.join(self.tmp, "typed.txt")
        open(self.typed, "w").close()
        term = d.spawn(["xterm", "-geometry", geometry, "-e", "sh", "-c", f"exec cat >> {self.typed}"])
        # Managed first: a window manager may drop an activation of a window
        # it does not manage yet (under KWin the first word typed was lost).
        self.terminal = wait_for(lambda: d.managed(term.pid), WAIT, "the window manager to manage the terminal")[0]
        self.activate_terminal()
        self.words = 0
        self.assert_terminal_types("at first")

    def activate_terminal(self):
        """Asks the window manager to activate the terminal, as a pager does,
        and waits until the keyboard focus is in it."""
        d = self.desktop
        d.run("xdotool", "windowactivate", str(self.terminal), check=False)
        frame = d.top_level(self.terminal)

        def focused():
            focus = d.focus()  # 0: none, 1: the pointer's window
            return focus > 1 and d.top_level(focus) == frame
        wait_for(focused, WAIT, "the keyboard focus in the activated terminal")

    def assert_terminal_types(self, when):
        """What the keyboard types reaches the terminal, not the fish."""
        self.words += 1
        with self.subTest(focus=when):
            d = self.desktop
            self.assertNotEqual(d.focus(), getattr(self, "fish", -1))
            try:
                typing_reaches(d, self.typed, f"word{self.words}")
            except Timeout as e:
                focus = d.focus()
                raise Timeout(f"{e}; the focus: {focus} {d.run('xdotool', 'getwindowname', str(focus), check=False).strip()!r}, "
                              f"the terminal: {self.terminal} (in {d.top_level(self.terminal)}), "
                              f"the active window: {d.active_window()}") from None

    def put_to_sleep(self, wid):
        """Clicks the fish where it holds under the pointer and waits for its
        sleep mark."""
        d = self.desktop
        x, y = self.catch(wid, BODY, WAIT)
        at = self.position(wid)
        d.click(x, y)
        try:
            self.wait_asleep(wid, WAIT)
        except Timeout as e:
            raise Timeout(f"{e}; clicked at {x},{y} with the fish at {at}, now at {self.position(wid)}; "
                          f"under the click: {d.window_under_pointer(x, y)} (the fish: {wid}, in "
                          f"{d.top_level(wid)}); {self.mark_pixels(wid)} mark pixels") from None

    def start_managed_fish(self, pointer=AWAY, **kw):
        """Starts the program, waits until the window manager manages the
        fish, and brings the fish to hold at `pointer`."""
        p = self.launch(pointer=pointer, **kw)
        wid = self.fish_window(p, WAIT)
        d = self.desktop
        wait_for(lambda: d.top_level(wid) in d.client_list() or wid in d.client_list(), WAIT,
                 "the window manager to list the fish")
        self.fish = wid
        self.hold_over(wid, pointer)
        return p, wid

    def menu_item(self, p, wid, key):
        """Opens the fish's menu and picks an item by its key."""
        known = [wid] + self.desktop.windows(pid=p.pid)
        self.click(*self.catch(wid, BODY, WAIT), button=3)
        self.popup(p, known=known, timeout=WAIT)
        self.desktop.key(key)

    def hold_over(self, wid, point):
        """Moves the pointer to `point` and waits until the fish holds there:
        its corner within 50 pixels of the pointer, and still."""
        d = self.desktop
        d.move_pointer(*point)
        seen = [None]

        def held():
            now, before = d.geometry(wid), seen[0]
            seen[0] = now
            near = abs(now[0] - point[0]) < 50 and abs(now[1] - point[1]) < 50
            return near and now == before and now
        return wait_for(held, WAIT, "the fish to hold at the pointer", interval=0.15)

    def fish_over(self, wid, rect):
        """Brings the flying fish to the pointer on `rect` (x, y, w, h), coming
        from above left, until some of its opaque pixels lie within `rect`;
        returns the screen point of one of them."""
        d = self.desktop
        x, y, w, h = rect
        for target in ((x + w // 2, y + h // 2), (x + w // 4, y + h - 2), (x + 3 * w // 4, y + h - 2)):
            self.hold_over(wid, (max(target[0] - 150, 0), max(target[1] - 120, 0)))
            fx, fy, _, _ = self.hold_over(wid, target)
            spots = sorted((fx + c, fy + r) for c, r in d.outline(wid)
                           if x <= fx + c < x + w and y <= fy + r < y + h)
            if spots:
                return spots[len(spots) // 2]
        self.fail(f"the fish never came over {rect}")

    def settled_white(self, wid):
        """The place of a white window once the window manager has placed it
        and the screen shows it there: KWin maps a new window at 0,0 and
        moves it to its place a moment later."""
        d = self.desktop
        seen = [None]

        def settled():
            now, before = d.geometry(wid), seen[0]
            seen[0] = now
            x, y, w, h = now
            corners = [d.grab(px, py, 1, 1)[0][0] for px, py in
                       ((x + 2, y + 2), (x + w - 3, y + 2), (x + 2, y + h - 3), (x + w - 3, y + h - 3))]
            return now == before and all(sum(px) >= 735 for px in corners) and now
        return wait_for(settled, WAIT, "the white window in its place", interval=0.1)

    # -- the table ----------------------------------------------------------------------
    def test_borderless_and_follows_the_pointer(self):
        d = self.desktop
        p, wid = self.start_managed_fish()
        x, y, w, h = d.geometry(wid)
        self.assertEqual((w, h), (79, 61))
        self.assertEqual(d.geometry(d.top_level(wid)), (x, y, w, h), "a frame around the fish")
        d.move_pointer(*FAR)
        wait_for(lambda: d.geometry(wid)[0] > x + 100, WAIT, "the fish to fly after the pointer")
        self.assertEqual(self.quit(p), 0)

    def test_the_keyboard_stays_with_the_terminal(self):
        d = self.desktop
        self.start_terminal()
        p, wid = self.start_managed_fish()
        self.assert_terminal_types("start")
        self.put_to_sleep(wid)
        self.assert_terminal_types("click")
        x, y = self.position(wid)
        grab = (x + ON_MARK[0], y + ON_MARK[1])
        self.drag(wid, grab, (grab[0] + 120, grab[1] + 80), WAIT)
        self.wait_asleep(wid, WAIT)
        self.assert_terminal_types("drag")
        x, y = self.position(wid)
        d.click(x + BODY[0], y + BODY[1])
        self.wait_awake(wid, WAIT)
        self.assert_terminal_types("wake")
        # The fish's menu, dismissed and then with Sleep chosen: the keyboard
        # goes back to where it was.
        for key, when in (("Escape", "menu dismissed"), ("s", "menu: sleep")):
            known = [wid] + d.windows(pid=p.pid)
            self.click(*self.catch(wid, BODY, WAIT), button=3)
            menu = self.popup(p, known=known, timeout=WAIT)
            d.key(key)
            wait_for(lambda: menu not in d.windows(pid=p.pid), WAIT, "the menu to close")
            self.assert_terminal_types(when)
        self.wait_asleep(wid, WAIT)
        if RECIPE.switcher:
            d.key(RECIPE.switcher)
            # The switcher holds the keyboard until it has chosen.
            wait_for(d.keyboard_free, WAIT, "the window switcher to let go of the keyboard")
            self.assert_terminal_types("window switcher")
            self.assertNotEqual(d.active_window(), wid)
        self.assertEqual(self.quit(p), 0)

    def test_no_task_list_entry_for_the_fish_its_question_or_its_settings(self):
        d = self.desktop
        p, wid = self.start_managed_fish()
        self.assertEqual(d.task_list(p.pid), [])
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", d.xprop(wid, "_NET_WM_STATE"))
        self.menu_item(p, wid, "c")
        settings = self.window(SETTINGS, WAIT)
        self.menu_item(p, wid, "x")
        box = self.window(QUESTION, WAIT)
        wait_for(lambda: box in d.client_list() or d.top_level(box) in d.client_list(), WAIT,
                 "the question to be managed")
        self.assertEqual(d.task_list(p.pid), [], "listed while the question and settings are open")
        self.assertIn(settings, d.windows(pid=p.pid))
        d.key("alt+n")
        self.gone(QUESTION, WAIT)
        self.assertEqual(self.quit(p), 0)

    def test_above_a_window_raised_over_it(self):
        d = self.desktop
        self.start_terminal("80x24+0+0")  # where the fish comes
        p, wid = self.start_managed_fish()
        self.put_to_sleep(wid)
        # A click on the terminal beside the fish raises it, and the window
        # manager is asked to activate it too.
        tx, ty, tw, th = d.geometry(self.terminal)
        d.click(tx + tw - 40, ty + th - 40)
        self.activate_terminal()
        self.assert_terminal_types("terminal raised")
        self.assertTrue(d.is_above(wid, self.terminal), "the terminal raised over the fish")
        fx, fy = self.position(wid)
        under = d.window_under_pointer(fx + BODY[0], fy + BODY[1])
        self.assertIn(under, (wid, d.top_level(wid)), d.run("xwininfo", "-id", str(under), check=False)
                      + d.run("xwininfo", "-root", "-children", check=False))
        self.assertEqual(self.quit(p), 0)

    def test_the_question_is_above_the_fish_and_its_buttons_take_a_click(self):
        d = self.desktop
        p, wid = self.start_managed_fish()
        self.put_to_sleep(wid)
        # The double-click on a sleeping fish wakes it: it flies while asked.
        x, y = self.position(wid)
        d.click(x + BODY2[0], y + BODY2[1], repeat=2)
        box = self.window(QUESTION, WAIT)
        wait_for(lambda: d.active_window() in (box, d.top_level(box)) or d.focus() == box, WAIT,
                 "the question to have the focus")
        # Found once the box is drawn (a compositor may show it a little later).
        yes, no = wait_for(lambda: buttons(d, box), WAIT, "the question's buttons")
        spot = self.fish_over(wid, no)
        self.shot(f"question-{RECIPE}")
        self.assertTrue(d.is_above(box, wid), "the fish over the question")
        # The button takes the click where the fish's own pixels lie under it.
        self.assertIn(d.window_under_pointer(*spot), (box, d.top_level(box)))
        d.click(*spot)
        self.gone(QUESTION, WAIT)
        self.wait_asleep(wid, WAIT)  # No: asleep as before the double-click
        self.assertIsNone(p.poll())
        # The fish is back on top of the other windows.
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in d.xprop(wid, "_NET_WM_STATE"), WAIT,
                 "the fish above the others again")
        self.assertEqual(self.quit(p), 0)

    def test_a_minimised_settings_window_comes_back(self):
        d = self.desktop
        p, wid = self.start_managed_fish()
        self.menu_item(p, wid, "c")
        win = self.window(SETTINGS, WAIT)
        wait_for(lambda: "Normal" in d.xprop(win, "WM_STATE"), WAIT, "the settings window managed")
        # Asked to minimise it as its title bar's button would (WM_CHANGE_STATE),
        # also where the window manager offers no such button for it; once it
        # manages a window mapped after the request, it has answered.
        d.run("xdotool", "windowminimize", str(win))
        d.wait_wm_manages(WAIT)
        if "Iconic" in d.xprop(win, "WM_STATE"):
            self.menu_item(p, wid, "c")
            wait_for(lambda: "Normal" in d.xprop(win, "WM_STATE") and win in d.windows(name=SETTINGS), WAIT,
                     "the settings window back")
            wait_for(lambda: d.active_window() == win or d.focus() == win, WAIT,
                     "the settings window to have the focus")
        else:
            # Refused (i3 minimises nothing, mutter and IceWM no dialog that
            # has an owner): the window is still in reach.
            self.assertIn("Normal", d.xprop(win, "WM_STATE"))
            self.assertIn(win, d.windows(name=SETTINGS))
        self.assertEqual(self.quit(p), 0)

    def test_one_taskbar_entry_named_pompitt_with_no_task_tray(self):
        d = self.desktop
        self.write_ini("[Unit]\nNoTaskTray=1\n")
        self.start_terminal()
        p, wid = self.start_managed_fish()
        entries = wait_for(lambda: d.task_list(p.pid), WAIT, "the program's taskbar entry")
        self.assertEqual(len(entries), 1, entries)
        self.assertIn('"Pompitt"', d.xprop(entries[0], "_NET_WM_NAME"))
        icon = d.xprop(entries[0], "_NET_WM_ICON")
        self.assertIn("_NET_WM_ICON(CARDINAL)", icon)
        # Nothing of it shows or takes the keyboard.
        self.assert_terminal_types("taskbar entry")
        self.menu_item(p, wid, "c")
        self.window(SETTINGS, WAIT)
        self.assertEqual(d.task_list(p.pid), entries)
        self.assertEqual(self.quit(p), 0)

    def test_no_shadow_outside_the_outline(self):
        """Over a white window, every pixel around the sleeping fish and off
        its outline stays white: no compositor's shadow, rectangular or not.
        (A window, not the root: compositors paint the root themselves.)"""
        d = self.desktop
        white = d.spawn(["xterm", "-bg", "white", "-fg", "white", "-geometry", "80x30+300+200"])
        backdrop = wait_for(lambda: d.windows(pid=white.pid), WAIT, "the white window")[0]
        bx, by, bw, bh = self.settled_white(backdrop)
        centre = (bx + bw // 2, by + bh // 2)
        p, wid = self.start_managed_fish(pointer=centre)
        self.put_to_sleep(wid)
        d.move_pointer(bx + 5, by + 5)
        fx, fy, fw, fh = d.geometry(wid)
        outline = d.outline(wid)
        margin = 30
        self.shot(f"shadow-{RECIPE}")
        rows = d.grab(fx - margin, fy - margin, fw + 2 * margin, fh + 2 * margin)
        dark = [(c - margin, r - margin) for r, row in enumerate(rows) for c, px in enumerate(row)
                if sum(px) < 735 and (c - margin, r - margin) not in outline]
        self.assertEqual(dark[:10], [], f"{len(dark)} dark pixels outside the fish's outline")
        self.assertEqual(self.quit(p), 0)

    def test_tray_icon_docks_and_its_menu_opens(self):
        d = self.desktop
        p, wid = self.start_managed_fish()
        tray = d.tray_owner()

        def docked():
            # A window of the program's in someone else's window: not one the
            # window manager manages for the program, nor inside one.
            root = d.root()
            ours = {d.top_level(w) for w in d.managed(p.pid)}
            return [w for w in d.windows(pid=p.pid) if d.parent(w) != root and d.top_level(w) not in ours]
        icon = wait_for(docked, WAIT, f"the icon in the tray of {RECIPE} (owner {tray:#x})")[0]
        x, y, w, h = d.geometry(icon)
        known = d.windows(pid=p.pid)
        d.click(x + w // 2, y + h // 2, button=3)
        menu = self.popup(p, known=known, timeout=WAIT)
        d.key("Escape")
        wait_for(lambda: menu not in d.windows(pid=p.pid), WAIT, "the menu to close")
        self.assertEqual(self.quit(p), 0)


def main():
    global RECIPE
    args = sys.argv[1:]
    if len(args) < 2 or args[1] not in RECIPES:
        sys.exit(f"usage: {sys.argv[0]} path/to/kettlewing {'|'.join(RECIPES)} [unittest args]")
    rig.BINARY = os.path.abspath(args[0])
    RECIPE = RECIPES[args[1]]
    sys.argv[1:] = args[2:]
    rig.run_tests()


if __name__ == "__main__":
    main()
