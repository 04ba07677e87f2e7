"""What the Windows build costs under wine64 on Xvfb, at rest and in flight.

    python3 bench/fish_bench_windows.py [BUILD_DIR] [--exe OTHER.exe] [--seconds N]
        (BUILD_DIR default build/windows-x64: Kettlewing.exe and
        kw_win_driver.exe; --exe measures another Kettlewing.exe with the
        same driver, e.g. an older build)

For each state, over N seconds (default 10): the context switches of every
thread of the program's Wine process (/proc/PID/task/*/status, voluntary and
involuntary: each is a sleep the process woke from, or was pushed out of),
its CPU time, and the CPU time and context switches of the prefix's
wineserver over the same span (under Wine most calls into the system are
round trips to that server).

  resting   the pointer parked beside the fish's top-left corner, held
  flight    NotStop=1, Intvl 25, the pointer in the far corner of a
            16000-pixel-wide screen: a move every tick
  asleep    put to sleep with a click
"""
import glob
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_setup import use_wine  # noqa: E402
ROOT = os.path.join(HERE, "..")
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime, every thread


def switches(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total


def wineserver_of(prefix):
    out = subprocess.run(["pgrep", "wineserver"], capture_output=True, text=True).stdout.split()
    for pid in out:
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            pass
    return None


def measure(pids, seconds):
    before = {p: (cpu_seconds(p), switches(p)) for p in pids}
    time.sleep(seconds)
    return {p: ((cpu_seconds(p) - before[p][0]) / seconds, (switches(p) - before[p][1]) / seconds) for p in pids}


def main():
    args = sys.argv[1:]
    seconds = 10.0
    exe = None
    rest = []
    while args:
        a = args.pop(0)
        if a == "--seconds":
            seconds = float(args.pop(0))
        elif a == "--exe":
            exe = os.path.abspath(args.pop(0))
        else:
            rest.append(a)
    build = os.path.abspath(rest[0]) if rest else os.path.join(ROOT, "build", "windows-x64")
    prefix = use_wine(build, exe, "bench")
    import winrig  # noqa: E402  (reads KW_EXE and KW_DRIVER when imported)
    from desktop import Desktop, wait_for  # noqa: E402

    print(f"{'state':8} {'program switches/s':>19} {'program CPU s/s':>16} "
          f"{'wineserver switches/s':>22} {'wineserver CPU s/s':>19}")

    def report(state, figures, program_pid, server_pid):
        cpu, sw = figures[program_pid]
        scpu, ssw = figures[server_pid]
        print(f"{state:8} {sw:19.1f} {cpu:16.4f} {ssw:22.1f} {scpu:19.4f}", flush=True)

    with Desktop(width=16000, height=1200) as d:
        rig = winrig.Rig(d)
        winrig.start_wine(d)

        def program_pid(program):
            return wait_for(lambda: int(subprocess.run(["pgrep", "-n", "-f", program.exe], capture_output=True,
                                                       text=True).stdout.split()[0]), 20, "the program's process")

        # Resting beside a still pointer, then asleep.
        cx, cy = 300, 260
        d.move_pointer(cx, cy)
        program = winrig.Program(rig)
        fish = rig.fish()
        pid = program_pid(program)

        def held():
            a, b = rig.position(fish), rig.position(fish)
            return a == b and abs(a[0] - cx) < 50 and abs(a[1] - cy) < 50 and a
        x, y = wait_for(held, 60, "the fish to hold", interval=0.2)
        # The server outlives a program by a few seconds: the one serving it now.
        server = wineserver_of(prefix)
        time.sleep(2)  # the driver's own traffic settles
        report("resting", measure([pid, server], seconds), pid, server)
        d.click(x + 30, y + 30)
        time.sleep(2)
        report("asleep", measure([pid, server], seconds), pid, server)
        rig.stop_all()

        # Flight: a move every tick for as long as the span lasts.
        d.move_pointer(15999, 1199)
        program = winrig.Program(rig, "[Fish]\r\nNotStop=1\r\nIntvl=25\r\n")
        fish = rig.fish()
        pid = program_pid(program)
        server = wineserver_of(prefix)
        time.sleep(2)
        report("flight", measure([pid, server], seconds), pid, server)
        rig.close()
        winrig.stop_wine(d)


if __name__ == "__main__":
    main()
