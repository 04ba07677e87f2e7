"""The fish beside oneko, the classic X11 cat that chases the pointer, on one
X server, in the same seconds, after the same pointer.

    scripts/deps bench                        # Xvfb, xdotool, oneko
    python3 bench/vs_oneko.py [--quick] [BUILD_DIR]

BUILD_DIR defaults to build/linux and needs kettlewing and bench/xwatch (a
Release build). oneko is only the yardstick: it polls the pointer 8 times a
second whatever happens; nothing of it goes into the program.

Phases (30 s each, 10 s with --quick), the pointer moved as a pointing device
moves it (XTest):
  chasing   the pointer jumps to the next of a fixed round of places every 2 s
  holding   the pointer parked beside the fish once it has arrived
  asleep    the fish clicked asleep, the pointer still
  flight    the fish alone with NotStop=1, the pointer out of reach on a wide
            screen: every tick moves it, so wakeups per move are per tick
  watched   the fish alone under openbox, holding beside the pointer with an
            xterm active: its full-screen watch selects the root window's and
            the active window's property changes, which nothing makes
  hidden    the same, the xterm made full-screen: the fish withdrawn, its
            timer stopped, waiting for the xterm to leave full-screen
For each: CPU seconds per second (run time of every thread, from
/proc/PID/task/*/schedstat: the same time as utime+stime, to the nanosecond),
wakeups per second (voluntary + involuntary context switches of every
thread, the involuntary ones also alone), window moves per second (as the X
server reports them), and per move. Then resident and anonymous memory of a
fish that has never opened its menu or settings window, and after it has.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402

ONEKO = "/usr/games/oneko"
FISH_NAME = "Kettlewing"
CAT_NAME = "oneko"  # its window is named after argv[0]
SETTINGS_NAME = "Kettlewing 設定"

# Where the pointer jumps while chasing: far apart, so both keep running.
ROUND = [(1100, 650), (180, 620), (1000, 140), (260, 180), (700, 420), (1180, 300)]


class Counters:
    """CPU time and context switches of every thread of a process."""

    def __init__(self, pid):
        self.pid = pid

    def read(self):
        cpu_ns = voluntary = involuntary = 0
        task_dir = f"/proc/{self.pid}/task"
        for tid in os.listdir(task_dir):
            try:
                with open(f"{task_dir}/{tid}/schedstat") as f:
                    cpu_ns += int(f.read().split()[0])
                with open(f"{task_dir}/{tid}/status") as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches:"):
                            voluntary += int(line.split()[1])
                        elif line.startswith("nonvoluntary_ctxt_switches:"):
                            involuntary += int(line.split()[1])
            except FileNotFoundError:  # a thread that just ended
                pass
        return cpu_ns / 1e9, voluntary, involuntary

    def memory_kb(self):
        out = {}
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                key = line.split(":")[0]
                if key in ("VmRSS", "RssAnon"):
                    out[key] = int(line.split()[1])
        return out


def watch_moves(desktop, build, name, seconds):
    """xwatch, started now: the moves of the window `name` for `seconds`."""
    return subprocess.Popen([os.path.join(build, "bench", "xwatch"), "moves", name, str(seconds)],
                            env=desktop.env(), stdout=subprocess.PIPE, text=True)


def measure(desktop, build, who, seconds, pointer_script=None):
    """Runs `pointer_script(stop)` while measuring every process of `who`."""
    watchers = {name: watch_moves(desktop, build, name, seconds) for name in who}
    time.sleep(0.3)  # the watchers have found their windows
    stop = threading.Event()
    mover = threading.Thread(target=pointer_script, args=(stop,)) if pointer_script else None
    before = {name: c.read() for name, c in who.items()}
    t0 = time.monotonic()
    if mover:
        mover.start()
    time.sleep(seconds - 0.3)
    after = {name: c.read() for name, c in who.items()}
    span = time.monotonic() - t0
    stop.set()
    if mover:
        mover.join()
    result = {}
    for name in who:
        moves = len(watchers[name].communicate(timeout=30)[0].splitlines())
        cpu = after[name][0] - before[name][0]
        vol = after[name][1] - before[name][1]
        invol = after[name][2] - before[name][2]
        result[name] = {"cpu": cpu / span, "wakeups": (vol + invol) / span,
                        "involuntary": invol / span, "moves": moves / span,
                        "cpu_per_move_ms": cpu * 1000 / moves if moves else float("nan"),
                        "wakeups_per_move": (vol + invol) / moves if moves else float("nan")}
    return result


def fish_config(tmp, ini):
    os.makedirs(os.path.join(tmp, "config", "kettlewing"), exist_ok=True)
    os.makedirs(os.path.join(tmp, "run"), mode=0o700, exist_ok=True)
    with open(os.path.join(tmp, "config", "kettlewing", "kettlewing.ini"), "w") as f:
        f.write(ini)
    # Japanese texts, whatever the machine's language: the menu's key for
    # the settings is "c" and their window's title SETTINGS_NAME.
    return {"XDG_CONFIG_HOME": os.path.join(tmp, "config"),
            "XDG_RUNTIME_DIR": os.path.join(tmp, "run"), "LANGUAGE": "ja"}


def fish_position(desktop, wid):
    return desktop.geometry(wid)[:2]


def wait_still(desktop, wid, seconds=0.6, timeout=30):
    """Waits until the window has not moved for `seconds`; its position."""
    def still():
        first = fish_position(desktop, wid)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if fish_position(desktop, wid) != first:
                return None
            time.sleep(0.05)
        return first
    return wait_for(still, timeout, "the fish to stay put")


def side_by_side(build, seconds):
    rows = {}
    with Desktop(wm=False) as d, tempfile.TemporaryDirectory(prefix="kw-vs-") as tmp:
        d.move_pointer(*ROUND[-1])
        fish = d.spawn([os.path.join(build, "kettlewing")], env=d.env(**fish_config(tmp, "")))
        cat = d.spawn([CAT_NAME], executable=ONEKO, env=d.env())
        fid = wait_for(lambda: d.windows(name=FISH_NAME, pid=fish.pid), 10, "the fish")[0]
        wait_for(lambda: d.windows(name=CAT_NAME), 10, "the cat")
        who = {FISH_NAME: Counters(fish.pid), CAT_NAME: Counters(cat.pid)}
        time.sleep(2)  # past start-up

        def chase(stop):
            i = 0
            while not stop.is_set():
                d.move_pointer(*ROUND[i % len(ROUND)])
                i += 1
                stop.wait(2.0)
        rows["chasing"] = measure(d, build, who, seconds, chase)
        memory = {"fish, menu and settings never opened": who[FISH_NAME].memory_kb(),
                  "oneko": who[CAT_NAME].memory_kb()}

        # Holding: the pointer beside the fish, once it is where it goes.
        x, y = fish_position(d, fid)
        d.move_pointer(x + 10, y + 10)
        wait_still(d, fid)
        time.sleep(1)  # the cat arrives too
        rows["holding"] = measure(d, build, who, seconds)

        # Asleep: a click on the fish's body; the pointer stays still.
        x, y = fish_position(d, fid)
        d.click(x + 40, y + 45)
        time.sleep(1.5)  # the click's repaint, and the cat falls asleep
        rows["asleep"] = measure(d, build, who, seconds)

        # The menu, then the settings window, opened once.
        d.click(x + 40, y + 45, button=3)
        wait_for(lambda: len(d.windows(pid=fish.pid)) > 1, 10, "the fish's menu")
        d.key("c")
        wait_for(lambda: d.windows(name=SETTINGS_NAME), 10, "the settings window")
        time.sleep(1)
        memory["fish, menu and settings opened once"] = who[FISH_NAME].memory_kb()
    return rows, memory


def flight(build, seconds):
    with Desktop(wm=False, width=16000, height=1200) as d, \
            tempfile.TemporaryDirectory(prefix="kw-vs-") as tmp:
        d.move_pointer(15999, 1199)
        fish = d.spawn([os.path.join(build, "kettlewing")],
                       env=d.env(**fish_config(tmp, "[Fish]\nNotStop=1\n")))
        wait_for(lambda: d.windows(name=FISH_NAME, pid=fish.pid), 10, "the fish")
        time.sleep(2)
        return measure(d, build, {FISH_NAME: Counters(fish.pid)}, seconds)


def watched(build, seconds):
    """The fish alone at rest with its full-screen watch on, then hidden."""
    rows = {}
    with Desktop(wm=True) as d, tempfile.TemporaryDirectory(prefix="kw-vs-") as tmp:
        d.move_pointer(40, 40)
        fish = d.spawn([os.path.join(build, "kettlewing")], env=d.env(**fish_config(tmp, "")))
        fid = wait_for(lambda: d.windows(name=FISH_NAME, pid=fish.pid), 10, "the fish")[0]
        term = d.spawn(["xterm", "-T", "Term", "-geometry", "80x24+400+300"], env=d.env())
        tid = wait_for(lambda: d.windows(name="Term"), 10, "the xterm")[0]
        d.run("wmctrl", "-i", "-a", hex(tid))
        wait_for(lambda: d.active_window() == tid, 10, "the xterm to be active")
        x, y = fish_position(d, fid)
        d.move_pointer(x + 10, y + 10)
        wait_still(d, fid)
        time.sleep(1)
        who = {FISH_NAME: Counters(fish.pid)}
        rows["watched"] = measure(d, build, who, seconds)
        d.run("wmctrl", "-i", "-r", hex(tid), "-b", "add,fullscreen")
        wait_for(lambda: not d.windows(name=FISH_NAME, pid=fish.pid), 10, "the fish to hide")
        time.sleep(1)
        rows["hidden"] = measure(d, build, who, seconds)
        term.kill()
    return rows


def ratio(a, b):
    return f"{a / b:7.2f}" if b else "      -"


def main():
    quick = "--quick" in sys.argv
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = os.path.abspath(args[0]) if args else os.path.join(HERE, "..", "build", "linux")
    seconds = 10 if quick else 30
    if not os.access(ONEKO, os.X_OK):
        sys.exit(f"{ONEKO} is missing: scripts/deps bench installs it")

    rows, memory = side_by_side(build, seconds)
    rows["flight"] = flight(build, seconds)
    rows.update(watched(build, seconds))

    print(f"{'phase':9} {'measure':22} {'fish':>10} {'oneko':>10} {'ratio':>7}")
    for phase, r in rows.items():
        f, c = r[FISH_NAME], r.get(CAT_NAME)
        for key, label, fmt in (("cpu", "CPU s per s", "{:.4f}"),
                                ("wakeups", "wakeups per s", "{:.1f}"),
                                ("involuntary", "  of them involuntary", "{:.1f}"),
                                ("moves", "moves per s", "{:.1f}"),
                                ("cpu_per_move_ms", "CPU ms per move", "{:.3f}"),
                                ("wakeups_per_move", "wakeups per move", "{:.2f}")):
            theirs = fmt.format(c[key]) if c else ""
            print(f"{phase:9} {label:22} {fmt.format(f[key]):>10} {theirs:>10} "
                  f"{ratio(f[key], c[key]) if c else '':>7}")
    print()
    print(f"{'resident memory':40} {'VmRSS MB':>9} {'RssAnon MB':>10}")
    for who, m in memory.items():
        print(f"{who:40} {m.get('VmRSS', 0) / 1024:9.1f} {m.get('RssAnon', 0) / 1024:10.1f}")


if __name__ == "__main__":
    main()
