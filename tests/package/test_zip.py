"""The Windows .zip: one folder per architecture, each with the right kind of
executable, a README.txt any Notepad reads, and the licence.

Usage: python3 tests/package/test_zip.py build/packages/Kettlewing-<version>.zip [-v]
"""
import os
import re
import struct
import sys
import unittest
import zipfile

ZIP = ""
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# IMAGE_FILE_HEADER.Machine and the optional header's magic of each folder's exe.
ARCHES = {"x86": (0x014C, 0x10B), "x64": (0x8664, 0x20B)}
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2


def pe_header(data):
    """(machine, optional-header magic, subsystem) of a PE image."""
    if data[:2] != b"MZ":
        raise ValueError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    opt = pe + 24
    magic, = struct.unpack_from("<H", data, opt)
    subsystem, = struct.unpack_from("<H", data, opt + 68)
    return machine, magic, subsystem


class ZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(ZIP)
        cls.version = re.fullmatch(r"Kettlewing-(\d+\.\d+\.\d+)\.zip", os.path.basename(ZIP)).group(1)
        cls.top = f"Kettlewing-{cls.version}/"

    @classmethod
    def tearDownClass(cls):
        cls.zip.close()

    def test_layout(self):
        files = sorted(n for n in self.zip.namelist() if not n.endswith("/"))
        self.assertEqual(files, [self.top + "LICENSE.txt", self.top + "README.txt",
                                 self.top + "x64/Kettlewing.exe", self.top + "x86/Kettlewing.exe"])
        self.assertIsNone(self.zip.testzip())

    def test_each_folder_holds_its_own_architecture(self):
        for arch, (machine, magic) in ARCHES.items():
            with self.subTest(arch=arch):
                data = self.zip.read(f"{self.top}{arch}/Kettlewing.exe")
                self.assertEqual(pe_header(data), (machine, magic, IMAGE_SUBSYSTEM_WINDOWS_GUI))

    def test_readme(self):
        raw = self.zip.read(self.top + "README.txt")
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), "UTF-8 byte-order mark")
        self.assertNotRegex(raw, rb"[^\r]\n", "every line ends in CRLF")
        text = raw[3:].decode("utf-8")
        self.assertIn(f"Kettlewing {self.version}", text)
        self.assertNotIn("@", text, "every placeholder filled in")
        # Both languages say how to start it, where the settings are, how to quit.
        for needle in ("x86\\Kettlewing.exe", "x64\\Kettlewing.exe", "Kettlewing.ini",
                       "[日本語]", "ダブルクリック", "終了", "[English]", "double-click", "Quitting"):
            with self.subTest(needle=needle):
                self.assertIn(needle, text)
        # Each part names what is written outside the folder, and how it goes.
        ja, en = text.split("[English]")
        for part, says in ((ja, "チェックを外すと消えます"), (en, "unticking the box")):
            for needle in ("%APPDATA%\\Kettlewing\\Kettlewing.ini",
                           "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", says):
                with self.subTest(needle=needle):
                    self.assertIn(needle, part)

    def test_license(self):
        raw = self.zip.read(self.top + "LICENSE.txt")
        self.assertNotRegex(raw, rb"[^\r]\n", "every line ends in CRLF")
        with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
            self.assertEqual(raw.replace(b"\r\n", b"\n"), f.read())


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ZIP = os.path.abspath(sys.argv.pop(1))
    if not ZIP:
        sys.exit("usage: test_zip.py PATH.zip [unittest args]")
    unittest.main()
