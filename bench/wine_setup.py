"""The Windows build under wine64 for a benchmark: the environment the end-to-end
rig reads (KW_EXE, KW_DRIVER, a Wine prefix), booted once, and the rig's folder
on the import path."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def use_wine(build, exe=None, tag="bench"):
    """Points the rig at `build` (and `exe`, else the build's own) and makes
    sure the Wine prefix exists; import winrig only after this. Returns the prefix."""
    os.environ["KW_EXE"] = exe or os.path.join(build, "Kettlewing.exe")
    os.environ["KW_DRIVER"] = os.path.join(build, "kw_win_driver.exe")
    prefix = os.environ.setdefault("WINEPREFIX", tempfile.mkdtemp(prefix=f"kw-{tag}-wine-"))
    os.environ.setdefault("WINEDEBUG", "-all")
    os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=d")
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run(["/usr/lib/wine/wine64", "wineboot", "-i"], check=True)
        subprocess.run(["wineserver", "-w"], check=True)
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "windows"))
    return prefix
