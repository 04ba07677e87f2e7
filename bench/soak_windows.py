"""Soak run of the Windows build under wine64: the Windows half of bench/soak.py.

    python3 bench/soak_windows.py [MINUTES] [BUILD_DIR]
        (default 30 minutes; BUILD_DIR default build/windows-x64, which holds
        Kettlewing.exe and kw_win_driver.exe)

Intvl 10, the pointer always moving; every few seconds a sleep click, a wake
click, the settings window opened from the menu and closed, the quit question
asked and declined. Every 10 s: the resident memory of the Wine process that
runs the program, and the GDI and USER object counts as Windows reports them
(GetGuiResources; Wine 8 answers 0 for both, so under Wine the memory is
the figure that shows a leak of either). The growth after two minutes of
warm-up must stay under 1 MB. Exits non-zero when the program died or grew.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from soak_verdict import verdict  # noqa: E402
from wine_setup import use_wine  # noqa: E402
ROOT = os.path.join(HERE, "..")


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    build = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, "build", "windows-x64")
    use_wine(build, None, "soak")
    import winrig  # noqa: E402  (reads KW_EXE and KW_DRIVER when imported)
    from desktop import Desktop, wait_for  # noqa: E402

    with Desktop() as d:
        rig = winrig.Rig(d)
        winrig.start_wine(d)
        d.move_pointer(640, 400)
        program = winrig.Program(rig, "[Fish]\r\nIntvl=10\r\n")
        fish = rig.fish()
        pid = wait_for(lambda: int(subprocess.run(["pgrep", "-n", "-f", program.exe], capture_output=True,
                                                  text=True).stdout.split()[0]), 20, "the program's process")
        start = time.monotonic()
        end = start + minutes * 60
        samples, step, next_sample = [], 0, start

        def rss_kb():
            with open(f"/proc/{pid}/status") as f:
                return next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))

        while time.monotonic() < end:
            assert program.running(), "the program died"
            now = time.monotonic()
            if now >= next_sample:
                gui = dict(l.split("=") for l in rig.driver("gui-objects", fish, check=False).split())
                samples.append((now - start, rss_kb()))
                print(f"{(now - start) / 60:6.1f} min  RSS {samples[-1][1] / 1024:7.2f} MB  "
                      f"GDI {gui.get('gdi', '?')}  USER {gui.get('user', '?')}", flush=True)
                next_sample = now + 10
            step += 1
            for name in ("確認", "Kettlewing 設定"):
                h = rig.find(name)
                if h:
                    rig.driver("close", h, check=False)
            x, y = rig.position(fish)
            if not (0 <= x < d.width - 80 and 0 <= y < d.height - 80):
                d.move_pointer(d.width // 2, d.height // 2)
                time.sleep(2)
                continue
            action = step % 4
            if action == 1:      # sleep, then wake
                d.move_pointer(x + 20, y + 20)
                x, y = rig.position(fish)
                d.click(x + 40, y + 45)
                time.sleep(0.5)
                d.click(x + 40, y + 45)
            elif action == 2:    # the settings window from the menu, then closed
                d.move_pointer(x + 20, y + 20)
                x, y = rig.position(fish)
                d.click(x + 20, y + 20, button=3)
                time.sleep(0.5)
                d.key("c")
                time.sleep(0.8)
            elif action == 3:    # the quit question, declined
                d.move_pointer(x + 20, y + 20)
                x, y = rig.position(fish)
                d.click(x + 40, y + 45, repeat=2)
                time.sleep(0.8)
                d.key("n")
            for i in range(15):
                d.run("xdotool", "mousemove", str((step * 97 + i * 31) % d.width),
                      str((step * 53 + i * 17) % d.height), check=False)
                time.sleep(0.1)
        alive = program.running()
        rig.close()
        winrig.stop_wine(d)
    sys.exit(verdict(samples, alive))


if __name__ == "__main__":
    main()
