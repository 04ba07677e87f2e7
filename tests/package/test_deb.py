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
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402
from forms import settings_form  # noqa: E402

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
# A Debian user's PATH (/etc/profile), and the search path of root and of
# systemd, which starts the autostart entries of a GNOME session: no
# /usr/games in it.
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
AUTOSTART = os.path.join("autostart", f"{APP_ID}.desktop")  # under XDG_CONFIG_HOME
ICON_SIZES = (16, 32, 48, 64, 128, 256)
FISH = "Kettlewing"
SETTINGS = "Kettlewing 設定"
BODY = (30, 35)          # a point on the fish, in its window at the top left
PANEL_HEIGHT = 32        # tint2's panel at the bottom of the screen (desktop.py)


def run(*argv, check=True):
    return subprocess.run(argv, capture_output=True, text=True, check=check, timeout=120)


def launch(env, *argv):
    """Runs a launcher: its exit code and what it said on stderr. The program
    it starts keeps what it was given for stdout and stderr: a file, not a
    pipe that would not end while the program runs."""
    with tempfile.TemporaryFile() as err:
        code = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=err, timeout=60).returncode
        err.seek(0)
        return code, err.read().decode("utf-8", "replace")


def installed(package):
    status = run("dpkg-query", "-W", "-f=${Status}", package, check=False).stdout
    return status == "install ok installed"


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"]


def manual_files(deb):
    """The FILES section of the package's manual page: each path as the page
    writes it, with the text that follows it."""
    with tempfile.TemporaryDirectory(prefix="kw-man-") as tree:
        run("dpkg-deb", "-x", deb, tree)
        with gzip.open(tree + MANUAL, "rt", encoding="utf-8") as f:
            page = f.read()
    section = page.split("\n.SH FILES\n", 1)[1].split("\n.SH ", 1)[0]
    plain = lambda line: re.sub(r"\\[%:]", "", line).replace("\\-", "-")
    files, path = {}, None
    for line in section.splitlines():
        if line.startswith(".I ") and path is None:
            path = plain(line[3:].strip())
            files[path] = ""
        elif line in (".TP", ".TQ"):
            path = None
        elif path is not None and not line.startswith("."):
            files[path] += plain(line) + " "
    return files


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
        cls.state = os.path.join(cls.tmp, "state")
        cls.ini = os.path.join(cls.config, "kettlewing", "kettlewing.ini")
        cls.autostart = os.path.join(cls.config, AUTOSTART)
        cls.runtime = os.path.join(cls.tmp, "runtime")
        os.mkdir(cls.runtime, 0o700)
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

        e = desktop_entry(DESKTOP_FILE)
        expected = {"Type": "Application", "Name": "Kettlewing", "Name[ja]": "Kettlewing",
                    "Exec": BINARY, "Icon": "kettlewing", "Terminal": "false",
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
        # Set without a warning on a narrow terminal and a common one: long
        # paths have nowhere to break.
        for width in (60, 80):
            env = dict(os.environ, MANWIDTH=str(width), MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
            result = subprocess.run(["man", "--warnings", "-P", "cat", PACKAGE], env=env,
                                    capture_output=True, text=True, timeout=60)
            with self.subTest(width=width):
                self.assertEqual((result.returncode, result.stderr), (0, ""))
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "MOUSE", "NOTIFICATION AREA ICON",
                        "SETTINGS FILE", "FILES", "ENVIRONMENT"):
            with self.subTest(heading=heading):
                self.assertRegex(result.stdout, rf"(?m)^{heading}$")
        for key in ("NoTaskTray", "DoubleExe", "DblClickDead", "NotStop", "Intvl", "FullScreenHide",
                    "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DISPLAY"):
            with self.subTest(key=key):
                self.assertIn(key, result.stdout)

    def start_from(self, d, entry):
        """Starts the program as a desktop's launcher starts `entry`, with a
        search path that has no /usr/games, in Japanese, as the window names
        here are: (fish window, pid)."""
        if not shutil.which("gio"):
            self.skipTest("no gio here (scripts/deps package-test installs libglib2.0-bin)")
        env = d.env(XDG_CONFIG_HOME=self.config, XDG_STATE_HOME=self.state,
                    XDG_RUNTIME_DIR=self.runtime, PATH=SYSTEM_PATH, LANGUAGE="ja")
        self.assertEqual(launch(env, shutil.which("gio"), "launch", entry), (0, ""))
        fish = wait_for(lambda: d.windows(name=FISH), 15, "the fish window")[0]
        return fish, int(d.xprop(fish, "_NET_WM_PID").split("=")[1])

    def end(self, pid):
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not os.path.exists(f"/proc/{pid}"), 10, "the program to end")

    def test_5_starts_from_the_menu_docks_and_saves_under_xdg_config_home(self):
        form = settings_form()
        with Desktop(tray=True) as d:
            d.move_pointer(40, 40)  # near the fish at the top left: it holds still
            fish, pid = self.start_from(d, DESKTOP_FILE)
            try:
                def docked():
                    top, root = d.height - PANEL_HEIGHT, d.root()
                    return [w for w in d.windows(pid=pid)
                            if w != fish and d.geometry(w)[1] >= top and d.parent(w) != root]
                wait_for(docked, 15, "the icon in the tray")

                d.click(*BODY, button=3)
                wait_for(lambda: [w for w in d.windows(pid=pid) if w != fish and w not in docked()],
                         10, "the menu")
                d.key("c")
                win = wait_for(lambda: d.windows(name=SETTINGS), 10, "the settings window")[0]
                x, y = d.geometry(win)[:2]
                for control in ("AutostartBox", "Apply"):
                    cx, cy = form.centre(control)
                    d.click(x + cx, y + cy)
                wait_for(lambda: os.path.isfile(self.ini), 10, "the settings file")
                wait_for(lambda: os.path.isfile(self.autostart), 10, "the autostart entry")
                self.assertFalse(os.path.exists(os.path.join(os.path.dirname(BINARY),
                                                             "kettlewing.ini")))
                self.assertTrue(os.path.exists(f"/proc/{pid}"), "still running")
            finally:
                self.end(pid)

    def test_6_autostart_entry_starts_the_installed_program(self):
        # The entry the program wrote at test 5, started as a session starts
        # it at log-in: systemd's search path has no /usr/games either.
        with Desktop() as d:
            _, pid = self.start_from(d, self.autostart)
            try:
                self.assertEqual(os.readlink(f"/proc/{pid}/exe"), BINARY)
            finally:
                self.end(pid)

    def test_7_removal_leaves_only_the_user_files_the_manual_names(self):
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
        # Every file the program left the user is one the manual page tells
        # of, saying that it stays.
        files = manual_files(DEB)
        for xdg, folder in (("XDG_CONFIG_HOME", self.config), ("XDG_STATE_HOME", self.state)):
            for top, _, names in os.walk(folder):
                for name in names:
                    path = os.path.join("$" + xdg, os.path.relpath(os.path.join(top, name), folder))
                    with self.subTest(left=path):
                        self.assertIn(path, files, "not in the manual's FILES")
                        self.assertIn("Removing the package leaves it", files[path])

if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        DEB = os.path.abspath(sys.argv.pop(1))
    if not DEB:
        sys.exit("usage: test_deb.py PATH.deb [unittest args]")
    unittest.main()
