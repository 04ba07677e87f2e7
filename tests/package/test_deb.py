"""The .deb on this machine: judged by lintian, then installed with dpkg, the
installed program run on its own X desktop (Xvfb, openbox, tint2), then removed.

Installing needs root (dpkg) and is skipped without it, or when a kettlewing
package is already installed (the test will not touch one it did not install).
The steps run in order, as their numbers say; each builds on the one before.

Usage: python3 tests/package/test_deb.py build/packages/kettlewing_<v>_<arch>.deb [-v]
"""
import configparser
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402

DEB = ""
PACKAGE = "kettlewing"
APP_ID = "io.github.kettlewing.Kettlewing"
ROOT = os.path.join(HERE, "..", "..")
# A desktop toy is a game to Debian: /usr/games, manual section 6.
BINARY = "/usr/games/kettlewing"
DESKTOP_FILE = f"/usr/share/applications/{APP_ID}.desktop"
METAINFO = f"/usr/share/metainfo/{APP_ID}.metainfo.xml"
DOC = f"/usr/share/doc/{PACKAGE}"
MANUAL = f"/usr/share/man/man6/{PACKAGE}.6.gz"
# Where the pointer comes from on Wayland desktops.
KWIN_SCRIPT = "/usr/share/kettlewing/kwin/pointer.js"
EXTENSIONS = "/usr/share/gnome-shell/extensions"
EXTENSION_VERSIONS = {"kettlewing-pointer-legacy@kettlewing.org": ["43", "44"],
                      "kettlewing-pointer@kettlewing.org": ["45", "46", "47"]}
# A Debian user's PATH (/etc/profile, and systemd's for a desktop session).
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
FISH = "Kettlewing"
SETTINGS = "Kettlewing 設定"
BODY = (30, 35)          # a point on the fish, in its window at the top left
APPLY = (200, 164)       # the Apply button's centre in the settings window (ui/forms.h)
PANEL_HEIGHT = 32        # tint2's panel at the bottom of the screen (desktop.py)


def run(*argv, check=True):
    return subprocess.run(argv, capture_output=True, text=True, check=check, timeout=120)


def installed(package):
    status = run("dpkg-query", "-W", "-f=${Status}", package, check=False).stdout
    return status == "install ok installed"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


class LintianTest(unittest.TestCase):
    """Debian's own judge of a package: not one complaint, informational ones
    included (they are where missing hardening shows)."""

    def test_lintian_is_silent(self):
        if not shutil.which("lintian"):
            self.skipTest("no lintian here (scripts/deps package-test installs it)")
        argv = ["lintian", "--display-info", DEB]
        tmp = None
        if os.geteuid() == 0:
            # Lintian asks not to be run as root: run it as nobody, on a copy
            # that nobody can read wherever the build folder is.
            tmp = tempfile.mkdtemp(prefix="kw-lintian-")
            os.chmod(tmp, 0o755)
            argv[-1] = shutil.copy(DEB, tmp)
            os.chmod(argv[-1], 0o644)
            argv = ["runuser", "-u", "nobody", "--", "env", "HOME=" + tmp] + argv
        try:
            result = run(*argv, check=False)
        finally:
            if tmp:
                shutil.rmtree(tmp, ignore_errors=True)
        self.assertEqual((result.stdout + result.stderr, result.returncode), ("", 0))


class DebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("needs root to install the package with dpkg")
        if not shutil.which("dpkg"):
            raise unittest.SkipTest("no dpkg here")
        if installed(PACKAGE):
            raise unittest.SkipTest(f"a {PACKAGE} package is already installed; remove it first")
        cls.tmp = tempfile.mkdtemp(prefix="kw-deb-")
        cls.config = os.path.join(cls.tmp, "config")
        cls.ini = os.path.join(cls.config, "kettlewing", "kettlewing.ini")
        result = run("dpkg", "-i", DEB, check=False)
        if result.returncode != 0:
            run("dpkg", "-r", PACKAGE, check=False)  # an unconfigured half-install
            raise AssertionError(f"dpkg -i failed:\n{result.stdout}{result.stderr}")
        cls.listed = [p for p in run("dpkg", "-L", PACKAGE).stdout.splitlines()
                      if p and p != "/."]

    @classmethod
    def tearDownClass(cls):
        if installed(PACKAGE):
            run("dpkg", "-r", PACKAGE, check=False)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run("dpkg-query", "-W", f"-f=${{{name}}}", PACKAGE).stdout

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(DESKTOP_FILE, encoding="utf-8")
        return entry["Desktop Entry"]

    def desktop_exec(self):
        return self.desktop_entry()["Exec"].split()

    def test_1_control_fields(self):
        version = run("dpkg-deb", "-f", DEB, "Version").stdout.strip()
        self.assertRegex(version, r"^\d+\.\d+\.\d+$")
        self.assertEqual(self.field("Version"), version)
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        # Found by dpkg-shlibdeps from the program, plus the font for the Japanese.
        for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libx11-6",
                       "fonts-ipafont-gothic"):
            with self.subTest(depends=needed):
                self.assertIn(needed, depends)
        self.assertEqual(self.field("Section"), "games")
        # The changelog's newest entry is this version.
        with gzip.open(f"{DOC}/changelog.gz", "rt", encoding="utf-8") as f:
            self.assertRegex(f.readline(), rf"^{PACKAGE} \({re.escape(version)}\) ")

    def test_2_installed_files(self):
        files = {p for p in self.listed if not os.path.isdir(p)}
        icons = {f"/usr/share/icons/hicolor/{n}x{n}/apps/kettlewing.png" for n in ICON_SIZES}
        docs = {f"{DOC}/copyright", f"{DOC}/changelog.gz", MANUAL}
        wayland = {KWIN_SCRIPT} | {f"{EXTENSIONS}/{uuid}/{name}" for uuid in EXTENSION_VERSIONS
                                   for name in ("metadata.json", "extension.js")}
        self.assertEqual(files, {BINARY, DESKTOP_FILE, METAINFO} | icons | docs | wayland)
        # The Shell finds an extension by its folder's name and loads it only
        # on the versions it names.
        for uuid, versions in EXTENSION_VERSIONS.items():
            with self.subTest(extension=uuid), open(f"{EXTENSIONS}/{uuid}/metadata.json") as f:
                metadata = json.load(f)
                self.assertEqual((metadata["uuid"], metadata["shell-version"]), (uuid, versions))
        self.assertTrue(os.access(BINARY, os.X_OK))
        self.assertEqual(shutil.which("kettlewing", path=USER_PATH), BINARY)
        for n in ICON_SIZES:
            with self.subTest(icon=n):
                self.assertEqual(png_size(f"/usr/share/icons/hicolor/{n}x{n}/apps/kettlewing.png"),
                                 (n, n))

        e = self.desktop_entry()
        expected = {"Type": "Application", "Name": "Kettlewing", "Name[ja]": "Kettlewing",
                    "Exec": "kettlewing", "Icon": "kettlewing", "Terminal": "false",
                    "StartupNotify": "false", "Categories": "Game;Amusement;"}
        self.assertEqual({k: e.get(k) for k in expected}, expected)
        self.assertTrue(e.get("Comment") and e.get("Comment[ja]"))
        if shutil.which("desktop-file-validate"):
            result = run("desktop-file-validate", DESKTOP_FILE, check=False)
            self.assertEqual((result.returncode, result.stdout), (0, ""))

        # The metainfo on its own, then the whole package as a software
        # centre reads it: metainfo, its desktop entry and the icon together.
        if shutil.which("appstreamcli"):
            result = run("appstreamcli", "validate", "--no-net", METAINFO, check=False)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            tree = os.path.join(self.tmp, "tree")
            run("dpkg-deb", "-x", DEB, tree)
            result = run("appstreamcli", "validate-tree", "--no-net", tree, check=False)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_3_copyright_holds_the_licence(self):
        with open(f"{DOC}/copyright", encoding="utf-8") as f:
            stanzas = f.read().split("\n\n")
        self.assertTrue(stanzas[0].startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        files = stanzas[1].splitlines()
        self.assertEqual(files[:2], ["Files: *", "Copyright: 2026 The Kettlewing developers"])
        start = files.index("License: Expat")
        # Continuation lines lose their one space of indent; " ." is an empty line.
        terms = "\n".join("" if line == " ." else line[1:] for line in files[start + 1:])
        with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
            license_text = f.read()
        self.assertIn("Permission is hereby granted", terms)
        self.assertTrue(license_text.rstrip().endswith(terms), "the whole of LICENSE's terms")

    def test_4_manual_page(self):
        if not shutil.which("man"):
            self.skipTest("no man here (scripts/deps package-test installs man-db)")
        self.assertEqual(run("man", "-w", PACKAGE).stdout.strip(), MANUAL)
        env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
        result = subprocess.run(["man", "--warnings", "-P", "cat", PACKAGE], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "MOUSE", "NOTIFICATION AREA ICON",
                        "SETTINGS FILE", "FILES", "ENVIRONMENT"):
            with self.subTest(heading=heading):
                self.assertRegex(result.stdout, rf"(?m)^{heading}$")
        for key in ("NoTaskTray", "DoubleExe", "DblClickDead", "NotStop", "Intvl", "FullScreenHide",
                    "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DISPLAY"):
            with self.subTest(key=key):
                self.assertIn(key, result.stdout)

    def test_5_runs_docks_and_saves_under_xdg_config_home(self):
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        with Desktop(tray=True) as d:
            d.move_pointer(40, 40)  # near the fish at the top left: it holds still
            # In Japanese, as the window names below are.
            env = d.env(XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=runtime, PATH=USER_PATH,
                        LANGUAGE="ja")
            # As the desktop entry starts it, from a user's PATH.
            p = d.spawn(self.desktop_exec(), env=env)
            try:
                fish = wait_for(lambda: d.windows(name=FISH, pid=p.pid), 15, "the fish window")[0]

                def docked():
                    top, root = d.height - PANEL_HEIGHT, d.root()
                    return [w for w in d.windows(pid=p.pid)
                            if w != fish and d.geometry(w)[1] >= top and d.parent(w) != root]
                wait_for(docked, 15, "the icon in the tray")

                d.click(*BODY, button=3)
                wait_for(lambda: [w for w in d.windows(pid=p.pid) if w != fish and w not in docked()],
                         10, "the menu")
                d.key("c")
                win = wait_for(lambda: d.windows(name=SETTINGS), 10, "the settings window")[0]
                x, y = d.geometry(win)[:2]
                d.click(x + APPLY[0], y + APPLY[1])
                wait_for(lambda: os.path.isfile(self.ini), 10, "the settings file")
                self.assertFalse(os.path.exists(os.path.join(os.path.dirname(BINARY),
                                                             "kettlewing.ini")))
                self.assertIsNone(p.poll(), "still running")
            finally:
                p.terminate()
                p.wait(timeout=10)

    def test_6_removal_leaves_only_the_user_settings(self):
        result = run("dpkg", "-r", PACKAGE, check=False)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertFalse(installed(PACKAGE))
        for path in self.listed:
            with self.subTest(path=path):
                if not os.path.lexists(path):
                    continue
                # Only shared folders stay, and only because another package has them.
                self.assertTrue(os.path.isdir(path), "a file of the package is left")
                self.assertEqual(run("dpkg-query", "-S", path, check=False).returncode, 0,
                                 "a folder only the package had is left")
        self.assertTrue(os.path.isfile(self.ini), "the user's settings stay")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        DEB = os.path.abspath(sys.argv.pop(1))
    if not DEB:
        sys.exit("usage: test_deb.py PATH.deb [unittest args]")
    unittest.main()
