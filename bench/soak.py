"""Soak run: the fish flies for a long time while a person plays with it.

    python3 bench/soak.py [MINUTES] [BUILD_DIR]     (default 30 minutes, build/linux)

Intvl 10, the pointer always moving; every few seconds one of: a click (sleep),
a drag of the sleep mark, a click (wake), the settings window opened from the
menu and closed, the quit question asked and declined. Resident memory is
sampled every 10 s; the growth after the first two minutes (warm-up: each
action has happened once, so every window and box has been created) must stay
under 1 MB.
Exits non-zero when the program died or memory grew more.
"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from soak_verdict import verdict  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def asleep(d, x, y):
    """The sleep mark's yellow shows at (16, 16) of the fish window."""
    try:
        rows = d.grab(x + 16, y + 16, 29, 10)
    except Exception:
        return False
    return sum(r > 230 and g > 200 and b < 100 for row in rows for r, g, b in row) > 20


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    build = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(HERE, "..", "build", "linux")
    tmp = tempfile.mkdtemp(prefix="kw-soak-")
    os.makedirs(os.path.join(tmp, "config", "kettlewing"))
    os.mkdir(os.path.join(tmp, "run"), 0o700)
    with open(os.path.join(tmp, "config", "kettlewing", "kettlewing.ini"), "w") as f:
        f.write("[Fish]\nIntvl=10\n")
    with Desktop(tray=True) as d:
        env = d.env(XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_RUNTIME_DIR=os.path.join(tmp, "run"))
        d.move_pointer(600, 400)
        p = d.spawn([os.path.join(build, "kettlewing")], env=env)
        wid = wait_for(lambda: d.windows(name="Kettlewing", pid=p.pid), 10, "the fish")[0]
        start = time.monotonic()
        end = start + minutes * 60
        samples = []
        step = 0
        next_sample = start
        while time.monotonic() < end:
            assert p.poll() is None, "the program died"
            step += 1
            now = time.monotonic()
            if now >= next_sample:
                samples.append((now - start, rss_kb(p.pid)))
                print(f"{(now - start) / 60:6.1f} min  RSS {samples[-1][1] / 1024:7.2f} MB", flush=True)
                next_sample = now + 10
            x, y, _, _ = d.geometry(wid)
            # Whatever the last action left behind: no box stays open, the fish is awake.
            for name in ("確認", "Kettlewing 設定", "Pompitt"):
                for box in d.windows(name=name):
                    if d.geometry(box)[2:] != (1, 1):  # not the program's owner window
                        d.run("xdotool", "windowclose", str(box), check=False)
            if asleep(d, x, y) and 0 <= x < d.width - 80 and 0 <= y < d.height - 80:
                d.run("xdotool", "mousemove", "--sync", str(x + 40), str(y + 45), "click", "1", check=False)
            if os.environ.get("KW_SOAK_VERBOSE"):
                print("step", step, "at", x, y, "windows", d.windows(pid=p.pid), flush=True)
            action = step % 6
            # keep the fish on the screen so it can be clicked
            if not (0 <= x < d.width - 80 and 0 <= y < d.height - 80):
                d.move_pointer(d.width // 2, d.height // 2)
                time.sleep(3)
                continue
            if action == 1:      # sleep, drag the mark somewhere, wake
                d.run("xdotool", "mousemove", "--sync", str(x + 40), str(y + 45), "click", "1", check=False)
                time.sleep(0.5)
                d.run("xdotool", "mousemove", "--sync", str(x + 20), str(y + 20), "mousedown", "1", check=False)
                time.sleep(0.2)
                tx, ty = 300 + step % 400, 200 + step % 300
                for i in range(1, 11):  # a hand moves in steps, not in one jump
                    d.run("xdotool", "mousemove", str(x + 20 + (tx - x - 20) * i // 10),
                          str(y + 20 + (ty - y - 20) * i // 10), check=False)
                    time.sleep(0.03)
                d.run("xdotool", "mouseup", "1", check=False)
                time.sleep(0.5)
                nx, ny, _, _ = d.geometry(wid)
                d.run("xdotool", "mousemove", "--sync", str(nx + 40), str(ny + 45), "click", "1", check=False)
            elif action == 3:    # settings window from the menu, then closed
                d.run("xdotool", "mousemove", "--sync", str(x + 40), str(y + 45), "click", "3", check=False)
                time.sleep(0.4)
                d.run("xdotool", "key", "c", check=False)
                time.sleep(0.6)
                d.run("xdotool", "key", "Escape", check=False)
                d.run("xdotool", "search", "--name", "^Kettlewing 設定$", "windowclose", check=False)
            elif action == 5:    # the quit question, declined
                d.run("xdotool", "mousemove", "--sync", str(x + 40), str(y + 45), "click", "--repeat", "2",
                      "--delay", "80", "1", check=False)
                time.sleep(0.6)
                d.run("xdotool", "key", "n", check=False)
            # the pointer wanders in between, moved as a hand moves it: a fish
            # resting beside it sees only a device's moves, not warps
            for i in range(20):
                d.move_pointer((step * 97 + i * 31) % d.width, (step * 53 + i * 17) % d.height)
                time.sleep(0.1)
        alive = p.poll() is None
        p.terminate()
        p.wait(10)
    sys.exit(verdict(samples, alive))


if __name__ == "__main__":
    main()
