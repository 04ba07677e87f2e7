"""What the running fish costs, measured on a real X server (Xvfb).

    python3 bench/fish_bench.py [--quick] [BUILD_DIR]

BUILD_DIR defaults to build/linux (with build/linux/kettlewing and
build/linux/bench/xwatch). Prints one table; docs/performance.md explains it.
The reference desktop pet's figures are the ones measured on this machine
type and recorded in docs/performance.md (REFERENCE below).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402

# The classic cursor-chasing pet, as recorded in docs/performance.md.
REFERENCE = {"cpu_s_per_s": 0.05 / 30, "moves_per_s": 8.0, "rss_mb": 3.3}

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise KeyError(key)


def wakeups(pid):
    return status(pid, "voluntary_ctxt_switches") + status(pid, "nonvoluntary_ctxt_switches")


class Fish:
    def __init__(self, desktop, build, ini):
        self.tmp = tempfile.mkdtemp(prefix="kw-bench-")
        os.makedirs(os.path.join(self.tmp, "config", "kettlewing"))
        os.mkdir(os.path.join(self.tmp, "run"), 0o700)
        with open(os.path.join(self.tmp, "config", "kettlewing", "kettlewing.ini"), "w") as f:
            f.write(ini)
        self.desktop = desktop
        self.env = desktop.env(XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                               XDG_RUNTIME_DIR=os.path.join(self.tmp, "run"))
        self.build = build

    def start(self):
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen([os.path.join(self.build, "kettlewing")], env=self.env)
        return self.proc

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def watch_moves(desktop, build, seconds):
    out = subprocess.run([os.path.join(build, "bench", "xwatch"), "moves", "Kettlewing",
                          str(seconds)], env=desktop.env(), capture_output=True, text=True,
                         timeout=seconds + 30).stdout
    return [tuple(float(v) for v in line.split()) for line in out.splitlines()]


def sweep_pointer(desktop, stop, w, h):
    """Moves the pointer around the screen like a person would, until stop."""
    i = 0
    while not stop.is_set():
        i += 1
        x = (i * 37) % w
        y = (i * 23) % h
        desktop.move_pointer(x, y)  # as a device moves it: a resting fish sees it
        stop.wait(0.05)


def flight(build, intvl, seconds):
    """CPU and moves over `seconds` of flight with the pointer moving."""
    with Desktop(wm=False) as d:
        fish = Fish(d, build, f"[Fish]\nIntvl={intvl}\n")
        d.move_pointer(640, 400)
        p = fish.start()
        wait_for(lambda: d.windows(name="Kettlewing"), 10, "the fish")
        time.sleep(2)  # past start-up
        stop = threading.Event()
        mover = threading.Thread(target=sweep_pointer, args=(d, stop, d.width, d.height))
        mover.start()
        c0 = cpu_seconds(p.pid)
        moves = watch_moves(d, build, seconds)
        c1 = cpu_seconds(p.pid)
        stop.set()
        mover.join()
        rss = status(p.pid, "VmHWM") / 1024
        fish.stop()
    return {"cpu": (c1 - c0) / seconds, "moves": len(moves) / seconds, "rss_mb": rss}


def period_accuracy(build, intvl, seconds):
    """Real period between moves with NotStop on, pointer far away."""
    with Desktop(wm=False, width=16000, height=1200) as d:
        fish = Fish(d, build, f"[Fish]\nIntvl={intvl}\nNotStop=1\n")
        d.move_pointer(15999, 1199)
        fish.start()
        wait_for(lambda: d.windows(name="Kettlewing"), 10, "the fish")
        moves = watch_moves(d, build, seconds)
        fish.stop()
    gaps = sorted((b[0] - a[0]) * 1000 for a, b in zip(moves, moves[1:]))
    if not gaps:
        return {"mean": float("nan"), "p99": float("nan")}
    return {"mean": statistics.fmean(gaps), "p99": gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]}


def asleep_wakeups(build, seconds):
    with Desktop(wm=False) as d:
        fish = Fish(d, build, "")
        d.move_pointer(640, 400)
        p = fish.start()
        wid = wait_for(lambda: d.windows(name="Kettlewing"), 10, "the fish")[0]
        time.sleep(1.5)
        x, y, _, _ = d.geometry(wid)
        d.run("xdotool", "mousemove", "--sync", str(x + 40), str(y + 45), "click", "1")
        time.sleep(1.0)  # the click and its repaint settle
        w0 = wakeups(p.pid)
        time.sleep(seconds)
        w1 = wakeups(p.pid)
        fish.stop()
    return (w1 - w0) / seconds


def startup(build, runs):
    times = []
    for _ in range(runs):
        with Desktop(wm=False) as d:
            fish = Fish(d, build, "")
            watcher = subprocess.Popen([os.path.join(build, "bench", "xwatch"), "map", "Kettlewing"],
                                       env=d.env(), stdout=subprocess.PIPE, text=True)
            time.sleep(0.3)  # the watcher listens before the program starts
            fish.start()
            mapped = float(watcher.communicate(timeout=20)[0])
            times.append((mapped - fish.t0) * 1000)
            fish.stop()
    return statistics.median(times)


def exe_sizes(root):
    out = {}
    for arch in ("windows-x86", "windows-x64"):
        path = os.path.join(root, "build", arch, "Kettlewing.exe")
        if os.path.exists(path):
            out[arch] = os.path.getsize(path) / 1024
    return out


def main():
    quick = "--quick" in sys.argv
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.abspath(os.path.join(HERE, ".."))
    build = os.path.abspath(args[0]) if args else os.path.join(root, "build", "linux")
    span = 10 if quick else 30
    ref = REFERENCE
    print(f"{'measure':44} {'kettlewing':>12} {'reference':>10} {'ratio':>7}")

    def row(name, ours, theirs=None, fmt="{:.4f}"):
        r = f"{ours / theirs:7.2f}" if theirs else " " * 7
        t = fmt.format(theirs) if theirs is not None else ""
        print(f"{name:44} {fmt.format(ours):>12} {t:>10} {r}")

    for intvl in (25, 10):
        f = flight(build, intvl, span)
        row(f"CPU s per s of flight, Intvl {intvl}", f["cpu"], ref["cpu_s_per_s"])
        row(f"moves per s, Intvl {intvl}", f["moves"], ref["moves_per_s"], "{:.1f}")
        per_move = f["cpu"] / f["moves"] * 1000 if f["moves"] else float("nan")
        ref_move = ref["cpu_s_per_s"] / ref["moves_per_s"] * 1000
        row(f"CPU ms per move, Intvl {intvl}", per_move, ref_move)
        if intvl == 25:
            row("peak resident MB", f["rss_mb"], ref["rss_mb"], "{:.1f}")
    row("wakeups per s asleep", asleep_wakeups(build, 5 if quick else 10), None, "{:.2f}")
    for intvl in (10, 25, 40):
        a = period_accuracy(build, intvl, span)
        row(f"tick period ms, Intvl {intvl}: mean", a["mean"], None, "{:.2f}")
        row(f"tick period ms, Intvl {intvl}: 99th pct", a["p99"], None, "{:.2f}")
    row("start-up to mapped window, ms (median)", startup(build, 3 if quick else 7), None, "{:.0f}")
    for arch, kb in exe_sizes(root).items():
        row(f"{arch} Kettlewing.exe, KB", kb, None, "{:.0f}")


if __name__ == "__main__":
    main()
