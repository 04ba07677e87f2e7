#!/usr/bin/python3
"""Wakeups of a resting fish on the Wayland desktops, per pointer source.

On headless KWin and GNOME Shell (tests/e2e/linux/wayland_rig.py: XWayland, a
native weston-terminal over the screen), the fish is started with its
default settings, the pointer parked over the terminal; once the fish holds
beside it, the context switches of every thread of the program are counted
for a while (`/proc/PID/task/*/status`), then the pointer moves away and the
time until the fish moves is taken. The compositor-fed sources push only
changes, so a resting fish should not wake at all.

Usage: /usr/bin/python3 bench/wayland_rest.py build/linux [seconds]
(the distribution's Python: python3-dbus; scripts/deps test installs the rest)
"""
import glob
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "linux"))
import wayland_rig  # noqa: E402
from wayland_rig import GnomeSession, KWinSession, wait_for  # noqa: E402

PARK = (400, 300)
AWAY = (700, 600)


def wakeups(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        with open(path) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                    total += int(line.split()[1])
    return total


def measure(session, binary, seconds, **env):
    session.start()
    session.start_terminal()
    try:
        session.move_pointer(*PARK)
        os.makedirs(session.path("config", "kettlewing"), exist_ok=True)
        p = session.spawn([binary], "kettlewing.log", env=session.env(**env))
        wid = session.fish_window(p)
        # Held: the same place for a whole second (a stop lasts 0.5 s).
        seen = [None]

        def held():
            now, before = session.geometry(wid), seen[0]
            seen[0] = now
            return now == before
        wait_for(held, 60, "the fish to hold", interval=1.0)
        w0 = wakeups(p.pid)
        time.sleep(seconds)  # a benchmark's measuring window, not a test's wait
        rest = (wakeups(p.pid) - w0) / seconds
        at = session.geometry(wid)
        moved = time.monotonic()
        session.move_pointer(*AWAY)
        try:
            wait_for(lambda: session.geometry(wid) != at, 5, "the fish to move", interval=0.005)
            wake = f"{(time.monotonic() - moved) * 1000:.0f} ms"
        except wayland_rig.Timeout:
            wake = "not within 5 s"
        p.terminate()
        p.wait(10)
        return rest, wake
    finally:
        session.stop()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/linux")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    binary = os.path.join(build, "kettlewing")
    mover = os.path.join(build, "tests", "e2e", "linux", "kwin_pointer_mover")
    print("| desktop | pointer from | wakeups per s at rest | pointer moves away: the fish moves after |")
    print("|---|---|---|---|")
    for name, make, source in (("KWin 5.27", lambda: KWinSession(mover), "KWin script"),
                               ("KWin 5.27", lambda: KWinSession(mover), "x11"),
                               ("GNOME Shell 43", GnomeSession, "Shell extension"),
                               ("GNOME Shell 43", GnomeSession, "x11")):
        env = {"KETTLEWING_POINTER_SOURCE": "x11"} if source == "x11" else {}
        rest, wake = measure(make(), binary, seconds, **env)
        label = "X server (forced)" if source == "x11" else source
        print(f"| {name} | {label} | {rest:.2f} | {wake} |", flush=True)


if __name__ == "__main__":
    main()
